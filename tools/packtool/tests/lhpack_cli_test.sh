#!/bin/sh
# Drives the lhpack command line as a content author would: exit codes, outputs, what a failed run leaves.
# Usage: lhpack_cli_test.sh PATH_TO_LHPACK PATH_TO_LHSIGN
set -u
lhpack=$1
lhsign=$2
tool=$lhpack
# shellcheck source=../../testing/cli_checks.sh
. "$(dirname "$0")/../../testing/cli_checks.sh"

"$lhsign" keygen author.blob author.pem >/dev/null || fail "keygen"
"$lhsign" keygen other.blob other.pem >/dev/null || fail "keygen"
mkdir -p room/Textures room/ActorFiles/sub
printf 'Blue room' >room/RoomName
printf 'BM' >room/Textures/__Wall.bmp
printf 'actor' >room/ActorFiles/sub/a.act

run 0 "help" --help
grep -q '^Usage: lhpack build' out || fail "help text missing"
run 2 "no command"
run 2 "unknown command" pack room x.vpz
run 2 "unknown option" build --colour room x.vpz
run 2 "missing option value" build room x.vpz --author

run 0 "signed build" build --author Anne --info http://info.test/anne --key author.pem room anne.vpz
head -c 12 anne.vpz | grep -q '^VEXEL_PACK01$' || fail "magic missing"
run 0 "inspect with the right key" inspect --key author.blob anne.vpz
grep -q "^author: offset 104, length 4, 'Anne'$" out || fail "author line: $(cat out)"
grep -q '^signature check: verified$' out || fail "not verified with the right key"
grep -q "^    sub_a.act -> 'sub\\\\a.act' (18 bytes)$" out || fail "element line: $(cat out)"
run 1 "inspect with another key" inspect --key other.blob anne.vpz
grep -q '^signature check: not verified$' out || fail "verified with another key"

run 0 "unsigned build" build --author Anne room unsigned.vpz
run 1 "unsigned pack against a key" inspect --key author.blob unsigned.vpz
grep -q '^signature check: unsigned$' out || fail "unsigned not reported"

# Refused builds leave no pack behind, and never replace an existing one.
run 2 "author with a path separator" build --author 'a/b' room bad.vpz
[ ! -e bad.vpz ] || fail "a refused build left a file"
cp anne.vpz keep.vpz
run 2 "header too short for its fields" build --author Anne --header-length 41 room keep.vpz
cmp -s anne.vpz keep.vpz || fail "a refused build changed the existing pack"
run 2 "missing folder" build --author Anne nowhere x.vpz
run 2 "key file that holds no key" build --author Anne --key author.blob room x.vpz
grep -q 'author.blob' err || fail "key error does not name the file: $(cat err)"

head -c 100 anne.vpz >cut.vpz
run 2 "pack cut inside its body" inspect cut.vpz
head -c 39 anne.vpz >short.vpz
run 2 "pack shorter than its header" inspect short.vpz
exit 0
