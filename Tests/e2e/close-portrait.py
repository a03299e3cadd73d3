#!/usr/bin/env python3
"""Writes a close selfie as a user takes one: a head with hair on a neck over a shirt that leaves
the frame at both sides 5 % of the height below the shoulder line, before a light warm wall that
darkens a little towards its lower right, with the camera's grain (each channel of each pixel
moved by up to 4, in a pattern of its own per seed), the person turned by the given degrees.

    close-portrait.py OUT.png SEED DEGREES [SIDE]

The picture is SIDE pixels square (800 unless given); the figure is the unit tests' close
portrait drawn SIDE / 200 times as large."""
import math
import random
import struct
import sys
import zlib

out, seed, degrees = sys.argv[1], int(sys.argv[2]), float(sys.argv[3])
side = int(sys.argv[4]) if len(sys.argv) > 4 else 800
scale = side / 200
turn = math.radians(degrees)
cos, sin = math.cos(turn), math.sin(turn)
grain = random.Random(seed)

fall = 0.05
shoulder_line, depth = 120, 200
edge = 1 - fall * 200 / depth
# The parts of the figure, drawn in this order (later over earlier), in the 200 x 200 frame:
# (centre x, centre y, half width, half height, colour, shade, ellipse or box)
parts = [
    (100, shoulder_line + depth, 100 / math.sqrt(1 - edge * edge), depth, (52, 78, 140), 24, True),  # the shirt
    (100, 107, 15, 17, (214, 170, 140), 0, False),  # the neck
    (100, 57, 31, 41, (70, 48, 34), 0, True),  # the hair
    (100, 63, 26, 33, (224, 182, 150), 0, True),  # the face
    (90, 60, 4, 3, (40, 30, 30), 0, True),
    (110, 60, 4, 3, (40, 30, 30), 0, True),
    (100, 80, 8, 3, (170, 80, 80), 0, True),
]

rows = bytearray()
centre = side / 2
for y in range(side):
    rows.append(0)
    for x in range(side):
        dx, dy = x + 0.5 - centre, y + 0.5 - centre
        # The pixel's centre turned back upright, in the 200 x 200 frame.
        u = (centre + dx * cos + dy * sin) / scale
        v = (centre - dx * sin + dy * cos) / scale
        shade = (x + y) * 10 // (2 * side)
        colour = (232 - shade, 192 - shade, 160 - shade)
        for cx, cy, rx, ry, paint, lift, round_part in parts:
            px, py = (u - cx) / rx, (v - cy) / ry
            inside = px * px + py * py <= 1 if round_part else abs(px) <= 1 and abs(py) <= 1
            if inside:
                more = lift * (x + y) // (2 * side)
                colour = tuple(min(255, c + more) for c in paint)
        rows += bytes(max(0, min(255, c + grain.randint(-4, 4))) for c in colour)


def chunk(kind, data):
    return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data))


with open(out, "wb") as f:
    f.write(b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", side, side, 8, 2, 0, 0, 0))
            + chunk(b"IDAT", zlib.compress(bytes(rows), 6)) + chunk(b"IEND", b""))
