/*
 * Implements the pixel-reading test canvas: the constructor selects a new bitmap into a memory DC
 * and paints it with the background, and the destructor puts the DC's previous bitmap back before
 * deleting both.
 */
#include "canvas.h"

#include <algorithm>

Canvas::Canvas(int width, int height, COLORREF background) : m_width(width), m_height(height) {
  m_dc = CreateCompatibleDC(nullptr);
  m_bitmap = CreateCompatibleBitmap(m_dc, width, height);
  m_old = SelectObject(m_dc, m_bitmap);
  HBRUSH brush = CreateSolidBrush(background);
  RECT all{0, 0, width, height};
  FillRect(m_dc, &all, brush);
  DeleteObject(brush);
}

Canvas::~Canvas() {
  SelectObject(m_dc, m_old);
  DeleteObject(m_bitmap);
  DeleteDC(m_dc);
}

int Canvas::CountOther(const RECT& area, COLORREF color) const {
  int count = 0;
  // Rows and columns run from the area's top-left up to, but not including, its right and bottom
  // edges.
  for (int y = area.top; y < area.bottom; ++y)
    for (int x = area.left; x < area.right; ++x)
      if (At(x, y) != color) ++count;
  return count;
}

RECT Canvas::InkBox(COLORREF color) const {
  // The box starts inverted so the first differing pixel sets all four sides; with no such pixel
  // it comes back as {width, height, 0, 0}, right below left. A lone pixel at (3, 5) gives {3, 5,
  // 4, 6}.
  RECT box{m_width, m_height, 0, 0};
  for (int y = 0; y < m_height; ++y)
    for (int x = 0; x < m_width; ++x)
      if (At(x, y) != color) {
        box.left = std::min<LONG>(box.left, x);
        box.top = std::min<LONG>(box.top, y);
        box.right = std::max<LONG>(box.right, x + 1);
        box.bottom = std::max<LONG>(box.bottom, y + 1);
      }
  return box;
}

void WithObjects(HDC dc, HPEN pen, HBRUSH brush, const std::function<void()>& draw) {
  HGDIOBJ oldPen = SelectObject(dc, pen);
  HGDIOBJ oldBrush = SelectObject(dc, brush);
  draw();
  // The earlier pen and brush go back in first, so the two handed in are no longer selected when
  // they are deleted; the caller gives up both.
  SelectObject(dc, oldPen);
  SelectObject(dc, oldBrush);
  DeleteObject(pen);
  DeleteObject(brush);
}
