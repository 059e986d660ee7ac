#!/bin/sh
# Checks of the filter commands in engine_probe against ImageMagick on a 16-bit plasma picture:
# brightness maximum and minimum against -morphology Dilate / Erode Square:r (every sample exact),
# interlace copying against -fx, wrapping scroll against -roll, the custom matrix's identity
# kernel, add noise repeating exactly whatever the thread's random state, the confirmed run
# through the worker (thread=1: the same picture and the view's messages; cancel-at=K: Esc rolls
# the layer back), and the exit codes.
#   filter_point_checks.sh PROBE CHECK
#   CHECK: extremes | interlace | scroll | custom | noise | worker | exits
set -u
probe=$1
check=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

. "$(dirname "$0")/filter_check_lib.sh"

# 150 x 90: partial tiles at the right and bottom, three 32-row bands.
convert -seed 3 -size 150x90 plasma:red-blue -depth 16 "$work/in.pam" || fail "convert in"

case $check in
extremes)
    for r in 1 3 10; do
        "$probe" filter CFilterMaxOfLight "$work/in.pam" "$work/max.pam" range=$r ||
            fail "CFilterMaxOfLight range=$r"
        convert "$work/in.pam" -morphology Dilate Square:$r -depth 16 "$work/dilate.pam" ||
            fail "convert Dilate"
        same "$work/max.pam" "$work/dilate.pam" || fail "maximum $r differs from Dilate"
        "$probe" filter CFilterMinOfLight "$work/in.pam" "$work/min.pam" range=$r ||
            fail "CFilterMinOfLight range=$r"
        convert "$work/in.pam" -morphology Erode Square:$r -depth 16 "$work/erode.pam" ||
            fail "convert Erode"
        same "$work/min.pam" "$work/erode.pam" || fail "minimum $r differs from Erode"
    done
    echo "extremes: maximum and minimum equal Dilate and Erode for r = 1, 3, 10"
    ;;
interlace)
    "$probe" filter CFilterInterlace "$work/in.pam" "$work/got.pam" base=0 method=1 ||
        fail "CFilterInterlace"
    convert "$work/in.pam" -fx "j % 2 == 0 ? p[0,1] : p" -depth 16 "$work/want.pam" ||
        fail "convert -fx"
    same "$work/got.pam" "$work/want.pam" || fail "interlace copy differs from -fx"
    echo "interlace: copying keeps the odd rows and copies them upwards"
    ;;
scroll)
    for shift in "37 -20 +37-20" "-151 95 -151+95"; do
        set -- $shift
        "$probe" filter CFilterScroll "$work/in.pam" "$work/got.pam" dx=$1 dy=$2 background=1 ||
            fail "CFilterScroll $1 $2"
        convert "$work/in.pam" -roll "$3" -depth 16 "$work/want.pam" || fail "convert -roll"
        same "$work/got.pam" "$work/want.pam" || fail "scroll $1 $2 differs from -roll $3"
    done
    echo "scroll: wrapping equals -roll"
    ;;
custom)
    convert "$work/in.pam" -depth 8 "$work/in8.pam" || fail "convert 8-bit"
    identity=0,0,0,0,0,0,0,0,0,0,0,0,1,0,0,0,0,0,0,0,0,0,0,0,0
    "$probe" filter CFilterCustum "$work/in8.pam" "$work/got.pam" weights=$identity divisor=1 \
        offset=0 || fail "CFilterCustum identity"
    same "$work/got.pam" "$work/in8.pam" || fail "the identity kernel changes the picture"
    "$probe" filter CFilterCustum "$work/in8.pam" "$work/moved.pam" weights=$identity offset=10 ||
        fail "CFilterCustum offset"
    same "$work/moved.pam" "$work/in8.pam" && fail "offset 10 changes nothing"
    echo "custom: the identity kernel keeps the picture, an offset moves it"
    ;;
noise)
    "$probe" filter CFilterNoise "$work/in.pam" "$work/a.pam" density=40 color=1 ||
        fail "CFilterNoise"
    "$probe" filter CFilterNoise "$work/in.pam" "$work/b.pam" density=40 color=1 rand=77 ||
        fail "CFilterNoise rand=77"
    same "$work/a.pam" "$work/b.pam" || fail "noise depends on the thread's random state"
    same "$work/a.pam" "$work/in.pam" && fail "noise changes nothing"
    echo "noise: every band seeds itself, so runs repeat exactly"
    ;;
worker)
    convert -seed 5 -size 400x300 plasma:green-yellow -depth 16 "$work/big.pam" ||
        fail "convert big"
    "$probe" filter CFilterShadingGauss "$work/big.pam" "$work/direct.pam" radius=6 ||
        fail "direct run"
    "$probe" filter CFilterShadingGauss "$work/big.pam" "$work/worker.pam" radius=6 thread=1 \
        > "$work/messages.txt" || fail "thread=1"
    same "$work/worker.pam" "$work/direct.pam" || fail "the worker's run differs"
    [ "$(head -n 1 "$work/messages.txt")" = "1125" ] || fail "no start message first"
    grep -q '^1124 1000 [0-9]*$' "$work/messages.txt" || fail "no progress message"
    [ "$(tail -n 2 "$work/messages.txt" | tr '\n' ' ')" = "1126 push " ] || fail "no end and push"
    "$probe" filter CFilterShadingGauss "$work/big.pam" "$work/cancel.pam" radius=6 cancel-at=2 \
        > "$work/cancel.txt" || fail "cancel-at=2 must exit 0"
    grep -q '^cancelled at 2$' "$work/cancel.txt" || fail "no line saying the run was cancelled"
    [ "$(tail -n 1 "$work/cancel.txt")" = "rollback" ] || fail "cancel does not roll back"
    same "$work/cancel.pam" "$work/big.pam" || fail "the cancelled run changed the layer"
    echo "worker: thread=1 equals the direct run; cancel-at rolls the layer back"
    ;;
exits)
    printf 'abc' > "$work/short.bin"
    "$probe" filter CFilterNoise "$work/in.pam" "$work/x.pam" record="$work/short.bin"
    [ $? -eq 3 ] || fail "short record: want 3"
    "$probe" filter CFilterNoise "$work/in.pam" "$work/x.pam" tag=3131
    [ $? -eq 3 ] || fail "another tag: want 3"
    "$probe" filter CFilterCustum "$work/in.pam" "$work/x.pam" weights=1,2
    [ $? -eq 3 ] || fail "short weights: want 3"
    "$probe" filter CFilterShadingGauss "$work/in.pam" "$work/x.pam" radius=wide
    [ $? -eq 3 ] || fail "radius=wide: want 3"
    "$probe" filter CFilterScroll "$work/in.pam" "$work/x.pam" colors=1,2,3,4/5,6,7,8
    [ $? -eq 3 ] || fail "two colours: want 3"
    for command in CFilterColorBalance CFilterContrast CFilterNichi CFilterPostalization \
        CFilterScroll CFilterShadingGauss CFilterShadingEdge CFilterShadingNoEdge \
        CFilterUnSharpMask CFilterSharpEdge CFilterSoft CFilterOutlineSampling \
        CFilterOutlineEmphasis CFilterScratchnoise CFilterNoise CFilterMaxOfLight \
        CFilterMinOfLight CFilterInterlace CFilterCustum; do
        "$probe" filter $command "$work/in.pam" "$work/x.pam" || fail "$command with its defaults"
    done
    echo "exits: 3 for records and keys the commands refuse; every command runs"
    ;;
*)
    fail "unknown check $check"
    ;;
esac
