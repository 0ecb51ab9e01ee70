// CVistral3DCtrl::CDrawable: one element of the 3D display list.
#pragma once

#include "graph3d/Vistral3DCtrl.h"

// The kind numbers; 8 is not used.
enum {
  DRAWABLE_ATTRIBUTES = 1,
  DRAWABLE_POLYLINE = 2,
  DRAWABLE_TEXT2D = 3,
  DRAWABLE_TEXT3D = 4,
  DRAWABLE_CYLINDER = 5,
  DRAWABLE_DIMENSIONING = 6,
  DRAWABLE_DIMPARAMS = 7,
  DRAWABLE_TRIANGLE = 9
};

class CVistral3DCtrl::CDrawable {
 public:
  CDrawable() = default;
  CDrawable(const CDrawable&) = delete;
  CDrawable& operator=(const CDrawable&) = delete;
  virtual ~CDrawable() = default;

  // Issues the element's OpenGL calls into the current context.
  virtual void Draw(CVistral3DCtrl* control) { (void)control; }
  virtual int GetKind() const { return 0; }

  long m_UID = 0;
  COLORREF m_rgbSelected = 0;
  BOOL m_bSelected = FALSE;
};
