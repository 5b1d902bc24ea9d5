#!/usr/bin/env bash
# Signed files and signature texts for the signature tests, made with the build's test key.
# Usage: make_signature_fixtures.sh LHSIGN PRIVATE_KEY OUT_DIR
set -euo pipefail
lhsign=$1 key=$2 out=$3
rm -rf "$out"
mkdir -p "$out"
cd "$out"

printf 'LEVEL 12\r\nPATCH {0123} "bin/x.dll"\r\n' >description.htm
"$lhsign" sign "$key" description.htm description.sig

# The largest data file that is checked, and one byte more.
head -c 5000000 /dev/zero | tr '\0' 'a' >largest.bin
"$lhsign" sign "$key" largest.bin largest.sig
head -c 5000001 /dev/zero | tr '\0' 'a' >oversized.bin
"$lhsign" sign "$key" oversized.bin oversized.sig

# A valid signature followed by more bytes than the signature buffer holds.
cp description.sig long.sig
head -c 7000 /dev/zero >>long.sig

# Commands for the text form: a short one, and ones of 2047 and 2048 bytes (the conversion buffer).
printf 'Navigate("room 5", #3, \\x)' >command.txt
"$lhsign" sign-text "$key" command.txt command.sigtext
head -c 2047 /dev/zero | tr '\0' 'c' >command2047.txt
"$lhsign" sign-text "$key" command2047.txt command2047.sigtext
head -c 2048 /dev/zero | tr '\0' 'c' >command2048.txt
"$lhsign" sign-text "$key" command2048.txt command2048.sigtext
