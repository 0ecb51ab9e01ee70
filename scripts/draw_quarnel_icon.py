#!/usr/bin/env python3
"""Draws the material editor's program icon (resource 128) at 32 and 16 pixels into
material_editor/res/128.ico: a block of concrete with a steel I-section in front of it.
Run once; the icon file is committed."""
import os
import struct

OUT = os.path.join(os.path.dirname(__file__), '..', 'material_editor', 'res')

CONCRETE, CONCRETE_EDGE, GRAVEL = (0xB4, 0xB4, 0xAA), (0x5A, 0x5A, 0x55), (0x82, 0x82, 0x78)
STEEL, STEEL_EDGE, STEEL_LIGHT = (0x2E, 0x5C, 0xB8), (0x10, 0x22, 0x55), (0x7A, 0xA0, 0xE6)


def box(grid, x0, y0, x1, y1, fill, edge):
    for y in range(y0, y1 + 1):
        for x in range(x0, x1 + 1):
            border = x in (x0, x1) or y in (y0, y1)
            grid[y][x] = edge if border else fill


def draw(size):
    grid = [[None] * size for _ in range(size)]
    k = size / 32.0

    def s(v):
        return int(round(v * k))

    # The concrete block with a few stones, the steel section over its right half.
    box(grid, s(1), s(5), s(22), s(30), CONCRETE, CONCRETE_EDGE)
    for gx, gy in ((5, 10), (9, 17), (4, 23), (13, 25), (7, 28), (15, 12), (11, 8)):
        if size >= 32 or (gx + gy) % 2 == 0:
            grid[s(gy)][s(gx)] = GRAVEL
    box(grid, s(13), s(2), s(30), s(7), STEEL, STEEL_EDGE)
    box(grid, s(13), s(24), s(30), s(29), STEEL, STEEL_EDGE)
    box(grid, s(19), s(7), s(24), s(24), STEEL, STEEL_EDGE)
    # Light along the top flange, as the suite's icons are lit from above.
    for x in range(s(14), s(30)):
        grid[s(3)][x] = STEEL_LIGHT
    return grid


def pad(b):
    return b + b'\0' * ((4 - len(b) % 4) % 4)


def dib(grid):
    h, w = len(grid), len(grid[0])
    colour, mask = b'', b''
    for row in reversed(grid):
        colour += pad(b''.join(bytes((c[2], c[1], c[0])) if c else b'\0\0\0' for c in row))
        bits = bytearray((w + 31) // 32 * 4)
        for x, c in enumerate(row):
            if c is None:
                bits[x // 8] |= 0x80 >> (x % 8)
        mask += bytes(bits)
    body = colour + mask
    header = struct.pack('<IiiHHIIiiII', 40, w, 2 * h, 1, 24, 0, len(body), 0, 0, 0, 0)
    return header + body


def main():
    images = [dib(draw(32)), dib(draw(16))]
    offset = 6 + 16 * len(images)
    entries = b''
    for size, image in zip((32, 16), images):
        entries += struct.pack('<BBBBHHII', size, size, 0, 0, 1, 24, len(image), offset)
        offset += len(image)
    os.makedirs(OUT, exist_ok=True)
    with open(os.path.join(OUT, '128.ico'), 'wb') as f:
        f.write(struct.pack('<HHH', 0, 1, len(images)) + entries + b''.join(images))


if __name__ == '__main__':
    main()
