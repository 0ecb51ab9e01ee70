// A memory DC with a white bitmap selected, for tests that read pixels back.
#pragma once

#include <functional>

#include "platform/gdi/gdi.h"

class Canvas {
 public:
  Canvas(int width, int height, COLORREF background = RGB(255, 255, 255));
  ~Canvas();
  Canvas(const Canvas&) = delete;
  Canvas& operator=(const Canvas&) = delete;

  HDC dc() const { return m_dc; }
  HBITMAP bitmap() const { return m_bitmap; }
  int width() const { return m_width; }
  int height() const { return m_height; }
  COLORREF At(int x, int y) const { return GetPixel(m_dc, x, y); }
  // Pixels inside area that differ from colour.
  int CountOther(const RECT& area, COLORREF color) const;
  // The smallest rectangle holding every pixel that differs from colour.
  RECT InkBox(COLORREF color) const;

 private:
  int m_width;
  int m_height;
  HDC m_dc;
  HBITMAP m_bitmap;
  HGDIOBJ m_old;
};

// Draws with a temporary pen and brush selected, then puts the previous ones back and deletes
// the two.
void WithObjects(HDC dc, HPEN pen, HBRUSH brush, const std::function<void()>& draw);
