#!/usr/bin/env python3
"""Writes the path_record seeds that carry text along paths (kind 514 entries).

Run from the repository root: python3 tests/fuzz/path_text_seeds.py
"""
import struct

SEEDS = 'tests/fuzz/seeds/path_record/'


def i32(*v):
    return struct.pack('<%di' % len(v), *v)


def marker():
    return i32(99999998, 0)


def header(chain_prev=-1, chain_next=-1, holders=(), users=()):
    out = i32(0, 0, chain_prev, chain_next, len(holders), *holders)
    return out + i32(len(users), *users) + marker()


def point(x, y, users):
    return header(users=users) + struct.pack('<ff', x, y) + i32(0)


def segment(pts, attr=-1, chain_prev=-1, chain_next=-1):
    body = header(chain_prev, chain_next) + i32(-1, attr, 16, 3, -1, -1, 0)
    return body + i32(*pts) + b'\x01\x01' + i32(0)


def value(kind, body, extra=b''):
    body = body + marker() + extra
    return i32(kind, len(body)) + body + marker()


def text(values, alignment=0, direction=0, holders=()):
    out = header(holders=holders) + marker() + i32(-1, alignment, direction, 0, 0) + marker()
    return out + i32(len(values)) + b''.join(values) + marker()


def codes(cs):
    return value(1, i32(len(cs)) + struct.pack('<%dH' % len(cs), *cs))


FACE = b'\x82\x6c\x82\x72 \x96\xbe\x92\xa9\x00'
FULL = [
    value(2, i32(len(FACE)) + FACE),
    value(4, struct.pack('<f', 30.0)),
    value(3, struct.pack('<f', -4.5)),
    value(7, b'\x01'),
    value(5, i32(0) + struct.pack('<4H', 0xFFFF, 0, 0x8000, 0)),
    value(6, struct.pack('<H', 0x7FFF)),
    codes([0x82A0, 0x82A2, ord('A')]),
]


def path(entries, active=()):
    out = header() + i32(0, 0, 99999999, len(entries))
    for kind, body in entries:
        out += i32(kind, len(body)) + body
    return out + i32(len(active), *active) + i32(0, 99999999)


def line_with_text():
    # 0 text, 1..4 points, 5 the segment holding the text in slot 0.
    return path([(514, text(FULL, holders=[5])),
                 (2, point(0, 0, [5])), (2, point(0, 0, [5])),
                 (2, point(100, 0, [5])), (2, point(100, 0, [5])),
                 (257, segment([1, 2, 3, 4], attr=0))], active=[5])


def vertical_chain():
    # Two chained curves; the first carries justified vertical text with a foreign value.
    values = [value(9, b'foreign'), value(4, struct.pack('<f', 12.0)), codes([0x8341] * 5),
              value(2, i32(0)), codes([ord('x'), ord('y')])]
    return path([(514, text(values, alignment=3, direction=3, holders=[8])),
                 (2, point(0, 0, [8])), (2, point(10, -20, [8])),
                 (2, point(40, -20, [8])), (2, point(50, 0, [8, 9])),
                 (2, point(60, 20, [9])), (2, point(90, 20, [9])), (2, point(100, 0, [9])),
                 (257, segment([1, 2, 3, 4], attr=0, chain_next=9)),
                 (257, segment([4, 5, 6, 7], chain_prev=8))])


def leftover_bytes():
    # Value bodies longer than their format: the reader skips what is left.
    values = [value(3, struct.pack('<f', 2.0), extra=b'\x00' * 7),
              value(1, i32(1) + struct.pack('<H', 0x41), extra=b'\xff' * 3)]
    return path([(514, text(values, alignment=1)),
                 (2, point(0, 0, [])), (2, point(5, 5, []))])


for name, make in [('text_on_line', line_with_text), ('text_vertical_chain', vertical_chain),
                   ('text_leftover_bytes', leftover_bytes)]:
    with open(SEEDS + name + '.bin', 'wb') as f:
        f.write(make())
