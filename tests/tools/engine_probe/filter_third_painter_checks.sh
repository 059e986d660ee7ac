#!/bin/sh
# Checks of the painter commands through engine_probe filter: the same seed= gives the same
# picture (preview and final run agree) and another seed another one; the neon light on a
# uniform grey against ImageMagick's own uniform colours; vertical blinds against transposing,
# filtering and transposing back with ImageMagick; refused records.
#   filter_third_painter_checks.sh PROBE CHECK      CHECK: seeds | neon | blind | exits
set -u
probe=$1
check=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

. "$(dirname "$0")/filter_check_lib.sh"

convert -seed 5 -size 97x61 plasma:red-blue -depth 16 "$work/in.pam" || fail "convert in"

case $check in
seeds)
    for run in "CFilterCarpet size=8" "CFilterWinding type=0 size=16" "CFilterWinding type=1" \
        "CFilterRipples waveCount=5" "CFilterSlash type=1 gradation=1" \
        "CFilterCellophane shape=9 size=12" "CFilterGPen type=1 size=9"; do
        name=${run%% *}
        keys=${run#* }
        # shellcheck disable=SC2086
        "$probe" filter "$name" "$work/in.pam" "$work/a.pam" $keys seed=7 || fail "$run seed=7"
        # shellcheck disable=SC2086
        "$probe" filter "$name" "$work/in.pam" "$work/b.pam" $keys seed=7 || fail "$run again"
        # shellcheck disable=SC2086
        "$probe" filter "$name" "$work/in.pam" "$work/c.pam" $keys seed=8 || fail "$run seed=8"
        same "$work/a.pam" "$work/b.pam" || fail "$run: the same seed differs"
        same "$work/a.pam" "$work/c.pam" && fail "$run: another seed gives the same picture"
    done
    ;;
neon)
    # Grey at the position's brightness takes the neon colour; black and white the ground's.
    convert -size 20x10 xc:'#7FFF7FFF7FFF' -depth 16 "$work/grey.pam" || fail "grey"
    convert -size 20x10 xc:'#0000FFFF0000' -depth 16 "$work/lime.pam" || fail "lime"
    "$probe" filter CFilterNeonLight "$work/grey.pam" "$work/got.pam" position=50 width=20 \
        colors=0,65535,0/0,0,0 || fail "neon grey"
    same "$work/got.pam" "$work/lime.pam" || fail "grey 32767 is not the neon colour"
    convert -size 20x10 xc:white -depth 16 "$work/white.pam" || fail "white"
    convert -size 20x10 xc:'#00000000FFFF' -depth 16 "$work/blue.pam" || fail "blue"
    "$probe" filter CFilterNeonLight "$work/white.pam" "$work/got.pam" \
        colors=65535,0,0/0,0,65535 || fail "neon white"
    same "$work/got.pam" "$work/blue.pam" || fail "white is not the ground colour"
    ;;
blind)
    for type in 0 1; do
        "$probe" filter CFilterBlind "$work/in.pam" "$work/vertical.pam" type=$type size=7 \
            smoothing=30 direction=1 || fail "vertical blind"
        convert "$work/in.pam" -transpose -depth 16 "$work/t.pam" || fail "transpose"
        "$probe" filter CFilterBlind "$work/t.pam" "$work/th.pam" type=$type size=7 \
            smoothing=30 direction=0 || fail "horizontal blind"
        convert "$work/th.pam" -transpose -depth 16 "$work/back.pam" || fail "transpose back"
        same "$work/vertical.pam" "$work/back.pam" || fail "vertical blind type $type differs"
    done
    ;;
exits)
    for bad in "CFilterBlind type=2" "CFilterSlash type=3" "CFilterWinding type=5" \
        "CFilterCellophane shape=10" "CFilterMesh type=3" "CFilterCarpet tag=3900" \
        "CFilterNeonLight colors=1,2,3" "CFilterRipples seed=-1"; do
        # shellcheck disable=SC2086
        "$probe" filter $(echo "$bad" | cut -d' ' -f1) "$work/in.pam" "$work/x.pam" \
            $(echo "$bad" | cut -d' ' -f2-) 2>/dev/null
        [ $? -eq 3 ] || fail "$bad is not refused with 3"
    done
    ;;
*)
    fail "unknown check $check"
    ;;
esac
echo ok
