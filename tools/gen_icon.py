#!/usr/bin/env python3
"""Draws the desktop icon (packaging/chainburst.png): a white ball bursting over the game's sky."""
import math
import struct
import zlib

SIZE = 256


def pixel(x, y):
    # Rounded square of the sky gradient.
    r = 48
    dx = max(r - x, 0, x - (SIZE - 1 - r))
    dy = max(r - y, 0, y - (SIZE - 1 - r))
    if dx * dx + dy * dy > r * r:
        return (0, 0, 0, 0)
    t = y / (SIZE - 1)
    sky = (int(45 + 80 * t), int(60 + 140 * t), int(110 + 100 * t))
    # Sparks of a burst around the ball.
    colours = [(255, 204, 0), (255, 96, 128), (96, 208, 255), (120, 224, 120), (180, 120, 255), (255, 150, 60)]
    for i in range(12):
        a = i * math.pi / 6
        sx, sy = 128 + 84 * math.cos(a), 120 + 84 * math.sin(a)
        if (x - sx) ** 2 + (y - sy) ** 2 < 15 ** 2:
            return colours[i % len(colours)] + (255,)
    # The ball, lit from the upper left.
    d = math.hypot(x - 128, y - 120)
    if d < 52:
        shade = 1.0 - 0.25 * math.hypot(x - 110, y - 100) / 70
        v = int(255 * max(0.7, min(1.0, shade)))
        return (v, v, v, 255)
    return sky + (255,)


def png(width, height, rows):
    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)
    raw = b"".join(b"\x00" + bytes(c for p in row for c in p) for row in rows)
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0)) +
            chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b""))


if __name__ == "__main__":
    rows = [[pixel(x, y) for x in range(SIZE)] for y in range(SIZE)]
    with open("packaging/chainburst.png", "wb") as out:
        out.write(png(SIZE, SIZE, rows))
