#!/usr/bin/python3
"""Compares our contour polylines with matplotlib's tricontour on the same triangles.

Usage: tricontour_peer.py DUMP_TOOL. Exits 77 (skipped) when matplotlib cannot be imported.
"""
import subprocess
import sys

try:
    import matplotlib
    matplotlib.use("Agg")
    import matplotlib.pyplot as plt
    import numpy as np
    from matplotlib.tri import Triangulation
except ImportError as error:
    print(f"skipped: {error}")
    sys.exit(77)

TOLERANCE = 1e-9


def read_dump(text):
    lines = iter(text.splitlines())
    count = int(next(lines).split()[1])
    vertices = np.array([[float(v) for v in next(lines).split()] for _ in range(count)])
    count = int(next(lines).split()[1])
    triangles = np.array([[int(v) for v in next(lines).split()] for _ in range(count)])
    count = int(next(lines).split()[1])
    levels = [float(next(lines)) for _ in range(count)]
    ours = [[] for _ in levels]
    points = []
    for line in lines:
        words = line.split()
        if words[0] == "polyline":
            values = np.array([float(v) for v in words[3:]]).reshape(-1, 2)
            assert len(values) == int(words[2])
            ours[int(words[1])].append(values)
        elif words[0] == "point":
            points.append(line)
    return vertices, triangles, levels, ours, points


def same_points(a, b):
    """Every point of a has one of b within the tolerance, and the other way round."""
    if len(a) == 0 or len(b) == 0:
        return len(a) == len(b)
    distance = np.abs(a[:, None, :] - b[None, :, :]).max(axis=2)
    return bool((distance.min(axis=1) <= TOLERANCE).all() and (distance.min(axis=0) <= TOLERANCE).all())


def describe(polylines):
    return (len(polylines), sum(len(p) - 1 for p in polylines), sorted(len(p) for p in polylines))


def main():
    run = subprocess.run([sys.argv[1]], capture_output=True, text=True)
    if run.returncode != 0:
        print(f"FAIL: {sys.argv[1]} exited with {run.returncode}: {run.stderr}")
        return 1
    dump = run.stdout
    vertices, triangles, levels, ours, points = read_dump(dump)
    triangulation = Triangulation(vertices[:, 0], vertices[:, 1], triangles)
    figure, axes = plt.subplots()
    theirs = axes.tricontour(triangulation, vertices[:, 2], levels=levels).allsegs
    plt.close(figure)

    failures = []
    if points:
        failures.append(f"isolated points reported: {points}")
    for i, level in enumerate(levels):
        mine, peer = describe(ours[i]), describe(theirs[i])
        print(f"level {level!r}: ours {mine[0]} polylines, {mine[1]} segments; "
              f"matplotlib {peer[0]} polylines, {peer[1]} segments")
        if mine != peer:
            failures.append(f"level {level!r}: polylines/segments/points per polyline {mine} != {peer}")
        ours_points = np.concatenate(ours[i]) if ours[i] else np.empty((0, 2))
        their_points = np.concatenate(theirs[i]) if theirs[i] else np.empty((0, 2))
        if not same_points(ours_points, their_points):
            failures.append(f"level {level!r}: the points differ")
    if sum(len(p) for p in ours) == 0:
        failures.append("no polylines at all")
    for failure in failures:
        print("FAIL:", failure)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
