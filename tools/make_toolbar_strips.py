#!/usr/bin/env python3
"""Draws the toolbar image strips nav_24h.bmp (24 x 24 images) and nav_16h.bmp
(16 x 16), made for this project: simple flat pictures on a magenta key colour
that the toolbar makes transparent.

Image order (index: picture): 0 new page, 1 mail, 2 search, 3 back, 4 forward,
5 refresh, 6 stop, 7 news, 8 home, 9 second home, 10 link.

Usage: make_toolbar_strips.py OUTPUT_FOLDER
"""
import math
import os
import struct
import sys

KEY = (255, 0, 255)
COUNT = 11


class Canvas:
    def __init__(self, width, height):
        self.w, self.h = width, height
        self.px = [[KEY] * width for _ in range(height)]

    def put(self, x, y, colour):
        x, y = int(round(x)), int(round(y))
        if 0 <= x < self.w and 0 <= y < self.h:
            self.px[y][x] = colour

    def rect(self, x0, y0, x1, y1, colour):
        for y in range(int(y0), int(y1) + 1):
            for x in range(int(x0), int(x1) + 1):
                self.put(x, y, colour)

    def frame(self, x0, y0, x1, y1, colour):
        self.rect(x0, y0, x1, y0, colour)
        self.rect(x0, y1, x1, y1, colour)
        self.rect(x0, y0, x0, y1, colour)
        self.rect(x1, y0, x1, y1, colour)

    def polygon(self, points, colour):
        ys = [p[1] for p in points]
        for y in range(int(min(ys)), int(max(ys)) + 1):
            yc = y + 0.5
            xs = []
            for i in range(len(points)):
                (ax, ay), (bx, by) = points[i], points[(i + 1) % len(points)]
                if (ay <= yc < by) or (by <= yc < ay):
                    xs.append(ax + (yc - ay) * (bx - ax) / (by - ay))
            xs.sort()
            for a, b in zip(xs[0::2], xs[1::2]):
                for x in range(int(math.ceil(a - 0.5)), int(math.floor(b - 0.5)) + 1):
                    self.put(x, y, colour)

    def disc(self, cx, cy, r, colour, inner=0.0):
        for y in range(self.h):
            for x in range(self.w):
                d = math.hypot(x + 0.5 - cx, y + 0.5 - cy)
                if inner <= d <= r:
                    self.put(x, y, colour)

    def line(self, x0, y0, x1, y1, colour, width=1.0):
        steps = int(max(abs(x1 - x0), abs(y1 - y0)) * 3) + 1
        for i in range(steps + 1):
            t = i / steps
            x, y = x0 + (x1 - x0) * t, y0 + (y1 - y0) * t
            r = width / 2
            for dy in range(-int(r) - 1, int(r) + 2):
                for dx in range(-int(r) - 1, int(r) + 2):
                    if math.hypot(dx, dy) <= r:
                        self.put(x + dx, y + dy, colour)


DARK = (40, 52, 70)
BLUE = (46, 110, 200)
GREEN = (40, 150, 70)
RED = (200, 45, 40)
YELLOW = (240, 190, 40)
WHITE = (250, 250, 250)
PAPER = (235, 238, 242)
BROWN = (150, 90, 40)


def draw(c, index, ox, s):
    """Image `index` in the square at x offset ox, side s (pixels)."""
    u = s / 16.0  # one unit of the 16-pixel design

    def P(x, y):
        return (ox + x * u, y * u)

    if index == 0:  # new page: a sheet with a folded corner and a star
        c.polygon([P(3, 1), P(10, 1), P(13, 4), P(13, 15), P(3, 15)], PAPER)
        c.polygon([P(10, 1), P(13, 4), P(10, 4)], (190, 195, 205))
        c.frame(ox + 3 * u, 1 * u, ox + 13 * u - 1, 15 * u - 1, DARK)
        c.disc(ox + 6 * u, 6 * u, 2.2 * u, YELLOW)
    elif index == 1:  # mail: an envelope
        c.rect(ox + 1 * u, 4 * u, ox + 15 * u - 1, 13 * u - 1, WHITE)
        c.frame(ox + 1 * u, 4 * u, ox + 15 * u - 1, 13 * u - 1, DARK)
        c.line(ox + 1 * u, 4 * u, ox + 8 * u, 9 * u, BLUE, max(1.0, u))
        c.line(ox + 15 * u - 1, 4 * u, ox + 8 * u, 9 * u, BLUE, max(1.0, u))
    elif index == 2:  # search: a magnifying glass
        c.disc(ox + 6.5 * u, 6.5 * u, 4.8 * u, DARK, 3.2 * u)
        c.disc(ox + 6.5 * u, 6.5 * u, 3.2 * u, (200, 225, 250))
        c.line(ox + 10 * u, 10 * u, ox + 14.5 * u, 14.5 * u, BROWN, 2.2 * u)
    elif index in (3, 4):  # back and forward: a green arrow
        pts = [(2, 8), (8, 2), (8, 5.5), (14, 5.5), (14, 10.5), (8, 10.5), (8, 14)]
        if index == 4:
            pts = [(16 - x, y) for x, y in pts]
        c.polygon([P(x, y) for x, y in pts], GREEN)
    elif index == 5:  # refresh: a ring with an arrow head
        c.disc(ox + 8 * u, 8 * u, 6 * u, BLUE, 3.8 * u)
        c.rect(ox + 8 * u, 1 * u, ox + 11 * u, 7 * u, KEY)
        c.polygon([P(8, 0.5), P(12.5, 3.5), P(8, 6.5)], BLUE)
    elif index == 6:  # stop: a red octagon with a white bar
        r = 7 * u
        cx, cy = ox + 8 * u, 8 * u
        pts = [(cx + r * math.cos(math.pi / 8 + k * math.pi / 4), cy + r * math.sin(math.pi / 8 + k * math.pi / 4))
               for k in range(8)]
        c.polygon(pts, RED)
        c.rect(ox + 4 * u, 7 * u, ox + 12 * u - 1, 9 * u - 1, WHITE)
    elif index == 7:  # news: a folded paper with lines
        c.rect(ox + 1 * u, 2 * u, ox + 15 * u - 1, 14 * u - 1, PAPER)
        c.frame(ox + 1 * u, 2 * u, ox + 15 * u - 1, 14 * u - 1, DARK)
        c.rect(ox + 3 * u, 4 * u, ox + 13 * u - 1, 6 * u - 1, DARK)
        for y in (8, 10, 12):
            c.rect(ox + 3 * u, y * u, ox + 13 * u - 1, y * u, (120, 130, 145))
    elif index in (8, 9):  # home (and second home, with a blue roof)
        roof = RED if index == 8 else BLUE
        c.polygon([P(1, 8), P(8, 1.5), P(15, 8)], roof)
        c.rect(ox + 3 * u, 8 * u, ox + 13 * u - 1, 15 * u - 1, (230, 215, 180))
        c.rect(ox + 7 * u, 10 * u, ox + 9 * u, 15 * u - 1, BROWN)
        if index == 9:
            c.disc(ox + 12 * u, 12 * u, 2.5 * u, YELLOW)
    elif index == 10:  # link: two chain links
        c.disc(ox + 5.5 * u, 8 * u, 4 * u, BLUE, 2.4 * u)
        c.disc(ox + 10.5 * u, 8 * u, 4 * u, DARK, 2.4 * u)


def write_bmp(path, canvas):
    row = (canvas.w * 3 + 3) & ~3
    data = bytearray()
    for y in reversed(range(canvas.h)):
        line = bytearray()
        for r, g, b in canvas.px[y]:
            line += bytes((b, g, r))
        line += b"\0" * (row - len(line))
        data += line
    header = struct.pack("<2sIHHI", b"BM", 14 + 40 + len(data), 0, 0, 54)
    info = struct.pack("<IiiHHIIiiII", 40, canvas.w, canvas.h, 1, 24, 0, len(data), 2835, 2835, 0, 0)
    with open(path, "wb") as f:
        f.write(header + info + data)


def main():
    out = sys.argv[1] if len(sys.argv) > 1 else "."
    for size, name in ((24, "nav_24h.bmp"), (16, "nav_16h.bmp")):
        c = Canvas(size * COUNT, size)
        for i in range(COUNT):
            draw(c, i, i * size, size)
        write_bmp(os.path.join(out, name), c)


if __name__ == "__main__":
    main()
