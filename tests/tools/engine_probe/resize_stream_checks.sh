#!/bin/sh
# engine_probe resize reads the picture row by row into the output where that gives what the
# layer loaded whole gives; whole=1 loads it whole first. The two must agree bit for bit over
# random pictures of every kind the whole path treats apart (noise alpha, one alpha with noise
# colour, in whole tiles or not, one colour with noise alpha, fully clear, one colour and alpha,
# 16-bit samples), every
# kind of resize and sizes that shrink, grow, or do one on each axis.
#   resize_stream_checks.sh PROBE
set -u
probe=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

fail() { echo "FAIL: $*" >&2; exit 1; }

python3 - "$work" <<'PY' || fail "random pictures"
import random, sys
work = sys.argv[1]
rng = random.Random(47)
def noise():
    return rng.randrange(256)
# name: (width, height, maxval, colour of pixel i, alpha of pixel i)
kinds = {
    "noise": (97, 70, 255, lambda i: [noise(), noise(), noise()], lambda i: noise()),
    "opaque": (130, 67, 255, lambda i: [noise(), noise(), noise()], lambda i: 255),
    "half": (40, 90, 255, lambda i: [noise(), noise(), noise()], lambda i: 128),
    "tiled": (64, 128, 255, lambda i: [noise(), noise(), noise()], lambda i: 255),
    "flatcolour": (65, 33, 255, lambda i: [10, 20, 30], lambda i: noise()),
    "clear": (33, 20, 255, lambda i: [noise(), noise(), noise()], lambda i: 0),
    "flat": (20, 21, 255, lambda i: [1, 2, 3], lambda i: 200),
    "deep": (50, 41, 65535, lambda i: [rng.randrange(65536) for _ in range(3)],
             lambda i: rng.randrange(65536)),
    "column": (1, 60, 255, lambda i: [noise(), noise(), noise()], lambda i: noise()),
}
for name, (w, h, maxval, colour, alpha) in kinds.items():
    with open("%s/%s.pam" % (work, name), "wb") as f:
        f.write(b"P7\nWIDTH %d\nHEIGHT %d\nDEPTH 4\nMAXVAL %d\nTUPLTYPE RGB_ALPHA\nENDHDR\n"
                % (w, h, maxval))
        data = bytearray()
        for i in range(w * h):
            for v in colour(i) + [alpha(i)]:
                data += v.to_bytes(2, "big") if maxval > 255 else bytes([v])
        f.write(data)
PY

# Every picture shrinking one axis and growing the other; the two that stream most often also
# shrinking both ways, to one pixel and growing; the other kinds once.
n=0
while read -r picture kind size; do
    "$probe" resize "$kind" "$size" "$work/$picture.pam" "$work/streamed.pam" ||
        fail "$picture $kind $size"
    "$probe" resize whole=1 "$kind" "$size" "$work/$picture.pam" "$work/whole.pam" ||
        fail "$picture $kind $size whole=1"
    cmp -s "$work/streamed.pam" "$work/whole.pam" ||
        fail "$picture kind $kind to $size: streamed differs from whole"
    n=$((n + 1))
done <<EOF
noise 0 31x97
opaque 0 31x97
half 0 31x97
tiled 0 31x97
flatcolour 0 31x97
clear 0 31x97
flat 0 31x97
deep 0 31x97
column 0 3x7
noise 0 45x23
opaque 0 45x23
opaque 0 1x1
noise 0 200x150
noise 1 31x97
opaque 2 45x23
EOF

# A short file is refused (1) and leaves no output.
head -c 3000 "$work/noise.pam" >"$work/short.pam"
"$probe" resize 0 10x10 "$work/short.pam" "$work/no.pam" 2>/dev/null
[ $? -eq 1 ] || fail "a short file is not refused"
[ ! -e "$work/no.pam" ] || fail "output left after a short file"
"$probe" resize whole=2 0 10x10 "$work/noise.pam" "$work/no.pam" 2>/dev/null
[ $? -eq 1 ] || fail "whole=2 is not a usage error"
echo "resize: streamed equals whole in $n cases"
