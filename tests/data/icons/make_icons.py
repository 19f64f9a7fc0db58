#!/usr/bin/env python3
"""Writes the small icon and cursor files the control tests load.

two.ico: a 16x16 8-bit picture (all blue, opaque) and a 32x32 4-bit one;
  the loader must pick the 32x32 one. In it the top-left 16x16 square is
  red, an 8x8 square at (20, 20) green, everything else transparent.
alpha.ico: one 32x32 32-bit picture whose alpha channel (not its AND mask,
  left all opaque) makes the right half transparent; the left half is
  yellow.
hot.cur: a 32x32 1-bit cursor, black 4x4 square at (5, 7) = the hot spot,
  the rest transparent.
"""
import os
import struct

HERE = os.path.dirname(os.path.abspath(__file__))


def header(w, h, bpp, colours):
    return struct.pack("<IiiHHIIiiII", 40, w, 2 * h, 1, bpp, 0, 0, 0, 0, colours, 0)


def rows_bottom_up(h, row):
    return b"".join(row(y) for y in range(h - 1, -1, -1))


def pad(b):
    return b + b"\0" * ((4 - len(b) % 4) % 4)


def mask_bits(w, h, clear):
    def row(y):
        out = bytearray((w + 7) // 8)
        for x in range(w):
            if clear(x, y):
                out[x // 8] |= 0x80 >> (x % 8)
        return pad(bytes(out))
    return rows_bottom_up(h, row)


def container(kind, images):
    """images: (w, h, colours, planes_or_hotx, bpp_or_hoty, data)"""
    out = struct.pack("<HHH", 0, kind, len(images))
    offset = 6 + 16 * len(images)
    body = b""
    for w, h, ncol, a, b, data in images:
        out += struct.pack("<BBBBHHII", w % 256, h % 256, ncol, 0, a, b, len(data), offset + len(body))
        body += data
    return out + body


def two_ico():
    # 16x16, 8 bpp: palette entry 1 blue, every pixel 1, nothing masked.
    pal8 = bytes([0, 0, 0, 0, 255, 0, 0, 0]) + b"\0" * (4 * 254)
    small = header(16, 16, 8, 256) + pal8 + rows_bottom_up(16, lambda y: bytes([1] * 16)) + \
        mask_bits(16, 16, lambda x, y: False)
    # 32x32, 4 bpp: 0 black, 1 red, 2 green.
    pal4 = bytes([0, 0, 0, 0, 0, 0, 255, 0, 0, 255, 0, 0]) + b"\0" * (4 * 13)

    def index(x, y):
        if x < 16 and y < 16:
            return 1
        if 20 <= x < 28 and 20 <= y < 28:
            return 2
        return 0

    def row4(y):
        return pad(bytes((index(2 * i, y) << 4) | index(2 * i + 1, y) for i in range(16)))
    big = header(32, 32, 4, 16) + pal4 + rows_bottom_up(32, row4) + \
        mask_bits(32, 32, lambda x, y: index(x, y) == 0)
    return container(1, [(16, 16, 0, 1, 8, small), (32, 32, 16, 1, 4, big)])


def alpha_ico():
    def row(y):
        return b"".join(bytes([0, 255, 255, 255 if x < 16 else 0]) for x in range(32))
    img = header(32, 32, 32, 0) + rows_bottom_up(32, row) + mask_bits(32, 32, lambda x, y: False)
    return container(1, [(32, 32, 0, 1, 32, img)])


def hot_cur():
    pal = bytes([0, 0, 0, 0, 255, 255, 255, 0])
    ink = lambda x, y: 5 <= x < 9 and 7 <= y < 11

    def row(y):
        out = bytearray(4)  # colour 0 (black) everywhere; the mask hides the rest
        return bytes(out)
    img = header(32, 32, 1, 2) + pal + rows_bottom_up(32, row) + \
        mask_bits(32, 32, lambda x, y: not ink(x, y))
    return container(2, [(32, 32, 0, 5, 7, img)])


for name, data in (("two.ico", two_ico()), ("alpha.ico", alpha_ico()), ("hot.cur", hot_cur())):
    with open(os.path.join(HERE, name), "wb") as f:
        f.write(data)
