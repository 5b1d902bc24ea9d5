#!/usr/bin/env bash
# Steward: an update description published on a local server (127.0.0.1, port 80 as the updater
# expects), "SERVERS.DAT" naming it, the description checked with stewardlint, then the updater's
# window while it looks for the server, and the description it fetched.
set -uo pipefail
. "$DEMO_ROOT/tools/demo/lib.sh"
out=$DEMO_OUT/steward
rm -rf "$out"
mkdir -p "$out/site"
trap 'stop_server "$out/server"' EXIT
hold_seconds=4

# The description names the renderer this build made, by its digest, as the one to patch.
"$DEMO_HOSTBIN/stewardlint" digest "$DEMO_WINBIN/Lantern.dll" >"$out/digest.txt" 2>&1 ||
  fail "stewardlint digest (output: $out/digest.txt)"
lantern_digest=$(cut -d' ' -f1 "$out/digest.txt")
# Windows line ends: the updater's lexer ends words at CR, not LF.
sed 's/$/\r/' >"$out/site/01UPDATE.HTM" <<DESC
; Lumenhall update description
INSTALL "Lumenhall 2"
START _adv.exe
SYSTEM 13
 FRESH /full13.zip 1834000
 PATCH
  Lantern.dll $lantern_digest
 ENDPATCH /p12to13.zip 20480
ENDSYSTEM
DATA
 Textures\\OakFloor.tex /data/oakfloor.zip 5120
ENDDATA
DESC
say "update description (site/01UPDATE.HTM):"
show "$out/site/01UPDATE.HTM"

say "stewardlint check: the description as the updater reads it"
"$DEMO_HOSTBIN/stewardlint" check "$out/site/01UPDATE.HTM" >"$out/lint.json" 2>"$out/lint.err" ||
  { show "$out/lint.err"; fail "stewardlint found problems"; }
show "$out/lint.json"

start_server "$out/server" "$out/site" --port 80 --hold "/01UPDATE.HTM=$hold_seconds" ||
  { show "$out/server/server.log"; fail "the description server did not start on 127.0.0.1:80"; }
install=$(drive_c)/Lumenhall
printf '127.0.0.1\r\n' >"$install/SERVERS.DAT"
rm -rf "$install/UPDATE"
say "description server on http://127.0.0.1:80; SERVERS.DAT names 127.0.0.1"

say "Steward.exe: the skinned window, then the server search"
run_windows_traced 90 "$out/steward.out" "$DEMO_WINBIN/Steward.exe" &
steward=$!
if ! wait_for_line "$out/server/requests.log" '^GET /+01UPDATE.HTM' 30; then
  kill "$steward" 2>/dev/null
  fail "Steward did not ask for the description"
fi
sleep 1  # the server holds the description back; the window stays up meanwhile
screenshot "$out/steward-window.png" || fail "no screenshot: import failed"
wait "$steward"
status=$?
debug_strings "$out/steward.out" >"$out/updater.log"
say "the updater's log:"
show "$out/updater.log"
say "server requests:"
show "$out/server/requests.log"
[ $status -eq 0 ] || fail "Steward.exe exited with $status"
say "Steward ended by itself after reading the description"
cmp -s "$install/UPDATE/CURRENT.UDF" "$out/site/01UPDATE.HTM" ||
  fail "the description in UPDATE\\CURRENT.UDF differs from the one served"
say "UPDATE\\CURRENT.UDF holds the description; screenshot: ${out#"$DEMO_ROOT/"}/steward-window.png"
exit 0
