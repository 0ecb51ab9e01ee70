// CDTriangle: coloured result triangles in bands.
#pragma once

#include "graph3d/Drawable.h"

class CDTriangle : public CVistral3DCtrl::CDrawable {
 public:
  ~CDTriangle() override;
  void Draw(CVistral3DCtrl* control) override;
  int GetKind() const override { return DRAWABLE_TRIANGLE; }

  // 0: one colour per band; otherwise three colours per triangle of the first band.
  BOOL m_bVertexColors = FALSE;
  // Owned; each band holds triangles of 12 floats, three vertices and the normal.
  CArray<CArray<float, float>*, CArray<float, float>*> m_Bands;
  CArray<long, long> m_Colors;
  // For the builder; drawing does not read it.
  CArray<float, float> m_Values;
};
