#!/usr/bin/env python3
"""Writes the seeds of the undo_book_file fuzz target: snapshot headers laid out by hand in
front of the native image streams of the zjx_read seeds, plus a header without terminators.

Run from the repository root: python3 tests/fuzz/undo_book_seeds.py
"""
import os

here = os.path.dirname(os.path.abspath(__file__))
out = os.path.join(here, 'seeds', 'undo_book_file')


def field(text, size=260):
    data = text.encode('cp932')[:size]
    return data + b'\0' * (size - len(data))


def header(path, name, second='', third=''):
    magic = b'SKYLANCE-UNDOBOOK'
    return (magic + b'\0' * (32 - len(magic)) + b'1000' + field(path) + field(second) +
            field(third) + field(name))


def stream(seed):
    with open(os.path.join(here, 'seeds', 'zjx_read', seed), 'rb') as f:
        return f.read()


os.makedirs(out, exist_ok=True)
seeds = {
    'written_v0': header('/UndoBook/0000.VUB', 'ｽﾅｯﾌﾟ') + stream('written_v0'),
    'two_layers': header('C:\\Lumicraft\\UndoBook\\0001.VUB', '記録') + stream('written_two_layers'),
    'no_terminators': b'S' * 32 + b'1000' + b'p' * 260 + b'q' * 260 + b'r' * 260 + b'n' * 260 +
                      stream('written_v0'),
    'header_only': header('', ''),
}
for name, data in seeds.items():
    with open(os.path.join(out, name), 'wb') as f:
        f.write(data)
