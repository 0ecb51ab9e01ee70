// CDText2D: a raster text at a point, or a title at a fixed place of the view.
#pragma once

#include "graph3d/Drawable.h"

class CDText2D : public CVistral3DCtrl::CDrawable {
 public:
  void Draw(CVistral3DCtrl* control) override;
  int GetKind() const override { return DRAWABLE_TEXT2D; }

  CString m_Text;
  float m_x = 0.0f;
  float m_y = 0.0f;
  float m_z = 0.0f;
  // 0 for a text at its point, 1 or 2 for a title.
  short m_TitlePosition = 0;
};
