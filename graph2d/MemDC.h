// CMemDC: an off-screen drawing device over a paint device; its destructor copies the picture to
// the paint device in one step, so a paint never shows half-drawn layers.
#pragma once

#include "platform/base/afx.h"
#include "platform/gdi/afxgdi.h"

class CMemDC : public CDC {
 public:
  CMemDC(CDC* pDC, const CRect& rect);
  ~CMemDC() override;
  CMemDC(const CMemDC&) = delete;
  CMemDC& operator=(const CMemDC&) = delete;

  // FALSE when drawing goes straight to the paint device: a device that keeps calls rather than
  // pixels (a metafile or a recording) gains nothing from a copy, as MFC's printing case.
  BOOL IsBuffered() const { return m_bMemDC; }

 private:
  CBitmap m_bitmap;
  CBitmap* m_oldBitmap = nullptr;
  CDC* m_pDC;
  CRect m_rect;
  BOOL m_bMemDC;
  int m_saved = 0;
};
