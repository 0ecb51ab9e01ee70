// Event maps (BEGIN_EVENT_MAP, EVENT_CUSTOM_ID, END_EVENT_MAP): the events an object fires
// through its connection point, by name, identifier and parameter types. The object fires them
// with FireEvent from small inline members, as MFC controls do:
//   void FireClicked(double x, double y) { FireEvent(1, EVENT_PARAM(VTS_R8 VTS_R8), x, y); }
//
// Event sink maps (BEGIN_EVENTSINK_MAP, ON_EVENT, END_EVENTSINK_MAP): a container's handlers of
// the events of the controls it holds, by control id and event identifier. A handler returns
// void, or BOOL where TRUE stops the search through the base class's map.
#pragma once

#include "platform/ole/dispatch_map.h"

#define EVENT_PARAM(vtsParams) (reinterpret_cast<const BYTE*>(vtsParams))

namespace vex::ole {

struct EventMapEntry {
  const char* name;  // nullptr ends the map
  DISPID dispid;
  const char* params;
};

struct EventMap {
  const EventMap* (*base)();
  const EventMapEntry* entries;
};

VEX_EXPORT const EventMapEntry* FindEventEntry(const EventMap* map, DISPID dispid);

template <class T>
struct EventSinkEntry {
  UINT controlId;  // 0 ends the map
  DISPID dispid;
  const char* params;
  // S_OK when handled, S_FALSE when the handler asks to go on, or the conversion's error.
  HRESULT (*thunk)(T* self, const IncomingArguments& args);
};

template <class T>
HRESULT RunSinkEntries(T* self, const EventSinkEntry<T>* entries, UINT controlId, DISPID dispid,
                       const DISPPARAMS* params) {
  for (const EventSinkEntry<T>* e = entries; e->controlId != 0; ++e) {
    if (e->controlId != controlId || e->dispid != dispid) continue;
    IncomingArguments args;
    UINT argError = 0;
    HRESULT hr = args.Prepare(e->params, params, &argError);
    if (FAILED(hr)) return hr;
    return e->thunk(self, args);
  }
  return S_FALSE;
}

template <class T, class R, class C, class... A>
HRESULT CallSinkHandler(T* self, R (C::*handler)(A...), const IncomingArguments& args) {
  if constexpr (std::is_void_v<R>) {
    CallMember(self, handler, args, VT_EMPTY, nullptr);
    return S_OK;
  } else {
    static_assert(std::is_same_v<R, int>, "an event handler returns void or BOOL");
    C* object = self;
    BOOL handled = FALSE;
    [&]<size_t... I>(std::index_sequence<I...>) {
      handled = (object->*handler)(ArgumentReader<A>::Read(args, I)...);
    }
    (std::index_sequence_for<A...>{});
    return handled ? S_OK : S_FALSE;
  }
}

}  // namespace vex::ole

#define DECLARE_EVENT_MAP()                                 \
 public:                                                    \
  static const ::vex::ole::EventMap* GetThisEventMap();     \
  const ::vex::ole::EventMap* GetEventMap() const override; \
                                                            \
 private:

#define BEGIN_EVENT_MAP(theClass, baseClass)                  \
  const ::vex::ole::EventMap* theClass::GetEventMap() const { \
    return GetThisEventMap();                                 \
  }                                                           \
  const ::vex::ole::EventMap* theClass::GetThisEventMap() {   \
    using TheBaseClass = baseClass;                           \
    static const ::vex::ole::EventMapEntry entries[] = {
#define EVENT_CUSTOM_ID(szName, dispid, pfnFire, vtsParams) {szName, dispid, vtsParams},

#define END_EVENT_MAP()                                                              \
  { nullptr, 0, nullptr }                                                            \
  }                                                                                  \
  ;                                                                                  \
  static const ::vex::ole::EventMap map = {&TheBaseClass::GetThisEventMap, entries}; \
  return &map;                                                                       \
  }

// The sink map adds to the base class's map when the base class has one.
#define DECLARE_EVENTSINK_MAP()                                                               \
 public:                                                                                      \
  virtual HRESULT DispatchSinkEvent(UINT controlId, DISPID dispid, const DISPPARAMS* params); \
                                                                                              \
 private:

#define BEGIN_EVENTSINK_MAP(theClass, baseClass)                                                 \
  HRESULT theClass::DispatchSinkEvent(UINT controlId, DISPID dispid, const DISPPARAMS* params) { \
    using ThisClass = theClass;                                                                  \
    using TheBaseClass = baseClass;                                                              \
    static const ::vex::ole::EventSinkEntry<ThisClass> entries[] = {
#define ON_EVENT(theClass, id, dispid, pfnHandler, vtsParams)                           \
  {static_cast<UINT>(id), dispid, vtsParams,                                            \
   [](theClass* self, const ::vex::ole::IncomingArguments& args) -> HRESULT {           \
     static_assert(::vex::ole::SignatureMatches(&theClass::pfnHandler, vtsParams),      \
                   "the parameter types of " #pfnHandler " differ from its VTS_ list"); \
     return ::vex::ole::CallSinkHandler(self, &theClass::pfnHandler, args);             \
   }},

#define END_EVENTSINK_MAP()                                                                \
  { 0, 0, nullptr, nullptr }                                                               \
  }                                                                                        \
  ;                                                                                        \
  const HRESULT hr = ::vex::ole::RunSinkEntries(this, entries, controlId, dispid, params); \
  if (hr != S_FALSE) return hr;                                                            \
  return [&]<class B>(B* self) -> HRESULT {                                                \
    if constexpr (!std::is_same_v<B, ThisClass> &&                                         \
                  requires { self->B::DispatchSinkEvent(controlId, dispid, params); })     \
      return self->B::DispatchSinkEvent(controlId, dispid, params);                        \
    else                                                                                   \
      return S_FALSE;                                                                      \
  }(static_cast<TheBaseClass*>(this));                                                     \
  }
