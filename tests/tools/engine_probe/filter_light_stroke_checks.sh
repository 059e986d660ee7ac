#!/bin/sh
# Checks of the light and stroke filter commands through engine_probe filter CFilter<Name>:
#   repeat     every random engine gives the same bytes twice on fresh threads, and changes the picture
#   shade      light and shadow changes only a band inside the selection's border (ImageMagick crops)
#   cross      cross light with size 0 on white dots changes the dots and nothing else
#   wrinkles   strength 1 leaves a transparent border and an opaque centre; short scratches do nothing
#   records    refused records and values: exit 3
#   filter_light_stroke_checks.sh PROBE CHECK
set -u
probe=$1
check=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

. "$(dirname "$0")/filter_check_lib.sh"

# 150 x 90, 16 bits a sample, opacity from a second plasma (never 0).
plasma_with_opacity 3 150x90

differ() { compare -metric AE "$1" "$2" null: 2>&1 | awk '{ print $1 }'; }

case $check in
repeat)
    for run in "CFilterLensFlare light=30,40 end=90,80 size=20 shape=1" \
        "CFilterCrossLight threshold=30,100 size=8 rays=4 color=4 variation=9" \
        "CFilterScratch length=5" "CFilterByLine length=20 angle=-10" \
        "CFilterWrinkles level=6 type=3 smooth=1"; do
        set -- $run
        name=$1
        shift
        "$probe" filter "$name" "$work/in.pam" "$work/a.pam" thread=1 "$@" || fail "$name"
        "$probe" filter "$name" "$work/in.pam" "$work/b.pam" thread=1 "$@" || fail "$name again"
        cmp -s "$work/a.pam" "$work/b.pam" || fail "$name: two runs differ"
        [ "$(differ "$work/a.pam" "$work/in.pam")" != "0" ] || fail "$name changed nothing"
    done
    echo "repeat: five random engines, equal bytes twice"
    ;;
shade)
    # Selected: the rectangle 30..119 x 20..69. Height 3 reaches 2 * 3 + 1 pixels across the border.
    convert -size 150x90 xc:black -fill white -draw "rectangle 30,20 119,69" -depth 16 \
        -colorspace gray "$work/sel.pgm" || fail "convert sel"
    pamtopam < "$work/sel.pgm" > "$work/sel.pam" || fail "pamtopam sel"
    convert "$work/rgb.pam" -alpha on -depth 16 "$work/opaque.pam" || fail "convert opaque"
    for light in 0 2; do
        "$probe" filter CFilterLightAndShadow "$work/opaque.pam" "$work/s$light.pam" height=3 \
            strength=80 light=$light sel="$work/sel.pam" || fail "light=$light"
        # Outside the selection and deep inside it nothing changes.
        for crop in 150x20+0+0 150x20+0+70 30x90+0+0 30x90+120+0 76x36+37+27; do
            convert "$work/s$light.pam" -crop $crop +repage "$work/got.pam"
            convert "$work/opaque.pam" -crop $crop +repage "$work/want.pam"
            [ "$(differ "$work/got.pam" "$work/want.pam")" = "0" ] ||
                fail "light=$light changed $crop"
        done
        [ "$(differ "$work/s$light.pam" "$work/opaque.pam")" -gt 200 ] ||
            fail "light=$light shaded too little"
    done
    [ "$(differ "$work/s0.pam" "$work/s2.pam")" != "0" ] || fail "light 0 and 2 agree"
    echo "shade: only the band inside the selection's border changes"
    ;;
cross)
    # Light grey dots (value 95, no saturation): the blue screened onto them shows.
    convert -size 60x40 xc:black -fill "gray(95%)" -draw "point 10,10" -draw "point 40,25" \
        -draw "point 59,39" -alpha on -depth 16 "$work/dots.pam" || fail "convert dots"
    "$probe" filter CFilterCrossLight "$work/dots.pam" "$work/c0.pam" size=0 threshold=90,100 \
        color=1 colors=0,0,65535,65535,0,0,0,65535 || fail "size 0"
    [ "$(differ "$work/c0.pam" "$work/dots.pam")" = "3" ] || fail "size 0 changed more than the dots"
    "$probe" filter CFilterCrossLight "$work/dots.pam" "$work/c1.pam" size=30 rays=0 \
        threshold=90,100 color=1 colors=0,0,65535,65535,0,0,0,65535 || fail "rays"
    [ "$(differ "$work/c1.pam" "$work/dots.pam")" -gt 10 ] || fail "no rays"
    # The plus rays stay on the dots' rows and columns.
    off=$(convert "$work/c1.pam" -alpha off -fill black -draw "line 0,10 59,10" \
        -draw "line 10,0 10,39" -draw "line 0,25 59,25" -draw "line 40,0 40,39" \
        -draw "line 0,39 59,39" -draw "line 59,0 59,39" -format "%[fx:maxima.b]" info:)
    [ "$off" = "0" ] || fail "a ray left the rows and columns ($off)"
    echo "cross: lifted centres only at size 0, plus rays on their lines"
    ;;
wrinkles)
    convert -size 300x200 xc:"rgb(50%,25%,12%)" -alpha on -depth 16 "$work/flat.pam"
    "$probe" filter CFilterWrinkles "$work/flat.pam" "$work/w.pam" strength=1 level=4 ||
        fail "wrinkles"
    a=$(convert "$work/w.pam" -format "%[fx:p{0,100}.a] %[fx:p{150,100}.a] %[fx:p{150,199}.a]" info:)
    [ "$a" = "0 1 0" ] || fail "wrinkles border and centre opacity: $a"
    convert -size 150x19 plasma: -alpha on -depth 16 "$work/short.pam"
    "$probe" filter CFilterScratch "$work/short.pam" "$work/sc.pam" || fail "scratch"
    [ "$(differ "$work/sc.pam" "$work/short.pam")" = "0" ] || fail "19 rows scratched"
    echo "wrinkles: transparent border; scratch: 19 rows unchanged"
    ;;
records)
    for run in "CFilterLensFlare size=nan" "CFilterLensFlare light=20000,5" \
        "CFilterLensFlare tag=3245" "CFilterCrossLight tag=1" "CFilterWrinkles tag=3177" \
        "CFilterScratch length=x" "CFilterCrossLight colors=1,2,3" "CFilterByLine tilt=3"; do
        set -- $run
        name=$1
        shift
        "$probe" filter "$name" "$work/in.pam" "$work/x.pam" "$@" 2>/dev/null
        [ $? -eq 3 ] || fail "$run: want 3"
    done
    printf 'twelve bytes' > "$work/short.bin"
    "$probe" filter CFilterLightAndShadow "$work/in.pam" "$work/x.pam" record="$work/short.bin" \
        2>/dev/null
    [ $? -eq 3 ] || fail "a 12-byte record for light and shadow: want 3"
    echo "records: refused records and values"
    ;;
*) fail "unknown check $check" ;;
esac
