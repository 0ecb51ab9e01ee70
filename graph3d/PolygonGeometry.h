// Plane geometry of polygons given as packed x, y, z floats: the helpers that prepare an outline
// for the triangulation and that the faces, extrusions and symbols share.
#pragma once

#include "outside/orvgeometry/orvGeomMatrix3d.h"
#include "platform/base/afx.h"

// The frame of the plane through three points: P0 at the origin, x along P1 - P0, z the
// right-hand normal. frame maps frame coordinates to the caller's, toFrame back. False, with
// both untouched, when the points are collinear or coincide.
bool PolygonPlaneFrame(const float* p0, const float* p1, const float* p2, orvGeomMatrix3d& frame,
                       orvGeomMatrix3d& toFrame);
// Maps count points in place, as points.
void TransformPoints(const orvGeomMatrix3d& matrix, float* points, int count);

// Removes every vertex on the line through its two neighbours (the outline closes on itself):
// within 0.0001 of it and within the rounding or a millionth of the neighbours' distance; *n
// becomes the new count, the values behind it stay.
void RemoveCollinearPoints(int* n, float* points);
// Twice the signed area of the closed outline from x and y alone; positive counter-clockwise.
double PlanarSignedArea(int n, const float* points);
// Twice the signed area of the outline in its own plane. An outline whose z values all lie
// within 0.0001 of its first point's is measured in x and y; any other is measured in the frame
// of its first three outer vertices. Throws CInvalidArgException when fewer than three remain.
float SignedPolygonArea(int n, const float* points);
// The vertices not inside the polygon of the others, projected into the plane of the first
// three points. Throws CInvalidArgException for fewer than three points.
void KeepOuterVertices(const CArray<float, float>& points, CArray<float, float>& outer);
// The unit right-hand normal of the first three points; a zero length counts as 1.
void TriangleNormal(const float* points, float* normal);
// Even-odd test of (x, y) against the polygon of n vertices.
BOOL PointInPolygon(int n, const float* xs, const float* ys, float x, float y);
// The 16 elements column by column, as OpenGL takes them.
void MatrixToFloats(const orvGeomMatrix3d& m, float* out);

// Triangulates num points in their own plane (they stay unchanged) and appends the triangles,
// nine floats each, in the caller's coordinates. The orientation comes from the outline itself.
// Returns the number of triangles; 0 when the first three points span no plane.
int TriangulateOutline(int num, const float* points, CArray<float, float>& triangles);
