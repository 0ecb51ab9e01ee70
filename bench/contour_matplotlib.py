#!/usr/bin/python3
"""The peer figure for contour_bench.cpp: matplotlib's triangle contour generator on the same
500 x 1000 squares and field, with the level values of 10, 20, 40 and 80 classes, timed from a
fresh Triangulation, the work tricontour does for line contours in matplotlib 3.6. Run with
/usr/bin/python3; a class count as argument times that one only."""
import sys
import time

import numpy as np
from matplotlib import _tri
from matplotlib.tri import Triangulation

COLUMNS, ROWS = 500, 1000
MIN, MAX = -0.95, 1.6
CLASS_COUNTS = (10, 20, 40, 80)


def mesh():
    x, y = np.meshgrid(np.arange(COLUMNS + 1, dtype=float), np.arange(ROWS + 1, dtype=float))
    x, y = x.ravel(), y.ravel()
    z = np.sin(x / 37.3) * np.cos(y / 53.1) + x / 700
    i, j = np.meshgrid(np.arange(COLUMNS), np.arange(ROWS))
    ll = (j * (COLUMNS + 1) + i).ravel()
    lr, ur, ul = ll + 1, ll + COLUMNS + 2, ll + COLUMNS + 1
    triangles = np.concatenate([np.stack([ll, lr, ur], axis=1), np.stack([ll, ur, ul], axis=1)])
    return x, y, z, triangles


def run(x, y, z, triangles, levels):
    triangulation = Triangulation(x, y, triangles)
    generator = _tri.TriContourGenerator(triangulation.get_cpp_triangulation(), z)
    segments = 0
    for level in levels:
        lines, _ = generator.create_contour(level)
        segments += sum(len(line) - 1 for line in lines)
    return segments


def main():
    x, y, z, triangles = mesh()
    for classes in [int(a) for a in sys.argv[1:]] or CLASS_COUNTS:
        levels = [((MAX - MIN) / classes) * i + MIN for i in range(classes + 1)]
        best = None
        for _ in range(3):
            start = time.perf_counter()
            segments = run(x, y, z, triangles, levels)
            elapsed = time.perf_counter() - start
            best = elapsed if best is None else min(best, elapsed)
        print(f"matplotlib contour, {len(triangles)} triangles, {classes} classes: "
              f"{best:.3f} s (best of 3), {segments} segments")


if __name__ == "__main__":
    main()
