// The interfaces of the object model that controls and their containers use: IUnknown,
// IDispatch (with DISPPARAMS and EXCEPINFO), IClassFactory, IConnectionPointContainer and
// IConnectionPoint, and their interface identifiers.
//
// Interfaces are abstract C++ classes; every module of the process is built by one compiler,
// so their tables agree without a calling convention of their own.
#pragma once

#include "platform/ole/guid.h"
#include "platform/ole/variant.h"

struct ITypeInfo;
struct IConnectionPoint;
struct IEnumConnections;
struct IEnumConnectionPoints;

VEX_EXPORT extern const IID IID_IUnknown;
VEX_EXPORT extern const IID IID_IDispatch;
VEX_EXPORT extern const IID IID_IClassFactory;
VEX_EXPORT extern const IID IID_IConnectionPointContainer;
VEX_EXPORT extern const IID IID_IConnectionPoint;
VEX_EXPORT extern const IID IID_IProvideClassInfo;
VEX_EXPORT extern const IID IID_IProvideClassInfo2;

struct IUnknown {
  virtual HRESULT QueryInterface(REFIID iid, void** object) = 0;
  virtual ULONG AddRef() = 0;
  virtual ULONG Release() = 0;

 protected:
  ~IUnknown() = default;
};
typedef IUnknown* LPUNKNOWN;

// Arguments in Windows' order: rgvarg[0] is the last argument, rgvarg[cArgs - 1] the first.
struct DISPPARAMS {
  VARIANTARG* rgvarg;
  DISPID* rgdispidNamedArgs;
  UINT cArgs;
  UINT cNamedArgs;
};

struct EXCEPINFO {
  WORD wCode;
  WORD wReserved;
  BSTR bstrSource;
  BSTR bstrDescription;
  BSTR bstrHelpFile;
  DWORD dwHelpContext;
  void* pvReserved;
  HRESULT (*pfnDeferredFillIn)(EXCEPINFO*);
  SCODE scode;
};

#define DISPATCH_METHOD 0x1
#define DISPATCH_PROPERTYGET 0x2
#define DISPATCH_PROPERTYPUT 0x4
#define DISPATCH_PROPERTYPUTREF 0x8

#define DISPID_UNKNOWN (-1)
#define DISPID_VALUE 0
#define DISPID_PROPERTYPUT (-3)
#define DISPID_ABOUTBOX (-552)

struct IDispatch : IUnknown {
  virtual HRESULT GetTypeInfoCount(UINT* count) = 0;
  virtual HRESULT GetTypeInfo(UINT index, LCID locale, ITypeInfo** info) = 0;
  virtual HRESULT GetIDsOfNames(REFIID iid, LPOLESTR* names, UINT count, LCID locale,
                                DISPID* ids) = 0;
  virtual HRESULT Invoke(DISPID id, REFIID iid, LCID locale, WORD flags, DISPPARAMS* params,
                         VARIANT* result, EXCEPINFO* exception, UINT* argError) = 0;

 protected:
  ~IDispatch() = default;
};
typedef IDispatch* LPDISPATCH;

struct IClassFactory : IUnknown {
  virtual HRESULT CreateInstance(IUnknown* outer, REFIID iid, void** object) = 0;
  virtual HRESULT LockServer(BOOL lock) = 0;

 protected:
  ~IClassFactory() = default;
};
typedef IClassFactory* LPCLASSFACTORY;

struct IConnectionPointContainer : IUnknown {
  virtual HRESULT EnumConnectionPoints(IEnumConnectionPoints** points) = 0;
  virtual HRESULT FindConnectionPoint(REFIID iid, IConnectionPoint** point) = 0;

 protected:
  ~IConnectionPointContainer() = default;
};
typedef IConnectionPointContainer* LPCONNECTIONPOINTCONTAINER;

struct IConnectionPoint : IUnknown {
  virtual HRESULT GetConnectionInterface(IID* iid) = 0;
  virtual HRESULT GetConnectionPointContainer(IConnectionPointContainer** container) = 0;
  virtual HRESULT Advise(IUnknown* sink, DWORD* cookie) = 0;
  virtual HRESULT Unadvise(DWORD cookie) = 0;
  virtual HRESULT EnumConnections(IEnumConnections** connections) = 0;

 protected:
  ~IConnectionPoint() = default;
};
typedef IConnectionPoint* LPCONNECTIONPOINT;

#define GUIDKIND_DEFAULT_SOURCE_DISP_IID 1

// How a container learns a control's event interface; there is no type information to give.
struct IProvideClassInfo2 : IUnknown {
  virtual HRESULT GetClassInfo(ITypeInfo** info) = 0;
  virtual HRESULT GetGUID(DWORD kind, GUID* guid) = 0;

 protected:
  ~IProvideClassInfo2() = default;
};

// The advise and unadvise steps a container takes for one sink, as AfxConnectionAdvise does.
VEX_EXPORT BOOL AfxConnectionAdvise(LPUNKNOWN source, REFIID iid, LPUNKNOWN sink, BOOL addRef,
                                    DWORD* cookie);
VEX_EXPORT BOOL AfxConnectionUnadvise(LPUNKNOWN source, REFIID iid, LPUNKNOWN sink, BOOL addRef,
                                      DWORD cookie);
