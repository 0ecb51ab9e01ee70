"""Checks the 2D control's polygon hit test against shapely on seeded random outlines.

Outlines: star-shaped ones, the same snapped to a coarse grid (collinear runs, axis-parallel
edges, dents), and rectilinear skylines with many vertices straight above one another. Each is
turned (quarter turns, which are exact, and arbitrary angles), scaled from 1e-6 to 1e6, moved
up to a million units away, possibly run clockwise, started anywhere and closed or not.

Points: every vertex, points straight above and below vertices (where a crossing count is most
easily counted twice), points on edges, points a hair to either side of edges, and random points
around the outline. The hit test must say what shapely's covers says: inside or on the boundary.

Exits 77 (skipped) where shapely cannot be imported.
"""
import math
import random
import subprocess
import sys

try:
    from shapely.geometry import Point, Polygon
except ImportError:
    print("shapely is missing: skipped")
    sys.exit(77)

SEED = 20240611
OUTLINES = 600


def star(rng):
    n = rng.randint(3, 14)
    angles = sorted(rng.uniform(0, 2 * math.pi) for _ in range(n))
    return [(math.cos(a) * r, math.sin(a) * r)
            for a, r in zip(angles, (rng.uniform(0.25, 1.0) for _ in range(n)))]


def snapped_star(rng):
    grid = rng.choice([2, 3, 4, 6])
    return [(round(x * grid), round(y * grid)) for x, y in star(rng)]


def skyline(rng):
    # Columns of whole widths with a floor that dips below zero in places, so that vertices sit
    # straight above and below one another and some floor vertices are lowest points.
    columns = rng.randint(1, 8)
    heights = [rng.randint(1, 5) for _ in range(columns)]
    floor = [(0, 0)]
    for i in range(1, columns):
        floor.append((i, -rng.randint(0, 2) if rng.random() < 0.4 else 0))
    floor.append((columns, 0))
    roof = []
    for i in range(columns - 1, -1, -1):
        roof += [(i + 1, heights[i]), (i, heights[i])]
    points = floor + roof
    # Drop points repeated one after the other.
    return [p for i, p in enumerate(points) if p != points[i - 1]]


def transform(rng, points):
    turn = rng.random()
    if turn < 0.4:
        quarter = rng.randint(0, 3)
        c, s = [(1, 0), (0, 1), (-1, 0), (0, -1)][quarter]
    else:
        a = rng.uniform(0, 2 * math.pi)
        c, s = math.cos(a), math.sin(a)
    if rng.random() < 0.4:
        scale = 2.0 ** rng.randint(-20, 20)
    else:
        scale = 10.0 ** rng.uniform(-6, 6)
    if rng.random() < 0.5:
        dx, dy = 0.0, 0.0
    else:
        reach = 10.0 ** rng.uniform(0, 6)
        dx, dy = rng.uniform(-reach, reach), rng.uniform(-reach, reach)
        if rng.random() < 0.5:
            dx, dy = float(round(dx)), float(round(dy))
    out = [((x * c - y * s) * scale + dx, (x * s + y * c) * scale + dy) for x, y in points]
    if rng.random() < 0.5:
        out.reverse()
    start = rng.randrange(len(out))
    out = out[start:] + out[:start]
    if rng.random() < 0.3:
        out.append(out[0])
    return out


def queries(rng, ring):
    n = len(ring)
    xs = [p[0] for p in ring]
    ys = [p[1] for p in ring]
    size = max(max(xs) - min(xs), max(ys) - min(ys))
    points = list(ring)
    for i in range(n):
        (x0, y0), (x1, y1) = ring[i], ring[(i + 1) % n]
        # Straight above and below the vertex, near and far.
        for d in (size * 1e-9, size * 0.01, size * rng.uniform(0.05, 2)):
            points += [(x0, y0 + d), (x0, y0 - d)]
        if (x0, y0) == (x1, y1):
            continue
        t = rng.random()
        on = (x0 + (x1 - x0) * t, y0 + (y1 - y0) * t)
        mid = ((x0 + x1) / 2, (y0 + y1) / 2)
        points += [on, mid]
        length = math.hypot(x1 - x0, y1 - y0)
        nx, ny = -(y1 - y0) / length, (x1 - x0) / length
        for eps in (1e-15, 1e-12, 1e-9, 1e-6, 1e-3):
            for side in (1, -1):
                points.append((mid[0] + side * eps * size * nx, mid[1] + side * eps * size * ny))
    for _ in range(20):
        points.append((rng.uniform(min(xs) - 0.2 * size, max(xs) + 0.2 * size),
                       rng.uniform(min(ys) - 0.2 * size, max(ys) + 0.2 * size)))
    # Along the vertical through a vertex: the line that meets the vertex itself.
    for _ in range(10):
        x = rng.choice(xs)
        points.append((x, rng.uniform(min(ys) - 0.2 * size, max(ys) + 0.2 * size)))
    return points


def outlines(rng):
    made = 0
    kinds = [star, snapped_star, skyline]
    while made < OUTLINES:
        kind = kinds[made % len(kinds)]
        ring = transform(rng, kind(rng))
        polygon = Polygon(ring)
        if not polygon.is_valid or polygon.area <= 0:
            continue
        made += 1
        yield kind.__name__, ring, polygon


def main():
    rng = random.Random(SEED)
    cases = []
    text = []
    for name, ring, polygon in outlines(rng):
        points = queries(rng, ring)
        cases.append((name, ring, polygon, points))
        text.append("P %d" % len(ring))
        text += ["%s %s" % (x.hex(), y.hex()) for x, y in ring]
        text.append("Q %d" % len(points))
        text += ["%s %s" % (float(x).hex(), float(y).hex()) for x, y in points]
    done = subprocess.run([sys.argv[1]], input="\n".join(text) + "\n", check=True,
                          capture_output=True, text=True)
    answers = done.stdout.split()
    if len(answers) != len(cases):
        print("expected %d answer lines, got %d" % (len(cases), len(answers)))
        sys.exit(1)
    checked = 0
    wrong = 0
    for (name, ring, polygon, points), line in zip(cases, answers):
        for (x, y), said in zip(points, line):
            expected = polygon.covers(Point(x, y))
            checked += 1
            if (said == "1") != expected:
                wrong += 1
                if wrong <= 10:
                    print("%s %r: point (%r, %r) hit test says %s, shapely %s"
                          % (name, ring, x, y, said == "1", expected))
    print("%d points of %d outlines, %d answered differently" % (checked, len(cases), wrong))
    sys.exit(1 if wrong else 0)


main()
