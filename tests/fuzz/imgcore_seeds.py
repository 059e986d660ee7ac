#!/usr/bin/env python3
"""Writes the tiny hand-made seed files of the Imgcore format fuzz targets.

Run from the repository root: python3 tests/fuzz/imgcore_seeds.py
Each file is built field by field here; none is taken from elsewhere.
"""
import os
import struct
import zlib

root = os.path.join(os.path.dirname(os.path.abspath(__file__)), 'seeds')


def put(fmt, name, data):
    d = os.path.join(root, 'imgcore_' + fmt)
    os.makedirs(d, exist_ok=True)
    with open(os.path.join(d, name), 'wb') as f:
        f.write(data)


def bmp(bits, w, h, pixels, palette=b'', compression=0, topdown=False):
    n = len(palette) // 4
    off = 14 + 40 + len(palette)
    info = struct.pack('<IiiHHIIiiII', 40, w, -h if topdown else h, 1, bits, compression,
                       len(pixels), 2835, 2835, n, n)
    return b'BM' + struct.pack('<IHHI', off + len(pixels), 0, 0, off) + info + palette + pixels


# BMP: 24-bit 2x2, 8-bit palette, RLE8, 16-bit with masks.
put('bmp', 'rgb24.bmp', bmp(24, 2, 2, bytes([0, 0, 255, 0, 255, 0, 0, 0, 255, 0, 0, 0, 0, 0, 0, 0])))
pal = bytes([0, 0, 0, 0, 255, 255, 255, 0, 0, 0, 255, 0, 0, 255, 0, 0])
put('bmp', 'pal8.bmp', bmp(8, 3, 2, bytes([0, 1, 2, 0, 3, 2, 1, 0]), pal))
put('bmp', 'rle8.bmp', bmp(8, 4, 3, bytes([4, 1, 0, 0, 2, 2, 0, 3, 1, 2, 3, 0, 0, 1]), pal, 1))
masks = struct.pack('<III', 0xF800, 0x07E0, 0x001F)
b16 = bmp(16, 2, 1, bytes([0xFF, 0xFF, 0x1F, 0x00]), masks, 3)
put('bmp', 'mask16.bmp', b16)

# GIF: 2x2, 2-colour table, codes clear, 0, 1, 1, 0, end at 3 bits; and an interlaced one with
# a graphic control extension.
def gif(w, h, data, interlace=False, gce=False):
    out = b'GIF89a' + struct.pack('<HHBBB', w, h, 0x80, 0, 0) + bytes([0, 0, 0, 255, 255, 255])
    if gce:
        out += bytes([0x21, 0xF9, 4, 1, 0, 0, 1, 0])
    out += b',' + struct.pack('<HHHHB', 0, 0, w, h, 0x40 if interlace else 0)
    return out + bytes([2, len(data)]) + data + bytes([0, 0x3B])


def pack(codes, width=3):
    acc = n = 0
    out = bytearray()
    for c in codes:
        acc |= c << n
        n += width
        while n >= 8:
            out.append(acc & 255)
            acc >>= 8
            n -= 8
    if n:
        out.append(acc)
    return bytes(out)


put('gif', 'tiny.gif', gif(2, 2, pack([4, 0, 1, 1, 0, 5])))
put('gif', 'interlaced.gif', gif(1, 4, pack([4, 0, 1, 0, 1, 5]), True, True))

# PCX: 2x2 at 8 bits, RLE, with the 256-colour palette at the end; and 4 planes of 1 bit.
def pcx(bits, planes, w, h, bpl, data, tail=b''):
    hdr = struct.pack('<BBBBhhhhHH', 10, 5, 1, bits, 0, 0, w - 1, h - 1, 72, 72)
    hdr += bytes(range(48)) + bytes([0, planes]) + struct.pack('<hH', bpl, 1)
    return hdr + bytes(128 - len(hdr)) + data + tail


put('pcx', 'pal8.pcx', pcx(8, 1, 2, 2, 2, bytes([0xC2, 7, 1, 2]), bytes([12]) + bytes(range(256)) * 3))
put('pcx', 'ega.pcx', pcx(1, 4, 8, 1, 2, bytes([0xC8, 0xAA])))
put('pcx', 'rgb24.pcx', pcx(8, 3, 2, 1, 2, bytes([1, 2, 3, 4, 5, 6])))

# TGA: run-length true colour, colour-mapped with 16-bit entries, raw grey.
put('tga', 'rle24.tga', struct.pack('<BBBHHBHHHHBB', 0, 0, 10, 0, 0, 0, 0, 0, 3, 2, 24, 0x20)
    + bytes([0x82, 1, 2, 3, 0x02, 4, 5, 6, 7, 8, 9, 10, 11, 12]))
put('tga', 'cmap.tga', struct.pack('<BBBHHBHHHHBB', 0, 1, 1, 0, 2, 16, 0, 0, 2, 1, 8, 0)
    + bytes([0xFF, 0x7F, 0x1F, 0x00, 0, 1]))
put('tga', 'grey.tga', struct.pack('<BBBHHBHHHHBB', 0, 0, 3, 0, 0, 0, 0, 0, 2, 2, 8, 0) + bytes([0, 64, 128, 255]))

# ICO: one 2x2 picture of 4 bits and one of 32 bits.
def ico_image(bits, w, h, pixels, palette=b''):
    mask = bytes(4 * h)
    info = struct.pack('<IiiHHIIiiII', 40, w, 2 * h, 1, bits, 0, 0, 0, 0, 0, 0)
    return info + palette + pixels + mask


imgs = [ico_image(4, 2, 2, bytes([0x01, 0, 0, 0, 0x10, 0, 0, 0]), bytes(range(64))),
        ico_image(32, 2, 2, bytes(range(16)))]
data = struct.pack('<HHH', 0, 1, len(imgs))
off = 6 + 16 * len(imgs)
for im in imgs:
    data += struct.pack('<BBBBHHII', 2, 2, 0, 0, 1, 0, len(im), off)
    off += len(im)
put('ico', 'two.ico', data + b''.join(imgs))

# PNG: 2x2 RGB with tRNS, 2x2 palette interlaced, 1x1 16-bit grey+alpha.
def chunk(t, body):
    return struct.pack('>I', len(body)) + t + body + struct.pack('>I', zlib.crc32(t + body) & 0xFFFFFFFF)


def png(w, h, depth, ct, raw, extra=b'', interlace=0):
    ihdr = struct.pack('>IIBBBBB', w, h, depth, ct, 0, 0, interlace)
    return (b'\x89PNG\r\n\x1a\n' + chunk(b'IHDR', ihdr) + extra +
            chunk(b'IDAT', zlib.compress(raw)) + chunk(b'IEND', b''))


put('png', 'rgb.png', png(2, 2, 8, 2, bytes([0, 255, 0, 0, 0, 255, 0, 1, 0, 0, 255, 9, 9, 9]),
                          chunk(b'tRNS', struct.pack('>HHH', 9, 9, 9)) + chunk(b'pHYs', struct.pack('>IIB', 2835, 2835, 1))))
put('png', 'pal.png', png(2, 2, 4, 3, bytes([0, 0x10, 0, 0x01]),
                          chunk(b'PLTE', bytes([0, 0, 0, 255, 255, 255])) + chunk(b'tRNS', bytes([0])), 1))
put('png', 'ga16.png', png(1, 1, 16, 4, bytes([0, 0x12, 0x34, 0x80, 0x00])))

# JPEG: 8x8 grey and 16x16 colour (2x2 luma sampling), every block DC 0 and an end of block.
def jpeg(comps):
    dqt = b'\xff\xdb' + struct.pack('>H', 67) + b'\x00' + bytes([1] * 64)
    n = len(comps)
    size = 16 if n == 3 else 8
    sof = b'\xff\xc0' + struct.pack('>HBHHB', 8 + 3 * n, 8, size, size, n)
    for i, s in enumerate(comps):
        sof += bytes([i + 1, s, 0])
    # One code of length 1 for symbol 0 in each table: DC category 0, AC end of block.
    dht = b'\xff\xc4' + struct.pack('>H', 2 + 2 * 18)
    for cls in (0x00, 0x10):
        dht += bytes([cls, 1] + [0] * 15 + [0])
    sos = b'\xff\xda' + struct.pack('>HB', 6 + 2 * n, n)
    for i in range(n):
        sos += bytes([i + 1, 0x00])
    sos += bytes([0, 63, 0])
    blocks = 6 if n == 3 else 1
    bits = '00' * blocks
    bits += '1' * (-len(bits) % 8)
    data = bytes(int(bits[i:i + 8], 2) for i in range(0, len(bits), 8))
    return b'\xff\xd8' + dqt + sof + dht + sos + data + b'\xff\xd9'


put('jpg', 'grey.jpg', jpeg([0x11]))
put('jpg', 'colour.jpg', jpeg([0x22, 0x11, 0x11]))
put('thumb_jpeg', 'grey.jpg', jpeg([0x11]))
put('thumb_jpeg', 'colour.jpg', jpeg([0x22, 0x11, 0x11]))

# PSD: flat RGB (raw, with a raw thumbnail and a resolution resource), flat grey PackBits,
# 16-bit CMYK, indexed, bitmap, and a layered RGB file with transparency, a mask and an
# adjustment layer.
def psd_section(body):
    return struct.pack('>I', len(body)) + body


def psd_resource(rid, data):
    return b'8BIM' + struct.pack('>hBB', rid, 0, 0) + struct.pack('>I', len(data)) + data + b'\0' * (len(data) & 1)


def psd(channels, w, h, depth, mode, image, compression=0, color=b'', resources=b'', layers=b''):
    head = b'8BPS' + struct.pack('>H6xHIIHH', 1, channels, h, w, depth, mode)
    return (head + psd_section(color) + psd_section(resources) + psd_section(layers) +
            struct.pack('>H', compression) + image)


def psd_layer(top, left, bottom, right, chans, key=b'norm', mask=b'', name=b'L', blocks=b''):
    rec = struct.pack('>iiiiH', top, left, bottom, right, len(chans))
    for cid, data in chans:
        rec += struct.pack('>hI', cid, len(data) + 2)
    rec += b'8BIM' + key + bytes([255, 0, 0, 0])
    pname = bytes([len(name)]) + name
    pname += b'\0' * (-len(pname) % 4)
    extra = psd_section(mask) + struct.pack('>I', 0) + pname + blocks
    return rec + psd_section(extra), b''.join(struct.pack('>H', 0) + d for _, d in chans)


thumb = struct.pack('>IIIIIIHH', 0, 2, 1, 6, 6, 6, 24, 1) + bytes([255, 0, 0, 0, 0, 255])
res = psd_resource(1005, struct.pack('>IHHIHH', 72 << 16, 1, 1, 72 << 16, 1, 1)) + psd_resource(1036, thumb)
put('psd', 'rgb.psd', psd(3, 2, 2, 8, 3, bytes(range(12)), resources=res))
put('psd', 'grey_packbits.psd', psd(1, 4, 2, 8, 1, struct.pack('>HH', 2, 2) + bytes([0xFD, 7, 0xFD, 9]), 1))
put('psd', 'cmyk16.psd', psd(4, 1, 1, 16, 4, bytes([0xFF, 0xFF, 0, 0, 0x80, 0, 0x12, 0x34])))
put('psd', 'indexed.psd', psd(1, 3, 1, 8, 2, bytes([0, 1, 2]), color=bytes(range(256)) * 3))
put('psd', 'bitmap.psd', psd(1, 9, 1, 1, 0, bytes([0xA5, 0x80])))
l1, d1 = psd_layer(1, 1, 3, 4, [(-1, bytes([255] * 6)), (0, bytes([1] * 6)), (1, bytes([2] * 6)),
                                (2, bytes([3] * 6)), (-2, bytes([9] * 4))],
                   mask=struct.pack('>iiiiBBH', 0, 0, 2, 2, 255, 0, 0), name=b'masked')
l2, d2 = psd_layer(0, 0, 1, 1, [(0, b'\0'), (1, b'\0'), (2, b'\0')], name=b'levels',
                   blocks=b'8BIMlevl' + struct.pack('>I', 4) + bytes(4))
info = struct.pack('>h', -2) + l1 + l2 + d1 + d2
put('psd', 'layered.psd', psd(3, 4, 3, 8, 3, bytes(36), layers=psd_section(info) + struct.pack('>I', 0)))

# WMF and EMF: a placeable Windows metafile (pen, brush, shapes, text, a DIB), one without
# placeable header, and an enhanced metafile (mapping, transform, path, clip, blit).
def wmf_rec(fn, words, tail=b''):
    body = b''.join(struct.pack('<H', w & 0xFFFF) for w in words) + tail + b'\0' * (len(tail) % 2)
    return struct.pack('<IH', 3 + len(body) // 2, fn) + body


def wmf(recs, objects=4):
    body = b''.join(recs) + struct.pack('<IH', 3, 0)
    return struct.pack('<HHHIHIH', 1, 9, 0x300, 9 + len(body) // 2, objects, 0, 0) + body


def dib24_1x1(r, g, b):
    return struct.pack('<IiiHHIIiiII', 40, 1, 1, 1, 24, 0, 4, 0, 0, 0, 0) + bytes([b, g, r, 0])


shapes = [wmf_rec(0x02FA, [0, 1, 0, 0xFF, 0]), wmf_rec(0x012D, [0]),
          wmf_rec(0x02FC, [0, 0xFF00, 0, 0]), wmf_rec(0x012D, [1]),
          wmf_rec(0x041B, [10, 12, 1, 1]), wmf_rec(0x0418, [15, 15, 2, 2]),
          wmf_rec(0x081A, [0, 8, 8, 16, 16, 16, 0, 0]), wmf_rec(0x0324, [3, 0, 0, 15, 0, 8, 15]),
          wmf_rec(0x0214, [0, 0]), wmf_rec(0x0213, [15, 15]),
          wmf_rec(0x0A32, [4, 4, 2, 2, 0, 0, 8, 8], b'Hi'),
          wmf_rec(0x0F43, [0x20, 0xCC, 0, 1, 1, 0, 0, 4, 4, 12, 12], dib24_1x1(255, 0, 0))]
put('wmf', 'placeable.wmf', struct.pack('<IHhhhhHIH', 0x9AC6CDD7, 0, 0, 0, 16, 16, 72, 0, 0) +
    wmf(shapes))
put('wmf', 'bare.wmf', wmf([wmf_rec(0x020C, [16, 16])] + shapes))


def emf_rec(t, fields, tail=b''):
    return struct.pack('<II', t, 8 + 4 * len(fields) + len(tail)) + \
        b''.join(struct.pack('<I', f & 0xFFFFFFFF) for f in fields) + tail


def f32(v):
    return struct.unpack('<I', struct.pack('<f', v))[0]


recs = [emf_rec(17, [8]), emf_rec(9, [100, 100]), emf_rec(11, [16, 16]),
        emf_rec(39, [1, 0, 0x0000FF, 0]), emf_rec(37, [1]), emf_rec(37, [0x80000008]),
        emf_rec(43, [0, 0, 50, 50]), emf_rec(35, [f32(1), 0, 0, f32(1), f32(2), 0]),
        emf_rec(59, []), emf_rec(27, [10, 10]), emf_rec(54, [90, 10]), emf_rec(54, [90, 90]),
        emf_rec(61, []), emf_rec(60, []), emf_rec(62, [0, 0, 0, 0]),
        emf_rec(75, [48, 5, 32, 1, 1, 16, 0, 0, 8, 16, 0, 0, 8, 16]),
        emf_rec(86, [0, 0, 0, 0, 3, 0, 15 << 16 | 0, 15 << 16 | 15]),
        emf_rec(81, [0, 0, 0, 0, 2, 2, 0, 0, 1, 1, 80, 40, 120, 4, 0, 0x00CC0020, 4, 4],
                dib24_1x1(0, 255, 0)),
        emf_rec(45, [0, 0, 90, 90, 90, 45, 45, 0])]
body = b''.join(recs) + struct.pack('<IIIII', 14, 20, 0, 16, 20)
header = struct.pack('<II4i4iIIIIHHIIIiiii', 1, 88, 0, 0, 0, 0, 0, 0, 564, 564, 0x464D4520,
                     0x10000, 88 + len(body), len(recs) + 2, 4, 0, 0, 0, 0, 2835, 2835, 1000, 1000)
put('wmf', 'shapes.emf', header + body)

# Photo CD: compact descriptions that the harness expands into image pacs (see
# imgcore_pcd_fuzz.cpp): flags, an 8-byte pattern, then the file from the 4Base table on.
def pcd_bits(out, bits):
    """Appends a string of '0'/'1' bits, padded with zeros to whole bytes."""
    bits += '0' * (-len(bits) % 8)
    out += bytes(int(bits[i:i + 8], 2) for i in range(0, len(bits), 8))


def pcd_stream(lines, end_line, width):
    """Residual lines (plane, line): synchronisation, header, one 1-bit code per sample."""
    s = bytearray()
    for plane, line in lines + [(0, end_line)]:
        samples = 0 if line == end_line else (width if plane == 0 else width // 2)
        pcd_bits(s, '1' * 16 + '0' + format(plane << 14 | line << 1, '016b') + '0' * samples)
    return bytes(s)


# Codes '0' -> +2, '10' -> -3, '11' -> 0.
PCD_TABLE = bytes([2, 0, 0x00, 0x00, 2, 1, 0x80, 0x00, 0xFD, 1, 0xC0, 0x00, 0])


def pcd_tail(stream4, tables16=None):
    start4 = (794624 + len(PCD_TABLE) + 2047) // 1024 * 1024 - 794624
    tail = bytearray(start4)
    tail[0:len(PCD_TABLE)] = PCD_TABLE
    tail += stream4
    if tables16 is not None:
        at = start4 + (len(stream4) + 2047) // 2048 * 2048 + 12 * 2048
        tail += bytes(at - len(tail)) + PCD_TABLE * 3
        start16 = (794624 + len(tail) + 2047) // 1024 * 1024 - 794624
        tail += bytes(start16 - len(tail)) + tables16
    return bytes(tail)


pattern = bytes([16, 200, 96, 140, 180, 60, 156, 137])
four = pcd_stream([(0, 0), (0, 1), (0, 700)], 1024, 1536)
put('pcd', 'base.bin', bytes([2 << 2 | 0x40]) + pattern)
put('pcd', 'four.bin', bytes([3 << 2]) + pattern + pcd_tail(four))
put('pcd', 'four_grey_turned.bin', bytes([3 << 2 | 0x20 | 3]) + pattern + pcd_tail(four))
put('pcd', 'sixteen_turned.bin', bytes([4 << 2 | 1]) + pattern +
    pcd_tail(four, pcd_stream([(0, 3), (2, 10), (3, 10)], 2048, 3072)))

# TIFF: one directory, strips or tiles of the given bytes; fields (tag, type, values) sorted.
def tiff(fields, units, big=False, lead=b'', tiled=False):
    e = '>' if big else '<'
    out = bytearray((b'MM' if big else b'II') + struct.pack(e + 'HI', 42, 0))
    offsets = []
    for u in units:
        offsets.append(len(out))
        out += u
    size = {3: 2, 4: 4, 5: 4}
    fields = fields + [(324 if tiled else 273, 4, offsets),
                       (325 if tiled else 279, 4, [len(u) for u in units])]
    fields.sort()
    extra = {}
    for tag, typ, vals in fields:
        if len(vals) * size[typ] > 4:
            if len(out) & 1:
                out.append(0)
            extra[tag] = len(out)
            out += struct.pack(e + ('H' if typ == 3 else 'I') * len(vals), *vals)
    if len(out) & 1:
        out.append(0)
    struct.pack_into(e + 'I', out, 4, len(out))
    out += struct.pack(e + 'H', len(fields))
    for tag, typ, vals in fields:
        count = len(vals) // 2 if typ == 5 else len(vals)
        if tag in extra:
            out += struct.pack(e + 'HHII', tag, typ, count, extra[tag])
        else:
            v = struct.pack(e + ('H' if typ == 3 else 'I') * len(vals), *vals)
            out += struct.pack(e + 'HHI', tag, typ, count) + v.ljust(4, b'\0')
    return lead + bytes(out) + b'\0\0\0\0'


def tiff_fields(w, h, bps, spp, photo, compression=1, rows=None):
    return [(256, 4, [w]), (257, 4, [h]), (258, 3, [bps] * spp), (259, 3, [compression]),
            (262, 3, [photo]), (277, 3, [spp]), (278, 4, [rows or h])]


put('tif', 'rgb.tif', tiff(tiff_fields(2, 2, 8, 3, 2, rows=1) + [(296, 3, [2]), (282, 5, [72, 1])],
                           [bytes([255, 0, 0, 0, 255, 0]), bytes([0, 0, 255, 9, 9, 9])]))
put('tif', 'pal4_mm.tif', tiff(tiff_fields(4, 1, 4, 1, 3) + [(320, 3, list(range(0, 48 * 1000, 1000)))],
                               [bytes([0x01, 0x23])], big=True))
put('tif', 'mono_packbits.tif', tiff(tiff_fields(16, 2, 1, 1, 0, 32773), [bytes([0xFF, 0xAA, 1, 0x0F, 0xF0])]))
put('tif', 'grey_tiled.tif', tiff(tiff_fields(20, 3, 8, 1, 1)[:-1] + [(322, 4, [16]), (323, 4, [16])],
                                  [bytes(range(256)), bytes(256)], tiled=True))
put('tif', 'cmyk_lead128.tif', tiff(tiff_fields(1, 1, 8, 4, 5), [bytes([1, 2, 3, 4])], lead=b'\0' * 128))
# EPS: comment heads with hexadecimal and binary samples, a Paint Shop Pro file, and the DOS
# and Macintosh wrappers.
def eps(image_data, samples, marker=b'beginimage', extra=b'', bbox=b'%%BoundingBox: 0 0 3 2'):
    return (b'%!PS-Adobe-3.0 EPSF-3.0\n' + bbox + b'\n%%HiResBoundingBox: 0 0 3.5 2\n' + extra +
            image_data + b'\n%%EndComments\ngsave\n' + marker + b'\n' + samples + b'\ngrestore\n')


rgb = bytes(range(10, 28))
put('eps', 'hex.eps', eps(b'%ImageData: 3 2 8 3 0 1 2 "beginimage"', rgb.hex().upper().encode()))
put('eps', 'lines.eps', eps(b'%ImageData: 3 2 8 3 1 3 1 "beginimage"', bytes(range(24)),
                            extra=b'%PhotoImpact: Entity 1 2 3 4 200 5 6\n'))
put('eps', 'grey.eps', eps(b'%ImageData: 3 2 8 1 0 3 2 "beginimage"', b'00 80 FF\n10 20 30'))
put('eps', 'mono.eps', eps(b'%ImageData: 10 2 1 1 0 2 2 "beginimage"', b'A540FF00'))
put('eps', 'cmyk.eps', eps(b'%ImageData: 2 1 8 4 0 1 1 "beginimage"', bytes(range(8))))
put('eps', 'jasc.eps', b'%!PS-Adobe-3.0 EPSF-3.0\n%%BoundingBox: 0 0 3 2\n%%Creator: Jasc PSP\n'
    b'/width 3 def % psppic\ngsave width height 8 % psppic\nfalse 3 colorimage grestore % psppic\n'
    b'%%EndComments\npsppic\n' + rgb.hex().encode() + b'\n')
ps = eps(b'%ImageData: 3 2 8 3 0 1 2 "beginimage"', rgb.hex().encode())
put('eps', 'dos.eps', b'\xc5\xd0\xd3\xc6' + struct.pack('<IIIIIIH', 30, len(ps), 0, 0, 0, 0, 0xFFFF) + ps)
put('eps', 'mac.eps', bytes(128) + ps)
