# Sourced by the demo steps: where things are, how Windows programs run, bounded waits.
# The demo script exports DEMO_ROOT, DEMO_OUT, DEMO_WINE, DEMO_WINBIN and DEMO_HOSTBIN.
# shellcheck shell=bash

# An indented line of the step's story.
say() { printf '    %s\n' "$*"; }

# A text file indented, without Wine's carriage returns; optional line limit.
show() {
  local file=$1 limit=${2:-200}
  tr -d '\r' <"$file" | head -n "$limit" | sed 's/^/      | /'
}

# Z:\... path of a Linux path, as the Windows programs see it.
winpath() {
  local p=$1
  printf 'Z:%s' "${p//\//\\}"
}

# The prefix's drive C: on Linux.
drive_c() { printf '%s/prefix/drive_c' "$DEMO_WINE"; }

# Runs a Windows program under the demo's prefix with a time limit; output into OUT.
# Usage: run_windows SECONDS OUT PROGRAM [ARGS...]
run_windows() {
  local seconds=$1 out=$2
  shift 2
  timeout -k 5 "$seconds" "$DEMO_ROOT/scripts/wine-run" "$DEMO_WINE" "$@" >"$out" 2>&1 </dev/null
}

# Like run_windows, with Wine's debug-string channel on: OUT also gets the program's
# OutputDebugString lines, which debug_strings extracts.
run_windows_traced() {
  local seconds=$1 out=$2
  shift 2
  # shellcheck source=/dev/null
  (. "$DEMO_ROOT/scripts/wine-env" "$DEMO_WINE" &&
   WINEDEBUG=-all,+debugstr exec timeout -k 5 "$seconds" wine "$@" </dev/null >"$out" 2>&1)
}

# The OutputDebugString texts in a run_windows_traced output.
debug_strings() {
  sed -n 's/^.*:debugstr:OutputDebugStringA "\(.*\)"$/\1/p' "$1" | sed 's/\\n$//'
}

# Imports a .reg file into the prefix.
import_registry() {
  # shellcheck source=/dev/null
  (. "$DEMO_ROOT/scripts/wine-env" "$DEMO_WINE" &&
   timeout -k 5 60 wine regedit /S "$(winpath "$1")" </dev/null >/dev/null 2>&1)
}

# Waits until FILE exists and is not empty, at most SECONDS.
wait_for_file() {
  local file=$1 seconds=$2 i
  for ((i = 0; i < seconds * 10; i++)); do
    [ -s "$file" ] && return 0
    sleep 0.1
  done
  return 1
}

# Waits until FILE holds a line matching PATTERN (grep -E), at most SECONDS.
wait_for_line() {
  local file=$1 pattern=$2 seconds=$3 i
  for ((i = 0; i < seconds * 10; i++)); do
    grep -Eq "$pattern" "$file" 2>/dev/null && return 0
    sleep 0.1
  done
  return 1
}

# Screenshot of the demo's X display into a PNG.
screenshot() {
  /usr/bin/import -display "$(cat "$DEMO_WINE/display")" -window root "$1" </dev/null >/dev/null 2>&1
}

# Starts tools/demo/serve.py in the background; its port lands in STATE/port, its pid in STATE/pid.
# Usage: start_server STATE ROOT [serve.py options...]
start_server() {
  local state=$1 root=$2
  shift 2
  mkdir -p "$state"
  rm -f "$state/port"
  python3 "$DEMO_ROOT/tools/demo/serve.py" --root "$root" --port-file "$state/port" \
    --requests "$state/requests.log" "$@" </dev/null >"$state/server.log" 2>&1 &
  local pid=$! i
  echo "$pid" >"$state/pid"
  for ((i = 0; i < 100; i++)); do
    [ -s "$state/port" ] && return 0
    kill -0 "$pid" 2>/dev/null || return 1  # it could not listen
    sleep 0.1
  done
  return 1
}

stop_server() {
  local state=$1
  [ -f "$state/pid" ] || return 0
  kill "$(cat "$state/pid")" 2>/dev/null
  rm -f "$state/pid"
}

# Fails the step with a reason.
fail() {
  say "FAILED: $*"
  exit 1
}
