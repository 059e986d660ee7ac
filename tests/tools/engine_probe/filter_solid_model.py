#!/usr/bin/env python3
"""Independent models of the beads, circle and patchwork squares, checked on random pictures.

  filter_solid_model.py noise OUT.pam W H SEED        a random opaque 16-bit picture
  filter_solid_model.py bead IN OUT SIZE TRANSPARENT TEXTURE
  filter_solid_model.py circle IN OUT SIZE ENLARGE
  filter_solid_model.py patchwork IN OUT SIZE MODE    squares, steady, threshold 50

Each model reads IN, computes the filter over the whole picture (everything selected) straight
from the shading, disc and painting rules, and compares with OUT: every sample within 1.
Single-precision steps are rounded as the engines round them (struct 'f').
"""

import math
import random
import struct
import sys


def f32(x):
    return struct.unpack("f", struct.pack("f", x))[0]


def write_pam(path, w, h, pixels):
    with open(path, "wb") as f:
        f.write(b"P7\nWIDTH %d\nHEIGHT %d\nDEPTH 4\nMAXVAL 65535\nTUPLTYPE RGB_ALPHA\nENDHDR\n"
                % (w, h))
        f.write(b"".join(struct.pack(">4H", *p) for p in pixels))


def read_pam(path):
    data = open(path, "rb").read()
    end = data.index(b"ENDHDR\n") + 7
    head = dict(line.split(b" ", 1) for line in data[:end].split(b"\n")[1:-2])
    w, h, depth = int(head[b"WIDTH"]), int(head[b"HEIGHT"]), int(head[b"DEPTH"])
    vals = struct.unpack(">%dH" % (w * h * depth), data[end:end + w * h * depth * 2])
    pixels = [list(vals[i * depth:(i + 1) * depth]) for i in range(w * h)]
    if depth == 3:
        pixels = [p + [65535] for p in pixels]
    return w, h, pixels


def cell_average(pix, w, h, x0, y0, g):
    s = [0, 0, 0, 0]
    n = 0
    for y in range(y0, min(y0 + g, h)):
        for x in range(max(x0, 0), min(x0 + g, w)):
            p = pix[y * w + x]
            n += 1
            for k in range(4):
                s[k] += p[k]
    return [v // n for v in s] if n else [0, 0, 0, 0]


def model_bead(pix, w, h, g, transparent, texture):
    out = [list(p) for p in pix]
    third = f32(math.sqrt(3.0))
    light = [f32(-1 / third), f32(1 / third), f32(1 / third)]
    big_r = f32((g + 1) / 2)
    half = f32(g / 2)
    for y0 in range(0, h, g):
        for x0 in range(0, w, g):
            avg = cell_average(pix, w, h, x0, y0, g)
            colour = [f32(avg[k] / 65535) for k in range(3)]
            for v in range(g):
                for u in range(g):
                    if x0 + u >= w or y0 + v >= h:
                        continue
                    o = out[(y0 + v) * w + x0 + u]
                    x, y = f32(u - half), f32(half - v)
                    sq = f32(f32(f32(x * x) + f32(y * y)) + f32(4e6))
                    length = f32(math.sqrt(sq))
                    ray = [f32(x / length), f32(y / length), f32(-2000 / length)]
                    b = f32(2 * f32(ray[2] * 2000))
                    q = f32(4e6 - f32(big_r * big_r))
                    disc = f32(f32(b * b) - f32(4 * q))
                    if disc < 0:
                        o[:] = [0, 0, 0, 0 if transparent else avg[3]]
                        continue
                    t = f32(f32(-b - f32(math.sqrt(disc))) / 2)
                    n = [f32(t * ray[0]), f32(t * ray[1]), f32(f32(t * ray[2]) + 2000)]
                    nlen = f32(math.sqrt(f32(f32(f32(n[0] * n[0]) + f32(n[1] * n[1])) +
                                             f32(n[2] * n[2]))))
                    n = [f32(c / nlen) for c in n]
                    nl = f32(f32(f32(n[0] * light[0]) + f32(n[1] * light[1])) +
                             f32(n[2] * light[2]))
                    diffuse = max(nl, 0.0)
                    refl = [f32(light[k] - f32(f32(2 * nl) * n[k])) for k in range(3)]
                    rd = f32(f32(f32(refl[0] * ray[0]) + f32(refl[1] * ray[1])) +
                             f32(refl[2] * ray[2]))
                    specular = f32(rd ** 24) if rd >= 0 else 0.0
                    value = []
                    for k in range(3):
                        s = f32(f32(f32(f32(1 + colour[k]) * specular) / 3) +
                                f32(f32(diffuse + f32(0.3)) * colour[k]))
                        word = int(f32(min(s, 1.0) * 65535))
                        if texture:
                            word = int(f32(f32(0.25 * pix[(y0 + v) * w + x0 + u][k]) +
                                           f32(f32(0.75) * word)))
                        value.append(word)
                    k_edge = f32(big_r - f32(math.sqrt(f32(f32(x * x) + f32(y * y)))))
                    if k_edge > 1:
                        o[:] = value + [avg[3]]
                        continue
                    k_edge = max(k_edge, f32(0.0001))
                    if transparent:
                        o[:] = value + [int(f32(avg[3] * k_edge))]
                    else:
                        o[:] = [int(f32(c * k_edge)) for c in value] + [avg[3]]
    return out


def model_circle(pix, w, h, g, a):
    out = [[0, 0, 0, 65535] for _ in pix]
    c = (g - 1) // 2
    r0 = f32(f32(math.sqrt(2 * c * c)) + 1)
    m = 2.0 if a == 1 else float(a)
    for y0 in range(0, h, g):
        for x0 in range(0, w, g):
            avg = cell_average(pix, w, h, x0, y0, g)
            lum = (76 * avg[0] + 151 * avg[1] + 29 * avg[2]) >> 8
            t = f32(r0 + f32(f32(f32(lum * r0) * (a - 1)) / 65535))
            strength = f32(r0 / f32(f32(f32(f32(0.68) * m) * t) * t))
            off = math.floor(f32(f32((g - 1) / 2) - t))
            size = int(f32(2 * f32(t + 1)))
            for i in range(size):
                for j in range(size):
                    x, y = x0 + off + j, y0 + off + i
                    if not (0 <= x < w and 0 <= y < h):
                        continue
                    dx, dy = f32(j - t), f32(i - t)
                    dist = f32(math.sqrt(f32(f32(dx * dx) + f32(dy * dy))))
                    if not dist < t:
                        continue
                    fr = f32(t - dist)
                    o = out[y * w + x]
                    if not (o[0] == o[1] == o[2] == 65535):
                        for k in range(3):
                            add = f32(f32(f32(strength * dist) * (1.0 if fr >= 1 else fr)) *
                                      avg[k])
                            o[k] = min(o[k] + min(int(add), 65535), 65535)
                    if (o[3] & avg[3]) != 65535:
                        kk = avg[3] if fr >= 1 else int(f32(fr * avg[3]))
                        lo = ((65535 - kk) * (65535 - o[3])) >> 16
                        o[3] = 65535 - lo if lo < 32768 else 65536 - lo
    return out


def model_patchwork(pix, w, h, n, mode):
    out = [list(p) for p in pix]
    top = (n + 3) // 4 + 1
    thr = 50 * 65535 // 100
    for band, y0 in enumerate(range(0, h, n)):
        starts = list(range(0, w, n))
        for k, x in enumerate(starts):
            avg = cell_average(pix, w, h, x, y0, n)
            if mode == 2:
                key = 65535 if (k + band) % 2 else 0
            else:
                key = max(avg[:3])
            d = n // 4 if key > thr else 0
            big_x, big_y = x - d, -d

            def put(row, x_from, count, ch, value):
                if row < -top:
                    return
                yy = y0 + row
                for xx in range(x_from, x_from + count):
                    if 0 <= xx < w and 0 <= yy < h:
                        out[yy * w + xx][ch] = value
            for ch in range(3):
                v = avg[ch]
                h1, h2, s = min(v + 16384, 65535), 65535 if v > 0xDFFF else v + 8192, v >> 2
                put(big_y, big_x, 1, ch, h1)
                put(big_y, big_x + 1, n - 1, ch, h2)
                put(big_y, big_x + n, 1, ch, s)
                for r in range(1, n):
                    put(big_y + r, big_x, 1, ch, h2)
                    put(big_y + r, big_x + 1, n - 1, ch, v)
                    put(big_y + r, big_x + n, min(r + 1, d), ch, s)
                for j in range(d):
                    put(big_y + n + j, big_x + j, n + d - j, ch, s)
            for r in range(n):
                put(big_y + r, big_x, n + min(r + 1, d), 3, avg[3])
            for j in range(d):
                put(big_y + n + j, big_x + j, n + d - j, 3, avg[3])
    return out


def compare(got, want, what):
    bad = sum(1 for p, q in zip(got, want) for a, b in zip(p, q) if abs(a - b) > 1)
    if bad:
        first = next(i for i, (p, q) in enumerate(zip(got, want))
                     if any(abs(a - b) > 1 for a, b in zip(p, q)))
        print("%s: %d samples differ by more than 1; first pixel %d: %s, model %s"
              % (what, bad, first, got[first], want[first]))
        return 1
    return 0


def main(argv):
    if argv[1] == "noise":
        w, h, seed = int(argv[3]), int(argv[4]), int(argv[5])
        rng = random.Random(seed)
        write_pam(argv[2], w, h, [(rng.randrange(65536), rng.randrange(65536),
                                   rng.randrange(65536), 65535) for _ in range(w * h)])
        return 0
    w, h, pix = read_pam(argv[2])
    _, _, got = read_pam(argv[3])
    args = [int(a) for a in argv[4:]]
    if argv[1] == "bead":
        want = model_bead(pix, w, h, *args)
    elif argv[1] == "circle":
        want = model_circle(pix, w, h, *args)
    elif argv[1] == "patchwork":
        want = model_patchwork(pix, w, h, *args)
    else:
        print("unknown model " + argv[1])
        return 1
    return compare(got, want, " ".join(argv[1:2] + argv[4:]))


if __name__ == "__main__":
    sys.exit(main(sys.argv))
