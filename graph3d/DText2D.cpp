#include "graph3d/DText2D.h"

#include <GL/gl.h>

namespace {

// Current, enable, lighting, depth, pixel mode, stipple, accumulation and viewport state.
const GLbitfield kTextAttributes = 0x2B71;

void CallBitmapText(CVistral3DCtrl* control, const CString& text) {
  glPushAttrib(kTextAttributes);
  glDisable(GL_LIGHTING);
  glDisable(GL_DEPTH_TEST);
  if (control->GetBitmapFontBase() != 0 && !text.IsEmpty()) {
    glListBase(control->GetBitmapFontBase());
    glCallLists(text.GetLength(), GL_UNSIGNED_BYTE, static_cast<LPCTSTR>(text));
  }
  glPopAttrib();
}

}  // namespace

// Titles stand at the camera's depth, at the left edge: position 1 near the top, 2 near the
// bottom, whatever the scene rotation.
void CDText2D::Draw(CVistral3DCtrl* control) {
  if (m_TitlePosition == 0) {
    glRasterPos3f(m_x, m_y, m_z);
    CallBitmapText(control, m_Text);
    return;
  }
  const CGLProjection& p = control->GetProjection();
  glPushMatrix();
  glLoadIdentity();
  const float height = static_cast<float>(control->GetClientSize().cy);
  float f = static_cast<float>(control->GetBitmapFontHeight()) / height;
  if (m_TitlePosition == 2) f /= 4.0f;
  const float y = p.m_radius / (2.0f * f + 1.0f) * p.m_zoom;
  glTranslatef(-(p.m_radius / 1.1f) * p.m_zoom * control->GetAspectRatio(),
               m_TitlePosition == 1 ? y : -y, control->GetSceneCentreZ());
  glTranslatef(-p.m_transX, -p.m_transY, 0.0f);
  glRasterPos3f(0.0f, 0.0f, 0.0f);
  CallBitmapText(control, m_Text);
  glPopMatrix();
}
