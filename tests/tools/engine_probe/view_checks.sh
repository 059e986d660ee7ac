#!/bin/sh
# Checks of engine_probe view: opaque pictures at whole zooms equal the picture and netpbm's
# pamenlarge; whole reductions of enlarged pictures give the picture back; transparency, the grid,
# the gamma correction and the true-colour dither equal view_reference.py's working of the rules.
#   view_checks.sh PROBE CHECK      CHECK = whole | reduce | overlay | convert | exits
set -u
probe=$1
check=$2
here=$(dirname "$0")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

fail() { echo "FAIL: $*" >&2; exit 1; }

# Not a multiple of 64 in either direction, so screen tiles straddle the picture's edge.
convert -seed 5 -size 150x97 plasma:red-blue -depth 8 -alpha off "$work/opaque.pam" ||
    fail "convert opaque"
# Alpha 0 or 255 in a pattern that crosses tiles.
convert -seed 6 -size 83x70 plasma:yellow-green -alpha set -channel A -fx '(i+2*j)%7<3?0:1' \
    +channel -depth 8 "$work/holes.pam" || fail "convert holes"
head -c 80 "$work/holes.pam" | grep -q RGB_ALPHA || fail "holes.pam has no alpha"

case $check in
whole)
    "$probe" view "$work/opaque.pam" 1 "$work/got.pam" || fail "view 1"
    cmp -s "$work/opaque.pam" "$work/got.pam" || fail "view 1 is not the picture"
    for n in 2 3 5; do
        "$probe" view "$work/opaque.pam" $n "$work/got.pam" || fail "view $n"
        pamenlarge $n "$work/opaque.pam" | cmp -s - "$work/got.pam" ||
            fail "view $n is not pamenlarge $n"
    done
    echo "view 1, 2, 3, 5: the picture and pamenlarge"
    ;;
reduce)
    convert -seed 3 -size 40x30 plasma:green-yellow -depth 8 -alpha off "$work/small.pam" ||
        fail "convert small"
    for n in 2 4; do
        pamenlarge $n "$work/small.pam" >"$work/big.pam" || fail "pamenlarge $n"
        for direct in 0 1; do
            "$probe" view "$work/big.pam" "$(python3 -c "print(1/$n)")" "$work/got.pam" \
                direct=$direct || fail "view 1/$n direct=$direct"
            cmp -s "$work/small.pam" "$work/got.pam" ||
                fail "view 1/$n direct=$direct of pamenlarge $n is not the picture"
        done
    done
    echo "view 1/2, 1/4 of pamenlarge: the picture, through the tree and the zoom engine"
    ;;
overlay)
    for args in "1" "2" "3 grid=2" "2 grid=3" "2 grid=2" "1 grid=5" "1 grid=4" "4 grid=7"; do
        # shellcheck disable=SC2086
        set -- $args
        zoom=$1
        shift
        "$probe" view "$work/holes.pam" "$zoom" "$work/got.pam" "$@" || fail "view $args"
        python3 "$here/view_reference.py" "$work/holes.pam" "$work/want.pam" "$zoom" "$@" ||
            fail "reference $args"
        cmp -s "$work/want.pam" "$work/got.pam" || fail "view $args differs from the reference"
    done
    echo "checker under transparency and grid lattices: as reworked in Python"
    ;;
convert)
    for args in "mode=1 gamma=1.8" "mode=1 gamma=0.6" "truedither=1"; do
        # shellcheck disable=SC2086
        "$probe" view "$work/holes.pam" 2 "$work/got.pam" $args || fail "view $args"
        # shellcheck disable=SC2086
        python3 "$here/view_reference.py" "$work/holes.pam" "$work/want.pam" 2 \
            $(echo "$args" | sed 's/mode=1 //') || fail "reference $args"
        cmp -s "$work/want.pam" "$work/got.pam" || fail "view $args differs from the reference"
    done
    echo "gamma tables and the true-colour dither: as reworked in Python"
    ;;
exits)
    "$probe" view "$work/missing.pam" 2 "$work/x.pam" 2>/dev/null; [ $? -eq 1 ] ||
        fail "missing file"
    "$probe" view "$work/opaque.pam" 0 "$work/x.pam" 2>/dev/null; [ $? -eq 1 ] || fail "zoom 0"
    "$probe" view "$work/opaque.pam" 2 "$work/x.pam" mode=3 2>/dev/null; [ $? -eq 1 ] ||
        fail "mode=3"
    "$probe" view "$work/opaque.pam" 2 "$work/x.pam" grid=-1 2>/dev/null; [ $? -eq 1 ] ||
        fail "grid=-1"
    "$probe" view "$work/opaque.pam" 2 2>/dev/null; [ $? -eq 1 ] || fail "no OUT"
    echo "view exits"
    ;;
*) fail "unknown check $check" ;;
esac
