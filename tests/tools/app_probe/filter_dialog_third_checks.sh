#!/bin/sh
# Checks of app_probe filter-dialog for the notch dialog and the maze, line gradation, plaster,
# woodcut, torn paper, shake, glass, stained glass, stone pavement, pastel, blot, bubble and
# polar coordinates dialogs: the picture after OK against engine_probe filter with the same
# fields, the recorded blocks against bytes written here, the polar reset, the OK that keeps no
# record and a stored glass block out of its type's range.
#   filter_dialog_third_checks.sh APP_PROBE ENGINE_PROBE notch|relief|glass|stone
set -u
probe=$1
engine=$2
part=$3
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

# A 40 x 30 opaque 8-bit picture of a few gradients and a checker.
python3 - "$work/in.pam" <<'PY' || fail "writing the picture"
import sys
w, h = 40, 30
rows = bytearray()
for y in range(h):
    for x in range(w):
        c = 230 if (x // 5 + y // 5) % 2 else 20
        rows += bytes([(x * 6) & 255, (y * 8) & 255, c, 255])
head = f"P7\nWIDTH {w}\nHEIGHT {h}\nDEPTH 4\nMAXVAL 255\nTUPLTYPE RGB_ALPHA\nENDHDR\n"
open(sys.argv[1], "wb").write(head.encode() + rows)
PY

le32hex() { printf '%02x%02x%02x%02x' $(($1 & 255)) $(($1 >> 8 & 255)) $(($1 >> 16 & 255)) $(($1 >> 24 & 255)); }
record() {
    out=""
    for f in "$@"; do out="$out$(le32hex "$f")"; done
    echo "record $out"
}

# run CLASS OUT ACTION...: the probe's lines in $work/out.txt, its exit in $code, and the clock's
# second before the run in $started (the patterns of some filters follow the time).
run() {
    class=$1 out=$2
    shift 2
    started=$(date +%s)
    "$probe" filter-dialog "$class" "$work/in.pam" "$work/$out" "$@" >"$work/out.txt" 2>"$work/err.txt"
    code=$?
    ended=$(date +%s)
}
# same CLASS OUT KEY...: OUT equals engine_probe's picture with the keys.
same() {
    class=$1 out=$2
    shift 2
    "$engine" filter "$class" "$work/in.pam" "$work/want.pam" "$@" 2>"$work/err.txt" ||
        fail "engine_probe $class $*"
    cmp -s "$work/$out" "$work/want.pam" || fail "$class differs from engine_probe $*"
}
# sameInTime CLASS OUT KEY...: as same, the engine run at the second the dialog's run started or
# any second until it ended (a loaded machine stretches the run).
sameInTime() {
    class=$1 out=$2
    shift 2
    for t in $(seq "$started" "$ended"); do
        "$engine" filter "$class" "$work/in.pam" "$work/want.pam" "time=$t" "$@" 2>/dev/null &&
            cmp -s "$work/$out" "$work/want.pam" && return 0
    done
    fail "$class differs from engine_probe $*"
}
ok() {
    [ $code = 0 ] || fail "$class exits $code: $(cat "$work/err.txt")"
    grep -qx "$1" "$work/out.txt" || fail "$class: want $1, got $(grep record "$work/out.txt")"
}

case $part in
notch)
    run CFilterNotch notch.pam set=3550:5 set=3552:250 click=3556 get=3551 ok
    grep -qx "get 3551 8" "$work/out.txt" || fail "notch size 5 gives 8 on the slider"
    ok "$(record 3550 1 8 100 0)"
    sameInTime CFilterNotch notch.pam round=1 size=8 variation=100 sway=0
    ;;
relief)
    run CFilterLineGradation line.pam pick=3530:3 set=3531:9 ok
    ok "$(record 3530 3 9)"
    same CFilterLineGradation line.pam lineType=3 size=9
    run CFilterBumpy bumpy.pam set=3522:6 set=3520:3 ok
    ok "$(record 3520 6 3)"
    same CFilterBumpy bumpy.pam levels=6 distance=3
    # The ink is the second drawing colour.
    run CFilterWoodcut wood.pam colors=1,2,3,65535/100,200,300,65535/7,8,9,65535 set=3510:20 pick=3514:2 ok
    ok "$(record 3510 15 20 2 13107300 -65236)"
    same CFilterWoodcut wood.pam roughness=20 inkChoice=2 inkColour=100,200,300,65535
    run CFilterMaze maze.pam click=3541 set=3542:2 click=3546 get=3548 ok
    grep -qx "get 3548 50 disabled" "$work/out.txt" || fail "the maze's colour ratio is greyed"
    ok "$(record 3540 1 4 10 50 1 0 -65536)"
    sameInTime CFilterMaze maze.pam shape=1 size=4 drawColourOnly=1
    ;;
glass)
    run CFilterShake shake.pam set=3495:7 set=3497:20 ok
    ok "$(record 3495 7 20)"
    same CFilterShake shake.pam amplitude=7 shakeRate=20
    # The swirl chosen, its angle typed; then wave glass 4 with 1 typed (2 stored).
    run CFilterGlass swirl.pam click=3991 set=3485:-90 ok
    ok "$(record 3480 3 50 -90 3 0)"
    same CFilterGlass swirl.pam glassType=3 value1=50 value2=-90 value3=3
    run CFilterGlass wave.pam click=3996 set=3482:1 get=3483 ok
    grep -qx "get 3483 2" "$work/out.txt" || fail "glass wave count 1 gives 2"
    same CFilterGlass wave.pam glassType=8 value1=2 value2=15
    # A stored glass block with a wave count beyond its type's range is refused.
    python3 - "$work/glass.dat" <<'PY' || fail "writing the store"
import struct, sys
block = struct.pack('<6i', 3480, 8, 51, 15, 0, 0)
head = b"Corvane\0vqz\0\0\0\0\0\x01\x00" + bytes(14)
open(sys.argv[1], "wb").write(head + struct.pack('<5i', 1, 304, 0, 0, len(block)) + block)
PY
    run CFilterGlass refused.pam "store=$work/glass.dat" get=3482 cancel
    grep -qx "get 3482 50" "$work/out.txt" || fail "a stored glass block out of range is refused"
    # Torn paper on the second drawing colour.
    run CFilterPileup paper.pam colors=1,2,3,65535/100,200,300,65535/7,8,9,65535 pick=3500:1 set=3501:10 ok
    ok "$(record 3500 1 10 0 13107300 -65236)"
    same CFilterPileup paper.pam pieceType=1 pieceSize=10 paperColour=100,200,300,65535
    run CFilterStainedGlass stained.pam set=3470:10 set=3472:0 ok
    ok "$(record 3470 10 0 0)"
    sameInTime CFilterStainedGlass stained.pam cellSize=10 edgeRatio=0
    ;;
stone)
    run CFilterPaleColor pale.pam set=3740:8 set=3742:2 ok
    ok "$(record 3740 8 2)"
    same CFilterPaleColor pale.pam brightness=8 edge=2
    run CFilterBlot blot.pam set=3750:2 set=3752:3 ok
    ok "$(record 3750 3 3)"
    same CFilterBlot blot.pam size=3 threshold=3
    run CFilterBubble bubble.pam set=3760:20 set=3764:70 ok
    ok "$(record 3760 20 50 50 70)"
    same CFilterBubble bubble.pam size=20 distortion=70
    run CFilterStonePavement stone.pam set=3730:4 get=3731 ok
    grep -qx "get 3731 8" "$work/out.txt" || fail "stone size 4 gives 8 on the slider"
    sameInTime CFilterStonePavement stone.pam size=8
    # Polar: reset with the preview on previews mode 0, so the picture is what the record says.
    run CFilterKyokuZahyo polar.pam click=3009 click=3771 click=3010 ok
    ok "$(record 3770 0)"
    [ "$(grep -c '^preview$' "$work/out.txt")" = 3 ] || fail "polar previews: on, mode 1, reset"
    same CFilterKyokuZahyo polar.pam mode=0
    # OK keeps no record: the next opening shows what the first kept.
    store="$work/store.dat"
    run CFilterKyokuZahyo a.pam "store=$store" click=3771 ok
    same CFilterKyokuZahyo a.pam mode=1
    run CFilterKyokuZahyo a.pam "store=$store" get=3771 cancel
    grep -qx "get 3771 0" "$work/out.txt" || fail "the polar dialog reopens with the first record"
    ;;
*)
    fail "part $part"
    ;;
esac
exit 0
