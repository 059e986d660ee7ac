#!/usr/bin/env python3
"""Writes the seeds of the instance_messages, scanner_frame, prefs_file and document_open
fuzz targets.

Run from the repository root: python3 tests/fuzz/reader_seeds.py
The socket messages, scanner scripts and settings files are built here; the document seeds are
the smallest seed of each format target, behind the byte that picks its extension.
"""
import os
import struct

here = os.path.dirname(os.path.abspath(__file__))
root = os.path.join(here, 'seeds')


def put(target, name, data):
    d = os.path.join(root, target)
    os.makedirs(d, exist_ok=True)
    with open(os.path.join(d, name), 'wb') as f:
        f.write(data)


# Socket messages: kind byte, 32-bit little-endian length, payload. The first byte of each seed
# is the size of the pieces the stream arrives in.
def message(kind, payload):
    return bytes([kind]) + struct.pack('<I', len(payload)) + payload


connect = message(1, b'Lumicraft\0Data')
execute = message(2, b'/home/user/pictures/photo.jpg')
put('instance_messages', 'connect_execute', bytes([63]) + connect + execute)
put('instance_messages', 'split_in_threes', bytes([2]) + connect + execute + execute)
put('instance_messages', 'no_nul', bytes([0]) + message(1, b'Lumicraft'))
put('instance_messages', 'longest_path', bytes([40]) + message(2, b'p' * 4096))
put('instance_messages', 'unknown_kind', bytes([5]) + connect + message(9, b'x'))


# Scanner scripts: a resolution kind byte and value, then per frame: format byte (bits 0-2
# frame kind, 0x40 ends in an I/O error, 0x80 last frame), depth index (1, 8, 16, 0, 3, 32),
# pixels per line, bytes per line, lines + 1, data bytes, then the sizes of the reads.
def frame(kind, last, depth_index, pixels, per_line, lines, data, reads, error=False):
    form = kind | (0x80 if last else 0) | (0x40 if error else 0)
    out = struct.pack('<BBHHHH', form, depth_index, pixels, per_line, lines + 1, data)
    return out + b''.join(struct.pack('<H', r) for r in reads)


put('scanner_frame', 'grey8', struct.pack('<BI', 0, 300) +
    frame(0, True, 1, 16, 16, 8, 128, [100, 100]))
put('scanner_frame', 'rgb16_unknown_length', struct.pack('<BI', 1, 600 << 16) +
    frame(1, True, 2, 8, 48, -1, 480, [47, 500]))
put('scanner_frame', 'three_pass', struct.pack('<BI', 0, 150) +
    frame(2, False, 1, 4, 4, 4, 16, [15]) + frame(3, False, 1, 4, 4, 4, 16, [15]) +
    frame(4, True, 1, 4, 4, 4, 16, [15]))
put('scanner_frame', 'lineart_short', struct.pack('<BI', 0, 200) +
    frame(0, True, 0, 20, 3, 10, 17, [5, 5, 5]))
put('scanner_frame', 'io_error', struct.pack('<BI', 0, 75) +
    frame(1, True, 1, 2, 6, 2, 6, [3], error=True))

# Settings files.
put('prefs_file', 'values', b'[Status]\nundoMax=0\ncmykWarningColor=255\nunit=5\n'
    b'toolBox1=7\ntoolBox5=1\ndispCache=1001\ndrawCache=17\nLoadDirName=/pictures\n'
    b'SaveDirName=' + b'x' * 300 + b'\nPluginDirName1=/plug\nPluginDirEnable1=1\n')
put('prefs_file', 'hex_and_junk', b'[Status]\ndisplayHighDither=0x10\nquickMaskColor=-1\n'
    b'toolBox2=830\ntoolBox3=830\nunit=abc\n[Other]\nundoMax=5\n\xff\xfe=\n')
put('prefs_file', 'empty', b'')

# Documents: the extension index (as the harness lists them) and the file.
extensions = ['zjx', 'bmp', 'gif', 'png', 'jpg', 'tif', 'psd', 'tga', 'pcx', 'ico', 'eps',
              'wmf', 'emf', 'pcd']


def smallest(folder, suffix=''):
    d = os.path.join(root, folder)
    names = [n for n in os.listdir(d) if n.endswith(suffix)]
    name = min(names, key=lambda n: (os.path.getsize(os.path.join(d, n)), n))
    with open(os.path.join(d, name), 'rb') as f:
        return name, f.read()


for ext, folder, suffix in [('zjx', 'native_file', ''), ('bmp', 'imgcore_bmp', ''),
                            ('gif', 'imgcore_gif', ''), ('png', 'imgcore_png', ''),
                            ('jpg', 'imgcore_jpg', ''), ('tif', 'imgcore_tif', ''),
                            ('psd', 'imgcore_psd', ''), ('tga', 'imgcore_tga', ''),
                            ('pcx', 'imgcore_pcx', ''), ('ico', 'imgcore_ico', ''),
                            ('eps', 'imgcore_eps', ''), ('wmf', 'imgcore_wmf', '.wmf'),
                            ('emf', 'imgcore_wmf', '.emf')]:
    name, data = smallest(folder, suffix)
    put('document_open', ext + '_' + name.rsplit('.', 1)[0],
        bytes([extensions.index(ext)]) + data)
