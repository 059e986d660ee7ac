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
