// CAutomationTarget: what MFC's CCmdTarget adds for automation, kept apart from windows so a
// dispatch object and a control share it: the reference count, IDispatch over the dispatch
// map, and one connection point that fires the event map's events to the advised sinks.
#pragma once

#include <memory>

#include "platform/ole/event_map.h"

class VEX_EXPORT CAutomationTarget {
 public:
  CAutomationTarget();
  virtual ~CAutomationTarget();
  CAutomationTarget(const CAutomationTarget&) = delete;
  CAutomationTarget& operator=(const CAutomationTarget&) = delete;

  // The count starts at 1, the creator's reference, as in MFC; the last release calls
  // OnFinalRelease.
  ULONG ExternalAddRef();
  ULONG ExternalRelease();
  HRESULT ExternalQueryInterface(REFIID iid, void** object);
  // The object's IDispatch, with a reference added when addRef is TRUE.
  LPDISPATCH GetIDispatch(BOOL addRef);
  // The object behind an IDispatch this library made, NULL for any other.
  static CAutomationTarget* FromIDispatch(LPDISPATCH dispatch);

  // IDispatch::Invoke and GetIDsOfNames over the dispatch map. A method's exception becomes
  // DISP_E_EXCEPTION with its text in *exception.
  HRESULT InvokeMember(DISPID dispid, WORD flags, DISPPARAMS* params, VARIANT* result,
                       EXCEPINFO* exception, UINT* argError);
  HRESULT GetMemberIds(LPOLESTR* names, UINT count, DISPID* ids);

  // Calls every advised sink's Invoke with the arguments, given as InvokeHelper takes them.
  void FireEvent(DISPID dispid, const BYTE* params, ...);
  void FireEventV(DISPID dispid, const BYTE* params, va_list args);
  // How many sinks are advised now.
  int GetEventSinkCount() const;

  static const ::vex::ole::DispatchMap* GetThisDispatchMap();
  virtual const ::vex::ole::DispatchMap* GetDispatchMap() const;
  static const ::vex::ole::EventMap* GetThisEventMap();
  virtual const ::vex::ole::EventMap* GetEventMap() const;

 protected:
  // The identifiers of the dispatch interface and the event interface (MFC's InitializeIIDs);
  // IID_IDispatch answers as well, and the connection point serves only with events given.
  void InitializeIIDs(const IID* dispatch, const IID* events);
  // Deletes the object; a control overrides it to tear its window down first.
  virtual void OnFinalRelease();
  // Counts the object as live in module until it is destroyed; the class factory calls it
  // with the class it makes.
  void SetOwningModule(HINSTANCE module, const CLSID* clsid = nullptr);
  // The module whose class factory made the object, NULL for an object made otherwise.
  HINSTANCE GetOwningModule() const { return m_owningModule; }
  // The class whose factory made the object, NULL for an object made otherwise.
  const CLSID* GetOwningClassID() const { return m_owningClass; }

  // More interfaces of a derived class, NULL when it has none for iid (no reference added).
  virtual LPUNKNOWN GetInterfaceHook(REFIID iid);

 private:
  class Interfaces;
  std::unique_ptr<Interfaces> m_interfaces;
  LONG m_refs = 1;
  const IID* m_dispatchIid = nullptr;
  const IID* m_eventsIid = nullptr;
  HINSTANCE m_owningModule = nullptr;
  const CLSID* m_owningClass = nullptr;
  friend class Interfaces;
  friend class COleObjectFactory;
};
