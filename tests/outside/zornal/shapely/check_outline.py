"""Confirms that every outline the dump program writes is a valid simple polygon (arcs expanded,
a cell's zero-width bridge taken apart into an outer ring and a hole), and that the section
values are those of the region it bounds: area and centroid as shapely gives them, second
moments over shapely's rings, with the arcs followed in fine steps."""
import math
import subprocess
import sys

from shapely.geometry import LinearRing, Polygon


def read_sections(text):
    sections = []
    for block in text.strip().split("\n\n"):
        lines = block.splitlines()
        values = [float(v) for v in lines[1].split()]
        points = [tuple(float(v) for v in line.split()) for line in lines[2:]]
        sections.append((lines[0], values, [(x, y, int(k)) for x, y, k in points]))
    return sections


def expand_arcs(points, steps=8):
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
        for k in range(1, steps):
            a = a1 + span * k / steps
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


def second_moments(polygon, cx, cy):
    """Ix, Iy, Ixy about (cx, cy): the outer ring counter-clockwise, the holes clockwise."""
    ix = iy = ixy = 0.0
    rings = [(polygon.exterior, True)] + [(ring, False) for ring in polygon.interiors]
    for ring, outer in rings:
        coords = [(x - cx, y - cy) for x, y in ring.coords]
        if ring.is_ccw != outer:
            coords.reverse()
        for (x0, y0), (x1, y1) in zip(coords, coords[1:]):
            c = x0 * y1 - x1 * y0
            ix += c * (y0 * y0 + y0 * y1 + y1 * y1) / 12
            iy += c * (x0 * x0 + x0 * x1 + x1 * x1) / 12
            ixy += c * (x0 * y1 + 2 * x0 * y0 + 2 * x1 * y1 + x1 * y0) / 24
    return ix, iy, ixy


def region_problems(values, region):
    """The values against those of a shapely polygon or multipolygon."""
    area, xs, ys, ix, iy, ixy = values
    size = math.sqrt(region.area)
    problems = []
    if abs(region.area - area) > 1e-6 * region.area:
        problems.append(f"area {area} against {region.area}")
    c = region.centroid
    if math.hypot(c.x - xs, c.y - ys) > 1e-6 * size:
        problems.append(f"centroid ({xs}, {ys}) against ({c.x}, {c.y})")
    parts = getattr(region, "geoms", [region])
    moments = [sum(m) for m in zip(*(second_moments(p, c.x, c.y) for p in parts))]
    scale = moments[0] + moments[1]
    for what, mine, theirs in zip(("Ix", "Iy", "Ixy"), (ix, iy, ixy), moments):
        if abs(mine - theirs) > 1e-5 * scale:
            problems.append(f"{what} {mine} against {theirs}")
    return problems


def value_problems(values, points):
    outer, holes = split_bridge(expand_arcs(points, 4096))
    return region_problems(values, Polygon(outer, holes))


def main():
    text = subprocess.run([sys.argv[1]], check=True, capture_output=True, text=True).stdout
    failures = 0
    for name, values, points in read_sections(text):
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
        problems += value_problems(values, points)
        print(f"{name}: {len(points)} points, {len(holes)} holes, area {polygon.area:.6g}"
              + ("" if not problems else " FAILED: " + "; ".join(problems)))
        failures += bool(problems)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
