#!/bin/sh
# Checks of engine_probe filter FilterMedian (the noise removal's fixed 3 x 3 window):
#   magick   on an opaque 16-bit picture of 150 x 140 (tile borders at 64 and 128 both ways)
#            every sample inside the one-pixel border equals ImageMagick's
#            -statistic Median 3x3; the opacity is kept
#   keys     window= takes odd sides 1..31 only; window=1 (not fixed) changes nothing
#   filter_median_checks.sh PROBE CHECK
set -u
probe=$1
check=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

. "$(dirname "$0")/filter_check_lib.sh"

convert -seed 11 -size 150x140 plasma:red-blue -depth 16 "$work/in.pam" || fail "convert in"

case $check in
magick)
    "$probe" filter FilterMedian "$work/in.pam" "$work/got.pam" || fail "filter FilterMedian"
    # One thread: its thread start-up costs ImageMagick seconds on a picture this small.
    convert -limit thread 1 "$work/in.pam" -statistic Median 3x3 -depth 16 "$work/want.pam" ||
        fail "convert -statistic Median"
    # The border: the engine takes the samples inside the picture only, ImageMagick repeats the
    # edge; compare inside it.
    convert "$work/got.pam" -alpha off -crop 148x138+1+1 +repage -depth 16 "$work/got_in.pam" &&
        convert "$work/want.pam" -alpha off -crop 148x138+1+1 +repage -depth 16 \
            "$work/want_in.pam" || fail "convert crop"
    same "$work/got_in.pam" "$work/want_in.pam" ||
        fail "FilterMedian differs from -statistic Median 3x3 inside the border"
    opacity=$(convert "$work/got.pam" -alpha extract -format "%[fx:minima]" info:)
    [ "$opacity" = "1" ] || fail "opacity changed: minimum $opacity"
    echo "magick: equal to -statistic Median 3x3 inside the border across tile borders"
    ;;
keys)
    for bad in 0 2 33 x; do
        "$probe" filter FilterMedian "$work/in.pam" "$work/x.pam" window=$bad 2>/dev/null
        [ $? -eq 3 ] || fail "window=$bad: want 3"
    done
    # A fixed window is always the full 3 x 3: a window of 1 needs fixed-window=0.
    "$probe" filter FilterMedian "$work/in.pam" "$work/one.pam" window=1 fixed-window=0 ||
        fail "window=1"
    convert "$work/one.pam" -alpha off -depth 16 "$work/one_rgb.pam" &&
        convert "$work/in.pam" -alpha off -depth 16 "$work/in_rgb.pam" || fail "convert rgb"
    same "$work/one_rgb.pam" "$work/in_rgb.pam" || fail "window=1 changes the picture"
    echo "keys: odd windows 1..31 only, window=1 keeps the picture"
    ;;
*)
    fail "unknown check $check"
    ;;
esac
