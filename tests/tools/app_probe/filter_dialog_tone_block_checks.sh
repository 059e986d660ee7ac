#!/bin/sh
# Checks of app_probe filter-dialog for colour balance, brightness-contrast, cross light, mosaic,
# tile and 3D geometry: the picture after OK against engine_probe filter with the recorded fields, and the
# recorded blocks against bytes written here.
#   filter_dialog_tone_block_checks.sh APP_PROBE ENGINE_PROBE tone|cross|block|geometry
set -u
probe=$1
engine=$2
part=$3
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

# A 32 x 24 opaque 8-bit picture of gradients, a checker and a few bright spots.
python3 - "$work/in.pam" <<'PY' || fail "writing the picture"
import sys
w, h = 32, 24
rows = bytearray()
for y in range(h):
    for x in range(w):
        c = 220 if (x // 4 + y // 4) % 2 else 30
        if (x, y) in ((8, 8), (20, 12), (25, 5)):
            rows += bytes([255, 255, 255, 255])
        else:
            rows += bytes([(x * 8) & 255, (y * 10) & 255, c, 255])
head = f"P7\nWIDTH {w}\nHEIGHT {h}\nDEPTH 4\nMAXVAL 255\nTUPLTYPE RGB_ALPHA\nENDHDR\n"
open(sys.argv[1], "wb").write(head.encode() + rows)
PY

le32hex() { printf '%02x%02x%02x%02x' $(($1 & 255)) $(($1 >> 8 & 255)) $(($1 >> 16 & 255)) $(($1 >> 24 & 255)); }
record() {
    out=""
    for f in "$@"; do out="$out$(le32hex "$f")"; done
    echo "record $out"
}
run() {
    class=$1 out=$2
    shift 2
    started=$(date +%s)
    "$probe" filter-dialog "$class" "$work/in.pam" "$work/$out" "$@" >"$work/out.txt" 2>"$work/err.txt"
    code=$?
    ended=$(date +%s)
}
same() {
    class=$1 out=$2
    shift 2
    "$engine" filter "$class" "$work/in.pam" "$work/want.pam" "$@" 2>"$work/err.txt" ||
        fail "engine_probe $class $*: $(cat "$work/err.txt")"
    cmp -s "$work/$out" "$work/want.pam" || fail "$class differs from engine_probe $*"
}
# sameInTime CLASS OUT KEY...: as same, the tile's offsets seeded at the second the dialog's run
# started or any second until it ended (a loaded machine stretches the run).
sameInTime() {
    class=$1 out=$2
    shift 2
    for t in $(seq "$started" "$ended"); do
        "$engine" filter "$class" "$work/in.pam" "$work/want.pam" "seed=$t" "$@" 2>/dev/null &&
            cmp -s "$work/$out" "$work/want.pam" && return 0
    done
    fail "$class differs from engine_probe $*"
}
ok() {
    [ $code = 0 ] || fail "$class exits $code: $(cat "$work/err.txt")"
    grep -qx "$1" "$work/out.txt" || fail "$class: want $1, got $(grep record "$work/out.txt")"
}
got() {
    grep -qx "$1" "$work/out.txt" || fail "$class: want $1, got $(grep get "$work/out.txt")"
}

case $part in
tone)
    # Midtones typed, shadows chosen and typed; the record holds the range shown.
    run CFilterColorBalance bal.pam set=3268:40 set=3272:-25 pick=3265:0 set=3270:30 ok
    ok "$(record 3264 0 0 30 0)"
    same CFilterColorBalance bal.pam range=0 cyan=0 magenta=30 yellow=0
    run CFilterColorBalance bal2.pam set=3268:40 set=3272:-25 ok
    ok "$(record 3264 1 40 0 -25)"
    same CFilterColorBalance bal2.pam range=1 cyan=40 magenta=0 yellow=-25
    # Percent typed: 50 is 128 units, -30 is -77.
    run CFilterContrast con.pam set=3275:50 set=3277:-30 get=3275 ok
    got "get 3275 50"
    ok "$(record 3273 128 -77)"
    same CFilterContrast con.pam contrast=128 brightness=-77
    ;;
cross)
    # Size typed 60 (slider 30), brightness 0 raised to 1 at opening then typed, eight rays in
    # colour 1 from the first drawing colour, thresholds typed.
    run CFilterCrossLight cross.pam colors=65535,0,0,65535/0,0,65535,65535/0,0,0,65535 \
        set=3254:60 set=3258:80 pick=3259:3 pick=3260:1 set=3262:50 set=3263:95 get=3253 ok
    got "get 3253 30"
    ok "$(record 3253 60 1 80 3 1 50 95 65535 -65536 0 -1)"
    same CFilterCrossLight cross.pam size=60 variation=1 brightness=80 rays=3 color=1 \
        threshold=50,95 colors=65535,0,0,65535,0,0,65535,65535
    # Opened and confirmed at once: brightness 1, not the record's 0.
    run CFilterCrossLight cross1.pam ok
    ok "$(record 3253 30 1 1 0 0 90 100 0 -65536 0 -65536)"
    ;;
block)
    # Square 6 x 9 typed, then the hexagon chosen (its start pattern 5) and back: the square's
    # record returns; shifted rows on.
    run CFilterMozaic mosaic.pam set=3081:6 set=3084:9 click=3993 get=3081 click=3989 click=3086 ok
    got "get 3081 5"
    ok "$(record 3087 0 6 9 0 1)"
    same CFilterMozaic mosaic.pam mode=0 first=6 second=9 rotate=0 phase=1
    # Polygon pattern 3, cell width below 16 raised.
    run CFilterMozaic poly.pam click=3994 set=3081:3 set=3084:20 ok
    ok "$(record 3087 5 3 20 0 0)"
    same CFilterMozaic poly.pam mode=5 first=3 second=20
    # Tile: the drawing colours go into the record; diamonds filled with colour 2.
    run CFilterTile tile.pam colors=1000,2000,3000,65535/40000,50000,60000,65535/7,8,9,65535 \
        set=3090:6 set=3092:30 pick=3093:2 pick=3094:4 ok
    ok "$(record 3088 2 6 30 4 131073000 -62536 -1018127296 -5536 524295 -65527)"
    sameInTime CFilterTile tile.pam shape=2 size=6 move=30 background=4 \
        colors=1000,2000,3000,65535/40000,50000,60000,65535/7,8,9,65535
    ;;
geometry)
    # Scatter off (a regular grid, no random numbers), cubes of 10 in colour 2, the light moved.
    run CFilter3DGeometry geo.pam colors=1000,2000,3000,65535/40000,50000,60000,65535/7,8,9,65535 \
        click=3585 pick=3580:1 set=3581:10 pick=3589:2 set=3583:10 set=3590:-120 set=3594:200 ok
    ok "$(record 3580 1 10 2 10 0 5 -1018127296 -5536 -1 -1 -120 70 200)"
    same CFilter3DGeometry geo.pam type=1 size=10 colour-mode=2 density=10 scatter=0 ratio=5 \
        colour=40000,50000,60000,65535 light=-120,70,200
    # The picture's own colours: the solid colour stays black in the record.
    run CFilter3DGeometry geo0.pam click=3585 set=3581:12 ok
    ok "$(record 3580 0 12 0 5 0 5 0 -65536 -1 -1 -70 70 50)"
    same CFilter3DGeometry geo0.pam type=0 size=12 colour-mode=0 density=5 scatter=0 ratio=5
    ;;
*)
    fail "part $part"
    ;;
esac
exit 0
