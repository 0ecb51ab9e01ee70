#!/usr/bin/python3
"""Compares our contour lines of seeded random meshes with matplotlib's contour generator.

For every level of every case: no segment of ours is drawn twice, and our lines and
matplotlib's lie on each other (Hausdorff distance, with shapely, below a hundred-thousandth of
a square's side, or twice the distance within which our computation takes two ends as one), so
no line is lost or made up, a hair above the limit or below it. Smooth
fields whose values keep clear of the levels must also give the same polylines, segment for
segment.

Usage: contour_lines_peer.py DUMP_TOOL. Exits 77 (skipped) when matplotlib or shapely cannot be
imported."""
import subprocess
import sys

try:
    import numpy as np
    from matplotlib import _tri
    from matplotlib.tri import Triangulation
    from shapely.geometry import GeometryCollection, LineString, Point
except ImportError as error:
    print(f"skipped: {error}")
    sys.exit(77)

SEED, COUNT = 1215, 300


class Case:
    def __init__(self, header):
        words = header.split()
        self.kind = words[1]
        self.min, self.max, self.classes, self.cell = float(words[2]), float(words[3]), int(words[4]), float(words[5])
        self.polylines = {}
        self.points = {}


def read(text):
    lines = iter(text.splitlines())
    cases = []
    for header in lines:
        case = Case(header)
        count = int(next(lines).split()[1])
        case.vertices = np.array([[float(v) for v in next(lines).split()] for _ in range(count)])
        count = int(next(lines).split()[1])
        case.triangles = np.array([[int(v) for v in next(lines).split()] for _ in range(count)])
        count = int(next(lines).split()[1])
        case.levels = [float(next(lines)) for _ in range(count)]
        for line in lines:
            words = line.split()
            if words[0] == "end":
                break
            level = int(words[1])
            values = np.array([float(v) for v in words[2:]])
            if words[0] == "polyline":
                case.polylines.setdefault(level, []).append(values[1:].reshape(-1, 2))
            else:
                case.points.setdefault(level, []).append(values)
        cases.append(case)
    return cases


def segments(polylines):
    return [(tuple(a), tuple(b)) for line in polylines for a, b in zip(line[:-1], line[1:])]


def repeated(polylines, cell):
    """Segments of ours that come twice, in either direction."""
    seen, twice = set(), 0
    for a, b in segments(polylines):
        key = tuple(sorted((tuple(np.round(np.array(a) / cell, 9)), tuple(np.round(np.array(b) / cell, 9)))))
        twice += key in seen
        seen.add(key)
    return twice


def geometry(lines, points):
    """Lines and isolated points as one shape (a piece shorter than the join tolerance is a
    point to us)."""
    parts = [LineString([tuple(p) for p in line]) for line in lines if len(line) >= 2]
    parts += [Point(tuple(p)) for p in points]
    return GeometryCollection(parts) if parts else None


def clear_of_levels(case):
    step = (case.max - case.min) / case.classes
    values = case.vertices[:, 2]
    return all(np.min(np.abs(values - level)) > 0.02 * step for level in case.levels)


def compare(index, case):
    triangulation = Triangulation(case.vertices[:, 0], case.vertices[:, 1], case.triangles)
    generator = _tri.TriContourGenerator(triangulation.get_cpp_triangulation(), case.vertices[:, 2])
    xy = case.vertices[:, :2]
    extent = max(np.max(xy, axis=0) - np.min(xy, axis=0))
    tolerance = max(1e-5 * case.cell, 2 * 1e-4 * min(1.0, extent))
    problems = []
    for i, level in enumerate(case.levels):
        theirs = [line for line in generator.create_contour(level)[0] if len(line)]
        ours = case.polylines.get(i, [])
        twice = repeated(ours, case.cell)
        if twice:
            problems.append(f"level {i}: {twice} segments drawn twice")
        a, b = geometry(ours, case.points.get(i, [])), geometry(theirs, [])
        if (a is None) != (b is None):
            problems.append(f"level {i}: ours {len(ours)} polylines, matplotlib {len(theirs)}")
        elif a is not None and a.hausdorff_distance(b) > tolerance:
            problems.append(f"level {i}: the lines lie {a.hausdorff_distance(b) / case.cell:.3g} squares apart")
        if case.kind == "smooth" and clear_of_levels(case):
            mine = sorted(len(line) for line in ours)
            peer = sorted(len(line) for line in theirs)
            if mine != peer:
                problems.append(f"level {i}: polyline lengths {mine} != matplotlib's {peer}")
    return problems


def main():
    run = subprocess.run([sys.argv[1], "lines", str(SEED), str(COUNT)], capture_output=True, text=True)
    if run.returncode != 0:
        print(f"FAIL: {sys.argv[1]} exited with {run.returncode}: {run.stderr}")
        return 1
    cases = read(run.stdout)
    failures = 0
    kinds = {}
    for index, case in enumerate(cases):
        kinds[case.kind] = kinds.get(case.kind, 0) + 1
        problems = compare(index, case)
        if problems:
            failures += 1
            if failures <= 10:
                print(f"FAIL: case {index} ({case.kind}, side {case.cell:.3g}): {'; '.join(problems[:4])}")
    print(f"{len(cases)} cases {kinds}, {failures} failing")
    if len(cases) != COUNT:
        print(f"FAIL: expected {COUNT} cases")
        return 1
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
