#!/bin/sh
# Checks of app_probe zjx-write, zjx-read and zjx-info with pictures made by ImageMagick and a
# compound file read by python3-olefile.
#   zjx_checks.sh PROBE roundtrip|olefile|info|load|layered|paths|exits
set -u
probe=$1
check=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

fail() { echo "FAIL: $*" >&2; exit 1; }

# "x y r g b a" at 16 bits a sample for the pixels whose alpha is above 0: the colour of a
# fully transparent pixel is not kept.
listing() {
    convert "$1" -depth 16 txt:- |
        awk -F'[ ,:()]+' 'NR > 1 && $6 > 0 { print $1, $2, $3, $4, $5, $6 }'
}
same() {
    listing "$1" >"$work/a.txt"
    listing "$2" >"$work/b.txt"
    [ -s "$work/a.txt" ] || fail "$3: nothing to compare"
    cmp -s "$work/a.txt" "$work/b.txt" || {
        diff "$work/a.txt" "$work/b.txt" | head -5 >&2
        fail "$3"
    }
}

# 16-bit colour with an alpha ramp from 0 (first column) to nearly 1; 8-bit with alpha steps.
convert -seed 5 -size 120x70 plasma:red-blue -depth 16 -alpha set -channel A -fx 'i/w' \
    +channel "$work/deep.pam" || fail "convert deep"
convert -seed 6 -size 90x40 plasma:green-yellow -alpha set -channel A -fx 'j > 20 ? 1 : (i % 3) / 2' \
    +channel -depth 8 "$work/eight.pam" || fail "convert eight"

case $check in
roundtrip)
    # Native and version-2 flat files keep 16 bits; every mode keeps an 8-bit picture.
    for mode in 0 1; do
        "$probe" zjx-write "$work/deep.pam" "$work/deep$mode.zjx" mode=$mode || fail "write mode $mode"
        "$probe" zjx-read "$work/deep$mode.zjx" "$work/deep$mode.pam" || fail "read mode $mode"
        same "$work/deep.pam" "$work/deep$mode.pam" "16-bit picture in mode $mode"
    done
    for mode in 0 1 2; do
        "$probe" zjx-write "$work/eight.pam" "$work/e$mode.zjx" mode=$mode depth=8 ||
            fail "write 8-bit mode $mode"
        "$probe" zjx-read "$work/e$mode.zjx" "$work/e$mode.pam" || fail "read 8-bit mode $mode"
        same "$work/eight.pam" "$work/e$mode.pam" "8-bit picture in mode $mode"
    done
    # Writing over a file replaces it whole, and leaves no temporary beside it.
    "$probe" zjx-write "$work/eight.pam" "$work/deep0.zjx" depth=8 || fail "write over"
    "$probe" zjx-read "$work/deep0.zjx" "$work/over.pam" || fail "read over"
    same "$work/eight.pam" "$work/over.pam" "file written over"
    [ "$(ls -A "$work" | grep -c '^\.')" = 0 ] || fail "a temporary was left behind"
    ;;
olefile)
    python=/usr/bin/python3
    "$python" -c 'import olefile' 2>/dev/null || { echo "python3-olefile is missing" >&2; exit 77; }
    "$probe" zjx-write "$work/eight.pam" "$work/doc.zjx" depth=8 resolution=300 \
        title=夕焼け manager=管理 || fail "zjx-write"
    "$python" - "$work/doc.zjx" <<'PY' || fail "olefile"
import struct, sys
import olefile
ole = olefile.OleFileIO(sys.argv[1])
names = sorted("/".join(e) for e in ole.listdir())
assert names == ["\x05SummaryInformation", "Image", "Stat"], names
image = ole.openstream("Image").read()
assert image[:12] == b"Corvane\0zjx\0", image[:12]
assert struct.unpack_from("<I", image, 16)[0] == 2
block_id, length = struct.unpack_from("<iI", image, 32)
assert (block_id, length) == (0x10000, 644), (block_id, length)
block = image[40:40 + 644]
fields = struct.unpack_from("<6i", block, 0)
assert fields == (512, 90, 40, 300, 8, 0), fields
assert struct.unpack_from("<I", block, 384)[0] == 0xFFFF
assert block[128:384] == bytes(256) and block[388:] == bytes(256)
meta = ole.get_metadata()
def text(v):
    return v.decode("cp932") if isinstance(v, bytes) else v
assert text(meta.title) == "夕焼け", meta.title
assert text(meta.revision_number) == "1", meta.revision_number
assert text(meta.creating_application) == "Corvane Lumicraft version 1.00"
assert meta.codepage == 932, meta.codepage
stat = ole.openstream("Stat").read()
assert stat == b"\x04" + "管理".encode("cp932") + b"\0\0" + bytes(4), stat
PY
    ;;
info)
    "$probe" zjx-write "$work/eight.pam" "$work/n.zjx" depth=8 resolution=150 title=t ||
        fail "write native"
    "$probe" zjx-info "$work/n.zjx" >"$work/n.txt" || fail "zjx-info native"
    for line in "native 1" "stream \\x05SummaryInformation" "stream Image" "stream Stat 7" \
        "header 2" "block 644" "source-kind 1" "size 90 40" "resolution 150" "bits 8" "mode 0" \
        "summary title t" "summary revision 1" "layer 0 - 8 90 40 0 0" "preview 90 40"; do
        grep -qF "$line" "$work/n.txt" || { cat "$work/n.txt" >&2; fail "native: no '$line'"; }
    done
    "$probe" zjx-write "$work/deep.pam" "$work/f.zjx" mode=1 resolution=200 || fail "write flat"
    "$probe" zjx-info "$work/f.zjx" >"$work/f.txt" || fail "zjx-info flat"
    for line in "native 0" "header 2" "block 348" "source-kind 3" "size 120 70" \
        "resolution 200" "bits 16" "preview 120 70"; do
        grep -qxF "$line" "$work/f.txt" || { cat "$work/f.txt" >&2; fail "flat: no '$line'"; }
    done
    ! grep -q "^stream\|^summary" "$work/f.txt" || fail "a flat file has no streams"
    # Page values are written as given, out of the page setup's ranges too.
    "$probe" zjx-write "$work/eight.pam" "$work/p.zjx" \
        page=21000,29700,9,5000,4000,-3,100,200,1,0,1000,0 print-options=65535 bleed=-7000 \
        frame=2000 || fail "write page values"
    "$probe" zjx-info "$work/p.zjx" >"$work/p.txt" || fail "zjx-info page values"
    for line in "page 21000 29700 9 5000 4000 -3 100 200 1 0 1000 0" "print-options 65535" \
        "bleed -7000" "frame 2000"; do
        grep -qxF "$line" "$work/p.txt" || { cat "$work/p.txt" >&2; fail "page: no '$line'"; }
    done
    ! "$probe" zjx-write "$work/eight.pam" "$work/q.zjx" page=1,2,3 2>/dev/null ||
        fail "fewer than twelve page values are a usage error"
    ;;
load)
    # Through the library and the pixel sink: fully transparent pixels stay transparent beside
    # opaque and partly transparent ones, at 8 and 16 bits; a .zjx through the native handler.
    convert -size 40x24 xc:none -fill 'rgba(200,40,10,1)' -draw 'rectangle 6,4 30,17' \
        -fill 'rgba(10,200,40,0.5)' -draw 'rectangle 2,2 5,20' -depth 8 "$work/edge8.png" ||
        fail "convert edge8"
    convert "$work/deep.pam" -depth 16 "$work/edge16.png" || fail "convert edge16"
    for png in edge8 edge16; do
        "$probe" load "$work/$png.png" "$work/$png.pam" || fail "load $png"
        same "$work/$png.png" "$work/$png.pam" "$png: pixels with alpha"
        clear() { convert "$1" -depth 16 txt:- | awk -F'[ ,:()]+' 'NR > 1 && $6 == 0' | wc -l; }
        [ "$(clear "$work/$png.png")" = "$(clear "$work/$png.pam")" ] ||
            fail "$png: transparent pixels did not stay transparent"
    done
    "$probe" zjx-write "$work/deep.pam" "$work/n.zjx" || fail "write native"
    "$probe" load "$work/n.zjx" "$work/n.pam" || fail "load native"
    same "$work/deep.pam" "$work/n.pam" ".zjx through the library"
    "$probe" load "$work/deep.pam" "$work/x.pam" 2>/dev/null
    [ $? = 2 ] || fail "a format no handler reads is refused"
    ;;
layered)
    # A layered PSD opens as ImageMagick flattens it: each layer shows only inside its own
    # rectangle, so a small layer without transparency never hides the layers below it. The
    # merged image is ImageMagick's first image, the layers the rest.
    convert \( logo: -resize 280x184! \) \( logo: -resize 280x184! \) \
        \( logo: -resize 140x92! -negate \) "$work/corner.psd" || fail "convert corner"
    convert \( logo: -resize 280x184! \) \( logo: -resize 280x184! \) \
        \( logo: -resize 140x92! -negate -repage +200+120 \) \
        \( -size 50x30 xc:'rgba(0,128,255,0.5)' -repage +20+100 \) -compress RLE \
        "$work/placed.psd" || fail "convert placed"
    for psd in corner placed; do
        "$probe" load "$work/$psd.psd" "$work/$psd.pam" || fail "load $psd"
        convert "$work/$psd.psd" -flatten -alpha off -depth 8 "$work/$psd-magick.png" ||
            fail "flatten $psd"
        convert "$work/$psd.pam" -alpha off -depth 8 "$work/$psd-probe.png" || fail "read $psd"
        # Largest difference of a sample, 0..1: rounding of the half-transparent layer only.
        worst=$(compare -metric PAE "$work/$psd-probe.png" "$work/$psd-magick.png" null: 2>&1 |
            sed -n 's/.*(\(.*\)).*/\1/p')
        [ -n "$worst" ] || fail "$psd: compare gave no figure"
        awk -v w="$worst" 'BEGIN { exit !(w <= 1 / 255) }' ||
            fail "$psd: the document differs from ImageMagick's flatten by $worst"
    done
    ;;
paths)
    # A document whose path list holds paths (the path record fuzz seeds: a square and a curve,
    # and a text of 300 characters at a size beyond any font) opens as the program opens it, by
    # zjx-read, load and zjx-info, in the native and the flat form.
    seeds=$(dirname "$0")/../../fuzz/seeds/path_record
    for mode in 0 1; do
        "$probe" zjx-write "$work/deep.pam" "$work/p$mode.zjx" mode=$mode \
            path="$seeds/square_and_curve.bin" path="$seeds/text_300_huge_size.bin" ||
            fail "write with paths, mode $mode"
        "$probe" zjx-read "$work/p$mode.zjx" "$work/p$mode.pam" || fail "zjx-read with paths, mode $mode"
        same "$work/deep.pam" "$work/p$mode.pam" "the picture of a document with paths, mode $mode"
        "$probe" load "$work/p$mode.zjx" "$work/l$mode.pam" || fail "load with paths, mode $mode"
        same "$work/deep.pam" "$work/l$mode.pam" "load of a document with paths, mode $mode"
        "$probe" zjx-info "$work/p$mode.zjx" >"$work/i$mode.txt" || fail "zjx-info with paths"
        [ "$(grep -c '^path ' "$work/i$mode.txt")" = 2 ] || {
            cat "$work/i$mode.txt" >&2
            fail "two paths listed, mode $mode"
        }
    done
    printf 'not a path' >"$work/bad.bin"
    "$probe" zjx-write "$work/deep.pam" "$work/bad.zjx" path="$work/bad.bin" 2>"$work/err.txt"
    [ $? = 2 ] && grep -q "100005" "$work/err.txt" || fail "a malformed path record is refused"
    # More paths than a file holds (65,536) are refused as the program refuses them: nothing
    # written, the reason on stderr. The short relative name keeps the command line small.
    cp "$seeds/square_and_curve.bin" "$work/p"
    (cd "$work" && "$probe" zjx-write eight.pam many.zjx depth=8 $(yes path=p | head -n 65537) \
        2>err.txt)
    [ $? = 2 ] || fail "65,537 paths are not refused"
    grep -q "^iXERR 2004: many.zjx: ﾊﾟｽの数が多すぎる" "$work/err.txt" || {
        cat "$work/err.txt" >&2
        fail "the refusal does not say why"
    }
    [ ! -e "$work/many.zjx" ] || fail "a file of 65,537 paths was written"
    ;;
exits)
    "$probe" zjx-read "$work/missing.zjx" "$work/o.pam"
    [ $? = 1 ] || fail "a missing file is an I/O error"
    "$probe" zjx-write "$work/eight.pam" "$work/x.zjx" mode=5
    [ $? = 1 ] || fail "mode 5 is a usage error"
    "$probe" zjx-read "$work/eight.pam" "$work/o.pam" 2>"$work/err.txt"
    [ $? = 2 ] || fail "a picture that is no .zjx is refused"
    grep -q "^iXERR 2003" "$work/err.txt" || fail "refusal names 2003"
    # The Zarvo exports: the frame reopens as a single bitmap, the design as the six-layer layout.
    "$probe" zjx-write "$work/eight.pam" "$work/z3.zjx" mode=3 || fail "the frame export is written"
    "$probe" zjx-info "$work/z3.zjx" | grep -qx "source-kind 5" || fail "the frame reopens as kind 5"
    "$probe" zjx-info "$work/z3.zjx" | grep -qx "size 640 480" || fail "the frame is 640 x 480"
    "$probe" zjx-write "$work/eight.pam" "$work/z4.zjx" mode=4 || fail "the design export is written"
    "$probe" zjx-info "$work/z4.zjx" | grep -qx "source-kind 4" || fail "the design reopens as kind 4"
    [ "$("$probe" zjx-info "$work/z4.zjx" | grep -c "^layer")" = 6 ] || fail "the design has six layers"
    printf 'old' >"$work/ro.zjx"
    chmod a-w "$work/ro.zjx"
    "$probe" zjx-write "$work/eight.pam" "$work/ro.zjx" 2>"$work/err.txt"
    [ $? = 2 ] || fail "a read-only target is refused"
    grep -q "^iXERR 2000" "$work/err.txt" || fail "refusal names 2000"
    [ "$(cat "$work/ro.zjx")" = old ] || fail "the read-only file changed"
    ;;
*) fail "unknown check $check" ;;
esac
exit 0
