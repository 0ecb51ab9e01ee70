// CBkDialogST: the background bitmap and the transparent statics over it.
#include "outside/buttonst/BkDialogST.h"

// Only erasing the background and the colouring of controls are handled here; every other message
// goes to CDialog.
BEGIN_MESSAGE_MAP(CBkDialogST, CDialog)
  ON_WM_ERASEBKGND()
  ON_WM_CTLCOLOR()
END_MESSAGE_MAP()

CBkDialogST::CBkDialogST(UINT templateId, CWnd* parent) : CDialog(templateId, parent) {}

// Releases the GDI bitmap the dialog still holds when it is destroyed.
CBkDialogST::~CBkDialogST() { FreeBitmap(); }

// It may be called with no bitmap loaded. It resets the size too, so a failed SetBitmap leaves
// neither an old picture nor an old size behind.
void CBkDialogST::FreeBitmap() {
  if (m_bitmap != nullptr) ::DeleteObject(m_bitmap);
  m_bitmap = nullptr;
  m_size = CSize();
}

DWORD CBkDialogST::SetBitmap(UINT id) {
  FreeBitmap();
  // The sizes 0, 0 keep the resource's own dimensions. A missing id yields null; the previous
  // picture is already freed by then.
  m_bitmap = static_cast<HBITMAP>(::LoadImage(::AfxGetResourceHandle(), MAKEINTRESOURCE(id),
                                              IMAGE_BITMAP, 0, 0, LR_DEFAULTCOLOR));
  if (m_bitmap == nullptr) return BKDLGST_INVALIDRESOURCE;
  BITMAP info{};
  ::GetObject(m_bitmap, sizeof info, &info);
  m_size = CSize(info.bmWidth, info.bmHeight);
  // Before the window exists there is nothing to invalidate; the first erase paints the new
  // picture anyway.
  if (m_hWnd != nullptr) Invalidate();
  return BKDLGST_OK;
}

DWORD CBkDialogST::SetMode(BYTE mode, BOOL repaint) {
  // Centre is the only mode drawn, so any other value is refused and the current mode stays.
  if (mode != BKDLGST_MODE_CENTER) return BKDLGST_INVALIDMODE;
  m_mode = mode;
  if (repaint && m_hWnd != nullptr) Invalidate();
  return BKDLGST_OK;
}

void CBkDialogST::PaintBackground(CDC* dc, CPoint origin, const CRect& area) {
  dc->FillSolidRect(&area, ::GetSysColor(COLOR_BTNFACE));
  if (m_bitmap == nullptr) return;
  CRect client;
  GetClientRect(&client);
  // Example: a client area 400 wide and a bitmap 100 wide give x = 150. For a static whose
  // origin.x is 160, at.x is -10, so the static's DC shows the slice of the picture under it.
  const CPoint at((client.Width() - m_size.cx) / 2 - origin.x,
                  (client.Height() - m_size.cy) / 2 - origin.y);
  CDC memory;
  if (!memory.CreateCompatibleDC(dc)) return;
  // The previous object is put back so the bitmap does not stay selected into the memory DC.
  const HGDIOBJ previous = memory.SelectObject(m_bitmap);
  dc->BitBlt(at.x, at.y, m_size.cx, m_size.cy, &memory, 0, 0, SRCCOPY);
  memory.SelectObject(previous);
}

BOOL CBkDialogST::OnEraseBkgnd(CDC* dc) {
  CRect client;
  GetClientRect(&client);
  PaintBackground(dc, CPoint(0, 0), client);
  // TRUE reports the background as erased, so Windows does not fill it again.
  return TRUE;
}

HBRUSH CBkDialogST::OnCtlColor(CDC* dc, CWnd* wnd, UINT ctlColor) {
  if (ctlColor != CTLCOLOR_STATIC || wnd == nullptr)
    return CDialog::OnCtlColor(dc, wnd, ctlColor);
  // The static paints alone when its text changes, so it gets the picture under it here and
  // keeps it: its text goes over it without a background.
  CRect place;
  wnd->GetWindowRect(&place);
  ScreenToClient(&place);
  // The static's DC has its origin at the static's top-left corner, so the area starts at (0, 0)
  // and spans the static's own size.
  PaintBackground(dc, place.TopLeft(), CRect(0, 0, place.Width(), place.Height()));
  dc->SetBkMode(TRANSPARENT);
  dc->SetTextColor(::GetSysColor(COLOR_BTNTEXT));
  // The null brush stops the static from filling its background over the picture just painted.
  return static_cast<HBRUSH>(::GetStockObject(NULL_BRUSH));
}
