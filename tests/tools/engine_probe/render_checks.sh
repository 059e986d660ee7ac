#!/bin/sh
# Checks of engine_probe render count=3 on opaque pictures: screen pixel (x, y) is document pixel
# (3x, 3y) of the flattened picture, which ImageMagick makes (-composite of opaque layers) and
# lists (txt:); awk picks every third pixel of every third row.
#   render_checks.sh PROBE
set -u
probe=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

fail() { echo "FAIL: $*" >&2; exit 1; }

# A picture not a multiple of 3 or 64 in size, and a smaller opaque layer over its top left.
convert -seed 3 -size 200x130 plasma:red-blue -alpha opaque -depth 8 "$work/below.pam" ||
    fail "convert below"
convert -seed 4 -size 70x50 plasma:yellow-green -alpha opaque -depth 8 "$work/top.pam" ||
    fail "convert top"
convert "$work/below.pam" "$work/top.pam" -composite "$work/flat.pam" || fail "convert flat"

# "x,y: (r,g,b,a)" lines as "x y r g b a", at 16 bits a sample.
listing() {
    convert "$1" -depth 16 txt:- | awk -F'[ ,:()]+' 'NR > 1 { print $1, $2, $3, $4, $5, $6 }'
}

"$probe" render count=3 "$work/below.pam" "1:65535:$work/top.pam" "$work/got.pam" ||
    fail "render count=3"
size=$(identify -format '%wx%h' "$work/got.pam")
[ "$size" = "67x44" ] || fail "size $size, want 67x44 (ceil(200 / 3) x ceil(130 / 3))"
listing "$work/flat.pam" |
    awk '$1 % 3 == 0 && $2 % 3 == 0 { print $1 / 3, $2 / 3, $3, $4, $5, $6 }' >"$work/want.txt"
listing "$work/got.pam" >"$work/got.txt"
cmp -s "$work/want.txt" "$work/got.txt" || {
    diff "$work/want.txt" "$work/got.txt" | head -5 >&2
    fail "count=3 is not every third pixel"
}
# A missing layer file is an I/O error (1); no layer at all a usage error (1).
"$probe" render count=3 "$work/missing.pam" "$work/x.pam" 2>/dev/null; [ $? -eq 1 ] ||
    fail "missing file"
"$probe" render count=3 "$work/x.pam" 2>/dev/null; [ $? -eq 1 ] || fail "no layer"
echo "render count=3: every third pixel of the flattened picture"
