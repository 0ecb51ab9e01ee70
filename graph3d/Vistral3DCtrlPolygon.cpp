// The control's filled faces: single outlines, boxes, outlines with holes, and the stored
// triangulation a container reads back.
#include <algorithm>
#include <memory>
#include <vector>

#include "graph3d/DPolyline.h"
#include "graph3d/Drawable.h"
#include "graph3d/PolygonGeometry.h"
#include "graph3d/Vistral3DCtrl.h"
#include "outside/orvgeometry/orvGeomVector3d.h"

namespace {

const float kSamePoint = 0.0001f;

// Straight-line distance between two xyz triples, measured with the geometry library's vector
// length.
float Distance(const float* p, const float* q) {
  const orvGeomVector3d d(p[0] - q[0], p[1] - q[1], p[2] - q[2]);
  return static_cast<float>(d.length());
}

// Corners whose turn disagrees in sign with the normal in some component; a zero product passes,
// so collinear corners never make an outline non-convex.
bool IsConvex(int n, const float* points, const float* normal) {
  // k runs from 1 to n, so corner 0 is checked last, with neighbours n-1 and 1. For example, with
  // n = 4 and k = 4, prev is 3, here is 0 and next is 1.
  for (int k = 1; k <= n; ++k) {
    const float* prev = points + 3 * (k - 1);
    const float* here = points + 3 * (k % n);
    const float* next = points + 3 * ((k + 1) % n);
    float e[3], f[3];
    for (int i = 0; i < 3; ++i) {
      e[i] = here[i] - prev[i];
      f[i] = next[i] - here[i];
    }
    const float c[3] = {e[1] * f[2] - e[2] * f[1], e[2] * f[0] - e[0] * f[2],
                        e[0] * f[1] - e[1] * f[0]};
    for (int i = 0; i < 3; ++i)
      if (c[i] * normal[i] < 0.0f) return false;
  }
  return true;
}

// Swaps whole xyz triples from both ends inwards. With count = 4, pairs 0↔3 and 1↔2 are swapped;
// with an odd count the middle point stays.
void ReverseContour(float* points, int count) {
  for (int i = 0, j = count - 1; i < j; ++i, --j) std::swap_ranges(points + 3 * i, points + 3 * i + 3, points + 3 * j);
}

}  // namespace

void CVistral3DCtrl::FaceNormal(const float* reference, float* normal) const {
  FaceNormal(reference, normal, m_UCS);
}

// The normal of the reference points is mapped through the system as a direction, set to unit
// length and then negated. It is computed before any points are transformed, so it is based on the
// untransformed reference.
void CVistral3DCtrl::FaceNormal(const float* reference, float* normal,
                                const orvGeomMatrix3d& system) {
  TriangleNormal(reference, normal);
  orvGeomVector3d mapped(normal[0], normal[1], normal[2]);
  mapped.transformBy(system);
  mapped.normalize();
  normal[0] = static_cast<float>(-mapped.x);
  normal[1] = static_cast<float>(-mapped.y);
  normal[2] = static_cast<float>(-mapped.z);
}

void CVistral3DCtrl::AddFace(CDPolyline* face, const float* reference) {
  AddFace(face, reference, m_UCS);
}

void CVistral3DCtrl::AddFace(CDPolyline* face, const float* reference,
                             const orvGeomMatrix3d& system) {
  // Holding the face here deletes it if the normal or the transform throws. Once it is released,
  // AddStamped receives the pointer.
  std::unique_ptr<CDPolyline> owned(face);
  float normal[3];
  FaceNormal(reference, normal, system);
  // Points are transformed in place. The normal is appended after them as three extra floats that
  // no contour size counts.
  TransformPoints(system, face->m_Points.GetData(), face->m_Points.GetSize() / 3);
  for (float value : normal) face->m_Points.Add(value);
  face->m_bFace = TRUE;
  AddStamped(owned.release());
  ExtendSceneBox(face);
}

void CVistral3DCtrl::DrawPolygonPtr(short num, float* farray, BOOL bDrawBackface) {
  AddPolygonFace(num, farray, bDrawBackface);
}

// The identity system takes the points as world coordinates.
void CVistral3DCtrl::AddWorldPolygonFace(LONG num, float* points, BOOL bDrawBackface) {
  AddPolygonFace(num, points, bDrawBackface, orvGeomMatrix3d());
}

void CVistral3DCtrl::AddPolygonFace(LONG num, float* farray, BOOL bDrawBackface) {
  AddPolygonFace(num, farray, bDrawBackface, m_UCS);
}

void CVistral3DCtrl::AddPolygonFace(LONG num, float* farray, BOOL bDrawBackface,
                                    const orvGeomMatrix3d& system) {
  if (num < 3 || farray == nullptr) return;
  int n = num;
  // The caller's array is compacted in place, and n drops to the count left after the collinear
  // points are removed.
  RemoveCollinearPoints(&n, farray);
  if (n < 3) return;
  float normal[3];
  TriangleNormal(farray, normal);

  auto face = std::make_unique<CDPolyline>();
  // A triangle or a convex outline is stored as its corners. Any other outline is replaced by a
  // triangle list.
  if (n == 3 || IsConvex(n, farray, normal)) {
    face->m_Points.SetSize(3 * n);
    std::copy(farray, farray + 3 * n, face->m_Points.GetData());
  } else {
    // An outline that yields no triangle has nothing to fill.
    if (TriangulateOutline(n, farray, face->m_Points) == 0) return;
    face->m_bTriangleList = TRUE;
  }
  face->m_nContours = 1;
  // For a triangle list this size is three per triangle, not the caller's corner count.
  face->m_ContourSizes.Add(face->m_Points.GetSize() / 3);
  face->m_bBackFace = bDrawBackface;
  float reference[9];
  // The first three stored points give the face its normal; for a triangle list these are its
  // first triangle.
  std::copy(face->m_Points.GetData(), face->m_Points.GetData() + 9, reference);
  AddFace(face.release(), reference, system);
}

// The corners come in the caller's order, so the faces face outwards only for ordered corners.
void CVistral3DCtrl::DrawBoxPtr(float* farray, BOOL bShade, BOOL bShadeBacksides) {
  if (farray == nullptr) return;
  // The two opposite corners are farray[0..2] and farray[3..5]. Their coordinates need not be
  // ordered.
  const float x[2] = {farray[0], farray[3]};
  const float y[2] = {farray[1], farray[4]};
  const float z[2] = {farray[2], farray[5]};
  if (!bShade) {
    for (int level = 0; level < 2; ++level) {
      // The fifth point repeats the first, so each ring is closed.
      float ring[15] = {x[0], y[0], z[level], x[1], y[0], z[level], x[1], y[1], z[level],
                        x[0], y[1], z[level], x[0], y[0], z[level]};
      DrawPolylinePtr(5, ring);
    }
    const int corners[4][2] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    for (const auto& corner : corners) {
      float edge[6] = {x[corner[0]], y[corner[1]], z[0], x[corner[0]], y[corner[1]], z[1]};
      DrawPolylinePtr(2, edge);
    }
    return;
  }
  // Each face as x, y, z indices of its four corners.
  static const int kFaces[6][4][3] = {
      {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}}, {{0, 0, 1}, {0, 1, 1}, {1, 1, 1}, {1, 0, 1}},
      {{0, 0, 0}, {0, 0, 1}, {1, 0, 1}, {1, 0, 0}}, {{0, 1, 0}, {1, 1, 0}, {1, 1, 1}, {0, 1, 1}},
      {{0, 0, 0}, {0, 1, 0}, {0, 1, 1}, {0, 0, 1}}, {{1, 0, 0}, {1, 0, 1}, {1, 1, 1}, {1, 1, 0}}};
  // Each face picks its corners through the index triples. For example, the first face,
  // {0,0,0},{1,0,0},{1,1,0},{0,1,0}, lies at z[0]. The faces are passed in the user system.
  for (const auto& corners : kFaces) {
    float face[12];
    for (int k = 0; k < 4; ++k) {
      face[3 * k] = x[corners[k][0]];
      face[3 * k + 1] = y[corners[k][1]];
      face[3 * k + 2] = z[corners[k][2]];
    }
    DrawPolygonPtr(4, face, bShadeBacksides);
  }
}

void CVistral3DCtrl::CleanContours(CDPolyline* element) {
  // A single contour is left untouched.
  if (element->m_nContours < 2) return;
  CArray<float, float> points;
  CArray<long, long> sizes;
  const float* in = element->m_Points.GetData();
  std::vector<float> kept;
  for (int c = 0; c < element->m_nContours; ++c) {
    // Each contour is assumed to hold at least one point, because its first point is always kept.
    const int size = element->m_ContourSizes[c];
    kept.assign(in, in + 3);
    for (int j = 0; j + 1 < size; ++j) {
      const float* next = in + 3 * (j + 1);
      // A point is compared with its input predecessor, even when that predecessor was itself
      // dropped. For example, A, A', B, C, A with A' within kSamePoint of A keeps A, B, C.
      if (Distance(next, in + 3 * j) <= kSamePoint) continue;
      // The last point is also dropped when it closes the contour onto its first point.
      if (j + 1 == size - 1 && Distance(next, in) <= kSamePoint) continue;
      kept.insert(kept.end(), next, next + 3);
    }
    int count = static_cast<int>(kept.size() / 3);
    RemoveCollinearPoints(&count, kept.data());
    for (int i = 0; i < 3 * count; ++i) points.Add(kept[i]);
    sizes.Add(count);
    in += 3 * size;
  }
  // Both arrays are replaced together, so the sizes stay in step with the points; m_nContours is
  // unchanged.
  element->m_Points.Copy(points);
  element->m_ContourSizes.Copy(sizes);
}

// The outer contour runs clockwise and the holes counter-clockwise, seen from the side the
// face's stored normal points to.
void CVistral3DCtrl::DrawPolygon2Ptr(LONG nContour, LONG* num, float* p, BOOL bDrawBackface) {
  if (nContour < 1 || num == nullptr || p == nullptr) AfxThrowInvalidArgException();
  long total = 0;
  for (LONG c = 0; c < nContour; ++c) {
    if (num[c] < 1) AfxThrowInvalidArgException();
    total += num[c];
  }
  if (nContour == 1) {
    AddPolygonFace(num[0], p, bDrawBackface);
    return;
  }

  auto face = std::make_unique<CDPolyline>();
  face->m_nContours = nContour;
  for (LONG c = 0; c < nContour; ++c) face->m_ContourSizes.Add(num[c]);
  face->m_Points.SetSize(3 * total);
  std::copy(p, p + 3 * total, face->m_Points.GetData());
  face->m_bBackFace = bDrawBackface;
  // Cleaning comes first, so the areas and sizes below describe the deduplicated contours.
  CleanContours(face.get());

  float* start = face->m_Points.GetData();
  for (LONG c = 0; c < nContour; ++c) {
    const int size = face->m_ContourSizes[c];
    const float area = SignedPolygonArea(size, start);
    // For example, an outer contour with area 2.5 is reversed, and so is a hole with area -1. A
    // zero area is left as it is.
    if (c == 0 ? area > 0.0f : area < 0.0f) ReverseContour(start, size);
    start += 3 * size;
  }

  // Without three outer vertices there is no plane to face, as for a single outline.
  const int outerSize = face->m_ContourSizes[0];
  // Returning here discards the face along with its owner.
  if (outerSize < 3) return;
  CArray<float, float> contour, outer;
  contour.SetSize(3 * outerSize);
  std::copy(face->m_Points.GetData(), face->m_Points.GetData() + 3 * outerSize,
            contour.GetData());
  KeepOuterVertices(contour, outer);
  // Fewer than nine floats cannot give the three points AddFace reads as its reference.
  if (outer.GetSize() < 9) return;
  AddFace(face.release(), outer.GetData());
}

LONG CVistral3DCtrl::TriangulatePolygon(LONG num, float* farray) {
  // Clearing first means a call that fails leaves nothing for GetTriangulatedPolygon to return.
  m_Triangulation.RemoveAll();
  if (num < 3 || farray == nullptr) return 0;
  int n = num;
  RemoveCollinearPoints(&n, farray);
  CArray<float, float> triangles;
  const int count = TriangulateOutline(n, farray, triangles);
  // Without a triangle there is no normal either: nothing is stored.
  if (count == 0) return 0;
  float normal[3];
  // The normal comes from the first triangle before the points are mapped, because FaceNormal maps
  // the normal through m_UCS itself.
  FaceNormal(triangles.GetData(), normal);
  for (int i = 0; i < 3 * count; ++i) MapThroughUCS(triangles.GetData() + 3 * i);
  for (float value : normal) triangles.Add(value);
  m_Triangulation.Copy(triangles);
  // The count is in floats: nine per triangle plus three for the normal. For example, two
  // triangles give 21.
  return m_Triangulation.GetSize();
}

LONG CVistral3DCtrl::GetTriangulatedPolygon(float* fpolygon) {
  const int count = m_Triangulation.GetSize();
  if (count == 0 || fpolygon == nullptr) return 0;
  // The buffer must hold the count TriangulatePolygon returned. The stored triangulation stays, so
  // it can be read again.
  std::copy(m_Triangulation.GetData(), m_Triangulation.GetData() + count, fpolygon);
  return count;
}
