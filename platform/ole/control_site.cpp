// The control sites of containers, behind CWnd::CreateControl, dialog template items that name
// a control by class id and CWnd::InvokeHelper: a site creates the control by class id in a
// window of the container, hands its events to the container's event sink map, calls it by
// dispatch identifier, and lets go of it when its window is destroyed, as it is with the dialog
// that holds it.
#include <map>
#include <memory>

#include "platform/ole/cocreate.h"
#include "platform/ole/control_window.h"
#include "platform/ole/dispatch_driver.h"
#include "platform/ole/event_sink.h"
#include "platform/ole/invoke_hook.h"
#include "platform/ui/app.h"
#include "platform/ui/control_container.h"

namespace vex::ole {
namespace {

class ControlSite final : public IControlSite {
 public:
  ControlSite(HWND container, UINT id)
      : m_container(container), m_id(id), m_moduleState(AfxGetModuleState()) {}
  ~ControlSite() {
    m_sink.Disconnect();
    if (m_dispatch != nullptr) m_dispatch->Release();
    if (m_object != nullptr) m_object->Release();
  }
  ControlSite(const ControlSite&) = delete;
  ControlSite& operator=(const ControlSite&) = delete;

  HRESULT Create(REFCLSID clsid, LPCTSTR text, DWORD style, const RECT& rect);
  void OnControlWindowDestroyed() override;

  HWND Window() const { return m_window; }
  IUnknown* Object() const { return m_object; }
  IDispatch* Dispatch() const { return m_dispatch; }

 private:
  HRESULT ForwardEvent(DISPID dispid, const DISPPARAMS* params);

  HWND m_container;
  UINT m_id;
  // The container's handlers run in the module state its site was made in, as they would
  // run in the container's module.
  AFX_MODULE_STATE* m_moduleState;
  HWND m_window = nullptr;
  IUnknown* m_object = nullptr;
  IDispatch* m_dispatch = nullptr;
  CEventSinkConnection m_sink;
};

std::map<HWND, std::unique_ptr<ControlSite>>& Sites() {
  static std::map<HWND, std::unique_ptr<ControlSite>> sites;
  return sites;
}

ControlSite* FindSite(HWND control) {
  auto it = Sites().find(control);
  return it != Sites().end() ? it->second.get() : nullptr;
}

HRESULT ControlSite::Create(REFCLSID clsid, LPCTSTR text, DWORD style, const RECT& rect) {
  HRESULT hr = CoCreateInstance(clsid, nullptr, CLSCTX_INPROC_SERVER, IID_IUnknown,
                                reinterpret_cast<void**>(&m_object));
  if (FAILED(hr)) return hr;
  IControlWindow* window = nullptr;
  hr = m_object->QueryInterface(IID_IControlWindow, reinterpret_cast<void**>(&window));
  if (FAILED(hr)) return hr;
  hr = window->CreateInContainer(m_container, rect, m_id, style, text, this, &m_window);
  window->Release();
  if (FAILED(hr)) return hr;
  hr = m_object->QueryInterface(IID_IDispatch, reinterpret_cast<void**>(&m_dispatch));
  if (FAILED(hr)) return hr;
  // A control without events is still a control.
  m_sink.Connect(m_object, [this](DISPID dispid, const DISPPARAMS* params) {
    return ForwardEvent(dispid, params);
  });
  return S_OK;
}

HRESULT ControlSite::ForwardEvent(DISPID dispid, const DISPPARAMS* params) {
  CWnd* container = CWnd::FromHandlePermanent(m_container);
  if (container == nullptr) return S_OK;
  AFX_MANAGE_STATE(m_moduleState);
  return container->DispatchSinkEvent(m_id, dispid, params);
}

void ControlSite::OnControlWindowDestroyed() {
  auto it = Sites().find(m_window);
  if (it == Sites().end()) return;
  // Out of the table before the release, which may destroy the control and with it anything
  // that looks the site up.
  std::unique_ptr<ControlSite> self = std::move(it->second);
  Sites().erase(it);
}

class Containment final : public vex::ui::ControlContainment {
 public:
  HWND CreateControl(const GUID& clsid, LPCTSTR text, DWORD style, const RECT& rect, HWND parent,
                     UINT id) override {
    if (parent == nullptr) return nullptr;
    auto site = std::make_unique<ControlSite>(parent, id);
    if (FAILED(site->Create(clsid, text, style, rect))) {
      // The control's window, if it got one, goes with the failed site.
      if (site->Window() != nullptr) ::DestroyWindow(site->Window());
      return nullptr;
    }
    const HWND window = site->Window();
    Sites()[window] = std::move(site);
    return window;
  }

  HWND CreateControl(LPCTSTR classId, LPCTSTR text, DWORD style, const RECT& rect, HWND parent,
                     UINT id) override {
    GUID clsid;
    if (!GuidFromText(classId, &clsid)) return nullptr;
    return CreateControl(clsid, text, style, rect, parent, id);
  }

  IUnknown* ControlOf(HWND control) override {
    const ControlSite* site = FindSite(control);
    return site != nullptr ? site->Object() : nullptr;
  }

  void InvokeHelperV(HWND control, LONG dispid, WORD flags, unsigned short vtRet, void* pvRet,
                     const BYTE* paramInfo, va_list args) override {
    // Tests see the call before it is known whether the window is a control at all.
    if (RunInvokeHelperHook(control, dispid, flags, vtRet, pvRet, paramInfo, args)) return;
    const ControlSite* site = FindSite(control);
    if (site == nullptr) AfxThrowOleException(E_NOINTERFACE);
    // The call may close the window and with it the site.
    IDispatch* dispatch = site->Dispatch();
    dispatch->AddRef();
    try {
      InvokeDispatch(dispatch, dispid, flags, vtRet, pvRet, paramInfo, args);
    } catch (...) {
      dispatch->Release();
      throw;
    }
    dispatch->Release();
  }
};

Containment& TheContainment() {
  static Containment containment;
  return containment;
}

// The window system finds the sites as soon as this library is loaded, and forgets them when it
// is unloaded: a program that does not link this library gets it with the first control module
// it loads, and loses it again when that module is freed.
const struct ContainmentInstaller {
  ContainmentInstaller() { vex::ui::SetControlContainment(&TheContainment()); }
  ~ContainmentInstaller() { vex::ui::SetControlContainment(nullptr); }
} installer;

}  // namespace
}  // namespace vex::ole
