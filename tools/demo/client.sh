#!/usr/bin/env bash
# The client's side of the demo prefix: an installation folder published in the registry, no client
# to start left from an earlier run, and the stand-in client running with its window published,
# journaling what it receives. The stand-in ends with the prefix's wineserver.
set -uo pipefail
. "$DEMO_ROOT/tools/demo/lib.sh"
out=$DEMO_OUT/client
rm -rf "$out"
mkdir -p "$out"

install=$(drive_c)/Lumenhall
mkdir -p "$install"
cat >"$out/install.reg" <<'REG'
REGEDIT4

[HKEY_CURRENT_USER\Software\vexel\Lumenhall\1.0\Directories]
"PathName"="C:\\Lumenhall\\"

[HKEY_CURRENT_USER\Software\vexel\Lumenhall\1.0\Selections]
"CBHWND"=-
"ExeToStart"=-
"ExeToStart2"=-
REG
import_registry "$out/install.reg" || fail "could not write the installation folder to the registry"
say "installation folder C:\\Lumenhall\\ (Directories\\PathName)"

# Started in the background; it quits by itself after ten minutes should the prefix outlive the demo.
"$DEMO_ROOT/scripts/wine-run" "$DEMO_WINE" "$DEMO_WINBIN/standin.exe" --windows advanced \
  --command "reply:Welcome to the Reading room" --lifetime 600000 \
  --journal "$(winpath "$out/journal.txt")" --ready "$(winpath "$out/ready.txt")" \
  </dev/null >"$out/standin.out" 2>&1 &
wait_for_file "$out/ready.txt" 30 || fail "the stand-in client did not come up (output: $out/standin.out)"
advanced=$(tr -d '\r' <"$out/ready.txt" | sed -n 's/^advanced=//p')
say "stand-in client up: window \"Lumenhall Advanced\" $advanced published as L2HWND"
exit 0
