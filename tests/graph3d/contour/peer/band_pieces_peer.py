#!/usr/bin/python3
"""Confirms with shapely that the band pieces of seeded random result triangles tile each
triangle: the union of the pieces (each drawn as the hull of its points) is the triangle, and
their areas add up to its area, both within 1e-9 of it, so nothing is left out or covered twice.

Usage: band_pieces_peer.py DUMP_TOOL. Exits 77 (skipped) when shapely cannot be imported."""
import subprocess
import sys

try:
    from shapely.geometry import MultiPoint, Polygon
    from shapely.ops import unary_union
except ImportError as error:
    print(f"skipped: {error}")
    sys.exit(77)

SEED, COUNT = 4711, 6000
RELATIVE = 1e-9


def read(text):
    triangles = []
    for line in text.splitlines():
        words = line.split()
        values = [float(v) for v in words[1:]]
        if words[0] == "triangle":
            triangles.append((list(zip(values[0::2], values[1::2])), []))
        elif words[0] == "piece":
            points = values[1:]
            triangles[-1][1].append(list(zip(points[0::2], points[1::2])))
    return triangles


def check(corners, pieces):
    # Measured from the first corner, so that a triangle far from the origin keeps its digits.
    ox, oy = corners[0]
    shift = lambda points: [(x - ox, y - oy) for x, y in points]
    triangle = Polygon(shift(corners))
    area = triangle.area
    hulls = [MultiPoint(shift(points)).convex_hull for points in pieces if len(points) >= 3]
    problems = []
    if any(len(points) > 4 for points in pieces):
        problems.append("a piece of more than four points")
    summed = sum(hull.area for hull in hulls)
    if abs(summed - area) > RELATIVE * area:
        problems.append(f"pieces sum to {summed / area!r} of the area")
    union = unary_union(hulls)
    if union.symmetric_difference(triangle).area > RELATIVE * area:
        problems.append(f"union differs by {union.symmetric_difference(triangle).area / area!r} of the area")
    return problems


def main():
    run = subprocess.run([sys.argv[1], "bands", str(SEED), str(COUNT)], capture_output=True, text=True)
    if run.returncode != 0:
        print(f"FAIL: {sys.argv[1]} exited with {run.returncode}: {run.stderr}")
        return 1
    triangles = read(run.stdout)
    failures = 0
    for index, (corners, pieces) in enumerate(triangles):
        problems = check(corners, pieces)
        if problems:
            failures += 1
            if failures <= 10:
                print(f"FAIL: triangle {index} {corners}: {'; '.join(problems)}")
    print(f"{len(triangles)} triangles, {sum(len(p) for _, p in triangles)} pieces, {failures} failing")
    if len(triangles) != COUNT:
        print(f"FAIL: expected {COUNT} triangles")
        return 1
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
