#!/bin/sh
# Checks of app_probe filter-dialog for carpet up to wrinkles, emboss and shading: for each group the picture after
# OK against engine_probe filter with the same fields, and the recorded block against bytes
# written here.
#   added_dialog_checks.sh APP_PROBE ENGINE_PROBE strokes|colours|tones|matrix|blocks|pads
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

# Little-endian hex of int32 fields.
le32hex() { for v in "$@"; do printf '%02x%02x%02x%02x' $(($v & 255)) $(($v >> 8 & 255)) $(($v >> 16 & 255)) $(($v >> 24 & 255)); done; }

# run CLASS OUT ACTION...: the probe's lines in $work/out.txt, its exit in $code.
run() {
    class=$1 out=$2
    shift 2
    "$probe" filter-dialog "$class" "$work/in.pam" "$work/$out" "$@" >"$work/out.txt" 2>"$work/err.txt"
    code=$?
}
record() { grep -qx "record $(le32hex "$@")" "$work/out.txt"; }
same() { cmp -s "$work/$1" "$work/want.pam"; }

case $part in
strokes)
    # Blind: the size typed, the slats turned, previewed while edited.
    run CFilterBlind blind.pam click=3009 set=3792:12 set=3794:80 pick=3796:1 ok
    [ $code = 0 ] || fail "blind OK exits $code"
    record 3790 0 12 80 1 || fail "blind record"
    "$engine" filter CFilterBlind "$work/in.pam" "$work/want.pam" type=0 size=12 smoothing=80 direction=1 ||
        fail "engine_probe"
    same blind.pam || fail "blind differs from engine_probe"
    # Mesh and blind: typed sizes move the sliders on the size scale.
    run CFilterMesh mesh.pam pick=3810:1 set=3811:200 get=3812 click=3813 ok
    grep -qx "get 3812 100" "$work/out.txt" || fail "mesh 200 puts the slider at 100"
    record 3810 1 200 1 || fail "mesh record"
    run CFilterBlind blind2.pam set=3792:31 get=3793 cancel
    grep -qx "get 3793 76" "$work/out.txt" || fail "blind 31 puts the slider at 76"
    ;;
colours)
    # Neon light: the drawing colours reach the record, and the picture is the engine's.
    run CFilterNeonLight neon.pam colors=65535,0,0,65535/0,0,65535,65535/0,0,0,65535 set=3840:60 ok
    record 3840 60 20 65535 -65536 0 -1 || fail "neon record with the drawing colours"
    "$engine" filter CFilterNeonLight "$work/in.pam" "$work/want.pam" position=60 width=20 colors=65535,0,0/0,0,65535
    same neon.pam || fail "neon light differs from engine_probe"
    # A record kept from an earlier run keeps position and width but takes the new colours.
    store="$work/neon.dat"
    run CFilterNeonLight n1.pam "store=$store" colors=1,2,3,65535/4,5,6,65535/0,0,0,65535 set=3842:33 ok
    run CFilterNeonLight n2.pam "store=$store" colors=7,0,0,65535/0,0,0,65535/0,0,0,65535 get=3842 ok
    record 3840 50 20 7 -65536 0 -65536 || fail "neon reopens with its first record and new colours"
    ;;
tones)
    run CFilterMetallic metal.pam set=3850:25 set=3852:30 ok
    record 3850 20 30 || fail "metallic 25 gives 20"
    "$engine" filter CFilterMetallic "$work/in.pam" "$work/want.pam" degree=20 basePoint=30
    same metal.pam || fail "metallic differs from engine_probe"
    run CFilterColorQuantize quant.pam click=2958 pick=2956:3 pick=2957:1 ok
    # The keys step the method list through entries 1, 2 and 3: each a choice that previews.
    [ "$(grep -c '^preview$' "$work/out.txt")" = 5 ] || fail "every quantise choice previews"
    record 2965 3 1 || fail "quantise record"
    "$engine" filter CFilterColorQuantize "$work/in.pam" "$work/want.pam" method=3 dither=1
    same quant.pam || fail "colour quantise differs from engine_probe"
    run CFilterWrinkles wrinkles.pam set=3178:80 set=3182:0 set=3180:3 click=3351 ok
    record 3176 80 3 1 1 || fail "wrinkles record (type 0 gives 1)"
    "$engine" filter CFilterWrinkles "$work/in.pam" "$work/want.pam" strength=80 level=3 type=1 smooth=1
    same wrinkles.pam || fail "wrinkles differs from engine_probe"
    ;;
matrix)
    # A box blur with a negative offset: -10 takes 2570 off the 16-bit scale.
    run CFilterCustum box.pam click=3348 set=3345:25 set=3346:-10 ok
    set -- 3319 25 -10
    for i in $(seq 25); do set -- "$@" 1; done
    record "$@" || fail "custom matrix record"
    "$engine" filter CFilterCustum "$work/in.pam" "$work/want.pam" divisor=25 offset=-10 \
        weights=1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1
    same box.pam || fail "custom matrix differs from engine_probe"
    # Against a 5 x 5 mean minus 10 written here, on a flat grey.
    python3 - "$work/grey.pam" <<'PY' || fail "writing the grey"
import sys
head = "P7\nWIDTH 8\nHEIGHT 6\nDEPTH 4\nMAXVAL 255\nTUPLTYPE RGB_ALPHA\nENDHDR\n"
open(sys.argv[1], "wb").write(head.encode() + bytes([100, 150, 200, 255]) * 48)
PY
    "$engine" filter CFilterCustum "$work/grey.pam" "$work/grey_out.pam" divisor=25 offset=-10 \
        weights=1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1 || fail "custom matrix on grey"
    python3 - "$work/grey_out.pam" <<'PY' || fail "custom matrix offset on the grey"
import sys
data = open(sys.argv[1], "rb").read()
end = data.index(b"ENDHDR\n") + 7
head = data[:end].decode()
maxval = int(head.split("MAXVAL ")[1].split()[0])
width = 2 if maxval > 255 else 1
# A pixel whose 5 x 5 neighbourhood lies inside the picture.
at = (2 * 8 + 3) * 4 * width
px = data[end + at:end + at + 4 * width]
vals = [int.from_bytes(px[i * width:(i + 1) * width], "big") for i in range(4)]
want = [(c * 257 - 2570) * maxval // 65535 for c in (100, 150, 200)]
if [abs(v - w) <= 1 for v, w in zip(vals[:3], want)] != [True] * 3:
    sys.exit(f"got {vals}, want about {want}")
PY
    ;;
blocks)
    # Patchwork: radio, list, threshold and checks recorded as written here.
    run CFilterPatchwork patch.pam click=3110 set=3112:9 pick=3113:1 set=3318:30 click=3115 ok
    record 3108 1 9 1 30 0 1 || fail "patchwork record"
    "$engine" filter CFilterPatchwork "$work/in.pam" "$work/want.pam" type=1 size=9 mode=1 threshold=30 steady=1
    same patch.pam || fail "patchwork differs from engine_probe"
    run CFilterPatchwork p2.pam pick=3113:2 get=3318
    grep -qx "get 3318 50 disabled" "$work/out.txt" || fail "patchwork threshold disabled for the check pattern"
    run CFilterWinding wind.pam pick=3900:1 get=3904
    grep -qx "get 3904 32 disabled" "$work/out.txt" || fail "winding size disabled for type 2"
    ;;
pads)
    # Emboss: a press straight above the pad's centre points up.
    run CFilterEmboss emboss.pam click=3009 wait=250 drag=3208:50%,10% wait=250 ok
    record 3207 0 || fail "emboss record (up)"
    [ "$(grep -c '^preview$' "$work/out.txt")" = 2 ] || fail "emboss previews at the switch and after the drag"
    "$engine" filter CFilterEmboss "$work/in.pam" "$work/want.pam" direction=0
    same emboss.pam || fail "emboss differs from engine_probe"
    # Shading: below and right of the centre is the lower right light source.
    run CFilterLightAndShadow shade.pam set=3193:7 set=3195:80 drag=3196:80%,80% ok
    record 3191 7 80 2 || fail "shading record"
    "$engine" filter CFilterLightAndShadow "$work/in.pam" "$work/want.pam" height=7 strength=80 light=2
    same shade.pam || fail "shading differs from engine_probe"
    ;;
*)
    fail "part $part"
    ;;
esac
exit 0
