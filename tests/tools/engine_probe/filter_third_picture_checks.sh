#!/bin/sh
# Checks of the picture effect commands in engine_probe filter: runs repeat with a fixed time and
# on every fresh thread, two times give two pictures; equal tiling angles agree; the stereogram's
# pattern picture leaves the rest of each period black; refused records and keys; extreme records
# run to the end (under the sanitizer build too).
#   filter_third_picture_checks.sh PROBE CHECK      CHECK: repeat | angles | pattern | exits | extremes
set -u
probe=$1
check=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

. "$(dirname "$0")/filter_check_lib.sh"

plasma_with_opacity 5 120x80

case $check in
repeat)
    for run in "CFilterStereoview mode=0 time=100" "CFilterStonePavement size=16 time=100" \
        "CFilterBubble size=20" "CFilterKaleidoscope divisions=3 angle=-11.25 reflect=1"; do
        # shellcheck disable=SC2086
        "$probe" filter ${run%% *} "$work/in.pam" "$work/a.pam" ${run#* } || fail "$run"
        # shellcheck disable=SC2086
        "$probe" filter ${run%% *} "$work/in.pam" "$work/b.pam" ${run#* } thread=1 || fail "$run again"
        same "$work/a.pam" "$work/b.pam" || fail "$run does not repeat"
    done
    for class in "CFilterStereoview mode=0" "CFilterStonePavement size=16"; do
        # shellcheck disable=SC2086
        "$probe" filter ${class%% *} "$work/in.pam" "$work/a.pam" ${class#* } time=100 || fail "$class"
        # shellcheck disable=SC2086
        "$probe" filter ${class%% *} "$work/in.pam" "$work/b.pam" ${class#* } time=101 || fail "$class"
        same "$work/a.pam" "$work/b.pam" && fail "$class: two times give one picture"
    done
    echo "repeat: fixed time and fresh threads repeat, two times differ"
    ;;
angles)
    "$probe" filter CFilterSpread "$work/in.pam" "$work/a.pam" rate=40 angle=-90 || fail "spread -90"
    "$probe" filter CFilterSpread "$work/in.pam" "$work/b.pam" rate=40 angle=270 || fail "spread 270"
    same "$work/a.pam" "$work/b.pam" || fail "spread: -90 and 270 differ"
    "$probe" filter CFilterKaleidoscope "$work/in.pam" "$work/a.pam" angle=-11.25 || fail "k -11.25"
    "$probe" filter CFilterKaleidoscope "$work/in.pam" "$work/b.pam" angle=349 || fail "k 349"
    same "$work/a.pam" "$work/b.pam" || fail "kaleidoscope: -11.25 and 349 differ"
    "$probe" filter CFilterSpread "$work/in.pam" "$work/a.pam" rate=100 angle=0 || fail "spread 100"
    same "$work/a.pam" "$work/in.pam" || fail "spread: rate 100, angle 0 changes the picture"
    echo "angles: equal angles agree, the full unturned tile keeps the picture"
    ;;
pattern)
    convert -size 200x30 xc:black -depth 16 "$work/black.pam" || fail "convert black"
    convert -size 10x10 xc:'rgb(200,100,50)' -depth 16 "$work/tile.pam" || fail "convert tile"
    "$probe" filter CFilterStereoview "$work/black.pam" "$work/out.pam" mode=1 period=80 \
        path="$work/tile.pam" || fail "pattern run"
    for x in 10 90; do
        max=$(convert "$work/out.pam" -crop 70x30+$x+0 +repage -format '%[fx:maxima]' info:)
        [ "$max" = "0" ] || fail "pattern: columns $x.. beyond the pattern are not black ($max)"
    done
    min=$(convert "$work/out.pam" -crop 10x30+80+0 +repage -channel R -separate \
        -format '%[fx:minima]' info:)
    [ "$(echo "$min > 0.7" | bc)" = "1" ] || fail "pattern: the pattern columns lost their red ($min)"
    "$probe" filter CFilterStereoview "$work/in.pam" "$work/out.pam" mode=1 \
        path="$work/missing.pam" || fail "missing pattern"
    same "$work/out.pam" "$work/in.pam" || fail "pattern: a missing picture changes the layer"
    echo "pattern: each period shows the pattern, then black; a missing picture changes nothing"
    ;;
exits)
    for refused in "CFilterBlot size=0" "CFilterBubble size=-3" "CFilterKyokuZahyo tag=3771" \
        "CFilterSpread colour=1" "CFilterStereoview depth=x"; do
        # shellcheck disable=SC2086
        "$probe" filter ${refused%% *} "$work/in.pam" "$work/x.pam" ${refused#* } 2>/dev/null
        [ $? -eq 3 ] || fail "$refused: want 3"
    done
    printf '\120\000\000\000\005\000\000' > "$work/short.bin"
    "$probe" filter CFilterStereoview "$work/in.pam" "$work/x.pam" record="$work/short.bin" \
        2>/dev/null
    [ $? -eq 3 ] || fail "stereogram block under 16 bytes: want 3"
    printf '\272\016\000\000\001\000\000\000' > "$work/kyoku.bin"
    "$probe" filter CFilterKyokuZahyo "$work/in.pam" "$work/x.pam" record="$work/kyoku.bin" ||
        fail "a whole polar record"
    echo "exits: refused records and keys are exit 3"
    ;;
extremes)
    convert -size 1x40 xc:red -depth 16 "$work/thin.pam" || fail "convert thin"
    for run in "CFilterStereoview mode=0 period=-5" "CFilterStereoview mode=1 period=2147483647 depth=100" \
        "CFilterKaleidoscope divisions=99 angle=nan" "CFilterKaleidoscope divisions=-9 angle=1e30 reflect=7" \
        "CFilterSpread rate=-9 angle=-2147483648" "CFilterSpread rate=0 angle=2147483647" \
        "CFilterStonePavement size=100000 joint=-1 roundness=2147483647" \
        "CFilterStonePavement size=-7 joint=500 roundness=-2147483648" \
        "CFilterPaleColor brightness=2147483647 edge=-2147483648" \
        "CFilterBlot size=1 threshold=-1" "CFilterBlot size=2147483647 threshold=2147483647" \
        "CFilterBubble size=100000 variation=-1 distortion=-30" "CFilterBubble size=1 variation=500" \
        "CFilterKyokuZahyo mode=7" "CFilterKyokuZahyo mode=1"; do
        for picture in in thin; do
            # shellcheck disable=SC2086
            "$probe" filter ${run%% *} "$work/$picture.pam" "$work/x.pam" ${run#* } time=1
            status=$?
            [ $status -eq 0 ] || [ $status -eq 2 ] || fail "$run on $picture: exit $status"
        done
    done
    echo "extremes: every extreme record runs to its end"
    ;;
*)
    fail "unknown check $check"
    ;;
esac
