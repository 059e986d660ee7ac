#!/bin/sh
# Checks of engine_probe paint: shapes, selections and erasing against pixel rules worked out
# here in Python from the script's corners; undo gives back the input's bytes and redo the
# painted ones; 16-bit RGB input; exit codes.
#   paint_checks.sh PROBE CHECK      CHECK = shapes | undo | select | depth16 | exits
set -u
probe=$1
check=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

fail() { echo "FAIL: $*" >&2; exit 1; }

# A 70 x 40 picture (across a tile edge) of one colour; opaque RGB_ALPHA at MAXVAL 255.
python3 - "$work/in.pam" <<'PY' || fail "make input"
import sys
w, h = 70, 40
hdr = f"P7\nWIDTH {w}\nHEIGHT {h}\nDEPTH 4\nMAXVAL 255\nTUPLTYPE RGB_ALPHA\nENDHDR\n"
open(sys.argv[1], "wb").write(hdr.encode() + bytes([10, 20, 30, 255] * (w * h)))
PY

# Compares a PAM against a rule: python expression of x, y giving the expected RGBA tuple.
expect() {
    python3 - "$1" "$2" <<'PY'
import sys
data = open(sys.argv[1], "rb").read()
end = data.index(b"ENDHDR\n") + 7
head = dict(l.split(" ", 1) for l in data[:end].decode().split("\n") if " " in l)
w, h = int(head["WIDTH"]), int(head["HEIGHT"])
d = int(head["DEPTH"]) * (2 if int(head["MAXVAL"]) > 255 else 1)  # bytes per pixel
px = data[end:]
rule = eval("lambda x, y: " + sys.argv[2])
bad = [(x, y) for y in range(h) for x in range(w)
       if tuple(px[(y * w + x) * d:(y * w + x) * d + d]) != tuple(rule(x, y))]
if bad:
    print("differs at", bad[:5], "of", len(bad), file=sys.stderr)
    sys.exit(1)
PY
}

script() { printf '%s\n' "$@" >"$work/script"; }

case $check in
shapes)
    # A rectangle dragged from (60, 5) to (68, 12) covers x 60..67, y 5..11: across the tile edge.
    script "colour 200 100 0" "tool rect outline=0" "press 60 5" "move 68 12" "release 68 12"
    "$probe" paint "$work/in.pam" "$work/script" "$work/out.pam" || fail "paint rect"
    expect "$work/out.pam" "(200,100,0,255) if 60<=x<68 and 5<=y<12 else (10,20,30,255)" ||
        fail "rectangle pixels"
    # Half opacity: each channel moves half way, (200 - 10) * 0x8000-weight on the 8-bit scale.
    script "colour 200 100 0" "opacity 32768" "tool rect" "press 1 1" "move 3 3" "release 3 3"
    "$probe" paint "$work/in.pam" "$work/script" "$work/half.pam" || fail "paint half"
    expect "$work/half.pam" "(105,60,15,255) if 1<=x<3 and 1<=y<3 else (10,20,30,255)" ||
        fail "half-opacity rectangle"
    ;;
undo)
    script "# nothing"
    "$probe" paint "$work/in.pam" "$work/script" "$work/none.pam" || fail "empty script"
    script "colour 255 0 0" "tool ellipse" "press 10 10" "move 30 25" "release 30 25" \
        "tool erase-rect" "press 0 0" "move 5 5" "release 5 5"
    "$probe" paint "$work/in.pam" "$work/script" "$work/done.pam" || fail "paint"
    cmp -s "$work/none.pam" "$work/done.pam" && fail "painting changed nothing"
    printf 'undo\nundo\n' >>"$work/script"
    "$probe" paint "$work/in.pam" "$work/script" "$work/undone.pam" || fail "undo"
    cmp -s "$work/none.pam" "$work/undone.pam" || fail "two undos do not give the input back"
    printf 'redo\nredo\n' >>"$work/script"
    "$probe" paint "$work/in.pam" "$work/script" "$work/redone.pam" || fail "redo"
    cmp -s "$work/done.pam" "$work/redone.pam" || fail "redo does not give the painting back"
    ;;
select)
    # A selection, then an erase over everything: only the selected pixels lose their alpha.
    script "tool select-rect" "press 4 3" "move 9 8" "release 9 8" \
        "tool erase-rect" "press 0 0" "move 70 40" "release 70 40"
    "$probe" paint "$work/in.pam" "$work/script" "$work/out.pam" selection="$work/sel.pam" ||
        fail "select and erase"
    expect "$work/out.pam" "(10,20,30,0 if 4<=x<9 and 3<=y<8 else 255)" || fail "erased area"
    expect "$work/sel.pam" "(255,) if 4<=x<9 and 3<=y<8 else (0,)" || fail "selection"
    # Shift adds a second rectangle; a click alone deselects.
    script "tool select-rect" "press 4 3" "move 9 8" "release 9 8" "key down shift" \
        "press 20 20" "move 22 22" "release 22 22" "key up shift"
    "$probe" paint "$work/in.pam" "$work/script" "$work/out.pam" selection="$work/sel.pam" ||
        fail "add"
    expect "$work/sel.pam" "(255,) if (4<=x<9 and 3<=y<8) or (20<=x<22 and 20<=y<22) else (0,)" ||
        fail "added selection"
    printf '%s\n' "press 50 30" "release 50 30" >>"$work/script"
    "$probe" paint "$work/in.pam" "$work/script" "$work/out.pam" selection="$work/sel.pam" ||
        fail "click"
    expect "$work/sel.pam" "(0,)" || fail "a click does not deselect"
    ;;
depth16)
    python3 - "$work/in16.pam" <<'PY' || fail "make 16-bit input"
import sys
w, h = 5, 4
hdr = f"P7\nWIDTH {w}\nHEIGHT {h}\nDEPTH 3\nMAXVAL 65535\nTUPLTYPE RGB\nENDHDR\n"
open(sys.argv[1], "wb").write(hdr.encode() + bytes([0x12, 0x34, 0x56, 0x78, 0x9A, 0xBC] * (w * h)))
PY
    script "colour 65535 1 258" "tool rect" "press 1 1" "move 3 2" "release 3 2"
    "$probe" paint "$work/in16.pam" "$work/script" "$work/out16.pam" || fail "paint 16"
    expect "$work/out16.pam" \
        "(255,255,0,1,1,2,255,255) if 1<=x<3 and y==1 else (0x12,0x34,0x56,0x78,0x9A,0xBC,255,255)" ||
        fail "16-bit rectangle with full alpha"
    ;;
exits)
    script "tool pencil"
    "$probe" paint "$work/in.pam" "$work/script" "$work/out.pam"
    test $? -eq 3 || fail "an unknown tool is not a bad script line"
    script "press 1"
    "$probe" paint "$work/in.pam" "$work/script" "$work/out.pam"
    test $? -eq 3 || fail "a short press line is not a bad script line"
    "$probe" paint "$work/missing.pam" "$work/script" "$work/out.pam"
    test $? -eq 1 || fail "a missing input is not exit 1"
    "$probe" paint "$work/in.pam" "$work/missing.txt" "$work/out.pam"
    test $? -eq 1 || fail "a missing script is not exit 1"
    "$probe" paint "$work/in.pam" "$work/script"
    test $? -eq 1 || fail "two arguments are not a usage error"
    ;;
*) fail "unknown check $check" ;;
esac
