/*
 * Lays a dimension out afresh at each drawing from the control's current dimension settings,
 * outline text height and text widths, so changes to any of them show at once. The strokes go in
 * the line colour through a temporary attributes element, the label through a temporary 3D text at
 * the layout's point M, and the walk's attributes are then drawn again. CDDimParams only hands its
 * settings to the control for the dimensions after it.
 */
#include "graph3d/DDimensioning.h"

#include "graph3d/DAttributes.h"
#include "graph3d/DPolyline.h"
#include "graph3d/DText3D.h"

// Empty by default; Draw calls it only once it is set.
CDDimensioning::Observer CDDimensioning::s_Observer;

namespace {

orvGeomPoint3d Point(const float* p) {
  return orvGeomPoint3d(p[0], p[1], p[2]);
}
orvGeomVector3d Vector(const float* v) {
  return orvGeomVector3d(v[0], v[1], v[2]);
}

// All strokes under one switch of the lighting, which costs Mesa more than the strokes.
void DrawStrokes(const DimensionLayout& layout) {
  // The stroke count comes from the fixed size of the layout's segment array, so the buffer needs
  // no allocation.
  constexpr size_t kStrokes =
      sizeof(DimensionLayout::segments) / sizeof(DimensionLayout::segments[0]);
  float points[kStrokes * 2 * 3];
  int count = 0;
  for (const orvGeomPoint3d* segment : layout.segments) {
    for (int i = 0; i < 2; ++i) {
      float* p = points + 3 * (2 * count + i);
      p[0] = static_cast<float>(segment[i].x);
      p[1] = static_cast<float>(segment[i].y);
      p[2] = static_cast<float>(segment[i].z);
    }
    ++count;
  }
  CDPolyline::DrawSegments(points, count);
}

}  // namespace

void CDDimensioning::Draw(CVistral3DCtrl* control) {
  const DimensionSettings settings = control->GetDimSettings();
  const double s = control->GetOutlineTextHeight();
  DimensionLayout layout;
  const auto width = [control](const CString& label) { return control->TextWidth(label); };
  if (!LayOutDimension(Point(m_A), Point(m_B), Point(m_Q), Vector(m_V), m_Text, settings, s, width,
                       layout))
    return;
  if (s_Observer) s_Observer(control, layout, settings);

  // The lines draw in the line colour even when the dimension is selected.
  CDAttributes lines;
  // The mask drops the flag bits above the 24 colour bits.
  lines.m_Color = settings.rgbLines & 0xFFFFFF;
  lines.m_bReflectiv = FALSE;
  lines.Draw(control);
  DrawStrokes(layout);

  CDText3D label;
  CDText3D::SplitLines(layout.label, label.m_Lines);
  label.m_x = static_cast<float>(layout.M.x);
  label.m_y = static_cast<float>(layout.M.y);
  label.m_z = static_cast<float>(layout.M.z);
  // m_LabelDrawn lives in the dimension, so pass 2 can compare with what passes 0 and 1 drew and
  // skip the label.
  label.Draw(control, m_LabelDrawn);

  RestoreAttributes(control);
}

void CDDimensioning::RestoreAttributes(CVistral3DCtrl* control) {
  CDAttributes again;
  if (const CDAttributes* last = control->GetWalkAttributes()) {
    again.m_Color = last->m_Color;
    again.m_bReflectiv = last->m_bReflectiv;
    again.m_TransparencyMode = last->m_TransparencyMode;
    again.m_bSelected = last->m_bSelected;
    again.m_rgbSelected = last->m_rgbSelected;
  } else {
    again.m_Color = static_cast<COLORREF>(control->GetCurrentColor()) & 0xFFFFFF;
    again.m_bReflectiv = control->GetCurrentReflectiv();
  }
  again.Draw(control);
}

void CDDimParams::Draw(CVistral3DCtrl* control) {
  control->SetDimSettings(m_Settings);
}
