"""Confirms with shapely that the control's triangles of each outline cover it exactly: their
union equals the outline and their areas add up to the union's, so nothing is covered twice, and
their number is the one the outline must give. Outlines come in the caller's coordinates, in any
plane; each is seen in its own plane, made here from its area vector. Where the control took
collinear points out of the caller's array, the outline left there must be the given one without
them, moved nowhere by more than a millionth of its size or its rounding, and the triangles must
cover it, two fewer than its points. Exits 77 (skipped) where shapely cannot be imported."""
import math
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
            shapes.append({"name": rest, "outline": [], "triangles": [], "cleaned": None})
        elif kind == "E":
            shapes[-1]["fewest"], shapes[-1]["most"] = (int(v) for v in rest.split())
        elif kind == "P":
            shapes[-1]["outline"].append(tuple(float(v) for v in rest.split()))
        elif kind == "C":
            if shapes[-1]["cleaned"] is None:
                shapes[-1]["cleaned"] = []
            shapes[-1]["cleaned"].append(tuple(float(v) for v in rest.split()))
        elif kind == "T":
            v = [float(x) for x in rest.split()]
            shapes[-1]["triangles"].append([tuple(v[0:3]), tuple(v[3:6]), tuple(v[6:9])])
    return shapes


def cross(a, b):
    return (a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0])


def plane_of(outline):
    """The projection into the outline's plane: its first point at the origin, the normal the
    sum of the cross products of its corners seen from there."""
    origin = outline[0]
    rel = [tuple(p[k] - origin[k] for k in range(3)) for p in outline]
    normal = [0.0, 0.0, 0.0]
    for a, b in zip(rel[1:], rel[2:]):
        c = cross(a, b)
        normal = [normal[k] + c[k] for k in range(3)]
    length = math.sqrt(sum(c * c for c in normal))
    w = [c / length for c in normal]
    axis = min(range(3), key=lambda k: abs(w[k]))
    e = [0.0, 0.0, 0.0]
    e[axis] = 1.0
    u = cross(e, w)
    u_length = math.sqrt(sum(c * c for c in u))
    u = [c / u_length for c in u]
    v = cross(w, u)

    def project(p):
        d = [p[k] - origin[k] for k in range(3)]
        return (sum(d[k] * u[k] for k in range(3)), sum(d[k] * v[k] for k in range(3)))

    return project


def segment_distance(p, a, b):
    ab = [b[k] - a[k] for k in range(3)]
    ap = [p[k] - a[k] for k in range(3)]
    length2 = sum(c * c for c in ab)
    t = min(1.0, max(0.0, sum(ab[k] * ap[k] for k in range(3)) / length2)) if length2 else 0.0
    return math.sqrt(sum((ap[k] - t * ab[k]) ** 2 for k in range(3)))


def removal_problems(given, cleaned):
    """The points left must be the given ones in their order, and each point taken must lie
    within a millionth of the outline's size, or a few units in the last place of its largest
    coordinate, of the segment between the points left around it."""
    at = []
    for i, p in enumerate(given):
        if len(at) < len(cleaned) and p == cleaned[len(at)]:
            at.append(i)
    if not cleaned or len(at) != len(cleaned):
        return ["the points left are not the given ones in their order"]
    largest = max(abs(c) for p in given for c in p)
    size = math.sqrt(sum((max(p[k] for p in given) - min(p[k] for p in given)) ** 2
                         for k in range(3)))
    band = max(8 * 2.0 ** -23 * largest, 1e-6 * size)
    n = len(given)
    furthest = 0.0
    for k, start in enumerate(at):
        end = at[k + 1] if k + 1 < len(at) else at[0] + n
        for i in range(start + 1, end):
            furthest = max(furthest, segment_distance(given[i % n], given[start], given[end % n]))
    if furthest > band:
        return ["a point %g off the outline left was taken (band %g)" % (furthest, band)]
    return []


def check(shape):
    project = plane_of(shape["outline"])
    problems = []
    kept = shape["outline"]
    if shape["cleaned"] is not None:
        kept = shape["cleaned"]
        problems += removal_problems(shape["outline"], kept)
        if len(shape["triangles"]) != len(kept) - 2:
            problems.append("%d triangles of %d points left" % (len(shape["triangles"]), len(kept)))
    ring = [project(p) for p in kept]
    polygon = Polygon(ring)
    # A hole joined by a bridge makes a ring that touches itself; shapely takes it apart.
    if not polygon.is_valid:
        polygon = polygon.buffer(0)
    area = polygon.area
    pieces = [Polygon([project(p) for p in t]) for t in shape["triangles"]]
    union = unary_union(pieces)
    difference = union.symmetric_difference(polygon).area
    summed = sum(p.area for p in pieces)
    count = len(pieces)
    if not shape["fewest"] <= count <= shape["most"]:
        problems.append("%d triangles, not %d to %d" % (count, shape["fewest"], shape["most"]))
    if difference >= 1e-6 * area:
        problems.append("union differs by %g of %g" % (difference, area))
    if abs(summed - union.area) >= 1e-6 * area:
        problems.append("areas sum to %g, union %g" % (summed, union.area))
    return problems


def main():
    output = subprocess.run([sys.argv[1]], check=True, capture_output=True, text=True).stdout
    shapes = read_shapes(output)
    failures = 0
    for shape in shapes:
        problems = check(shape)
        if problems:
            print("%s: %s" % (shape["name"], "; ".join(problems)))
            failures += 1
    print("%d outlines checked, %d failed" % (len(shapes), failures))
    if len(shapes) < 2000:
        print("expected the coverage table, the hosts' outlines and the random ones both ways")
        failures += 1
    sys.exit(1 if failures else 0)


main()
