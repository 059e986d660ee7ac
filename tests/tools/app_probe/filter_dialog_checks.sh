#!/bin/sh
# Checks of app_probe filter-dialog: the picture after OK against engine_probe filter with the
# same fields, the recorded block against bytes written here, Cancel after a preview, the
# record kept in the store at OK and a stored block out of range, the exits; with `tools`, the
# minimum of brightness against ImageMagick's erosion.
#   filter_dialog_checks.sh APP_PROBE ENGINE_PROBE engine|choices|lists|scroll|preview|store|exits|tools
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

# Little-endian hex of int32 fields, and of a single's bits.
le32hex() { printf '%02x%02x%02x%02x' $(($1 & 255)) $(($1 >> 8 & 255)) $(($1 >> 16 & 255)) $(($1 >> 24 & 255)); }
floathex() { python3 -c "import struct,sys; print(struct.pack('<f', float(sys.argv[1])).hex())" "$1"; }

# run CLASS OUT ACTION...: the probe's lines in $work/out.txt, its exit in $code.
run() {
    class=$1 out=$2
    shift 2
    "$probe" filter-dialog "$class" "$work/in.pam" "$work/$out" "$@" >"$work/out.txt" 2>"$work/err.txt"
    code=$?
}
lines() { grep -c "^$1\$" "$work/out.txt"; }

case $part in
engine)
    # Each family: typed with the preview off, and previewed while edited.
    run CFilterPostalization ok.pam set=3161:4 ok
    [ $code = 0 ] || fail "posterisation OK exits $code"
    grep -qx "record $(le32hex 3159)$(le32hex 4)" "$work/out.txt" || fail "posterisation record"
    [ "$(lines preview)" = 1 ] || fail "OK with the preview off runs once"
    "$engine" filter CFilterPostalization "$work/in.pam" "$work/want.pam" levels=4 || fail "engine_probe"
    cmp -s "$work/ok.pam" "$work/want.pam" || fail "posterisation differs from engine_probe"

    run CFilterShadingGauss gauss.pam click=3009 set=3280:3.5 ok
    grep -qx "record $(le32hex 3278)$(floathex 3.5)$(le32hex 2)" "$work/out.txt" ||
        fail "Gaussian record"
    "$engine" filter CFilterShadingGauss "$work/in.pam" "$work/want.pam" radius=3.5
    cmp -s "$work/gauss.pam" "$work/want.pam" || fail "Gaussian differs from engine_probe"

    run CFilterMinOfLight min.pam set=3142:3 ok
    "$engine" filter CFilterMinOfLight "$work/in.pam" "$work/want.pam" range=3
    cmp -s "$work/min.pam" "$work/want.pam" || fail "minimum differs from engine_probe"

    # Radio pairs: odd lines kept, the others copied.
    run CFilterInterlace lace.pam click=3145 click=3147 ok
    grep -qx "record $(le32hex 3143)$(le32hex 1)$(le32hex 1)" "$work/out.txt" || fail "interlace record"
    "$engine" filter CFilterInterlace "$work/in.pam" "$work/want.pam" base=1 method=1
    cmp -s "$work/lace.pam" "$work/want.pam" || fail "interlace differs from engine_probe"

    run CFilterSharpEdge sharp.pam set=3299:9 get=3299 ok
    grep -qx "get 3299 9" "$work/out.txt" || fail "the sharp-edges edit keeps what was typed"
    grep -qx "record $(le32hex 3297)$(le32hex 7)" "$work/out.txt" || fail "sharp edges 9 gives 7"
    ;;
choices)
    # A list entry picked with the keys, radio buttons and a check box.
    run CFilterOutlineSampling outline.pam pick=3301:4 get=3301 ok
    grep -qx "get 3301 4" "$work/out.txt" || fail "the outline list"
    "$engine" filter CFilterOutlineSampling "$work/in.pam" "$work/want.pam" type=4
    cmp -s "$work/outline.pam" "$work/want.pam" || fail "outline extraction differs from engine_probe"
    run CFilterSolarization solar.pam click=3252 ok
    "$engine" filter CFilterSolarization "$work/in.pam" "$work/want.pam" mode=1
    cmp -s "$work/solar.pam" "$work/want.pam" || fail "solarisation differs from engine_probe"
    run CFilterScratchnoise noise.pam click=3128 click=3129 ok
    grep -qx "record $(le32hex 3126)$(le32hex 1)$(le32hex 1)" "$work/out.txt" || fail "scratch-noise record"
    "$engine" filter CFilterScratchnoise "$work/in.pam" "$work/want.pam" direction=1 correct=1
    cmp -s "$work/noise.pam" "$work/want.pam" || fail "scratch-noise removal differs from engine_probe"
    ;;
lists)
    # A slider with a list.
    run CFilterNichi nichi.pam set=3573:90 pick=3574:6 get=3573 ok
    grep -qx "get 3573 90 disabled" "$work/out.txt" || fail "two-tone threshold disabled for dither"
    "$engine" filter CFilterNichi "$work/in.pam" "$work/want.pam" threshold=90 method=6
    cmp -s "$work/nichi.pam" "$work/want.pam" || fail "two-tone differs from engine_probe"
    run CFilterNoise noise.pam set=3132:30 pick=3133:1 ok
    "$engine" filter CFilterNoise "$work/in.pam" "$work/want.pam" density=30 color=1
    cmp -s "$work/noise.pam" "$work/want.pam" || fail "add noise differs from engine_probe"

    run CFilterTwist twist.pam set=3103:7 pick=3104:1 ok
    "$engine" filter CFilterTwist "$work/in.pam" "$work/want.pam" size=7 direction=1
    cmp -s "$work/twist.pam" "$work/want.pam" || fail "twist differs from engine_probe"
    run CFilterThorn thorn.pam set=3185:12 set=3187:250 pick=3188:1 get=3187 ok
    grep -qx "record $(le32hex 3183)$(le32hex 12)$(le32hex 100)$(le32hex 1)" "$work/out.txt" ||
        fail "thorn record (strength 250 gives 100)"
    "$engine" filter CFilterThorn "$work/in.pam" "$work/want.pam" size=12 strength=100 direction=1
    cmp -s "$work/thorn.pam" "$work/want.pam" || fail "thorn differs from engine_probe"
    ;;
scroll)
    # Scroll: the drawing colours reach the record at each opening, though the store's record
    # (kept at the first opening only) holds the first run's.
    store="$work/scroll.dat"
    run CFilterScroll s1.pam "store=$store" colors=1,2,3,65535/4,5,6,65535/7,8,9,65535 set=3150:5 ok
    grep -qx "record $(le32hex 3148)$(le32hex 5)$(le32hex 0)$(le32hex 0)$(le32hex 131073)$(le32hex -65533)$(le32hex 327684)$(le32hex -65530)$(le32hex 524295)$(le32hex -65527)" \
        "$work/out.txt" || fail "scroll record with the drawing colours"
    run CFilterScroll s2.pam "store=$store" colors=10,0,0,65535/0,0,0,0/0,0,0,0 get=3150 ok
    grep -qx "get 3150 0" "$work/out.txt" || fail "scroll reopens with its first opening's record"
    grep -qx "record $(le32hex 3148)$(le32hex 0)$(le32hex 0)$(le32hex 0)$(le32hex 10)$(le32hex -65536)$(le32hex 0)$(le32hex 0)$(le32hex 0)$(le32hex 0)" \
        "$work/out.txt" || fail "scroll takes the new drawing colours"
    ;;
preview)
    # The thumb (at 16, near the left end) dragged to the right end: one preview, at the release.
    run CFilterPostalization drag.pam click=3009 drag=3160:8,5/50%,5/100%,5 get=3161 ok
    [ "$(lines preview)" = 2 ] || fail "a drag previews once"
    grep -qx "get 3161 255" "$work/out.txt" || fail "the edit follows the thumb"
    "$engine" filter CFilterPostalization "$work/in.pam" "$work/want.pam" levels=255
    cmp -s "$work/drag.pam" "$work/want.pam" || fail "the previewed run differs"

    # Cancel after previews: the layer's bytes as a run that changed nothing.
    run CFilterPostalization none.pam cancel
    run CFilterPostalization cancel.pam click=3009 set=3161:3 cancel
    [ $code = 3 ] || fail "Cancel exits $code"
    tail -n 1 "$work/out.txt" | grep -qx takeback || fail "Cancel takes the preview back"
    cmp -s "$work/none.pam" "$work/cancel.pam" || fail "Cancel left the layer changed"
    ;;
store)
    store="$work/store.dat"
    run CFilterPostalization a.pam "store=$store" set=3161:40 ok
    run CFilterPostalization a.pam "store=$store" set=3161:99 cancel
    run CFilterPostalization a.pam "store=$store" get=3161 cancel
    grep -qx "get 3161 40" "$work/out.txt" || fail "reopening shows the last OK's record"
    # A stored block out of the dialog's range (300 levels) is refused: the defaults show.
    { printf "Corvane\0vqz\0\0\0\0\0\001\000"; head -c 14 /dev/zero
      python3 -c "import struct,sys; sys.stdout.buffer.write(struct.pack('<6i', 1, 247, 0, 0, 8, 3159) + struct.pack('<i', 300))"
    } >"$work/bad.dat"
    run CFilterPostalization a.pam "store=$work/bad.dat" get=3161 cancel
    grep -qx "get 3161 16" "$work/out.txt" || fail "a stored block out of range is refused"
    ;;
exits)
    run CFilterPostalization a.pam get=3161
    [ $code = 3 ] || fail "without OK or Cancel exits $code"
    run CFilterPostalization a.pam set=9999:3 ok
    [ $code = 1 ] || fail "an action that cannot be done exits $code"
    run CFilterNoSuchThing a.pam ok
    [ $code = 1 ] || fail "an unknown class exits $code"
    run CFilterPostalization a.pam get=1 get=3009 "grab=$work/dialog.png" cancel
    grep -qx "get 3009 0" "$work/out.txt" || fail "the preview box starts unchecked"
    grep -q "^get 1 [0-9]* [0-9]*\$" "$work/out.txt" || fail "a button's size"
    [ -s "$work/dialog.png" ] || fail "grab"
    ;;
tools)
    command -v convert >/dev/null && command -v compare >/dev/null || exit 77
    run CFilterMinOfLight min.pam set=3142:3 ok
    convert "$work/in.pam" -morphology Erode Square:3 -depth 16 "$work/erode.pam" || fail "convert"
    ae=$(compare -metric AE "$work/min.pam" "$work/erode.pam" null: 2>&1 | awk '{ print $1 }')
    [ "$ae" = 0 ] || fail "minimum of brightness 3 differs from Erode Square:3 ($ae)"
    run CFilterScroll roll.pam set=3150:37 set=3152:-20 pick=3153:1 ok
    convert "$work/in.pam" -roll +37-20 -depth 16 "$work/rolled.pam" || fail "convert -roll"
    ae=$(compare -metric AE "$work/roll.pam" "$work/rolled.pam" null: 2>&1 | awk '{ print $1 }')
    [ "$ae" = 0 ] || fail "scroll 37, -20 repeated differs from -roll +37-20 ($ae)"
    ;;
*)
    fail "part $part"
    ;;
esac
exit 0
