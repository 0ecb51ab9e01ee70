#!/usr/bin/env python3
"""Reads a DXF file with ezdxf and prints what a test needs to see, one fact per line:
the problems recovery and the audit found, the layer table and every entity of the model
space with its layer, colour and geometry. Numbers are printed with repr, so they round-trip."""
import sys

import ezdxf
from ezdxf import recover


def point(p):
    return "(%r,%r,%r)" % (p[0], p[1], p[2])


def main(path):
    doc, auditor = recover.readfile(path)
    print("recover errors=%d fixes=%d" % (len(auditor.errors), len(auditor.fixes)))
    audit = doc.audit()
    print("audit errors=%d fixes=%d" % (len(audit.errors), len(audit.fixes)))
    for error in list(auditor.errors) + list(audit.errors) + list(auditor.fixes) + list(audit.fixes):
        print("problem %s" % error.message)
    print("version %s encoding %s" % (doc.dxfversion, doc.encoding))
    for layer in doc.layers:
        # ezdxf adds this one to every document it loads.
        if layer.dxf.name != "Defpoints":
            print("layer %s" % layer.dxf.name)
    for e in doc.modelspace():
        kind = e.dxftype()
        colour = e.dxf.get("color", "none")
        head = "%s layer=%s color=%s" % (kind, e.dxf.layer, colour)
        if kind == "LINE":
            print("%s %s %s" % (head, point(e.dxf.start), point(e.dxf.end)))
        elif kind == "TEXT":
            print("%s %s height=%r rotation=%r text=%s" % (
                head, point(e.dxf.insert), e.dxf.height, e.dxf.rotation, e.dxf.text))
        elif kind == "POLYLINE":
            vertices = " ".join(point(v.dxf.location) for v in e.vertices)
            print("%s closed=%s 3d=%s n=%d %s" % (
                head, e.is_closed, e.is_3d_polyline, len(e.vertices), vertices))
        elif kind == "3DFACE":
            print("%s %s" % (head, " ".join(point(e.dxf.get("vtx%d" % i)) for i in range(4))))
        else:
            print(head)


if __name__ == "__main__":
    main(sys.argv[1])
