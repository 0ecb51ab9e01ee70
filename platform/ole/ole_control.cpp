// COleControl: its window in the container, painting through OnDraw, the control's extent and
// rectangle in the container, the ambient font, the version exchange and its lifetime.
#include "platform/ole/ole_control.h"

#include "platform/ole/control_window.h"
#include "platform/ui/window_dc.h"

// Loading with a stored version 2 yields 2, and yields defaultVersion when none is stored. Saving
// records a version and marks it present. The result is always TRUE.
BOOL CPropExchange::ExchangeVersion(DWORD& version, DWORD defaultVersion, BOOL convert) {
  if (m_bLoading) {
    version = m_bHasVersion ? m_dwVersion : defaultVersion;
  } else {
    m_dwVersion = convert ? defaultVersion : version;
    m_bHasVersion = TRUE;
  }
  return TRUE;
}

// The control's side of the private containment interface.
class COleControl::WindowInterface : public vex::ole::IControlWindow {
 public:
  // Forwards IUnknown to the owner's External* methods, so this interface shares the control's
  // reference count and identity.
  explicit WindowInterface(COleControl* owner) : m_owner(owner) {}

  HRESULT QueryInterface(REFIID iid, void** object) override {
    return m_owner->ExternalQueryInterface(iid, object);
  }
  ULONG AddRef() override { return m_owner->ExternalAddRef(); }
  ULONG Release() override { return m_owner->ExternalRelease(); }

  HRESULT CreateInContainer(HWND parent, const RECT& rect, UINT id, DWORD style, LPCTSTR text,
                            vex::ole::IControlSite* site, HWND* window) override {
    if (window == nullptr) return E_POINTER;
    *window = nullptr;
    // A control has at most one window; a second embedding fails before any state changes.
    if (parent == nullptr || m_owner->m_hWnd != nullptr) return E_UNEXPECTED;
    // Runs in the control module's state when it has an owning module, otherwise in the current
    // one.
    AFX_MANAGE_STATE(m_owner->GetOwningModule() != nullptr
                         ? AfxModuleStateOf(m_owner->GetOwningModule())
                         : AfxGetModuleState());
    // The loading exchange has no stored version, so ExchangeVersion in DoPropExchange yields the
    // default before the window is made.
    m_owner->OnResetState();
    if (!m_owner->CreateControlWindow(parent, CRect(rect), id, style, text)) return E_FAIL;
    // The site is recorded only after creation succeeds, so a failed embedding leaves no site for
    // PostNcDestroy to notify.
    m_owner->m_site = site;
    *window = m_owner->m_hWnd;
    return S_OK;
  }

 private:
  COleControl* m_owner;
};

namespace vex::ole {
const IID IID_IControlWindow = {
    0x5E1F0C2B, 0x7B3D, 0x4C55, {0x9A, 0x61, 0x0D, 0x2B, 0x8E, 0x47, 0x13, 0xC9}};
}  // namespace vex::ole

BEGIN_MESSAGE_MAP(COleControl, CWnd)
ON_WM_PAINT()
ON_WM_LBUTTONDOWN()
ON_WM_MBUTTONDOWN()
ON_WM_RBUTTONDOWN()
END_MESSAGE_MAP()

COleControl::COleControl() : m_windowInterface(std::make_unique<WindowInterface>(this)) {}

// The flag and the cleared site must come before DestroyWindow, because PostNcDestroy runs during
// it and checks both.
COleControl::~COleControl() {
  // Deleted directly (a control tested as a plain window): no site hears of it.
  m_finalRelease = true;
  m_site = nullptr;
  if (m_hWnd != nullptr) DestroyWindow();
}

BOOL COleControl::CreateControlWindow(HWND parent, const CRect& position, UINT id, DWORD style,
                                      LPCTSTR text) {
  if (m_hWnd != nullptr) return FALSE;
  CRect rect = position;
  // With an empty position and the default 100 x 50 size, a position at (10, 20) gives the window
  // (10, 20)-(110, 70).
  if (rect.IsRectEmpty()) rect = CRect(position.TopLeft(), m_size);
  // A control window is always a child of its container, so WS_CHILD is forced on and WS_POPUP is
  // removed.
  style = (style | WS_CHILD) & ~static_cast<DWORD>(WS_POPUP);
  if (!CreateEx(0, AfxRegisterWndClass(CS_DBLCLKS, ::LoadCursor(nullptr, IDC_ARROW)), text, style,
                rect.left, rect.top, rect.Width(), rect.Height(), parent,
                reinterpret_cast<HMENU>(static_cast<UINT_PTR>(id))))
    return FALSE;
  // Afterwards m_size follows the rectangle actually used.
  m_size = rect.Size();
  return TRUE;
}

LRESULT COleControl::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  // The control's messages run in its module's state, as its dispatch calls do.
  const HINSTANCE module = GetOwningModule();
  AFX_MANAGE_STATE(module != nullptr ? AfxModuleStateOf(module) : AfxGetModuleState());
  return CWnd::WindowProc(message, wParam, lParam);
}

void COleControl::OnPaint() {
  CPaintDC dc(this);
  CRect bounds;
  GetClientRect(&bounds);
  // Bounds is the whole client area, while the invalid rectangle is only what this paint cycle
  // must redraw.
  OnDraw(&dc, bounds, CRect(dc.m_ps.rcPaint));
}

void COleControl::OnLButtonDown(UINT flags, CPoint point) {
  // The focus is taken only when the control does not already have it; the base handler then runs
  // as usual.
  if (::GetFocus() != m_hWnd) SetFocus();
  CWnd::OnLButtonDown(flags, point);
}

void COleControl::OnMButtonDown(UINT flags, CPoint point) {
  if (::GetFocus() != m_hWnd) SetFocus();
  CWnd::OnMButtonDown(flags, point);
}

void COleControl::OnRButtonDown(UINT flags, CPoint point) {
  if (::GetFocus() != m_hWnd) SetFocus();
  CWnd::OnRButtonDown(flags, point);
}

void COleControl::OnDraw(CDC*, const CRect&, const CRect&) {}

void COleControl::InvalidateControl(LPCRECT rect, BOOL erase) {
  if (m_hWnd != nullptr) InvalidateRect(rect, erase);
}

void COleControl::GetClientRect(LPRECT rect) const {
  if (rect == nullptr) return;
  // Without a window, the extent comes from m_size at the origin, so sizes can be read before
  // embedding.
  if (m_hWnd != nullptr)
    CWnd::GetClientRect(rect);
  else
    *rect = CRect(0, 0, m_size.cx, m_size.cy);
}

void COleControl::SetInitialSize(int cx, int cy) {
  m_size = CSize(cx, cy);
}

void COleControl::GetControlSize(int* cx, int* cy) const {
  // The size comes through GetClientRect, so with a window it is the client size and not m_size.
  CRect client;
  GetClientRect(&client);
  if (cx != nullptr) *cx = client.Width();
  if (cy != nullptr) *cy = client.Height();
}

BOOL COleControl::SetControlSize(int cx, int cy) {
  if (cx < 0 || cy < 0) return FALSE;
  // m_size changes even without a window, so a later creation with an empty position uses the new
  // size.
  m_size = CSize(cx, cy);
  if (m_hWnd != nullptr)
    return SetWindowPos(nullptr, 0, 0, cx, cy, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
  return TRUE;
}

BOOL COleControl::GetRectInContainer(LPRECT rect) const {
  if (m_hWnd == nullptr || rect == nullptr) return FALSE;
  GetWindowRect(rect);
  ::MapWindowPoints(nullptr, ::GetParent(m_hWnd), reinterpret_cast<LPPOINT>(rect), 2);
  return TRUE;
}

BOOL COleControl::SetRectInContainer(LPCRECT rect) {
  if (m_hWnd == nullptr || rect == nullptr) return FALSE;
  MoveWindow(rect);
  // Keeps m_size in step, so GetClientRect is right again if the window is destroyed.
  m_size = CRect(rect).Size();
  return TRUE;
}

HFONT COleControl::AmbientFont() const {
  const HWND container = m_hWnd != nullptr ? ::GetParent(m_hWnd) : nullptr;
  const HFONT font = container != nullptr
                         ? reinterpret_cast<HFONT>(::SendMessage(container, WM_GETFONT, 0, 0))
                         : nullptr;
  // A container that set no font answers WM_GETFONT with NULL, and the stock default GUI font is
  // used instead.
  return font != nullptr ? font : static_cast<HFONT>(::GetStockObject(DEFAULT_GUI_FONT));
}

void COleControl::DoPropExchange(CPropExchange*) {}

void COleControl::OnResetState() {
  CPropExchange defaults(TRUE);
  DoPropExchange(&defaults);
}

BOOL COleControl::ExchangeVersion(CPropExchange* px, DWORD versionDefault, BOOL convert) {
  if (px == nullptr) return FALSE;
  // The version the exchange yields is kept in m_dwVersionLoaded, where GetVersionLoaded reads it.
  return px->ExchangeVersion(m_dwVersionLoaded, versionDefault, convert);
}

void COleControl::AboutBox() {}

void COleControl::OnFinalRelease() {
  // Set before DestroyWindow, so PostNcDestroy does not call back into the site during the final
  // release.
  m_finalRelease = true;
  if (m_hWnd != nullptr) DestroyWindow();
  CAutomationTarget::OnFinalRelease();
}

LPUNKNOWN COleControl::GetInterfaceHook(REFIID iid) {
  // Only the containment interface is served here; every other IID goes to the automation target.
  if (iid == vex::ole::IID_IControlWindow) return m_windowInterface.get();
  return CAutomationTarget::GetInterfaceHook(iid);
}

void COleControl::PostNcDestroy() {
  // The site is taken and cleared first, and no member is touched after the call, since this
  // object may no longer exist by then.
  vex::ole::IControlSite* site = m_site;
  m_site = nullptr;
  // The site's release may be the last one and delete this object.
  if (site != nullptr && !m_finalRelease) site->OnControlWindowDestroyed();
}
