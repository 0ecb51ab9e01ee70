// CDCylinder: a cylinder, or a cone when the far radius is 0, in world coordinates.
#pragma once

#include "graph3d/Drawable.h"

class CDCylinder : public CVistral3DCtrl::CDrawable {
 public:
  void Draw(CVistral3DCtrl* control) override;
  int GetKind() const override { return DRAWABLE_CYLINDER; }

  float m_Base[3] = {0.0f, 0.0f, 0.0f};
  // Only its direction counts; the length says how far the far end lies.
  float m_Direction[3] = {0.0f, 0.0f, 0.0f};
  float m_r1 = 0.0f;
  float m_r2 = 0.0f;
  float m_Length = 0.0f;
};
