#!/bin/sh
# engine_probe render at 100 % reads the layers one band of tile rows at a time; whole=1 loads
# every layer whole first, as the zoomed-out renders do. The two must agree bit for bit: random
# layers with noise in colour and alpha, of sizes that end inside a band, shorter, taller and
# wider than the document, over every compose mode and random layer opacities.
#   render_band_checks.sh PROBE
set -u
probe=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

fail() { echo "FAIL: $*" >&2; exit 1; }

# Writes the pictures and three layer lists (one per line), each giving the layers above the
# first a different round of the modes.
python3 - "$work" <<'PY' || fail "random layers"
import random, sys
work = sys.argv[1]
rng = random.Random(47)
sizes = [(150, 200), (150, 70), (90, 260), (230, 129), (1, 1), (150, 64), (64, 199), (150, 128)]
modes = list(range(0, 11)) + list(range(1024, 1033))
for i, (w, h) in enumerate(sizes):
    with open("%s/r%d.pam" % (work, i), "wb") as f:
        f.write(b"P7\nWIDTH %d\nHEIGHT %d\nDEPTH 4\nMAXVAL 255\nTUPLTYPE RGB_ALPHA\nENDHDR\n"
                % (w, h))
        f.write(bytes(rng.randrange(256) for _ in range(w * h * 4)))
with open(work + "/sets.txt", "w") as f:
    for first in range(0, len(modes), len(sizes) - 1):
        layers = ["%s/r0.pam" % work]
        for i in range(1, len(sizes)):
            mode = modes[(first + i - 1) % len(modes)]
            layers.append("%d:%d:%s/r%d.pam" % (mode, rng.randrange(65536), work, i))
        f.write(" ".join(layers) + "\n")
PY

n=0
while read -r layers; do
    n=$((n + 1))
    # shellcheck disable=SC2086
    "$probe" render $layers "$work/banded.pam" || fail "render, set $n"
    # shellcheck disable=SC2086
    "$probe" render whole=1 $layers "$work/whole.pam" || fail "render whole=1, set $n"
    cmp -s "$work/banded.pam" "$work/whole.pam" || fail "set $n: banded render differs from whole"
done <"$work/sets.txt"
[ "$n" -eq 3 ] || fail "$n layer sets, want 3"

# A layer that is not RGB_ALPHA is refused (1) before any output is made, as is a short file.
printf 'P7\nWIDTH 2\nHEIGHT 2\nDEPTH 3\nMAXVAL 255\nTUPLTYPE RGB\nENDHDR\n012345678901' \
    >"$work/rgb.pam"
"$probe" render "$work/r0.pam" "$work/rgb.pam" "$work/no.pam" 2>/dev/null
[ $? -eq 1 ] || fail "an RGB layer is not refused"
head -c 2000 "$work/r3.pam" >"$work/short.pam"
"$probe" render "$work/r0.pam" "$work/short.pam" "$work/no.pam" 2>/dev/null
[ $? -eq 1 ] || fail "a short layer file is not refused"
[ ! -e "$work/no.pam" ] || fail "output left after a refused layer"
echo "render at 100 %: banded equals whole over $n sets of random layers"
