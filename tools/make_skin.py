#!/usr/bin/env python3
"""Writes the default skin picture: a brushed-silver band, made for this project."""
import math, struct, sys, zlib

W, H = 256, 64
rows = []
for y in range(H):
    row = bytearray([0])  # filter: none
    for x in range(W):
        base = 214 - 38 * (y / (H - 1)) ** 1.4
        brush = 6 * math.sin(x * 0.37 + y * 0.05) * math.sin(x * 0.021)
        v = max(0, min(255, int(base + brush)))
        row += bytes((v, v, min(255, v + 6)))
    rows.append(bytes(row))

def chunk(kind, data):
    c = kind + data
    return struct.pack(">I", len(data)) + c + struct.pack(">I", zlib.crc32(c) & 0xFFFFFFFF)

png = b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", W, H, 8, 2, 0, 0, 0))
png += chunk(b"IDAT", zlib.compress(b"".join(rows), 9)) + chunk(b"IEND", b"")
open(sys.argv[1] if len(sys.argv) > 1 else "silverXP.qvs", "wb").write(png)
