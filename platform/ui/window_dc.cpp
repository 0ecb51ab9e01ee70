// CPaintDC, CClientDC, CWindowDC, and the DC and font members of CWnd.
#include "platform/ui/window_dc.h"

#include "platform/ui/wnd.h"

namespace {

HWND HandleOf(const CWnd* wnd) {
  return wnd != nullptr ? wnd->m_hWnd : nullptr;
}

}  // namespace

// Member initialisation sets m_hWnd before the body runs, so BeginPaint uses it and fills m_ps,
// which the destructor later passes to EndPaint.
CPaintDC::CPaintDC(CWnd* wnd) : m_hWnd(HandleOf(wnd)) {
  Attach(::BeginPaint(m_hWnd, &m_ps));
}

CPaintDC::~CPaintDC() {
  // Detach first, so the object no longer refers to the handle once EndPaint has ended the paint.
  Detach();
  ::EndPaint(m_hWnd, &m_ps);
}

CClientDC::CClientDC(CWnd* wnd) : m_hWnd(HandleOf(wnd)) {
  Attach(::GetDC(m_hWnd));
}

// Detach returns the handle, so it goes back to the same window it was taken from.
CClientDC::~CClientDC() {
  ::ReleaseDC(m_hWnd, Detach());
}

CWindowDC::CWindowDC(CWnd* wnd) : m_hWnd(HandleOf(wnd)) {
  Attach(::GetWindowDC(m_hWnd));
}

CWindowDC::~CWindowDC() {
  ::ReleaseDC(m_hWnd, Detach());
}

CDC* CWnd::GetDC() {
  return CDC::FromHandle(::GetDC(m_hWnd));
}

CDC* CWnd::GetWindowDC() {
  return CDC::FromHandle(::GetWindowDC(m_hWnd));
}

// With a null dc nothing is released and 0 comes back.
int CWnd::ReleaseDC(CDC* dc) {
  return dc != nullptr ? ::ReleaseDC(m_hWnd, dc->m_hDC) : 0;
}

CDC* CWnd::BeginPaint(LPPAINTSTRUCT paint) {
  return CDC::FromHandle(::BeginPaint(m_hWnd, paint));
}

void CWnd::EndPaint(LPPAINTSTRUCT paint) {
  ::EndPaint(m_hWnd, paint);
}

void CWnd::SetFont(CFont* font, BOOL redraw) {
  // A null font sends a null handle, and redraw travels in the low word of lParam.
  SendMessage(WM_SETFONT, reinterpret_cast<WPARAM>(font != nullptr ? font->m_hObject : nullptr),
              MAKELPARAM(redraw, 0));
}

CFont* CWnd::GetFont() const {
  return CFont::FromHandle(reinterpret_cast<HFONT>(SendMessage(WM_GETFONT)));
}

void CWnd::OnNcPaint() {
  Default();
}

BOOL CWnd::OnNcActivate(BOOL) {
  return static_cast<BOOL>(Default());
}

HBRUSH CWnd::OnCtlColor(CDC*, CWnd*, UINT) {
  return reinterpret_cast<HBRUSH>(Default());
}
