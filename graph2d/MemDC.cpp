#include "graph2d/MemDC.h"

CMemDC::CMemDC(CDC* pDC, const CRect& rect)
    : m_pDC(pDC), m_rect(rect), m_bMemDC(pDC->GetDeviceCaps(TECHNOLOGY) != DT_METAFILE) {
  if (!m_bMemDC) {
    m_hDC = pDC->m_hDC;
    m_hAttribDC = pDC->m_hAttribDC;
    // The objects selected while painting must not stay with the caller's device.
    m_saved = SaveDC();
    return;
  }
  CreateCompatibleDC(pDC);
  m_bitmap.CreateCompatibleBitmap(pDC, rect.Width(), rect.Height());
  m_oldBitmap = SelectObject(&m_bitmap);
  // Logical coordinates stay those of the paint device.
  SetWindowOrg(rect.left, rect.top);
}

CMemDC::~CMemDC() {
  if (!m_bMemDC) {
    RestoreDC(m_saved);
    m_hDC = nullptr;
    m_hAttribDC = nullptr;
    return;
  }
  m_pDC->BitBlt(m_rect.left, m_rect.top, m_rect.Width(), m_rect.Height(), this, m_rect.left, m_rect.top,
                SRCCOPY);
  SelectObject(m_oldBitmap);
  DeleteDC();
  m_bitmap.DeleteObject();
}
