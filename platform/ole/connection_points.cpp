// IConnectionPointContainer and IConnectionPoint of automation objects, FireEvent, and the
// container's AfxConnectionAdvise and AfxConnectionUnadvise.
#include <algorithm>

#include "platform/ole/automation_interfaces.h"

namespace vex::ole {

// Walks the event map and then each base map in turn; each entries array ends at an entry with a
// null name. The first match wins, so a derived map's entry hides a base entry with the same
// dispid; null when no map has it.
const EventMapEntry* FindEventEntry(const EventMap* map, DISPID dispid) {
  for (; map != nullptr; map = map->base != nullptr ? map->base() : nullptr)
    for (const EventMapEntry* e = map->entries; e->name != nullptr; ++e)
      if (e->dispid == dispid) return e;
  return nullptr;
}

EventConnectionPoint::~EventConnectionPoint() {
  // Each stored sink holds the reference its Advise query gave it; all of them are released with
  // the point.
  for (const Sink& sink : m_sinks) sink.dispatch->Release();
}

HRESULT EventConnectionPoint::QueryInterface(REFIID iid, void** object) {
  if (object == nullptr) return E_POINTER;
  if (iid == IID_IUnknown || iid == IID_IConnectionPoint) {
    // The point counts no references of its own: AddRef and Release go to the owning object, which
    // keeps the point alive.
    AddRef();
    *object = static_cast<IConnectionPoint*>(this);
    return S_OK;
  }
  *object = nullptr;
  return E_NOINTERFACE;
}
ULONG EventConnectionPoint::AddRef() {
  return m_owner->ExternalAddRef();
}
ULONG EventConnectionPoint::Release() {
  return m_owner->ExternalRelease();
}

HRESULT EventConnectionPoint::GetConnectionInterface(IID* iid) {
  if (iid == nullptr) return E_POINTER;
  // A point without an event interface has nothing to report, and Advise refuses every sink for
  // it.
  if (m_events == nullptr) return E_UNEXPECTED;
  *iid = *m_events;
  return S_OK;
}

HRESULT EventConnectionPoint::GetConnectionPointContainer(IConnectionPointContainer** container) {
  if (container == nullptr) return E_POINTER;
  // The container is reached through the owner's own QueryInterface.
  return m_owner->ExternalQueryInterface(IID_IConnectionPointContainer,
                                         reinterpret_cast<void**>(container));
}

// The sink must answer to the event interface, or at least be a dispatch interface, as the
// sinks of containers are.
HRESULT EventConnectionPoint::Advise(IUnknown* sink, DWORD* cookie) {
  if (cookie != nullptr) *cookie = 0;
  if (sink == nullptr || cookie == nullptr) return E_POINTER;
  void* dispatch = nullptr;
  // The event interface is tried first, then IDispatch; the reference of whichever answers is the
  // one the sink list keeps.
  if (m_events == nullptr || (FAILED(sink->QueryInterface(*m_events, &dispatch)) &&
                              FAILED(sink->QueryInterface(IID_IDispatch, &dispatch))))
    return CONNECT_E_CANNOTCONNECT;
  m_sinks.push_back({m_nextCookie, static_cast<IDispatch*>(dispatch)});
  *cookie = m_nextCookie++;
  return S_OK;
}

HRESULT EventConnectionPoint::Unadvise(DWORD cookie) {
  auto it = std::find_if(m_sinks.begin(), m_sinks.end(),
                         [cookie](const Sink& s) { return s.cookie == cookie; });
  if (it == m_sinks.end()) return CONNECT_E_NOCONNECTION;
  IDispatch* dispatch = it->dispatch;
  // The sink leaves the list before its release, so anything the release runs sees the list
  // without it.
  m_sinks.erase(it);
  dispatch->Release();
  return S_OK;
}

HRESULT EventConnectionPoint::EnumConnections(IEnumConnections** connections) {
  if (connections != nullptr) *connections = nullptr;
  return E_NOTIMPL;
}

// A snapshot of the sinks, each with a reference the caller must release, so the list may change
// while the caller works through it.
std::vector<IDispatch*> EventConnectionPoint::SinksNow() const {
  std::vector<IDispatch*> sinks;
  for (const Sink& sink : m_sinks) {
    sink.dispatch->AddRef();
    sinks.push_back(sink.dispatch);
  }
  return sinks;
}

HRESULT ConnectionPointContainer::QueryInterface(REFIID iid, void** object) {
  return m_owner->ExternalQueryInterface(iid, object);
}
ULONG ConnectionPointContainer::AddRef() {
  return m_owner->ExternalAddRef();
}
ULONG ConnectionPointContainer::Release() {
  return m_owner->ExternalRelease();
}

HRESULT ConnectionPointContainer::EnumConnectionPoints(IEnumConnectionPoints** points) {
  if (points != nullptr) *points = nullptr;
  return E_NOTIMPL;
}

HRESULT ConnectionPointContainer::FindConnectionPoint(REFIID iid, IConnectionPoint** point) {
  if (point == nullptr) return E_POINTER;
  *point = nullptr;
  IID events{};
  // The container has one connection point; any iid other than its event interface has none.
  if (FAILED(m_point->GetConnectionInterface(&events)) || events != iid)
    return CONNECT_E_NOCONNECTION;
  m_point->AddRef();
  *point = m_point;
  return S_OK;
}

HRESULT ClassInfoInterface::QueryInterface(REFIID iid, void** object) {
  return m_owner->ExternalQueryInterface(iid, object);
}
ULONG ClassInfoInterface::AddRef() {
  return m_owner->ExternalAddRef();
}
ULONG ClassInfoInterface::Release() {
  return m_owner->ExternalRelease();
}

HRESULT ClassInfoInterface::GetClassInfo(ITypeInfo** info) {
  if (info != nullptr) *info = nullptr;
  // No type information is available; GetGUID is the only member of the interface that answers.
  return E_NOTIMPL;
}

HRESULT ClassInfoInterface::GetGUID(DWORD kind, GUID* guid) {
  if (guid == nullptr) return E_POINTER;
  // Only the default source dispatch interface is known, and only when the object has events.
  if (kind != GUIDKIND_DEFAULT_SOURCE_DISP_IID || m_events == nullptr) return E_INVALIDARG;
  *guid = *m_events;
  return S_OK;
}

}  // namespace vex::ole

void CAutomationTarget::FireEvent(DISPID dispid, const BYTE* params, ...) {
  va_list args;
  va_start(args, params);
  FireEventV(dispid, params, args);
  va_end(args);
}

void CAutomationTarget::FireEventV(DISPID dispid, const BYTE* params, va_list args) {
  // Sinks may unadvise, or release the control, while an event runs: each keeps a reference
  // until the event has reached all of them.
  std::vector<IDispatch*> sinks = m_interfaces->point.SinksNow();
  // With no sinks there are no references to hold and no arguments to build.
  if (sinks.empty()) return;
  // The object holds itself alive across the event, since a sink may release its last outside
  // reference.
  ExternalAddRef();
  // The arguments are built once and passed to every sink; when building fails, no sink is called
  // but the references are still released.
  vex::ole::OutgoingArguments arguments(params, args);
  if (SUCCEEDED(arguments.Status())) {
    for (IDispatch* sink : sinks) {
      VARIANT result;
      VariantInit(&result);
      // Each sink's result and error are ignored: the result is cleared and the next sink is
      // called.
      sink->Invoke(dispid, IID_NULL, LOCALE_USER_DEFAULT, DISPATCH_METHOD, arguments.Params(),
                   &result, nullptr, nullptr);
      VariantClear(&result);
    }
  }
  for (IDispatch* sink : sinks) sink->Release();
  ExternalRelease();
}

int CAutomationTarget::GetEventSinkCount() const {
  return m_interfaces->point.Count();
}

namespace {

// The source's connection point for iid, with a reference; NULL when it has none.
IConnectionPoint* FindConnectionPointOf(LPUNKNOWN source, REFIID iid) {
  IConnectionPointContainer* container = nullptr;
  if (source == nullptr || FAILED(source->QueryInterface(IID_IConnectionPointContainer,
                                                         reinterpret_cast<void**>(&container))))
    return nullptr;
  IConnectionPoint* point = nullptr;
  // point is cleared on failure, whatever the container wrote, so the null answer is exact.
  if (FAILED(container->FindConnectionPoint(iid, &point))) point = nullptr;
  container->Release();
  return point;
}

}  // namespace

BOOL AfxConnectionAdvise(LPUNKNOWN source, REFIID iid, LPUNKNOWN sink, BOOL addRef,
                         DWORD* cookie) {
  // A null source is left to FindConnectionPointOf; a null sink or cookie fails at once.
  if (sink == nullptr || cookie == nullptr) return FALSE;
  IConnectionPoint* point = FindConnectionPointOf(source, iid);
  if (point == nullptr) return FALSE;
  const HRESULT hr = point->Advise(sink, cookie);
  point->Release();
  // Without addRef the connection must not keep the sink alive, as in MFC.
  if (SUCCEEDED(hr) && !addRef) sink->Release();
  return SUCCEEDED(hr);
}

BOOL AfxConnectionUnadvise(LPUNKNOWN source, REFIID iid, LPUNKNOWN sink, BOOL addRef,
                           DWORD cookie) {
  if (sink == nullptr) return FALSE;
  IConnectionPoint* point = FindConnectionPointOf(source, iid);
  if (point == nullptr) return FALSE;
  // The reference given up at advise without addRef is restored first, since Unadvise releases the
  // reference the connection holds.
  if (!addRef) sink->AddRef();
  const HRESULT hr = point->Unadvise(cookie);
  point->Release();
  return SUCCEEDED(hr);
}
