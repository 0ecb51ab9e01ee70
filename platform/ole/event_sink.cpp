// CEventSinkConnection: advising, unadvising and receiving a control's events.
#include "platform/ole/event_sink.h"

CEventSinkConnection::~CEventSinkConnection() {
  Disconnect();
}

BOOL CEventSinkConnection::Connect(LPUNKNOWN control, Handler handler) {
  Disconnect();
  if (control == nullptr) return FALSE;
  IProvideClassInfo2* info = nullptr;
  // The control must offer IProvideClassInfo2. It is asked for its default source dispinterface,
  // and this object is then advised on that interface.
  if (FAILED(control->QueryInterface(IID_IProvideClassInfo2, reinterpret_cast<void**>(&info))))
    return FALSE;
  const HRESULT hr = info->GetGUID(GUIDKIND_DEFAULT_SOURCE_DISP_IID, &m_events);
  info->Release();
  if (FAILED(hr)) return FALSE;
  // Invoke ignores events until m_control is set below, even though the handler is already stored.
  m_handler = std::move(handler);
  if (!AfxConnectionAdvise(control, m_events, this, FALSE, &m_cookie)) return FALSE;
  // The connection holds its own reference to the control until Disconnect.
  control->AddRef();
  m_control = control;
  return TRUE;
}

void CEventSinkConnection::Disconnect() {
  if (m_control == nullptr) return;
  AfxConnectionUnadvise(m_control, m_events, this, FALSE, m_cookie);
  LPUNKNOWN control = m_control;
  // m_control is cleared before the Release, so a Disconnect reached again during that Release
  // returns early.
  m_control = nullptr;
  m_cookie = 0;
  control->Release();
}

HRESULT CEventSinkConnection::QueryInterface(REFIID iid, void** object) {
  if (object == nullptr) return E_POINTER;
  // The object also answers the source IID found in Connect, so the control's connection point
  // accepts it, but never IID_NULL.
  if (iid == IID_IUnknown || iid == IID_IDispatch || (iid == m_events && iid != IID_NULL)) {
    *object = static_cast<IDispatch*>(this);
    return S_OK;
  }
  *object = nullptr;
  return E_NOINTERFACE;
}

HRESULT CEventSinkConnection::GetTypeInfoCount(UINT* count) {
  if (count == nullptr) return E_POINTER;
  *count = 0;
  return S_OK;
}

HRESULT CEventSinkConnection::GetTypeInfo(UINT, LCID, ITypeInfo** info) {
  if (info != nullptr) *info = nullptr;
  return E_NOTIMPL;
}

// No type information is offered, so callers reach events by DISPID only.
HRESULT CEventSinkConnection::GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID, DISPID*) {
  return E_NOTIMPL;
}

HRESULT CEventSinkConnection::Invoke(DISPID id, REFIID, LCID, WORD, DISPPARAMS* params, VARIANT*,
                                     EXCEPINFO*, UINT*) {
  if (m_control == nullptr || !m_handler) return S_OK;
  // A handler's exception must not reach the control that fired.
  try {
    const HRESULT hr = m_handler(id, params);
    // Success codes such as S_FALSE from the handler are reported as S_OK.
    return FAILED(hr) ? hr : S_OK;
  } catch (...) {
    return DISP_E_EXCEPTION;
  }
}
