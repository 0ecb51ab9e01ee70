"""Confirms with shapely that the control's triangles of each outline cover it exactly: their
union equals the outline and their areas add up to the union's, so nothing is covered twice, and
their number is the one the outline must give. Outlines come in the caller's coordinates, in any
plane; each is seen in its own plane, made here from its area vector. Exits 77 (skipped) where
shapely cannot be imported."""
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
            shapes.append({"name": rest, "outline": [], "triangles": []})
        elif kind == "E":
            shapes[-1]["fewest"], shapes[-1]["most"] = (int(v) for v in rest.split())
        elif kind == "P":
            shapes[-1]["outline"].append(tuple(float(v) for v in rest.split()))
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


def check(shape):
    project = plane_of(shape["outline"])
    ring = [project(p) for p in shape["outline"]]
    polygon = Polygon(ring)
    # A hole joined by a bridge makes a ring that touches itself; shapely takes it apart.
    if not polygon.is_valid:
        polygon = polygon.buffer(0)
    area = polygon.area
    pieces = [Polygon([project(p) for p in t]) for t in shape["triangles"]]
    union = unary_union(pieces)
    difference = union.symmetric_difference(polygon).area
    summed = sum(p.area for p in pieces)
    problems = []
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
    if len(shapes) < 1000:
        print("expected the coverage table, the hosts' outlines and the random ones")
        failures += 1
    sys.exit(1 if failures else 0)


main()
