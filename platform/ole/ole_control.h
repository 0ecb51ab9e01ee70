// COleControl: a control object that is both a window, a child of its container's window, and
// an automation target with a dispatch map, an event map and a connection point, as in MFC.
// Because it is a CWnd, a control class can be created and tested as a window before it is
// registered. COleControlModule is the application object of a control module, CPropExchange
// the property exchange, in which the controls here keep only their version.
#pragma once

#include <memory>
#include <vector>

#include "platform/gdi/afxgdi.h"
#include "platform/ole/automation_target.h"
#include "platform/ui/app.h"
#include "platform/ui/property_sheet.h"

// Standard verbs a container may ask any object for.
#define OLEIVERB_PRIMARY 0
#define OLEIVERB_SHOW (-1)
#define OLEIVERB_OPEN (-2)
#define OLEIVERB_HIDE (-3)
#define OLEIVERB_UIACTIVATE (-4)
#define OLEIVERB_INPLACEACTIVATE (-5)
#define OLEIVERB_DISCARDUNDOSTATE (-6)
#define OLEIVERB_PROPERTIES (-7)
#define OLEOBJ_S_INVALIDVERB VEX_HRESULT(0x00040180u)

// The framework's names of the two verbs every control offers: "&Edit" and "&Properties...".
#define AFX_IDS_VERB_EDIT 0xF1E0
#define AFX_IDS_VERB_PROPERTIES 0xF1E1

namespace vex::ole {
// What a verb handler is given: the message that asked for it, the container window and the
// object's place in it; any may be NULL.
struct VerbCall {
  LPMSG msg;
  HWND parent;
  LPCRECT rect;
};
}  // namespace vex::ole

// A verb of the control's message map: named verbs are numbered from 0 in map order, the most
// derived class's first; standard verbs keep their negative number.
#define VEX_OLEVERB_ENTRY(nameId, stdVerb, handler)                                                 VEX_MAP_ENTRY(OleVerb, nameId, stdVerb, 0, 0, nullptr,                                                         const auto* call = reinterpret_cast<const ::vex::ole::VerbCall*>(lParam);                        *result = self->handler(call->msg, call->parent, call->rect))
#define ON_OLEVERB(idsVerbName, memberFxn) VEX_OLEVERB_ENTRY(idsVerbName, 0, memberFxn)
#define ON_STDOLEVERB(iVerb, memberFxn) VEX_OLEVERB_ENTRY(0, iVerb, memberFxn)

// The property pages a control shows with its properties verb, by class identifier.
#define DECLARE_PROPPAGEIDS(class_name) \
 protected:                              \
  const CLSID* GetPropPageIDs(ULONG& count) override;
#define BEGIN_PROPPAGEIDS(class_name, count)                   \
  const CLSID* class_name::GetPropPageIDs(ULONG& pageCount) { \
    static const CLSID pages[count] = {
#define PROPPAGEID(clsid) clsid,
#define END_PROPPAGEIDS(class_name)                    \
  }                                                    \
  ;                                                    \
  pageCount = static_cast<ULONG>(std::size(pages));    \
  return pages;                                        \
  }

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

  // What the control tells its container about painting and activation. The controls here
  // always have their window and take the mouse, so the flags change nothing; the default is
  // clipPaintDC, as in the framework.
  enum ControlFlags {
    fastBeginPaint = 0x0001,
    clipPaintDC = 0x0002,
    pointerInactive = 0x0004,
    noFlickerActivate = 0x0008,
    windowlessActivate = 0x0010,
    canOptimizeDraw = 0x0020,
  };
  virtual DWORD GetControlFlags();

  // Verbs: the named verbs of the message map with their numbers and texts; DoVerb runs one.
  // OLEIVERB_PROPERTIES shows the property pages unless the map handles it; other standard
  // verbs need nothing here and succeed; an unknown verb gives OLEOBJ_S_INVALIDVERB.
  struct Verb {
    LONG number;
    CString name;
  };
  std::vector<Verb> EnumVerbs() const;
  HRESULT DoVerb(LONG verb, LPMSG msg = nullptr, HWND parent = nullptr, LPCRECT rect = nullptr);
  // The framework's edit verb: the control takes the focus. FALSE without a window.
  BOOL OnEdit(LPMSG msg, HWND parent, LPCRECT rect);
  // The framework's properties verb: a modal property frame over the pages of the control's
  // page list, captioned after the class's registered type name. FALSE without pages.
  BOOL OnProperties(LPMSG msg, HWND parent, LPCRECT rect);

  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

  DECLARE_MESSAGE_MAP()

 protected:
  // The last release destroys the window first; a control in a container is released, never
  // deleted.
  void OnFinalRelease() override;
  LPUNKNOWN GetInterfaceHook(REFIID iid) override;
  // The class identifiers of the property pages (DECLARE_PROPPAGEIDS); none by default.
  virtual const CLSID* GetPropPageIDs(ULONG& count);
  // Tells the container's site that the window is gone, so it lets go of the control.
  void PostNcDestroy() override;

  afx_msg void OnPaint();
  // A press UI-activates the control, as a container's click does: it takes the focus, so the
  // wheel and the keys reach it. A control's own handlers call these as the framework's part.
  afx_msg void OnLButtonDown(UINT flags, CPoint point);
  afx_msg void OnMButtonDown(UINT flags, CPoint point);
  afx_msg void OnRButtonDown(UINT flags, CPoint point);

  DWORD m_dwVersionLoaded = 0;

 private:
  class WindowInterface;
  std::unique_ptr<WindowInterface> m_windowInterface;
  vex::ole::IControlSite* m_site = nullptr;
  CSize m_size{100, 50};
  bool m_finalRelease = false;
  friend class WindowInterface;
};

// A property page object of a control module: a page of the property frame made by its class
// factory, with the page's dialog template and caption string.
class VEX_EXPORT COlePropertyPage : public CPropertyPage, public CAutomationTarget {
 public:
  COlePropertyPage(UINT templateId, UINT captionId);
};

// The application object of a control module; a module defines one (CVistral2DApp theApp).
class VEX_EXPORT COleControlModule : public CWinApp {
 public:
  explicit COleControlModule(LPCTSTR appName = nullptr) : CWinApp(appName) {}
};
