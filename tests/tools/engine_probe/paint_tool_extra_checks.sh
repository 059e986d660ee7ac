#!/bin/sh
# Checks of the paint tools that are commands of their own. zoom: the requests the loupe makes
# for a click, a Shift click, a drag and a right click. automask: Shift paints the mask plainly
# under the tip and nowhere else; without Shift only the colour like the tip centre's is masked
# out; undo gives the input back. hose: opaque stamps of the two source layers alternate along
# a straight stroke and stay within the stroke's band; the first press only prepares; without
# sources nothing is stamped; undo gives the input back. exits: refused keys and files.
#   paint_tool_extra_checks.sh PROBE CHECK   CHECK = zoom | automask | hose | exits
set -u
probe=$1
check=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

fail() { echo "FAIL: $*" >&2; exit 1; }

# in.pam: 80 x 60 white; two.pam: dark left half, light right half; red.pam 8 x 6 and blue.pam
# 6 x 8, opaque.
python3 - "$work" <<'PY' || fail "make inputs"
import sys
def pam(name, w, h, colour):
    hdr = f"P7\nWIDTH {w}\nHEIGHT {h}\nDEPTH 4\nMAXVAL 255\nTUPLTYPE RGB_ALPHA\nENDHDR\n"
    px = bytearray()
    for y in range(h):
        for x in range(w):
            px += bytes(colour(x, y)) + b"\xff"
    open(f"{sys.argv[1]}/{name}", "wb").write(hdr.encode() + px)
pam("in.pam", 80, 60, lambda x, y: (255, 255, 255))
pam("two.pam", 80, 60, lambda x, y: (30, 30, 30) if x < 40 else (240, 240, 240))
pam("red.pam", 8, 6, lambda x, y: (255, 0, 0))
pam("blue.pam", 6, 8, lambda x, y: (0, 0, 255))
PY

script() { printf '%s\n' "$@" >"$work/script"; }
paint() {
    input=$1
    shift
    "$probe" paint "$work/$input" "$work/script" "$work/out.pam" "$@" >"$work/stdout" ||
        fail "paint exit $? for: $(cat "$work/script")"
}
same() { cmp -s "$work/out.pam" "$work/$1" || fail "$2"; }

# Runs a Python check over IN and OUT (both RGB_ALPHA, MAXVAL 255); the code sees w, h, a, b
# (pixel lists of 4-tuples, row by row) and calls fail(text).
compare() {
    python3 - "$work/$1" "$work/out.pam" "$2" <<'PY'
import sys
def read(p):
    head, body = open(p, "rb").read().split(b"ENDHDR\n", 1)
    f = dict(l.split(b" ", 1) for l in head.split(b"\n")[1:] if b" " in l)
    w, h = int(f[b"WIDTH"]), int(f[b"HEIGHT"])
    return w, h, [tuple(body[i:i + 4]) for i in range(0, len(body), 4)]
w, h, a = read(sys.argv[1])
_, _, b = read(sys.argv[2])
def fail(text):
    sys.exit(text)
exec(sys.argv[3])
PY
}

case $check in
zoom)
    script "tool zoom" "press 5 5" "release 5 5" "key down shift" "press 7 8" "release 7 8" \
        "key up shift" "press 5 5" "move 20 15" "release 20 15" "rpress 3 3" "rrelease 3 3"
    paint in.pam
    printf 'zoom 1 5,5 5,5\nzoom 2 7,8 7,8\nzoom 3 5,5 20,15\nzoom 2 3,3 3,3\n' >"$work/want"
    cmp -s "$work/stdout" "$work/want" || fail "zoom requests: $(cat "$work/stdout")"
    same in.pam "the loupe changed pixels"
    ;;
automask)
    script "tool automask size=6 mask=new" "key down shift" "press 20 20" "release 20 20"
    paint two.pam
    compare two.pam '
for y in range(h):
    for x in range(w):
        d2 = (x - 20) ** 2 + (y - 20) ** 2
        if d2 > 8 * 8 and b[y * w + x] != a[y * w + x]:
            fail(f"changed outside the tip at {x},{y}")
        if b[y * w + x][:3] != a[y * w + x][:3]:
            fail(f"colour changed at {x},{y}")
if b[20 * w + 20][3] > 64:
    fail(f"tip centre alpha {b[20 * w + 20][3]}")
' || fail "plain mask"
    script "tool automask size=6 mask=new" "press 38 20" "release 38 20"
    paint two.pam
    compare two.pam '
for y in range(h):
    for x in range(w):
        if (x >= 40 or (x - 38) ** 2 + (y - 20) ** 2 > 64) and b[y * w + x] != a[y * w + x]:
            fail(f"changed at {x},{y}")
for x in range(34, 40):
    if b[20 * w + x][3] == 255:
        fail(f"similar colour kept at {x},20")
' || fail "similar colour"
    script "tool automask size=6 mask=new" "key down shift" "press 20 20" "release 20 20" "undo"
    paint two.pam
    same two.pam "undo does not give the input back"
    ;;
hose)
    stroke="press 10 30|move 30 30|move 50 30|move 70 30|release 70 30"
    hose="tool hose op=0 start=1 end=1 position-jitter=0 start-opacity=65535 end-opacity=65535"
    printf '%s\n' "$hose seed=5" "press 10 30" "release 10 30" >"$work/script"
    printf '%s\n' "$stroke" | tr '|' '\n' >>"$work/script"
    paint in.pam "layer=$work/red.pam" "layer=$work/blue.pam"
    # Scales 0.5 .. 1.5: the largest stamp is 12 x 9 or 9 x 12, centred on the stroke.
    compare in.pam '
seen = set()
for y in range(h):
    for x in range(w):
        p = b[y * w + x]
        if p == a[y * w + x]:
            continue
        if abs(y - 30) > 6 or not 10 - 6 <= x <= 70 + 6:
            fail(f"stamped outside the band at {x},{y}")
        near = [c for c in ((255, 0, 0, 255), (0, 0, 255, 255))
                if all(abs(p[i] - c[i]) <= 2 for i in range(4))]
        if not near:
            fail(f"pixel {p} at {x},{y} is no source colour")
        seen.add(near[0])
if len(seen) != 2:
    fail(f"source colours seen: {seen}")
' || fail "stroke"
    printf '%s\n' "$hose" "press 10 30" "release 10 30" >"$work/script"
    paint in.pam "layer=$work/red.pam"
    same in.pam "the first press stamped"
    printf '%s\n' "$hose" "press 10 30" "release 10 30" >"$work/script"
    printf '%s\n' "$stroke" | tr '|' '\n' >>"$work/script"
    paint in.pam
    same in.pam "stamped without sources"
    printf '%s\n' "$hose" "press 10 30" "release 10 30" >"$work/script"
    printf '%s\nundo\n' "$stroke" | tr '|' '\n' >>"$work/script"
    paint in.pam "layer=$work/red.pam"
    same in.pam "undo does not give the input back"
    ;;
exits)
    for bad in "tool zoom x=1" "tool hose op=8" "tool hose start=0" "tool hose seed=x" \
        "tool automask size=0" "tool automask mask=old" "tool automask depth=2"; do
        script "$bad"
        "$probe" paint "$work/in.pam" "$work/script" "$work/out.pam" >/dev/null 2>&1
        test $? -eq 3 || fail "'$bad' not refused with 3"
    done
    script "tool hose"
    "$probe" paint "$work/in.pam" "$work/script" "$work/out.pam" "layer=$work/none.pam" 2>/dev/null
    test $? -eq 1 || fail "a missing source layer is not a file error"
    "$probe" paint "$work/in.pam" "$work/script" "$work/out.pam" "colour=1" 2>/dev/null
    test $? -eq 1 || fail "an unknown option is not a usage error"
    ;;
*)
    fail "unknown check $check"
    ;;
esac
