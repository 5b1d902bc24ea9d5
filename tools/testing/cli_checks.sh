# Sourced by the command-line tests of the authoring tools. Set `tool` to the program under test first.
# Gives a scratch folder (the current folder from here on, removed at exit), `fail` and `run`.
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work" || exit 1

fail() {
  echo "FAIL: $*" >&2
  exit 1
}

# run WANTED_STATUS DESCRIPTION ARGS... : runs the tool, keeps stdout/stderr in out/err.
run() {
  wanted=$1
  what=$2
  shift 2
  "$tool" "$@" >out 2>err
  got=$?
  [ "$got" -eq "$wanted" ] || { cat err >&2; fail "$what: exit $got, wanted $wanted"; }
  if [ "$wanted" -eq 2 ]; then
    [ -s err ] || fail "$what: no message on stderr"
  fi
}
