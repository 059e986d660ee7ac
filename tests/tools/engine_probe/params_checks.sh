#!/bin/sh
# Checks of engine_probe params and of the paint script's record line: every tool's default block
# against the sizes and ids of the records' table (four read back, and refused when another
# tool's or short), and tools built through their records against the same tools built by the probe's own
# `tool` lines with the same values (the brush, the airbrush on ticks, the line with a brush
# block, the fill rectangle, the eraser's rectangle, the magic wand's selection), byte for byte.
#   params_checks.sh PROBE CHECK      CHECK = blocks | brush | airbrush | line | shapes | wand
#                                             | exits
set -u
probe=$1
check=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

fail() { echo "FAIL: $*" >&2; exit 1; }

# A 60 x 40 grey picture with a darker square, so a fill has an edge to stop at.
python3 - "$work/in.pam" <<'PY' || fail "make in.pam"
import sys
w, h = 60, 40
hdr = f"P7\nWIDTH {w}\nHEIGHT {h}\nDEPTH 4\nMAXVAL 255\nTUPLTYPE RGB_ALPHA\nENDHDR\n"
px = lambda x, y: (90, 90, 90, 255) if 30 <= x < 45 and 10 <= y < 25 else (200, 200, 200, 255)
open(sys.argv[1], "wb").write(hdr.encode() + b"".join(bytes(px(x, y)) for y in range(h)
                                                      for x in range(w)))
PY

# paint NAME LINE...: runs the script lines (a | also ends a line) over in.pam into NAME.pam and
# NAME.sel.pam.
paint() {
    name=$1
    shift
    printf '%s\n' "$@" | tr '|' '\n' >"$work/$name.txt"
    "$probe" paint "$work/in.pam" "$work/$name.txt" "$work/$name.pam" \
        selection="$work/$name.sel.pam" >"$work/$name.out" || fail "paint $name exit $?"
}
same() { cmp -s "$work/$1" "$work/$2" || fail "$1 differs from $2"; }
painted() { if cmp -s "$work/$1" "$work/in.pam"; then fail "$1 painted nothing"; fi; }
stroke="press 10 20|move 50 24|move 20 30|release 20 30"
drag="press 8 6|move 40 30|release 40 30"

case $check in
blocks)
    # tool id, block size
    for row in 2586:36 2587:36 2588:36 2589:20 2590:32 2659:28 2591:32 2592:16 2593:20 \
        2594:36 2490:36 2491:24 2597:36 2598:36 2599:20 2600:560 2620:560 2601:556 2607:548 \
        2603:20 2602:44 2612:40; do
        id=${row%:*}
        size=${row#*:}
        "$probe" params get "$id" "$work/$id.bin" || fail "get $id"
        [ "$(wc -c <"$work/$id.bin")" -eq "$size" ] || fail "block of $id is not $size bytes"
        [ "$(od -An -td4 -N8 "$work/$id.bin" | tr -s ' ')" = " $size $id" ] ||
            fail "header of $id"
    done
    # Read back to the same bytes; refused (the defaults kept) as another tool's block (id
    # 65535) or one byte short of what it declares.
    for row in 2586:36 2601:556 2602:44 2612:40; do
        id=${row%:*}
        size=${row#*:}
        [ "$("$probe" params set "$id" "$work/$id.bin" "$work/back.bin")" = accepted ] ||
            fail "set $id"
        same "$id.bin" back.bin
        { head -c 4 "$work/$id.bin"; printf '\377\377\000\000'; tail -c +9 "$work/$id.bin"; } \
            >"$work/other.bin"
        head -c $((size - 1)) "$work/$id.bin" >"$work/short.bin"
        out=$("$probe" params set "$id" "$work/other.bin" "$work/kept.bin")
        [ $? -eq 2 ] && [ "$out" = refused ] || fail "another tool's block taken by $id"
        same "$id.bin" kept.bin
        "$probe" params set "$id" "$work/short.bin" >/dev/null
        [ $? -eq 2 ] || fail "short block taken by $id"
    done
    ;;
brush)
    # The brush record's defaults: a soft tip of diameter 16, hardness 50, step 25, with its
    # transparent and shrink options on.
    paint rec "colour 255 0 0" "record 2600" "$stroke"
    paint own "colour 255 0 0" \
        "tool brush soft=1 size=8 hardness=50 interval=25 pressure-opacity=1 pressure-size=1" \
        "$stroke"
    same rec.pam own.pam
    painted rec.pam
    # The same with both options off in the block.
    "$probe" params get 2600 "$work/brush.bin" || fail "get 2600"
    python3 -c "
import struct, sys; d = bytearray(open(sys.argv[1], 'rb').read())
d[552:560] = struct.pack('<ii', 0, 0); open(sys.argv[1], 'wb').write(d)" "$work/brush.bin"
    paint rec0 "colour 255 0 0" "record 2600 block=$work/brush.bin" "$stroke"
    paint own0 "colour 255 0 0" "tool brush soft=1 size=8 hardness=50 interval=25" \
        "$stroke"
    same rec0.pam own0.pam
    ;;
airbrush)
    # The air brush's density 50 becomes the intensity 0x7F7F of a tip built with hardness 0.
    spray="press 20 20|tick 150|tick 150|move 40 25|tick 150|release 40 25"
    paint rec "colour 0 128 0" "record 2601" "$spray"
    paint own "colour 0 128 0" \
        "tool airbrush size=8 hardness=0 density=32639 pressure-opacity=1 pressure-size=1" \
        "$spray"
    same rec.pam own.pam
    painted rec.pam
    ;;
line)
    # A soft brush block of diameter 12 (kind 1: diameter, flatness, angle, step, density).
    python3 -c "
import struct, sys
open(sys.argv[1], 'wb').write(struct.pack('<9i', 1, 1, 32, 12, 100, 0, 25, 50, 0))" \
        "$work/soft12.bin"
    paint rec "colour 0 0 255" "record 2591 brush=$work/soft12.bin" "$drag"
    paint own "colour 0 0 255" "tool line soft=1 size=6 hardness=50" "$drag"
    same rec.pam own.pam
    painted rec.pam
    ;;
shapes)
    paint rec "colour 0 0 255" "record 2597" "$drag"
    paint own "colour 0 0 255" "tool rect" "$drag"
    same rec.pam own.pam
    # The eraser's rectangle (operation 1), erasing to transparency.
    "$probe" params get 2603 "$work/eraser.bin" || fail "get 2603"
    python3 -c "
import struct, sys; d = bytearray(open(sys.argv[1], 'rb').read())
d[8:12] = struct.pack('<i', 1); open(sys.argv[1], 'wb').write(d)" "$work/eraser.bin"
    paint erec "record 2603 block=$work/eraser.bin" "$drag"
    paint eown "tool erase-rect" "$drag"
    same erec.pam eown.pam
    painted erec.pam
    ;;
wand)
    # The wand's tolerance 4096 and antialias 1 are the probe wand's tolerance and edge width.
    paint rec "record 2586" "press 35 15" "release 35 15"
    paint own "tool wand tolerance=4096 edge=1" "press 35 15" "release 35 15"
    same rec.sel.pam own.sel.pam
    python3 - "$work/rec.sel.pam" <<'PY' || fail "the wand did not select the dark square"
import sys
d = open(sys.argv[1], "rb").read()
p = d[d.index(b"ENDHDR\n") + 7:]
assert p[15 * 60 + 35] == 255 and p[12 * 60 + 31] == 255 and p[5 * 60 + 5] == 0
PY
    ;;
exits)
    "$probe" params get 2606 "$work/x.bin" 2>/dev/null
    [ $? -eq 1 ] || fail "a tool without a record is a usage error"
    "$probe" params set 2586 "$work/missing.bin" 2>/dev/null
    [ $? -eq 1 ] || fail "a missing file is an I/O error"
    # Another tool's block and an unknown tool stop the script (3).
    "$probe" params get 2601 "$work/air.bin" || fail "get 2601"
    printf 'record 2591 block=%s\n' "$work/air.bin" >"$work/s"
    "$probe" paint "$work/in.pam" "$work/s" "$work/o.pam" 2>/dev/null
    [ $? -eq 3 ] || fail "another tool's block taken by the line"
    printf 'record 2606\n' >"$work/s"
    "$probe" paint "$work/in.pam" "$work/s" "$work/o.pam" 2>/dev/null
    [ $? -eq 3 ] || fail "a tool without a record built"
    # A line with an air brush builds nothing: no command, nothing painted.
    python3 -c "
import struct, sys
open(sys.argv[1], 'wb').write(struct.pack('<9i', 2, 2, 32, 12, 100, 0, 25, 50, 0))" \
        "$work/air12.bin"
    paint none "record 2591 brush=$work/air12.bin" "$drag"
    grep -qx 'record none' "$work/none.out" || fail "record none not printed"
    same none.pam in.pam
    ;;
*)
    fail "unknown check $check"
    ;;
esac
