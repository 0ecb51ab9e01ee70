// CDAttributes: colour, material and fonts for the elements that follow it.
#pragma once

#include "graph3d/Drawable.h"

class CDAttributes : public CVistral3DCtrl::CDrawable {
 public:
  void Draw(CVistral3DCtrl* control) override;
  int GetKind() const override { return DRAWABLE_ATTRIBUTES; }

  // Without the two flag bits 24 and 25.
  COLORREF m_Color = 0;
  BOOL m_bReflectiv = TRUE;
  // 0 opaque, 1 and 2 the two transparent kinds that the flag bits ask for.
  int m_TransparencyMode = 0;
  // Empty or 0: keep the font of before.
  CString m_FontName;
  int m_BitmapFontHeight = 0;
  float m_OutlineTextHeight = 0.0f;
};
