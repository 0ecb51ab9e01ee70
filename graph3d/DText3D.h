// CDText3D: an outline text of one or more lines in space.
#pragma once

#include "graph3d/Drawable.h"
#include "graph3d/DrawnPlacement.h"

class CDText3D : public CVistral3DCtrl::CDrawable {
 public:
  // Where and as what a text stood when an earlier pass of a frame drew it.
  struct Drawn {
    unsigned frame = 0;
    unsigned fontBuild = 0;
    DrawnPlacement placement{};
    float height = 0.0f;
    float x = 0.0f, y = 0.0f, z = 0.0f;
    CString text;
    bool operator==(const Drawn& o) const {
      return frame == o.frame && fontBuild == o.fontBuild && placement == o.placement &&
             height == o.height && x == o.x && y == o.y && z == o.z && text == o.text;
    }
  };

  void Draw(CVistral3DCtrl* control) override;
  // The same, remembering in last where an earlier pass drew the text, so that the frame's last
  // pass can leave out a depth-tested text standing where that pass drew it: drawn again, it
  // would change no pixel.
  void Draw(CVistral3DCtrl* control, Drawn& last);
  int GetKind() const override { return DRAWABLE_TEXT3D; }

  // Lines end at line feeds; blank lines and the blanks around each line vanish, while a carriage
  // return before a line feed stays in its line.
  static void SplitLines(const CString& text, CStringArray& lines);

  CStringArray m_Lines;
  float m_x = 0.0f;
  float m_y = 0.0f;
  float m_z = 0.0f;
  BOOL m_bDepthTest = TRUE;

 private:
  Drawn m_Drawn;
};
