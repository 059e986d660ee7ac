# Timing helpers the compare scripts share (sourced, not run). They read $runs.

# Best wall time of $runs runs of a command, in microseconds (its output removed before each).
best_us() {
    local out=$1 best="" t0 t1 us
    shift
    for _ in $(seq "$runs"); do
        rm -f "$out"
        t0=$(date +%s%N)
        "$@" >/dev/null 2>&1
        t1=$(date +%s%N)
        us=$(((t1 - t0) / 1000))
        if [[ -z "$best" || $us -lt $best ]]; then best=$us; fi
    done
    echo "$best"
}

# Microseconds as milliseconds with one decimal.
ms() { python3 -c "print('%.1f' % ($1 / 1000))"; }

# Wall microseconds and peak resident KB of one run of a command (its output thrown away).
once_us_kb() {
    local t0 t1 rss
    rss=$(mktemp)
    t0=$(date +%s%N)
    /usr/bin/time -f %M -o "$rss" "$@" >/dev/null 2>&1
    t1=$(date +%s%N)
    echo "$(((t1 - t0) / 1000)) $(tail -n 1 "$rss")"
    rm -f "$rss"
}

# pair NAME -- OURS... -- PEER...: one warm-up each, then $runs pairs run in turn (A B A B ...).
# Prints NAME, the median wall ms of each side, the median of the ratios pair by pair, the
# largest peak KB of each side and their ratio.
pair() {
    local name=$1 ours=() peer=() rows
    shift 2
    while [[ $1 != -- ]]; do ours+=("$1"); shift; done
    shift
    peer=("$@")
    once_us_kb "${ours[@]}" >/dev/null
    once_us_kb "${peer[@]}" >/dev/null
    rows=$(for _ in $(seq "$runs"); do
        echo "$(once_us_kb "${ours[@]}") $(once_us_kb "${peer[@]}")"
    done)
    python3 - "$name" <<PY
import statistics, sys
rows = [list(map(int, l.split())) for l in """$rows""".splitlines() if l.strip()]
med = statistics.median
a, b = med([r[0] for r in rows]), med([r[2] for r in rows])
ka, kb = max(r[1] for r in rows), max(r[3] for r in rows)
print("%-12s %9.1f %9.1f %8.2f %9d %9d %8.2f" % (sys.argv[1], a / 1000, b / 1000,
      med([r[0] / r[2] for r in rows]), ka, kb, ka / kb))
PY
}
