#!/bin/sh
# Checks of app_probe filter-dialog for the dialogs with dials: picture tiling, kaleidoscope,
# camera shake and line drawing (set by dragging on the dial's marking frame), beads and
# circles: the recorded blocks against bytes written here and the picture after OK against
# engine_probe filter with the same fields.
#   filter_dialog_pad_checks.sh APP_PROBE ENGINE_PROBE spread|kaleidoscope|shake|line|bead|circle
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
floathex() { python3 -c "import struct,sys; print(struct.pack('<f', float(sys.argv[1])).hex())" "$1"; }

run() {
    class=$1 out=$2
    shift 2
    "$probe" filter-dialog "$class" "$work/in.pam" "$work/$out" "$@" >"$work/out.txt" 2>"$work/err.txt"
    code=$?
}
same() {
    class=$1 out=$2
    shift 2
    "$engine" filter "$class" "$work/in.pam" "$work/want.pam" "$@" 2>"$work/err.txt" ||
        fail "engine_probe $class $*"
    cmp -s "$work/$out" "$work/want.pam" || fail "$class differs from engine_probe $*"
}
ok() {
    [ $code = 0 ] || fail "$class exits $code: $(cat "$work/err.txt")"
    grep -qx "record $1" "$work/out.txt" || fail "$class: want $1, got $(grep record "$work/out.txt")"
}

case $part in
spread)
    # The dials' pointer directions: above the centre to the right of it (90 degrees).
    run CFilterSpread spread.pam click=3009 drag=3563:50%,10%/90%,50% ok
    ok "$(le32hex 3560)$(le32hex 75)$(le32hex 90)"
    same CFilterSpread spread.pam rate=75 angle=90
    ;;
kaleidoscope)
    # The kaleidoscope's dial right of its centre with 16 segments: 90 - 90 - 11.25 + 90.
    run CFilterKaleidoscope kal.pam click=3009 drag=3602:90%,50% ok
    ok "$(le32hex 3600)$(le32hex 4)$(floathex 78.75)$(le32hex 0)"
    same CFilterKaleidoscope kal.pam divisions=4 angle=78.75 reflect=0
    ;;
shake)
    # Camera shake: the pointer above the centre sets 90 degrees; the preview waits 250 ms.
    run CFilterBlur blur.pam click=3009 wait=250 drag=3219:50%,0%/50%,20% wait=250 ok
    grep -q "^record $(le32hex 3212)$(le32hex 90)" "$work/out.txt" || fail "camera shake angle"
    width=$(python3 -c "import sys; print(int(sys.argv[1][16:18], 16))" "$(sed -n 's/^record //p' "$work/out.txt")")
    same CFilterBlur blur.pam angle=90 width="$width" strength=4
    ;;
line)
    # Line drawing: a quarter turn from above to the right.
    run CFilterByLine line.pam click=3009 drag=3206:50%,10%/90%,50% wait=250 ok
    ok "$(le32hex 3201)$(le32hex 30)$(le32hex 16)$(le32hex 90)"
    same CFilterByLine line.pam length=30 divisions=16 angle=90
    ;;
bead)
    run CFilterBead bead.pam click=3120 set=3119:9 ok
    ok "$(le32hex 3117)$(le32hex 9)$(le32hex 1)$(le32hex 1)"
    same CFilterBead bead.pam size=9 transparent=1 texture=1
    ;;
circle)
    run CFilterCircle circle.pam set=3125:4 ok
    ok "$(le32hex 3121)$(le32hex 16)$(le32hex 4)"
    same CFilterCircle circle.pam size=16 enlarge=4
    ;;
*) fail "unknown part $part" ;;
esac
echo "ok: $part"
