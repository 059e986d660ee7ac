#!/bin/sh
# The curved-surface dialog through app_probe filter-dialog: for every mode the picture after OK
# against engine_probe filter with the same fields, and the recorded block against bytes written
# here (the sphere's type and the quarter ripple's corner keep the dialog's numbering).
#   curve_dialog_checks.sh APP_PROBE ENGINE_PROBE
set -u
probe=$1
engine=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }
command -v python3 >/dev/null || exit 77

# A 40 x 30 opaque 8-bit picture of gradients and a checker.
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

le32hex() { for v in "$@"; do printf '%02x%02x%02x%02x' $(($v & 255)) $(($v >> 8 & 255)) $(($v >> 16 & 255)) $(($v >> 24 & 255)); done; }

# check NAME "DIALOG ACTIONS" "ENGINE KEYS" RECORD FIELDS...
check() {
    name=$1 actions=$2 keys=$3
    shift 3
    # shellcheck disable=SC2086
    "$probe" filter-dialog CFilterCurve "$work/in.pam" "$work/$name.pam" \
        colors=65535,0,0,65535/0,0,65535,65535/0,65535,0,65535 $actions ok >"$work/out.txt" 2>"$work/err.txt" ||
        fail "$name: app_probe exits $? $(cat "$work/err.txt")"
    grep -qx "record $(le32hex "$@")" "$work/out.txt" || fail "$name record: $(grep record "$work/out.txt")"
    # shellcheck disable=SC2086
    "$engine" filter CFilterCurve "$work/in.pam" "$work/want.pam" $keys || fail "$name: engine_probe"
    cmp -s "$work/$name.pam" "$work/want.pam" || fail "$name differs from engine_probe"
}

black=-65536
check sphere "click=3000 click=3013 set=3017:-60" "tag=3000 type=1 strength=-60" 3000 1 -60
check ripple "click=3001 set=3043:4 set=3047:50" "tag=3001 count=4 strength=50" 3001 4 50
check quarter "click=3002 set=3050:3 click=3054 set=3059:40" \
    "tag=3002 count=3 corner=1 strength=40" 3002 3 1 40
check zigzag "click=3003 set=3036:5 set=3040:-120" "tag=3003 count=5 angle=-120" 3003 5 -120
check swirl "click=3004 set=3033:400" "tag=3004 angle=400" 3004 400
check cylinder "click=3005 click=3021 pick=3023:1 set=3025:-40 set=3029:60" \
    "tag=3005 direction=1 wall=1 curvature=-40 viewpoint=60" 3005 1 1 -40 60
# The raster fills with colour 1, the drawing colour of this opening.
check raster "click=3006 pick=3062:3 click=3070 set=3072:3 set=3075:30" \
    "tag=3006 background=3 vwave=1 hwave=1 hcount=3 hwidth=30 colors=65535,0,0,65535,0,0,65535,65535,0,65535,0,65535" \
    3006 3 1 5 20 1 3 30 65535 $black 0 -1 $black $black
exit 0
