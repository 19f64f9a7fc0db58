#!/usr/bin/env python3
"""Writes the small BMP files the bitmap tests load.

Every picture is 5 x 3 pixels (an odd width, so rows need padding). Pixel
(x, y), y = 0 at the top, has palette index (x + 2 * y) % n, where n is 2
for 1 bit a pixel and 16 otherwise; true-colour files store the colour of
that index directly. The one-bit file's table is black and white. The
tests compute the same pattern.
"""
import os
import struct

W, H = 5, 3
HERE = os.path.dirname(os.path.abspath(__file__))


def colour(i):
    return ((i * 16) & 0xFF, (255 - i * 16) & 0xFF, (i * 37) & 0xFF)


def index(x, y, n):
    return (x + 2 * y) % n


def table(n, core=False):
    out = b""
    for i in range(n):
        r, g, b = colour(i)
        out += bytes([b, g, r]) if core else bytes([b, g, r, 0])
    return out


def pad(row):
    return row + b"\0" * ((4 - len(row) % 4) % 4)


def rows_indexed(bpp, n, top_down=False):
    ys = range(H) if top_down else range(H - 1, -1, -1)
    data = b""
    for y in ys:
        idx = [index(x, y, n) for x in range(W)]
        if bpp == 8:
            row = bytes(idx)
        elif bpp == 4:
            idx += [0] * (len(idx) % 2)
            row = bytes((idx[i] << 4) | idx[i + 1] for i in range(0, len(idx), 2))
        else:
            bits = 0
            row = b""
            for x, v in enumerate(idx):
                bits |= v << (7 - x % 8)
            row = bytes([bits])
        data += pad(row)
    return data


def rows_true(bpp, top_down=False):
    ys = range(H) if top_down else range(H - 1, -1, -1)
    data = b""
    for y in ys:
        row = b""
        for x in range(W):
            r, g, b = colour(index(x, y, 16))
            if bpp == 24:
                row += bytes([b, g, r])
            elif bpp == 32:
                row += bytes([b, g, r, 0])
            else:
                row += struct.pack("<H", ((r >> 3) << 10) | ((g >> 3) << 5) | (b >> 3))
        data += pad(row)
    return data


def rle(bpp):
    """Runs of equal indexes as encoded runs, the rest as literal runs."""
    out = b""
    for y in range(H - 1, -1, -1):
        idx = [index(x, y, 16) for x in range(W)]
        # First pixel as a run of one, the rest as one literal run.
        if bpp == 8:
            out += bytes([1, idx[0]])
            lit = idx[1:]
            out += bytes([0, len(lit)]) + bytes(lit)
            if len(lit) % 2:
                out += b"\0"
        else:
            out += bytes([1, (idx[0] << 4) | idx[0]])
            lit = idx[1:] + [0] * ((len(idx) - 1) % 2)
            packed = bytes((lit[i] << 4) | lit[i + 1] for i in range(0, len(lit), 2))
            out += bytes([0, len(idx) - 1]) + packed
            if len(packed) % 2:
                out += b"\0"
        out += b"\0\0"
    return out + b"\0\1"


def info(bpp, compression=0, height=H, colours=0, image=0):
    return struct.pack("<IiiHHIIiiII", 40, W, height, 1, bpp, compression, image, 2835, 2835,
                       colours, 0)


def write(name, dib_header, tab, bits):
    off = 14 + len(dib_header) + len(tab)
    fh = struct.pack("<2sIHHI", b"BM", off + len(bits), 0, 0, off)
    with open(os.path.join(HERE, name), "wb") as f:
        f.write(fh + dib_header + tab + bits)


# One bit a pixel: black and white, as monochrome resource bitmaps are.
write("idx1.bmp", info(1), bytes([0, 0, 0, 0, 255, 255, 255, 0]), rows_indexed(1, 2))
write("idx4.bmp", info(4), table(16), rows_indexed(4, 16))
write("idx8.bmp", info(8, colours=16), table(16), rows_indexed(8, 16))
r4 = rle(4)
write("rle4.bmp", info(4, 2, image=len(r4)), table(16), r4)
r8 = rle(8)
write("rle8.bmp", info(8, 1, colours=16, image=len(r8)), table(16), r8)
write("rgb16.bmp", info(16), b"", rows_true(16))
write("rgb24.bmp", info(24), b"", rows_true(24))
write("rgb32.bmp", info(32), b"", rows_true(32))
write("rgb24_topdown.bmp", info(24, height=-H), b"", rows_true(24, top_down=True))
core = struct.pack("<IHHHH", 12, W, H, 1, 8)
write("core8.bmp", core, table(256, core=True)[: 16 * 3] + b"\0" * (240 * 3), rows_indexed(8, 16))
