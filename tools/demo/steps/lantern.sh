#!/usr/bin/env bash
# Lantern: the demo host plays the client: support check, start-up with the trace callback, resize,
# camera, projected points and furniture visibility, shutdown.
set -uo pipefail
. "$DEMO_ROOT/tools/demo/lib.sh"
out=$DEMO_OUT/lantern
mkdir -p "$out"

say "lantern_demo_host.exe links Lantern.dll by name and drives it like the client:"
run_windows 90 "$out/host.log" "$DEMO_WINBIN/lantern_demo_host.exe"
status=$?
show "$out/host.log"
[ $status -eq 0 ] || fail "the demo host exited with $status (log: $out/host.log)"
grep -q "trace: I DX8 Device: " "$out/host.log" || fail "no device line in the trace"
exit 0
