#!/usr/bin/env python3
"""Draws the about box's background pictures 1139, 1144 and 1149 into suite_services/res.

Each is as large as the about box's client area (392 x 289 dialog units of "MS Sans Serif" 8,
6 x 13 base units: 588 x 470 pixels). The left three quarters carry a line drawing of the
product family on a soft gradient; the right quarter stays light and plain, because every
control of the dialog lies there.
"""
import os
import struct
import sys

WIDTH, HEIGHT = 588, 470
PLAIN_FROM = WIDTH * 3 // 4
PLAIN = (250, 250, 247)


class Picture:
    def __init__(self, top, bottom):
        self.rows = []
        for y in range(HEIGHT):
            f = y / (HEIGHT - 1)
            colour = tuple(round(a + (b - a) * f) for a, b in zip(top, bottom))
            self.rows.append([colour if x < PLAIN_FROM else PLAIN for x in range(WIDTH)])

    def dot(self, x, y, colour, width):
        r = width // 2
        for yy in range(y - r, y - r + width):
            for xx in range(x - r, x - r + width):
                if 0 <= yy < HEIGHT and 0 <= xx < PLAIN_FROM - 8:
                    self.rows[yy][xx] = colour

    def line(self, x0, y0, x1, y1, colour, width=3):
        steps = max(abs(x1 - x0), abs(y1 - y0), 1)
        for i in range(steps + 1):
            self.dot(round(x0 + (x1 - x0) * i / steps), round(y0 + (y1 - y0) * i / steps),
                     colour, width)

    def rect(self, x0, y0, x1, y1, colour):
        for y in range(y0, y1):
            for x in range(x0, x1):
                if 0 <= x < PLAIN_FROM - 8:
                    self.rows[y][x] = colour

    def save(self, path):
        stride = (WIDTH * 3 + 3) & ~3
        data = bytearray()
        for row in reversed(self.rows):
            line = bytearray()
            for r, g, b in row:
                line += bytes((b, g, r))
            line += b"\0" * (stride - len(line))
            data += line
        header = struct.pack("<2sIHHI", b"BM", 54 + len(data), 0, 0, 54)
        info = struct.pack("<IiiHHIIiiII", 40, WIDTH, HEIGHT, 1, 24, 0, len(data), 3780, 3780, 0, 0)
        with open(path + ".tmp", "wb") as out:
            out.write(header + info + data)
        os.replace(path + ".tmp", path)


def ground(p, colour):
    p.rect(20, 400, PLAIN_FROM - 20, 406, colour)


def truss(p, colour):
    """A truss bridge on two supports: the general picture."""
    left, right, bottom, top = 40, 400, 330, 230
    panels = 8
    step = (right - left) // panels
    p.line(left, bottom, right, bottom, colour, 5)
    p.line(left + step, top, right - step, top, colour, 5)
    p.line(left, bottom, left + step, top, colour, 4)
    p.line(right, bottom, right - step, top, colour, 4)
    for i in range(1, panels):
        x = left + i * step
        p.line(x, bottom, x, top, colour, 2)
        if i <= panels // 2:
            p.line(x, top, x - step, bottom, colour, 2)
        if i >= panels // 2:
            p.line(x, top, x + step, bottom, colour, 2)
    for x in (left, right):
        p.line(x - 14, bottom + 24, x + 14, bottom + 24, colour, 3)
        p.line(x, bottom, x - 14, bottom + 24, colour, 3)
        p.line(x, bottom, x + 14, bottom + 24, colour, 3)
    ground(p, colour)


def gantry(p, colour):
    """A portal crane over its runway: the gantry programs."""
    p.line(70, 400, 110, 120, colour, 6)
    p.line(150, 400, 110, 120, colour, 6)
    p.line(330, 400, 370, 120, colour, 6)
    p.line(410, 400, 370, 120, colour, 6)
    p.line(40, 120, 420, 120, colour, 8)
    p.line(40, 100, 420, 100, colour, 4)
    for x in range(40, 421, 38):
        p.line(x, 100, x, 120, colour, 2)
    p.rect(220, 122, 262, 142, colour)
    p.line(241, 142, 241, 250, colour, 2)
    p.line(231, 250, 251, 250, colour, 4)
    p.line(241, 250, 241, 266, colour, 3)
    p.rect(205, 268, 277, 300, colour)
    ground(p, colour)


def lifter(p, colour):
    """A lifting tower with its cage: the lift programs."""
    p.line(180, 400, 180, 60, colour, 6)
    p.line(260, 400, 260, 60, colour, 6)
    for y in range(400, 59, -40):
        p.line(180, y, 260, y, colour, 3)
        if y > 60:
            p.line(180, y, 260, y - 40, colour, 2)
    p.line(150, 60, 300, 60, colour, 6)
    p.line(300, 60, 300, 160, colour, 2)
    p.rect(272, 160, 330, 230, colour)
    ground(p, colour)


def main():
    folder = sys.argv[1] if len(sys.argv) > 1 else os.path.join(
        os.path.dirname(os.path.abspath(__file__)), "..", "suite_services", "res")
    pictures = {
        1139: ((206, 222, 240), (236, 242, 250), (40, 70, 120), gantry),
        1144: ((214, 232, 214), (240, 248, 240), (40, 96, 52), lifter),
        1149: ((222, 222, 236), (244, 244, 250), (60, 60, 110), truss),
    }
    for number, (top, bottom, ink, draw) in pictures.items():
        p = Picture(top, bottom)
        draw(p, ink)
        p.save(os.path.join(folder, "%d.bmp" % number))


if __name__ == "__main__":
    main()
