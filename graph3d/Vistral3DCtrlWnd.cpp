// CVistral3DCtrl: the window's messages, the control's rectangle in its container and the keys
// the container passes on.
#include "graph3d/Vistral3DCtrl.h"
#include "graph3d/Vistral3DIds.h"
#include "platform/ui/window_dc.h"

BEGIN_MESSAGE_MAP(CVistral3DCtrl, COleControl)
ON_WM_CREATE()
ON_WM_DESTROY()
ON_WM_SIZE()
ON_WM_ERASEBKGND()
ON_WM_LBUTTONDOWN()
ON_WM_LBUTTONUP()
ON_WM_LBUTTONDBLCLK()
ON_WM_MBUTTONDOWN()
ON_WM_MBUTTONUP()
ON_WM_MBUTTONDBLCLK()
ON_WM_MOUSEMOVE()
ON_WM_MOUSEWHEEL()
ON_WM_SETCURSOR()
ON_WM_CONTEXTMENU()
ON_OLEVERB(AFX_IDS_VERB_EDIT, OnEdit)
ON_OLEVERB(AFX_IDS_VERB_PROPERTIES, OnProperties)
END_MESSAGE_MAP()

BOOL CVistral3DCtrl::CreateControl(CWnd* parent, const RECT& rect, UINT id) {
  if (parent != nullptr) return CreateControlWindow(parent->m_hWnd, CRect(rect), id, WS_VISIBLE);
  // A top-level window of its own, for showing the control without a container.
  return CreateEx(0, nullptr, "Vistral3D", WS_POPUP | WS_VISIBLE, rect, nullptr, id);
}

void CVistral3DCtrl::DoPropExchange(CPropExchange* px) {
  ExchangeVersion(px, vistral3d::kVersion);
  COleControl::DoPropExchange(px);
}

DWORD CVistral3DCtrl::GetControlFlags() {
  return COleControl::GetControlFlags() | noFlickerActivate;
}

CSize CVistral3DCtrl::GetClientSize() const {
  if (m_hWnd == nullptr) return m_LastPaintRect.Size();
  CRect client;
  GetClientRect(&client);
  return client.Size();
}

// ---- Window messages -----------------------------------------------------------------------

int CVistral3DCtrl::OnCreate(LPCREATESTRUCT cs) {
  if (COleControl::OnCreate(cs) == -1) return -1;
  SetupOpenGL(new CClientDC(this));
  InvalidateControl();
  return 0;
}

void CVistral3DCtrl::OnDestroy() {
  TeardownOpenGL();
  COleControl::OnDestroy();
}

// A window DC covers the client area it was made for, and the context's buffer has the DC's
// size. A new DC with the same format gives the next frame a buffer of the new size; the old DC
// goes first, so that a top-level window's surface can follow the size too.
void CVistral3DCtrl::OnSize(UINT type, int cx, int cy) {
  COleControl::OnSize(type, cx, cy);
  if (m_pDC == nullptr || m_hRC == nullptr) return;
  const int format = GetPixelFormat(m_pDC->m_hDC);
  PIXELFORMATDESCRIPTOR pfd{};
  DescribePixelFormat(m_pDC->m_hDC, format, sizeof pfd, &pfd);
  delete m_pDC;
  m_pDC = new CClientDC(this);
  // Without its format the new DC takes no context, and the control stays blank.
  SetPixelFormat(m_pDC->m_hDC, format, &pfd);
}

// The frame covers every pixel, so erasing would only flicker.
BOOL CVistral3DCtrl::OnEraseBkgnd(CDC*) {
  return TRUE;
}

void CVistral3DCtrl::OnDraw(CDC* pdc, const CRect& rcBounds, const CRect&) {
  RenderScene(pdc, rcBounds);
}

// ---- Container ------------------------------------------------------------------------------

void CVistral3DCtrl::UpdateControlRect(short x, short y, short sx, short sy) {
  const short kKeep = -1;  // 0xFFFF
  CRect rect;
  if (!GetRectInContainer(&rect)) {
    int cx = 0, cy = 0;
    GetControlSize(&cx, &cy);
    rect.SetRect(0, 0, cx, cy);
  }
  const int left = x == kKeep ? rect.left : x;
  const int top = y == kKeep ? rect.top : y;
  const int width = sx == kKeep ? rect.Width() : sx;
  const int height = sy == kKeep ? rect.Height() : sy;
  const CRect placed(left, top, left + width, top + height);
  if (!SetRectInContainer(&placed)) SetControlSize(width, height);
  InvalidateControl(nullptr, TRUE);
}

void CVistral3DCtrl::KeyPressed(short nKey) {
  m_BallController.HandleKey(nKey);
}
