#!/usr/bin/env python3
"""Compares a probe's PAM (RGB_ALPHA) with a PNM from scanimage, pixel for pixel."""
import sys


def tokens(data, count, pos):
    out = []
    while len(out) < count:
        while data[pos:pos + 1].isspace():
            pos += 1
        if data[pos:pos + 1] == b"#":
            pos = data.index(b"\n", pos) + 1
            continue
        end = pos
        while not data[end:end + 1].isspace():
            end += 1
        out.append(data[pos:end])
        pos = end
    return out, pos + 1


def read_pnm(path):
    data = open(path, "rb").read()
    magic = data[:2]
    if magic == b"P4":
        (w, h), pos = tokens(data, 2, 2)
        w, h = int(w), int(h)
        row = (w + 7) // 8
        px = []
        for y in range(h):
            for x in range(w):
                bit = (data[pos + y * row + x // 8] >> (7 - x % 8)) & 1
                v = 0 if bit else 255
                px.append((v, v, v))
        return w, h, 255, px
    (w, h, maxval), pos = tokens(data, 3, 2)
    w, h, maxval = int(w), int(h), int(maxval)
    n = 3 if magic == b"P6" else 1
    size = 2 if maxval > 255 else 1
    px = []
    for i in range(w * h):
        s = [int.from_bytes(data[pos + (i * n + c) * size:pos + (i * n + c + 1) * size], "big")
             for c in range(n)]
        px.append(tuple(s) if n == 3 else (s[0], s[0], s[0]))
    return w, h, maxval, px


def read_pam(path):
    data = open(path, "rb").read()
    head, _, body = data.partition(b"ENDHDR\n")
    fields = dict(line.split(b" ", 1) for line in head.split(b"\n")[1:] if b" " in line)
    w, h, maxval = int(fields[b"WIDTH"]), int(fields[b"HEIGHT"]), int(fields[b"MAXVAL"])
    size = 2 if maxval > 255 else 1
    px = []
    for i in range(w * h):
        s = [int.from_bytes(body[(i * 4 + c) * size:(i * 4 + c + 1) * size], "big") for c in range(4)]
        if s[3] != maxval:
            sys.exit(f"pixel {i}: alpha {s[3]}")
        px.append(tuple(s[:3]))
    return w, h, maxval, px


def main():
    got = read_pam(sys.argv[1])
    want = read_pnm(sys.argv[2])
    if got[:3] != want[:3]:
        sys.exit(f"size/maxval {got[:3]} != {want[:3]}")
    for i, (a, b) in enumerate(zip(got[3], want[3])):
        if a != b:
            sys.exit(f"pixel {i % got[0]},{i // got[0]}: {a} != {b}")


main()
