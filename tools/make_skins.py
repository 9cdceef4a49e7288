#!/usr/bin/env python3
"""Draws the shipped skins, made for this project: one 24-bit bitmap per skin,
saved as <name>.qvs. Each picture is tiled from the top-left corner of the bars
and panes it covers, so every pattern repeats without a seam at its edges.

Skins: silverXP (brushed silver, the default), oceanBlue (cool blue with soft
waves), graphite (dark grey with a fine diagonal weave).

Usage: make_skins.py OUTPUT_FOLDER
"""
import math
import os
import struct
import sys

W, H = 256, 64


def clamp(v):
    return max(0, min(255, int(round(v))))


def silver(x, y):
    base = 226 - 40 * (y / (H - 1)) ** 1.4
    # Whole periods across the width, so the left and right edges meet.
    brush = 4 * math.sin(2 * math.pi * x * 9 / W + y * 0.05) * math.sin(2 * math.pi * x / W)
    v = base + brush
    return clamp(v), clamp(v), clamp(v + 6)


def ocean(x, y):
    t = y / (H - 1)
    wave = 10 * math.sin(2 * math.pi * (x / W * 2 + t))
    return clamp(120 - 50 * t + wave * 0.4), clamp(170 - 45 * t + wave * 0.7), clamp(230 - 25 * t + wave)


def graphite(x, y):
    t = y / (H - 1)
    weave = 6 if ((x + y) // 4) % 2 == 0 else -6
    v = 92 - 30 * t + weave
    return clamp(v), clamp(v + 2), clamp(v + 8)


SKINS = {"silverXP": silver, "oceanBlue": ocean, "graphite": graphite}


def bitmap(pixel):
    """A bottom-up 24-bit BMP with rows padded to four bytes."""
    stride = (W * 3 + 3) & ~3
    rows = []
    for y in reversed(range(H)):
        row = bytearray()
        for x in range(W):
            r, g, b = pixel(x, y)
            row += bytes((b, g, r))
        row += b"\0" * (stride - len(row))
        rows.append(bytes(row))
    data = b"".join(rows)
    info = struct.pack("<IiiHHIIiiII", 40, W, H, 1, 24, 0, len(data), 2835, 2835, 0, 0)
    header = struct.pack("<2sIHHI", b"BM", 14 + len(info) + len(data), 0, 0, 14 + len(info))
    return header + info + data


def main():
    out = sys.argv[1] if len(sys.argv) > 1 else "."
    os.makedirs(out, exist_ok=True)
    for name, pixel in SKINS.items():
        with open(os.path.join(out, name + ".qvs"), "wb") as f:
            f.write(bitmap(pixel))


if __name__ == "__main__":
    main()
