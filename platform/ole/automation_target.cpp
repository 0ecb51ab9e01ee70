// CAutomationTarget: reference counting, QueryInterface, IDispatch over the dispatch map.
#include "platform/ole/automation_target.h"

#include "platform/ole/automation_interfaces.h"
#include "platform/ole/bstr.h"
#include "platform/ole/class_factory.h"
#include "platform/ole/ole_exceptions.h"
#include "platform/ui/app.h"

// Each interface constructor only stores this, so nothing reaches the half-built target.
CAutomationTarget::CAutomationTarget() : m_interfaces(std::make_unique<Interfaces>(this)) {}

// Balances the LockModule in SetOwningModule, so CanUnloadNow sees zero only after every object
// made for the module is gone.
CAutomationTarget::~CAutomationTarget() {
  if (m_owningModule != nullptr) vex::ole::UnlockModule(m_owningModule);
}

// The old module is unlocked first, so a second call moves the lock instead of leaking one. For
// example, calling with A and then B leaves A's count as it was before and B's count one higher.
void CAutomationTarget::SetOwningModule(HINSTANCE module, const CLSID* clsid) {
  if (m_owningModule != nullptr) vex::ole::UnlockModule(m_owningModule);
  m_owningModule = module;
  m_owningClass = clsid;
  if (module != nullptr) vex::ole::LockModule(module);
}

ULONG CAutomationTarget::ExternalAddRef() {
  return static_cast<ULONG>(++m_refs);
}

// At zero the count stays put and the method returns 0, so an extra Release cannot start a second
// destruction.
ULONG CAutomationTarget::ExternalRelease() {
  if (m_refs == 0) return 0;
  const LONG left = --m_refs;
  if (left == 0) {
    // Keeps a reference while the object goes, so a Release from inside its destruction does
    // not start a second one.
    m_refs = 1;
    OnFinalRelease();
    return 0;
  }
  return static_cast<ULONG>(left);
}

HRESULT CAutomationTarget::ExternalQueryInterface(REFIID iid, void** object) {
  if (object == nullptr) return E_POINTER;
  *object = nullptr;
  if (iid == vex::ole::IID_AutomationTarget) {
    *object = this;  // no reference: only FromIDispatch asks
    return S_OK;
  }
  // Control for each IID: the dispatch interface answers IUnknown, IDispatch and the custom IID.
  // The container and class info answer only when an events IID is set. Anything else goes to the
  // derived class's hook.
  IUnknown* found = nullptr;
  if (iid == IID_IUnknown || iid == IID_IDispatch ||
      (m_dispatchIid != nullptr && iid == *m_dispatchIid))
    found = &m_interfaces->dispatch;
  else if (iid == IID_IConnectionPointContainer && m_eventsIid != nullptr)
    found = &m_interfaces->container;
  else if ((iid == IID_IProvideClassInfo2 || iid == IID_IProvideClassInfo) &&
           m_eventsIid != nullptr)
    found = &m_interfaces->classInfo;
  else
    found = GetInterfaceHook(iid);
  if (found == nullptr) return E_NOINTERFACE;
  // The hook hands back no reference, so this AddRef is the one the caller owns.
  found->AddRef();
  *object = found;
  return S_OK;
}

// With FALSE the pointer is only borrowed, and the caller must not Release it.
LPDISPATCH CAutomationTarget::GetIDispatch(BOOL addRef) {
  if (addRef) ExternalAddRef();
  return &m_interfaces->dispatch;
}

CAutomationTarget* CAutomationTarget::FromIDispatch(LPDISPATCH dispatch) {
  if (dispatch == nullptr) return nullptr;
  void* object = nullptr;
  // ExternalQueryInterface answers the private IID with this and no reference, so nothing is
  // released here.
  if (FAILED(dispatch->QueryInterface(vex::ole::IID_AutomationTarget, &object))) return nullptr;
  return static_cast<CAutomationTarget*>(object);
}

// With events null, the target offers neither a connection point container nor class info.
void CAutomationTarget::InitializeIIDs(const IID* dispatch, const IID* events) {
  m_dispatchIid = dispatch;
  m_eventsIid = events;
  m_interfaces->point.SetInterface(events);
  m_interfaces->classInfo.SetEvents(events);
}

void CAutomationTarget::OnFinalRelease() {
  delete this;
}

LPUNKNOWN CAutomationTarget::GetInterfaceHook(REFIID) {
  return nullptr;
}

const vex::ole::DispatchMap* CAutomationTarget::GetThisDispatchMap() {
  // The base map holds only a terminating entry and no base, so a lookup in it finds nothing.
  static const vex::ole::DispatchMapEntry entries[] = {{nullptr, 0, nullptr, VT_EMPTY, nullptr}};
  static const vex::ole::DispatchMap map = {nullptr, entries};
  return &map;
}

const vex::ole::DispatchMap* CAutomationTarget::GetDispatchMap() const {
  return GetThisDispatchMap();
}

const vex::ole::EventMap* CAutomationTarget::GetThisEventMap() {
  static const vex::ole::EventMapEntry entries[] = {{nullptr, 0, nullptr}};
  static const vex::ole::EventMap map = {nullptr, entries};
  return &map;
}

const vex::ole::EventMap* CAutomationTarget::GetEventMap() const {
  return GetThisEventMap();
}

HRESULT CAutomationTarget::InvokeMember(DISPID dispid, WORD flags, DISPPARAMS* params,
                                        VARIANT* result, EXCEPINFO* exception, UINT* argError) {
  const vex::ole::DispatchMapEntry* entry = vex::ole::FindDispatchEntry(GetDispatchMap(), dispid);
  // Only method calls and property gets are served, so a DISPATCH_PROPERTYPUT alone gets
  // DISP_E_MEMBERNOTFOUND.
  if (entry == nullptr || (flags & (DISPATCH_METHOD | DISPATCH_PROPERTYGET)) == 0)
    return DISP_E_MEMBERNOTFOUND;
  if (params != nullptr && params->cNamedArgs != 0) return DISP_E_NONAMEDARGS;
  vex::ole::IncomingArguments args;
  HRESULT hr = args.Prepare(entry->params, params, argError);
  if (FAILED(hr)) return hr;
  // The thunk always gets somewhere to write. When the caller asked for no result, whatever lands
  // here is cleared at the end.
  VARIANT ignored;
  VariantInit(&ignored);
  if (result != nullptr) VariantInit(result);
  // The member runs in its module's state, so it finds that module's resources.
  AFX_MANAGE_STATE(m_owningModule != nullptr ? AfxModuleStateOf(m_owningModule)
                                             : AfxGetModuleState());
  // Nothing a method throws may leave Invoke: the caller gets DISP_E_EXCEPTION with the text.
  try {
    // The object may be released inside the call; it stays until the call returns.
    ExternalAddRef();
    hr = entry->thunk(this, args, entry->resultType, result != nullptr ? result : &ignored);
  } catch (const COleDispatchException& e) {
    vex::ole::FillExceptionInfo(exception, e.m_strDescription, e.m_scError);
    if (exception != nullptr) exception->wCode = e.m_wCode;
    hr = DISP_E_EXCEPTION;
  } catch (const CException& e) {
    char text[512] = "";
    e.GetErrorMessage(text, sizeof(text));
    vex::ole::FillExceptionInfo(exception, text, COleException::Process(&e));
    hr = DISP_E_EXCEPTION;
  } catch (const std::exception& e) {
    vex::ole::FillExceptionInfo(exception, e.what(), E_UNEXPECTED);
    hr = DISP_E_EXCEPTION;
  } catch (...) {
    vex::ole::FillExceptionInfo(exception, "Unknown exception", E_UNEXPECTED);
    hr = DISP_E_EXCEPTION;
  }
  // This Release balances the AddRef made in the try block. It may delete the object, so after it
  // only locals are used.
  VariantClear(&ignored);
  ExternalRelease();
  return hr;
}

HRESULT CAutomationTarget::GetMemberIds(LPOLESTR* names, UINT count, DISPID* ids) {
  if (names == nullptr || ids == nullptr || count == 0) return E_INVALIDARG;
  // The first name is the member; the others would name its parameters, which no map knows.
  for (UINT i = 0; i < count; ++i) ids[i] = DISPID_UNKNOWN;
  if (names[0] == nullptr) return DISP_E_UNKNOWNNAME;
  size_t length = 0;
  while (names[0][length] != 0) ++length;
  // The map is searched by Windows-1252 name, so the name is converted first.
  const CString name = vex::ole::AnsiFromUtf16(names[0], length);
  const vex::ole::DispatchMapEntry* entry = vex::ole::FindDispatchEntry(GetDispatchMap(), name);
  if (entry == nullptr) return DISP_E_UNKNOWNNAME;
  ids[0] = entry->dispid;
  // Only the member name is resolved. With count 2, ids becomes {member id, DISPID_UNKNOWN} and
  // the call fails with DISP_E_UNKNOWNNAME.
  return count == 1 ? S_OK : DISP_E_UNKNOWNNAME;
}
