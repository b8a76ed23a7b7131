#!/usr/bin/env python3
"""Draws the built-in border tiles into resources/borders/<bitmap id>.png.

Every tile is 32 pixels wide and as high as its border is thick, drawn for the top
edge of a frame (the other edges are the tile turned). Single-colour tiles are red
on black (the card recolours them with the border colour); multi-colour tiles use
red, green and yellow. The two lists below follow the border pattern tables:
(bitmap id, thickness, pattern).

Run from anywhere: python3 tools/make_border_tiles.py
Only the standard library is used; the PNG files are committed.
"""

import os
import struct
import zlib

WIDTH = 32
BLACK = (0, 0, 0)
R = (255, 0, 0)
G = (0, 255, 0)
Y = (255, 255, 0)

# ---- single-colour patterns: f(x, y, t) -> lit


def solid(x, y, t):
    return True


def dash(period, duty, shift=0):
    return lambda x, y, t: (x + shift) % period < duty


def dots(period):
    return lambda x, y, t: x % period == 0


def stagger(period):
    # dashes that alternate between the rows
    return lambda x, y, t: (x + (y % 2) * (period // 2)) % period < period // 2


def checker(size):
    return lambda x, y, t: ((x // size) + (y // size)) % 2 == 0


def rows(*lit_rows):
    return lambda x, y, t: y in lit_rows


def zigzag(period):
    def f(x, y, t):
        phase = x % period
        half = period // 2
        level = phase if phase < half else period - phase
        return y == level * (t - 1) // max(half, 1)

    return f


def wave(period):
    import math

    def f(x, y, t):
        v = (math.sin(2 * math.pi * x / period) + 1) / 2 * (t - 1)
        return y == int(round(v))

    return f


def outline_blocks(period, width):
    # hollow rectangles in a row
    def f(x, y, t):
        p = x % period
        if p >= width:
            return False
        return y in (0, t - 1) or p in (0, width - 1)

    return f


def diamonds(period):
    def f(x, y, t):
        c = (t - 1) / 2
        p = x % period - (period - 1) / 2
        return abs(p) + abs(y - c) <= c

    return f


def arrows(period):
    # '>' chevrons: the arms start at the top and bottom rows and meet in the middle
    half = period // 2

    def f(x, y, t):
        c = (t - 1) / 2
        q = x % period
        if q >= half:
            return False
        d = c * (half - 1 - q) / (half - 1)
        return abs(abs(y - c) - d) < 0.5

    return f


def ladder(period):
    return lambda x, y, t: y in (0, t - 1) or x % period == 0


def rope(period):
    # two crossing diagonals between a top and a bottom line
    def f(x, y, t):
        if y in (0, t - 1):
            return True
        p = x % period
        inner = t - 2
        return (p * inner) // period == y - 1 or ((period - 1 - p) * inner) // period == y - 1

    return f


def both(*fs):
    return lambda x, y, t: any(f(x, y, t) for f in fs)


def frame_dash(period, duty):
    # a full outer line with dashes inside
    return lambda x, y, t: y == 0 or (y >= 2 and y <= t - 1 and x % period < duty)


SINGLE = [
    (247, 1, solid),
    (4062, 1, dash(4, 2)),
    (4063, 2, solid),
    (4064, 2, dash(8, 4)),
    (4065, 2, stagger(4)),
    (4066, 2, checker(1)),
    (4038, 3, rows(0, 2)),
    (4039, 3, zigzag(8)),
    (4032, 4, solid),
    (4033, 4, dash(8, 4)),
    (4035, 4, checker(2)),
    (4048, 5, rows(0, 2, 4)),
    (4029, 7, diamonds(8)),
    (4030, 7, ladder(4)),
    (4031, 7, outline_blocks(8, 6)),
    (4037, 7, wave(16)),
    (4042, 7, both(rows(0, 6), dash(4, 2))),
    (4043, 7, rope(8)),
    (4044, 7, checker(2)),
    (4045, 7, zigzag(16)),
    (4049, 7, arrows(8)),
    (4051, 7, both(rows(0, 6), dots(4))),
    (4027, 8, solid),
    (4028, 8, dash(16, 8)),
    (4036, 8, checker(4)),
    (4041, 8, rows(0, 1, 6, 7)),
    (4046, 8, diamonds(8)),
    (4047, 8, outline_blocks(8, 7)),
    (4050, 8, wave(32)),
    (4052, 8, ladder(8)),
    (4053, 8, rope(16)),
    (4054, 8, stagger(8)),
    (4055, 8, arrows(16)),
    (4056, 8, frame_dash(4, 2)),
    (4057, 8, zigzag(8)),
]

# ---- multi-colour patterns: f(x, y, t) -> colour or None


def stripes(colours, length):
    return lambda x, y, t: colours[(x // length) % len(colours)]


def row_colours(colours):
    return lambda x, y, t: colours[y % len(colours)]


def diag(colours, length):
    return lambda x, y, t: colours[((x + y) // length) % len(colours)]


def gapped(colours, length, gap):
    def f(x, y, t):
        p = x % (length + gap)
        if p >= length:
            return None
        return colours[(x // (length + gap)) % len(colours)]

    return f


def colour_diamonds(period, fill, edge):
    shape = diamonds(period)

    def f(x, y, t):
        if not shape(x, y, t):
            return None
        c = (t - 1) / 2
        p = x % period - (period - 1) / 2
        return edge if abs(p) + abs(y - c) >= c - 0.5 else fill

    return f


def centre_line(line, dots_colour, period):
    def f(x, y, t):
        if y == t // 2:
            return line
        return dots_colour if x % period == 0 else None

    return f


def framed(inner, outer):
    def f(x, y, t):
        if y in (0, t - 1):
            return outer
        return inner(x, y, t)

    return f


MULTI = [
    (4080, 1, stripes([R, G, Y], 4)),
    (4075, 2, row_colours([R, G])),
    (4040, 3, row_colours([R, Y, G])),
    (4067, 3, stripes([R, G], 8)),
    (4068, 3, stripes([R, Y, G, Y], 4)),
    (4069, 3, gapped([R, G, Y], 6, 2)),
    (4070, 3, diag([R, G, Y], 2)),
    (4071, 3, centre_line(Y, R, 4)),
    (4072, 3, framed(stripes([G, None], 2), R)),
    (4073, 3, framed(stripes([Y, None], 4), G)),
    (4074, 3, colour_diamonds(4, Y, R)),
    (4076, 3, gapped([Y], 4, 4)),
    (4077, 3, stripes([G, Y], 2)),
    (4078, 3, diag([R, None, G, None], 1)),
    (4079, 3, framed(stripes([R, G], 4), Y)),
    (4034, 4, row_colours([R, Y, Y, G])),
    (4059, 5, framed(colour_diamonds(8, G, Y), R)),
    (4058, 8, colour_diamonds(8, R, Y)),
    (4060, 8, framed(framed(stripes([R, G, Y], 4), None), Y)),
    (4061, 8, diag([R, Y, G, Y], 3)),
]


def write_png(path, width, height, pixel):
    raw = bytearray()
    for y in range(height):
        raw.append(0)  # filter: none
        for x in range(width):
            raw.extend(pixel(x, y))

    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)

    png = b"\x89PNG\r\n\x1a\n"
    png += chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, 0))
    png += chunk(b"IDAT", zlib.compress(bytes(raw), 9))
    png += chunk(b"IEND", b"")
    with open(path, "wb") as f:
        f.write(png)


def main():
    out = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "resources", "borders")
    os.makedirs(out, exist_ok=True)
    ids = set()
    for bitmap_id, t, pattern in SINGLE:
        ids.add(bitmap_id)
        write_png(os.path.join(out, f"{bitmap_id}.png"), WIDTH, t, lambda x, y: R if pattern(x, y, t) else BLACK)
    for bitmap_id, t, pattern in MULTI:
        ids.add(bitmap_id)
        write_png(os.path.join(out, f"{bitmap_id}.png"), WIDTH, t, lambda x, y: pattern(x, y, t) or BLACK)
    assert len(SINGLE) == 35 and len(MULTI) == 20 and len(ids) == 55


if __name__ == "__main__":
    main()
