#!/usr/bin/env bash
# NudgeCom2: registered with regsvr32, then a JScript run by cscript sends a numbered command to the
# stand-in client and prints its reply; the stand-in's journal shows the command it received.
set -uo pipefail
. "$DEMO_ROOT/tools/demo/lib.sh"
out=$DEMO_OUT/nudgecom2
rm -rf "$out"
mkdir -p "$out"
journal=$DEMO_OUT/client/journal.txt

say "regsvr32 NudgeCom2.dll"
run_windows 60 "$out/regsvr32.out" regsvr32 /s "$(winpath "$DEMO_WINBIN/NudgeCom2.dll")" ||
  fail "regsvr32 failed (output: $out/regsvr32.out)"

say "cscript //nologo nudge.js 42 \"enter Reading room\""
# cscript takes a leading "/" for an option: it runs the script by its name in its own folder.
(cd "$DEMO_ROOT/tools/demo" && run_windows 60 "$out/cscript.out" cscript //nologo nudge.js 42 "enter Reading room")
status=$?
show "$out/cscript.out"
[ $status -eq 0 ] || fail "cscript exited with $status"
grep -q '= "Welcome to the Reading room"' "$out/cscript.out" || fail "the client's reply did not come back"

say "the stand-in client's journal (window, message, wParam, lParam): handshakes, then the command"
cp "$journal" "$out/journal.txt"
show "$out/journal.txt"
grep -q "command=42(enter Reading room)" "$out/journal.txt" || fail "the stand-in did not receive the command"
exit 0
