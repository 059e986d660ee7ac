#!/bin/sh
# Checks of the pen tools of engine_probe paint: a brush stroke against cone dabs united along
# the line in Python, undo and redo against the bytes, the airbrush building up on ticks, the
# straight line of dabs stopping before its end point, and refused keys.
# The clone stamp and the finger against the same dabs applied one by one in Python.
#   paint_pen_checks.sh PROBE CHECK      CHECK = brush | undo | airbrush | line | stamp | finger
#                                                | exits
set -u
probe=$1
check=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

fail() { echo "FAIL: $*" >&2; exit 1; }

# picture FILE EXPR: a 120 x 80 RGB_ALPHA picture whose pixel (x, y) is the Python tuple EXPR.
picture() {
    python3 - "$1" "$2" <<'PY' || fail "make $1"
import sys
w, h = 120, 80
pixel = eval("lambda x, y: " + sys.argv[2])
hdr = f"P7\nWIDTH {w}\nHEIGHT {h}\nDEPTH 4\nMAXVAL 255\nTUPLTYPE RGB_ALPHA\nENDHDR\n"
open(sys.argv[1], "wb").write(hdr.encode() + b"".join(bytes(pixel(x, y)) for y in range(h)
                                                      for x in range(w)))
PY
}

# A grey picture (200, 200, 200, opaque).
picture "$work/in.pam" "(200, 200, 200, 255)"

script() { printf '%s\n' "$@" >"$work/script"; }
paint() { "$probe" paint "$work/in.pam" "$work/script" "$work/$1" || fail "paint exit $?"; }
# Red channel at (X, Y) of a painted picture.
red() {
    python3 -c "
import sys
d = open(sys.argv[1], 'rb').read(); p = d[d.index(b'ENDHDR\n') + 7:]
print(p[(int(sys.argv[3]) * 120 + int(sys.argv[2])) * 4])" "$work/$1" "$2" "$3"
}

case $check in
brush)
    # Radius 6, interval 25: spacing 3; the press dab at x = 10, then x = 13 .. 100. Each dab is
    # the cone 65535 - trunc(e x 65535 / 6) over a 12 x 12 tip whose corner is 6 up and left.
    script "colour 255 0 0" "tool brush size=6" "press 10 40" "move 100 40" "release 100 40"
    paint out.pam
    python3 - "$work/out.pam" <<'PY' || fail "brush differs from the united cone dabs"
import math, sys
w, h, r = 120, 80, 6.0
cover = [[0.0] * w for _ in range(h)]
for cx in [10] + list(range(13, 101, 3)):
    for ty in range(12):
        for tx in range(12):
            e = math.hypot(tx - r + 0.5, ty - r + 0.5)
            m = 65535 - int(e * 65535 / r) if e <= r else 0
            x, y = cx - 6 + tx, 40 - 6 + ty
            if 0 <= x < w and 0 <= y < h:
                cover[y][x] += (65535 - cover[y][x]) * m / 65535
d = open(sys.argv[1], "rb").read()
p = d[d.index(b"ENDHDR\n") + 7:]
worst = 0
for y in range(h):
    for x in range(w):
        c = cover[y][x] / 65535
        want = (200 * 257 + (65535 - 200 * 257) * c) / 257, 200 * (1 - c)
        got = p[(y * w + x) * 4], p[(y * w + x) * 4 + 1]
        worst = max(worst, abs(got[0] - want[0]), abs(got[1] - want[1]))
if worst > 2:
    print("largest difference", worst, file=sys.stderr)
    sys.exit(1)
PY
    ;;
undo)
    script "colour 0 0 255" "tool brush size=9 soft=1 hardness=30" "press 20 20" "move 90 60" \
        "move 100 20" "release 100 20" "undo"
    paint undone.pam
    script "colour 0 0 255" "tool brush size=9 soft=1 hardness=30" "press 20 20" "move 90 60" \
        "move 100 20" "release 100 20"
    paint painted.pam
    script "colour 0 0 255" "tool brush size=9 soft=1 hardness=30" "press 20 20" "move 90 60" \
        "move 100 20" "release 100 20" "undo" "redo"
    paint redone.pam
    cmp -s "$work/undone.pam" "$work/in.pam" || fail "undo does not restore the input bytes"
    cmp -s "$work/redone.pam" "$work/painted.pam" || fail "redo does not give the stroke again"
    cmp -s "$work/painted.pam" "$work/in.pam" && fail "the stroke painted nothing"
    ;;
airbrush)
    # The pointer rests; ticks of 150 ms exceed the 100 ms interval, and each lays one more dab.
    script "colour 255 0 0" "tool airbrush size=8 hardness=0 density=20000" "press 60 40" \
        "release 60 40"
    paint once.pam
    script "colour 255 0 0" "tool airbrush size=8 hardness=0 density=20000" "press 60 40" \
        "tick 150" "tick 150" "tick 150" "release 60 40"
    paint ticks.pam
    script "colour 255 0 0" "tool airbrush size=8 hardness=0 density=20000" "press 60 40" \
        "tick 50" "release 60 40"
    paint early.pam
    a=$(red once.pam 60 40)
    b=$(red ticks.pam 60 40)
    c=$(red early.pam 60 40)
    [ "$b" -gt "$a" ] || fail "ticks did not build up: $a then $b"
    [ "$c" -eq "$a" ] || fail "a tick inside the interval sprayed: $a then $c"
    ;;
line)
    script "colour 255 0 0" "tool line size=0.5" "press 10 10" "move 20 10" "release 20 10"
    paint out.pam
    python3 - "$work/out.pam" <<'PY' || fail "the line's dabs are not x = 10 .. 19 on row 10"
import sys
d = open(sys.argv[1], "rb").read()
p = d[d.index(b"ENDHDR\n") + 7:]
for y in range(80):
    for x in range(120):
        want = 255 if y == 10 and 10 <= x <= 19 else 200
        if p[(y * 120 + x) * 4] != want:
            print("at", x, y, file=sys.stderr)
            sys.exit(1)
PY
    ;;
stamp)
    # A ramp picture (red 2x, green 3y, blue 100). The source is picked at (20, 40), the stroke
    # pressed at (60, 40): each dab copies the pixels 40 to its left, as they are at that moment,
    # through the radius-6 cone (dabs at x = 60, then 63 .. 99 at spacing 3).
    picture "$work/ramp.pam" "(2 * x, 3 * y, 100, 255)"
    script "tool stamp size=6" "press 60 40" "release 60 40" "source 20 40" "press 60 40" \
        "move 100 40" "release 100 40" "undo" "redo"
    "$probe" paint "$work/ramp.pam" "$work/script" "$work/out.pam" || fail "paint exit $?"
    python3 - "$work/ramp.pam" "$work/out.pam" <<'PY' || fail "stamp differs from the cloned dabs"
import math, sys
w, h, r = 120, 80, 6.0
def pixels(path):
    d = open(path, "rb").read()
    return d[d.index(b"ENDHDR\n") + 7:]
src = pixels(sys.argv[1])
img = [[[src[(y * w + x) * 4 + c] * 257.0 for c in range(3)] for x in range(w)] for y in range(h)]
for cx in [60] + list(range(63, 100, 3)):
    for ty in range(12):
        for tx in range(12):
            e = math.hypot(tx - r + 0.5, ty - r + 0.5)
            m = 65535 - int(e * 65535 / r) if e <= r else 0
            x, y = cx - 6 + tx, 40 - 6 + ty
            k = m / 65535
            for c in range(3):
                img[y][x][c] += (img[y][x - 40][c] - img[y][x][c]) * k
got = pixels(sys.argv[2])
worst = max(abs(got[(y * w + x) * 4 + c] - img[y][x][c] / 257)
            for y in range(h) for x in range(w) for c in range(3))
if worst > 2:
    print("largest difference", worst, file=sys.stderr)
    sys.exit(1)
PY
    ;;
finger)
    # Red left of x = 32, blue from there. The finger (spacing 1, radius-4 cone) drags from
    # (26, 40) to (44, 40): each dab at x = 27 .. 44 moves its pixels towards those of the
    # previous dab's place (as they were before this dab) by the cone.
    picture "$work/halves.pam" "(255, 0, 0, 255) if x < 32 else (0, 0, 255, 255)"
    script "tool finger size=4" "press 26 40" "move 44 40" "release 44 40"
    "$probe" paint "$work/halves.pam" "$work/script" "$work/out.pam" || fail "paint exit $?"
    python3 - "$work/halves.pam" "$work/out.pam" <<'PY' || fail "finger differs from the smudge"
import math, sys
w, h, r = 120, 80, 4.0
def pixels(path):
    d = open(path, "rb").read()
    return d[d.index(b"ENDHDR\n") + 7:]
src = pixels(sys.argv[1])
img = [[[src[(y * w + x) * 4 + c] * 257.0 for c in range(3)] for x in range(w)] for y in range(h)]
cone = [[0.0] * 8 for _ in range(8)]
for ty in range(8):
    for tx in range(8):
        e = math.hypot(tx - r + 0.5, ty - r + 0.5)
        cone[ty][tx] = (65535 - int(e * 65535 / r)) / 65535 if e <= r else 0
prev = 26 - 4
for cx in range(27, 45):
    here = cx - 4
    before = [[img[40 - 4 + ty][prev + tx][:] for tx in range(8)] for ty in range(8)]
    for ty in range(8):
        for tx in range(8):
            p = img[40 - 4 + ty][here + tx]
            for c in range(3):
                p[c] += (before[ty][tx][c] - p[c]) * cone[ty][tx]
    prev = here
got = pixels(sys.argv[2])
worst = max(abs(got[(y * w + x) * 4 + c] - img[y][x][c] / 257)
            for y in range(h) for x in range(w) for c in range(3))
moved = got[(40 * w + 36) * 4]
if worst > 2 or moved < 40:
    print("largest difference", worst, "red at (36, 40)", moved, file=sys.stderr)
    sys.exit(1)
PY
    ;;
exits)
    for bad in "tool brush size=0.2" "tool brush size=251" "tool brush colour=1" \
        "tool airbrush constraint=3" "tool line soft=2" "tool brush finger-colour=1" \
        "source 10"; do
        script "$bad"
        "$probe" paint "$work/in.pam" "$work/script" "$work/out.pam" 2>/dev/null
        [ $? -eq 3 ] || fail "'$bad' was not refused with exit 3"
    done
    ;;
*)
    fail "unknown check $check"
    ;;
esac
echo "ok $check"
