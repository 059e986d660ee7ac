#!/usr/bin/env bash
# Times two colour commands as whole processes beside outside tools doing the same work, each on
# one thread, and prints the median wall times and project / peer (below 1: we are faster):
#   all hues   engine_probe `filter FilterHLS IN OUT hue=9000 mode=0` (the all-hues engine, a
#              16-bit RGB_ALPHA PAM in and out) against ImageMagick
#              `convert -limit thread 1 IN -modulate 100,100,150 OUT` (its hue turned by 90
#              degrees), both on the same 4000 x 3000 16-bit PAM;
#   ICC OK     app_probe `icc apply=BLOCK` (the ICC settings' OK steps with sRGB as the monitor
#              profile and ghostscript's default CMYK profile: every grid built, installed and
#              written) against lcms2's `linkicc` linking the same two profiles both ways.
# The colour-range Apply has no outside counterpart that reads the same input; it is timed by
# bench_ui_colour alone. Run by hand, not in CI:
#   bench/ui/colour/compare_colour_peers.sh [build-dir]     (default: build; runs: RUNS=5)
set -euo pipefail

root="$(cd "$(dirname "$0")/../../.." && pwd)"
build="${1:-build}"
[[ "$build" = /* ]] || build="$root/$build"
engine="$build/tests/tools/engine_probe/engine_probe"
app="$build/tests/tools/app_probe/app_probe"
runs=${RUNS:-5}
monitor=/usr/share/color/icc/sRGB.icc
cmyk=/usr/share/color/icc/ghostscript/default_cmyk.icc

for tool in convert linkicc; do
    command -v "$tool" >/dev/null || { echo "$tool is needed (imagemagick, liblcms2-utils)" >&2; exit 1; }
done
[[ -r $monitor && -r $cmyk ]] || { echo "needs $monitor and $cmyk" >&2; exit 1; }
[[ -x "$engine" && -x "$app" ]] || ninja -C "$build" engine_probe app_probe

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

python3 - "$work/in.pam" <<'PY'
import sys
w, h = 4000, 3000
row = bytearray()
with open(sys.argv[1], "wb") as f:
    f.write(b"P7\nWIDTH %d\nHEIGHT %d\nDEPTH 4\nMAXVAL 65535\nTUPLTYPE RGB_ALPHA\nENDHDR\n" % (w, h))
    for y in range(h):
        row = bytearray()
        for x in range(w):
            r, g, b = (x * 16) & 0xFFFF, (y * 21) & 0xFFFF, ((x + y) * 9) & 0xFFFF
            row += bytes((r >> 8, r & 255, g >> 8, g & 255, b >> 8, b & 255, 255, 255))
        f.write(row)
PY

# The ICC block: monitor "ICC", scanner and printer none, gamma 2.2, perceptual, then the four
# paths (monitor, scanner, printer, CMYK) and four empty descriptions of 260 bytes each.
python3 - "$work/icc.bin" "$monitor" "$cmyk" <<'PY'
import struct, sys
b = struct.pack("<3ifi", 2, 0, 0, 2.2, 0)
for t in [sys.argv[2], "", "", sys.argv[3]] + [""] * 4:
    raw = t.encode()
    b += raw + b"\0" * (260 - len(raw))
open(sys.argv[1], "wb").write(b)
PY
mkdir "$work/env" "$work/icc"
cp "$build/app/Env/defaultCMM.ycm" "$work/env/"

source "$root/bench/compare_timing.sh"
export MAGICK_THREAD_LIMIT=1 LUMICRAFT_ENV="$work/env"
echo "work           ours ms   peer ms    ratio   ours KB   peer KB  KB ratio"
pair "all hues" -- "$engine" filter FilterHLS "$work/in.pam" "$work/ours.pam" hue=9000 mode=0 \
    -- convert -limit thread 1 "$work/in.pam" -modulate 100,100,150 "$work/peer.pam"
pair "ICC OK" -- "$app" icc folder="$work/icc" apply="$work/icc.bin" \
    -- sh -c "linkicc -o '$work/a.icc' '$monitor' '$cmyk' && linkicc -o '$work/b.icc' '$cmyk' '$monitor'"
