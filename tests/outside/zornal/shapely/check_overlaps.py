"""Sections whose plates overlap beyond their joints: their values are those of the union of the
face boundaries as drawn before the overlaps are joined (the region of winding number not 0,
built by shapely from the noded boundaries), and the outline drawn is a valid polygon of that
region. A section refused for a fillet has no outline and no values."""
import math
import subprocess
import sys

from shapely.geometry import LineString, Polygon
from shapely.ops import polygonize, unary_union

from check_outline import expand_arcs, region_problems, split_bridge


def read(text):
    lines = text.splitlines()
    i = 0
    sections = []

    def points(count):
        nonlocal i
        out = []
        for _ in range(count):
            x, y, k = lines[i].split()
            out.append((float(x), float(y), int(k)))
            i += 1
        return out

    while i < len(lines):
        name = lines[i]
        fields = lines[i + 1].split()
        status, values = int(fields[0]), [float(v) for v in fields[1:]]
        i += 2
        count = int(lines[i].split()[1])
        i += 1
        outline = points(count)
        faces = []
        count = int(lines[i].split()[1])
        i += 1
        for _ in range(count):
            m = int(lines[i].split()[1])
            i += 1
            faces.append(points(m))
        sections.append((name, status, values, outline, faces))
    return sections


def winding(rings, x, y):
    total = 0.0
    for ring in rings:
        for (x0, y0), (x1, y1) in zip(ring, ring[1:] + ring[:1]):
            a0, a1 = math.atan2(y0 - y, x0 - x), math.atan2(y1 - y, x1 - x)
            d = a1 - a0
            while d > math.pi:
                d -= 2 * math.pi
            while d < -math.pi:
                d += 2 * math.pi
            total += d
    return round(total / (2 * math.pi))


def union_of_faces(faces):
    rings = [expand_arcs(face, 2048) for face in faces]
    noded = unary_union([LineString(ring + ring[:1]) for ring in rings])
    kept = []
    for face in polygonize(noded):
        p = face.representative_point()
        if winding(rings, p.x, p.y) != 0:
            kept.append(face)
    return unary_union(kept), sum(abs(Polygon(r).area) for r in rings if len(r) > 2)


def main():
    text = subprocess.run([sys.argv[1]], check=True, capture_output=True, text=True).stdout
    failures = overlapping = refused = 0
    for name, status, values, outline, faces in read(text):
        problems = []
        if status == 4:
            refused += 1
            if outline or any(values):
                problems.append("refused section has an outline or values")
        elif status in (0, 2):
            region, face_area = union_of_faces(faces)
            overlapping += face_area > region.area * (1 + 1e-6)
            problems += region_problems(values, region)
            outer, holes = split_bridge(expand_arcs(outline, 256))
            drawn = Polygon(outer, holes)
            if not drawn.is_valid:
                problems.append("outline is not a valid polygon")
            elif drawn.symmetric_difference(region).area > 1e-5 * region.area:
                problems.append("outline does not bound the union")
        else:
            problems.append(f"status {status}")
        failures += bool(problems)
        if problems:
            print(f"{name}: FAILED: " + "; ".join(problems))
    print(f"{overlapping} sections with overlaps, {refused} with a fillet refused")
    if overlapping < 20 or refused < 3:
        print("too few sections of either kind: the check checks little")
        failures += 1
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
