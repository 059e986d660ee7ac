#!/bin/sh
# The lighting dialog through app_probe filter-dialog: the picture after OK against
# engine_probe filter with the block the dialog recorded (record=), for built-in sets, an
# edited ambient and a lamp added with the mouse.
#   lighting_dialog_checks.sh APP_PROBE ENGINE_PROBE
set -u
probe=$1
engine=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }
command -v python3 >/dev/null || exit 77

# A 40 x 30 opaque 8-bit picture of gradients and a checker.
python3 - "$work/in.pam" <<'PY' || fail "writing the picture"
import sys
w, h = 40, 30
rows = bytearray()
for y in range(h):
    for x in range(w):
        c = 200 if (x // 5 + y // 5) % 2 else 60
        rows += bytes([(x * 6) & 255, (y * 8) & 255, c, 255])
head = f"P7\nWIDTH {w}\nHEIGHT {h}\nDEPTH 4\nMAXVAL 255\nTUPLTYPE RGB_ALPHA\nENDHDR\n"
open(sys.argv[1], "wb").write(head.encode() + rows)
PY

# check NAME LAMPS ACTIONS...: LAMPS is the block's lamp count after the template.
check() {
    name=$1 lamps=$2
    shift 2
    "$probe" filter-dialog CFilterLighting "$work/in.pam" "$work/$name.pam" "$@" ok \
        >"$work/out.txt" 2>"$work/err.txt" || fail "$name: app_probe exits $? $(cat "$work/err.txt")"
    hex=$(sed -n 's/^record //p' "$work/out.txt")
    [ -n "$hex" ] || fail "$name: no record"
    # xxd when there is one: a python start per block is slow on a loaded machine.
    if command -v xxd >/dev/null; then
        printf '%s' "$hex" | xxd -r -p >"$work/$name.bin"
    else
        python3 -c 'import sys; open(sys.argv[2], "wb").write(bytes.fromhex(sys.argv[1]))' \
            "$hex" "$work/$name.bin"
    fi || fail "$name: record bytes"
    size=$(wc -c <"$work/$name.bin")
    [ "$size" -eq $((72 * (lamps + 1) + 76)) ] || fail "$name: block of $size bytes"
    "$engine" filter CFilterLighting "$work/in.pam" "$work/want.pam" record="$work/$name.bin" ||
        fail "$name: engine_probe"
    cmp -s "$work/$name.pam" "$work/want.pam" || fail "$name differs from engine_probe"
}

check spot1 1 pick=3431:1 pick=3431:0
check spot3 3 pick=3431:2 set=3447:150
check parallel2 2 pick=3431:4 set=3452:60
check point3 3 pick=3431:8
# No lamp yet: the kind list sets the template, a click on the square adds a lamp there.
check added 1 pick=3433:1 drag=3430:30%,30%
exit 0
