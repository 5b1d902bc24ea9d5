#!/usr/bin/env bash
# Caravel: an author key, a signed pack of a small room, the key served on 127.0.0.1, the installer run
# on the pack for the trusted author "vexel", its install log and the pack's contents.
set -uo pipefail
. "$DEMO_ROOT/tools/demo/lib.sh"
out=$DEMO_OUT/caravel
rm -rf "$out"
mkdir -p "$out"
trap 'stop_server "$out/key-server"' EXIT

say "lhsign keygen: the author's key pair"
"$DEMO_HOSTBIN/lhsign" keygen "$out/author.blob" "$out/author.pem" >"$out/keygen.log" 2>&1 ||
  fail "lhsign keygen (log: $out/keygen.log)"
say "  author.blob $(stat -c %s "$out/author.blob") bytes (public), author.pem (private)"

# The room as an author lays it out: room texts, furniture lines, a texture.
room=$out/reading-room
mkdir -p "$room/FurnData" "$room/Textures"
printf '{6B2F0D1C-3A44-4E0B-9C51-2D7F1E8A9B30}\r\n' >"$room/GUID"
printf 'Reading room' >"$room/RoomName"
printf '1|armchair|Sessel|Armchair|2|3|4' >"$room/FurnData/armchair"
printf '2|bookshelf|Regal|Bookshelf|5|1|6' >"$room/FurnData/bookshelf"
printf 'BM oak floor' >"$room/Textures/OakFloor.bmp"
say "lhpack build: signed pack of $(find "$room" -type f | wc -l) files"
"$DEMO_HOSTBIN/lhpack" build --author vexel --info "http://127.0.0.1/authors/vexel" --key "$out/author.pem" \
  "$room" "$out/reading-room.vpz" >"$out/build.log" 2>&1 || fail "lhpack build (log: $out/build.log)"
say "  reading-room.vpz $(stat -c %s "$out/reading-room.vpz") bytes"

say "lhpack inspect: what the pack holds"
"$DEMO_HOSTBIN/lhpack" inspect --key "$out/author.blob" "$out/reading-room.vpz" >"$out/inspect.txt" 2>&1 ||
  fail "lhpack inspect (output: $out/inspect.txt)"
show "$out/inspect.txt"

mkdir -p "$out/key-site/PublicKeys"
cp "$out/author.blob" "$out/key-site/PublicKeys/vexel"
start_server "$out/key-server" "$out/key-site" || fail "the key server did not start (log: $out/key-server/server.log)"
key_server="http://127.0.0.1:$(cat "$out/key-server/port")"
say "key server on $key_server serves /PublicKeys/vexel"

# A fresh start: no cached key, no earlier log.
install=$(drive_c)/Lumenhall
rm -f "$install/L2Install.Log"
find "$(drive_c)/users" -path '*/vexel/PublicKeys/vexel' -delete 2>/dev/null

say "Caravel.exe reading-room.vpz (LUMENHALL_KEY_SERVER=$key_server)"
LUMENHALL_KEY_SERVER=$key_server run_windows 90 "$out/caravel.out" "$DEMO_WINBIN/Caravel.exe" \
  "$(winpath "$out/reading-room.vpz")"
status=$?
[ $status -eq 0 ] || fail "Caravel.exe exited with $status"
[ -f "$install/L2Install.Log" ] || fail "no L2Install.Log in the installation folder"
cp "$install/L2Install.Log" "$out/L2Install.Log"
say "L2Install.Log:"
show "$out/L2Install.Log"
say "key server requests:"
show "$out/key-server/requests.log"

cached=$(find "$(drive_c)/users" -path '*/vexel/PublicKeys/vexel' 2>/dev/null | head -n 1)
if [ -z "$cached" ] || ! cmp -s "$cached" "$out/author.blob"; then fail "the author's key was not cached"; fi
say "the downloaded key is cached in ${cached#"$(drive_c)/"}"
grep -q "Sig OK" "$out/L2Install.Log" || fail "the signature was not accepted"
grep -q "Decomp to '" "$out/L2Install.Log" || fail "the pack was not inflated"
if grep -q "Err:" "$out/L2Install.Log"; then fail "the log reports an error"; fi
exit 0
