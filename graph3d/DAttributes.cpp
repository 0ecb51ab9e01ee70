/*
 * Sets the GL state the following elements draw with: blending and alpha from the transparency
 * mode, the colour (the selected colour when selected), the specular material, and the fonts
 * through the control.
 */
#include "graph3d/DAttributes.h"

#include <GL/gl.h>

namespace {

const GLfloat kReflective[] = {0.8f, 0.8f, 0.8f, 1.0f};
const GLfloat kMatt[] = {0.0f, 0.0f, 0.0f, 1.0f};

}  // namespace

void CDAttributes::Draw(CVistral3DCtrl* control) {
  const COLORREF color = m_bSelected ? m_rgbSelected : m_Color;
  float alpha = 1.0f;
  if (m_TransparencyMode == 0) {
    glDisable(GL_BLEND);
  } else {
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    // Mode 2 gives alpha 0.6; mode 1, or any other nonzero mode, gives 0.2.
    alpha = m_TransparencyMode == 2 ? 0.6f : 0.2f;
  }
  glColor4f(GetRValue(color) / 255.0f, GetGValue(color) / 255.0f, GetBValue(color) / 255.0f,
            alpha);
  glMaterialfv(GL_FRONT, GL_SPECULAR, m_bReflectiv ? kReflective : kMatt);
  glMateriali(GL_FRONT, GL_SHININESS, m_bReflectiv ? 128 : 0);
  control->ApplyFontAttributes(m_FontName, m_BitmapFontHeight, m_OutlineTextHeight);
}
