#!/bin/sh
# Checks of app_probe filter-dialog for the motion-blur, wind, mirage, zoom, crack and backlight pads and areas: the record
# set by a drag on the pad, written here, and the picture after OK against engine_probe filter
# with those fields. Also: the kaleidoscope's thumbnail shows the document's picture.
#   pad_dialog_probe_checks.sh APP_PROBE ENGINE_PROBE
set -u
probe=$1
engine=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }
command -v python3 >/dev/null || exit 77

# picture FILE: a 40 x 30 opaque picture of gradients and a checker; FILE magenta: all magenta.
picture() {
    python3 - "$1" "${2:-}" <<'PY' || fail "writing the picture"
import sys
w, h = 40, 30
rows = bytearray()
for y in range(h):
    for x in range(w):
        if sys.argv[2] == "magenta":
            rows += bytes([255, 0, 255, 255])
        else:
            c = 230 if (x // 5 + y // 5) % 2 else 20
            rows += bytes([(x * 6) & 255, (y * 8) & 255, c, 255])
head = f"P7\nWIDTH {w}\nHEIGHT {h}\nDEPTH 4\nMAXVAL 255\nTUPLTYPE RGB_ALPHA\nENDHDR\n"
open(sys.argv[1], "wb").write(head.encode() + rows)
PY
}
picture "$work/in.pam"

le32hex() { for v in "$@"; do printf '%02x%02x%02x%02x' $(($v & 255)) $(($v >> 8 & 255)) $(($v >> 16 & 255)) $(($v >> 24 & 255)); done; }
run() {
    class=$1 out=$2
    shift 2
    "$probe" filter-dialog "$class" "$work/in.pam" "$work/$out" "$@" >"$work/out.txt" 2>"$work/err.txt"
    code=$?
}
record() { grep -qx "record $(le32hex "$@")" "$work/out.txt"; }
same() { cmp -s "$work/$1" "$work/want.pam"; }

# Motion blur: a drag ending straight above the centre is 90 degrees; one preview after it.
run CFilterMotionBlur motion.pam click=3009 wait=250 set=3235:30 wait=250 drag=3236:10%,50%/50%,10% wait=250 ok
[ $code = 0 ] || fail "motion blur OK exits $code"
record 3233 30 90 || fail "motion blur record"
[ "$(grep -c '^preview$' "$work/out.txt")" = 3 ] || fail "motion blur previews: switch, typing, drag"
"$engine" filter CFilterMotionBlur "$work/in.pam" "$work/want.pam" strength=30 direction=90 || fail "engine_probe"
same motion.pam || fail "motion blur differs from engine_probe"

# Wind: right of the centre is direction 2.
run CFilterWind wind.pam set=3199:60 drag=3200:90%,50% ok
record 3197 60 2 || fail "wind record"
"$engine" filter CFilterWind "$work/in.pam" "$work/want.pam" strength=60 direction=2 || fail "engine_probe"
same wind.pam || fail "wind differs from engine_probe"

# Mirage: the pad's left edge is angle 0 at full width; count and condition typed and picked.
run CFilterMirrage mirage.pam set=3228:6 pick=3229:1 drag=3232:0%,50% ok
record 3220 0 99 4 6 1 || fail "mirage record"
"$engine" filter CFilterMirrage "$work/in.pam" "$work/want.pam" angle=0 width=99 density=4 count=6 condition=1 ||
    fail "engine_probe"
same mirage.pam || fail "mirage differs from engine_probe"

# Zoom: circular starts at 45; a press on the area's centre clears nothing around it.
run CFilterDash dash.pam set=3239:70 click=3421 drag=3243:50%,50% ok
record 3237 70 0 1 1 45 || fail "zoom record"
"$engine" filter CFilterDash "$work/in.pam" "$work/want.pam" strength=70 clear=0 precision=1 kind=1 angle=45 ||
    fail "engine_probe"
same dash.pam || fail "zoom differs from engine_probe"

# Crack: a point dragged up-left lands there (the block: degree, transparent, x, y, no tag).
run CFilterCrack crack1.pam drag=3863:50%,50%/20%,30% ok
xy=$(sed -n 's/^record 3200000000000000\(..\)000000\(..\)000000$/\1 \2/p' "$work/out.txt")
[ -n "$xy" ] || fail "crack record after a drag"
x=$((0x${xy% *})) y=$((0x${xy#* }))
[ $x -lt 30 ] && [ $y -lt 40 ] || fail "crack point dragged up-left is at $x,$y"
"$engine" filter CFilterCrack "$work/in.pam" "$work/want.pam" degree=50 transparent=0 points=$x,$y ||
    fail "engine_probe"
same crack1.pam || fail "dragged crack differs from engine_probe"
# Crack: the only point dragged out of the pane comes back at the middle.
run CFilterCrack crack.pam set=3860:30 click=3862 drag=3863:50%,50%/-30,50% ok
[ $code = 0 ] || fail "crack OK exits $code"
record 30 1 50 50 || fail "crack record"
"$engine" filter CFilterCrack "$work/in.pam" "$work/want.pam" degree=30 transparent=1 points=50,50 ||
    fail "engine_probe"
same crack.pam || fail "crack differs from engine_probe"

# Backlight: the source dragged out past the area's corner stays on it (0, 0); floats as bits
# (80.0 is 0x42a00000, 30.0 is 0x41f00000).
run CFilterLensFlare flare.pam set=3246:70 pick=3247:1 drag=3248:20%,20%/0,0 ok
record 3244 1 70 1 0 0 1117782016 1117782016 1106247680 || fail "backlight record"
"$engine" filter CFilterLensFlare "$work/in.pam" "$work/want.pam" color-type=1 strength=70 shape=1 light=0,0 \
    end=80,80 size=30 || fail "engine_probe"
same flare.pam || fail "backlight differs from engine_probe"

# Kaleidoscope: the dialog's thumbnail is the document's picture (all magenta here).
if command -v convert >/dev/null; then
    picture "$work/magenta.pam" magenta
    "$probe" filter-dialog CFilterKaleidoscope "$work/magenta.pam" "$work/k.pam" "grab=$work/k.png" cancel \
        >/dev/null 2>&1
    convert "$work/k.png" -format %c histogram:info:- | grep -qi "#FF00FF" ||
        fail "kaleidoscope thumbnail shows no picture"
fi
exit 0
