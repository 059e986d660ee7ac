#!/usr/bin/env bash
# JPEG decode as whole processes: imgcore_probe decode (RGBA PAM) against libjpeg-turbo's
# `djpeg -dct fast -pnm` (PPM, 3/4 of our bytes), 4000 x 3000 unless given. Start-up counts: the
# probe loads Imgcore's core alone, without Qt. Each output is removed before its run, so
# neither side pays for replacing the previous file. Runs the pair in turn, A B A B ..., and
# prints the median wall times, the median of the ratios pair by pair (project / peer, below 1:
# we are faster), the largest peak memory and the libraries the probe loaded.
# Run by hand, not in CI:
#   bench/imgcore/compare_jpeg_decode.sh [build-dir] [WIDTHxHEIGHT]   (default: build; RUNS=11)
set -euo pipefail

root="$(cd "$(dirname "$0")/../.." && pwd)"
build="${1:-build}"
[[ "$build" = /* ]] || build="$root/$build"
size="${2:-4000x3000}"
runs=${RUNS:-11}
probe="$build/tests/tools/imgcore_probe/imgcore_probe"
[[ -x "$probe" ]] || ninja -C "$build" imgcore_probe
IM=convert
[[ -x /usr/bin/convert ]] && IM=/usr/bin/convert
for tool in djpeg cjpeg; do
    command -v "$tool" >/dev/null || { echo "needs $tool (libjpeg-turbo-progs)"; exit 1; }
done

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
cd "$work"

# A photo-like picture, coded as compare_formats.sh does: quality 75, 4:4:4, optimised tables.
$IM -size "$size" -seed 7 plasma:fractal -blur 0x1 -depth 8 src.ppm
cjpeg -quality 75 -sample 1x1 -optimize -dct fast src.ppm > src.jpg

# once OUT CMD...: wall microseconds and peak KB of one run, its output removed first.
once() {
    local out=$1 t0 t1
    shift
    rm -f "$out"
    t0=$(date +%s%N)
    /usr/bin/time -f %M -o rss.txt "$@" >/dev/null 2>&1
    t1=$(date +%s%N)
    echo "$(( (t1 - t0) / 1000 )) $(tail -n 1 rss.txt)"
}

ours=("$probe" decode src.jpg out.pam)
peer=(djpeg -dct fast -pnm -outfile out.ppm src.jpg)
once out.pam "${ours[@]}" >/dev/null
once out.ppm "${peer[@]}" >/dev/null
: > pairs.txt
for _ in $(seq "$runs"); do
    echo "$(once out.pam "${ours[@]}") $(once out.ppm "${peer[@]}")" >> pairs.txt
done
python3 - pairs.txt <<'PY'
import statistics, sys
rows = [list(map(int, l.split())) for l in open(sys.argv[1]) if l.strip()]
med = statistics.median
a, b = med([r[0] for r in rows]), med([r[2] for r in rows])
print("%-12s %9s %9s %9s %7s %9s %9s" % ("work", "ours ms", "peer ms", "ours/peer", "target",
                                          "ours KB", "peer KB"))
print("%-12s %9.1f %9.1f %9.2f %7s %9d %9d" % ("JPEG decode", a / 1000, b / 1000,
      med([r[0] / r[2] for r in rows]), "1.3", max(r[1] for r in rows), max(r[3] for r in rows)))
PY
echo "(peer: djpeg -dct fast -pnm; $size, medians of $runs pairs run in turn; each side a whole process)"
qt=$(LD_DEBUG=libs "$probe" info src.jpg 2>&1 | grep -c 'calling init: .*libQt6' || true)
echo "Qt libraries the probe loads: $qt"
