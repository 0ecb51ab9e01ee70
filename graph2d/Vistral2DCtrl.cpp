// CVistral2DCtrl: construction and destruction, the window, the control base's calls, the
// switches and the recorder.
#include "graph2d/Vistral2DCtrl.h"

#include <cstdarg>

#include "graph2d/Drawable.h"
#include "graph2d/Vistral2DIds.h"
#include "platform/ui/winuser.h"

BEGIN_MESSAGE_MAP(CVistral2DCtrl, CWnd)
  ON_WM_PAINT()
  ON_WM_ERASEBKGND()
END_MESSAGE_MAP()

namespace {

const IID kDispatchIid = vistral2d::kDispatchIid;
const IID kEventsIid = vistral2d::kEventsIid;

}  // namespace

CVistral2DCtrl::CVistral2DCtrl() {
  InitializeIIDs(&kDispatchIid, &kEventsIid);
  m_UIDIndex.InitHashTable(1023);
  m_UIDCursors.InitHashTable(17);
  m_pTitle = new CDText;
  m_pDragAttributes = new CDAttributes(0, 0, 3, FALSE);
}

CVistral2DCtrl::~CVistral2DCtrl() {
  if (m_hWnd != nullptr) DestroyWindow();
  DeleteDrawing();
  delete m_pTitle;
  delete m_pDragAttributes;
}

BOOL CVistral2DCtrl::CreateControl(CWnd* parent, const RECT& rect, UINT id) {
  const CRect requested(rect);
  m_Viewport.SetRect(1, 1, requested.Width() - 2, requested.Height() - 2);
  FitView();
  m_RectInContainer = requested;
  const DWORD style = parent != nullptr ? WS_CHILD | WS_VISIBLE : WS_POPUP | WS_VISIBLE;
  return CreateEx(0, nullptr, "Vistral2D", style, rect, parent, id);
}

// ---- The control base's calls ------------------------------------------------------------

void CVistral2DCtrl::InvalidateControl(const RECT* rect, BOOL bErase) {
  if (m_hWnd != nullptr) InvalidateRect(rect, bErase);
}

void CVistral2DCtrl::GetRectInContainer(LPRECT rect) {
  if (m_hWnd != nullptr) {
    CRect window;
    GetWindowRect(&window);
    if (CWnd* parent = GetParent()) parent->ScreenToClient(&window);
    m_RectInContainer = window;
  }
  *rect = m_RectInContainer;
}

void CVistral2DCtrl::SetRectInContainer(LPCRECT rect) {
  m_RectInContainer = *rect;
  if (m_hWnd != nullptr) MoveWindow(rect, TRUE);
}

void CVistral2DCtrl::RepaintNow() {
  if (m_hWnd == nullptr) return;
  InvalidateRect(nullptr, FALSE);
  UpdateWindow();
}

HDC CVistral2DCtrl::GetMeasureDC() { return ::GetDC(m_hWnd); }

void CVistral2DCtrl::ReleaseMeasureDC(HDC dc) { ::ReleaseDC(m_hWnd, dc); }

// ---- Window ------------------------------------------------------------------------------

void CVistral2DCtrl::OnPaint() {
  PAINTSTRUCT paint;
  HDC hdc = ::BeginPaint(m_hWnd, &paint);
  if (hdc != nullptr) {
    CDC dc;
    dc.Attach(hdc);
    CRect bounds;
    GetClientRect(&bounds);
    OnDraw(&dc, bounds, CRect(paint.rcPaint));
    dc.Detach();
  }
  ::EndPaint(m_hWnd, &paint);
}

BOOL CVistral2DCtrl::OnEraseBkgnd(CDC*) {
  // The paint covers every pixel from its off-screen copy.
  return TRUE;
}

// ---- Switches and recorder ---------------------------------------------------------------

void CVistral2DCtrl::EnableScripting(BOOL bEnable) {
  m_bScripting = bEnable;
  if (!bEnable) m_Script.Clear();
}

void CVistral2DCtrl::EnablePanZoom(BOOL b) {
  m_bPanZoom = b;
  m_bPanning = FALSE;
}

void CVistral2DCtrl::Record(LPCTSTR format, ...) {
  if (!m_bScripting) return;
  va_list args;
  va_start(args, format);
  m_Script.AddBlockV(format, args);
  va_end(args);
}

void CVistral2DCtrl::ClearContextMenu() {
  LONG key = 0;
  CContextMenuEntry* entry = nullptr;
  for (POSITION pos = m_ContextMenu.GetStartPosition(); pos != nullptr;) {
    m_ContextMenu.GetNextAssoc(pos, key, entry);
    delete entry;
  }
  m_ContextMenu.RemoveAll();
}
