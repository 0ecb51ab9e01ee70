// CDDimensioning and CDDimParams: a dimension line measured and drawn anew at every drawing, and
// the element that changes the dimension settings for the dimensions after it in the list.
#pragma once

#include <functional>

#include "graph3d/DText3D.h"
#include "graph3d/DimensionGeometry.h"
#include "graph3d/Drawable.h"

class CDDimensioning : public CVistral3DCtrl::CDrawable {
 public:
  void Draw(CVistral3DCtrl* control) override;
  int GetKind() const override { return DRAWABLE_DIMENSIONING; }

  // World coordinates: the object points, a point of the dimension line, its direction.
  float m_A[3] = {};
  float m_B[3] = {};
  float m_Q[3] = {};
  float m_V[3] = {};
  // Empty for the value by the control's digits, otherwise a pattern for the value.
  CString m_Text;

  // Sees every layout a drawing computed, with the settings it used; for tests and tools.
  using Observer =
      std::function<void(CVistral3DCtrl*, const DimensionLayout&, const DimensionSettings&)>;
  static Observer s_Observer;

 private:
  CDText3D::Drawn m_LabelDrawn;
  // Colour, transparency and material of the last attributes this walk drew, or without any,
  // the container's current colour, opaque.
  static void RestoreAttributes(CVistral3DCtrl* control);
};

class CDDimParams : public CVistral3DCtrl::CDrawable {
 public:
  void Draw(CVistral3DCtrl* control) override;
  int GetKind() const override { return DRAWABLE_DIMPARAMS; }

  DimensionSettings m_Settings;
};
