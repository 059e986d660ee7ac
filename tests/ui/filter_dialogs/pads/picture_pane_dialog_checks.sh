#!/bin/sh
# Checks of app_probe filter-dialog for the dialogs with a picture pane (radial gradation,
# radial mosaic, rotated copy, kaleidoscope 2; set by dragging on the pane) and the stereogram:
# the recorded blocks' fields where the geometry fixes them, and the picture after OK against
# engine_probe filter with the recorded fields.
#   picture_pane_dialog_checks.sh APP_PROBE ENGINE_PROBE grad|mozaic|copy|kaleidoscope2|stereo
set -u
probe=$1
engine=$2
part=$3
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

# A 40 x 30 opaque 8-bit picture (wider than high, so the pane has rows above the picture).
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

run() {
    class=$1
    shift
    "$probe" filter-dialog "$class" "$work/in.pam" "$work/out.pam" "$@" >"$work/out.txt" 2>"$work/err.txt"
    code=$?
    [ $code = 0 ] || fail "$class exits $code: $(cat "$work/err.txt")"
    record=$(sed -n 's/^record //p' "$work/out.txt")
    [ -n "$record" ] || fail "$class recorded nothing"
    # The block's first int32 fields, read once.
    fields=$(python3 -c "import struct,sys; b=bytes.fromhex(sys.argv[1]); print(*struct.unpack_from('<%di' % min(7, len(b) // 4), b))" "$record")
}
# Field N (0 the first) of the recorded block as a signed int32.
field() { echo "$fields" | cut -d' ' -f$(($1 + 1)); }
want() { [ "$(field "$1")" = "$2" ] || fail "$class field $1: want $2, got $(field "$1") ($record)"; }
same() {
    "$engine" filter "$class" "$work/in.pam" "$work/want.pam" "$@" 2>"$work/err.txt" ||
        fail "engine_probe $class $*: $(cat "$work/err.txt")"
    cmp -s "$work/out.pam" "$work/want.pam" || fail "$class differs from engine_probe $*"
}

case $part in
grad)
    # The pane's top row lies above the picture: the centre's y is 0.
    run CFilterRadiationGrad click=3009 set=3913:8 drag=3916:50%,0% ok
    want 0 3910
    want 2 0
    want 4 8
    same centreX="$(field 1)" centreY=0 gradation=1 lines=8 ringSize=50
    ;;
mozaic)
    run CFilterRadiationMozaic click=3009 pick=3880:1 drag=3885:50%,50%/100%,50% ok
    want 0 3880
    want 1 1
    want 2 100
    same type=1 centreX=100 centreY="$(field 3)" clearRate=50 changeRate=5
    ;;
copy)
    # Relative to the whole pane: its bottom edge is 100 although the picture ends above it.
    run CFilterSelfCopy click=3009 click=3876 drag=3877:50%,50%/50%,100% ok
    want 0 3870
    want 5 100
    want 6 1
    same ratio=90 angle=10 minRatio=30 centreX="$(field 4)" centreY=100 clip=1
    ;;
kaleidoscope2)
    # Dragged to the corner the square stays inside; size 100 then forces it to 0, 0.
    run CFilterKaleidoscope2 click=3009 pick=3892:1 drag=3897:50%,50%/100%,100% set=3890:100 ok
    want 1 1
    want 3 0
    want 4 0
    want 5 100
    same type=1 lines=16 left=0 top=0 size=100
    ;;
stereo)
    # "ﾌｧｲﾙ" turns the preview off; OK applies the file mode with the typed pattern path.
    cp "$work/in.pam" "$work/pattern.pam"
    run CFilterStereoview click=3009 set=3462:120 click=3461 set=3467:"$work/pattern.pam" ok
    python3 - "$record" "$work/pattern.pam" <<'PY' || fail "stereogram block $record"
import struct, sys
b = bytes.fromhex(sys.argv[1])
path = sys.argv[2].encode() + b"\0"
assert b == struct.pack("<4i", 120, 5, 0, 1) + path, b
PY
    same period=120 depth=5 marks=0 mode=1 path="$work/pattern.pam"
    ;;
*) fail "unknown part $part" ;;
esac
