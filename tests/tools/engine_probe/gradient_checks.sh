#!/bin/sh
# engine_probe gradient against values worked out by hand, read back with ImageMagick.
#   gradient_checks.sh PROBE WORKDIR
set -eu
probe=$1
work=$2
mkdir -p "$work"

# The 16-bit channel (r, g, b or a) of pixel x,y.
sample() {
    convert "$1" -format "%[fx:int(65535*p{$2,$3}.$4+0.5)]" info:
}
expect() {
    if [ "$1" != "$2" ]; then
        echo "$3: got $1, want $2" >&2
        exit 1
    fi
}
within() {
    if [ "$1" -lt "$2" ] || [ "$1" -gt "$3" ]; then
        echo "$4: got $1, want $2 to $3" >&2
        exit 1
    fi
}

# Linear from black at x = 0 to white at x = 100 over 200 columns: white from 100 on, half way
# at 50 (ramp column 256 of 512: 256 to 257 x 65535 / 511), opaque everywhere.
linear=$work/linear.pam
"$probe" gradient smooth=0 linear 0,0 100,0 0,0,0 65535,65535,65535 rgb 200x4 "$linear"
expect "$(sample "$linear" 150 3 r)" 65535 "linear beyond the end"
expect "$(sample "$linear" 100 0 g)" 65535 "linear at the end"
within "$(sample "$linear" 50 1 b)" 32831 32960 "linear half way"
within "$(sample "$linear" 0 2 r)" 0 128 "linear at the start"
expect "$(sample "$linear" 7 2 a)" 65535 "linear opacity"

# Circular in HSV from red to blue: red at the centre (the ramp's first column lies a little
# along the way), blue outside the radius, magenta (the short way round the hue circle) half way.
circle=$work/circle.pam
"$probe" gradient smooth=0 circular 50,50 90,50 65535,0,0 0,0,65535 hsv 100x100 "$circle"
expect "$(sample "$circle" 50 50 r)" 65535 "circle centre red"
within "$(sample "$circle" 50 50 b)" 0 300 "circle centre blue"
expect "$(sample "$circle" 95 95 b)" 65535 "circle outside"
within "$(sample "$circle" 70 50 r)" 64000 65535 "circle half way red"
expect "$(sample "$circle" 70 50 b)" 65535 "circle half way blue"
expect "$(sample "$circle" 70 50 g)" 0 "circle half way green"

# Usage errors exit 1.
for args in "bogus 0,0 1,1 0,0,0 1,1,1 rgb 2x2 $work/x.pam" \
    "linear 0,0 1,1 0,0,0 1,1,1 rgb 0x2 $work/x.pam" \
    "linear 0,0 1,1 0,0 1,1,1 rgb 2x2 $work/x.pam" \
    "linear 0,0 1,1 0,0,0 1,1,1 cmy 2x2 $work/x.pam" \
    "linear 0,0 1,1 0,0,0 1,1,1 rgb 2x2"; do
    # shellcheck disable=SC2086
    if "$probe" gradient $args 2>/dev/null; then status=0; else status=$?; fi
    expect "$status" 1 "exit for: $args"
done
echo ok
