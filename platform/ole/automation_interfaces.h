// The interfaces of a CAutomationTarget: IDispatch, IConnectionPointContainer and its one
// connection point. Private to the library.
#pragma once

#include <vector>

#include "platform/ole/automation_target.h"

namespace vex::ole {

// Answers only inside this library: the CAutomationTarget behind an interface.
extern const IID IID_AutomationTarget;

// The target's IDispatch face, whose only state is a pointer back to the target.
// ExternalQueryInterface also hands it out for IID_IUnknown and for the custom dispatch IID, so it
// serves as the target's COM identity.
class DispatchInterface : public IDispatch {
 public:
  explicit DispatchInterface(CAutomationTarget* owner) : m_owner(owner) {}
  HRESULT QueryInterface(REFIID iid, void** object) override;
  ULONG AddRef() override;
  ULONG Release() override;
  HRESULT GetTypeInfoCount(UINT* count) override;
  HRESULT GetTypeInfo(UINT index, LCID locale, ITypeInfo** info) override;
  HRESULT GetIDsOfNames(REFIID iid, LPOLESTR* names, UINT count, LCID locale, DISPID* ids) override;
  HRESULT Invoke(DISPID id, REFIID iid, LCID locale, WORD flags, DISPPARAMS* params,
                 VARIANT* result, EXCEPINFO* exception, UINT* argError) override;

 private:
  CAutomationTarget* m_owner;
};

// Keeps the advised sinks as cookie and IDispatch pairs, and hands each new cookie out from a
// counter that starts at 1.
class EventConnectionPoint : public IConnectionPoint {
 public:
  explicit EventConnectionPoint(CAutomationTarget* owner) : m_owner(owner) {}
  ~EventConnectionPoint();
  // InitializeIIDs calls this; until then m_events is null, and the container that leads here is
  // not handed out.
  void SetInterface(const IID* events) { m_events = events; }

  HRESULT QueryInterface(REFIID iid, void** object) override;
  ULONG AddRef() override;
  ULONG Release() override;
  HRESULT GetConnectionInterface(IID* iid) override;
  HRESULT GetConnectionPointContainer(IConnectionPointContainer** container) override;
  HRESULT Advise(IUnknown* sink, DWORD* cookie) override;
  HRESULT Unadvise(DWORD cookie) override;
  HRESULT EnumConnections(IEnumConnections** connections) override;

  // Each sink advised now, with a reference the caller releases.
  std::vector<IDispatch*> SinksNow() const;
  int Count() const { return static_cast<int>(m_sinks.size()); }

 private:
  // Pairs each sink with its cookie, so Unadvise can find the sink by the value that Advise
  // returned.
  struct Sink {
    DWORD cookie;
    IDispatch* dispatch;
  };
  CAutomationTarget* m_owner;
  const IID* m_events = nullptr;
  std::vector<Sink> m_sinks;
  DWORD m_nextCookie = 1;
};

// m_point is the EventConnectionPoint that sits beside this object in the same Interfaces, so the
// container neither owns it nor outlives it.
class ConnectionPointContainer : public IConnectionPointContainer {
 public:
  ConnectionPointContainer(CAutomationTarget* owner, EventConnectionPoint* point)
      : m_owner(owner), m_point(point) {}
  HRESULT QueryInterface(REFIID iid, void** object) override;
  ULONG AddRef() override;
  ULONG Release() override;
  HRESULT EnumConnectionPoints(IEnumConnectionPoints** points) override;
  HRESULT FindConnectionPoint(REFIID iid, IConnectionPoint** point) override;

 private:
  CAutomationTarget* m_owner;
  EventConnectionPoint* m_point;
};

// ExternalQueryInterface hands this out for both IProvideClassInfo and IProvideClassInfo2, and
// only after InitializeIIDs has given an events IID.
class ClassInfoInterface : public IProvideClassInfo2 {
 public:
  explicit ClassInfoInterface(CAutomationTarget* owner) : m_owner(owner) {}
  void SetEvents(const IID* events) { m_events = events; }
  HRESULT QueryInterface(REFIID iid, void** object) override;
  ULONG AddRef() override;
  ULONG Release() override;
  HRESULT GetClassInfo(ITypeInfo** info) override;
  HRESULT GetGUID(DWORD kind, GUID* guid) override;

 private:
  CAutomationTarget* m_owner;
  const IID* m_events = nullptr;
};

}  // namespace vex::ole

// All four interfaces are members held by value in one object that the target owns through a
// unique_ptr, so they are created and destroyed with the target.
class CAutomationTarget::Interfaces {
 public:
  explicit Interfaces(CAutomationTarget* owner)
      : dispatch(owner), point(owner), container(owner, &point), classInfo(owner) {}
  vex::ole::DispatchInterface dispatch;
  vex::ole::EventConnectionPoint point;
  vex::ole::ConnectionPointContainer container;
  vex::ole::ClassInfoInterface classInfo;
};
