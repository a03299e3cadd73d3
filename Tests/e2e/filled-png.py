#!/usr/bin/env python3
"""Writes a PNG of WIDTH x HEIGHT, clear but for one rectangle filled with an opaque colour.
Usage: filled-png.py OUT WIDTH HEIGHT X Y W H R G B"""
import struct
import sys
import zlib


def filled_png(width, height, box, colour):
    x0, y0, w, h = box
    pixel = bytes(colour) + b"\xff"
    rows = b""
    for y in range(height):
        row = bytearray(width * 4)
        if y0 <= y < y0 + h:
            for x in range(max(x0, 0), min(x0 + w, width)):
                row[4 * x:4 * x + 4] = pixel
        rows += b"\0" + bytes(row)

    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data))

    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0))
            + chunk(b"IDAT", zlib.compress(rows)) + chunk(b"IEND", b""))


if __name__ == "__main__":
    if len(sys.argv) != 11:
        sys.exit(__doc__)
    numbers = [int(a) for a in sys.argv[2:]]
    with open(sys.argv[1], "wb") as out:
        out.write(filled_png(numbers[0], numbers[1], numbers[2:6], numbers[6:9]))
