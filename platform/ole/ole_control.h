// COleControl: a control object that is both a window, a child of its container's window, and
// an automation target with a dispatch map, an event map and a connection point, as in MFC.
// Because it is a CWnd, a control class can be created and tested as a window before it is
// registered. COleControlModule is the application object of a control module, CPropExchange
// the property exchange, in which the controls here keep only their version.
#pragma once

#include <memory>

#include "platform/gdi/afxgdi.h"
#include "platform/ole/automation_target.h"
#include "platform/ui/app.h"

namespace vex::ole {
struct IControlSite;
}

// One load or save of a control's properties.
class VEX_EXPORT CPropExchange {
 public:
  // A loading exchange without stored properties resets the control to its defaults.
  explicit CPropExchange(BOOL loading) : m_bLoading(loading) {}
  CPropExchange(BOOL loading, DWORD storedVersion)
      : m_bLoading(loading), m_dwVersion(storedVersion), m_bHasVersion(TRUE) {}

  BOOL IsLoading() const { return m_bLoading; }
  // The version stored by the last save, or given to a load.
  DWORD GetVersion() const { return m_dwVersion; }
  BOOL HasVersion() const { return m_bHasVersion; }

  // Loading: version becomes the stored version, defaultVersion when none is stored. Saving:
  // stores defaultVersion when convert is set (the control's own version), version otherwise.
  BOOL ExchangeVersion(DWORD& version, DWORD defaultVersion, BOOL convert);

 private:
  BOOL m_bLoading;
  DWORD m_dwVersion = 0;
  BOOL m_bHasVersion = FALSE;
};

class VEX_EXPORT COleControl : public CWnd, public CAutomationTarget {
 public:
  COleControl();
  ~COleControl() override;

  // The control's window as a child of parent; an empty position gives the control's size at
  // position's corner. A container calls it when it embeds the control.
  BOOL CreateControlWindow(HWND parent, const CRect& position, UINT id = 0,
                           DWORD style = WS_VISIBLE, LPCTSTR text = nullptr);

  // Painting: OnDraw is called from WM_PAINT with the client rectangle as bounds and the part
  // to repaint as rcInvalid. The default draws nothing.
  virtual void OnDraw(CDC* pdc, const CRect& rcBounds, const CRect& rcInvalid);
  void InvalidateControl(LPCRECT rect = nullptr, BOOL erase = TRUE);

  // The control's extent: its window's client area, or before it has a window the initial
  // size (100 x 50 until SetInitialSize).
  void GetClientRect(LPRECT rect) const;
  void SetInitialSize(int cx, int cy);
  void GetControlSize(int* cx, int* cy) const;
  BOOL SetControlSize(int cx, int cy);
  // The window's rectangle in its container's client coordinates; FALSE without a window.
  BOOL GetRectInContainer(LPRECT rect) const;
  BOOL SetRectInContainer(LPCRECT rect);
  // The container's font (its WM_GETFONT), the default GUI font when it has none.
  HFONT AmbientFont() const;

  // Property exchange: a control exchanges its version and what else it keeps.
  virtual void DoPropExchange(CPropExchange* px);
  // Loads the defaults through DoPropExchange; a container calls it before the window exists.
  virtual void OnResetState();
  BOOL ExchangeVersion(CPropExchange* px, DWORD versionDefault, BOOL convert = TRUE);
  DWORD GetVersionLoaded() const { return m_dwVersionLoaded; }

  // The stock AboutBox method (DISP_STOCKFUNC_ABOUTBOX); the default shows nothing.
  virtual void AboutBox();

  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

  DECLARE_MESSAGE_MAP()

 protected:
  // The last release destroys the window first; a control in a container is released, never
  // deleted.
  void OnFinalRelease() override;
  LPUNKNOWN GetInterfaceHook(REFIID iid) override;
  // Tells the container's site that the window is gone, so it lets go of the control.
  void PostNcDestroy() override;

  afx_msg void OnPaint();

  DWORD m_dwVersionLoaded = 0;

 private:
  class WindowInterface;
  std::unique_ptr<WindowInterface> m_windowInterface;
  vex::ole::IControlSite* m_site = nullptr;
  CSize m_size{100, 50};
  bool m_finalRelease = false;
  friend class WindowInterface;
};

// The application object of a control module; a module defines one (CVistral2DApp theApp).
class VEX_EXPORT COleControlModule : public CWinApp {
 public:
  explicit COleControlModule(LPCTSTR appName = nullptr) : CWinApp(appName) {}
};
