// POINT, SIZE, RECT, the rectangle functions of the Windows API (SetRect, IntersectRect, ...)
// and MFC's CPoint, CSize, CRect.
#pragma once

#include "platform/base/types.h"

// Fields are LONG while the C classes' constructors take int, so values pass through int on the
// way in.
struct POINT {
  LONG x;
  LONG y;
};

struct SIZE {
  LONG cx;
  LONG cy;
};

// The field order matters: left and top form the first POINT and right and bottom the second,
// which CRect's corner views depend on.
struct RECT {
  LONG left;
  LONG top;
  LONG right;
  LONG bottom;
};

typedef POINT* LPPOINT;
typedef const POINT* LPCPOINT;
typedef SIZE* LPSIZE;
typedef RECT* LPRECT;
typedef const RECT* LPCRECT;

// A rectangle is empty when it has no area: right <= left or bottom <= top. Right and bottom
// are outside the rectangle. Functions taking a null pointer fail as Windows does.
VEX_EXPORT BOOL SetRect(LPRECT rect, int left, int top, int right, int bottom);
VEX_EXPORT BOOL SetRectEmpty(LPRECT rect);
VEX_EXPORT BOOL CopyRect(LPRECT dest, const RECT* source);
VEX_EXPORT BOOL IsRectEmpty(const RECT* rect);
VEX_EXPORT BOOL EqualRect(const RECT* a, const RECT* b);
// Left and top edges are inside, right and bottom outside: for {0, 0, 10, 10}, (9, 9) is inside
// and (10, 5) is not.
VEX_EXPORT BOOL PtInRect(const RECT* rect, POINT point);
VEX_EXPORT BOOL OffsetRect(LPRECT rect, int dx, int dy);
VEX_EXPORT BOOL InflateRect(LPRECT rect, int dx, int dy);
// Empties dest and returns FALSE when either source is empty or they do not overlap.
VEX_EXPORT BOOL IntersectRect(LPRECT dest, const RECT* a, const RECT* b);
// Empty sources do not count; dest is empty and the result FALSE when both are empty.
VEX_EXPORT BOOL UnionRect(LPRECT dest, const RECT* a, const RECT* b);

class CSize;
class CRect;

// CPoint adds no data to POINT, so it can go wherever a POINT or POINT pointer is expected; the
// static_assert below checks the size.
class CPoint : public POINT {
 public:
  CPoint() : POINT{0, 0} {}
  CPoint(int initX, int initY) : POINT{initX, initY} {}
  // Conversion from POINT is implicit so every operator taking POINT also accepts a CPoint;
  // conversion from SIZE must be spelled out.
  CPoint(POINT point) : POINT(point) {}
  explicit CPoint(SIZE size) : POINT{size.cx, size.cy} {}

  void Offset(int dx, int dy) {
    x += dx;
    y += dy;
  }
  void Offset(POINT point) { Offset(point.x, point.y); }
  void Offset(SIZE size) { Offset(size.cx, size.cy); }
  void SetPoint(int newX, int newY) {
    x = newX;
    y = newY;
  }

  bool operator==(POINT other) const { return x == other.x && y == other.y; }
  bool operator!=(POINT other) const { return !(*this == other); }

  CPoint& operator+=(POINT point) {
    Offset(point);
    return *this;
  }
  CPoint& operator-=(POINT point) {
    Offset(-point.x, -point.y);
    return *this;
  }
  CPoint& operator+=(SIZE size) {
    Offset(size);
    return *this;
  }
  CPoint& operator-=(SIZE size) {
    Offset(-size.cx, -size.cy);
    return *this;
  }

  CPoint operator-() const { return CPoint(-x, -y); }
  CPoint operator+(POINT point) const { return CPoint(x + point.x, y + point.y); }
  CPoint operator+(SIZE size) const { return CPoint(x + size.cx, y + size.cy); }
  CPoint operator-(SIZE size) const { return CPoint(x - size.cx, y - size.cy); }
  // The difference of two points is a distance, as in MFC.
  inline CSize operator-(POINT point) const;
  // Declared here but defined after CRect, which must be complete to build the result; the
  // rectangle is copied and moved by this point.
  inline CRect operator+(const RECT* rect) const;
  inline CRect operator-(const RECT* rect) const;
};

class CSize : public SIZE {
 public:
  CSize() : SIZE{0, 0} {}
  CSize(int initCx, int initCy) : SIZE{initCx, initCy} {}
  CSize(SIZE size) : SIZE(size) {}
  explicit CSize(POINT point) : SIZE{point.x, point.y} {}

  void SetSize(int newCx, int newCy) {
    cx = newCx;
    cy = newCy;
  }

  bool operator==(SIZE other) const { return cx == other.cx && cy == other.cy; }
  bool operator!=(SIZE other) const { return !(*this == other); }

  CSize& operator+=(SIZE size) {
    cx += size.cx;
    cy += size.cy;
    return *this;
  }
  CSize& operator-=(SIZE size) {
    cx -= size.cx;
    cy -= size.cy;
    return *this;
  }

  CSize operator-() const { return CSize(-cx, -cy); }
  CSize operator+(SIZE size) const { return CSize(cx + size.cx, cy + size.cy); }
  CSize operator-(SIZE size) const { return CSize(cx - size.cx, cy - size.cy); }
  CPoint operator+(POINT point) const { return CPoint(cx + point.x, cy + point.y); }
  // Point subtracted from size: CSize(5, 5) - POINT{2, 3} gives CPoint(3, 2).
  CPoint operator-(POINT point) const { return CPoint(cx - point.x, cy - point.y); }
  inline CRect operator+(const RECT* rect) const;
  inline CRect operator-(const RECT* rect) const;
};

class CRect : public RECT {
 public:
  CRect() : RECT{0, 0, 0, 0} {}
  CRect(int l, int t, int r, int b) : RECT{l, t, r, b} {}
  CRect(const RECT& rect) : RECT(rect) {}
  CRect(const RECT* rect) : RECT(*rect) {}
  // Point plus size gives the far corner: (2, 3) and (4, 5) make {2, 3, 6, 8}.
  CRect(POINT point, SIZE size) : RECT{point.x, point.y, point.x + size.cx, point.y + size.cy} {}
  CRect(POINT topLeft, POINT bottomRight)
      : RECT{topLeft.x, topLeft.y, bottomRight.x, bottomRight.y} {}

  // Negative when the rectangle is not normalized, for example {10, 0, 0, 0} has width -10;
  // NormalizeRect swaps the edges.
  int Width() const { return right - left; }
  int Height() const { return bottom - top; }
  CSize Size() const { return CSize(Width(), Height()); }
  // Views of the corners, so `&rect.TopLeft()` can be handed to a function filling a POINT,
  // as MFC code does.
  CPoint& TopLeft() { return *reinterpret_cast<CPoint*>(&left); }
  CPoint& BottomRight() { return *reinterpret_cast<CPoint*>(&right); }
  const CPoint& TopLeft() const { return *reinterpret_cast<const CPoint*>(&left); }
  const CPoint& BottomRight() const { return *reinterpret_cast<const CPoint*>(&right); }
  // Integer division truncates toward zero: {0, 0, 5, 5} gives (2, 2) and {-5, -5, 0, 0} gives
  // (-2, -2).
  CPoint CenterPoint() const { return CPoint((left + right) / 2, (top + bottom) / 2); }

  BOOL IsRectEmpty() const { return ::IsRectEmpty(this); }
  // Stricter than IsRectEmpty: {5, 5, 5, 5} is empty but not null, since only all four fields at
  // zero count.
  BOOL IsRectNull() const { return left == 0 && top == 0 && right == 0 && bottom == 0; }
  BOOL PtInRect(POINT point) const { return ::PtInRect(this, point); }
  BOOL EqualRect(const RECT* rect) const { return ::EqualRect(this, rect); }

  void SetRect(int l, int t, int r, int b) { ::SetRect(this, l, t, r, b); }
  void SetRect(POINT topLeft, POINT bottomRight) {
    ::SetRect(this, topLeft.x, topLeft.y, bottomRight.x, bottomRight.y);
  }
  void SetRectEmpty() { ::SetRectEmpty(this); }
  void CopyRect(const RECT* source) { ::CopyRect(this, source); }

  // Each side moves outward by the amount: {0, 0, 10, 10} inflated by (2, 1) becomes {-2, -1, 12,
  // 11}.
  void InflateRect(int dx, int dy) { ::InflateRect(this, dx, dy); }
  void InflateRect(SIZE size) { ::InflateRect(this, size.cx, size.cy); }
  // The amounts rectangle is read per side, left to bottom, not as a rectangle: {1, 2, 3, 4} grows
  // the left by 1 and the bottom by 4.
  void InflateRect(const RECT* amounts) {
    InflateRect(amounts->left, amounts->top, amounts->right, amounts->bottom);
  }
  // Left and top move outward by subtraction, right and bottom by addition, so positive values
  // always enlarge.
  VEX_EXPORT void InflateRect(int l, int t, int r, int b);
  void DeflateRect(int dx, int dy) { ::InflateRect(this, -dx, -dy); }
  void DeflateRect(SIZE size) { ::InflateRect(this, -size.cx, -size.cy); }
  void DeflateRect(const RECT* amounts) {
    DeflateRect(amounts->left, amounts->top, amounts->right, amounts->bottom);
  }
  // Negates all four amounts and reuses the four-argument InflateRect, so a negative deflate grows
  // the rectangle.
  void DeflateRect(int l, int t, int r, int b) { InflateRect(-l, -t, -r, -b); }

  void OffsetRect(int dx, int dy) { ::OffsetRect(this, dx, dy); }
  void OffsetRect(POINT point) { ::OffsetRect(this, point.x, point.y); }
  void OffsetRect(SIZE size) { ::OffsetRect(this, size.cx, size.cy); }
  VEX_EXPORT void NormalizeRect();

  BOOL IntersectRect(const RECT* a, const RECT* b) { return ::IntersectRect(this, a, b); }
  BOOL UnionRect(const RECT* a, const RECT* b) { return ::UnionRect(this, a, b); }

  // These conversions let a CRect be passed straight to the free functions and to any API taking
  // LPRECT or LPCRECT.
  operator LPRECT() { return this; }
  operator LPCRECT() const { return this; }

  CRect& operator=(const RECT& rect) {
    RECT::operator=(rect);
    return *this;
  }
  // EqualRect compares field by field, so two empty rectangles at different places are unequal
  // here too.
  bool operator==(const RECT& rect) const { return ::EqualRect(this, &rect) != FALSE; }
  bool operator!=(const RECT& rect) const { return !(*this == rect); }

  CRect& operator+=(POINT point) {
    OffsetRect(point);
    return *this;
  }
  CRect& operator-=(POINT point) {
    OffsetRect(-point.x, -point.y);
    return *this;
  }
  CRect& operator+=(SIZE size) {
    OffsetRect(size);
    return *this;
  }
  CRect& operator-=(SIZE size) {
    OffsetRect(-size.cx, -size.cy);
    return *this;
  }
  // IntersectRect builds its result before writing dest, so passing this as both dest and source
  // works; without overlap this becomes {0, 0, 0, 0}.
  CRect& operator&=(const RECT& rect) {
    ::IntersectRect(this, this, &rect);
    return *this;
  }
  // An empty operand is ignored; if both are empty this becomes {0, 0, 0, 0}.
  CRect& operator|=(const RECT& rect) {
    ::UnionRect(this, this, &rect);
    return *this;
  }

  // Each binary operator copies this and applies the compound form to the copy, leaving the
  // original unchanged.
  CRect operator+(POINT point) const { return CRect(*this) += point; }
  CRect operator-(POINT point) const { return CRect(*this) -= point; }
  CRect operator+(SIZE size) const { return CRect(*this) += size; }
  CRect operator-(SIZE size) const { return CRect(*this) -= size; }
  // {0, 0, 10, 10} & {5, 5, 20, 20} gives {5, 5, 10, 10}.
  CRect operator&(const RECT& rect) const { return CRect(*this) &= rect; }
  CRect operator|(const RECT& rect) const { return CRect(*this) |= rect; }
};

// The corner views rely on a point having the layout of two neighbouring rectangle fields.
static_assert(sizeof(CPoint) == 2 * sizeof(LONG) && sizeof(CRect) == 4 * sizeof(LONG));

// CPoint(5, 7) - POINT{2, 3} gives CSize(3, 4).
inline CSize CPoint::operator-(POINT point) const {
  return CSize(x - point.x, y - point.y);
}
inline CRect CPoint::operator+(const RECT* rect) const {
  return CRect(rect) + *this;
}
// The rectangle is moved by minus this point: CPoint(1, 1) - {2, 2, 4, 4} gives {1, 1, 3, 3}.
inline CRect CPoint::operator-(const RECT* rect) const {
  return CRect(rect) - *this;
}
inline CRect CSize::operator+(const RECT* rect) const {
  return CRect(rect) + *this;
}
// As for points, the rectangle is moved by the negated size, not subtracted from it.
inline CRect CSize::operator-(const RECT* rect) const {
  return CRect(rect) - *this;
}
