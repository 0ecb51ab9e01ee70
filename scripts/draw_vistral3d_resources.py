#!/usr/bin/env python3
"""Draws the 3D control module's cursors (202-206), its icon (1) and its toolbox bitmap (1) into
graph3d/res. The pictures are written down below as character grids: '#' black, '.' white,
' ' see-through; the icon and bitmap use a few colour letters."""
import math
import os
import struct

HERE = os.path.dirname(os.path.abspath(__file__))
OUT = os.path.join(HERE, '..', 'graph3d', 'res')
N = 32


def blank():
    return [[' '] * N for _ in range(N)]


def put(g, x, y, c):
    if 0 <= x < N and 0 <= y < N:
        g[y][x] = c


def line(g, x0, y0, x1, y1, c, width=1):
    steps = max(abs(x1 - x0), abs(y1 - y0), 1)
    for i in range(steps + 1):
        x = round(x0 + (x1 - x0) * i / steps)
        y = round(y0 + (y1 - y0) * i / steps)
        for dx in range(width):
            for dy in range(width):
                put(g, x + dx, y + dy, c)


def outlined(g):
    """Every drawn white pixel gets a black border where it meets see-through pixels."""
    out = [row[:] for row in g]
    for y in range(N):
        for x in range(N):
            if g[y][x] != ' ':
                continue
            for dx, dy in ((1, 0), (-1, 0), (0, 1), (0, -1)):
                if 0 <= x + dx < N and 0 <= y + dy < N and g[y + dy][x + dx] == '.':
                    out[y][x] = '#'
    return out


def zoom():
    g = blank()
    for a in range(0, 360, 3):
        for r in (7, 8):
            put(g, round(10 + r * math.cos(math.radians(a))), round(10 + r * math.sin(math.radians(a))), '.')
    line(g, 16, 16, 25, 25, '.', 3)
    line(g, 7, 10, 13, 10, '.')
    line(g, 10, 7, 10, 13, '.')
    return outlined(g), (10, 10)


def rotate():
    g = blank()
    for a in range(30, 330, 2):
        for r in (10, 11):
            put(g, round(16 + r * math.cos(math.radians(a))), round(16 - r * math.sin(math.radians(a))), '.')
    # Arrow head at the end of the arc.
    ex, ey = 16 + 10.5 * math.cos(math.radians(330)), 16 - 10.5 * math.sin(math.radians(330))
    for i in range(6):
        line(g, round(ex - 4 + i), round(ey - 4 + i // 2), round(ex + 3), round(ey - 1), '.')
    return outlined(g), (16, 16)


def pan():
    g = blank()
    line(g, 16, 4, 16, 28, '.', 2)
    line(g, 4, 16, 28, 16, '.', 2)
    for i in range(5):
        line(g, 16 - i, 4 + i, 17 + i, 4 + i, '.')
        line(g, 16 - i, 28 - i, 17 + i, 28 - i, '.')
        line(g, 4 + i, 16 - i, 4 + i, 17 + i, '.')
        line(g, 28 - i, 16 - i, 28 - i, 17 + i, '.')
    return outlined(g), (16, 16)


def select():
    g = blank()
    line(g, 16, 2, 16, 12, '.')
    line(g, 16, 20, 16, 30, '.')
    line(g, 2, 16, 12, 16, '.')
    line(g, 20, 16, 30, 16, '.')
    for x in range(13, 20):
        put(g, x, 13, '.')
        put(g, x, 19, '.')
    for y in range(13, 20):
        put(g, 13, y, '.')
        put(g, 19, y, '.')
    return outlined(g), (16, 16)


def picked():
    g = blank()
    # The arrow pointer.
    for y in range(0, 16):
        for x in range(0, y // 1 + 1):
            if x <= y * 0.6:
                put(g, x + 1, y + 1, '.')
    line(g, 5, 12, 9, 20, '.', 2)
    # A small cube beside it: over an element.
    for x in range(16, 26):
        for y in range(18, 28):
            put(g, x, y, '.')
    return outlined(g), (1, 1)


def cube(size):
    """A lit cube in three shades, as colour letters: t top, f front, s side, k edges."""
    g = [[' '] * size for _ in range(size)]
    s = size
    d = s // 4
    front = (1, d, s - d - 1, s - 2)
    for y in range(front[1], front[3] + 1):
        for x in range(front[0], front[2] + 1):
            g[y][x] = 'f'
    for i in range(d):
        for x in range(front[0] + d - i, front[2] + d - i + 1):
            if x < s:
                g[1 + i][x] = 't'
        for y in range(1 + d - i, front[3] - i + 1):
            x = front[2] + d - i
            if x < s:
                for xx in range(front[2] + 1, x + 1):
                    if g[y][xx] == ' ':
                        g[y][xx] = 's'
    for y in range(s):
        for x in range(s):
            if g[y][x] != ' ' and any(
                    not (0 <= x + dx < s and 0 <= y + dy < s) or g[y + dy][x + dx] == ' '
                    for dx, dy in ((1, 0), (-1, 0), (0, 1), (0, -1))):
                g[y][x] = 'k'
    for x in range(front[0], front[2] + 1):
        g[front[1]][x] = 'k'
    for y in range(front[1], front[3] + 1):
        g[y][front[2]] = 'k'
    return g


COLOURS = {'k': (0, 0, 0), 'f': (40, 90, 200), 't': (140, 180, 240), 's': (20, 50, 130),
           '.': (255, 255, 255), '#': (0, 0, 0), ' ': (0, 0, 0)}


def rows_bottom_up(grid):
    return list(reversed(grid))


def pad(b):
    return b + b'\0' * ((4 - len(b) % 4) % 4)


def mask_bits(grid):
    out = b''
    for row in rows_bottom_up(grid):
        bits = 0
        data = bytearray((len(row) + 7) // 8)
        for x, c in enumerate(row):
            if c == ' ':
                data[x // 8] |= 0x80 >> (x % 8)
        out += pad(bytes(data))
    return out


def dib(grid, bits):
    h, w = len(grid), len(grid[0])
    if bits == 1:
        palette = struct.pack('<II', 0x000000, 0xFFFFFF)
        colour = b''
        for row in rows_bottom_up(grid):
            data = bytearray((w + 7) // 8)
            for x, c in enumerate(row):
                if c == '.':
                    data[x // 8] |= 0x80 >> (x % 8)
            colour += pad(bytes(data))
    else:
        palette = b''
        colour = b''
        for row in rows_bottom_up(grid):
            data = b''.join(bytes((COLOURS[c][2], COLOURS[c][1], COLOURS[c][0])) for c in row)
            colour += pad(data)
    body = colour + mask_bits(grid)
    header = struct.pack('<IiiHHIIiiII', 40, w, 2 * h, 1, bits, 0, len(body), 0, 0,
                         2 if bits == 1 else 0, 0)
    return header + palette + body


def write_icon_file(path, grid, bits, hotspot=None):
    image = dib(grid, bits)
    cursor = hotspot is not None
    entry = struct.pack('<BBBBHHII', len(grid[0]) % 256, len(grid) % 256, 2 if bits == 1 else 0, 0,
                        hotspot[0] if cursor else 1, hotspot[1] if cursor else bits, len(image), 22)
    with open(path, 'wb') as f:
        f.write(struct.pack('<HHH', 0, 2 if cursor else 1, 1) + entry + image)


def write_bmp(path, grid):
    h, w = len(grid), len(grid[0])
    pixels = b''
    for row in rows_bottom_up(grid):
        # The toolbox shows its bitmap on the button face: see-through pixels are grey.
        pixels += pad(b''.join(bytes(reversed((192, 192, 192) if c == ' ' else COLOURS[c])) for c in row))
    header = struct.pack('<IiiHHIIiiII', 40, w, h, 1, 24, 0, len(pixels), 0, 0, 0, 0)
    with open(path, 'wb') as f:
        f.write(struct.pack('<2sIHHI', b'BM', 14 + len(header) + len(pixels), 0, 0, 54) + header + pixels)


def main():
    os.makedirs(OUT, exist_ok=True)
    for number, draw in ((202, zoom), (203, rotate), (204, pan), (205, select), (206, picked)):
        grid, hotspot = draw()
        write_icon_file(os.path.join(OUT, '%d.cur' % number), grid, 1, hotspot)
    write_icon_file(os.path.join(OUT, '1.ico'), cube(32), 24)
    write_bmp(os.path.join(OUT, '1.bmp'), cube(16))


if __name__ == '__main__':
    main()
