#!/usr/bin/env bash
# Keys and packs for the installer tests, made with the authoring tools.
# Usage: make_pack_fixtures.sh LHSIGN LHPACK OUT_DIR
set -euo pipefail
lhsign=$1 lhpack=$2 out=$3
rm -rf "$out"
mkdir -p "$out"
cd "$out"

"$lhsign" keygen author.blob author.pem
"$lhsign" keygen other.blob other.pem

# A little content: room texts, a texture, an actor file, a furniture line.
mkdir -p content/Textures content/ActorFiles/sub content/FurnData content/HTML empty
printf '{0A1B}\r\n' >content/GUID
printf 'Blue room' >content/RoomName
printf 'BM wall' >content/Textures/__Wall.bmp
printf 'BM floor' >content/Textures/Floor.bmp
printf 'actor' >content/ActorFiles/sub/actor.act
printf '1|lamp|Lampe|Lamp|3|4|5' >content/FurnData/lamp
printf '<html></html>' >content/HTML/page.htm

pack() { "$lhpack" build "$@"; }
pack --author vexel --key author.pem content vexel.vpz
pack --author Vexel --info "http://info.test/vexel" --key author.pem content Vexel-case.vpz
pack --author Anne --info "http://info.test/anne" content unsigned.vpz
# An author information address the shell can open without a browser: a batch file that leaves a mark.
printf '@echo opened> "%%~dp0info-opened.txt"\r\n' >info.bat
pack --author Otto --info "Z:$out/info.bat" --key author.pem content otto.vpz
pack --author vexel --key other.pem content wrong-key.vpz
pack --author vexel --key author.pem --header-length 16000 content header16000.vpz
pack --author "$(printf 'a%.0s' $(seq 64))" --key author.pem content author64.vpz
pack --author vexel --info "$(printf 'i%.0s' $(seq 1024))" --key author.pem content info1024.vpz
pack --author vexel --key author.pem empty empty-tree.vpz
# Authors whose keys the test server holds, lacks, or answers with a web page.
pack --author Dora --key author.pem content dora.vpz
pack --author Nobody --key author.pem content nobody.vpz
pack --author Junk --key author.pem content junk.vpz
mkdir -p server/PublicKeys
cp author.blob server/PublicKeys/Dora
printf '<html><body>Key server maintenance</body></html>' >server/PublicKeys/Junk
# Shaped like public-key blobs, with key sizes no provider takes: 256 bits, and 127832 bits in 15999 bytes.
key_blob() {  # BITS_AS_4_OCTAL_ESCAPES MODULUS_BYTES
  printf '\006\002\000\000\000\044\000\000RSA1'"$1"'\001\000\001\000'
  head -c "$2" /dev/zero | tr '\0' '\253'
}
key_blob '\000\001\000\000' 32 >server/PublicKeys/Tiny
key_blob '\130\363\001\000' 15979 >server/PublicKeys/Huge

# A body large enough to take many inflation rounds.
mkdir -p large/Textures
head -c 3000000 /dev/urandom >large/Textures/noise.bmp
head -c 3000000 /dev/zero >large/Textures/zero.bmp
pack --author vexel --key author.pem large large.vpz
