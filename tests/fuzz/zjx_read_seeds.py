#!/usr/bin/env python3
"""Writes the framing seeds of the zjx_read fuzz target: streams laid out as the stream writer
lays them out (header, settings block, preview chunk, image chunk, end chunk) around short
placeholder records, with the odd chunks the readers must skip or refuse. The seeds named
written_* beside them are streams of the writer itself (engine_probe zjx-write of tiny
pictures: 16-bit with alpha, 8-bit at version 0, two layers with a settings block at version 1).
written_paths is a document of one layer and two paths (the second current) as the stream
writer saves it, from the root path list test.
One more is made from written_deep: its image record and the root's path slot claim about 830 MB
while the stream ends a little after the slot, the input that once made a reader of a stream of
unknown length allocate the claim before reading."""
import os
import struct

out = os.path.join(os.path.dirname(os.path.abspath(__file__)), "seeds", "zjx_read")
os.makedirs(out, exist_ok=True)


def i32(v):
    return struct.pack("<i", v)


def header(version):
    return b"Corvane\0zjx\0" + bytes(4) + i32(version) + bytes(12)


def chunk(cid, body):
    return i32(cid) + i32(len(body)) + body


def preview(w, h, record):
    return i32(0) + i32(12 + len(record)) + i32(8) + i32(w) + i32(h) + record


def image(kind, w, h, record):
    return i32(1) + i32(-1) + i32(kind) + i32(w) + i32(h) + record


end = i32(255) + i32(0)
record = bytes(range(40))

seeds = {
    "native": header(2) + chunk(65536, bytes(644)) + preview(128, 96, record)
    + image(1, 640, 480, record) + end,
    "flat_old": header(1) + chunk(65536, bytes(348)) + preview(20, 10, record)
    + image(1, 20, 10, record) + end,
    "icon": header(1) + preview(16, 16, record) + image(8, 16, 16, record) + end,
    "unknown_chunk": header(2) + chunk(77, b"abc") + preview(1, 1, record)
    + image(1, 1, 1, record) + end,
    "no_preview": header(2) + image(1, 1, 1, record) + end,
}
for name, data in seeds.items():
    with open(os.path.join(out, name), "wb") as f:
        f.write(data)


def claimed_path_slot(written):
    """written cut a little after the root's path slot, whose record and slot claim ~830 MB."""
    d = bytearray(written)
    at = 32
    while struct.unpack_from("<i", d, at)[0] != 1:  # to the image chunk
        at += 8 + struct.unpack_from("<i", d, at + 4)[0]
    length_at = at + 8 + 12 + 4  # chunk head, bitmap head, record kind
    body = length_at + 4
    name = max(struct.unpack_from("<i", d, body + 99)[0], 0)
    colours = body + 103 + name
    slot = colours + 4 + 48 * struct.unpack_from("<i", d, colours)[0] + 12
    assert struct.unpack_from("<2i", d, slot) == (99999998, 0)
    claim = 0x31800000
    struct.pack_into("<i", d, length_at, claim)
    struct.pack_into("<i", d, slot + 4, claim - 4096)
    return bytes(d[: slot + 72])


with open(os.path.join(out, "written_deep"), "rb") as f:
    deep = f.read()
with open(os.path.join(out, "path_slot_claims_830mb"), "wb") as f:
    f.write(claimed_path_slot(deep))
