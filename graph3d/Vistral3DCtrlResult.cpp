// CVistral3DCtrl: result fields on triangulated surfaces, as coloured triangles (smoothly or in
// class bands) and as contour lines with value labels.
#include <algorithm>
#include <cmath>

#include "graph3d/DTriangle.h"
#include "graph3d/LevelCurve3D.h"
#include "graph3d/Vistral3DCtrl.h"
#include "graph3d/contour/LevelTriangle.h"
#include "graph3d/contour/ValueToColor.h"
#include "outside/orvgeometry/orvGeomMatrix3d.h"
#include "outside/orvgeometry/orvGeomPoint3d.h"
#include "outside/orvgeometry/orvGeomVector3d.h"

namespace {

const int kVertexFloats = 4;     // x, y, z, value
const int kTriangleFloats = 12;  // three vertices, then the normal
const int kMaxBandClasses = 32;

// Appends p0, p1, p2 and their normal -((p0 - p1) x (p1 - p2)), unit length (a zero one as 1).
void AppendTriangle(CArray<float, float>& band, const orvGeomPoint3d& p0, const orvGeomPoint3d& p1,
                    const orvGeomPoint3d& p2) {
  const orvGeomVector3d a(p0.x - p1.x, p0.y - p1.y, p0.z - p1.z);
  const orvGeomVector3d b(p1.x - p2.x, p1.y - p2.y, p1.z - p2.z);
  orvGeomVector3d n = a.crossProduct(b);
  double length = n.length();
  if (length == 0.0) length = 1.0;
  for (const orvGeomPoint3d* p : {&p0, &p1, &p2}) {
    band.Add(static_cast<float>(p->x));
    band.Add(static_cast<float>(p->y));
    band.Add(static_cast<float>(p->z));
  }
  band.Add(static_cast<float>(-n.x / length));
  band.Add(static_cast<float>(-n.y / length));
  band.Add(static_cast<float>(-n.z / length));
}

orvGeomPoint3d VertexAt(const float* farray, int vertex) {
  const float* v = farray + kVertexFloats * vertex;
  return orvGeomPoint3d(v[0], v[1], v[2]);
}

}  // namespace

void CVistral3DCtrl::DrawTriangles(LONG nTriangles, float* farray, float minRes, float maxRes,
                                   LONG nRes, LONG colorType) {
  if (nTriangles <= 0 || farray == nullptr) return;
  const int vertices = 3 * static_cast<int>(nTriangles);
  // The caller's array gets the transformed coordinates back.
  for (int i = 0; i < vertices; ++i) MapThroughUCS(farray + kVertexFloats * i);

  CDTriangle* element = new CDTriangle;
  if (nRes >= 1 && nRes <= kMaxBandClasses)
    FillBands(element, nTriangles, farray, minRes, maxRes, nRes, colorType);
  else
    FillSmooth(element, nTriangles, farray, minRes, maxRes, nRes, colorType);

  AddStamped(element);
  for (int b = 0; b < element->m_Bands.GetSize(); ++b) {
    const CArray<float, float>* band = element->m_Bands[b];
    if (band == nullptr) continue;
    for (int t = 0; t + kTriangleFloats <= band->GetSize(); t += kTriangleFloats)
      ExtendSceneBox(band->GetData() + t, 3);
  }
}

void CVistral3DCtrl::FillSmooth(CDTriangle* element, LONG nTriangles, const float* farray,
                                float minRes, float maxRes, LONG nRes, LONG colorType) {
  element->m_bVertexColors = TRUE;
  auto* band = new CArray<float, float>;
  element->m_Bands.Add(band);
  band->SetSize(0, kTriangleFloats * nTriangles);
  element->m_Colors.SetSize(0, 3 * nTriangles);
  for (int t = 0; t < nTriangles; ++t) {
    AppendTriangle(*band, VertexAt(farray, 3 * t), VertexAt(farray, 3 * t + 1),
                   VertexAt(farray, 3 * t + 2));
    for (int k = 0; k < 3; ++k) {
      const float value = farray[kVertexFloats * (3 * t + k) + 3];
      element->m_Colors.Add(static_cast<long>(ValueToColor(minRes, maxRes, static_cast<int>(nRes),
                                                           value, static_cast<int>(colorType))));
    }
  }
}

// Each triangle is cut at the class limits in its own plane: the frame has the first vertex as
// origin and the directions to the other two as axes, normalised but not orthogonal.
void CVistral3DCtrl::FillBands(CDTriangle* element, LONG nTriangles, const float* farray,
                               float minRes, float maxRes, LONG nRes, LONG colorType) {
  element->m_bVertexColors = FALSE;
  element->m_Bands.SetSize(nRes);
  for (int b = 0; b < nRes; ++b) element->m_Bands[b] = nullptr;
  element->m_Colors.SetSize(nRes);
  CLevelTriangle splitter;
  CArray<double> levels;
  CArray<double> points;
  for (int t = 0; t < nTriangles; ++t) {
    const orvGeomPoint3d p[3] = {VertexAt(farray, 3 * t), VertexAt(farray, 3 * t + 1),
                                 VertexAt(farray, 3 * t + 2)};
    orvGeomVector3d u(p[1].x - p[0].x, p[1].y - p[0].y, p[1].z - p[0].z);
    orvGeomVector3d v(p[2].x - p[0].x, p[2].y - p[0].y, p[2].z - p[0].z);
    const orvGeomVector3d w = u.crossProduct(v);
    // Coincident or collinear vertices cover no area and have no plane to cut in.
    if (w.length() == 0.0) continue;
    u.normalize();
    v.normalize();
    orvGeomMatrix3d frame, toPlane;
    frame.setCoordSystem(p[0], u, v, u.crossProduct(v));
    if (!frame.inverse(toPlane)) continue;

    splitter.ResetLevels();
    splitter.SetRange(minRes, maxRes, static_cast<int>(nRes));
    for (int k = 0; k < 3; ++k) {
      orvGeomPoint3d local = p[k];
      local.transformBy(toPlane);
      splitter.SetVertex(k, local.x, local.y, farray[kVertexFloats * (3 * t + k) + 3]);
    }
    splitter.Split();
    levels.RemoveAll();
    splitter.GetLevels(levels);
    for (int j = 0; j < levels.GetSize(); ++j) {
      // One index for the band and its colour, so that a level a hair below a class limit
      // neither lands in the class below nor paints it.
      int n = static_cast<int>(std::trunc(splitter.ValueToClass(levels[j]) + 0.0001));
      n = std::max(0, std::min(n, static_cast<int>(nRes) - 1));
      element->m_Colors[n] =
          static_cast<long>(ValueToColor(minRes, maxRes, static_cast<int>(nRes),
                                         splitter.LevelValue(n), static_cast<int>(colorType)));
      points.RemoveAll();
      splitter.GetLevelPoints(levels[j], points);
      if (j + 1 < levels.GetSize()) {
        CArray<double> next;
        splitter.GetLevelPoints(levels[j + 1], next);
        points.Append(next);
      }
      const int count = static_cast<int>(points.GetSize() / 3);
      if (count != 3 && count != 4) continue;
      orvGeomPoint3d corner[4];
      for (int k = 0; k < count; ++k) {
        corner[k] = orvGeomPoint3d(points[3 * k], points[3 * k + 1], 0.0);
        corner[k].transformBy(frame);
      }
      if (element->m_Bands[n] == nullptr) element->m_Bands[n] = new CArray<float, float>;
      CArray<float, float>& band = *element->m_Bands[n];
      AppendTriangle(band, corner[0], corner[1], corner[2]);
      if (count == 4) {
        AppendTriangle(band, corner[1], corner[2], corner[3]);
        AppendTriangle(band, corner[2], corner[3], corner[0]);
      }
    }
  }
}

void CVistral3DCtrl::DrawLevelCurve(LONG nTriangles, double* pTri, double minR, double maxR,
                                    LONG nRes, LONG colorType, LPCTSTR formatStr, double txtDist) {
  if (nTriangles <= 0 || pTri == nullptr) return;
  CLevelCurve3D curves(this, static_cast<int>(colorType), formatStr);
  curves.ComputeLevelCurves(static_cast<int>(nTriangles), pTri, minR, maxR, static_cast<int>(nRes),
                            txtDist);
}
