#!/usr/bin/env python3
"""Writes the mosaic cell shapes: Polygon.moz (26 shapes) and Grad.moz (43 shapes).

Usage: make_mosaic_shapes.py OUTPUT_FOLDER

File layout (all integers 32-bit little-endian): the shape count; one offset per shape,
counted from the end of that table; at each offset the record size and the record:
W, H, A, B, then W x H region numbers (1..49, 0 outside the cell) row by row, and for the
gradation file W x H signed shade bytes (the painted value is the region's average plus
shade x 256).

The designs are our own. Most cells are periodic Voronoi pictures: a few seeds inside one
A x B period, each seed's region drawn whole in a 2A x 2B map, grown by two positions into
the free ones around it and the map cut to the box of its regions, so the lattice of cells covers every point of the plane and
neighbouring cells overlap slightly (a scaled map at truncated pitches leaves no gaps). A few are whole-tile cells cut by
straight lines. Shape 7 of the polygon file is a tile two vertical pitches tall with every
position in a region, so it needs no seam markers.
"""

import math
import os
import random
import struct
import sys


def voronoi(period_a, period_b, seeds, metric="euclid", weights=None, scale=(1.0, 1.0)):
    """Returns (W, H, A, B, regions, owner) for seeds in one period."""
    width, height = 2 * period_a, 2 * period_b
    off_x, off_y = period_a // 2, period_b // 2
    weights = weights or [0.0] * len(seeds)
    sx, sy = scale
    regions = [0] * (width * height)
    # The distance of each position to its own seed, for shading.
    dist = [0.0] * (width * height)
    for y in range(height):
        for x in range(width):
            best = None
            for index, (px, py) in enumerate(seeds):
                for k in (-2, -1, 0, 1, 2):
                    for l in (-2, -1, 0, 1, 2):
                        dx = (x + 0.5) - (px + off_x + k * period_a)
                        dy = (y + 0.5) - (py + off_y + l * period_b)
                        dx, dy = dx * sx, dy * sy
                        if metric == "euclid":
                            d = math.hypot(dx, dy)
                        elif metric == "manhattan":
                            d = abs(dx) + abs(dy)
                        else:
                            d = max(abs(dx), abs(dy))
                        d -= weights[index]
                        key = (round(d, 9), index, k, l)
                        if best is None or key < best[0]:
                            best = (key, index, k, l, d + weights[index])
            _, index, k, l, d = best
            if k == 0 and l == 0:
                regions[y * width + x] = index + 1
                dist[y * width + x] = d
    return crop(width, height, period_a, period_b, grow(regions, width, height, 2), dist)


def crop(width, height, period_a, period_b, regions, dist):
    """Cuts the map to the box of its regions: the lattice is the same wherever its origin lies,
    and a smaller map means fewer positions for every cell to walk."""
    rows = [y for y in range(height) if any(regions[y * width:(y + 1) * width])]
    cols = [x for x in range(width) if any(regions[y * width + x] for y in range(height))]
    x0, x1, y0, y1 = cols[0], cols[-1] + 1, rows[0], rows[-1] + 1
    keep = [y * width + x for y in range(y0, y1) for x in range(x0, x1)]
    return (x1 - x0, y1 - y0, period_a, period_b, [regions[i] for i in keep],
            [dist[i] for i in keep])


def grow(regions, width, height, steps):
    """Spreads every region over the free positions next to it, `steps` times, so neighbouring
    cells overlap a little: a map scaled down and placed at truncated pitches leaves no gaps."""
    for _ in range(steps):
        grown = list(regions)
        for y in range(height):
            for x in range(width):
                if regions[y * width + x]:
                    continue
                for dx, dy in ((-1, 0), (1, 0), (0, -1), (0, 1), (-1, -1), (1, 1), (-1, 1), (1, -1)):
                    nx, ny = x + dx, y + dy
                    if 0 <= nx < width and 0 <= ny < height and regions[ny * width + nx]:
                        grown[y * width + x] = regions[ny * width + nx]
                        break
        regions = grown
    return regions


def whole_tile(period_a, period_b, region_of):
    regions = [region_of(x, y) for y in range(period_b) for x in range(period_a)]
    return period_a, period_b, period_a, period_b, regions, [0.0] * len(regions)


def random_seeds(count, period_a, period_b, seed):
    rng = random.Random(seed)
    return [(rng.uniform(0, period_a), rng.uniform(0, period_b)) for _ in range(count)]


def polygon_designs():
    d = []
    d.append(voronoi(16, 16, [(8, 8)]))  # 1 squares
    d.append(voronoi(16, 28, [(4, 7), (12, 21)]))  # 2 hexagons
    d.append(voronoi(16, 16, [(0, 0), (8, 8)]))  # 3 diamonds
    d.append(voronoi(16, 16, [(8, 4), (0, 12)], metric="chebyshev", scale=(0.5, 1.0)))  # 4 bricks
    d.append(whole_tile(16, 16, lambda x, y: 1 if x > y else 2))  # 5 right triangles
    d.append(whole_tile(16, 16, lambda x, y: 1 + (x > y) + 2 * (x + y > 15)))  # 6 crossed squares
    # 7: two pitches tall, every position in a region: kites over a plain strip.
    d.append((16, 32, 16, 16,
              [1 + (x > y) + 2 * (x + y > 15) if y < 16 else 5 + (x >= 8) for y in range(32)
               for x in range(16)], [0.0] * 512))
    d.append(voronoi(28, 16, [(7, 4), (21, 12)]))  # 8 hexagons lying down
    d.append(voronoi(16, 16, [(8, 8), (0, 0)], weights=[3.0, -3.0]))  # 9 octagons and squares
    d.append(voronoi(24, 24, [(4, 4), (16, 8), (8, 18), (20, 20)]))  # 10 pebbles
    d.append(voronoi(16, 16, [(8, 8)], metric="manhattan"))  # 11 square diamonds
    d.append(voronoi(24, 16, [(6, 4), (18, 4), (12, 12), (0, 12)], metric="chebyshev",
                     scale=(0.5, 1.0)))  # 12 small bricks
    d.append(whole_tile(16, 16, lambda x, y: 1 + (x >= 8) + 2 * (y >= 8)))  # 13 four squares
    d.append(whole_tile(16, 8, lambda x, y: 1 + (x >= 8)))  # 14 upright strips
    d.append(whole_tile(24, 24, lambda x, y: 1 + min(min(x, 23 - x), min(y, 23 - y)) // 4))  # 15
    d.append(voronoi(32, 32, random_seeds(6, 32, 32, 15)))  # 16 stones
    d.append(voronoi(32, 32, random_seeds(9, 32, 32, 16)))  # 17 gravel
    d.append(voronoi(40, 40, random_seeds(14, 40, 40, 17)))  # 18 crazy paving
    d.append(voronoi(24, 42, [(6, 10), (18, 31)], metric="manhattan"))  # 19 tall diamonds
    d.append(voronoi(20, 20, [(5, 5), (15, 15)], metric="chebyshev"))  # 20 staggered squares
    d.append(voronoi(32, 20, random_seeds(5, 32, 20, 20), scale=(0.6, 1.0)))  # 21 flat stones
    d.append(voronoi(20, 32, random_seeds(5, 20, 32, 21), scale=(1.0, 0.6)))  # 22 tall stones
    d.append(whole_tile(24, 16, lambda x, y: 1 + (2 * y > x) + 2 * (2 * y > 47 - x)))  # 23 pennants
    d.append(voronoi(30, 26, [(7, 6), (22, 6), (0, 19), (15, 19)]))  # 24 honeycomb
    d.append(voronoi(16, 16, [(8, 8), (0, 0)], weights=[-2.0, 2.0], metric="manhattan"))  # 25
    d.append(voronoi(36, 36, random_seeds(20, 36, 36, 26)))  # 26 mosaic tesserae
    return d


def shade_styles():
    """Shade functions f(x, y, distance to own seed, map width, height) -> -128..127."""
    def dome(x, y, d, w, h):
        return 80 - 200 * d / max(w, h)

    def pit(x, y, d, w, h):
        return -dome(x, y, d, w, h)

    def top_light(x, y, d, w, h):
        return 60 - 120 * y / h

    def left_light(x, y, d, w, h):
        return 60 - 120 * x / w

    def diagonal(x, y, d, w, h):
        return 60 - 120 * (x + y) / (w + h)

    def ridges(x, y, d, w, h):
        return 50 * math.cos(d * 0.8)

    return [dome, pit, top_light, left_light, diagonal, ridges]


def gradation_designs():
    shapes = [
        voronoi(16, 16, [(8, 8)]),
        voronoi(16, 28, [(4, 7), (12, 21)]),
        voronoi(16, 16, [(0, 0), (8, 8)]),
        voronoi(16, 16, [(8, 4), (0, 12)], metric="chebyshev", scale=(0.5, 1.0)),
        voronoi(24, 24, [(4, 4), (16, 8), (8, 18), (20, 20)]),
        voronoi(32, 32, random_seeds(7, 32, 32, 42)),
        voronoi(16, 16, [(8, 8), (0, 0)], weights=[3.0, -3.0]),
    ]
    styles = shade_styles()
    out = []
    for shape in shapes:
        for style in styles:
            out.append((shape, style))
    # 42 so far; one more: the dome on the honeycomb.
    out.append((voronoi(30, 26, [(7, 6), (22, 6), (0, 19), (15, 19)]), styles[0]))
    return out


def clamp_shade(v):
    return max(-128, min(127, int(round(v))))


def check_covers(shape):
    width, height, a, b, regions, _ = shape
    assert 1 <= width <= 1024 and 1 <= height <= 1024 and a >= 1 and b >= 1
    assert all(0 <= r <= 49 for r in regions)
    for py in range(b):
        for px in range(a):
            covered = any(
                regions[y * width + x] != 0
                for y in range(py, height, b)
                for x in range(px, width, a))
            assert covered, "the lattice leaves (%d, %d) uncovered" % (px, py)


def record(shape, shades=None):
    width, height, a, b, regions, _ = shape
    body = struct.pack("<4i", width, height, a, b) + bytes(regions)
    if shades is not None:
        body += struct.pack("<%db" % len(shades), *shades)
    return struct.pack("<i", len(body)) + body


def write_file(path, records):
    table = b""
    data = b""
    for r in records:
        table += struct.pack("<i", len(data))
        data += r
    with open(path, "wb") as f:
        f.write(struct.pack("<i", len(records)) + table + data)


def main():
    if len(sys.argv) != 2:
        sys.exit("usage: make_mosaic_shapes.py OUTPUT_FOLDER")
    folder = sys.argv[1]
    os.makedirs(folder, exist_ok=True)
    polygons = polygon_designs()
    assert len(polygons) == 26
    for shape in polygons:
        check_covers(shape)
    write_file(os.path.join(folder, "Polygon.moz"), [record(s) for s in polygons])

    grads = gradation_designs()
    assert len(grads) == 43
    records = []
    for shape, style in grads:
        check_covers(shape)
        width, height, _, _, regions, dist = shape
        shades = [clamp_shade(style(i % width, i // width, dist[i], width, height))
                  if regions[i] else 0 for i in range(width * height)]
        records.append(record(shape, shades))
    write_file(os.path.join(folder, "Grad.moz"), records)


if __name__ == "__main__":
    main()
