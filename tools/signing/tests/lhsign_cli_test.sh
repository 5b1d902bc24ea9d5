#!/bin/sh
# Drives the lhsign command line the way a release script would and checks exit codes and outputs.
# Usage: lhsign_cli_test.sh PATH_TO_LHSIGN
set -u
lhsign=$1
tool=$lhsign
# shellcheck source=../../testing/cli_checks.sh
. "$(dirname "$0")/../../testing/cli_checks.sh"

size() { wc -c <"$1" | tr -d ' '; }

# Replaces the byte at offset $2 of file $1 with a different value.
change_byte() {
  old=$(od -An -tu1 -j "$2" -N1 "$1" | tr -d ' ')
  new=$(((old + 1) % 256))
  # shellcheck disable=SC2059
  printf "\\$(printf %03o "$new")" | dd of="$1" bs=1 seek="$2" conv=notrunc 2>/dev/null
}

run 0 "help" --help
grep -q '^Usage: lhsign' out || fail "help text missing"

run 0 "keygen" keygen key.blob key.pem
[ "$(size key.blob)" -eq 84 ] || fail "public blob is $(size key.blob) bytes"
head -n1 key.pem | grep -qx -- '-----BEGIN PRIVATE KEY-----' || fail "private key is not PKCS #8 PEM"
[ "$(stat -c %a key.pem)" = 600 ] || fail "private key mode is $(stat -c %a key.pem)"

printf 'navigate 4711 https://example.invalid/start' >data
run 0 "sign" sign key.pem data data.sig
[ "$(size data.sig)" -eq 64 ] || fail "signature is $(size data.sig) bytes"
run 0 "verify" verify key.blob data data.sig
[ "$(cat out)" = verified ] || fail "verify printed '$(cat out)'"

run 0 "sign-text" sign-text key.pem data data.txt
[ "$(size data.txt)" -eq 92 ] || fail "signature text is $(size data.txt) bytes"
[ "$(head -c4 data.txt)" = 0400 ] || fail "signature text header is $(head -c4 data.txt)"

printf 'navigate 4712 https://example.invalid/start' >other
run 1 "verify other data" verify key.blob other data.sig
[ "$(cat out)" = "not verified" ] || fail "verify printed '$(cat out)'"
cp data.sig bad.sig
change_byte bad.sig 0
run 1 "verify changed signature" verify key.blob data bad.sig
run 1 "verify signature text as signature" verify key.blob data data.txt

run 2 "no command"
run 2 "unknown command" sigh key.pem data data.sig
run 2 "too few arguments" sign key.pem data
run 2 "too many arguments" verify key.blob data data.sig extra
run 2 "missing data file" sign key.pem absent data.sig
run 2 "data file as key" sign data data data.sig
run 2 "data file as blob" verify data data data.sig
run 2 "same file for both keys" keygen same same
[ ! -e same ] || fail "keygen wrote a file despite refusing"
run 2 "output into missing directory" sign key.pem data nowhere/data.sig

# A failed sign must leave the previous signature whole and no staging files around.
cp data.sig before.sig
run 2 "sign with a broken key" sign data data data.sig
cmp -s data.sig before.sig || fail "failed sign changed the existing signature"
if ls -a | grep -q '\.tmp\.'; then fail "staging file left behind: $(ls -a)"; fi

echo "lhsign command line: all checks passed"
