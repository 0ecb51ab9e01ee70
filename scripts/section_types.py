#!/usr/bin/env python3
"""Writes the section definition files data/cf/tvr/*.tvr and their pictograms.

Run from the repository root after changing a type here; the written files are committed.
Coordinates are those of the plates' centre lines. The second coordinate points down, as in
every profile (the drawing turns it up on the screen), with the parameter origin at the upper left
corner of the section's bounding box (the tube: its centre); so side 1 of a plate, on the left of
its direction in the plane of the two coordinates, is its right side as drawn. Every
calcFromSection uses only differences of plate values, because building a profile moves its
centroid to the origin. The pictograms are drawn from rectangles in the usual upward sense.
"""
import math
import os
import struct
from xml.sax.saxutils import quoteattr

OUT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "data", "cf", "tvr")
VALUE_NAMES = ["x1", "y1", "x2", "y2", "d1", "d2", "r11", "r12", "r21", "r22", "bExist"]


def plate(nr, desc, x1, y1, x2, y2, d, radii=("0", "0", "0", "0"), exist="1"):
    values = [x1, y1, x2, y2, d, d, *radii, exist]
    return {"iNr": str(nr), "desc": desc, **dict(zip(VALUE_NAMES, values))}


def var(name, desc, default, calc, kind="double", unit="cm"):
    return {"type": kind, "name": name, "desc": desc, "unit": unit, "default": default,
            "calcFromSection": calc}


def dim(name, orientation, positions, flags=None, exist="1"):
    d = {"name": name, "exist": exist, "orientation": str(orientation)}
    for k, v in enumerate(positions):
        d["v%d" % k] = v
        if flags and flags.get(k):
            d["e%d" % k] = flags[k]
    return d


DB_ASSIGN = [("h", "db_H"), ("b", "db_b"), ("s", "db_s"), ("t", "db_t"), ("r", "db_ir")]

TYPES = []

# Rectangle: one line along the height, as thick as the section is wide.
TYPES.append(dict(
    id=10, name="Rechteck", bmp="rechteck.bmp",
    chapters=[dict(desc="Abmessungen", vars=[
        var("h", "Höhe", "40", "P1_y2-P1_y1"),
        var("b", "Breite", "20", "P1_d1"),
    ])],
    plates=[plate(1, "Rechteck", "0", "0", "0", "h", "b")],
    x0="P1_x1-P1_d1/2", y0="P1_y1",
    dims=[dim("Breite", 0, ["0", "b"]), dim("Höhe", 3, ["0", "h"])],
    shape=lambda p: [(0, 0, p["b"], p["h"])],
    defaults=dict(h=40, b=20)))

# I or H section (IPE 300): flanges on their centre lines, the web between them.
TYPES.append(dict(
    id=11, name="Doppel-T (I/H)", bmp="doppel_t.bmp",
    chapters=[dict(desc="Abmessungen", database=(1, DB_ASSIGN), vars=[
        var("h", "Höhe", "30", "P1_y1-P2_y1+(P1_d1+P2_d1)/2"),
        var("b", "Breite", "15", "P1_x2-P1_x1"),
        var("s", "Stegdicke", "0.71", "P3_d1"),
        var("t", "Flanschdicke", "1.07", "P1_d1"),
        var("r", "Ausrundungsradius", "1.5", "P3_r11"),
    ])],
    plates=[
        plate(1, "Unterer Flansch", "0", "h-t/2", "b", "h-t/2", "t"),
        plate(2, "Oberer Flansch", "0", "t/2", "b", "t/2", "t"),
        plate(3, "Steg", "b/2", "t/2", "b/2", "h-t/2", "s", ("r", "r", "r", "r")),
    ],
    x0="P1_x1", y0="P2_y1-P2_d1/2",
    dims=[dim("Breite", 0, ["0", "b"]), dim("Steg", 0, ["0", "(b-s)/2", "(b+s)/2", "b"]),
          dim("Höhe", 3, ["0", "h"]), dim("Flansche", 3, ["0", "t", "h-t", "h"])],
    shape=lambda p: [(0, 0, p["b"], p["t"]), (0, p["h"] - p["t"], p["b"], p["h"]),
                     ((p["b"] - p["s"]) / 2, 0, (p["b"] + p["s"]) / 2, p["h"])],
    defaults=dict(h=30, b=15, s=0.71, t=1.07, r=1.5)))

# T section (T 100): flange on top, the web from its tip at the bottom up to the flange's centre
# line.
TYPES.append(dict(
    id=12, name="T", bmp="t.bmp",
    chapters=[dict(desc="Abmessungen", database=(4, DB_ASSIGN), vars=[
        var("h", "Höhe", "10", "P2_y1-P1_y1+P1_d1/2"),
        var("b", "Breite", "10", "P1_x2-P1_x1"),
        var("s", "Stegdicke", "1.1", "P2_d1"),
        var("t", "Flanschdicke", "1.1", "P1_d1"),
        var("r", "Ausrundungsradius", "1.1", "P2_r12"),
    ])],
    plates=[
        plate(1, "Flansch", "0", "t/2", "b", "t/2", "t"),
        plate(2, "Steg", "b/2", "h", "b/2", "t/2", "s", ("0", "r", "0", "r")),
    ],
    x0="P1_x1", y0="P1_y1-P1_d1/2",
    dims=[dim("Breite", 0, ["0", "b"]), dim("Steg", 0, ["0", "(b-s)/2", "(b+s)/2", "b"]),
          dim("Höhe", 3, ["0", "h"]), dim("Flansch", 3, ["0", "t", "h"])],
    shape=lambda p: [(0, p["h"] - p["t"], p["b"], p["h"]),
                     ((p["b"] - p["s"]) / 2, 0, (p["b"] + p["s"]) / 2, p["h"])],
    defaults=dict(h=10, b=10, s=1.1, t=1.1, r=1.1)))

# Angle (L 100x100x10): the leg h on the left, the leg b at the bottom, meeting at their centre
# lines; side 2 of both is the inner side.
TYPES.append(dict(
    id=13, name="Winkel (L)", bmp="winkel.bmp",
    chapters=[dict(desc="Abmessungen", database=(3, [("h", "db_H"), ("b", "db_b"),
                                                     ("t", "db_s"), ("r", "db_ir")]), vars=[
        var("h", "Schenkellänge h", "10", "P2_y1-P1_y1+P2_d1/2"),
        var("b", "Schenkellänge b", "10", "P2_x2-P1_x1+P1_d1/2"),
        var("t", "Schenkeldicke", "1", "P1_d1"),
        var("r", "Ausrundungsradius", "1.2", "P1_r22"),
    ])],
    plates=[
        plate(1, "Schenkel h", "t/2", "0", "t/2", "h-t/2", "t", ("0", "0", "0", "r")),
        plate(2, "Schenkel b", "t/2", "h-t/2", "b", "h-t/2", "t", ("0", "0", "r", "0")),
    ],
    x0="P1_x1-P1_d1/2", y0="P1_y1",
    dims=[dim("Breite", 0, ["0", "b"]), dim("Schenkel", 0, ["0", "t", "b"]),
          dim("Höhe", 3, ["0", "h"]), dim("Schenkel", 3, ["0", "h-t", "h"])],
    shape=lambda p: [(0, 0, p["t"], p["h"]), (0, 0, p["b"], p["t"])],
    defaults=dict(h=10, b=10, t=1, r=1.2)))

# Channel (UPN 200): web on the left, flanges to the right; side 2 of the web and the inner
# sides of the flanges carry the root radius.
TYPES.append(dict(
    id=14, name="U", bmp="u.bmp",
    chapters=[dict(desc="Abmessungen", database=(2, DB_ASSIGN), vars=[
        var("h", "Höhe", "20", "P1_y2-P1_y1+(P2_d1+P3_d1)/2"),
        var("b", "Breite", "7.5", "P2_x2-P1_x1+P1_d1/2"),
        var("s", "Stegdicke", "0.85", "P1_d1"),
        var("t", "Flanschdicke", "1.15", "P2_d1"),
        var("r", "Ausrundungsradius", "1.15", "P1_r21"),
    ])],
    plates=[
        plate(1, "Steg", "s/2", "t/2", "s/2", "h-t/2", "s", ("0", "0", "r", "r")),
        plate(2, "Unterer Flansch", "s/2", "h-t/2", "b", "h-t/2", "t", ("0", "0", "r", "0")),
        plate(3, "Oberer Flansch", "s/2", "t/2", "b", "t/2", "t", ("r", "0", "0", "0")),
    ],
    x0="P1_x1-P1_d1/2", y0="P3_y1-P3_d1/2",
    dims=[dim("Breite", 0, ["0", "b"]), dim("Steg", 0, ["0", "s", "b"]),
          dim("Höhe", 3, ["0", "h"]), dim("Flansche", 3, ["0", "t", "h-t", "h"])],
    shape=lambda p: [(0, 0, p["s"], p["h"]), (0, 0, p["b"], p["t"]),
                     (0, p["h"] - p["t"], p["b"], p["h"])],
    defaults=dict(h=20, b=7.5, s=0.85, t=1.15, r=1.15)))

# Z section (Z 160): each flange b wide including the web; Lage tells where the upper flange
# points, and the lower one points the other way.
ZK = "(1-2*Lage)"
TYPES.append(dict(
    id=15, name="Z", bmp="z.bmp",
    chapters=[
        dict(desc="Abmessungen", vars=[
            var("h", "Höhe", "16", "P1_y2-P1_y1+(P2_d1+P3_d1)/2"),
            var("b", "Flanschbreite", "6.5", "abs(P2_x2-P2_x1)+P1_d1/2"),
            var("s", "Stegdicke", "0.75", "P1_d1"),
            var("t", "Flanschdicke", "0.95", "P2_d1"),
        ]),
        dict(desc="Ausrichtung", vars=[
            var("Lage", "Oberer Flansch", "0", "P3_x2<P3_x1", kind="enum", unit="rechts|links"),
        ]),
    ],
    plates=[
        plate(1, "Steg", "b-s/2", "t/2", "b-s/2", "h-t/2", "s"),
        plate(2, "Unterer Flansch", "b-s/2", "h-t/2", "b-s/2-%s*(b-s/2)" % ZK, "h-t/2", "t"),
        plate(3, "Oberer Flansch", "b-s/2", "t/2", "b-s/2+%s*(b-s/2)" % ZK, "t/2", "t"),
    ],
    x0="min(P2_x2;P3_x2)", y0="P3_y1-P3_d1/2",
    dims=[dim("Breite", 0, ["0", "2*b-s"]), dim("Flansche", 0, ["0", "b-s", "b", "2*b-s"]),
          dim("Höhe", 3, ["0", "h"]), dim("Flansche", 3, ["0", "t", "h-t", "h"])],
    shape=lambda p: [(0, 0, p["b"], p["t"]), (p["b"] - p["s"], 0, p["b"], p["h"]),
                     (p["b"] - p["s"], p["h"] - p["t"], 2 * p["b"] - p["s"], p["h"])],
    defaults=dict(h=16, b=6.5, s=0.75, t=0.95, Lage=0)))

# Box girder: b and h are the box's outer width and height; the flanges may overhang the webs'
# outer faces by ue, which adds four plates that exist only then.
UE = "ue>0"
TYPES.append(dict(
    id=16, name="Hohlkasten", bmp="hohlkasten.bmp",
    chapters=[dict(desc="Abmessungen", database=(5, DB_ASSIGN[:4] + [("ue", "0")]), vars=[
        var("h", "Höhe", "60", "P1_y2-P1_y1+(P3_d1+P4_d1)/2"),
        var("b", "Breite", "40", "P2_x1-P1_x1+(P1_d1+P2_d1)/2"),
        var("s", "Stegdicke", "1.2", "P1_d1"),
        var("t", "Gurtdicke", "2", "P3_d1"),
        var("ue", "Gurtüberstand", "5", "(P1_x1-P5_x2-P1_d1/2)*P5_bExist"),
    ])],
    plates=[
        plate(1, "Linker Steg", "s/2", "t/2", "s/2", "h-t/2", "s"),
        plate(2, "Rechter Steg", "b-s/2", "t/2", "b-s/2", "h-t/2", "s"),
        plate(3, "Unterer Gurt", "s/2", "h-t/2", "b-s/2", "h-t/2", "t"),
        plate(4, "Oberer Gurt", "s/2", "t/2", "b-s/2", "t/2", "t"),
        plate(5, "Überstand unten links", "s/2", "h-t/2", "-ue", "h-t/2", "t", exist=UE),
        plate(6, "Überstand unten rechts", "b-s/2", "h-t/2", "b+ue", "h-t/2", "t", exist=UE),
        plate(7, "Überstand oben links", "s/2", "t/2", "-ue", "t/2", "t", exist=UE),
        plate(8, "Überstand oben rechts", "b-s/2", "t/2", "b+ue", "t/2", "t", exist=UE),
    ],
    x0="P1_x1-P1_d1/2", y0="P4_y1-P4_d1/2",
    dims=[dim("Gesamtbreite", 0, ["-ue", "b+ue"], exist=UE),
          dim("Breite", 0, ["-ue", "0", "s", "b-s", "b", "b+ue"], flags={0: UE, 5: UE}),
          dim("Höhe", 3, ["0", "h"]), dim("Gurte", 3, ["0", "t", "h-t", "h"])],
    shape=lambda p: [(0, 0, p["s"], p["h"]), (p["b"] - p["s"], 0, p["b"], p["h"]),
                     (-p["ue"], 0, p["b"] + p["ue"], p["t"]),
                     (-p["ue"], p["h"] - p["t"], p["b"] + p["ue"], p["h"])],
    defaults=dict(h=60, b=40, s=1.2, t=2, ue=5)))


# Circular tube (219.1 x 8): 24 plates on the corrected mean radius, counter-clockwise from the
# right. Cosine and sine of the 15 degree steps are numbers, because the formulas' trigonometric
# functions follow the user's angle unit.
def ring_coordinate(factor):
    if abs(factor) < 1e-12:
        return "0"
    if abs(factor - 1) < 1e-12:
        return "(D-t)/2*cd"
    if abs(factor + 1) < 1e-12:
        return "-(D-t)/2*cd"
    return "(D-t)/2*cd*%s" % format(factor, ".15g")


def tube_plates():
    plates = []
    for i in range(1, 25):
        a1, a2 = math.radians(15 * (i - 1)), math.radians(15 * i)
        plates.append(plate(i, "Segment %d" % i,
                            ring_coordinate(math.cos(a1)), ring_coordinate(math.sin(a1)),
                            ring_coordinate(math.cos(a2)), ring_coordinate(math.sin(a2)),
                            "t*ct"))
    return plates


TYPES.append(dict(
    id=17, name="Rohr", bmp="rohr.bmp",
    chapters=[dict(desc="Abmessungen", database=(6, [("D", "db_H"), ("t", "db_s")]), vars=[
        var("D", "Außendurchmesser", "21.91", "(P1_x1-P13_x1)/cd+P1_d1/ct"),
        var("t", "Wanddicke", "0.8", "P1_d1/ct"),
    ])],
    plates=tube_plates(),
    x0="(P1_x1+P13_x1)/2", y0="(P7_y1+P19_y1)/2",
    dims=[dim("Durchmesser", 0, ["-D/2", "D/2"]), dim("Durchmesser", 3, ["-D/2", "D/2"])],
    tube=True,
    defaults=dict(D=21.91, t=0.8)))


def attrs(d, order):
    return " ".join("%s=%s" % (k, quoteattr(d[k])) for k in order if k in d)


def write_tvr(t):
    lines = ['<?xml version="1.0" encoding="UTF-8"?>',
             '<sectionType protoTypeID="%d" progMask="-1" name=%s bmpName=%s>'
             % (t["id"], quoteattr(t["name"]), quoteattr(t["bmp"])),
             "  <input>"]
    for chapter in t["chapters"]:
        database = chapter.get("database")
        lines.append('    <chapter desc=%s bDatabase="%d">'
                     % (quoteattr(chapter["desc"]), 1 if database else 0))
        if database:
            lines.append('      <database validID="%d">' % database[0])
            for variable, formula in database[1]:
                lines.append('        <assign variable=%s formula=%s/>'
                             % (quoteattr(variable), quoteattr(formula)))
            lines.append("      </database>")
        for v in chapter["vars"]:
            lines.append('      <var bIsChapter="0" %s/>' % attrs(
                v, ["type", "name", "desc", "unit", "default", "calcFromSection"]))
        lines.append("    </chapter>")
    lines.append("  </input>")
    lines.append("  <section>")
    for p in t["plates"]:
        lines.append('    <plate %s bIsExcenter="0"' % attrs(p, ["iNr", "desc"]))
        lines.append("           %s" % attrs(p, VALUE_NAMES[:6]))
        lines.append("           %s/>" % attrs(p, VALUE_NAMES[6:]))
    lines.append("  </section>")
    lines.append("  <dimensioning x0=%s y0=%s>" % (quoteattr(t["x0"]), quoteattr(t["y0"])))
    for d in t["dims"]:
        keys = ["name", "exist", "orientation"] + [k for k in d if k[0] in "ve" and k[1:].isdigit()]
        lines.append("    <dim %s/>" % attrs(d, keys))
    lines.append("  </dimensioning>")
    lines.append("</sectionType>")
    with open(os.path.join(OUT, "type%d.tvr" % t["id"]), "w", encoding="utf-8") as f:
        f.write("\n".join(lines) + "\n")


# Pictograms: 64 x 48, 24 bits, the section filled in steel blue with a dark edge on white.
WIDTH, HEIGHT, MARGIN = 64, 48, 6
FILL, EDGE, PAPER = (176, 128, 80), (64, 32, 16), (255, 255, 255)  # blue, green, red order


def pixel_span(a, b, origin, scale, limit):
    """Pixels covered by [a, b], at least three, so thin parts stay visible at this size."""
    first, last = math.floor((a - origin) * scale), math.ceil((b - origin) * scale) - 1
    last = max(last, first + 2)
    return range(max(first, 0), min(last, limit - 1) + 1)


def write_bmp(t):
    p = t["defaults"]
    filled = [[False] * WIDTH for _ in range(HEIGHT)]
    if t.get("tube"):
        # Pixels of a ring 4 pixels wide, whatever the true thickness.
        radius = (min(WIDTH, HEIGHT) - 2 * MARGIN) / 2
        for row in range(HEIGHT):
            for col in range(WIDTH):
                r = math.hypot(col + 0.5 - WIDTH / 2, row + 0.5 - HEIGHT / 2)
                filled[row][col] = radius - 4 <= r <= radius
    else:
        rects = t["shape"](p)
        box = (min(r[0] for r in rects), min(r[1] for r in rects),
               max(r[2] for r in rects), max(r[3] for r in rects))
        scale = min((WIDTH - 2 * MARGIN) / (box[2] - box[0]),
                    (HEIGHT - 2 * MARGIN) / (box[3] - box[1]))
        left = box[0] - (WIDTH / scale - (box[2] - box[0])) / 2
        bottom = box[1] - (HEIGHT / scale - (box[3] - box[1])) / 2
        for x1, y1, x2, y2 in rects:
            for col in pixel_span(x1, x2, left, scale, WIDTH):
                for up in pixel_span(y1, y2, bottom, scale, HEIGHT):
                    filled[HEIGHT - 1 - up][col] = True
    pixels = bytearray()
    for row in reversed(range(HEIGHT)):  # bottom-up rows
        for col in range(WIDTH):
            if not filled[row][col]:
                pixels += bytes(PAPER)
                continue
            edge = any(not (0 <= row + dr < HEIGHT and 0 <= col + dc < WIDTH)
                       or not filled[row + dr][col + dc]
                       for dr, dc in ((-1, 0), (1, 0), (0, -1), (0, 1)))
            pixels += bytes(EDGE if edge else FILL)
    header = struct.pack("<2sIHHI", b"BM", 54 + len(pixels), 0, 0, 54)
    info = struct.pack("<IiiHHIIiiII", 40, WIDTH, HEIGHT, 1, 24, 0, len(pixels), 2835, 2835, 0, 0)
    with open(os.path.join(OUT, t["bmp"]), "wb") as f:
        f.write(header + info + pixels)


if __name__ == "__main__":
    os.makedirs(OUT, exist_ok=True)
    for t in TYPES:
        write_tvr(t)
        write_bmp(t)
