#!/usr/bin/env python3
"""Writes the factory colour and tone samples and the small textures beside the program.

Usage: make_default_samples.py PROGRAM_FOLDER TEXTURE_SAMPLE_TOOL

DefColorSample.dat holds three list records (solid colours, gradients, textures) and
DefToneSample.dat two (tone gradients, tone textures). A list record is: int32 top row,
int32 selected sample (-1 none), int32 count, then each sample as an int32 kind tag followed
by its block: int32 kind, [tone: the tone-on byte], the colours (three for a drawing colour,
two for a tone; 44 bytes each: int32 model 0, int32 red, green, blue 0..65535, float hue,
saturation, brightness -1, int32 cyan, magenta, yellow, black -1), byte reverse, byte mirror,
float middle, float factor, int32 repeat, distortion, style, colour space, float texture
scale, byte texture flag 0, int32 0. All little-endian.

The texture lists, the last list of each file, hold one sample per picture of Texture/ at
100 %. A texture sample carries its image as a native layer record, which the program's own
writer makes: TEXTURE_SAMPLE_TOOL (make_texture_samples) appends that list to each file.

Texture/ gets a few 32 x 32 24-bit BMP pictures of our own (checks, stripes, dots, bricks).
"""

import colorsys
import os
import struct
import subprocess
import sys


def colour(r, g, b):
    return struct.pack("<4i3f4i", 0, r, g, b, -1.0, -1.0, -1.0, -1, -1, -1, -1)


def tail(reverse=0, mirror=0, middle=0.5, factor=0.75, repeat=1, distortion=0, style=2, space=0):
    return struct.pack("<BBffiiiifBi", reverse, mirror, middle, factor, repeat, distortion,
                       style, space, 1.0, 0, 0)


WHITE = colour(65535, 65535, 65535)


def colour_sample(kind, c1, c2=WHITE, **ramp):
    return struct.pack("<ii", kind, kind) + c1 + c2 + WHITE + tail(**ramp)


def tone_sample(c1, c2, **ramp):
    return struct.pack("<iiB", 2, 2, 0) + c1 + c2 + tail(**ramp)


def list_record(samples, selected=0):
    head = struct.pack("<iii", 0, selected if samples else -1, len(samples))
    return head + b"".join(samples)


def rgb16(r, g, b):
    return colour(r * 257, g * 257, b * 257)


def solid_colours():
    out = []
    # A row of greys, then two rows of hues at full and at half brightness.
    for i in range(15):
        v = round(255 * i / 14)
        out.append(colour_sample(1, rgb16(v, v, v)))
    for value in (1.0, 0.6):
        for i in range(15):
            r, g, b = colorsys.hsv_to_rgb(i / 15, 1.0, value)
            out.append(colour_sample(1, rgb16(round(r * 255), round(g * 255), round(b * 255))))
    return out


def gradients():
    pairs = [((0, 0, 0), (255, 255, 255), {}),
             ((255, 0, 0), (255, 255, 0), {}),
             ((0, 0, 255), (0, 255, 255), {"style": 4}),
             ((0, 128, 0), (255, 255, 255), {"mirror": 1}),
             ((128, 0, 128), (255, 192, 203), {"repeat": 3}),
             ((255, 128, 0), (0, 0, 128), {"style": 6})]
    return [colour_sample(2, rgb16(*a), rgb16(*b), **ramp) for a, b, ramp in pairs]


def tone_gradients():
    black, white = rgb16(0, 0, 0), rgb16(255, 255, 255)
    return [tone_sample(black, white),
            tone_sample(black, white, style=4),
            tone_sample(black, white, mirror=1),
            tone_sample(black, white, repeat=4),
            tone_sample(black, white, reverse=1)]


def bmp(width, height, pixel):
    """A bottom-up 24-bit BMP; pixel(x, y) gives (r, g, b) with y counted from the top."""
    stride = (width * 3 + 3) & ~3
    rows = []
    for y in range(height - 1, -1, -1):
        row = b"".join(bytes((b, g, r)) for r, g, b in (pixel(x, y) for x in range(width)))
        rows.append(row + b"\0" * (stride - width * 3))
    data = b"".join(rows)
    header = struct.pack("<2sIHHI", b"BM", 54 + len(data), 0, 0, 54)
    info = struct.pack("<IiiHHIIiiII", 40, width, height, 1, 24, 0, len(data), 2835, 2835, 0, 0)
    return header + info + data


TEXTURES = {
    "Checks.bmp": lambda x, y: (40, 40, 40) if (x // 8 + y // 8) % 2 else (220, 220, 220),
    "Stripes.bmp": lambda x, y: (30, 60, 160) if (x + y) % 8 < 4 else (200, 220, 255),
    "Dots.bmp": lambda x, y: (160, 30, 30) if (x % 8 - 4) ** 2 + (y % 8 - 4) ** 2 < 6
    else (250, 240, 220),
    "Bricks.bmp": lambda x, y: (230, 230, 230) if y % 8 == 0 or (x + (y // 8 % 2) * 8) % 16 == 0
    else (170, 70, 40),
}


def main():
    if len(sys.argv) != 3:
        sys.exit("usage: make_default_samples.py PROGRAM_FOLDER TEXTURE_SAMPLE_TOOL")
    folder, tool = sys.argv[1], sys.argv[2]
    os.makedirs(os.path.join(folder, "Texture"), exist_ok=True)
    textures = []
    for name, pixel in TEXTURES.items():
        textures.append(os.path.join(folder, "Texture", name))
        with open(textures[-1], "wb") as out:
            out.write(bmp(32, 32, pixel))
    colour_file = os.path.join(folder, "DefColorSample.dat")
    tone_file = os.path.join(folder, "DefToneSample.dat")
    with open(colour_file, "wb") as out:
        out.write(list_record(solid_colours()) + list_record(gradients()))
    with open(tone_file, "wb") as out:
        out.write(list_record(tone_gradients()))
    subprocess.run([tool, colour_file, "colour"] + textures, check=True)
    subprocess.run([tool, tone_file, "tone"] + textures, check=True)


if __name__ == "__main__":
    main()
