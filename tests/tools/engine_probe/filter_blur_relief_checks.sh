#!/bin/sh
# Checks of the blur and relief commands through engine_probe filter:
#   solarize  mode=1 equals ImageMagick's -channel RGB -solarize 32767 exactly (opacity kept);
#             mode=0 inverts the dark half (0 -> 65535, 0x8000 -> 0x7FFF, 0x8001 kept)
#   emboss    each direction on an opaque picture equals ImageMagick's correlation with a 50 %
#             bias inside the one-pixel border; a flat picture becomes 0x8000 there
#   uniform   a uniform opaque layer stays uniform under the camera shake, mirage, motion blur
#             and zoom
#   repeat    diffusion, wind and oil painting give the same bytes on two runs (fresh threads)
#   keys      unknown keys and foreign tags are refused (exit 3)
#   filter_blur_relief_checks.sh PROBE CHECK
set -u
probe=$1
check=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

. "$(dirname "$0")/filter_check_lib.sh"

# 150 x 90 (not whole tiles), 16 bits a sample; the RGBA form takes its opacity from a second
# plasma (never 0).
plasma_with_opacity 3 150x90

case $check in
solarize)
    "$probe" filter CFilterSolarization "$work/in.pam" "$work/got.pam" mode=1 ||
        fail "CFilterSolarization mode=1"
    convert "$work/in.pam" -channel RGB -solarize 32767 +channel -depth 16 "$work/want.pam" ||
        fail "convert -solarize"
    same "$work/got.pam" "$work/want.pam" || fail "mode=1 differs from -solarize 32767"
    # Three grey levels side by side: 0, 0x8000 (32768) and 0x8001 (32769).
    for v in 0000 8000 8001; do
        convert -size 2x2 "xc:#$v$v$v" -depth 16 "$work/g$v.pam" || fail "convert $v"
    done
    convert "$work/g0000.pam" "$work/g8000.pam" "$work/g8001.pam" +append -depth 16 \
        "$work/levels.pam" || fail "convert levels"
    "$probe" filter CFilterSolarization "$work/levels.pam" "$work/dark.pam" ||
        fail "CFilterSolarization mode=0"
    got=$(convert "$work/dark.pam" -alpha off -depth 16 -format \
        "%[fx:int(65535*p{0,0}.r+0.5)] %[fx:int(65535*p{2,0}.r+0.5)] %[fx:int(65535*p{4,0}.r+0.5)]" info:)
    [ "$got" = "65535 32767 32769" ] || fail "mode=0 gives $got"
    echo "solarize: exact against -solarize, mode 0 inverts the dark half"
    ;;
emboss)
    set -- "1,1,1 0,0,0 -1,-1,-1" "0,1,1 -1,0,1 -1,-1,0" "-1,0,1 -1,0,1 -1,0,1" \
        "-1,-1,0 -1,0,1 0,1,1" "-1,-1,-1 0,0,0 1,1,1" "0,-1,-1 1,0,-1 1,1,0" \
        "1,0,-1 1,0,-1 1,0,-1" "1,1,0 1,0,-1 0,-1,-1"
    d=0
    for kernel in "$@"; do
        "$probe" filter CFilterEmboss "$work/rgb.pam" "$work/e$d.pam" direction=$d ||
            fail "CFilterEmboss direction=$d"
        convert "$work/rgb.pam" -define convolve:bias=50% -morphology Correlate "3x3: $kernel" \
            -depth 16 "$work/w$d.pam" || fail "convert correlate $d"
        convert "$work/e$d.pam" -alpha off -shave 1x1 -depth 16 "$work/a.pam" || fail "shave"
        convert "$work/w$d.pam" -alpha off -shave 1x1 -depth 16 "$work/b.pam" || fail "shave"
        same "$work/a.pam" "$work/b.pam" || fail "direction $d differs from the correlation"
        d=$((d + 1))
    done
    convert -size 70x70 "xc:#03E89C40FFFF" -depth 16 "$work/flat.pam" || fail "flat"
    "$probe" filter CFilterEmboss "$work/flat.pam" "$work/flatout.pam" || fail "flat emboss"
    convert -size 68x68 "xc:#800080008000" -depth 16 "$work/grey.pam" || fail "grey"
    convert "$work/flatout.pam" -alpha off -shave 1x1 -depth 16 "$work/flatin.pam" || fail "shave"
    same "$work/flatin.pam" "$work/grey.pam" || fail "a flat picture is not 0x8000 inside"
    echo "emboss: eight directions exact against the correlation, flat gives 0x8000"
    ;;
uniform)
    convert -size 130x70 "xc:#3039D4310309" -depth 16 "$work/flat.pam" || fail "flat"
    for run in "CFilterBlur angle=30 strength=8" "CFilterMirrage count=9" \
        "CFilterMotionBlur direction=200" "CFilterDash" "CFilterDash kind=1 angle=40" \
        "CFilterDash angle=-30 precision=2"; do
        # shellcheck disable=SC2086
        set -- $run
        class=$1
        shift
        "$probe" filter "$class" "$work/flat.pam" "$work/out.pam" "$@" || fail "$run"
        same "$work/out.pam" "$work/flat.pam" || fail "$run changes a uniform layer"
    done
    echo "uniform: the blurs keep a uniform opaque layer"
    ;;
repeat)
    for run in "CFilterDiffusion strength=3" "CFilterWind strength=50 direction=1" \
        "CFilterOilpicture touch=4"; do
        # shellcheck disable=SC2086
        set -- $run
        class=$1
        shift
        "$probe" filter "$class" "$work/in.pam" "$work/one.pam" "$@" thread=1 || fail "$run"
        "$probe" filter "$class" "$work/in.pam" "$work/two.pam" "$@" thread=1 || fail "$run again"
        cmp -s "$work/one.pam" "$work/two.pam" || fail "$run differs between runs"
        same "$work/one.pam" "$work/in.pam" && fail "$run changes nothing"
    done
    echo "repeat: the random engines repeat on fresh threads"
    ;;
keys)
    "$probe" filter CFilterWind "$work/in.pam" "$work/x.pam" speed=3; [ $? -eq 3 ] ||
        fail "unknown key: want 3"
    "$probe" filter CFilterDash "$work/in.pam" "$work/x.pam" tag=3236; [ $? -eq 3 ] ||
        fail "foreign tag: want 3"
    "$probe" filter CFilterMotionBlur "$work/in.pam" "$work/x.pam" direction=900 strength=5 ||
        fail "direction 900 is reduced, not refused"
    echo "keys: unknown keys and foreign tags refused"
    ;;
*)
    fail "unknown check $check"
    ;;
esac
