#!/bin/sh
# The thorn, curved-surface and mosaic commands through the probe:
#   filter_surface_checks.sh PROBE CHECK   (LUMICRAFT_ENV names the folder of the .moz files)
# curve: every mode on a coordinate ramp decodes to the independent model's source positions;
# mosaic: 8 x 8 squares equal ImageMagick's box scaling, uniform pictures stay uniform under every
# lattice (the shipped polygon shapes included); thorn: fresh-thread runs repeat; exits.
probe=$1
check=$2
here=$(dirname "$0")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() {
    echo "FAIL: $*"
    exit 1
}

case "$check" in
curve)
    python3 "$here/filter_surface_model.py" ramp "$work/ramp.pam" 80 60 || fail "ramp"
    while read -r mode tag keys; do
        # shellcheck disable=SC2086
        "$probe" filter CFilterCurve "$work/ramp.pam" "$work/out.pam" tag=$tag $keys ||
            fail "CFilterCurve tag=$tag $keys"
        # shellcheck disable=SC2086
        python3 "$here/filter_surface_model.py" check "$work/out.pam" "$mode" $keys ||
            fail "$mode $keys"
    done <<'CASES'
sphere 3000 type=0 strength=100
sphere 3000 type=1 strength=60
sphere 3000 type=2 strength=-40
sphere 3000 type=0 strength=-70
ripple 3001 count=3 strength=10
quarter 3002 corner=1 count=3 strength=10
quarter 3002 corner=3 count=1 strength=-25
zigzag 3003 count=3 angle=45
swirl 3004 angle=90
pipe 3005 direction=0 curvature=100 viewpoint=100
pipe 3005 direction=1 curvature=-50 viewpoint=-40
pipe 3005 direction=0 curvature=30 viewpoint=-60
raster 3006 background=1 vwave=1 hwave=1 vcount=3 vwidth=30 hcount=2 hwidth=20
CASES
    # The identities: strength 0, angle 0, no curvature nor viewpoint, no waves.
    for keys in "tag=3000 strength=0" "tag=3004 angle=0" "tag=3003 angle=0" \
        "tag=3005 curvature=0 viewpoint=0" "tag=3006 vwave=0 hwave=0"; do
        # shellcheck disable=SC2086
        "$probe" filter CFilterCurve "$work/ramp.pam" "$work/same.pam" $keys || fail "$keys"
        diff=$(compare -metric AE "$work/ramp.pam" "$work/same.pam" null: 2>&1)
        [ "$diff" = "0" ] || fail "$keys changed $diff pixels"
    done
    echo "curve: modes against the model, identities"
    ;;
mosaic)
    convert -size 96x64 xc: +noise Random -depth 16 -alpha off "$work/noise.ppm" || fail "convert"
    convert "$work/noise.ppm" -alpha on -depth 16 "$work/noise.pam"
    "$probe" filter CFilterMozaic "$work/noise.pam" "$work/mozaic.pam" mode=0 first=8 second=8 ||
        fail "CFilterMozaic squares"
    convert "$work/noise.ppm" -scale 12.5% -scale 800% -depth 16 "$work/magick.ppm"
    convert "$work/mozaic.pam" -alpha off -depth 16 "$work/mozaic.ppm"
    worst=$(compare -metric PAE "$work/mozaic.ppm" "$work/magick.ppm" null: 2>&1 | cut -d' ' -f1)
    [ "$worst" -le 1 ] 2>/dev/null || fail "8 x 8 squares differ from ImageMagick by $worst"
    convert -size 150x110 xc:'rgb(30%,60%,20%)' -alpha on -depth 16 "$work/flat.pam"
    for keys in "mode=0 first=8 second=20 phase=1" "mode=1 first=9" "mode=2 first=7 rotate=1" \
        "mode=3 first=5 phase=1" "mode=4 first=6" "mode=5 first=2 second=20" \
        "mode=5 first=7 second=31" "mode=5 first=26 second=40 rotate=1"; do
        # shellcheck disable=SC2086
        "$probe" filter CFilterMozaic "$work/flat.pam" "$work/out.pam" $keys || fail "$keys"
        diff=$(compare -metric AE "$work/flat.pam" "$work/out.pam" null: 2>&1)
        [ "$diff" = "0" ] || fail "$keys changed $diff pixels of a uniform picture"
    done
    # Gradation cells shade a uniform picture; without the shape files they fall back to squares.
    "$probe" filter CFilterMozaic "$work/flat.pam" "$work/grad.pam" mode=6 first=1 second=24 ||
        fail "gradation"
    diff=$(compare -metric AE "$work/flat.pam" "$work/grad.pam" null: 2>&1)
    [ "$diff" != "0" ] || fail "gradation cells left no shade"
    LUMICRAFT_ENV="$work/none" "$probe" filter CFilterMozaic "$work/flat.pam" "$work/fb.pam" \
        mode=6 first=1 second=24 || fail "gradation fallback"
    diff=$(compare -metric AE "$work/flat.pam" "$work/fb.pam" null: 2>&1)
    [ "$diff" = "0" ] || fail "the fallback shape changed $diff pixels of a uniform picture"
    echo "mosaic: squares against ImageMagick, uniform pictures, shapes and fallback"
    ;;
thorn)
    convert -size 100x80 gradient:red-blue -alpha on -depth 16 "$work/in.pam" || fail "convert"
    "$probe" filter CFilterThorn "$work/in.pam" "$work/a.pam" size=16 direction=2 thread=1 ||
        fail "thorn"
    "$probe" filter CFilterThorn "$work/in.pam" "$work/b.pam" size=16 direction=2 thread=1
    cmp -s "$work/a.pam" "$work/b.pam" || fail "fresh-thread runs differ"
    "$probe" filter CFilterThorn "$work/in.pam" "$work/c.pam" size=16 direction=2 rand=99
    cmp -s "$work/a.pam" "$work/c.pam" && fail "another random state gave the same thorns"
    echo "thorn: fresh-thread runs repeat"
    ;;
exits)
    convert -size 20x20 xc:white -alpha on -depth 16 "$work/in.pam"
    for args in "CFilterThorn 3184" "CFilterCurve 3007" "CFilterMozaic 3088"; do
        set -- $args
        "$probe" filter "$1" "$work/in.pam" "$work/x.pam" tag="$2" 2>/dev/null
        [ $? -eq 3 ] || fail "$args: want 3"
    done
    printf '\270\013\000\000\001\000\000\000\005\000\000\000' > "$work/c12.bin"  # tag 3000, 12 bytes
    "$probe" filter CFilterCurve "$work/in.pam" "$work/x.pam" record="$work/c12.bin" ||
        fail "a 12-byte sphere record"
    printf '\272\013\000\000\001\000\000\000\005\000\000\000' > "$work/q12.bin"  # tag 3002, 12 bytes
    "$probe" filter CFilterCurve "$work/in.pam" "$work/x.pam" record="$work/q12.bin" 2>/dev/null
    [ $? -eq 3 ] || fail "a 12-byte quarter-ripple record: want 3"
    "$probe" filter CFilterCurve "$work/in.pam" "$work/x.pam" tag=3004 count=3 2>/dev/null
    [ $? -ne 0 ] || fail "a key of another mode was taken"
    echo "exits: other tags, record sizes, keys"
    ;;
*)
    fail "unknown check $check"
    ;;
esac
