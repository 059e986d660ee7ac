#!/usr/bin/env python3
"""Compares the probe's PAM output with a reference PNM/PAM (and optional alpha PGM).

pnm_compare.py OURS.pam REF.pnm [--alpha REF_ALPHA.pgm] [--tol N] [--no-alpha]
Exit 0 when every pixel's colour (and alpha) is within tol; transparent pixels' colours are
not compared. Prints the first differences otherwise.
"""
import sys


def read_pnm(path):
    data = open(path, 'rb').read()
    magic = data[:2]
    if magic == b'P7':
        end = data.index(b'ENDHDR\n') + 7
        hdr = {}
        for line in data[3:end].decode().split('\n'):
            parts = line.split()
            if len(parts) == 2:
                hdr[parts[0]] = parts[1]
        w, h, d, m = int(hdr['WIDTH']), int(hdr['HEIGHT']), int(hdr['DEPTH']), int(hdr['MAXVAL'])
        body = data[end:]
    else:
        fields, pos = [], 2
        while len(fields) < (2 if magic in (b'P1', b'P4') else 3):
            while data[pos:pos + 1].isspace():
                pos += 1
            if data[pos:pos + 1] == b'#':
                pos = data.index(b'\n', pos)
                continue
            start = pos
            while not data[pos:pos + 1].isspace():
                pos += 1
            fields.append(int(data[start:pos]))
        pos += 1
        w, h = fields[0], fields[1]
        m = fields[2] if len(fields) > 2 else 1
        d = 3 if magic == b'P6' else 1
        body = data[pos:]
        if magic == b'P4':
            rb = (w + 7) // 8
            px = []
            for y in range(h):
                row = body[y * rb:(y + 1) * rb]
                px.extend(0 if (row[x >> 3] >> (7 - (x & 7))) & 1 else 1 for x in range(w))
            return w, h, 1, 1, px
    n = w * h * d
    if m > 255:
        px = [(body[2 * i] << 8) | body[2 * i + 1] for i in range(n)]
    else:
        px = list(body[:n])
    return w, h, d, m, px


def main():
    if sys.argv[1] == '--batch':
        # One comparison per line: NAME then the arguments of a single comparison.
        failed = 0
        for line in open(sys.argv[2]):
            parts = line.split()
            if not parts:
                continue
            code = compare(parts[1:])
            print(('ok   ' if code == 0 else 'FAIL ') + parts[0], flush=True)
            failed += code != 0
        return 1 if failed else 0
    return compare(sys.argv[1:])


def compare(args):
    ours, ref = args[0], args[1]
    alpha, tol, use_alpha = None, 0, True
    i = 2
    while i < len(args):
        if args[i] == '--alpha':
            alpha = args[i + 1]
            i += 2
        elif args[i] == '--tol':
            tol = int(args[i + 1])
            i += 2
        elif args[i] == '--no-alpha':
            use_alpha = False
            i += 1
        else:
            raise SystemExit('bad argument ' + args[i])
    w, h, d, m, px = read_pnm(ours)
    rw, rh, rd, rm, rpx = read_pnm(ref)
    if (w, h) != (rw, rh):
        print(f'size differs: {w}x{h} vs {rw}x{rh}')
        return 1
    scale = 1
    if rm == 1:
        rpx = [v * 255 for v in rpx]
        rm = 255
    if m != rm:
        print(f'maxval differs: {m} vs {rm}')
        return 1
    apx = None
    if alpha:
        aw, ah, ad, am, apx = read_pnm(alpha)
        if am == 1:
            apx = [v * m for v in apx]
    bad = 0
    for y in range(h):
        for x in range(w):
            o = px[(y * w + x) * d:(y * w + x + 1) * d]
            r = rpx[(y * w + x) * rd:(y * w + x + 1) * rd]
            if rd == 1:
                r = [r[0]] * 3
            elif rd == 2:
                r = [r[0]] * 3 + [r[1]]
            ra = r[3] if len(r) > 3 else (apx[y * w + x] if apx else m)
            oa = o[3] if d > 3 else m
            ok = True
            if use_alpha and abs(oa - ra) > tol * scale:
                ok = False
            if not (use_alpha and ra == 0) and any(abs(o[k] - r[k]) > tol for k in range(3)):
                ok = False
            if not ok:
                bad += 1
                if bad <= 5:
                    print(f'pixel {x},{y}: ours {o} ref {r[:3]} alpha {ra}')
    if bad:
        print(f'{bad} pixels differ')
        return 1
    return 0


if __name__ == '__main__':
    sys.exit(main())
