#!/usr/bin/env bash
# JPEG decode as whole processes, like for like: `imgcore_probe decode IN OUT.ppm` against
# libjpeg-turbo's `djpeg -dct fast -pnm -outfile OUT.ppm IN`. Both read the same file and write
# the same bytes (a binary PPM; checked with cmp before timing), so start-up and output count
# alike on both sides. The pair runs in turn, A B A B ..., each output removed before its run so
# neither side pays for replacing the previous file; the script prints per size the median wall
# times, the median of the ratios pair by pair (project / peer, below 1: we are faster) and each
# side's peak memory.
# Run by hand, not in CI, pinned to one processor:
#   taskset -c 7 bench/imgcore/compare_jpeg_decode.sh [build-dir] [WIDTHxHEIGHT ...]
#   (default: build, 1000x750 and 4000x3000; RUNS=11 pairs; needs libjpeg-turbo-progs,
#   ImageMagick and python3)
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

printf '%-10s %9s %9s %10s %6s %9s %9s\n' size "ours ms" "peer ms" ours/peer goal "ours KB" "peer KB"
for size in "${sizes[@]}"; do
    # A photo-like picture, coded as compare_formats.sh does: quality 75, 4:4:4, optimised
    # tables.
    $IM -size "$size" -seed 7 plasma:fractal -blur 0x1 -depth 8 src.ppm
    cjpeg -quality 75 -sample 1x1 -optimize -dct fast src.ppm >src.jpg
    "$probe" decode src.jpg ours.ppm
    djpeg -dct fast -pnm -outfile peer.ppm src.jpg
    cmp -s ours.ppm peer.ppm || { echo "$size: the two PPM files differ"; exit 1; }
    # The timed runs: each process started directly (posix_spawn), so no shell or timer process
    # adds to either side.
    # Peak memory from one more run of each under /usr/bin/time (a spawned child's own figure
    # starts from the spawning process's).
    /usr/bin/time -f %M -o ours.rss "$probe" decode src.jpg ours.ppm
    /usr/bin/time -f %M -o peer.rss djpeg -dct fast -pnm -outfile peer.ppm src.jpg
    python3 - "$size" "$runs" "$probe" "$(tail -n 1 ours.rss)" "$(tail -n 1 peer.rss)" <<'PY'
import os, statistics, sys, time
size, runs, probe = sys.argv[1], int(sys.argv[2]), sys.argv[3]
sides = [("ours.ppm", [probe, "decode", "src.jpg", "ours.ppm"]),
         ("peer.ppm", ["djpeg", "-dct", "fast", "-pnm", "-outfile", "peer.ppm", "src.jpg"])]
null = os.open(os.devnull, os.O_WRONLY)
actions = [(os.POSIX_SPAWN_DUP2, null, 1), (os.POSIX_SPAWN_DUP2, null, 2)]
def once(out, argv):
    os.remove(out)  # neither side pays for replacing its previous file
    t0 = time.perf_counter_ns()
    pid = os.posix_spawnp(argv[0], argv, os.environ, file_actions=actions)
    _, status = os.waitpid(pid, 0)
    t1 = time.perf_counter_ns()
    if status:
        sys.exit("%s failed" % argv[0])
    return (t1 - t0) / 1e6,
for side in sides:  # one run each not counted
    once(*side)
pairs = [(once(*sides[0]), once(*sides[1])) for _ in range(runs)]
med = statistics.median
print("%-10s %9.1f %9.1f %10.2f %6s %9d %9d" % (
    size, med(a[0] for a, b in pairs), med(b[0] for a, b in pairs),
    med(a[0] / b[0] for a, b in pairs), "1.2", int(sys.argv[4]), int(sys.argv[5])))
PY
done
echo "(peer: djpeg -dct fast -pnm; the same JPEG in, the same PPM bytes out; medians of $runs" \
    "pairs run in turn; each side a whole process)"
codecs=$(LD_DEBUG=libs "$probe" decode src.jpg ours.ppm 2>&1 |
    grep -oE 'calling init: [^ ]*/lib(Qt6[A-Za-z]*|jpeg|png16|tiff|webp|zstd|lzma|Lerc|jbig|deflate|z)\.so' |
    sed 's|.*/||' | sort -u | tr '\n' ' ')
echo "Qt and codec libraries the probe's JPEG decode loads: ${codecs:-none}"
