#!/usr/bin/env python3
"""Draws the application icon (icon 101, a shield with a check mark) as PNG files.

Standard library only. The shapes are bold enough to stay readable when the
32x32 image is shown at 16x16. Run from anywhere; writes shield32.png and
shield16.png beside this script.
"""
import math
import os
import struct
import zlib

BORDER = (22, 52, 110)
LIGHT = (72, 140, 230)
DARK = (30, 86, 178)
MARK = (255, 255, 255)


def half_width(y):
    """Half the shield's width at height y (0 top, 1 bottom), or None outside."""
    top, shoulder, tip = 0.06, 0.52, 0.96
    if y < top or y > tip:
        return None
    if y <= shoulder:
        return 0.42
    t = (y - shoulder) / (tip - shoulder)
    return 0.42 * math.sqrt(max(0.0, 1.0 - t * t))


def segment_distance(px, py, ax, ay, bx, by):
    dx, dy = bx - ax, by - ay
    t = max(0.0, min(1.0, ((px - ax) * dx + (py - ay) * dy) / (dx * dx + dy * dy)))
    return math.hypot(px - (ax + t * dx), py - (ay + t * dy))


def sample(x, y):
    """Colour and coverage of one point of the unit square."""
    hw = half_width(y)
    if hw is None or abs(x - 0.5) > hw:
        return None
    # The top edge dips a little towards the middle, as a shield's does.
    if y < 0.06 + 0.05 * (1.0 - abs(x - 0.5) / 0.42):
        return None
    inner = half_width(y + 0.07)
    if inner is None or abs(x - 0.5) > inner - 0.07 or y < 0.16:
        return BORDER
    mark = min(segment_distance(x, y, 0.29, 0.50, 0.45, 0.67),
               segment_distance(x, y, 0.45, 0.67, 0.73, 0.31))
    if mark < 0.075:
        return MARK
    return LIGHT if x < 0.5 else DARK


def render(size, oversample=6):
    rows = []
    for j in range(size):
        row = bytearray()
        for i in range(size):
            acc = [0, 0, 0]
            hits = 0
            for sj in range(oversample):
                for si in range(oversample):
                    c = sample((i + (si + 0.5) / oversample) / size,
                               (j + (sj + 0.5) / oversample) / size)
                    if c is not None:
                        hits += 1
                        for k in range(3):
                            acc[k] += c[k]
            n = oversample * oversample
            if hits:
                row += bytes([acc[0] // hits, acc[1] // hits, acc[2] // hits, 255 * hits // n])
            else:
                row += bytes(4)
        rows.append(bytes(row))
    return rows


def png(size, rows):
    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)

    raw = b"".join(b"\x00" + r for r in rows)
    header = struct.pack(">IIBBBBB", size, size, 8, 6, 0, 0, 0)
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(raw, 9))
            + chunk(b"IEND", b""))


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    for size in (32, 16):
        with open(os.path.join(here, "shield%d.png" % size), "wb") as f:
            f.write(png(size, render(size)))


if __name__ == "__main__":
    main()
