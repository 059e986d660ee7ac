#!/bin/sh
# Checks of engine_probe filter: FilterNega against ImageMagick's -negate on a 16-bit picture with
# varied opacity (every sample exact), twice restores the input exactly, the archive round trip
# gives the same output, and the exit codes.
# The neighbourhood filters: a 3 x 3 box through FilterMatrix against ImageMagick's -morphology
# Convolve inside the border (within 0.004 %: the lowest-bit rule and the reciprocal division),
# orientation 3 of a symmetric kernel equal to 0, grey input against -negate, the adjustment
# layer's composite against -negate, feathering and the periodic preview.
#   filter_checks.sh PROBE CHECK      CHECK: negate | exits | buffered
set -u
probe=$1
check=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

. "$(dirname "$0")/filter_check_lib.sh"

# 150 x 90 (not whole tiles), 16 bits a sample, opacity from a second plasma (never 0).
plasma_with_opacity 3 150x90

case $check in
negate)
    convert "$work/in.pam" -channel RGB -negate +channel -depth 16 "$work/want.pam" ||
        fail "convert -negate"
    "$probe" filter FilterNega "$work/in.pam" "$work/got.pam" || fail "filter FilterNega"
    same "$work/got.pam" "$work/want.pam" || fail "FilterNega differs from -negate"
    "$probe" filter FilterNega "$work/got.pam" "$work/back.pam" || fail "second FilterNega"
    same "$work/back.pam" "$work/in.pam" || fail "FilterNega twice does not restore the input"
    for level in 0 1 2; do
        "$probe" filter FilterNega "$work/in.pam" "$work/arc.pam" archive=$level \
            dump="$work/nega$level.bin" || fail "archive=$level"
        same "$work/arc.pam" "$work/want.pam" || fail "archive=$level changes the output"
    done
    # Level 0: 4 + 11 name bytes + 4 + 9-byte head + marker.
    [ "$(wc -c < "$work/nega0.bin")" -eq 32 ] || fail "level-0 form is not 32 bytes"
    echo "negate: exact against -negate, twice restores, archives rebuild"
    ;;
exits)
    "$probe" filter FilterNega "$work/in.pam"; [ $? -eq 1 ] || fail "missing OUT: want 1"
    "$probe" filter FilterNope "$work/in.pam" "$work/x.pam"; [ $? -eq 3 ] || fail "class: want 3"
    "$probe" filter FilterNega "$work/in.pam" "$work/x.pam" colour=1; [ $? -eq 3 ] ||
        fail "key: want 3"
    "$probe" filter FilterNega "$work/missing.pam" "$work/x.pam"; [ $? -eq 1 ] ||
        fail "no input: want 1"
    "$probe" filter FilterDigit "$work/in.pam" "$work/x.pam" levels=4 || fail "FilterDigit"
    echo "exits: 1 usage or I/O, 3 unknown class or key"
    ;;
buffered)
    convert -seed 3 -size 150x90 plasma:red-blue -depth 16 "$work/opaque.pam" || fail "convert"
    box=kernel=3x3:1,1,1,1,1,1,1,1,1
    "$probe" filter FilterMatrix "$work/opaque.pam" "$work/box.pam" $box || fail "FilterMatrix"
    convert "$work/opaque.pam" -define convolve:scale='!' -morphology Convolve \
        '3x3:1,1,1,1,1,1,1,1,1' -depth 16 "$work/boxw.pam" || fail "convert -morphology"
    convert "$work/box.pam" -alpha off -crop 146x86+2+2 +repage -depth 16 "$work/b1.pam" &&
        convert "$work/boxw.pam" -crop 146x86+2+2 +repage -depth 16 "$work/b2.pam" ||
        fail "crop"
    ae=$(compare -metric AE -fuzz 0.004% "$work/b1.pam" "$work/b2.pam" null: 2>&1)
    [ "$ae" = "0" ] || fail "3 x 3 box differs from -morphology Convolve ($ae)"
    convert "$work/alpha.pgm" -depth 16 "pam:$work/sel.pam" || fail "selection"
    "$probe" filter FilterMatrix "$work/in.pam" "$work/o0.pam" $box sel="$work/sel.pam" ||
        fail "orientation 0"
    "$probe" filter FilterMatrix "$work/in.pam" "$work/o3.pam" $box sel="$work/sel.pam" \
        orientation=3 || fail "orientation 3"
    same "$work/o0.pam" "$work/o3.pam" || fail "orientation 3 of a symmetric kernel differs"
    convert "$work/opaque.pam" -colorspace gray -depth 16 "$work/grey.pam" || fail "grey"
    convert "$work/grey.pam" -negate -depth 16 "$work/greyw.pam" || fail "grey -negate"
    "$probe" filter FilterNega "$work/grey.pam" "$work/greyn.pam" || fail "grey FilterNega"
    [ "$(compare -metric AE "$work/greyn.pam" "$work/greyw.pam" null: 2>&1)" = "0" ] ||
        fail "grey FilterNega differs from -negate"
    convert "$work/opaque.pam" -negate -depth 16 "$work/negw.pam" || fail "-negate"
    "$probe" filter FilterNega "$work/opaque.pam" "$work/adj.pam" adjust=1 || fail "adjust=1"
    [ "$(compare -metric AE "$work/adj.pam" "$work/negw.pam" null: 2>&1)" = "0" ] ||
        fail "the adjustment layer's composite differs from -negate"
    convert -size 150x90 xc:black -fill white -draw 'rectangle 40,20 110,70' -colorspace gray -alpha off -depth 16 \
        "pam:$work/rect.pam" || fail "rectangle"
    "$probe" filter feather "$work/rect.pam" "$work/soft.pam" radius=6 || fail "feather"
    mean=$(convert "$work/soft.pam" -crop 20x1+30+45 +repage -format '%[fx:mean]' info:)
    awk -v m="$mean" 'BEGIN { exit !(m > 0.05 && m < 0.95) }' || fail "feathered edge ($mean)"
    # The inside keeps full coverage up to the reciprocal division's last step (65534).
    low=$(convert "$work/soft.pam" -crop 10x10+70+40 -format '%[fx:minima]' info:)
    awk -v m="$low" 'BEGIN { exit !(m > 0.9999) }' || fail "the inside is not kept ($low)"
    "$probe" filter FilterOutFocus3 "$work/opaque.pam" "$work/blur.pam" radius=3 progress=1 \
        > "$work/progress.txt" || fail "progress"
    grep -q '^preview$' "$work/progress.txt" || fail "no periodic preview"
    [ "$(head -1 "$work/progress.txt")" = "begin 1" ] || fail "progress begins with the passes"
    echo "buffered: box within 0.004 % of -morphology, orientation 3, grey, adjust, feather, preview"
    ;;
command)
    # A filter command from its record: two posterisation levels leave only 0 and 65535.
    "$probe" filter CFilterPostalization "$work/in.pam" "$work/post.pam" levels=2 thread=1 \
        rand=7 time=100 || fail "CFilterPostalization"
    colours=$(convert "$work/post.pam" -alpha off -separate -append -unique-colors \
        -depth 16 txt:- | grep -c -v '^#')
    [ "$colours" = "2" ] || fail "two levels gave $colours values"
    "$probe" filter CFilterPostalization "$work/in.pam" "$work/x.pam" tag=1
    [ $? -eq 3 ] || fail "a record of another kind: want 3"
    printf 'short' > "$work/short.bin"
    "$probe" filter CFilterPostalization "$work/in.pam" "$work/x.pam" record="$work/short.bin"
    [ $? -eq 3 ] || fail "a record of the wrong size: want 3"
    "$probe" filter CFilterPostalization "$work/in.pam" "$work/x.pam" rand=-1
    [ $? -eq 1 ] || fail "rand=-1: want 1"
    echo "command: record keys, refused records"
    ;;
text)
    # The text rasteriser: the measured rectangle starts at the frame, two lines are taller
    # than one, ink lands inside the rectangle and nowhere else.
    convert -size 120x60 xc:'rgba(0,0,255,0)' -depth 16 "$work/clear.pam" || fail "convert"
    one=$("$probe" filter TextRaster "$work/clear.pam" "$work/one.pam" text=ab points=20 \
        frame=0,0,100,50) || fail "TextRaster one line"
    two=$("$probe" filter TextRaster "$work/clear.pam" "$work/two.pam" "text=ab
あ" points=20 frame=0,0,100,50 smooth=1) || fail "TextRaster two lines"
    set -- $one
    [ "$1 $2" = "0 0" ] || fail "rectangle $one does not start at the frame"
    right=$3 bottom=$4
    set -- $two
    [ "$4" -gt "$bottom" ] || fail "two lines ($two) no taller than one ($one)"
    inside=$(convert "$work/one.pam" -alpha extract -crop "${right}x${bottom}+0+0" +repage \
        -format '%[fx:mean]' info:)
    all=$(convert "$work/one.pam" -alpha extract -format '%[fx:mean*w*h]' info:)
    awk -v m="$inside" 'BEGIN { exit !(m > 0.02) }' || fail "no ink ($inside)"
    awk -v a="$all" -v m="$inside" -v w="$right" -v h="$bottom" \
        'BEGIN { exit !(a - m * w * h < 0.5) }' || fail "ink outside the rectangle"
    "$probe" filter TextRaster "$work/clear.pam" "$work/x.pam" points=20
    [ $? -eq 1 ] || fail "no text=: want 1"
    "$probe" filter TextRaster "$work/clear.pam" "$work/x.pam" text=a layout=9
    [ $? -eq 3 ] || fail "layout=9: want 3"
    echo "text: rectangles, ink inside, exits"
    ;;
*) fail "unknown check $check" ;;
esac
