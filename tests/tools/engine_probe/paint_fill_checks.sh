#!/bin/sh
# Checks of the fill tools of engine_probe paint: the bucket and the wand with tolerance 0 and a
# hard edge against a four-neighbour breadth-first fill written here in Python, the bucket
# against ImageMagick's floodfill, the polygon tools in each input mode and the lasso selection
# against pixel rules from their corners, bad keys.
# The lasso mode of the bucket and the wand against the union of the breadth-first fills from
# every point of the path's walk.
#   paint_fill_checks.sh PROBE CHECK   CHECK = bucket | magick | wand | polygon | lasso |
#                                              lasso-modes | exits
set -u
probe=$1
check=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

fail() { echo "FAIL: $*" >&2; exit 1; }

# A 150 x 100 two-colour picture over several tiles: grey ground, dark dots, a dark wall on the
# tile border x = 64 with a gap at y = 70..72, a dark box. Also written as in.txt (0 ground,
# 1 dark) for the reference fill.
python3 - "$work" <<'PY' || fail "make input"
import random, sys
w, h = 150, 100
random.seed(5)
dark = [[0] * w for _ in range(h)]
for y in range(h):
    if not 70 <= y <= 72:
        dark[y][64] = 1
for _ in range(500):
    dark[random.randrange(h)][random.randrange(80, w)] = 1
for y in range(10, 30):
    for x in range(10, 40):
        if y in (10, 29) or x in (10, 39):
            dark[y][x] = 1
px = bytearray()
for row in dark:
    for d in row:
        px += bytes([20, 30, 40, 255] if d else [200, 190, 180, 255])
hdr = f"P7\nWIDTH {w}\nHEIGHT {h}\nDEPTH 4\nMAXVAL 255\nTUPLTYPE RGB_ALPHA\nENDHDR\n"
open(sys.argv[1] + "/in.pam", "wb").write(hdr.encode() + px)
open(sys.argv[1] + "/in.txt", "w").write("\n".join("".join(map(str, r)) for r in dark))
PY

# Compares OUT against the reference fill from (X, Y): filled pixels must be FILL (a tuple),
# the others as the input; KIND rgba (the painted picture) or grey (the selection).
expect_fill() {
    python3 - "$work/in.txt" "$1" "$2" "$3" "$4" <<'PY'
import sys
from collections import deque
dark = [list(map(int, r)) for r in open(sys.argv[1]).read().split("\n")]
h, w = len(dark), len(dark[0])
out, kind, sx, sy = sys.argv[2], sys.argv[3], int(sys.argv[4]), int(sys.argv[5])
seen = {(sx, sy)}
q = deque([(sx, sy)])
while q:
    x, y = q.popleft()
    for n in ((x - 1, y), (x + 1, y), (x, y - 1), (x, y + 1)):
        if 0 <= n[0] < w and 0 <= n[1] < h and n not in seen and dark[n[1]][n[0]] == dark[sy][sx]:
            seen.add(n)
            q.append(n)
data = open(out, "rb").read()
end = data.index(b"ENDHDR\n") + 7
px = data[end:]
bad = []
for y in range(h):
    for x in range(w):
        if kind == "grey":
            want = (255,) if (x, y) in seen else (0,)
            got = tuple(px[y * w + x:y * w + x + 1])
        else:
            want = (255, 0, 0, 255) if (x, y) in seen else \
                ((20, 30, 40, 255) if dark[y][x] else (200, 190, 180, 255))
            got = tuple(px[(y * w + x) * 4:(y * w + x) * 4 + 4])
        if got != want:
            bad.append((x, y))
if bad:
    print("differs at", bad[:5], "of", len(bad), file=sys.stderr)
    sys.exit(1)
PY
}

# Compares an RGBA OUT against RULE, a Python expression of x and y that may use ground(x, y),
# the input's pixel.
expect_rule() {
    python3 - "$work/in.txt" "$1" "$2" <<'PY'
import sys
dark = [list(map(int, r)) for r in open(sys.argv[1]).read().split()]
def ground(x, y):
    return (20, 30, 40, 255) if dark[y][x] else (200, 190, 180, 255)
rule = eval("lambda x, y: " + sys.argv[3])
data = open(sys.argv[2], "rb").read()
px = data[data.index(b"ENDHDR\n") + 7:]
w = len(dark[0])
bad = [(x, y) for y in range(len(dark)) for x in range(w)
       if tuple(px[(y * w + x) * 4:(y * w + x) * 4 + 4]) != tuple(rule(x, y))]
if bad:
    print("differs at", bad[:5], "of", len(bad), file=sys.stderr)
    sys.exit(1)
PY
}

script() { printf '%s\n' "$@" >"$work/script"; }

case $check in
bucket)
    # Through the wall's gap to the right half; inside the box; on a dark dot.
    for seed in "5 5" "20 20" "12 10"; do
        script "colour 255 0 0" "tool bucket tolerance=0 edge=0" "press $seed" "release $seed"
        "$probe" paint "$work/in.pam" "$work/script" "$work/out.pam" || fail "paint bucket $seed"
        expect_fill "$work/out.pam" rgba $seed || fail "bucket from $seed"
    done
    ;;
magick)
    script "colour 255 0 0" "tool bucket tolerance=0 edge=0" "press 5 5" "release 5 5"
    "$probe" paint "$work/in.pam" "$work/script" "$work/out.pam" || fail "paint bucket"
    convert "$work/in.pam" -fill red -draw "color 5,5 floodfill" "$work/magick.pam" ||
        fail "ImageMagick floodfill"
    [ "$(compare -metric AE "$work/out.pam" "$work/magick.pam" null: 2>&1)" = "0" ] ||
        fail "bucket differs from ImageMagick's floodfill"
    ;;
wand)
    script "tool wand tolerance=0 edge=0" "press 100 50" "release 100 50"
    "$probe" paint "$work/in.pam" "$work/script" "$work/out.pam" selection="$work/sel.pam" ||
        fail "paint wand"
    expect_fill "$work/sel.pam" grey 100 50 || fail "wand selection"
    ;;
polygon)
    # The square (2, 2)-(20, 20) by clicks, by a lasso drag, and by clicks and a held drag: whole
    # pixels x 2..19, y 2..19 in the colour.
    for input in click drag both; do
        case $input in
        click) script "colour 255 0 0" "tool polygon input=click" "press 2 2" "release 2 2" \
            "press 20 2" "release 20 2" "press 20 20" "release 20 20" "press 2 20" "release 2 20" \
            "dblclick 2 20" ;;
        drag) script "colour 255 0 0" "tool polygon input=drag" "press 2 2" "move 20 2" \
            "move 20 20" "move 2 20" "release 2 20" ;;
        both) script "colour 255 0 0" "tool polygon input=both" "press 2 2" "move 20 2" \
            "move 20 20" "release 20 20" "press 2 20" "release 2 20" "dblclick 2 20" ;;
        esac
        "$probe" paint "$work/in.pam" "$work/script" "$work/out.pam" || fail "polygon $input"
        expect_rule "$work/out.pam" "(255,0,0,255) if 2<=x<20 and 2<=y<20 else ground(x,y)" ||
            fail "polygon by $input"
    done
    ;;
lasso)
    # Lasso selection of the rectangle (66, 5)-(120, 40), tolerance 0: the ground inside it,
    # without the dark dots.
    script "tool lasso-select tolerance=0 edge=0" "press 66 5" "move 120 5" "move 120 40" \
        "move 66 40" "release 66 40"
    "$probe" paint "$work/in.pam" "$work/script" "$work/out.pam" selection="$work/sel.pam" ||
        fail "paint lasso-select"
    python3 - "$work/in.txt" "$work/sel.pam" <<'PY' || fail "lasso selection"
import sys
dark = [list(map(int, r)) for r in open(sys.argv[1]).read().split()]
data = open(sys.argv[2], "rb").read()
px = data[data.index(b"ENDHDR\n") + 7:]
w = len(dark[0])
bad = [(x, y) for y in range(len(dark)) for x in range(w)
       if px[y * w + x] != (255 if 66 <= x < 120 and 5 <= y < 40 and not dark[y][x] else 0)]
if bad:
    print("differs at", bad[:5], "of", len(bad), file=sys.stderr)
    sys.exit(1)
PY
    ;;
lasso-modes)
    # The path (20, 20) -> (5, 20) -> (5, 5) crosses the box's inside, its dark border and the
    # ground outside. The walk: per segment k = trunc(length) + 1 points from its start (the
    # last vertex is not visited); each fills its own colour's area.
    script "colour 255 0 0" "tool bucket lasso=1 tolerance=0 edge=0" "press 20 20" "move 5 20" \
        "move 5 5" "release 5 5"
    "$probe" paint "$work/in.pam" "$work/script" "$work/out.pam" || fail "paint lasso bucket"
    script "tool wand lasso=1 tolerance=0 edge=0" "press 20 20" "move 5 20" "move 5 5" \
        "release 5 5"
    "$probe" paint "$work/in.pam" "$work/script" "$work/wand.pam" selection="$work/sel.pam" ||
        fail "paint lasso wand"
    python3 - "$work/in.txt" "$work/out.pam" "$work/sel.pam" <<'PY' || fail "lasso fills"
import math, sys
from collections import deque
dark = [list(map(int, r)) for r in open(sys.argv[1]).read().split()]
h, w = len(dark), len(dark[0])
path = [(20.0, 20.0), (5.0, 20.0), (5.0, 5.0)]
seeds = [path[0]]
for (x0, y0), (x1, y1) in zip(path, path[1:]):
    k = int(math.hypot(x1 - x0, y1 - y0)) + 1
    seeds += [(x0 + j * (x1 - x0) / k, y0 + j * (y1 - y0) / k) for j in range(k)]
filled = set()
for sx, sy in seeds:
    s = (int(sx), int(sy))
    if s in filled:
        continue
    filled.add(s)
    q = deque([s])
    while q:
        x, y = q.popleft()
        for n in ((x - 1, y), (x + 1, y), (x, y - 1), (x, y + 1)):
            if 0 <= n[0] < w and 0 <= n[1] < h and n not in filled and \
                    dark[n[1]][n[0]] == dark[s[1]][s[0]]:
                filled.add(n)
                q.append(n)
def pixels(path):
    d = open(path, "rb").read()
    return d[d.index(b"ENDHDR\n") + 7:]
out, sel = pixels(sys.argv[2]), pixels(sys.argv[3])
bad = []
for y in range(h):
    for x in range(w):
        ground = (20, 30, 40, 255) if dark[y][x] else (200, 190, 180, 255)
        want = (255, 0, 0, 255) if (x, y) in filled else ground
        if tuple(out[(y * w + x) * 4:(y * w + x) * 4 + 4]) != want:
            bad.append(("bucket", x, y))
        if sel[y * w + x] != (255 if (x, y) in filled else 0):
            bad.append(("wand", x, y))
if bad or not any(dark[y][x] for x, y in filled):
    print("differs at", bad[:5], "of", len(bad), file=sys.stderr)
    sys.exit(1)
PY
    ;;
exits)
    script "tool lasso-select lasso=1"
    "$probe" paint "$work/in.pam" "$work/script" "$work/out.pam" 2>/dev/null
    [ $? -eq 3 ] || fail "the lasso selection has no lasso key"
    script "tool polygon input=wiggle"
    "$probe" paint "$work/in.pam" "$work/script" "$work/out.pam" 2>/dev/null
    [ $? -eq 3 ] || fail "an unknown input mode is a bad line"
    script "tool bucket colour=3"
    "$probe" paint "$work/in.pam" "$work/script" "$work/out.pam" 2>/dev/null
    [ $? -eq 3 ] || fail "an unknown key is a bad line"
    script "tool wand edge=-1"
    "$probe" paint "$work/in.pam" "$work/script" "$work/out.pam" 2>/dev/null
    [ $? -eq 3 ] || fail "a negative edge width is a bad line"
    ;;
*) fail "unknown check $check" ;;
esac
