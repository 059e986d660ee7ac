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
