// CDPolyline: an open line, or a filled face whose normal trails its points.
#pragma once

#include "graph3d/Drawable.h"

class CDPolyline : public CVistral3DCtrl::CDrawable {
 public:
  void Draw(CVistral3DCtrl* control) override;
  int GetKind() const override { return DRAWABLE_POLYLINE; }
  // The floats that are point coordinates, leaving out a face's trailing normal.
  int GetPointValueCount() const { return m_Points.GetSize() - (m_bFace ? 3 : 0); }
  // Separate lines between points 2k and 2k + 1 of points (three floats each), unlit in the
  // current colour, as an open polyline of two points draws; the lighting is switched once.
  static void DrawSegments(const float* points, int count);

  CArray<float, float> m_Points;
  int m_nContours = 0;
  CArray<long, long> m_ContourSizes;
  BOOL m_bFace = FALSE;
  BOOL m_bBackFace = FALSE;
  BOOL m_bTriangleList = FALSE;

 private:
  void DrawSingleContour() const;
  // One pass of the GLU tessellator over all contours; reversed for the back face.
  void Tessellate(bool reversed);
};
