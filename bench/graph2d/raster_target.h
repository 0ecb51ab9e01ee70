// A memory device with a bitmap of its own: the raster back end the control's paint is timed on.
#pragma once

#include "platform/gdi/afxgdi.h"

class RasterTarget {
 public:
  RasterTarget(int width, int height) : m_bounds(0, 0, width, height) {
    m_dc.CreateCompatibleDC(nullptr);
    m_bitmap.CreateCompatibleBitmap(&m_dc, width, height);
    m_old = m_dc.SelectObject(&m_bitmap);
  }
  ~RasterTarget() { m_dc.SelectObject(m_old); }

  CDC* dc() { return &m_dc; }
  const CRect& bounds() const { return m_bounds; }

 private:
  CDC m_dc;
  CBitmap m_bitmap;
  CBitmap* m_old = nullptr;
  CRect m_bounds;
};
