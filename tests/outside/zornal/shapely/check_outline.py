"""Confirms that every outline the dump program writes is a valid simple polygon: arcs are
expanded as the section drawing does, and a cell's zero-width bridge is taken apart into an outer
ring and a hole."""
import math
import subprocess
import sys

from shapely.geometry import LinearRing, Polygon


def read_sections(text):
    sections = []
    for block in text.strip().split("\n\n"):
        lines = block.splitlines()
        points = [tuple(float(v) for v in line.split()) for line in lines[1:]]
        sections.append((lines[0], [(x, y, int(k)) for x, y, k in points]))
    return sections


def expand_arcs(points):
    out = []
    for i, (x, y, kind) in enumerate(points):
        if kind == 0:
            out.append((x, y))
            continue
        px, py, _ = points[i - 1]
        nx, ny, _ = points[(i + 1) % len(points)]
        r = math.hypot(px - x, py - y)
        a1 = math.atan2(py - y, px - x)
        span = math.atan2(ny - y, nx - x) - a1
        if kind > 0 and span < 0:
            span += 2 * math.pi
        if kind < 0 and span > 0:
            span -= 2 * math.pi
        for k in range(1, 8):
            a = a1 + span * k / 8
            out.append((x + r * math.cos(a), y + r * math.sin(a)))
    return out


def split_bridge(ring):
    """Returns (outer, holes) from a ring whose holes hang on zero-width bridges."""
    n = len(ring)
    for i in range(n):
        for k in range(i + 2, n):
            if ring[k] == ring[i] and ring[i + 1] == ring[k - 1]:
                hole = ring[i + 1 : k - 1]
                outer, holes = split_bridge(ring[: i + 1] + ring[k + 1 :])
                return outer, holes + [hole]
    return ring, []


def main():
    text = subprocess.run([sys.argv[1]], check=True, capture_output=True, text=True).stdout
    failures = 0
    for name, points in read_sections(text):
        outer, holes = split_bridge(expand_arcs(points))
        polygon = Polygon(outer, holes)
        problems = []
        if not polygon.is_valid:
            from shapely.validation import explain_validity

            problems.append(explain_validity(polygon))
        if not LinearRing(outer).is_ccw:
            problems.append("outer boundary not counter-clockwise")
        if any(LinearRing(h).is_ccw for h in holes):
            problems.append("hole not clockwise")
        print(f"{name}: {len(points)} points, {len(holes)} holes, area {polygon.area:.6g}"
              + ("" if not problems else " FAILED: " + "; ".join(problems)))
        failures += bool(problems)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
