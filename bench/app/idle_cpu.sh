#!/usr/bin/env bash
# The processor time the program takes while nothing happens: `lumicraft -nosplash` with one and
# with five pictures (1600 x 1200 PNG) open on a virtual X server with openbox, the pointer in a
# corner, left SETTLE seconds to draw and settle, then its user + system time over IDLE seconds
# read from /proc/PID/stat (clock ticks). Prints the share of one core for each; goal: under
# 0.3 %. Each run has fresh Env, settings and runtime folders.
# Needs xvfb, openbox, xdotool and ImageMagick's convert. Run by hand, not in CI:
#   bench/app/idle_cpu.sh [build-dir] [LUMICRAFT]   (IDLE=20 SETTLE=15 COUNTS="1 5" XDISPLAY=N)
# XDISPLAY: the virtual display's number; without it the X server takes the first free one.
set -euo pipefail

root="$(cd "$(dirname "$0")/../.." && pwd)"
build="${1:-build}"
[[ "$build" = /* ]] || build="$root/$build"
program="${2:-$build/app/lumicraft}"
idle=${IDLE:-20}
settle=${SETTLE:-15}
counts=${COUNTS:-"1 5"}
[[ -x "$program" ]] || { echo "no program at $program"; exit 1; }
for tool in Xvfb openbox xdotool xprop convert; do
    command -v "$tool" >/dev/null || { echo "needs $tool"; exit 1; }
done

work="$(mktemp -d)"
xvfb_pid="" wm_pid="" program_pid=""
cleanup() {
    [[ -n "$program_pid" ]] && kill "$program_pid" 2>/dev/null || true
    [[ -n "$wm_pid" ]] && kill "$wm_pid" 2>/dev/null || true
    [[ -n "$xvfb_pid" ]] && kill "$xvfb_pid" 2>/dev/null || true
    wait 2>/dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT
cd "$work"

if [[ -n "${XDISPLAY:-}" ]]; then
    Xvfb ":$XDISPLAY" -screen 0 1600x1200x24 -nolisten tcp 2>/dev/null &
    xvfb_pid=$!
    display=$XDISPLAY
    for _ in $(seq 100); do [[ -e "/tmp/.X11-unix/X$display" ]] && break; sleep 0.05; done
else
    mkfifo display.fifo
    Xvfb -displayfd 3 -screen 0 1600x1200x24 -nolisten tcp 3>display.fifo 2>/dev/null &
    xvfb_pid=$!
    read -r display < display.fifo
fi
export DISPLAY=":$display" QT_QPA_PLATFORM=xcb
unset WAYLAND_DISPLAY
cat > openbox-rc.xml <<'XML'
<?xml version="1.0"?><openbox_config xmlns="http://openbox.org/3.4/rc"></openbox_config>
XML
openbox --sm-disable --config-file openbox-rc.xml >/dev/null 2>&1 &
wm_pid=$!
for _ in $(seq 200); do
    xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q "window id" && break
    sleep 0.05
done
xdotool mousemove 1599 1199

for i in 1 2 3 4 5; do
    convert -size 1600x1200 "gradient:rgb($((i * 40)),20,90)-rgb(250,$((i * 30)),10)" "p$i.png"
done

# user + system clock ticks of the process
ticks() { awk '{ print $14 + $15 }' "/proc/$1/stat"; }
hz=$(getconf CLK_TCK)

for n in $counts; do
    run="$work/run$n"
    mkdir -p "$run/config" "$run/runtime"
    chmod 700 "$run/runtime"
    cp -r "$(dirname "$program")/Env" "$run/Env"
    files=()
    for i in $(seq "$n"); do files+=("$work/p$i.png"); done
    XDG_CONFIG_HOME="$run/config" XDG_RUNTIME_DIR="$run/runtime" LUMICRAFT_ENV="$run/Env" \
        "$program" -nosplash "${files[@]}" >"$run/program.log" 2>&1 &
    program_pid=$!
    sleep "$settle"
    before=$(ticks "$program_pid")
    sleep "$idle"
    after=$(ticks "$program_pid")
    kill "$program_pid" 2>/dev/null || true
    wait "$program_pid" 2>/dev/null || true
    program_pid=""
    awk -v n="$n" -v t="$((after - before))" -v hz="$hz" -v s="$idle" \
        'BEGIN { printf "%d document(s): %.3f s of processor time in %d s idle = %.2f %% of a core\n", n, t / hz, s, 100 * t / hz / s }'
done
