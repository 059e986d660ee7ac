#!/usr/bin/env python3
"""Writes the seeds of the plane_pixels fuzz target (tiny hand-built pixel parts)."""
import os
import struct
import sys

out = os.path.join(os.path.dirname(os.path.abspath(__file__)), "seeds", "plane_pixels")
os.makedirs(out, exist_ok=True)


def i32(v):
    return struct.pack("<i", v)


def head(value, form, tag, present):
    return struct.pack("<HBb", value, form, tag) + i32(present)


def one_bit_record(bits=None):
    if bits is None:
        return struct.pack("<HBB", 0xFFFF, 0, 1) + i32(0)
    return struct.pack("<HBB", 0, 1, 1) + i32(1) + bits


seeds = {
    # 16-bit, one super-tile, uniform, no optional block
    "uniform16": bytes([0, 0]) + i32(1) + i32(1) + head(0x1234, 2, 0, 0) + i32(99999999),
    # 8-bit, two columns, empty optional block of 4 bytes
    "block8": bytes([1, 1]) + i32(2) + i32(1) + head(0x1212, 2, -8, 0) * 2
    + i32(99999998) + i32(4) + b"abcd",
    # 1-bit, one super-tile of 16 tile records, one with bits
    "tiles1": bytes([2, 0]) + i32(1) + i32(1) + head(0, 2, 1, 1)
    + b"".join(i32(len(r)) + r for r in
               [one_bit_record(bytes(range(256)) * 2)] + [one_bit_record()] * 15)
    + i32(99999999),
    # a one-bit tile record alone, hidden length
    "record1": bytes([0x83, 0]) + one_bit_record(b"\x0f" * 512),
}
for name, data in seeds.items():
    with open(os.path.join(out, name), "wb") as f:
        f.write(data)
sys.exit(0)
