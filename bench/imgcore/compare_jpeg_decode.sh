#!/usr/bin/env bash
# JPEG decode as whole processes, like for like: `imgcore_probe decode IN OUT.ppm` against
# libjpeg-turbo's `djpeg -dct fast -pnm -outfile OUT.ppm IN`. Both read the same file and write
# the same bytes (a binary PPM; checked with cmp before timing), so start-up and output count
# alike on both sides. The pair runs in turn, A B A B ..., each output removed before its run so
# neither side pays for replacing the previous file; the script prints per size the median wall
# times, the median of the ratios pair by pair (project / peer, below 1: we are faster) and each
# side's peak memory (one more run of each under /usr/bin/time, outside the timed runs).
# Run by hand, not in CI, pinned to one processor:
#   taskset -c 7 bench/imgcore/compare_jpeg_decode.sh [build-dir] [WIDTHxHEIGHT ...]
#   (default: build, 1000x750 and 4000x3000; RUNS=11 pairs; needs libjpeg-turbo-progs and
#   ImageMagick)
set -euo pipefail

root="$(cd "$(dirname "$0")/../.." && pwd)"
build="${1:-build}"
[[ "$build" = /* ]] || build="$root/$build"
shift || true
sizes=("$@")
((${#sizes[@]})) || sizes=(1000x750 4000x3000)
runs=${RUNS:-11}
probe="$build/tests/tools/imgcore_probe/imgcore_probe"
[[ -x "$probe" ]] || ninja -C "$build" imgcore_probe
IM=convert
[[ -x /usr/bin/convert ]] && IM=/usr/bin/convert
for tool in djpeg cjpeg "$IM"; do
    command -v "$tool" >/dev/null || { echo "needs $tool (libjpeg-turbo-progs, imagemagick)"; exit 1; }
done

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
cd "$work"

# once OUT CMD...: the wall microseconds of one run, its output removed first.
once() {
    local out=$1 t0 t1
    shift
    rm -f "$out"
    t0=$(date +%s%N)
    "$@" >/dev/null 2>&1
    t1=$(date +%s%N)
    echo $(((t1 - t0) / 1000))
}
# peak OUT CMD...: the peak resident KB of one run.
peak() {
    local out=$1
    shift
    rm -f "$out"
    /usr/bin/time -f %M -o rss.txt "$@" >/dev/null 2>&1
    tail -n 1 rss.txt
}

printf '%-10s %9s %9s %10s %6s %9s %9s\n' size "ours ms" "peer ms" ours/peer goal "ours KB" "peer KB"
for size in "${sizes[@]}"; do
    # A photo-like picture, coded as compare_formats.sh does: quality 75, 4:4:4, optimised
    # tables.
    $IM -size "$size" -seed 7 plasma:fractal -blur 0x1 -depth 8 src.ppm
    cjpeg -quality 75 -sample 1x1 -optimize -dct fast src.ppm >src.jpg
    ours=("$probe" decode src.jpg ours.ppm)
    peer=(djpeg -dct fast -pnm -outfile peer.ppm src.jpg)
    "${ours[@]}"
    "${peer[@]}"
    cmp -s ours.ppm peer.ppm || { echo "$size: the two PPM files differ"; exit 1; }
    : >pairs.txt
    for _ in $(seq "$runs"); do
        echo "$(once ours.ppm "${ours[@]}") $(once peer.ppm "${peer[@]}")" >>pairs.txt
    done
    python3 - pairs.txt "$size" "$(peak ours.ppm "${ours[@]}")" "$(peak peer.ppm "${peer[@]}")" <<'PY'
import statistics, sys
rows = [list(map(int, l.split())) for l in open(sys.argv[1]) if l.strip()]
med = statistics.median
print("%-10s %9.1f %9.1f %10.2f %6s %9s %9s" % (
    sys.argv[2], med(r[0] for r in rows) / 1000, med(r[1] for r in rows) / 1000,
    med(r[0] / r[1] for r in rows), "1.2", sys.argv[3], sys.argv[4]))
PY
done
echo "(peer: djpeg -dct fast -pnm; the same JPEG in, the same PPM bytes out; medians of $runs" \
    "pairs run in turn; each side a whole process)"
codecs=$(LD_DEBUG=libs "$probe" decode src.jpg ours.ppm 2>&1 |
    grep -oE 'calling init: [^ ]*/lib(Qt6[A-Za-z]*|jpeg|png16|tiff|webp|zstd|lzma|Lerc|jbig|deflate|z)\.so' |
    sed 's|.*/||' | sort -u | tr '\n' ' ')
echo "Qt and codec libraries the probe's JPEG decode loads: ${codecs:-none}"
