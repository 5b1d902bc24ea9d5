#!/usr/bin/env bash
# Caravel benchmark: InflatePack of a 20 MB pack under Wine against zlib-flate and Python's zlib on the
# same body, and the signature check of that 20 MB body. Needs `make native mingw` first.
# Usage: bench/caravel/run_caravel_bench.sh [ROUNDS]
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
rounds=${1:-3}
native=$root/build/native/bin
mingw=$root/build/mingw
work=$(mktemp -d)
state=$mingw/bench-wine
trap '"$root/scripts/wine-down" "$state" >/dev/null 2>&1 || true; rm -rf "$work"' EXIT

cmake --build --preset mingw --target caravel_bench >/dev/null

# 40 MB of hexadecimal text: about half of it survives compression, so the pack is about 20 MB.
mkdir -p "$work/content/Textures"
head -c 20000000 /dev/urandom | od -An -v -tx1 | tr -d ' \n' >"$work/content/Textures/hex.bmp"
"$native/lhsign" keygen "$work/key.blob" "$work/key.pem"
"$native/lhpack" build --author vexel --key "$work/key.pem" "$work/content" "$work/bench.vpz"
pack_bytes=$(stat -c %s "$work/bench.vpz")
header=$(( $(od -An -tu4 -j12 -N4 "$work/bench.vpz") ))
tail -c +$((header + 1)) "$work/bench.vpz" >"$work/body.z"

"$root/scripts/wine-up" "$state" >/dev/null
"$root/scripts/wine-run" "$state" "$mingw/bin/caravel_bench.exe" "Z:$work/bench.vpz" "Z:$work/key.blob" "$rounds" \
  >"$work/wine.out" 2>"$work/wine.err" || { cat "$work/wine.err" >&2; exit 1; }
inflate_ms=$(awk '/^inflate_ms/ {print $2}' "$work/wine.out" | tr -d '\r')
check_ms=$(awk '/^check_ms/ {print $2}' "$work/wine.out" | tr -d '\r')

best_ms() {  # best wall time in ms of a command over the rounds
  local best=""
  for _ in $(seq "$rounds"); do
    local start end
    start=$(date +%s%N)
    "$@"
    end=$(date +%s%N)
    local ms=$(( (end - start) / 1000000 ))
    if [ -z "$best" ] || [ "$ms" -lt "$best" ]; then best=$ms; fi
  done
  echo "$best"
}
flate_ms=$(best_ms sh -c "zlib-flate -uncompress <'$work/body.z' >'$work/out.flate'")
python_ms=$(best_ms /usr/bin/python3 -c "import zlib,sys; open('$work/out.py','wb').write(zlib.decompress(open('$work/body.z','rb').read()))")
md5_ms=$(best_ms sh -c "md5sum '$work/body.z' >/dev/null")

echo "pack: $pack_bytes bytes, body $(stat -c %s "$work/body.z") bytes, inflated $(stat -c %s "$work/out.flate") bytes"
echo "InflatePack (Wine, 4096-byte buffers): ${inflate_ms} ms"
echo "zlib-flate -uncompress:                ${flate_ms} ms   ratio $(awk "BEGIN {printf \"%.2f\", $inflate_ms / ($flate_ms > 0 ? $flate_ms : 1)}")"
echo "python3 zlib.decompress:               ${python_ms} ms   ratio $(awk "BEGIN {printf \"%.2f\", $inflate_ms / ($python_ms > 0 ? $python_ms : 1)}")"
echo "OpenPack signature check (MD5 + RSA):  ${check_ms} ms   (md5sum of the body natively: ${md5_ms} ms)"
