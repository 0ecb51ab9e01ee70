// CVistral2DCtrl: construction and destruction, the window, the control base's calls, the
// switches and the recorder.
#include "graph2d/Vistral2DCtrl.h"

#include <cstdarg>

#include "graph2d/Drawable.h"
#include "graph2d/Vistral2DIds.h"
#include "platform/ui/winuser.h"

BEGIN_MESSAGE_MAP(CVistral2DCtrl, COleControl)
ON_WM_ERASEBKGND()
ON_WM_CREATE()
ON_WM_DESTROY()
ON_WM_LBUTTONDOWN()
ON_WM_LBUTTONUP()
ON_WM_MBUTTONDOWN()
ON_WM_MBUTTONUP()
ON_WM_MBUTTONDBLCLK()
ON_WM_MOUSEWHEEL()
ON_WM_MOUSEMOVE()
ON_WM_SETCURSOR()
ON_WM_KILLFOCUS()
ON_WM_NCMOUSEMOVE()
ON_WM_TIMER()
ON_WM_CONTEXTMENU()
ON_OLEVERB(AFX_IDS_VERB_EDIT, OnEdit)
ON_OLEVERB(AFX_IDS_VERB_PROPERTIES, OnProperties)
END_MESSAGE_MAP()

namespace {

const IID kDispatchIid = vistral2d::kDispatchIid;
const IID kEventsIid = vistral2d::kEventsIid;

}  // namespace

CVistral2DCtrl::CVistral2DCtrl() {
  InitializeIIDs(&kDispatchIid, &kEventsIid);
  SetInitialSize(200, 200);
  m_UIDIndex.InitHashTable(1023);
  m_UIDCursors.InitHashTable(17);
  m_pTitle = new CDText;
  m_pDragAttributes = new CDAttributes(0, 0, 3, FALSE);
  LoadCursors();
  m_RestClock = ::GetMessageTime();
}

CVistral2DCtrl::~CVistral2DCtrl() {
  // The window goes first, while the members its messages use are alive.
  if (m_hWnd != nullptr) DestroyWindow();
  DeleteDrawing();
  delete m_pTitle;
  delete m_pDragAttributes;
}

BOOL CVistral2DCtrl::CreateControl(CWnd* parent, const RECT& rect, UINT id) {
  m_RectInContainer = rect;
  if (parent != nullptr) return CreateControlWindow(parent->m_hWnd, CRect(rect), id, WS_VISIBLE);
  // A top-level window of its own, for showing the control without a container.
  return CreateEx(0, nullptr, "Vistral2D", WS_POPUP | WS_VISIBLE, rect, nullptr, id);
}

BOOL CVistral2DCtrl::PreCreateWindow(CREATESTRUCT& cs) {
  m_Viewport.SetRect(1, 1, cs.cx - 2, cs.cy - 2);
  FitView();
  return COleControl::PreCreateWindow(cs);
}

DWORD CVistral2DCtrl::GetControlFlags() {
  return COleControl::GetControlFlags() | pointerInactive | noFlickerActivate;
}

void CVistral2DCtrl::DoPropExchange(CPropExchange* px) {
  ExchangeVersion(px, vistral2d::kVersion);
  COleControl::DoPropExchange(px);
}

// ---- The control base's calls ------------------------------------------------------------

void CVistral2DCtrl::InvalidateControl(const RECT* rect, BOOL bErase) {
  COleControl::InvalidateControl(rect, bErase);
}

void CVistral2DCtrl::GetRectInContainer(LPRECT rect) {
  // Without a window the last rectangle given stands.
  COleControl::GetRectInContainer(&m_RectInContainer);
  *rect = m_RectInContainer;
}

void CVistral2DCtrl::SetRectInContainer(LPCRECT rect) {
  m_RectInContainer = *rect;
  COleControl::SetRectInContainer(rect);
}

void CVistral2DCtrl::RepaintNow() {
  if (m_hWnd == nullptr) return;
  InvalidateRect(nullptr, FALSE);
  UpdateWindow();
}

HDC CVistral2DCtrl::GetMeasureDC() {
  return ::GetDC(m_hWnd);
}

void CVistral2DCtrl::ReleaseMeasureDC(HDC dc) {
  ::ReleaseDC(m_hWnd, dc);
}

// ---- Window ------------------------------------------------------------------------------

BOOL CVistral2DCtrl::OnEraseBkgnd(CDC*) {
  // The paint covers every pixel from its off-screen copy.
  return TRUE;
}

// ---- Switches and recorder ---------------------------------------------------------------

void CVistral2DCtrl::EnableScripting(BOOL bEnable) {
  m_bScripting = bEnable;
  if (!bEnable) m_Script.Clear();
}

void CVistral2DCtrl::Record(LPCTSTR format, ...) {
  if (!m_bScripting) return;
  va_list args;
  va_start(args, format);
  m_Script.AddBlockV(format, args);
  va_end(args);
}
