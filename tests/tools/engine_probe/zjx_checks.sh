#!/bin/sh
# Checks of engine_probe zjx-write, zjx-read and zjx-info with pictures made by ImageMagick:
# writing then reading returns the picture (colour and alpha at 16 bits, listed by txt:), two
# layers read back as ImageMagick's -composite of them, a document holding paths, the header's
# version bytes, the information lines, and the refusals.
#   zjx_checks.sh PROBE
set -u
probe=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

fail() { echo "FAIL: $*" >&2; exit 1; }

# "x,y: (r,g,b,a)" lines as "x y r g b a", at 16 bits a sample.
listing() {
    convert "$1" -depth 16 txt:- | awk -F'[ ,:()]+' 'NR > 1 { print $1, $2, $3, $4, $5, $6 }'
}
same() {
    listing "$1" >"$work/a.txt"
    listing "$2" >"$work/b.txt"
    cmp -s "$work/a.txt" "$work/b.txt" || {
        diff "$work/a.txt" "$work/b.txt" | head -5 >&2
        fail "$3"
    }
}
# Bytes 16-19 of a stream as hex.
version_bytes() { od -An -tx1 -j 16 -N 4 "$1" | tr -d ' \n'; }

# 16-bit colour with an alpha ramp, 8-bit layers; sizes not multiples of 64.
convert -seed 5 -size 120x70 plasma:red-blue -depth 16 -alpha set -channel A -fx 'i/w' \
    +channel "$work/deep.pam" || fail "convert deep"
convert -seed 6 -size 100x90 plasma:green-yellow -alpha opaque -depth 8 "$work/below.pam" ||
    fail "convert below"
# The top layer covers its lower rows only (alpha 0 or 1), so the composite is exact.
convert -seed 7 -size 100x90 gradient:white-black -alpha set -channel A -fx 'j > 40 ? 1 : 0' \
    +channel -depth 8 "$work/top.pam" || fail "convert top"

"$probe" zjx-write "$work/deep.pam" "$work/deep.zjx" || fail "zjx-write deep"
[ "$(version_bytes "$work/deep.zjx")" = "02000000" ] || fail "version 2 header bytes"
"$probe" zjx-read "$work/deep.zjx" "$work/deep_back.pam" || fail "zjx-read deep"
same "$work/deep.pam" "$work/deep_back.pam" "16-bit picture with alpha not returned"

"$probe" zjx-write version=0 mask=6 depth=8 "$work/below.pam" "$work/v0.zjx" || fail "version 0"
[ "$(version_bytes "$work/v0.zjx")" = "01000000" ] || fail "version 0 header bytes"
"$probe" zjx-read "$work/v0.zjx" "$work/v0_back.pam" || fail "zjx-read version 0"
same "$work/below.pam" "$work/v0_back.pam" "8-bit picture at version 0 not returned"
"$probe" zjx-read preview=1 "$work/v0.zjx" "$work/preview.pam" || fail "zjx-read preview"
same "$work/below.pam" "$work/preview.pam" "preview of a picture within 128 x 128"

convert "$work/below.pam" "$work/top.pam" -composite "$work/flat.pam" || fail "convert flat"
"$probe" zjx-write "$work/below.pam" "$work/top.pam" "$work/two.zjx" || fail "zjx-write two"
"$probe" zjx-read "$work/two.zjx" "$work/two_back.pam" || fail "zjx-read two"
same "$work/flat.pam" "$work/two_back.pam" "two layers are not their composite"

head -c 644 /dev/zero | tr '\0' 'S' >"$work/settings.bin"
"$probe" zjx-write settings="$work/settings.bin" "$work/deep.pam" "$work/set.zjx" ||
    fail "zjx-write settings"
printf 'version 0x0200\nimage 1 120 70\npreview 8 120 70\nsettings 644\n' >"$work/want.txt"
"$probe" zjx-info "$work/set.zjx" >"$work/got.txt" || fail "zjx-info"
cmp -s "$work/want.txt" "$work/got.txt" || { cat "$work/got.txt" >&2; fail "zjx-info lines"; }

# A document whose path list holds paths (the path record fuzz seeds: a square and a curve, and a
# text of 300 characters at a size beyond any font) reads as the program reads it.
seeds=$(dirname "$0")/../../fuzz/seeds/path_record
"$probe" zjx-write path="$seeds/square_and_curve.bin" path="$seeds/text_300_huge_size.bin" \
    "$work/deep.pam" "$work/paths.zjx" || fail "zjx-write with paths"
"$probe" zjx-read "$work/paths.zjx" "$work/paths_back.pam" || fail "zjx-read of a document with paths"
same "$work/deep.pam" "$work/paths_back.pam" "the picture of a document with paths"
"$probe" zjx-write path="$work/missing.bin" "$work/deep.pam" "$work/x.zjx" 2>/dev/null
[ $? -eq 1 ] || fail "a missing path record"


cp "$work/deep.zjx" "$work/v3.zjx"
printf '\003' | dd of="$work/v3.zjx" bs=1 seek=16 conv=notrunc 2>/dev/null
"$probe" zjx-read "$work/v3.zjx" "$work/x.pam" 2>/dev/null; [ $? -eq 2 ] || fail "version 3 read"
"$probe" zjx-info "$work/v3.zjx" >/dev/null 2>&1; [ $? -eq 2 ] || fail "version 3 info"
"$probe" zjx-read "$work/missing.zjx" "$work/x.pam" 2>/dev/null; [ $? -eq 1 ] ||
    fail "missing file"
echo "zjx: pictures returned, composite of two layers, paths, header, information, refusals"
