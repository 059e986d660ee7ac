#!/bin/sh
# Checks of engine_probe filter FilterPSPlugin with the test plug-ins: the invert entry against
# ImageMagick's -negate (whole picture, and inside a selection only), a plug-in error leaves OUT
# equal to IN with "plugin-error N" on stderr and exit 0, a file that is no module is refused.
#   probe_checks.sh PROBE PLUGIN_DIR
set -u
probe=$1
plugins=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

fail() { echo "FAIL: $*" >&2; exit 1; }
same() {
    ae=$(compare -metric AE "$1" "$2" null: 2>&1 | awk '{ print $1 }')
    [ "$ae" = "0" ]
}

# 150 x 100 (not whole tiles of 128), 8 bits a sample.
convert -seed 5 -size 150x100 plasma:red-blue -depth 8 "$work/in.pam" || fail "convert in"
convert "$work/in.pam" -depth 16 "$work/in16.pam" || fail "convert in16"
convert "$work/in.pam" -negate "$work/neg.pam" || fail "convert negate"

"$probe" filter FilterPSPlugin "$work/in.pam" "$work/out.pam" plugin="$plugins/invert.8bf" ||
    fail "invert"
convert "$work/neg.pam" -depth 16 "$work/want.pam" || fail "convert want"
same "$work/out.pam" "$work/want.pam" || fail "invert differs from -negate"

# A selection of a rectangle: inverted inside, untouched outside.
convert -size 150x100 xc:black -fill white -draw "rectangle 20,10 99,59" -depth 8 \
    "$work/sel.pgm" && convert "$work/sel.pgm" -depth 8 "pam:$work/sel.pam" || fail "selection"
"$probe" filter FilterPSPlugin "$work/in.pam" "$work/outsel.pam" plugin="$plugins/invert.8bf" \
    entry=0 sel="$work/sel.pam" || fail "invert through the selection"
convert "$work/in.pam" "$work/neg.pam" "$work/sel.pgm" -composite -depth 16 "$work/wantsel.pam" ||
    fail "convert composite"
same "$work/outsel.pam" "$work/wantsel.pam" || fail "invert through the selection differs"

# The plug-in cancels in its dialog: exit 0, the error on stderr, OUT = IN.
"$probe" filter FilterPSPlugin "$work/in.pam" "$work/cancel.pam" plugin="$plugins/cancel.8bf" \
    2>"$work/err.txt" || fail "a plug-in error must exit 0"
grep -q '^plugin-error -128$' "$work/err.txt" || fail "no plugin-error line: $(cat "$work/err.txt")"
same "$work/cancel.pam" "$work/in16.pam" || fail "OUT differs from IN after a plug-in error"

# Not a module: refused as an unknown value.
"$probe" filter FilterPSPlugin "$work/in.pam" "$work/x.pam" plugin="$work/in.pam" 2>/dev/null
[ $? -eq 3 ] || fail "a file that is no module must be refused"
echo "engine_probe filter FilterPSPlugin: all checks passed"
