#!/usr/bin/env python3
"""The zoom engine worked out afresh: target size, scale maps, and either the box reduction
(reduce steps and box arithmetic with alpha) or the smooth enlargement (the blends in sixteenths
with alpha), down each source column and then along each target row.

    zoom_reference.py IN.pam OUT.pam SCALE [scaley=S] [avg=1] [smooth=1]

IN is RGB_ALPHA at MAXVAL 65535 (the engine's scale-1 copy); pixels past it are transparent
black. Worked out: reductions on both axes with avg=1, enlargements on both axes with smooth=1,
on pictures whose alpha varies in every tile.
"""
import math
import sys


def read_pam(path):
    data = open(path, "rb").read()
    end = data.index(b"ENDHDR\n") + 7
    fields = dict(line.split(b" ", 1) for line in data[:end].split(b"\n")[1:-2])
    w, h = int(fields[b"WIDTH"]), int(fields[b"HEIGHT"])
    assert int(fields[b"MAXVAL"]) == 65535 and int(fields[b"DEPTH"]) == 4
    body = data[end:]
    samples = [int.from_bytes(body[i:i + 2], "big") for i in range(0, 8 * w * h, 2)]
    # a, r, g, b per pixel
    return w, h, [[(s[3], s[0], s[1], s[2]) for s in
                   (samples[(y * w + x) * 4:(y * w + x) * 4 + 4] for x in range(w))]
                  for y in range(h)]


def target_length(source, scale):
    a = source * scale + 0.000001
    whole = math.trunc(a)
    return whole + (1 if a - whole > 0.000001 * 1.01 else 0)


def scale_map(n, s):
    """Reduction: i x s / n; smooth enlargement: i x (s - 1) / (n - 1); the sentinel (s, 0)."""
    out = []
    for i in range(n):
        v = i * (s - 1) / (n - 1) if n > s else i * s / n
        out.append((math.trunc(v), math.trunc((v - math.trunc(v)) * 16)))
    return out + [(s, 0)]


def box(pixels, frac0, frac1, inner):
    """One target pixel over covered pixels 0 .. inner + 1, channels (a, r, g, b)."""
    if inner < 0:
        return (0, 0, 0, 0)
    weights = [16 - frac0] + [16] * inner + [frac1]
    reciprocal = 4096 // ((inner + 1) * 16 - frac0 + frac1)

    def plain(ch):
        return sum(w * p[ch] for w, p in zip(weights, pixels)) * reciprocal >> 12

    alphas = {p[0] for p in pixels}
    if len(alphas) == 1:
        a = pixels[0][0]
        return (a, plain(1), plain(2), plain(3)) if a else (0, 0, 0, 0)
    colour_weights = [(p[0] * w) >> 16 for w, p in zip(weights, pixels)]
    total = sum(colour_weights)

    def coloured(ch):
        if not total:
            return 0
        return sum(c * p[ch] for c, p in zip(colour_weights, pixels)) * (4096 // total) >> 12

    return (plain(0), coloured(1), coloured(2), coloured(3))


def blend(p0, p1, k):
    """Two pixels (a, r, g, b) at k / 16 of the way from p0 to p1."""
    def plain(ch):
        return ((16 - k) * p0[ch] + k * p1[ch]) // 16

    a0, a1 = p0[0], p1[0]
    if a0 == a1:
        return (a0, plain(1), plain(2), plain(3)) if a0 else (0, 0, 0, 0)
    w0, w1 = (a0 * (16 - k)) >> 16, (a1 * k) >> 16
    if w0 + w1 == 0:
        return (plain(0), 0, 0, 0)
    return (plain(0),) + tuple((w0 * p0[ch] + w1 * p1[ch]) // (w0 + w1) for ch in (1, 2, 3))


def main():
    src, out_path, scale_x = sys.argv[1], sys.argv[2], float(sys.argv[3])
    scale_y = scale_x
    for arg in sys.argv[4:]:
        name, value = arg.split("=")
        if name == "scaley":
            scale_y = float(value)
    w, h, pixels = read_pam(src)

    def at(x, y):
        return pixels[y][x] if x < w and y < h else (0, 0, 0, 0)

    tw, th = target_length(w, scale_x), target_length(h, scale_y)
    cols, rows = scale_map(tw, w), scale_map(th, h)
    out = bytearray()
    if scale_x > 1 and scale_y > 1:
        for j in range(th):
            r, k = rows[j]
            for i in range(tw):
                c, kc = cols[i]
                left = blend(at(c, r), at(c, r + 1), k)
                right = blend(at(c + 1, r), at(c + 1, r + 1), k)
                a, red, g, b = blend(left, right, kc)
                for v in (red, g, b, a):
                    out += v.to_bytes(2, "big")
        write(out_path, tw, th, out)
        return
    for j in range(th):
        (r0, f0), (r1, f1) = rows[j], rows[j + 1]
        down = {}

        def column(c):
            if c not in down:
                down[c] = box([at(c, r0 + k) for k in range(r1 - r0 + 1)], f0, f1, r1 - r0 - 1)
            return down[c]

        for i in range(tw):
            (c0, g0), (c1, g1) = cols[i], cols[i + 1]
            a, r, g, b = box([column(c0 + k) for k in range(c1 - c0 + 1)], g0, g1, c1 - c0 - 1)
            for v in (r, g, b, a):
                out += v.to_bytes(2, "big")
    write(out_path, tw, th, out)


def write(path, w, h, body):
    with open(path, "wb") as f:
        f.write(b"P7\nWIDTH %d\nHEIGHT %d\nDEPTH 4\nMAXVAL 65535\nTUPLTYPE RGB_ALPHA\nENDHDR\n"
                % (w, h))
        f.write(body)


main()
