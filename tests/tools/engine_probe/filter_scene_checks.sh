#!/bin/sh
# Checks of the lighting effects and 3D geometry commands through engine_probe filter CFilter<Name>:
#   lighting   ambient, spot, parallel and point lamps (and four together) against a Python model
#              that places the lamps by plain geometry, within 1; on a selection the lamps stand
#              about its rectangle's centre and nothing outside it changes
#   sphere     spheres on a grid against a Python ray tracer (the hit in single precision, as the
#              engines define it), within 2
#   repeat     scattered solids and lamps give the same bytes twice on fresh threads
#   records    refused records and values: exit 3
#   filter_scene_checks.sh PROBE CHECK
set -u
probe=$1
check=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

fail() { echo "FAIL: $*" >&2; exit 1; }

convert -seed 7 -size 90x70 plasma:orange-navy -alpha on -depth 16 "$work/in.pam" ||
    fail "convert in"

# The shared part of the models: PAM reading and the comparison.
cat > "$work/pam.py" <<'PY'
import struct


def read_pam(path):
    with open(path, "rb") as f:
        data = f.read()
    end = data.index(b"ENDHDR\n") + len(b"ENDHDR\n")
    head = dict(line.split(b" ", 1) for line in data[:end].split(b"\n")[1:-2])
    w, h, depth = int(head[b"WIDTH"]), int(head[b"HEIGHT"]), int(head[b"DEPTH"])
    assert int(head[b"MAXVAL"]) == 65535
    samples = struct.unpack(">%dH" % (w * h * depth), data[end:end + w * h * depth * 2])
    return w, h, depth, samples


def largest_difference(got, want):
    return max(abs(a - b) for a, b in zip(got, want))
PY

case $check in
lighting)
    cat > "$work/light.py" <<'PY'
import math
import sys

sys.path.insert(0, sys.argv[1])
from pam import read_pam, largest_difference

w, h, depth, src = read_pam(sys.argv[2])
_, _, _, got = read_pam(sys.argv[3])
# The work area: the selection's rectangle L,T,R,B, or "-" for the whole picture.
rect = [int(v) for v in sys.argv[4].split(",")] if sys.argv[4] != "-" else [0, 0, w - 1, h - 1]
ambient = [float(v) for v in sys.argv[5].split(",")]  # percent, R, G, B
lamps = [[float(v) for v in lamp.split(",")] for lamp in sys.argv[6:]]


def rad(d):
    return d * math.pi / 180


def cone_table(wv):
    def entry(k):
        if k < 2:
            return 0.0
        i = 99 - k
        return min(1.0, math.exp(-0.00045 * i * i) + 0.00001)
    k = int(wv)
    f = wv - k
    return (1 - f) * entry(k) + f * entry(min(k + 1, 99))


def light(lamp, X, Y):
    kind, x, y, hh, tilt, az, cone, width, intensity = lamp[:9]
    intensity *= 0.01
    dx, dy = X - x, Y - y
    d = math.sqrt(dx * dx + dy * dy + hh * hh)
    t, a = rad(tilt), rad(az)
    if kind == 2:  # point: full at the distance of the lamp's largest coordinate
        return intensity * max(abs(x), abs(y), hh) / d
    if kind == 0:  # spot
        cosine = (dx * math.sin(t) * math.sin(a) + dy * math.sin(t) * math.cos(a)
                  + hh * math.cos(t)) / d
        aim = hh / math.cos(t)
        fall = (aim / d) ** 2 if d > aim else 1.0
        inner, outer = math.cos(rad(0.45 * cone)), math.cos(rad(0.5 * cone))
        if cosine > inner:
            return intensity * fall
        if cosine <= outer:
            return 0.0
        wv = min(max((cosine - outer) / (inner - outer) * 100, 0.0), 99.0)
        return intensity * fall * cone_table(wv)
    # parallel: in the beam's frame, u across and v along the azimuth
    u = dx * math.cos(a) - dy * math.sin(a)
    v = dx * math.sin(a) + dy * math.cos(a)
    v0, v1 = hh * math.tan(t - rad(22.5)), hh * math.tan(t + rad(22.5))
    half = width / 2
    if abs(u) >= half or v <= v0 or v >= v1:
        return 0.0
    edge = min(half - abs(u), v - v0, v1 - v)
    return intensity if edge >= 2.5 else intensity * 0.4 * edge


want = list(src)
left, top = rect[0], rect[1]
ww, wh = rect[2] - left + 1, rect[3] - top + 1
for r in range(wh):
    for i in range(ww):
        X, Y = i - ww // 2, wh // 2 - r
        fs = [light(l, X, Y) for l in lamps]
        total = sum(fs)
        at = ((top + r) * w + left + i) * depth
        for c in range(3):
            level = ambient[0] * 0.01 * ambient[1 + c] / 65535 + sum(
                f * l[9 + c] / 65535 for f, l in zip(fs, lamps))
            v = level * src[at + c] / 65535 + level / 30 * total
            want[at + c] = int(min(max(v, 0.0), 1.0) * 65535)
diff = largest_difference(got, want)
if diff > 1:
    sys.exit("largest difference %d" % diff)
PY
    while read -r name ambient lamps; do
        args=""
        for lamp in $lamps; do args="$args lamp=$lamp"; done
        # shellcheck disable=SC2086
        "$probe" filter CFilterLighting "$work/in.pam" "$work/out.pam" ambient=$ambient $args ||
            fail "$name: probe"
        # shellcheck disable=SC2086
        python3 "$work/light.py" "$work" "$work/in.pam" "$work/out.pam" - "$ambient" $lamps ||
            fail "$name: model"
    done <<'CASES'
ambient 30,65535,65535,65535
spot 25,65535,65535,65535 0,0,0,50,0,0,50,30,100,65535,65535,65535
tilted 20,65535,40000,20000 0,-10,8,30,35,120,60,30,130,65535,32768,16384
parallel 30,65535,65535,65535 1,3,-2,25,10,30,40,21,90,65535,65535,65535
point 10,65535,65535,65535 2,5,5,20,0,0,40,30,70,13107,58982,39321
four 30,65535,65535,65535 0,0,10,50,20,200,40,30,100,65535,65535,65535 1,-15,0,30,0,90,40,15,50,65535,65535,65535 2,20,-10,60,0,0,40,30,80,65535,65535,65535 0,12,-12,25,0,0,70,30,60,19661,19661,65535
CASES
    # A selection: the work area is its rectangle, the lamps stand about its centre, and
    # nothing outside it changes.
    convert -size 90x70 xc:black -fill white -draw "rectangle 20,10 69,49" -depth 16 \
        -colorspace gray "$work/sel.pgm" || fail "convert sel"
    pamtopam < "$work/sel.pgm" > "$work/sel.pam" || fail "pamtopam sel"
    lamp=2,0,0,30,0,0,40,30,100,65535,65535,65535
    "$probe" filter CFilterLighting "$work/in.pam" "$work/out.pam" ambient=20,65535,65535,65535 \
        lamp=$lamp sel="$work/sel.pam" || fail "selection: probe"
    python3 "$work/light.py" "$work" "$work/in.pam" "$work/out.pam" 20,10,69,49 \
        20,65535,65535,65535 $lamp || fail "selection: model"
    echo "lighting: seven lamp sets within 1 of the model, one on a selection"
    ;;
sphere)
    cat > "$work/sphere.py" <<'PY'
import math
import struct
import sys

sys.path.insert(0, sys.argv[1])
from pam import read_pam, largest_difference

w, h, depth, src = read_pam(sys.argv[2])
_, _, _, got = read_pam(sys.argv[3])
cell, step = int(sys.argv[4]), int(sys.argv[5])
lx, ly, lz = (float(v) * 0.005 for v in sys.argv[6].split(","))
colour = [float(v) / 65535 for v in sys.argv[7].split(",")]


def f32(v):
    return struct.unpack("f", struct.pack("f", v))[0]


want = list(src)
m = max(w, h)
for top in range(0, h, cell):
    for px in range(0, w, step):
        lv = (w / 2 + m * lx - px, top - h / 2 + m * ly, m * lz)
        ln = math.sqrt(sum(v * v for v in lv))
        lv = [v / ln for v in lv]
        r, c = cell * 0.5, f32((cell - 1) * 0.5)
        for i in range(cell):
            for j in range(cell):
                x, y = px + j, top + i
                if x >= w or y >= h:
                    continue
                # The ray and its hit in single precision, as the hit is defined.
                dx, dy, dz = f32(j - c), f32(c - i), -2000.0
                dl = f32(math.sqrt(f32(f32(f32(dx * dx) + f32(dy * dy)) + f32(dz * dz))))
                d = [f32(dx / dl), f32(dy / dl), f32(dz / dl)]
                b = f32(2 * f32(d[2] * 2000))
                k = f32(4000000 - f32(r * r))
                disc = f32(f32(b * b) - f32(4 * k))
                if disc < 0:
                    continue
                s = f32(f32(-b - f32(math.sqrt(disc))) * 0.5)
                p = [f32(s * d[0]), f32(s * d[1]), f32(2000 + f32(s * d[2]))]
                pl = math.sqrt(sum(v * v for v in p))
                n = [v / pl for v in p]
                ldn = sum(a * b for a, b in zip(lv, n))
                q = sum((lv[a] - 2 * ldn * n[a]) * d[a] for a in range(3))
                hl = 0.0 if q < 0.001 else q ** 24
                e = r - math.hypot(j - c, c - i)
                a = max(e, 0.0001)
                at = (y * w + x) * depth
                for ch in range(3):
                    v = min(1.0, (max(ldn, 0.0) + 0.3) * colour[ch] + hl * (colour[ch] + 1) / 3)
                    col = int(v * 65535)
                    want[at + ch] = col if e > 1 else int(a * col + (1 - a) * want[at + ch])
                want[at + 3] = 65535 if e > 1 else int((1 - a) * want[at + 3] + a * 65535)
diff = largest_difference(got, want)
if diff > 2:
    sys.exit("largest difference %d" % diff)
PY
    while read -r size density step light colour; do
        "$probe" filter CFilter3DGeometry "$work/in.pam" "$work/out.pam" type=0 size=$size \
            density=$density scatter=0 colour-mode=1 colour=$colour,65535 light=$light ||
            fail "sphere $size: probe"
        python3 "$work/sphere.py" "$work" "$work/in.pam" "$work/out.pam" $size $step $light \
            $colour || fail "sphere $size density $density: model"
    done <<'CASES'
12 1 24 -70,70,50 50000,30000,9000
16 5 16 0,0,200 65535,65535,65535
9 3 12 150,-120,30 1000,64000,20000
CASES
    echo "sphere: three grids of spheres within 2 of the ray tracer"
    ;;
repeat)
    for run in "CFilter3DGeometry type=0 size=20 scatter=1 ratio=3" \
        "CFilter3DGeometry type=1 size=16 scatter=1 ratio=1 density=9" \
        "CFilter3DGeometry type=2 size=24 scatter=1 colour-mode=2 colors=0,0,0,65535/65535,0,0,65535/0,0,0,65535" \
        "CFilterLighting lamp=0,0,0,40,10,45,30,30,150,65535,65535,65535"; do
        set -- $run
        name=$1
        shift
        "$probe" filter "$name" "$work/in.pam" "$work/a.pam" thread=1 "$@" || fail "$run"
        "$probe" filter "$name" "$work/in.pam" "$work/b.pam" thread=1 "$@" || fail "$run again"
        cmp -s "$work/a.pam" "$work/b.pam" || fail "$run: two runs differ"
        cmp -s "$work/a.pam" "$work/in.pam" && fail "$run changed nothing"
    done
    echo "repeat: scattered solids and lamps, equal bytes twice"
    ;;
records)
    printf 'abc' > "$work/short.bin"
    head -c 75 /dev/zero > "$work/75.bin"
    for run in "CFilterLighting tag=3431" "CFilterLighting lamp=0,0,0,40,nan,0,30,30,100,1,1,1" \
        "CFilterLighting lamp=0,0,0,40" "CFilterLighting ambient=30,70000,0,0" \
        "CFilterLighting record=$work/short.bin" "CFilterLighting record=$work/75.bin" \
        "CFilter3DGeometry tag=3581" "CFilter3DGeometry light=1,2" \
        "CFilter3DGeometry light-colour=1,2,3" "CFilter3DGeometry record=$work/75.bin"; do
        set -- $run
        name=$1
        shift
        "$probe" filter "$name" "$work/in.pam" "$work/x.pam" "$@" 2>/dev/null
        [ $? -eq 3 ] || fail "$run: want 3"
    done
    # 76 bytes: no lamps, the ambient block all zero: every colour becomes 0.
    head -c 76 /dev/zero > "$work/76.bin"
    "$probe" filter CFilterLighting "$work/in.pam" "$work/dark.pam" record="$work/76.bin" ||
        fail "a 76-byte record"
    [ "$(convert "$work/dark.pam" -alpha off -format "%[fx:maxima]" info:)" = "0" ] ||
        fail "a zero ambient left light"
    echo "records: refused records and values"
    ;;
*) fail "unknown check $check" ;;
esac
