// CVistral3DCtrl::CProfile: one cross-section the container defined for extrusions.
#pragma once

#include "graph3d/Vistral3DCtrl.h"

class CVistral3DCtrl::CProfile {
 public:
  LONG GetPointCount() const { return m_Points.GetSize() / 2; }

  // x, y pairs, all contours one after the other.
  CArray<float, float> m_Points;
  // Points per contour.
  CArray<long, long> m_ContourSizes;
  long m_nContours = 0;
};
