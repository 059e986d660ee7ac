#!/usr/bin/env bash
# A cold start as a user sees it: `lumicraft -nosplash p.jpg` (a 4000 x 3000 JPEG) on a virtual X
# server with openbox, timed from the process's start until the screen shows the picture, and
# `lumicraft -nosplash` until the screen shows the empty main window and its panels. The screen
# is read from Xvfb's framebuffer file (-fbdir) every millisecond; what counts as shown is what
# the screen shows once the program has settled (a run left for seconds before the timed ones):
# 99.8 % of the picture's pixels within 40 levels of their settled values (a small tool window
# over the picture left out), 99 % of the windows' pixels within 8. Each run has fresh Env,
# settings and runtime folders, as a first start does; the files are in the page cache (one
# warm-up run of each first). Program, X server, window manager and the stopwatch share one
# core (PIN). The runs alternate picture / empty window (and, with a second program, ours /
# other in turn); prints the medians of each, in ms, the largest peak resident set (1 s after
# the start) and, with two programs, the median of the ratios pair by pair. KEEP=DIR keeps the reference frames, the screens of runs that never matched and
# the programs' output there.
# Needs xvfb, openbox, xdotool (the window manager check's packages), cjpeg (libjpeg-turbo-progs)
# and a C compiler. Run by hand, not in CI:
#   bench/app/startup_to_first_picture.sh [build-dir] [OTHER_LUMICRAFT]   (RUNS=9 PIN=6)
set -euo pipefail

root="$(cd "$(dirname "$0")/../.." && pwd)"
build="${1:-build}"
[[ "$build" = /* ]] || build="$root/$build"
other="${2:-}"
runs=${RUNS:-9}
pin=${PIN:-6}
program="$build/app/lumicraft"
[[ -x "$program" ]] || ninja -C "$build" lumicraft
for tool in Xvfb openbox xdotool xprop cjpeg cc; do
    command -v "$tool" >/dev/null || { echo "needs $tool"; exit 1; }
done

work="$(mktemp -d)"
xvfb_pid="" wm_pid=""
cleanup() {
    [[ -n "$wm_pid" ]] && kill "$wm_pid" 2>/dev/null || true
    [[ -n "$xvfb_pid" ]] && kill "$xvfb_pid" 2>/dev/null || true
    wait 2>/dev/null || true
    [[ -n "${KEEP:-}" ]] && { cp "$work"/*.raw "$work"/program.log "$KEEP"/ 2>/dev/null || true; }
    rm -rf "$work"
}
trap cleanup EXIT
cd "$work"

watch="$work/framebuffer_watch"
cc -O2 -o "$watch" "$root/bench/app/framebuffer_watch.c"
"$watch" picture 4000 3000 > p.ppm
cjpeg -quality 90 -outfile p.jpg p.ppm
rm p.ppm

# The X server writes its screen to $work/fb/Xvfb_screen0.
mkdir fb
mkfifo display.fifo
taskset -c "$pin" Xvfb -displayfd 3 -fbdir "$work/fb" -screen 0 1280x1024x24 -nolisten tcp \
    3>display.fifo 2>/dev/null &
xvfb_pid=$!
read -r display < display.fifo
export DISPLAY=":$display" QT_QPA_PLATFORM=xcb
unset WAYLAND_DISPLAY
fb="$work/fb/Xvfb_screen0"
cat > openbox-rc.xml <<'XML'
<?xml version="1.0"?><openbox_config xmlns="http://openbox.org/3.4/rc"></openbox_config>
XML
taskset -c "$pin" openbox --sm-disable --config-file openbox-rc.xml >/dev/null 2>&1 &
wm_pid=$!
for _ in $(seq 200); do
    xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q "window id" && break
    sleep 0.05
done
# The pointer out of the way, in a corner.
xdotool mousemove 1279 1023
sleep 0.5
"$watch" dump "$fb" bg.raw

# fresh N: a first start's folders (a copy of the Env folder beside the program) in run/N.
fresh() {
    local dir="$work/run/$1" prog=$2
    rm -rf "$dir"
    mkdir -p "$dir/config" "$dir/runtime"
    chmod 700 "$dir/runtime"
    cp -r "$(dirname "$prog")/Env" "$dir/Env"
    echo "$dir"
}

# launch DIR PROGRAM ARGS...: sets cmd to what starts the program in DIR's folders on the core.
launch() {
    local dir=$1
    shift
    cmd=(taskset -c "$pin" env LUMICRAFT_ENV="$dir/Env" XDG_CONFIG_HOME="$dir/config"
        HOME="$dir" XDG_RUNTIME_DIR="$dir/runtime" "$@")
}

# settled PROGRAM OUT ARGS...: the screen the program shows 4 s after its start.
settled() {
    local prog=$1 out=$2 dir
    shift 2
    dir=$(fresh settle "$prog")
    launch "$dir" "$prog" -nosplash "$@"
    "${cmd[@]}" >/dev/null 2>&1 &
    local pid=$!
    sleep 4
    "$watch" dump "$fb" "$out"
    kill "$pid"
    wait "$pid" 2>/dev/null || true
    "$watch" settle "$fb" bg.raw 0 5000 || { echo "the screen did not clear"; exit 1; }
}

settled "$program" empty.raw
settled "$program" picture.raw "$work/p.jpg"
read -r px py pw ph < <("$watch" rect picture.raw)
echo "picture shown at ${px},${py} size ${pw}x${ph} (1280x1024 screen)"

# once PROGRAM KIND: "MS PEAK_KB" of one run (KIND picture or empty).
once() {
    local prog=$1 kind=$2 dir result
    dir=$(fresh timed "$prog")
    export FRAMEBUFFER_WATCH_MISSED="$work/missed-$kind-$(date +%s%N).raw"
    if [[ $kind == picture ]]; then
        launch "$dir" "$prog" -nosplash "$work/p.jpg"
        result=$("$watch" run "$fb" picture.raw "picture:$px,$py,$pw,$ph" 40 0.998 1000 20000 -- \
            "${cmd[@]}" 2>>"$work/program.log") || true
    else
        launch "$dir" "$prog" -nosplash
        result=$("$watch" run "$fb" empty.raw mask:bg.raw 8 0.99 1000 20000 -- \
            "${cmd[@]}" 2>>"$work/program.log") || true
    fi
    "$watch" settle "$fb" bg.raw 0 5000 || { echo "the screen did not clear"; exit 1; }
    echo "${result:-failed 0}"
}

programs=("$program")
[[ -n "$other" ]] && programs+=("$other")
# One warm-up of each, then the runs in turn.
for prog in "${programs[@]}"; do
    once "$prog" picture >/dev/null
    once "$prog" empty >/dev/null
done
: > rows.txt
for _ in $(seq "$runs"); do
    row=""
    for prog in "${programs[@]}"; do
        row+="$(once "$prog" picture) $(once "$prog" empty) "
    done
    echo "$row" >> rows.txt
done

python3 - rows.txt "${programs[@]}" <<'PY'
import statistics, sys
rows = [l.split() for l in open(sys.argv[1]) if l.strip()]
names = sys.argv[2:]
print("%-44s %10s %10s %10s %12s" % ("program", "picture", "window", "goal", "peak KB"))
for k, name in enumerate(names):
    cols = [r[4 * k:4 * k + 4] for r in rows]
    bad = [c for c in cols if not all(v.replace(".", "").isdigit() for v in (c[0], c[2]))]
    good = [c for c in cols if c not in bad]
    if not good:
        print("%-44s no run matched" % name)
        continue
    pic = statistics.median(float(c[0]) for c in good)
    win = statistics.median(float(c[2]) for c in good)
    peak = max(max(int(c[1]), int(c[3])) for c in good)
    print("%-44s %8.0f ms %7.0f ms %10s %12d" % (name[-44:], pic, win, "300 / 200", peak))
    print("%-44s %s" % ("", "picture " + " ".join("%.0f" % float(c[0]) for c in good)))
    print("%-44s %s" % ("", "window  " + " ".join("%.0f" % float(c[2]) for c in good)))
    if bad:
        print("%-44s %d run(s) never matched" % ("", len(bad)))
# Two programs: the ratio first / second pair by pair, which holds when the machine's speed drifts.
if len(names) == 2:
    def ok(v):
        return v.replace(".", "").isdigit()
    for kind, at in (("picture", 0), ("window", 2)):
        ratios = [float(r[at]) / float(r[4 + at]) for r in rows if ok(r[at]) and ok(r[4 + at])]
        if ratios:
            print("%s: first / second, median of %d pairs: %.2f" % (kind, len(ratios),
                                                                   statistics.median(ratios)))
PY
