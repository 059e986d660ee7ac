#!/bin/sh
# Checks of app_probe place-text: a block written here byte by byte places what the keys place,
# refused blocks write nothing, 12 pt at 144 dpi place what 24 px at 72 dpi place, and python3
# finds every changed pixel of the composite inside the printed box in the chosen colour.
#   place_text_checks.sh PROBE
set -u
probe=$1
command -v python3 >/dev/null 2>&1 || exit 77
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

# A white 160 x 90 picture, and the 1120-byte block of the settings the keys below give.
python3 - "$work" <<'PY' || fail "python3 writes the inputs"
import struct, sys
work = sys.argv[1]
w, h = 160, 90
with open(f"{work}/white.pam", "wb") as f:
    f.write(b"P7\nWIDTH %d\nHEIGHT %d\nDEPTH 4\nMAXVAL 255\nTUPLTYPE RGB_ALPHA\nENDHDR\n" % (w, h))
    f.write(b"\xff" * (w * h * 4))
def block(opacity=100, size=1120):
    b = bytearray(1120)
    struct.pack_into("<i", b, 0, 72)
    face = "ＭＳ Ｐ明朝".encode("cp932")
    b[4:4 + len(face)] = face
    # tenths, pixels, line %, line px, char %, char px, bold, italic, smooth, alignment
    struct.pack_into("<10i", b, 36, 200, 20, 50, 0, 10, 0, 0, 0, 0, 1)
    text = "Ab\r\nあ".encode("cp932")
    b[76:76 + len(text)] = text
    # colour choice, opacity, destination, unit (pixels), show actual
    struct.pack_into("<5i", b, 1100, 1, opacity, 0, 1, 1)
    return bytes(b[:size]) if size <= 1120 else bytes(b) + b"\0" * (size - 1120)
open(f"{work}/good.bin", "wb").write(block())
open(f"{work}/opacity.bin", "wb").write(block(opacity=101))
open(f"{work}/short.bin", "wb").write(block(size=1119))
PY

in=$work/white.pam
"$probe" place-text "$in" 12 8 "$work/block.pam" block="$work/good.bin" colour=0,0,255 \
    >"$work/block.txt" || fail "the block places"
"$probe" place-text "$in" 12 8 "$work/keys.pam" 'text=Ab\nあ' pixels=20 line=50 char=10 \
    align=1 colour=0,0,255 >"$work/keys.txt" || fail "the keys place"
cmp -s "$work/block.txt" "$work/keys.txt" || { cat "$work/block.txt" "$work/keys.txt" >&2; fail "block and keys print alike"; }
cmp -s "$work/block.pam" "$work/keys.pam" || fail "block and keys place alike"
grep -qx "placed 1" "$work/keys.txt" || fail "placed 1"
grep -qx "layers 1" "$work/keys.txt" || fail "one layer with the current-layer target"

for bad in opacity short; do
    "$probe" place-text "$in" 0 0 "$work/$bad.pam" block="$work/$bad.bin" >/dev/null 2>"$work/err.txt"
    [ $? = 2 ] || fail "the $bad block is refused"
    [ ! -e "$work/$bad.pam" ] || fail "a refused $bad block writes nothing"
    grep -q "JQ::Err 100005" "$work/err.txt" || fail "the $bad refusal names 100005"
done
"$probe" place-text "$in" 0 0 "$work/x.pam" opacity=101 >/dev/null 2>&1
[ $? = 2 ] || fail "a key beyond its control is refused"

"$probe" place-text "$in" 5 5 "$work/pt.pam" text=Qg points=12 dpi=144 >"$work/pt.txt" &&
"$probe" place-text "$in" 5 5 "$work/px.pam" text=Qg pixels=24 >"$work/px.txt" || fail "sizes place"
cmp -s "$work/pt.txt" "$work/px.txt" && cmp -s "$work/pt.pam" "$work/px.pam" ||
    fail "12 pt at 144 dpi place what 24 px at 72 dpi place"

"$probe" place-text "$in" 30 20 "$work/new.pam" text=Zz pixels=30 dest=1 colour=10,200,30 \
    >"$work/new.txt" || fail "the new-layer target places"
grep -qx "layers 2" "$work/new.txt" || fail "the new-layer target adds a layer"
"$probe" place-text "$in" 30 20 "$work/empty.pam" text= >"$work/empty.txt" || fail "empty text"
grep -qx "placed 0" "$work/empty.txt" || fail "an empty text places nothing"

# Every pixel that is not white lies inside the box and has the colour exactly (smoothing off,
# opacity 100), and some do.
python3 - "$work/new.pam" "$work/new.txt" <<'PY' || fail "the composite's pixels"
import sys
data = open(sys.argv[1], "rb").read()
head, px = data.split(b"ENDHDR\n", 1)
fields = dict(l.split(b" ", 1) for l in head.split(b"\n")[1:] if b" " in l)
w, h = int(fields[b"WIDTH"]), int(fields[b"HEIGHT"])
assert int(fields[b"MAXVAL"]) == 65535
box = [l for l in open(sys.argv[2]).read().split("\n") if l.startswith("box ")][0]
left, top, right, bottom = map(int, box.split()[1:])
white, colour = (65535,) * 4, (10 * 257, 200 * 257, 30 * 257, 65535)
changed = 0
for y in range(h):
    for x in range(w):
        i = (y * w + x) * 8
        p = tuple(int.from_bytes(px[i + 2 * k:i + 2 * k + 2], "big") for k in range(4))
        if p == white:
            continue
        changed += 1
        assert left <= x < right and top <= y < bottom, (x, y, box)
        assert p == colour, (x, y, p)
assert changed > 30, changed
PY
exit 0
