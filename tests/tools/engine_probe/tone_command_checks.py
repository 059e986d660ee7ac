#!/usr/bin/env python3
"""The tone-curve command through engine_probe filter UZudToneCurveDlg at 16 bits, against a
model written here from the documented rules alone: the levels ramp of the dialog (gamma 1.00),
the 257-entry table the filter builds from a 256-value curve, and the per-sample interpolation of
its kernel. Every 16-bit value occurs in each plane of the input.

    tone_command_checks.py PROBE
"""
import array
import math
import os
import struct
import subprocess
import sys
import tempfile

SIDE = 256  # 256 x 256 samples: every 16-bit value once per plane


def input_samples():
    """R = y * 256 + x, G its reverse, B a scramble; opaque."""
    pixels = []
    for y in range(SIDE):
        for x in range(SIDE):
            v = y * 256 + x
            pixels.append((v, 65535 - v, (v * 40503) & 0xFFFF, 65535))
    return pixels


def write_pam(path, pixels):
    body = array.array("H", (v for p in pixels for v in p))
    if sys.byteorder == "little":
        body.byteswap()
    with open(path, "wb") as f:
        f.write(b"P7\nWIDTH %d\nHEIGHT %d\nDEPTH 4\nMAXVAL 65535\nTUPLTYPE RGB_ALPHA\nENDHDR\n"
                % (SIDE, SIDE))
        f.write(body.tobytes())


def read_pam(path):
    with open(path, "rb") as f:
        data = f.read()
    end = data.index(b"ENDHDR\n") + len(b"ENDHDR\n")
    header = dict(line.split(b" ", 1) for line in data[:end].split(b"\n")[1:-2])
    assert header[b"MAXVAL"] == b"65535" and header[b"DEPTH"] == b"4", header
    body = array.array("H", data[end:end + (len(data) - end) // 2 * 2])
    if sys.byteorder == "little":
        body.byteswap()
    return list(zip(body[0::4], body[1::4], body[2::4], body[3::4]))


def levels_ramp(ib, iw, ob=0, ow=255):
    """The dialog's exact levels curve at gamma 1.00, in 16-bit units."""
    out = []
    for i in range(256):
        if i < ib:
            out.append(ob * 257)
        elif i < iw:
            out.append(math.trunc((ob + (ow - ob) / (iw - ib) * (i - ib)) * 257))
        else:
            out.append(ow * 257)
    return out


def filter_table(curve):
    """The filter's 257-entry table from a 256-value curve."""
    c = list(curve) + [curve[255]]
    table = []
    for i in range(257):
        x = i * 0.99609375
        k = int(x)
        f = x - k
        t = math.trunc(c[k] * (1.0 - f) + f * c[min(k + 1, 256)])
        if t > 65534:
            t = 65535
        if t < 1:
            t = 0
        table.append(t)
    return table


def map_sample(table, v):
    h, l = v // 256, v % 256
    return max(0, min(65535, table[h] * (255 - l) // 255 + l * table[h + 1] // 255))


def near_identity(curve16):
    """The dialog stores no curve that stays within 2 of the identity in 8-bit units."""
    return all(abs(v // 257 - i) <= 2 for i, v in enumerate(curve16))


def model(pixels, composite=None, channels=None):
    """composite: a 16-bit curve for every plane; channels: {plane: curve}; composite first."""
    luts = [list(range(65536)) for _ in range(3)]
    stages = []
    if composite is not None and not near_identity(composite):
        stages.append((None, filter_table(composite)))
    for plane, curve in sorted((channels or {}).items()):
        if not near_identity(curve):
            stages.append((plane, filter_table(curve)))
    for plane, table in stages:
        mapped = [map_sample(table, v) for v in range(65536)]
        for j in range(3):
            if plane is None or plane == j:
                luts[j] = [mapped[v] for v in luts[j]]
    return [(luts[0][p[0]], luts[1][p[1]], luts[2][p[2]], p[3]) for p in pixels]


def legacy_block(edit_mode, tables16):
    """The earlier generation's 8940-byte block: four RGB curves (composite, R, G, B) at gamma
    1.00 and full levels, with the given 16-bit tables."""
    b = bytearray(8940)
    struct.pack_into("<3i", b, 0, 0, edit_mode, 0)
    for c in range(4):
        struct.pack_into("<i", b, 12 + 4 * c, 100)
        struct.pack_into("<i", b, 44 + 4 * c, 255)
        struct.pack_into("<i", b, 76 + 4 * c, 255)
        struct.pack_into("<i", b, 92 + 4 * c, 2)
        struct.pack_into("<2f", b, 108 + c * 160 + 8, 255.0, 255.0)
        struct.pack_into("<256i", b, 748 + c * 1024, *tables16[c])
    return bytes(b)


def main():
    probe = sys.argv[1]
    failures = 0
    with tempfile.TemporaryDirectory() as work:
        source = os.path.join(work, "in.pam")
        pixels = input_samples()
        write_pam(source, pixels)

        def run(name, keys, want, status=0):
            nonlocal failures
            out = os.path.join(work, name + ".pam")
            done = subprocess.run([probe, "filter", "UZudToneCurveDlg", source, out] + keys,
                                  capture_output=True, text=True)
            if done.returncode != status:
                print("FAIL %s: exit %d, wanted %d: %s" % (name, done.returncode, status,
                                                           done.stderr.strip()))
                failures += 1
                return
            if want is None:
                return
            got = read_pam(out)
            bad = [i for i, (g, w) in enumerate(zip(got, want)) if g != w]
            if len(got) != len(want) or bad:
                i = bad[0] if bad else 0
                print("FAIL %s: %d samples differ, first at %d: %s, wanted %s (input %s)"
                      % (name, len(bad), i, got[i] if got else None, want[i], pixels[i]))
                failures += 1

        run("defaults", [], pixels)
        run("levels_20_200", ["levels=20,200"], model(pixels, levels_ramp(20, 200)))
        run("levels_output", ["levels=0,255,40,210"], model(pixels, levels_ramp(0, 255, 40, 210)))
        run("levels_red", ["channel=0", "levels=13,97,255,0"],
            model(pixels, channels={0: levels_ramp(13, 97, 255, 0)}))
        run("levels_blue_point", ["channel=2", "levels=128,128"],
            model(pixels, channels={2: levels_ramp(128, 128)}))
        run("levels_near_identity", ["levels=1,255"], pixels)

        # A block of the earlier generation: green inverted by a drawn curve (edit mode 1).
        inverse = [(255 - i) * 256 for i in range(256)]
        plain = [i * 256 for i in range(256)]
        record = os.path.join(work, "legacy.blk")
        with open(record, "wb") as f:
            f.write(legacy_block(1, [plain, plain, inverse, plain]))
        green = [(255 - i) * 257 for i in range(256)]
        run("record_green", ["record=" + record], model(pixels, channels={1: green}))
        # levels= puts the state in levels mode, where every curve is its levels: the block's
        # drawn green curve gives way to its own (full) levels.
        run("record_and_levels", ["record=" + record, "levels=30,230"],
            model(pixels, levels_ramp(30, 230)))
        # A levels-mode block: its red levels and its composite levels, composite first.
        block = bytearray(legacy_block(2, [plain, plain, plain, plain]))
        struct.pack_into("<i", block, 28 + 4 * 0, 10)   # composite input black
        struct.pack_into("<i", block, 44 + 4 * 0, 240)  # composite input white
        struct.pack_into("<i", block, 60 + 4 * 1, 255)  # red output black
        struct.pack_into("<i", block, 76 + 4 * 1, 0)    # red output white
        levels_record = os.path.join(work, "levels.blk")
        with open(levels_record, "wb") as f:
            f.write(bytes(block))
        run("record_levels", ["record=" + levels_record],
            model(pixels, levels_ramp(10, 240), {0: levels_ramp(0, 255, 255, 0)}))

        # Refusals: a block of another size, levels out of range or reversed, unknown keys.
        short = os.path.join(work, "short.blk")
        with open(short, "wb") as f:
            f.write(b"\0" * 100)
        run("bad_record", ["record=" + short], None, 3)
        run("bad_levels", ["levels=200,20"], None, 3)
        run("bad_range", ["levels=0,256"], None, 3)
        run("bad_count", ["levels=1,2,3"], None, 3)
        run("bad_channel", ["channel=3", "levels=0,128"], None, 3)
        run("bad_key", ["gamma=120"], None, 3)
    if failures:
        sys.exit(1)
    print("ok")


if __name__ == "__main__":
    main()
