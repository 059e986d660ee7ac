#!/bin/sh
# Checks of engine_probe's histogram subcommand against ImageMagick: the counts of a grey image
# (R = G = B, so the grey (76 R + 151 G + 29 B) >> 8 of the widened samples falls in the bin of
# the byte) must equal ImageMagick's count of each grey level.
#   region_checks.sh PROBE CASE       exits 77 (skipped) without ImageMagick
set -u
probe=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
command -v convert > /dev/null || exit 77

fail() { echo "FAIL: $*" >&2; exit 1; }

# ImageMagick's histogram as "BIN COUNT" lines, sorted by bin.
im_counts() {
    convert "$1" -format %c histogram:info:- |
        sed -n 's/^ *\([0-9]*\): *(\([0-9]*\),.*/\2 \1/p' | sort -n -k1,1
}
# The probe's histogram H as "BIN COUNT" lines.
probe_counts() {  # file histogram [options]
    f=$1; h=$2; shift 2
    "$probe" histogram "$@" "$f" > "$work/out" || fail "probe on $f"
    awk -v h="$h" '$1 == h && NF == 3 { print $2, $3 }' "$work/out" | sort -n -k1,1
}

case $2 in
histogram)
    convert -size 70x50 gradient:black-white -depth 8 -type TrueColorAlpha -alpha opaque PAM:"$work/ramp.pam"
    convert -size 97x61 xc:gray50 -seed 7 +noise Random -colorspace Gray -depth 8 \
        -type TrueColorAlpha -alpha opaque PAM:"$work/noise.pam"
    for f in "$work/ramp.pam" "$work/noise.pam"; do
        im_counts "$f" > "$work/want"
        [ -s "$work/want" ] || fail "no ImageMagick counts for $f"
        probe_counts "$f" 0 > "$work/got"
        cmp -s "$work/got" "$work/want" || { diff "$work/got" "$work/want" | head; fail "$f"; }
        total=$(awk '{ s += $2 } END { print s }' "$work/want")
        grep -qx "pixels $total" "$work/out" || fail "pixel count of $f"
        # Per channel: red, green and blue repeat the grey histogram.
        for h in 1 2 3; do
            probe_counts "$f" $h per-channel=1 > "$work/got"
            cmp -s "$work/got" "$work/want" || fail "$f channel $h"
        done
    done
    # Transparent pixels do not count.
    convert -size 8x4 xc:gray40 -alpha set -channel A -fx 'i < 3 ? 0 : 1' +channel -type TrueColorAlpha \
        -depth 8 PAM:"$work/half.pam"
    probe_counts "$work/half.pam" 0 > "$work/got"
    [ "$(cat "$work/got")" = "102 20" ] || fail "alpha: $(cat "$work/got")"
    ;;
exits)
    convert -size 4x4 xc:gray50 -type TrueColorAlpha -alpha opaque PAM:"$work/in.pam"
    "$probe" resize 0 2x2 "$work/in.pam" "$work/out.pam" || fail "resize"
    "$probe" resize 3 2x2 "$work/in.pam" "$work/out.pam" 2> /dev/null; [ $? -eq 1 ] || fail "kind 3"
    "$probe" resize 0 0x2 "$work/in.pam" "$work/out.pam" 2> /dev/null; [ $? -eq 1 ] || fail "0x2"
    "$probe" region grow:x "$work/in.pam" "$work/out.pam" 2> /dev/null; [ $? -eq 1 ] || fail "grow:x"
    "$probe" region border:1:1 "$work/missing.pam" "$work/out.pam" 2> /dev/null
    [ $? -eq 1 ] || fail "missing input"
    "$probe" histogram per-channel=2 "$work/in.pam" > /dev/null 2>&1; [ $? -eq 1 ] || fail "flag"
    ;;
*)
    fail "unknown case $2"
    ;;
esac
