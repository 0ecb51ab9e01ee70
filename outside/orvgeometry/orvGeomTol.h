// orvGeomTol: the distances below which the geometry treats two things as the same.
#pragma once

#include "platform/base/export.h"

class VEX_EXPORT orvGeomTol {
 public:
  orvGeomTol() = default;

  double equalPoint() const { return m_EqualPoint; }
  void setEqualPoint(double tolerance) { m_EqualPoint = tolerance; }

 private:
  double m_EqualPoint = 1e-10;
};

// The tolerance used where the caller gives none.
VEX_EXPORT extern const orvGeomTol gTol;
