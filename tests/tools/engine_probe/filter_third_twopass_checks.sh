#!/bin/sh
# Checks of engine_probe filter on the two-pass effect commands and the colour quantiser:
# metallic on white gives 37538 in every colour sample; a half-size rotated copy at the corner
# equals ImageMagick's -sample 50% there and leaves the rest; crack runs repeat at the same seed
# and differ at another; the quantiser's 16 colours at most; refused keys and records.
#   filter_third_twopass_checks.sh PROBE CHECK   CHECK: metallic | selfcopy | crack | quantize | exits
set -u
probe=$1
check=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

. "$(dirname "$0")/filter_check_lib.sh"

convert -seed 3 -size 150x90 plasma:red-blue -depth 16 "$work/in.pam" || fail "convert in"

case $check in
metallic)
    convert -size 40x30 xc:white -depth 16 "$work/white.pam" || fail "convert white"
    "$probe" filter CFilterMetallic "$work/white.pam" "$work/got.pam" || fail "CFilterMetallic"
    # 37538 / 65535 of the range, as a 16-bit value, in every channel.
    range=$(convert "$work/got.pam" -alpha off -depth 16 -format "%[fx:minima*65535] %[fx:maxima*65535]" info:) ||
        fail "measure"
    [ "$range" = "37538 37538" ] || fail "white gives $range, want 37538 37538"
    echo "metallic: white gives 37538"
    ;;
selfcopy)
    "$probe" filter CFilterSelfCopy "$work/in.pam" "$work/got.pam" ratio=50 angle=0 minRatio=30 \
        centreX=0 centreY=0 || fail "CFilterSelfCopy"
    convert "$work/in.pam" -sample 50% -depth 16 "$work/half.pam" || fail "sample"
    convert "$work/got.pam" -crop 75x45+0+0 +repage -depth 16 "$work/quarter.pam" || fail "crop"
    same "$work/quarter.pam" "$work/half.pam" || fail "the copy differs from -sample 50%"
    convert "$work/got.pam" -crop 75x90+75+0 +repage -depth 16 "$work/right1.pam" || fail "crop"
    convert "$work/in.pam" -crop 75x90+75+0 +repage -depth 16 "$work/right2.pam" || fail "crop"
    same "$work/right1.pam" "$work/right2.pam" || fail "the right half changed"
    echo "selfcopy: the quarter equals -sample 50%, the rest untouched"
    ;;
crack)
    for n in 1 2; do
        "$probe" filter CFilterCrack "$work/in.pam" "$work/a$n.pam" points=20,20/70,60 seed=9 ||
            fail "CFilterCrack seed=9"
    done
    same "$work/a1.pam" "$work/a2.pam" || fail "seed=9 twice differs"
    "$probe" filter CFilterCrack "$work/in.pam" "$work/b.pam" points=20,20/70,60 seed=10 ||
        fail "CFilterCrack seed=10"
    same "$work/a1.pam" "$work/b.pam" && fail "seed=9 and seed=10 agree"
    echo "crack: a seed repeats its cracks, another seed draws others"
    ;;
quantize)
    "$probe" filter CFilterColorQuantize "$work/in.pam" "$work/q.pam" method=0 || fail "method=0"
    colours=$(identify -format %k "$work/q.pam") || fail "identify"
    [ "$colours" -le 16 ] || fail "method 0 gives $colours colours"
    "$probe" filter CFilterColorQuantize "$work/in.pam" "$work/q2.pam" method=0 || fail "again"
    same "$work/q.pam" "$work/q2.pam" || fail "two runs differ"
    echo "quantize: 16 colours at most, runs repeat"
    ;;
exits)
    "$probe" filter CFilterCrack "$work/in.pam" "$work/x.pam" points=1,2,3; [ $? -eq 3 ] ||
        fail "points=1,2,3: want 3"
    "$probe" filter CFilterKaleidoscope2 "$work/in.pam" "$work/x.pam" type=2; [ $? -eq 3 ] ||
        fail "type=2: want 3"
    "$probe" filter CFilterMetallic "$work/in.pam" "$work/x.pam" tag=1; [ $? -eq 3 ] ||
        fail "tag=1: want 3"
    printf 'abcdefghijkl' > "$work/twelve.bin"
    "$probe" filter CFilterCrack "$work/in.pam" "$work/x.pam" record="$work/twelve.bin"
    [ $? -eq 3 ] || fail "a 12-byte crack record: want 3"
    echo "exits: refused keys, types, tags and records give 3"
    ;;
*)
    fail "unknown check $check"
    ;;
esac
