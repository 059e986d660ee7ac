#!/bin/sh
# Checks of the arc tools of engine_probe paint: the quarter ellipse (and its Shift flip) and the
# circular arc drawn with a one-pixel pen against the curves worked out in Python, a continuous
# chain ended by a double click equal to one whose extra arc was taken back by a right click,
# one undo step for the chain, and refused keys.
#   paint_arc_checks.sh PROBE CHECK      CHECK = fan | arc | chain | exits
set -u
probe=$1
check=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

fail() { echo "FAIL: $*" >&2; exit 1; }

# A 160 x 100 grey picture (200, 200, 200, opaque).
python3 - "$work/in.pam" <<'PY' || fail "make input"
import sys
w, h = 160, 100
hdr = f"P7\nWIDTH {w}\nHEIGHT {h}\nDEPTH 4\nMAXVAL 255\nTUPLTYPE RGB_ALPHA\nENDHDR\n"
open(sys.argv[1], "wb").write(hdr.encode() + bytes([200, 200, 200, 255]) * (w * h))
PY

script() { printf '%s\n' "$@" >"$work/script"; }
paint() { "$probe" paint "$work/in.pam" "$work/script" "$work/$1" || fail "paint exit $?"; }

# near.py OUT CURVES...: every pixel painted at least half-way lies within 1.3 pixels of one of
# the curves, and every curve point (but the last 3 % of each) has a painted pixel within one
# pixel. A curve is "ellipse CX CY RX RY T0 T1" or "circle CX CY R T0 T1" (angles in degrees,
# y down).
cat >"$work/near.py" <<'PY'
import math, sys
d = open(sys.argv[1], "rb").read()
p = d[d.index(b"ENDHDR\n") + 7:]
w, h = 160, 100
red = lambda x, y: p[(y * w + x) * 4] if 0 <= x < w and 0 <= y < h else 200
curves = []
for curve in sys.argv[2:]:
    f = curve.split()
    v = [float(t) for t in f[1:]]
    if f[0] == "circle":
        v = [v[0], v[1], v[2], v[2], v[3], v[4]]
    cx, cy, rx, ry, t0, t1 = v
    pts = []
    for i in range(2001):
        t = math.radians(t0 + (t1 - t0) * i / 2000)
        pts.append((cx + rx * math.cos(t), cy + ry * math.sin(t)))
    curves.append(pts)
painted = 0
for y in range(h):
    for x in range(w):
        if red(x, y) >= 228:  # at least half-way from 200 to 255
            painted += 1
            best = min(math.hypot(x + 0.5 - a, y + 0.5 - b) for pts in curves for a, b in pts)
            if best > 1.3:
                print("painted off the curve at", x, y, file=sys.stderr)
                sys.exit(1)
if painted < 20:
    print("hardly anything painted", file=sys.stderr)
    sys.exit(1)
for pts in curves:
    for a, b in pts[:int(len(pts) * 0.97)]:
        if max(red(int(a) + dx, int(b) + dy) for dx in (-1, 0, 1) for dy in (-1, 0, 1)) == 200:
            print("curve point not painted", a, b, file=sys.stderr)
            sys.exit(1)
PY

case $check in
fan)
    # From (10, 10) to (110, 60), leaving horizontally: the quarter of the ellipse with centre
    # (10, 60) and half-axes 100 and 50 from angle -90 to 0.
    script "colour 255 0 0" "tool fan size=0.5" "press 10 10" "move 110 60" "release 110 60"
    paint out.pam
    python3 "$work/near.py" "$work/out.pam" "ellipse 10 60 100 50 -90 0" ||
        fail "the quarter arc is off its ellipse"
    # Shift flips it: leaving vertically, centre (110, 10), from angle 180 to 90.
    script "colour 255 0 0" "tool fan size=0.5" "press 10 10" "move 110 60" "key down shift" \
        "release 110 60"
    paint shifted.pam
    python3 "$work/near.py" "$work/shifted.pam" "ellipse 110 10 100 50 180 90" ||
        fail "Shift did not flip the quarter arc"
    ;;
arc)
    # Chord (10, 40)-(110, 40) bent towards (40, 60): the circle through the ends and (60, 60),
    # centre (60, -12.5), radius 72.5, the short way below the chord.
    script "colour 255 0 0" "tool arc size=0.5" "press 10 40" "release 10 40" "move 110 40" \
        "press 110 40" "move 40 60" "release 40 60"
    paint out.pam
    a=$(python3 -c "import math; print(math.degrees(math.atan2(52.5, 50)))")
    python3 "$work/near.py" "$work/out.pam" "circle 60 -12.5 72.5 $a $(python3 -c "print(180 - $a)")" ||
        fail "the arc is off the circle through the ends and the bulge's level"
    ;;
chain)
    # Two arcs, then the double click's own click; and the same with a third arc taken back.
    two="press 10 50|release 10 50|move 60 50|press 60 50|move 35 30|release 35 30|move 110 50|press 110 50|move 85 70|release 85 70"
    end="move 150 90|press 150 90|release 150 90|dblclick 150 90|release 150 90"
    IFS='|'
    # shellcheck disable=SC2086
    script "colour 255 0 0" "tool arc size=0.5 continuous=1" $two $end
    paint chain.pam
    # shellcheck disable=SC2086
    script "colour 255 0 0" "tool arc size=0.5 continuous=1" $two "move 140 20" "press 140 20" \
        "move 120 10" "release 120 10" "rpress 0 0" "rrelease 0 0" $end
    paint taken.pam
    # shellcheck disable=SC2086
    script "colour 255 0 0" "tool arc size=0.5 continuous=1" $two $end "undo"
    paint undone.pam
    unset IFS
    cmp -s "$work/chain.pam" "$work/taken.pam" || fail "the taken-back arc changed the chain"
    cmp -s "$work/undone.pam" "$work/in.pam" || fail "one undo does not remove the chain"
    # Arc 1: chord 50 with sagitta 20 upwards: r = (25^2 + 20^2) / 40 = 25.625, centre
    # (35, 55.625). Arc 2: the same below: centre (85, 44.375).
    python3 - >"$work/angles" <<'PY'
import math
r = 25.625
a = math.degrees(math.atan2(5.625, 25))
print(f"circle 35 55.625 {r} {a - 180} {-a}|circle 85 44.375 {r} {a} {180 - a}")
PY
    IFS='|'
    # shellcheck disable=SC2046
    python3 "$work/near.py" "$work/chain.pam" $(cat "$work/angles") ||
        fail "the chain is off its two circles"
    unset IFS
    ;;
exits)
    for bad in "tool fan continuous=1" "tool arc continuous=2" "tool arc size=0.2" \
        "tool fan colour=1"; do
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
