"""Confirms with shapely that the control's triangles of each outline cover it exactly: their
union equals the outline and their areas add up to the union's, so nothing is covered twice.
Exits 77 (skipped) where shapely cannot be imported."""
import subprocess
import sys

try:
    from shapely.geometry import Polygon
    from shapely.ops import unary_union
except ImportError:
    print("shapely is missing: skipped")
    sys.exit(77)


def read_shapes(text):
    shapes = []
    for line in text.splitlines():
        kind, _, rest = line.partition(" ")
        if kind == "shape":
            shapes.append((rest, [], []))
        elif kind == "P":
            shapes[-1][1].append(tuple(float(v) for v in rest.split()))
        elif kind == "T":
            v = [float(x) for x in rest.split()]
            shapes[-1][2].append([(v[0], v[1]), (v[2], v[3]), (v[4], v[5])])
    return shapes


def main():
    output = subprocess.run([sys.argv[1]], check=True, capture_output=True, text=True).stdout
    shapes = read_shapes(output)
    failures = 0
    for name, outline, triangles in shapes:
        polygon = Polygon(outline)
        area = polygon.area
        pieces = [Polygon(t) for t in triangles]
        union = unary_union(pieces)
        difference = union.symmetric_difference(polygon).area
        summed = sum(p.area for p in pieces)
        problems = []
        if not polygon.is_valid:
            problems.append("outline not valid")
        if difference >= 1e-6 * area:
            problems.append("union differs by %g of %g" % (difference, area))
        if abs(summed - union.area) >= 1e-6 * area:
            problems.append("areas sum to %g, union %g" % (summed, union.area))
        print("%-22s %3d triangles %s" % (name, len(triangles), "; ".join(problems) or "ok"))
        failures += bool(problems)
    if len(shapes) < 17:
        print("expected the whole coverage table, got %d outlines" % len(shapes))
        failures += 1
    sys.exit(1 if failures else 0)


main()
