#include "graph2d/DTriangles.h"

#include <cmath>

#include "graph3d/contour/LevelTriangle.h"
#include "graph3d/contour/ValueToColor.h"

namespace {

// The smooth gradient takes this many classes, so neighbouring values get distinct colours.
const int kSmoothClasses = 65536;

// The band split works in single precision, so values that differ only beyond it are flat.
double Single(double v) { return static_cast<double>(static_cast<float>(v)); }

COLOR16 Channel(BYTE value) { return static_cast<COLOR16>(value << 8); }

}  // namespace

BOOL CVistral2DCtrl::CDTriangles::IsFinite(int triangle) const {
  for (int i = 3 * triangle; i < 3 * triangle + 3; ++i)
    if (!std::isfinite(m_x[i]) || !std::isfinite(m_y[i]) || !std::isfinite(m_v[i])) return FALSE;
  return TRUE;
}

void CVistral2DCtrl::CDTriangles::Draw(CVistral2DCtrl* ctrl) {
  if (IsBandMode())
    DrawBands(ctrl);
  else
    DrawSmooth(ctrl);
}

// ---- Smooth gradient ---------------------------------------------------------------------

TRIVERTEX CVistral2DCtrl::CDTriangles::SmoothVertex(int x, int y, double value) const {
  // The range is shortened by one class at the top, so the maximum gets the top colour.
  const COLORREF colour =
      ValueToColor(m_min, m_max - (m_max - m_min) / kSmoothClasses, kSmoothClasses, value, m_ColorType);
  return TRIVERTEX{x, y, Channel(GetRValue(colour)), Channel(GetGValue(colour)), Channel(GetBValue(colour)), 0};
}

void CVistral2DCtrl::CDTriangles::DrawSmooth(CVistral2DCtrl* ctrl) {
  const int count = static_cast<int>(m_v.GetSize()) / 3;
  for (int t = 0; t < count; ++t) {
    if (!IsFinite(t)) continue;
    TRIVERTEX corners[3];
    for (int i = 0; i < 3; ++i) corners[i] = SmoothVertex(0, 0, m_v[3 * t + i]);
    ctrl->DrawWorldGradient(&m_x[3 * t], &m_y[3 * t], corners);
  }
}

// ---- Bands -------------------------------------------------------------------------------

void CVistral2DCtrl::CDTriangles::SplitBands() {
  m_bSplit = TRUE;
  CLevelTriangle triangle;
  CArray<double> levels;
  CArray<double> points;
  const int count = static_cast<int>(m_v.GetSize()) / 3;
  for (int t = 0; t < count; ++t) {
    triangle.ResetLevels();
    BOOL finite = TRUE;
    for (int i = 0; i < 3; ++i) {
      const int k = 3 * t + i;
      const double x = Single(m_x[k]), y = Single(m_y[k]), v = Single(m_v[k]);
      // A number beyond single precision's range is as unusable as one that is not finite.
      finite = finite && std::isfinite(x) && std::isfinite(y) && std::isfinite(v);
      triangle.SetVertex(i, x, y, v);
    }
    if (!finite) continue;
    triangle.SetRange(Single(m_min), Single(m_max), m_nRes);
    triangle.Split();
    triangle.GetLevels(levels);
    const int levelCount = static_cast<int>(levels.GetSize());
    for (int j = 0; j < levelCount; ++j) {
      const int first = static_cast<int>(m_PiecePoints.size()) / 2;
      // The band between this level and the next: its points, then the next one's.
      for (int l = j; l <= j + 1 && l < levelCount; ++l) {
        if (!triangle.GetLevelPoints(levels[l], points)) continue;
        for (int p = 0; p + 2 < points.GetSize(); p += 3) {
          m_PiecePoints.push_back(points[p]);
          m_PiecePoints.push_back(points[p + 1]);
        }
      }
      const int pieceCount = static_cast<int>(m_PiecePoints.size()) / 2 - first;
      if (pieceCount < 3) {
        m_PiecePoints.resize(2 * static_cast<size_t>(first));
        continue;
      }
      // Clamped, so a level far off the range cannot overflow the class index; the colour
      // clamps to the range anyway. NaN goes to the top.
      const double c = std::fmax(-1.0, std::fmin(triangle.ValueToClass(levels[j]), m_nRes + 1.0));
      const int cls = static_cast<int>(std::trunc(c + 0.0001));
      const COLORREF colour = ValueToColor(m_min, m_max, m_nRes, triangle.LevelValue(cls), m_ColorType);
      m_Pieces.push_back(BandPiece{t, colour, first, pieceCount});
    }
  }
}

const std::vector<CVistral2DCtrl::CDTriangles::BandPiece>& CVistral2DCtrl::CDTriangles::BandPieces() {
  if (!m_bSplit) SplitBands();
  return m_Pieces;
}

void CVistral2DCtrl::CDTriangles::DrawBands(CVistral2DCtrl* ctrl) {
  CDC* dc = ctrl->m_pDC;
  std::vector<double> x, y;
  for (const BandPiece& piece : BandPieces()) {
    x.resize(static_cast<size_t>(piece.count));
    y.resize(static_cast<size_t>(piece.count));
    for (int p = 0; p < piece.count; ++p) {
      x[static_cast<size_t>(p)] = BandPoint(piece, p)[0];
      y[static_cast<size_t>(p)] = BandPoint(piece, p)[1];
    }
    // Five or more points cannot be split into the three triangles; they are hatched instead.
    CPen* pen = ctrl->m_PenMap.GetPen(0, piece.colour);
    CBrush* brush = ctrl->m_PenMap.GetBrush(piece.count > 4 ? 1 : 0, piece.colour);
    dc->SelectObject(pen);
    dc->SelectObject(brush);
    ctrl->m_pCurrentPen = pen;
    ctrl->m_pCurrentBrush = brush;
    if (piece.count == 4) {
      // The two levels' points may come in either diagonal order; these three cover the piece
      // in both.
      static const int kCorners[3][3] = {{0, 1, 2}, {1, 2, 3}, {0, 1, 3}};
      for (const auto& corners : kCorners) {
        const double cx[] = {x[corners[0]], x[corners[1]], x[corners[2]]};
        const double cy[] = {y[corners[0]], y[corners[1]], y[corners[2]]};
        ctrl->DrawWorldPolygon(cx, cy, 3);
      }
    } else {
      ctrl->DrawWorldPolygon(x.data(), y.data(), piece.count);
    }
  }
}
