#!/bin/sh
# The tile, twist, patchwork, beads and circle commands through the probe:
#   filter_solid_checks.sh PROBE CHECK
# twist: a half turn twice gives the picture back, uniform pictures stay uniform; tile: no
# movement over a kept background changes nothing, seed= repeats a run; patchwork, bead, circle:
# random pictures against the independent models of filter_solid_model.py (within 1); exits.
probe=$1
check=$2
here=$(dirname "$0")
model="$here/filter_solid_model.py"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() {
    echo "FAIL: $*"
    exit 1
}
same() {
    diff=$(compare -metric AE "$1" "$2" null: 2>&1)
    [ "$diff" = "0" ]
}

case "$check" in
twist)
    python3 "$model" noise "$work/noise.pam" 48 36 1 || fail "noise"
    "$probe" filter CFilterTwist "$work/noise.pam" "$work/half.pam" size=12 direction=1 ||
        fail "twist"
    same "$work/noise.pam" "$work/half.pam" && fail "a half turn changed nothing"
    "$probe" filter CFilterTwist "$work/half.pam" "$work/back.pam" size=12 direction=1
    same "$work/noise.pam" "$work/back.pam" || fail "two half turns differ from the picture"
    # Cells wholly inside the picture: a partial cell turns in what lies beyond the layer.
    convert -size 63x63 xc:'rgb(30%,60%,20%)' -alpha on -depth 16 "$work/flat.pam"
    for keys in "size=7 direction=0" "size=9 direction=2" "size=21 direction=3 rand=7"; do
        # shellcheck disable=SC2086
        "$probe" filter CFilterTwist "$work/flat.pam" "$work/out.pam" $keys || fail "$keys"
        same "$work/flat.pam" "$work/out.pam" || fail "$keys changed a uniform picture"
    done
    echo "twist: half turns, uniform pictures"
    ;;
tile)
    python3 "$model" noise "$work/noise.pam" 64 48 2 || fail "noise"
    for shape in 0 1 2 3; do
        "$probe" filter CFilterTile "$work/noise.pam" "$work/out.pam" shape=$shape size=9 move=0 \
            background=1 || fail "shape $shape"
        same "$work/noise.pam" "$work/out.pam" || fail "shape $shape without movement changed"
    done
    "$probe" filter CFilterTile "$work/noise.pam" "$work/a.pam" shape=3 size=12 move=80 seed=5 \
        background=5 colors=1,2,3,65535/4,5,6,65535/7,8,9,65535 || fail "tile seed=5"
    "$probe" filter CFilterTile "$work/noise.pam" "$work/b.pam" shape=3 size=12 move=80 seed=5 \
        background=5 colors=1,2,3,65535/4,5,6,65535/7,8,9,65535
    cmp -s "$work/a.pam" "$work/b.pam" || fail "the same seed gave other tiles"
    "$probe" filter CFilterTile "$work/noise.pam" "$work/c.pam" shape=3 size=12 move=80 seed=6 \
        background=5 colors=1,2,3,65535/4,5,6,65535/7,8,9,65535
    cmp -s "$work/a.pam" "$work/c.pam" && fail "another seed gave the same tiles"
    echo "tile: unmoved shapes keep the picture, seeds repeat"
    ;;
models)
    python3 "$model" noise "$work/noise.pam" 61 47 3 || fail "noise"
    while read -r class name keys args; do
        keys=$(echo "$keys" | tr ',' ' ')
        # shellcheck disable=SC2086
        "$probe" filter "$class" "$work/noise.pam" "$work/out.pam" $keys || fail "$class $keys"
        # shellcheck disable=SC2086
        python3 "$model" "$name" "$work/noise.pam" "$work/out.pam" $args || fail "$class $keys"
    done <<'CASES'
CFilterBead bead size=9,transparent=0,texture=0 9 0 0
CFilterBead bead size=16,transparent=1,texture=1 16 1 1
CFilterBead bead size=4,transparent=0,texture=1 4 0 1
CFilterCircle circle size=9,enlarge=2 9 2
CFilterCircle circle size=16,enlarge=1 16 1
CFilterCircle circle size=12,enlarge=5 12 5
CFilterPatchwork patchwork type=0,size=8,mode=2,steady=1 8 2
CFilterPatchwork patchwork type=0,size=12,mode=0,steady=1,threshold=50 12 0
CASES
    echo "models: beads, circles and patchwork squares within 1"
    ;;
exits)
    convert -size 20x20 xc:white -alpha on -depth 16 "$work/in.pam"
    for args in "CFilterTile 3089" "CFilterTwist 3088" "CFilterPatchwork 3109" \
        "CFilterBead 3121" "CFilterCircle 3117"; do
        set -- $args
        "$probe" filter "$1" "$work/in.pam" "$work/x.pam" tag="$2" 2>/dev/null
        [ $? -eq 3 ] || fail "$args: want 3"
    done
    printf '\035\014\000' > "$work/short.bin"  # 3 bytes
    "$probe" filter CFilterTwist "$work/in.pam" "$work/x.pam" record="$work/short.bin" 2>/dev/null
    [ $? -eq 3 ] || fail "a 3-byte twist record: want 3"
    printf '\035\014\000\000\012\000\000\000\001\000\000\000' > "$work/twist.bin"  # 3101, 10, 1
    "$probe" filter CFilterTwist "$work/in.pam" "$work/x.pam" record="$work/twist.bin" ||
        fail "a 12-byte twist record"
    "$probe" filter CFilterTile "$work/in.pam" "$work/x.pam" colors=1,2,3 2>/dev/null
    [ $? -ne 0 ] || fail "a short colour list was taken"
    "$probe" filter CFilterBead "$work/in.pam" "$work/x.pam" enlarge=2 2>/dev/null
    [ $? -ne 0 ] || fail "a key of another command was taken"
    echo "exits: other tags, record sizes, keys"
    ;;
*)
    fail "unknown check $check"
    ;;
esac
