// CEventSinkConnection: a container's sink for the events of one control. It finds the
// control's event interface, advises itself, and hands each event to the container's handler
// (normally the container's DispatchSinkEvent with the control's id) until it disconnects.
#pragma once

#include <functional>

#include "platform/ole/interfaces.h"

class VEX_EXPORT CEventSinkConnection : public IDispatch {
 public:
  using Handler = std::function<HRESULT(DISPID dispid, const DISPPARAMS* params)>;

  CEventSinkConnection() = default;
  virtual ~CEventSinkConnection();
  CEventSinkConnection(const CEventSinkConnection&) = delete;
  CEventSinkConnection& operator=(const CEventSinkConnection&) = delete;

  // FALSE when the control has no event interface or refuses the sink.
  BOOL Connect(LPUNKNOWN control, Handler handler);
  void Disconnect();
  BOOL IsConnected() const { return m_control != nullptr; }

  // IUnknown, IDispatch. The connection belongs to its container: references are not counted.
  HRESULT QueryInterface(REFIID iid, void** object) override;
  ULONG AddRef() override { return 2; }
  ULONG Release() override { return 1; }
  HRESULT GetTypeInfoCount(UINT* count) override;
  HRESULT GetTypeInfo(UINT index, LCID locale, ITypeInfo** info) override;
  HRESULT GetIDsOfNames(REFIID iid, LPOLESTR* names, UINT count, LCID locale, DISPID* ids) override;
  HRESULT Invoke(DISPID id, REFIID iid, LCID locale, WORD flags, DISPPARAMS* params,
                 VARIANT* result, EXCEPINFO* exception, UINT* argError) override;

 private:
  LPUNKNOWN m_control = nullptr;
  IID m_events{};
  DWORD m_cookie = 0;
  Handler m_handler;
};
