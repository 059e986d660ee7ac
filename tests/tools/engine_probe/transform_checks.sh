#!/bin/sh
# Checks of engine_probe's transform subcommand against ImageMagick: on opaque pictures the
# quarter turns and mirrors must equal -rotate 90|180|270, -flip and -flop pixel for pixel.
#   transform_checks.sh PROBE CASE
set -u
probe=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

fail() { echo "FAIL: $*" >&2; exit 1; }

# An opaque picture of W x H with 8-bit samples (the probe widens them by 257).
picture() {  # W H OUT
    convert -size "$1x$2" -seed 11 plasma:fractal -alpha opaque -depth 8 "PAM:$3" ||
        fail "ImageMagick made no picture"
}

# The probe's result equals ImageMagick's at every pixel, colour and alpha.
same_as_magick() {  # OP MAGICK_ARGS...
    op=$1
    shift
    for size in "130 70" "128 192" "64 64"; do
        set -- $size "$@"
        picture "$1" "$2" "$work/in.pam"
        shift 2
        "$probe" transform "$op" "$work/in.pam" "$work/ours.pam" || fail "$op exited $?"
        convert "$work/in.pam" "$@" -depth 16 "PAM:$work/theirs.pam" || fail "convert $*"
        diff=$(compare -metric AE "$work/ours.pam" "$work/theirs.pam" null: 2>&1)
        [ "$diff" = "0" ] || fail "$op on $size: $diff pixels differ from convert $*"
    done
}

case $2 in
turns)
    same_as_magick turn:1 -rotate 90
    same_as_magick turn:2 -rotate 180
    same_as_magick turn:3 -rotate 270
    same_as_magick turn:-1 -rotate 270
    ;;
mirrors)
    same_as_magick mirror-tb -flip
    same_as_magick mirror-lr -flop
    ;;
rotate)
    # 64 x 64 turned by 45 degrees spans a 91 x 91 canvas; its centre stays opaque.
    picture 64 64 "$work/in.pam"
    "$probe" transform rotate:45 "$work/in.pam" "$work/out.pam" || fail "rotate exited $?"
    size=$(identify -format '%w %h' "$work/out.pam")
    [ "$size" = "91 91" ] || fail "rotate:45 gave $size"
    alpha=$(convert "$work/out.pam" -format '%[fx:int(65535*p{45,45}.a+0.5)] %[fx:p{0,0}.a]' info:)
    [ "$alpha" = "65535 0" ] || fail "rotate:45 alpha at the centre and corner: $alpha"
    ;;
exits)
    picture 8 8 "$work/in.pam"
    "$probe" transform spin "$work/in.pam" "$work/out.pam" 2>/dev/null
    [ $? -eq 1 ] || fail "an unknown operation must exit 1"
    "$probe" transform distort:1,2,3 "$work/in.pam" "$work/out.pam" 2>/dev/null
    [ $? -eq 1 ] || fail "a short quad must exit 1"
    "$probe" transform turn:1 "$work/missing.pam" "$work/out.pam" 2>/dev/null
    [ $? -eq 1 ] || fail "a missing input must exit 1"
    "$probe" transform turn:1 "$work/in.pam" "$work/no/such/out.pam" 2>/dev/null
    [ $? -eq 1 ] || fail "an unwritable output must exit 1"
    ;;
*)
    fail "unknown case $2"
    ;;
esac
echo "transform $2: ok"
