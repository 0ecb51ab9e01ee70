// CToolTip2: the 2D control's tooltip box.
#include "graph2d/Vistral2DCtrl.h"
#include "platform/ui/afxwin.h"

BEGIN_MESSAGE_MAP(CToolTip2, CWnd)
ON_WM_PAINT()
END_MESSAGE_MAP()

CToolTip2::~CToolTip2() {
  if (m_hWnd != nullptr) DestroyWindow();
}

BOOL CToolTip2::CreateTip(CWnd* parent) {
  m_pParent = parent;
  // The font is created only once, so a later CreateTip reuses it.
  if (m_Font.m_hObject == nullptr)
    m_Font.CreateFont(15, 0, 0, 0, 400, 0, 0, 0, 0, 0, 0, 0, 0, "MS Sans Serif");
  // An owned popup: placed in screen coordinates, never activated, gone with its owner.
  return CreateEx(0, nullptr, nullptr, WS_POPUP | WS_CHILD | WS_CLIPSIBLINGS, CRect(0, 0, 0, 0),
                  parent, 0);
}

void CToolTip2::SetText(LPCTSTR text) {
  m_Text = text;
  m_Text.TrimRight(' ');
}

BOOL CToolTip2::ShowAt(CPoint screenPoint) {
  // While the tip is shown, ShowAt returns FALSE without moving it; Hide must run first.
  if (m_Text.IsEmpty() || m_bShown) return FALSE;
  m_Anchor = screenPoint;
  m_bShown = TRUE;
  PaintTip(screenPoint);
  return TRUE;
}

void CToolTip2::Hide() {
  if (m_hWnd != nullptr) ShowWindow(SW_HIDE);
  m_bShown = FALSE;
}

void CToolTip2::PaintTip(CPoint anchor) {
  if (m_hWnd == nullptr) return;
  CClientDC dc(this);
  CFont* oldFont = dc.SelectObject(&m_Font);
  CSize extent = dc.GetTextExtent(m_Text);
  CPoint size(extent.cx, extent.cy);
  // The extent is measured in logical units and converted to device pixels, which the window size
  // needs.
  dc.LPtoDP(&size);
  // The box is 7 wider and 2 taller than the text, which is drawn at (3, 1); for example, 60 by 13
  // text gives a 67 by 15 box.
  const int w = size.x + 7;
  const int h = size.y + 2;
  dc.SetBkMode(TRANSPARENT);
  CBrush fill(GetSysColor(COLOR_INFOBK));
  CPen frame(PS_SOLID, 0, RGB(0, 0, 0));
  CBrush* oldBrush = dc.SelectObject(&fill);
  CPen* oldPen = dc.SelectObject(&frame);
  dc.Rectangle(0, 0, w, h);
  dc.SetTextColor(GetSysColor(COLOR_INFOTEXT));
  dc.SetTextAlign(TA_LEFT | TA_TOP);
  dc.TextOut(3, 1, m_Text);
  // Placing the window again where it already shows would only ask for another paint.
  CRect placed;
  GetWindowRect(&placed);
  // The top lies the text height minus 1 above the anchor, with the left edge 1 to its right. For
  // example, anchor (100, 200) and text 13 high place the box at left 101, top 188.
  const CRect wanted(anchor.x + 1, anchor.y - size.y + 1, anchor.x + 1 + w, anchor.y - size.y + 1 + h);
  if (placed != wanted || !IsWindowVisible())
    SetWindowPos(nullptr, wanted.left, wanted.top, w, h,
                 SWP_NOACTIVATE | SWP_SHOWWINDOW | SWP_NOOWNERZORDER);
  // The device's first objects go back before the local brush and pen are destroyed on return.
  dc.SelectObject(oldFont);
  dc.SelectObject(oldBrush);
  dc.SelectObject(oldPen);
}

void CToolTip2::OnPaint() {
  {
    // The inner scope ends the CPaintDC, so the update region is validated before PaintTip draws
    // through its own client device.
    CPaintDC validate(this);
  }
  PaintTip(m_Anchor);
}
