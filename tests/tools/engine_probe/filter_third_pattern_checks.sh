#!/bin/sh
# Checks of the pattern filter commands through engine_probe filter: fixed time=, rand= and
# triangles= give equal runs and two times two mazes; the woodcut's grain with black ink (no
# smoothing) takes only its six values; the plaster's single level splits a grey picture at
# the middle; every command runs; records of another kind and bad keys are refused.
#   filter_third_pattern_checks.sh PROBE CHECK    CHECK: repeat | grain | plaster | exits
set -u
probe=$1
check=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

. "$(dirname "$0")/filter_check_lib.sh"

convert -seed 5 -size 130x70 plasma:red-blue -depth 16 "$work/in.pam" || fail "convert in"

run() {
    out=$1
    shift
    "$probe" filter "$@" "$work/in.pam" "$work/$out.pam" 2>/dev/null
}

case $check in
repeat)
    for run_case in "CFilterMaze time=11 size=8" "CFilterWoodcut rand=9" \
        "CFilterPileup rand=4 triangles=2 pieceType=2 scatter=1" \
        "CFilterStainedGlass time=3 colourShift=1 cellSize=12" "CFilterLineGradation lineType=4" \
        "CFilterBumpy levels=3 distance=2" "CFilterShake amplitude=20" \
        "CFilterGlass glassType=4 value1=40 value2=90 value3=3 value4=4"; do
        set -- $run_case
        name=$1
        shift
        "$probe" filter "$name" "$work/in.pam" "$work/a.pam" thread=1 "$@" || fail "$run_case"
        "$probe" filter "$name" "$work/in.pam" "$work/b.pam" "$@" || fail "$run_case again"
        same "$work/a.pam" "$work/b.pam" || fail "$run_case: two runs differ"
        same "$work/a.pam" "$work/in.pam" && fail "$run_case: the picture is unchanged"
    done
    "$probe" filter CFilterMaze "$work/in.pam" "$work/c.pam" time=12 size=8 || fail "maze time=12"
    "$probe" filter CFilterMaze "$work/in.pam" "$work/d.pam" time=11 size=8 || fail "maze time=11"
    same "$work/c.pam" "$work/d.pam" && fail "two times give the same maze"
    ;;
grain)
    "$probe" filter CFilterWoodcut "$work/in.pam" "$work/g.pam" rand=77 inkColour=0,0,0,65535 \
        smoothing=0 || fail "woodcut"
    values=$(convert "$work/g.pam" -depth 16 txt:- | sed -n 's/.*(\([0-9]*\),.*/\1/p' | sort -un |
        tr '\n' ' ')
    [ "$values" = "0 2048 4096 61440 63488 65535 " ] || fail "grain values: $values"
    ;;
plaster)
    convert -size 20x20 xc:'#7FFF7FFF7FFF' xc:'#800080008000' +append -depth 16 \
        "$work/grey.pam" || fail "convert grey"
    "$probe" filter CFilterBumpy "$work/grey.pam" "$work/p.pam" levels=1 || fail "plaster"
    left=$(convert "$work/p.pam" -depth 16 -crop 1x1+5+10 txt:- | sed -n 's/.*(\([0-9]*\),.*/\1/p')
    right=$(convert "$work/p.pam" -depth 16 -crop 1x1+35+10 txt:- | sed -n 's/.*(\([0-9]*\),.*/\1/p')
    [ "$left" = "40960" ] || fail "below the middle: $left"
    [ "$right" = "65535" ] || fail "from the middle on: $right"
    ;;
exits)
    "$probe" filter CFilterGlass "$work/in.pam" "$work/x.pam" tag=3470
    [ $? -eq 3 ] || fail "another tag is not exit 3"
    "$probe" filter CFilterMaze "$work/in.pam" "$work/x.pam" colour=1,2,3 2>/dev/null
    [ $? -ne 0 ] || fail "a colour of three values was taken"
    "$probe" filter CFilterWoodcut "$work/in.pam" "$work/x.pam" smoothing=2 2>/dev/null
    [ $? -ne 0 ] || fail "smoothing=2 was taken"
    "$probe" filter CFilterPileup "$work/in.pam" "$work/x.pam" triangles=-1 2>/dev/null
    [ $? -ne 0 ] || fail "triangles=-1 was taken"
    ;;
*)
    fail "unknown check $check"
    ;;
esac
exit 0
