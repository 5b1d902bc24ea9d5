#!/usr/bin/env bash
# Lantern: the demo host plays the client: support check, start-up with the trace callback, resize,
# camera, projected points and furniture visibility, a warm light, frames read back from the window,
# textures made from a tile it writes here, shutdown.
set -uo pipefail
. "$DEMO_ROOT/tools/demo/lib.sh"
out=$DEMO_OUT/lantern
mkdir -p "$out"

say "lantern_demo_host.exe links Lantern.dll by name and drives it like the client:"
run_windows 90 "$out/host.log" "$DEMO_WINBIN/lantern_demo_host.exe" "$(winpath "$out")"
status=$?
show "$out/host.log"
[ $status -eq 0 ] || fail "the demo host exited with $status (log: $out/host.log)"
grep -q "trace: I DX8 Device: " "$out/host.log" || fail "no device line in the trace"
grep -q "Render(0x200) = 1, middle pixel 0xFF00FF" "$out/host.log" || fail "the magenta frame did not reach the window"
grep -q "trace: C DX8 CTFFEx '.*no such tile.bmp'" "$out/host.log" || fail "no trace for the missing texture file"
[ -s "$out/tile.bmp" ] || fail "the host wrote no tile.bmp"
exit 0
