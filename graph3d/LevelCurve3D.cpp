/*
 * Receives the contour tracer's segments, points and labels and turns each one into calls on the
 * 3D control. Each piece gets a colour from the level's place in the value range, two-point
 * polylines at z = 0, and value texts. Every piece sets its attributes first, so it carries the
 * colour set just before it.
 */
#include "graph3d/LevelCurve3D.h"

#include "graph3d/Vistral3DCtrl.h"
#include "graph3d/contour/FormatValuePattern.h"
#include "graph3d/contour/ValueToColor.h"

// Every piece goes through the control's own methods, so the user coordinate system, the UID
// and the current colour apply as to a container's calls.
void CLevelCurve3D::SetLevelColor(double level) {
  // The colour comes from the level's place between m_min and m_max over m_classes classes, by
  // m_ColorType.
  const COLORREF color = ValueToColor(m_min, m_max, m_classes, level, m_ColorType);
  m_pControl->SetAttributes(static_cast<LONG>(color), FALSE, "", 0, 0.0f);
}

void CLevelCurve3D::DrawLine(double x1, double y1, double x2, double y2) {
  float points[6] = {static_cast<float>(x1), static_cast<float>(y1), 0.0f,
                     static_cast<float>(x2), static_cast<float>(y2), 0.0f};
  m_pControl->DrawPolylinePtr(2, points);
}

void CLevelCurve3D::DrawValue(double x, double y, double level) {
  const float s = m_pControl->GetOutlineTextHeight();
  const CString text = FormatValuePattern(m_Format, level);
  // Value texts are drawn with colour 0 whatever the level's colour.
  m_pControl->SetAttributes(0, FALSE, "", 0, 0.0f);
  // The text sits a third of the text height below the plane; with s = 3 that is z = -1.
  float position[3] = {static_cast<float>(x), static_cast<float>(y), -s / 3.0f};
  m_pControl->DrawText3DPtr(position, text);
}

void CLevelCurve3D::OnSegment(double x1, double y1, double x2, double y2, double level) {
  SetLevelColor(level);
  DrawLine(x1, y1, x2, y2);
}

void CLevelCurve3D::OnPoint(double x, double y, double level) {
  SetLevelColor(level);
  const double s = m_pControl->GetOutlineTextHeight();
  // Each arm reaches s either side: with s = 2 at (10, 5) the lines run from 8 to 12 in x and from
  // 3 to 7 in y.
  DrawLine(x - s, y, x + s, y);
  DrawLine(x, y - s, x, y + s);
  DrawValue(x, y, level);
}

void CLevelCurve3D::OnLabel(double x, double y, double, double level) {
  DrawValue(x, y, level);
}
