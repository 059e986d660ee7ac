#!/bin/sh
# Checks of engine_probe zoom: whole enlargements without smoothing equal netpbm's pamenlarge
# (of the picture itself when opaque, of the engine's scale-1 copy under partial alpha); box
# reductions and smooth enlargements equal zoom_reference.py's own working of the maps, steps,
# box arithmetic and blends in sixteenths.
#   zoom_checks.sh PROBE CHECK      CHECK = enlarge | box | exits
set -u
probe=$1
check=$2
here=$(dirname "$0")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

fail() { echo "FAIL: $*" >&2; exit 1; }

# Not a multiple of 64 in either direction, so windows straddle tiles and the target's edge.
convert -seed 5 -size 150x97 plasma:red-blue -alpha opaque -depth 16 "$work/opaque.pam" ||
    fail "convert opaque"
convert -seed 6 -size 83x70 plasma:yellow-green -channel A -fx 'i/w' -depth 8 \
    "$work/partial.pam" || fail "convert partial"

case $check in
enlarge)
    for n in 2 3 5; do
        "$probe" zoom "$work/opaque.pam" $n "$work/got.pam" || fail "zoom $n"
        pamenlarge $n "$work/opaque.pam" | cmp -s - "$work/got.pam" ||
            fail "zoom $n of an opaque picture is not pamenlarge $n"
    done
    "$probe" zoom "$work/partial.pam" 1 "$work/one.pam" || fail "zoom 1"
    for n in 2 4; do
        "$probe" zoom "$work/partial.pam" $n "$work/got.pam" || fail "zoom $n partial"
        pamenlarge $n "$work/one.pam" | cmp -s - "$work/got.pam" ||
            fail "zoom $n under partial alpha is not pamenlarge $n of zoom 1"
    done
    echo "zoom 2, 3, 5 unsmoothed: pamenlarge"
    ;;
box)
    "$probe" zoom "$work/partial.pam" 1 "$work/one.pam" || fail "zoom 1"
    for args in "0.4 avg=1" "0.3 scaley=0.45 avg=1" "0.0625 avg=1" "0.7 scaley=1 avg=1" \
        "2.5 smooth=1" "1.7 scaley=3 smooth=1" "4 smooth=1"; do
        # shellcheck disable=SC2086
        set -- $args
        scale=$1
        shift
        "$probe" zoom "$work/partial.pam" "$scale" "$work/got.pam" "$@" || fail "zoom $args"
        python3 "$here/zoom_reference.py" "$work/one.pam" "$work/want.pam" "$scale" "$@" ||
            fail "reference $args"
        cmp -s "$work/want.pam" "$work/got.pam" || fail "zoom $args differs from the reference"
    done
    echo "box reductions and smooth enlargements: as reworked in Python"
    ;;
exits)
    "$probe" zoom "$work/missing.pam" 2 "$work/x.pam" 2>/dev/null; [ $? -eq 1 ] ||
        fail "missing file"
    "$probe" zoom "$work/opaque.pam" 0 "$work/x.pam" 2>/dev/null; [ $? -eq 1 ] || fail "scale 0"
    "$probe" zoom "$work/opaque.pam" 2 "$work/x.pam" smooth=2 2>/dev/null; [ $? -eq 1 ] ||
        fail "smooth=2"
    echo "zoom exits"
    ;;
*) fail "unknown check $check" ;;
esac
