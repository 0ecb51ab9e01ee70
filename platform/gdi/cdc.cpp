// CDC and CMetaFileDC: the members that do more than pass a call on.
#include "platform/base/codepage.h"
#include "platform/gdi/afxgdi.h"
#include "platform/gdi/device.h"

// The destructor deletes a context that is still attached; DeleteDC does the same on request and
// returns FALSE when nothing is attached.
CDC::~CDC() {
  if (m_hDC) ::DeleteDC(Detach());
}

// A null CDC pointer passes a null HDC; the CreateCompatibleDC in dc.cpp ignores its argument
// either way.
BOOL CDC::CreateCompatibleDC(CDC* dc) { return Attach(::CreateCompatibleDC(dc ? dc->m_hDC : nullptr)); }

BOOL CDC::DeleteDC() {
  if (!m_hDC) return FALSE;
  return ::DeleteDC(Detach());
}

CPoint CDC::SetViewportOrg(int x, int y) {
  // previous starts at (0, 0), so on an unknown handle the call leaves it untouched and the method
  // returns (0, 0). The other origin and position members below work the same way.
  POINT previous{0, 0};
  ::SetViewportOrgEx(m_hDC, x, y, &previous);
  return previous;
}

// The point returned is the origin as it was before the offset was applied.
CPoint CDC::OffsetViewportOrg(int dx, int dy) {
  POINT previous{0, 0};
  ::OffsetViewportOrgEx(m_hDC, dx, dy, &previous);
  return previous;
}

CPoint CDC::GetViewportOrg() const {
  POINT origin{0, 0};
  ::GetViewportOrgEx(m_hDC, &origin);
  return origin;
}

CPoint CDC::SetWindowOrg(int x, int y) {
  POINT previous{0, 0};
  ::SetWindowOrgEx(m_hDC, x, y, &previous);
  return previous;
}

CPoint CDC::GetWindowOrg() const {
  POINT origin{0, 0};
  ::GetWindowOrgEx(m_hDC, &origin);
  return origin;
}

CPoint CDC::MoveTo(int x, int y) {
  POINT previous{0, 0};
  ::MoveToEx(m_hDC, x, y, &previous);
  return previous;
}

CPoint CDC::GetCurrentPosition() const {
  POINT position{0, 0};
  ::GetCurrentPositionEx(m_hDC, &position);
  return position;
}

// MFC fills with an opaque, empty ExtTextOut, so the background colour stays changed.
void CDC::FillSolidRect(LPCRECT rect, COLORREF color) {
  // An unknown handle or a null rectangle draws nothing, and the background colour is left
  // unchanged.
  gdi::DeviceContext* dc = gdi::FindDC(m_hDC);
  if (!dc || !rect) return;
  // The scope reports the SetBkColor and ExtTextOut below to the back end as one FillSolidRect,
  // from BeginComposite here to EndComposite when the scope ends.
  gdi::CompositeScope scope(*dc, "FillSolidRect", gdi::FormatRect(*rect) + "," + gdi::FormatColor(color));
  ::SetBkColor(m_hDC, color);
  ::ExtTextOut(m_hDC, 0, 0, ETO_OPAQUE, rect, nullptr, 0, nullptr);
}

void CDC::FillSolidRect(int x, int y, int cx, int cy, COLORREF color) {
  // cx and cy are extents: (10, 20, 5, 3) fills the rectangle 10,20 to 15,23.
  RECT rect{x, y, x + cx, y + cy};
  FillSolidRect(&rect, color);
}

void CDC::Draw3dRect(LPCRECT rect, COLORREF topLeft, COLORREF bottomRight) {
  // The rectangle is turned into an origin plus extents and is dereferenced without a check, so it
  // must not be null.
  Draw3dRect(rect->left, rect->top, rect->right - rect->left, rect->bottom - rect->top, topLeft, bottomRight);
}

void CDC::Draw3dRect(int x, int y, int cx, int cy, COLORREF topLeft, COLORREF bottomRight) {
  gdi::DeviceContext* dc = gdi::FindDC(m_hDC);
  if (!dc) return;
  // Each of the four fills opens its own FillSolidRect scope inside this one, so compositeDepth is
  // one higher while they run.
  gdi::CompositeScope scope(*dc, "Draw3dRect",
                            gdi::FormatRect(RECT{x, y, x + cx, y + cy}) + "," + gdi::FormatColor(topLeft) + "," +
                                gdi::FormatColor(bottomRight));
  // Example with x = 0, y = 0, cx = 10 and cy = 5: the top edge is (0, 0, 9, 1) and the left edge
  // is (0, 0, 1, 4) in topLeft. The last two calls pass a negative extent, giving (10, 0, 9, 5)
  // and (0, 5, 10, 4) in bottomRight.
  FillSolidRect(x, y, cx - 1, 1, topLeft);
  FillSolidRect(x, y, 1, cy - 1, topLeft);
  FillSolidRect(x + cx, y, -1, cy, bottomRight);
  FillSolidRect(x, y + cy, cx, -1, bottomRight);
}

CSize CDC::GetTextExtent(LPCTSTR text, int count) const {
  SIZE size{0, 0};
  ::GetTextExtentPoint32(m_hAttribDC, text, count, &size);
  return size;
}

int CDC::GetTextFace(CString& faceName) const {
  // The buffer is zero-filled, so faceName gets a terminated string even when the call writes
  // nothing; n is returned as the call gave it.
  char buffer[LF_FACESIZE] = {};
  int n = ::GetTextFace(m_hDC, LF_FACESIZE, buffer);
  faceName = buffer;
  return n;
}

BOOL CMetaFileDC::CreateEnhanced(CDC* reference, LPCTSTR fileName, LPCRECT bounds, LPCTSTR description) {
  // A null reference passes a null HDC; the new metafile context becomes the attached one.
  return Attach(::CreateEnhMetaFile(reference ? reference->m_hDC : nullptr, fileName, bounds, description));
}

HENHMETAFILE CMetaFileDC::CloseEnhanced() {
  // The handle is detached and passed to CloseEnhMetaFile rather than DeleteDC. With nothing
  // attached, the result is null.
  if (!m_hDC) return nullptr;
  return ::CloseEnhMetaFile(Detach());
}
