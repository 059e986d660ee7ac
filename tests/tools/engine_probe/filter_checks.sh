#!/bin/sh
# Checks of engine_probe filter: FilterNega against ImageMagick's -negate on a 16-bit picture with
# varied opacity (every sample exact), twice restores the input exactly, the archive round trip
# gives the same output, and the exit codes.
#   filter_checks.sh PROBE CHECK      CHECK: negate | exits
set -u
probe=$1
check=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

fail() { echo "FAIL: $*" >&2; exit 1; }

# 150 x 90 (not whole tiles), 16 bits a sample, opacity from a second plasma (never 0).
convert -seed 3 -size 150x90 plasma:red-blue -depth 16 "$work/rgb.pam" || fail "convert rgb"
convert -seed 4 -size 150x90 plasma:gray -colorspace gray -level 1%,100% -depth 16 \
    "$work/alpha.pgm" || fail "convert alpha"
convert "$work/rgb.pam" "$work/alpha.pgm" -alpha off -compose copy-opacity -composite \
    -depth 16 "$work/in.pam" || fail "convert in"

same() {
    ae=$(compare -metric AE "$1" "$2" null: 2>&1 | awk '{ print $1 }')
    [ "$ae" = "0" ]
}

case $check in
negate)
    convert "$work/in.pam" -channel RGB -negate +channel -depth 16 "$work/want.pam" ||
        fail "convert -negate"
    "$probe" filter FilterNega "$work/in.pam" "$work/got.pam" || fail "filter FilterNega"
    same "$work/got.pam" "$work/want.pam" || fail "FilterNega differs from -negate"
    "$probe" filter FilterNega "$work/got.pam" "$work/back.pam" || fail "second FilterNega"
    same "$work/back.pam" "$work/in.pam" || fail "FilterNega twice does not restore the input"
    for level in 0 1 2; do
        "$probe" filter FilterNega "$work/in.pam" "$work/arc.pam" archive=$level \
            dump="$work/nega$level.bin" || fail "archive=$level"
        same "$work/arc.pam" "$work/want.pam" || fail "archive=$level changes the output"
    done
    # Level 0: 4 + 11 name bytes + 4 + 9-byte head + marker.
    [ "$(wc -c < "$work/nega0.bin")" -eq 32 ] || fail "level-0 form is not 32 bytes"
    echo "negate: exact against -negate, twice restores, archives rebuild"
    ;;
exits)
    "$probe" filter FilterNega "$work/in.pam"; [ $? -eq 1 ] || fail "missing OUT: want 1"
    "$probe" filter FilterNope "$work/in.pam" "$work/x.pam"; [ $? -eq 3 ] || fail "class: want 3"
    "$probe" filter FilterNega "$work/in.pam" "$work/x.pam" colour=1; [ $? -eq 3 ] ||
        fail "key: want 3"
    "$probe" filter FilterNega "$work/missing.pam" "$work/x.pam"; [ $? -eq 1 ] ||
        fail "no input: want 1"
    "$probe" filter FilterDigit "$work/in.pam" "$work/x.pam" levels=4 || fail "FilterDigit"
    echo "exits: 1 usage or I/O, 3 unknown class or key"
    ;;
*) fail "unknown check $check" ;;
esac
