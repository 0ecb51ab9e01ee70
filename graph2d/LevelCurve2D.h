// CLevelCurve2D: the contour lines of a result field drawn into a 2D control as coloured lines,
// point symbols and value labels, all through the control's own drawing methods so that the
// call recorder sees them. FormatLevelLabel is the label text of one level.
#pragma once

#include "graph2d/Vistral2DCtrl.h"
#include "graph3d/contour/LevelCurve.h"

// The container's format holds at most one floating conversion (flags, width, precision, an
// optional l, one of f F e E g G a A) among literal text and "%%"; without a conversion it prints
// as printf prints it. Any other format prints the level with "%g", so no format can reach for a
// second argument. NULL gives "".
CString FormatLevelLabel(LPCTSTR format, double level);

class CLevelCurve2D : public CLevelCurve {
 public:
  CLevelCurve2D(CVistral2DCtrl* ctrl, int colorType, double textHeight, LPCTSTR format);

  void OnSegment(double x1, double y1, double x2, double y2, double level) override;
  void OnPoint(double x, double y, double level) override;
  void OnLabel(double x, double y, double angle, double level) override;

 private:
  // The level's line colour, selected for what follows.
  void SelectLevelColor(double level);
  // Black, then the label at (x, y) turned by angle degrees.
  void DrawLabel(double x, double y, double angle, double level);

  CVistral2DCtrl* m_pCtrl;
  int m_ColorType;
  double m_TextHeight;
  CString m_Format;
  BOOL m_bHasFormat;
};
