// CDText3D: an outline text of one or more lines in space.
#pragma once

#include "graph3d/Drawable.h"

class CDText3D : public CVistral3DCtrl::CDrawable {
 public:
  void Draw(CVistral3DCtrl* control) override;
  int GetKind() const override { return DRAWABLE_TEXT3D; }

  // Lines end at line feeds; blank lines and the blanks around each line vanish, while a carriage
  // return before a line feed stays in its line.
  static void SplitLines(const CString& text, CStringArray& lines);

  CStringArray m_Lines;
  float m_x = 0.0f;
  float m_y = 0.0f;
  float m_z = 0.0f;
  BOOL m_bDepthTest = TRUE;
};
