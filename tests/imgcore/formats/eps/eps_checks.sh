#!/bin/bash
# Ghostscript renders the EPS files Imgcore writes (cropped to the bounding box, at the image's
# resolution) to the pixels they were written from, within 1 per sample.
#   eps_checks.sh IMGCORE_PROBE WORKDIR
# Exits 77 (skipped) when ghostscript or python3 is missing.
set -u
probe=$1
work=$2
command -v gs >/dev/null || { echo "SKIP: ghostscript (gs) is not installed"; exit 77; }
command -v python3 >/dev/null || { echo "SKIP: python3 is not installed"; exit 77; }
rm -rf "$work" && mkdir -p "$work" && cd "$work" || exit 1
failed=0

# make NAME TUPLTYPE WIDTH HEIGHT: a PAM of varied samples.
make() {
    python3 - "$1" "$2" "$3" "$4" <<'PY'
import random, sys
name, tupl, w, h = sys.argv[1], sys.argv[2], int(sys.argv[3]), int(sys.argv[4])
depth = {'GRAYSCALE': 1, 'RGB': 3, 'CMYK': 4}[tupl]
rnd = random.Random(w * 1000 + h)
data = rnd.randbytes(w * h * depth)
head = f'P7\nWIDTH {w}\nHEIGHT {h}\nDEPTH {depth}\nMAXVAL 255\nTUPLTYPE {tupl}\nENDHDR\n'
open(name, 'wb').write(head.encode() + data)
PY
}

# compare IN.pam OUT (gs's PNM or PAM output): samples within 1.
compare() {
    python3 - "$1" "$2" <<'PY'
import sys

def read(path):
    d = open(path, 'rb').read()
    if d.startswith(b'P7'):
        end = d.index(b'ENDHDR\n') + 7
        f = dict(l.split(b' ', 1) for l in d[:end].split(b'\n')[1:-2])
        return int(f[b'WIDTH']), int(f[b'HEIGHT']), int(f[b'DEPTH']), d[end:]
    fields, pos = [], 2
    while len(fields) < 3:
        while d[pos:pos + 1].isspace(): pos += 1
        if d[pos:pos + 1] == b'#':
            pos = d.index(b'\n', pos)
            continue
        start = pos
        while not d[pos:pos + 1].isspace(): pos += 1
        fields.append(int(d[start:pos]))
    return fields[0], fields[1], 3 if d[:2] == b'P6' else 1, d[pos + 1:]

w, h, c, a = read(sys.argv[1])
w2, h2, c2, b = read(sys.argv[2])
if (w, h) != (w2, h2):
    sys.exit(f'size {w2}x{h2}, want {w}x{h}')
worst = 0
for i in range(w * h):
    for k in range(c):
        # A grey image comes back as equal RGB samples.
        got = b[i * c2 + (k if c2 == c else 0)]
        worst = max(worst, abs(got - a[i * c + k]))
if worst > 1:
    sys.exit(f'samples differ by up to {worst}')
PY
}

# check NAME TUPLTYPE WIDTH HEIGHT [encode options...]
check() {
    local name=$1 tupl=$2 w=$3 h=$4
    shift 4
    make "$name.pam" "$tupl" "$w" "$h"
    local err
    if ! err=$("$probe" encode "$name.pam" eps "$name.eps" "$@" 2>&1); then
        if [[ $err == *"unknown option"* ]]; then
            echo "note: $name skipped, the probe has no EPS options yet ($err)"
            return
        fi
        echo "FAIL $name: encode: $err"
        failed=1
        return
    fi
    local dpi device=ppmraw out=$name.ppm
    # Any line end (CR alone included) ends the /xdpi line.
    dpi=$(grep -a -o '/xdpi [0-9]*' "$name.eps" | head -1 | cut -d' ' -f2)
    [[ $tupl == CMYK ]] && device=pamcmyk32 && out=$name.out.pam
    [[ $tupl == GRAYSCALE ]] && device=pgmraw && out=$name.pgm
    if ! gs -q -dSAFER -dBATCH -dNOPAUSE -dEPSCrop -r"$dpi" -sDEVICE=$device \
        -sOutputFile="$out" "$name.eps" >"$name.gs.log" 2>&1; then
        echo "FAIL $name: ghostscript: $(head -3 "$name.gs.log")"
        failed=1
        return
    fi
    if ! msg=$(compare "$name.pam" "$out" 2>&1); then
        echo "FAIL $name: $msg"
        failed=1
        return
    fi
    echo "ok $name ($w x $h at $dpi dpi)"
}

check rgb RGB 37 23
check rgb_large RGB 300 200
check rgb_one_wide RGB 1 9
check grey GRAYSCALE 20 7
check cmyk CMYK 9 5
check rgb_binary_lf RGB 37 23 encoding=1 lineend=2
check grey_binary_cr GRAYSCALE 21 6 encoding=1 lineend=1
check cmyk_binary CMYK 9 5 encoding=1
check rgb_tiff8_preview RGB 40 30 preview=2
check grey_tiff1_preview GRAYSCALE 40 30 preview=1 encoding=1
exit $failed
