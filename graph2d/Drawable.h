// The 2D display-list entries: the base CDrawable and the kinds line, filled polygon, arc,
// text, attributes and image, each with its draw, hit test and move. Coordinates are world
// coordinates.
#pragma once

#include "graph2d/Vistral2DCtrl.h"

class CVistral2DCtrl::CDrawable {
 public:
  enum Kind : short { Base = 0, Line = 1, FilledPoly = 2, Arc = 3, Text = 4, Attributes = 5, Image = 6, Triangles = 7 };

  CDrawable() = default;
  CDrawable(const CDrawable&) = delete;
  CDrawable& operator=(const CDrawable&) = delete;
  virtual ~CDrawable() = default;

  virtual void Draw(CVistral2DCtrl* ctrl) { (void)ctrl; }
  // The export formats fill these in.
  virtual void WriteXML(int element) { (void)element; }
  virtual void WriteDWG(int drawing) { (void)drawing; }
  virtual BOOL HitTest(double x, double y) {
    (void)x;
    (void)y;
    return FALSE;
  }
  virtual void Move(double dx, double dy) {
    (void)dx;
    (void)dy;
  }

  LONG m_UID = 0;
  BOOL m_bVisible = TRUE;
  BOOL m_bDeleted = FALSE;
  short m_Kind = Base;
};

class CVistral2DCtrl::CDLine : public CVistral2DCtrl::CDrawable {
 public:
  CDLine(double x1, double y1, double x2, double y2) : m_x1(x1), m_y1(y1), m_x2(x2), m_y2(y2) { m_Kind = Line; }
  void Draw(CVistral2DCtrl* ctrl) override;
  void WriteXML(int element) override;
  void WriteDWG(int drawing) override;
  BOOL HitTest(double x, double y) override;
  void Move(double dx, double dy) override;

  double m_x1, m_y1, m_x2, m_y2;
  double m_PickTolerance = 1.0;
};

class CVistral2DCtrl::CDFilledPoly : public CVistral2DCtrl::CDrawable {
 public:
  CDFilledPoly() { m_Kind = FilledPoly; }
  CDFilledPoly(const double* x, const double* y, int count);
  void Draw(CVistral2DCtrl* ctrl) override;
  void WriteXML(int element) override;
  void WriteDWG(int drawing) override;
  // Closes and orients the stored points counterclockwise on the way; the shape stays the same.
  BOOL HitTest(double x, double y) override;
  void Move(double dx, double dy) override;

  CArray<double, double> m_x;
  CArray<double, double> m_y;
};

class CVistral2DCtrl::CDArc : public CVistral2DCtrl::CDrawable {
 public:
  CDArc(double cx, double cy, double x1, double y1, double x2, double y2)
      : m_StartX(x1), m_StartY(y1), m_EndX(x2), m_EndY(y2), m_CenterX(cx), m_CenterY(cy) {
    m_Kind = Arc;
  }
  void Draw(CVistral2DCtrl* ctrl) override;
  void WriteXML(int element) override;
  BOOL HitTest(double x, double y) override;
  void Move(double dx, double dy) override;

  double m_StartX, m_StartY, m_EndX, m_EndY, m_CenterX, m_CenterY;
  double m_PickTolerance = 1.0;
};

class CVistral2DCtrl::CDText : public CVistral2DCtrl::CDrawable {
 public:
  CDText() { m_Kind = Text; }
  void Draw(CVistral2DCtrl* ctrl) override;
  void WriteXML(int element) override;
  void WriteDWG(int drawing) override;
  void Move(double dx, double dy) override;

  double m_x = 0;
  double m_y = 0;
  // Radians, clockwise positive.
  double m_Angle = 0;
  double m_WorldHeight = 0;
  int m_PixelHeight = 0;
  // 1: the pixel height applies, 0: the world height.
  BOOL m_bAbsolute = TRUE;
  CString m_Text;
};

class CVistral2DCtrl::CDAttributes : public CVistral2DCtrl::CDrawable {
 public:
  CDAttributes(COLORREF colour, LONG penType, LONG brushType, BOOL bSelectable)
      : m_Color(colour), m_PenType(penType), m_BrushType(brushType), m_bSelectable(bSelectable) {
    m_Kind = Attributes;
  }
  // Selects the look for what follows; the control's current attributes stay as they are.
  void Draw(CVistral2DCtrl* ctrl) override;
  void WriteXML(int element) override;
  void WriteDWG(int drawing) override;

  COLORREF m_Color;
  LONG m_PenType;
  LONG m_BrushType;
  BOOL m_bSelectable;
};

class CVistral2DCtrl::CDImage : public CVistral2DCtrl::CDrawable {
 public:
  CDImage() { m_Kind = Image; }
  ~CDImage() override;
  void Draw(CVistral2DCtrl* ctrl) override;
  void WriteXML(int element) override;
  BOOL HitTest(double x, double y) override;
  void Move(double dx, double dy) override;

  // Lower-left corner.
  double m_x = 0;
  double m_y = 0;
  double m_WorldWidth = 0;
  double m_WorldHeight = 0;
  int m_PixelHeight = 0;
  int m_PixelWidth = 0;
  // 1: the pixel sizes apply (-1 takes the bitmap's own).
  BOOL m_bPixelSize = FALSE;
  // Owned by the entry.
  HBITMAP m_hBitmap = nullptr;
};
