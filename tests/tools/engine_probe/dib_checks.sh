#!/bin/sh
# Checks of engine_probe dib-read and dib-write against outside tools: a written BMP read by
# netpbm's bmptopnm is the input over white (exactly when opaque, within one 8-bit unit under
# partial alpha, against ImageMagick's flatten); BMPs written by ImageMagick read as ImageMagick
# decodes them; an RLE BMP is refused (2) and a missing file is an I/O error (1).
#   dib_checks.sh PROBE CHECK
set -u
probe=$1
check=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

fail() { echo "FAIL: $*" >&2; exit 1; }

# A picture not a multiple of 64 in either direction.
convert -seed 5 -size 150x90 plasma:red-blue -alpha off -depth 8 "$work/in.ppm" ||
    fail "convert picture"

# Reads a BMP written by ImageMagick with the given options and compares with its decode.
read_check() {
    fmt=$1
    shift
    convert "$work/in.ppm" "$@" "$fmt$work/in.bmp" || fail "convert $*"
    "$probe" dib-read "$work/in.bmp" "$work/got.pam" || fail "dib-read ($*)"
    pamchannel -tupletype RGB 0 1 2 <"$work/got.pam" | pamtopnm >"$work/got.ppm" ||
        fail "pamchannel"
    convert "$work/in.bmp" -alpha off -depth 8 "ppm:$work/want.ppm" || fail "convert decode"
    cmp -s "$work/got.ppm" "$work/want.ppm" || fail "dib-read differs from ImageMagick ($*)"
}

case $check in
write-opaque)
    convert "$work/in.ppm" -depth 16 "$work/in16.ppm" || fail "convert 16"
    for pic in in in16; do
        pnmtopam <"$work/$pic.ppm" >"$work/$pic.pam" 2>/dev/null ||
            convert "$work/$pic.ppm" "$work/$pic.pam" || fail "to pam"
        "$probe" dib-write "$work/$pic.pam" "$work/out.bmp" || fail "dib-write $pic"
        bmptopnm "$work/out.bmp" 2>/dev/null >"$work/got.ppm" || fail "bmptopnm"
        cmp -s "$work/got.ppm" "$work/in.ppm" || fail "bmptopnm of dib-write differs ($pic)"
    done
    ;;
write-alpha)
    convert -seed 3 -size 70x130 plasma:green-yellow -channel A -fx 'i/w' +channel -depth 16 \
        "$work/a.pam" || fail "convert alpha picture"
    "$probe" dib-write "$work/a.pam" "$work/out.bmp" || fail "dib-write"
    bmptopnm "$work/out.bmp" 2>/dev/null >"$work/got.ppm" || fail "bmptopnm"
    convert "$work/a.pam" -background white -flatten -depth 8 "ppm:$work/want.ppm" ||
        fail "convert flatten"
    peak=$(compare -metric PAE "$work/got.ppm" "$work/want.ppm" null: 2>&1 | awk '{ print $1 }')
    [ -n "$peak" ] || fail "compare gave nothing"
    awk -v p="$peak" 'BEGIN { exit !(p <= 257) }' || fail "peak difference $peak"
    ;;
read-grey8) read_check BMP3: -colorspace Gray -type Palette -compress none ;;
read-rgb555) read_check BMP: -define bmp:subtype=RGB555 ;;
read-rgb565) read_check BMP: -define bmp:subtype=RGB565 ;;
read-rgb24) read_check BMP3: -type TrueColor ;;
read-rgb32) read_check BMP: -alpha set -type TrueColorAlpha ;;
exits)
    convert "$work/in.ppm" -colorspace Gray -type Palette -compress RLE BMP3:"$work/rle.bmp" ||
        fail "convert rle"
    "$probe" dib-read "$work/rle.bmp" "$work/out.pam"
    [ $? -eq 2 ] || fail "RLE not refused with 2"
    "$probe" dib-read "$work/missing.bmp" "$work/out.pam"
    [ $? -eq 1 ] || fail "missing file not 1"
    ;;
*) fail "unknown check $check" ;;
esac
echo "$check: ok"
