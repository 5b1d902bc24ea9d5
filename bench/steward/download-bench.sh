#!/usr/bin/env bash
# Throughput of the updater's HTTP client against curl, same 50 MB file, same local server, same run.
# usage: bench/steward/download-bench.sh [BUILD_DIR]   (default build/mingw; needs `make mingw`)
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
build=${1:-$root/build/mingw}
state=$build/bench/steward/state
wine_state=$build/bench/steward/wine
size=$((50 * 1024 * 1024))
mkdir -p "$state/root"
head -c $size /dev/urandom >"$state/root/big.bin"

python3 "$root/steward/tests/http/fixture_server.py" start "$state"
"$root/scripts/wine-up" "$wine_state" >/dev/null
cleanup() {
  "$root/scripts/wine-down" "$wine_state" >/dev/null 2>&1 || true
  python3 "$root/steward/tests/http/fixture_server.py" stop "$state"
  rm -f "$state/root/big.bin" "$state/local.bin" "$state/curl.bin" "$state/requests.log"
}
trap cleanup EXIT
port=$(cat "$state/port")

"$root/scripts/wine-run" "$wine_state" "$build/bin/steward_download_bench.exe" "$port" \
  "http://127.0.0.1/files/big.bin" "Z:$state/local.bin" $size >"$state/bench.out" 2>&1
tr -d '\r' <"$state/bench.out" >"$state/bench.txt"
cmp -s "$state/local.bin" "$state/root/big.bin" || { echo "resumed file differs" >&2; exit 1; }

t0=$(date +%s.%N)
curl -s -o "$state/curl.bin" "http://127.0.0.1:$port/files/big.bin"
t1=$(date +%s.%N)
curl -s -o "$state/curl.bin" -r 10000- "http://127.0.0.1:$port/files/big.bin"
t2=$(date +%s.%N)

python3 - "$state/bench.txt" "$t0" "$t1" "$t2" $size <<'PY'
import sys
lines = dict((l.split()[0], float(l.split()[2])) for l in open(sys.argv[1]) if l.strip())
t0, t1, t2, size = float(sys.argv[2]), float(sys.argv[3]), float(sys.argv[4]), int(sys.argv[5])
curl_whole, curl_range = t1 - t0, t2 - t1
mb = size / 1048576
for name, ours, theirs in (("GetToFile", lines["GetToFile"], curl_whole),
                           ("GetRangeToFile", lines["GetRangeToFile"], curl_range)):
    print(f"{name:15s} {ours:7.3f} s {mb / ours:8.1f} MB/s | curl {theirs:7.3f} s {mb / theirs:8.1f} MB/s"
          f" | time ratio ours/curl {ours / theirs:6.2f}")
PY
