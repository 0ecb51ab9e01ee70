// CVistral2DCtrl::CDTriangles: a result field on triangles, painted as a smooth gradient or in
// flat bands cut at the class limits. It is never picked and never moved.
#pragma once

#include <vector>

#include "graph2d/Drawable.h"

class CVistral2DCtrl::CDTriangles : public CVistral2DCtrl::CDrawable {
 public:
  CDTriangles() { m_Kind = Triangles; }
  void Draw(CVistral2DCtrl* ctrl) override;
  // The vertex colours, and in band mode the bands as coloured polygons after the element.
  void WriteXML(int element) override;

  // nRes 1..32 paints bands, any other count the smooth gradient.
  BOOL IsBandMode() const { return m_nRes >= 1 && m_nRes <= 32; }
  // The gradient vertex of one value: the 8-bit channels of its colour in the upper byte of the
  // 16-bit ones, alpha 0.
  TRIVERTEX SmoothVertex(int x, int y, double value) const;

  // Three entries per triangle in vertex order; x and y in world coordinates.
  CArray<double, double> m_x;
  CArray<double, double> m_y;
  CArray<double, double> m_v;
  double m_min = 0;
  double m_max = 0;
  int m_nRes = 0;
  // 0 the colour ramp, any other the grey scale.
  int m_ColorType = 0;

  // One band of one triangle: its colour and its points in BandPoints, x, y in world
  // coordinates. A triangle's pieces come in the order of their levels.
  struct BandPiece {
    int triangle;
    COLORREF colour;
    int first;
    int count;
  };
  // The picture and the export take their bands from here, so both show the same pieces.
  const std::vector<BandPiece>& BandPieces();
  const double* BandPoint(const BandPiece& piece, int index) const {
    return &m_PiecePoints[2 * static_cast<size_t>(piece.first + index)];
  }

 private:

  BOOL IsFinite(int triangle) const;
  void DrawSmooth(CVistral2DCtrl* ctrl);
  void DrawBands(CVistral2DCtrl* ctrl);
  // The band pieces depend on nothing but the entry, so they are split once.
  void SplitBands();

  BOOL m_bSplit = FALSE;
  std::vector<BandPiece> m_Pieces;
  std::vector<double> m_PiecePoints;
};
