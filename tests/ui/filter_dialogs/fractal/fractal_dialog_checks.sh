#!/bin/sh
# The fractal dialog through app_probe filter-dialog FilterFractalDlg: after "完了" the final
# square of a 24 x 16 document (kind 0, colouring "ﾀｲﾌﾟ4", 50 iterations, step 7, red and blue)
# against a reference written here from the walk and colour formulas, and engine_probe fractal
# with the same fields against the same reference.
#   fractal_dialog_checks.sh APP_PROBE ENGINE_PROBE
set -u
probe=$1
engine=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }
command -v python3 >/dev/null || exit 77

python3 - "$work/in.pam" "$work/want.pam" "$work/want_rgb.pam" <<'PY' || fail "writing the pictures"
import math, struct, sys
w, h = 24, 16
head = f"P7\nWIDTH {w}\nHEIGHT {h}\nDEPTH 4\nMAXVAL 255\nTUPLTYPE RGB_ALPHA\nENDHDR\n"
open(sys.argv[1], "wb").write(head.encode() + bytes(w * h * 4))

side, iters, step = max(w, h), 50, 7
x_min, x_max, y_min, y_max = -2.2, 0.8, -1.5, 1.5
c1, c2 = (65535, 0, 0), (0, 0, 65535)

def count(cx, cy):
    a = b = aa = bb = 0.0
    for n in range(1, iters + 1):
        b = 2 * a * b + cy
        a = aa - bb + cx
        aa, bb = a * a, b * b
        if aa + bb > 4:
            return n
    return 0

def colour(n):
    if n == 0:
        return (0, 0, 0)
    t = struct.unpack("f", struct.pack("f", float(n) * step * 0.1))[0]
    v = math.fmod(t, iters) / iters
    return tuple(min(max(math.trunc((1 - v) * b + v * a), 0), 65535) for a, b in zip(c1, c2))

out, rgb = bytearray(), bytearray()
x_step, y_step = (x_max - x_min) / side, (y_max - y_min) / side
y = y_min
for row in range(side):
    x = x_min
    for col in range(side):
        r, g, b = colour(count(x, y))
        out += struct.pack(">HHHH", r, g, b, 65535)
        rgb += struct.pack(">HHH", r, g, b)
        x += x_step
    y += y_step
head = f"P7\nWIDTH {side}\nHEIGHT {side}\nDEPTH 4\nMAXVAL 65535\nTUPLTYPE RGB_ALPHA\nENDHDR\n"
open(sys.argv[2], "wb").write(head.encode() + out)
head = f"P7\nWIDTH {side}\nHEIGHT {side}\nDEPTH 3\nMAXVAL 65535\nTUPLTYPE RGB\nENDHDR\n"
open(sys.argv[3], "wb").write(head.encode() + rgb)
PY

"$probe" filter-dialog FilterFractalDlg "$work/in.pam" "$work/out.pam" \
    colors=65535,0,0,65535/0,0,65535,65535/0,0,0,65535 \
    set=3356:50 set=3367:7 pick=3357:3 wait=250 ok >/dev/null 2>"$work/err.txt" ||
    fail "app_probe exits $? $(cat "$work/err.txt")"
cmp -s "$work/out.pam" "$work/want.pam" || fail "the final picture differs from the reference"

# The probe renders the same square from the same fields (16-bit RGB, no alpha).
"$engine" fractal kind=0 window=-2.2,0.8,-1.5,1.5 max=50 size=24 coloring=3 step=7 \
    colors=65535,0,0/0,0,65535 "$work/probe.pam" 2>"$work/err.txt" ||
    fail "engine_probe exits $? $(cat "$work/err.txt")"
cmp -s "$work/probe.pam" "$work/want_rgb.pam" ||
    fail "engine_probe's picture differs from the reference"

# Cancel leaves OUT unwritten and exits 3.
"$probe" filter-dialog FilterFractalDlg "$work/in.pam" "$work/none.pam" cancel >/dev/null 2>&1
[ $? -eq 3 ] || fail "cancel exits other than 3"
[ ! -e "$work/none.pam" ] || fail "cancel wrote OUT"
exit 0
