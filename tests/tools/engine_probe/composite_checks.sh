#!/bin/sh
# Checks of engine_probe composite against ImageMagick's compose operators on opaque pictures:
# mode 2 is -compose multiply, mode 4 -compose screen, each sample within one unit of 65535.
#   composite_checks.sh PROBE MODE
set -u
probe=$1
mode=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

fail() { echo "FAIL: $*" >&2; exit 1; }

case $mode in
2) op=multiply ;;
4) op=screen ;;
*) fail "no ImageMagick operator for mode $mode" ;;
esac

# Two opaque pictures, not a multiple of 64 in size, at 8 and at 16 bits a sample.
convert -seed 5 -size 150x90 plasma:red-blue -alpha opaque -depth 8 "$work/below.pam" ||
    fail "convert below"
convert -seed 9 -size 150x90 plasma:yellow-green -alpha opaque -depth 16 "$work/layer.pam" ||
    fail "convert layer"
# 8-bit planes keep a sample's high byte: at depth 8 the layer is given at 8 bits as well.
convert "$work/layer.pam" -depth 8 "$work/layer8.pam" || fail "convert layer8"
for depth in 16 8; do
    layer=$work/layer.pam
    [ $depth -eq 8 ] && layer=$work/layer8.pam
    convert "$work/below.pam" "$layer" -compose $op -composite -depth 16 "$work/want.pam" ||
        fail "convert -compose $op"
    "$probe" composite mode=$mode depth=$depth "$work/below.pam" "$layer" "$work/got.pam" ||
        fail "composite mode=$mode depth=$depth"
    # Peak absolute error in units of 65535 (compare prints "units (fraction)").
    peak=$(compare -metric PAE "$work/got.pam" "$work/want.pam" null: 2>&1 | awk '{ print $1 }')
    [ -n "$peak" ] || fail "compare gave nothing"
    awk -v p="$peak" 'BEGIN { exit !(p <= 1) }' ||
        fail "mode $mode depth $depth: peak difference $peak"
done
echo "mode $mode: within 1 of -compose $op"
