// CLevelCurve3D: contour lines of a result field drawn into the 3D control as its own polylines
// and texts, in the plane z = 0 of the control's user coordinate system.
#pragma once

#include "graph3d/contour/LevelCurve.h"
#include "platform/base/cstring.h"

class CVistral3DCtrl;

class CLevelCurve3D : public CLevelCurve {
 public:
  CLevelCurve3D(CVistral3DCtrl* control, int colorType, LPCTSTR format)
      : m_pControl(control), m_ColorType(colorType), m_Format(format) {}

  void OnSegment(double x1, double y1, double x2, double y2, double level) override;
  // A cross of the outline text height in the level's colour, and the value beside it.
  void OnPoint(double x, double y, double level) override;
  // The value at the point; 3D labels are not turned along their line.
  void OnLabel(double x, double y, double angle, double level) override;

 private:
  void SetLevelColor(double level);
  void DrawLine(double x1, double y1, double x2, double y2);
  void DrawValue(double x, double y, double level);

  CVistral3DCtrl* m_pControl;
  int m_ColorType;
  CString m_Format;
};
