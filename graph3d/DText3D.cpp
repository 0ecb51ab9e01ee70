/*
 * Draws a multi-line outline text centred on its point, scaled to the control's outline text
 * height and turned to face the viewer; SplitLines prepares the lines. In pass 2 of a frame, a
 * depth-tested text is skipped when everything that decides its pixels matches what passes 0 and 1
 * recorded in the Drawn record.
 */
#include "graph3d/DText3D.h"

#include <GL/gl.h>

void CDText3D::SplitLines(const CString& text, CStringArray& lines) {
  CString rest(text);
  // Trimming after each split drops blank lines and the whitespace around lines, so a, an empty
  // line and an indented b give just a and b.
  rest.Trim();
  while (!rest.IsEmpty()) {
    int feed = rest.Find('\n');
    if (feed >= 0) {
      lines.Add(rest.Left(feed));
      rest = rest.Mid(feed + 1);
    } else {
      lines.Add(rest);
      rest.Empty();
    }
    rest.Trim();
  }
}

void CDText3D::Draw(CVistral3DCtrl* control) {
  Draw(control, m_Drawn);
}

// Drawn only when the text would be taller than 15 pixels; it faces the viewer at any rotation.
void CDText3D::Draw(CVistral3DCtrl* control, Drawn& last) {
  const CGLProjection& p = control->GetProjection();
  const float height = control->GetOutlineTextHeight();
  // s is the text height as a share of the view; it is compared with 15 pixels over the client
  // height or width.
  const float s = height / (p.m_zoom * p.m_radius * control->GetAspectRatio());
  const CSize client = control->GetClientSize();
  if (!(s > 15.0f / static_cast<float>(client.cy) || s > 15.0f / static_cast<float>(client.cx)))
    return;
  const unsigned frame = control->GetRepeatFreeFrame();
  if (frame != 0 && m_bDepthTest) {
    Drawn now;
    now.frame = frame;
    now.fontBuild = control->GetOutlineFontBuilds();
    now.placement = DrawnPlacement::Read();
    now.height = height;
    now.x = m_x;
    now.y = m_y;
    now.z = m_z;
    for (int i = 0; i < m_Lines.GetSize(); ++i) now.text += m_Lines[i] + '\n';
    if (control->GetRenderPass() < 2)
      last = now;
    else if (now == last && now.placement.RepeatChangesNothing())
      return;
  }
  glPushAttrib(0x2B71);
  glDisable(GL_LIGHTING);
  if (m_bDepthTest)
    glEnable(GL_DEPTH_TEST);
  else
    glDisable(GL_DEPTH_TEST);
  glCullFace(GL_BACK);
  glPushMatrix();
  glTranslatef(m_x, m_y, m_z);
  glScalef(height, height, height);
  control->GetBallController().MultInverseRotation();
  for (int i = 0; i < m_Lines.GetSize(); ++i) {
    glPushMatrix();
    // Each line is centred by half its width and sits 1.5 text heights below the line before.
    glTranslatef(-control->TextWidth(m_Lines[i]) / 2.0f, -0.25f - 1.5f * static_cast<float>(i),
                 0.0f);
    control->DrawOutlineText(m_Lines[i]);
    glPopMatrix();
  }
  glPopMatrix();
  glCullFace(GL_FRONT);
  glPopAttrib();
}
