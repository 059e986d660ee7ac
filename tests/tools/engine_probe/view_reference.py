#!/usr/bin/env python3
"""What engine_probe view should show, worked out from the display rules alone, for 8-bit
pictures whose alpha is 0 or 255 at a whole zoom: each pixel repeated zoom x zoom times, a
transparent pixel showing the checker (0xCC where (x div 8 + y div 8) is even on even rows,
else white, in screen pixels), the grid's lattice points inverted when trunc(spacing x zoom) > 4,
and the display conversion of mode 0 or of mode 1 with a gamma, or the ordered dither of the
true-colour conversion.

usage: view_reference.py IN.pam OUT.pam ZOOM [grid=N] [gamma=G] [truedither=1]
"""
import math
import sys

BAYER = [[0, 8, 2, 10], [12, 4, 14, 6], [3, 11, 1, 9], [15, 7, 13, 5]]


def read_pam(path):
    with open(path, "rb") as f:
        data = f.read()
    end = data.index(b"ENDHDR\n") + len(b"ENDHDR\n")
    fields = dict(line.split(None, 1) for line in data[:end].decode().splitlines()[1:-1])
    w, h, d = int(fields["WIDTH"]), int(fields["HEIGHT"]), int(fields["DEPTH"])
    if int(fields["MAXVAL"]) != 255:
        sys.exit("want MAXVAL 255")
    body = data[end:end + w * h * d]
    return w, h, d, body


def gamma_table8(g):
    table = []
    for i in range(256):
        b = i / 255
        c = 12.92 * b if b < 0.00304 else 1.055 * b ** (1 / 2.4) - 0.055
        v = min(65535, max(0, math.trunc(c ** g * 65535 + 0.5)))
        table.append(v // 256)
    return table


def main():
    src, dst, zoom = sys.argv[1], sys.argv[2], int(sys.argv[3])
    opts = dict(a.split("=", 1) for a in sys.argv[4:])
    grid = float(opts.get("grid", 0))
    table = gamma_table8(float(opts["gamma"])) if "gamma" in opts else list(range(256))
    true_dither = opts.get("truedither") == "1"
    w, h, d, body = read_pam(src)
    W, H = w * zoom, h * zoom
    out = bytearray(W * H * 3)
    for Y in range(H):
        for X in range(W):
            p = ((Y // zoom) * w + X // zoom) * d
            if d == 4 and body[p + 3] == 0:
                grey = (X // 8 + Y // 8) % 2 == 0 and Y % 2 == 0
                rgb = [0xCC if grey else 0xFF] * 3
            else:
                rgb = list(body[p:p + 3])
                if true_dither:
                    # 8-bit b widened to b x 257: its low byte is b.
                    rgb = [min(255, v + 1) if v > 16 * BAYER[Y % 4][X % 4] else v for v in rgb]
                else:
                    rgb = [table[v] for v in rgb]
            out[(Y * W + X) * 3:(Y * W + X) * 3 + 3] = bytes(rgb)
    step = grid * zoom
    if grid > 0 and math.trunc(step) > 4:
        k = 0
        while k * step < H:
            l = 0
            while l * step < W:
                at = (int(k * step) * W + int(l * step)) * 3
                for c in range(3):
                    out[at + c] ^= 0xFF
                l += 1
            k += 1
    with open(dst, "wb") as f:
        f.write(b"P7\nWIDTH %d\nHEIGHT %d\nDEPTH 3\nMAXVAL 255\nTUPLTYPE RGB\nENDHDR\n" % (W, H))
        f.write(out)


main()
