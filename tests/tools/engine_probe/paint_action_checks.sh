#!/bin/sh
# Checks of the edit actions of engine_probe paint against outside tools and references worked
# out here: document turns and mirrors against pamflip, new canvases against pnmpad and pamcut
# (transparent where the input had nothing), grow, shrink and invert of a selection and the
# near-colour selection against Python, undo giving back the input's bytes, and refused lines.
#   paint_action_checks.sh PROBE CHECK   CHECK = turns | size | select | near | undo | exits
set -u
probe=$1
check=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

fail() { echo "FAIL: $*" >&2; exit 1; }

# A 70 x 50 picture of varied colours; the bottom-right corner is half transparent.
python3 - "$work/in.pam" <<'PY' || fail "make input"
import sys
w, h = 70, 50
hdr = f"P7\nWIDTH {w}\nHEIGHT {h}\nDEPTH 4\nMAXVAL 255\nTUPLTYPE RGB_ALPHA\nENDHDR\n"
px = bytearray()
for y in range(h):
    for x in range(w):
        a = 128 if x >= 60 and y >= 40 else 255
        px += bytes([(x * 37 + y * 11) % 256, (x * 5 + y * 23) % 256, (x * y) % 256, a])
open(sys.argv[1], "wb").write(hdr.encode() + px)
PY

script() { printf '%s\n' "$@" >"$work/script"; }
paint() { "$probe" paint "$work/in.pam" "$work/script" "$work/$1" ${2:+"selection=$work/$2"} ||
    fail "paint exit $? for: $(cat "$work/script")"; }

# Same alpha everywhere and the same colour wherever the alpha is not 0.
same_visible() {
    python3 - "$1" "$2" <<'PY'
import sys
def read(p):
    d = open(p, "rb").read()
    head, body = d.split(b"ENDHDR\n", 1)
    f = dict(l.split(b" ", 1) for l in head.split(b"\n")[1:] if b" " in l)
    return int(f[b"WIDTH"]), int(f[b"HEIGHT"]), int(f[b"DEPTH"]), body
a, b = read(sys.argv[1]), read(sys.argv[2])
if a[:3] != b[:3]:
    sys.exit(f"sizes {a[:3]} and {b[:3]}")
for i in range(0, len(a[3]), 4):
    pa, pb = a[3][i:i + 4], b[3][i:i + 4]
    if pa[3] != pb[3] or (pa[3] and pa[:3] != pb[:3]):
        sys.exit(f"pixel {i // 4}: {list(pa)} {list(pb)}")
PY
}

# IN padded by pnmpad: left top right bottom (colour and alpha apart: pnmpad takes no alpha).
pad() {
    pamchannel -infile "$work/in.pam" -tupletype RGB 0 1 2 |
        pnmpad -left "$1" -top "$2" -right "$3" -bottom "$4" -black >"$work/rgb.pnm" &&
        pamchannel -infile "$work/in.pam" -tupletype GRAYSCALE 3 |
        pnmpad -left "$1" -top "$2" -right "$3" -bottom "$4" -black >"$work/alpha.pnm" &&
        pamstack -tupletype RGB_ALPHA "$work/rgb.pnm" "$work/alpha.pnm" >"$work/want.pam" \
            2>/dev/null || fail "pnmpad"
}

case $check in
turns)
    for pair in "doc-rot90 turns=1:-cw" "doc-rot90 turns=2:-r180" "doc-rot90 turns=3:-ccw" \
        "doc-flip axis=lr:-lr" "doc-flip axis=tb:-tb"; do
        script "action ${pair%%:*}"
        paint out.pam
        pamflip "${pair#*:}" "$work/in.pam" >"$work/want.pam" || fail "pamflip"
        cmp -s "$work/out.pam" "$work/want.pam" || fail "${pair%%:*} differs from pamflip ${pair#*:}"
    done
    ;;
size)
    # Centred: 70 -> 75 puts the corner at 2 (2.5 truncated); explicit corners pad or cut.
    script "action doc-size width=75 height=53"
    paint out.pam
    pad 2 1 3 2
    same_visible "$work/out.pam" "$work/want.pam" || fail "centred canvas"
    script "action doc-size width=60 height=40 x=-4 y=-3"
    paint out.pam
    pamcut -left 4 -top 3 -width 60 -height 40 "$work/in.pam" >"$work/want.pam" || fail "pamcut"
    cmp -s "$work/out.pam" "$work/want.pam" || fail "cut canvas differs from pamcut"
    script "action doc-size width=80 height=50 x=7 y=0"
    paint out.pam
    pad 7 0 3 0
    same_visible "$work/out.pam" "$work/want.pam" || fail "padded canvas"
    ;;
select)
    base="tool select-rect|press 10 10|move 30 24|release 30 24"
    for step in "grow n=3:grow 3" "shrink n=2:shrink 2" "invert:invert 0" "select-all:all 0"; do
        printf '%s\n' "$base" | tr '|' '\n' >"$work/script"
        paint out.pam before.pam
        printf '%s\naction %s\n' "$(printf '%s' "$base" | tr '|' '\n')" "${step%%:*}" >"$work/script"
        paint out.pam after.pam
        python3 - "$work/before.pam" "$work/after.pam" ${step#*:} <<'PY' || fail "${step%%:*}"
import sys
def read(p):
    d = open(p, "rb").read()
    return list(d.split(b"ENDHDR\n", 1)[1])
w, h = 70, 50
s = [[v >= 128 for v in read(sys.argv[1])[y * w:(y + 1) * w]] for y in range(h)]
op, n = sys.argv[3], int(sys.argv[4])
def at(m, x, y):
    return 0 <= x < w and 0 <= y < h and m[y][x]
for _ in range(n):
    near = lambda x, y: [at(s, x, y), at(s, x - 1, y), at(s, x + 1, y), at(s, x, y - 1), at(s, x, y + 1)]
    s = [[(any if op == "grow" else all)(near(x, y)) for x in range(w)] for y in range(h)]
if op == "invert":
    s = [[not v for v in row] for row in s]
if op == "all":
    s = [[True] * w for _ in range(h)]
got = read(sys.argv[2])
bad = [(x, y) for y in range(h) for x in range(w) if (got[y * w + x] == 255) != s[y][x] or got[y * w + x] not in (0, 255)]
if bad:
    sys.exit(f"{len(bad)} samples differ, first {bad[0]}")
PY
    done
    ;;
near)
    # The selected rectangle's colour classes (5 bits a channel) widened by tolerance 2048 (one
    # class) and softness 4096 (two classes: 85, 170), looked up for every pixel, times opacity.
    script "tool select-rect" "press 10 10" "move 14 13" "release 14 13"
    paint out.pam before.pam
    script "tool select-rect" "press 10 10" "move 14 13" "release 14 13" \
        "action near-colour tolerance=2048 softness=4096"
    paint out.pam after.pam
    python3 - "$work/in.pam" "$work/before.pam" "$work/after.pam" <<'PY' || fail "near-colour"
import sys, itertools
def body(p):
    return open(p, "rb").read().split(b"ENDHDR\n", 1)[1]
w, h = 70, 50
img, sel, got = body(sys.argv[1]), body(sys.argv[2]), body(sys.argv[3])
cls = lambda i: tuple((img[i * 4 + c] * 257) >> 11 for c in range(3))
core, ramp = 2048 >> 11, 4096 >> 11
half = core + ramp
weight = [255] * (2 * half + 1)
for i in range(ramp):
    weight[i] = weight[2 * half - i] = 255 * (i + 1) // (ramp + 1)
table = {}
for i in range(w * h):
    if sel[i] and img[i * 4 + 3]:
        c = cls(i)
        for o in itertools.product(range(-half, half + 1), repeat=3):
            k = tuple(c[j] + o[j] for j in range(3))
            if all(0 <= v < 32 for v in k):
                table[k] = max(table.get(k, 0), min(weight[v + half] for v in o))
def level(a, b):
    t = (a * b) >> 16
    return t + (t >> 15)
bad = 0
for i in range(w * h):
    want = level(table.get(cls(i), 0) * 257, img[i * 4 + 3] * 257) >> 8
    if abs(got[i] - want) > 1:
        bad += 1
        if bad == 1:
            print("first at", i % w, i // w, "got", got[i], "want", want, file=sys.stderr)
if bad:
    sys.exit(f"{bad} samples differ")
PY
    ;;
undo)
    # Lift, mirror and move the selection's pixels, then take all three steps back.
    script "tool select-rect" "press 10 10" "move 30 24" "release 30 24" "action to-float" \
        "action mirror axis=lr" "action move dx=5 dy=-3" "undo" "undo" "undo"
    paint out.pam
    pamflip -null "$work/in.pam" >"$work/want.pam"
    same_visible "$work/out.pam" "$work/want.pam" || fail "three undos do not give the input back"
    script "tool select-rect" "press 10 10" "move 30 24" "release 30 24" "action to-float" \
        "action mirror axis=lr" "action commit"
    paint out.pam
    if cmp -s "$work/out.pam" "$work/in.pam"; then fail "the mirror changed nothing"; fi
    ;;
exits)
    for bad in "action nothing" "action grow n=x" "action grow size=2" "action mirror axis=up" \
        "action doc-size width=0 height=4" "action rot90 turns=4" "action commit now"; do
        script "$bad"
        "$probe" paint "$work/in.pam" "$work/script" "$work/out.pam" 2>/dev/null
        test $? -eq 3 || fail "'$bad' not refused with 3"
    done
    ;;
*)
    fail "unknown check $check"
    ;;
esac
