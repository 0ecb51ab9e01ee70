// Registration of classes and type libraries under HKEY_CLASSES_ROOT, as DllRegisterServer and
// DllUnregisterServer write and remove them: AfxOleRegisterServerClass,
// AfxOleRegisterControlClass, AfxOleRegisterPropertyPageClass, AfxOleUnregisterClass,
// AfxOleRegisterTypeLib, AfxOleUnregisterTypeLib, AfxOleUpdateModuleRegistry.
//
// The module's path (InprocServer32) is its inside path, as GetModuleFileName gives it.
// Type names are given as text: there are no string resources to name them by.
#pragma once

#include "platform/ole/guid.h"

// Flags of the control and property page registration.
#define afxRegDefault 0x0000
#define afxRegInsertable 0x0001
#define afxRegApartmentThreading 0x0002
#define afxRegFreeThreading 0x0004

// Miscellaneous status bits the controls register.
#define OLEMISC_RECOMPOSEONRESIZE 0x00000001
#define OLEMISC_CANTLINKINSIDE 0x00000010
#define OLEMISC_INSIDEOUT 0x00000080
#define OLEMISC_ACTIVATEWHENVISIBLE 0x00000100
#define OLEMISC_SETCLIENTSITEFIRST 0x00020000
#define OLEMISC_IGNOREACTIVATEWHENVISIBLE 0x00080000

// CLSID\{clsid} with the type name, InprocServer32 (path, apartment threading), ProgID; and
// the ProgID key pointing back at the class.
VEX_EXPORT BOOL AfxOleRegisterServerClass(REFCLSID clsid, LPCTSTR className, LPCTSTR shortTypeName,
                                          LPCTSTR longTypeName, HINSTANCE module);
// As above, plus Control, Insertable (with the flag), MiscStatus, ToolboxBitmap32, TypeLib and
// Version.
VEX_EXPORT BOOL AfxOleRegisterControlClass(HINSTANCE module, REFCLSID clsid, LPCTSTR progID,
                                           LPCTSTR typeName, UINT bitmapId, int flags,
                                           DWORD miscStatus, REFGUID tlid, WORD verMajor,
                                           WORD verMinor);
VEX_EXPORT BOOL AfxOleRegisterPropertyPageClass(HINSTANCE module, REFCLSID clsid, LPCTSTR typeName,
                                                int flags);
// Removes CLSID\{clsid} with everything below it, and the ProgID key when given.
VEX_EXPORT BOOL AfxOleUnregisterClass(REFCLSID clsid, LPCTSTR progID);
// TypeLib\{tlid}\major.minor with its help string, the module's path for win32, FLAGS and
// HELPDIR: the identity and version of a type library that exists only as data here.
VEX_EXPORT BOOL AfxOleRegisterTypeLib(HINSTANCE module, REFGUID tlid, WORD verMajor, WORD verMinor,
                                      LPCTSTR helpString);
VEX_EXPORT BOOL AfxOleUnregisterTypeLib(REFGUID tlid, WORD verMajor, WORD verMinor);

// What a control module's DllRegisterServer (registering) and DllUnregisterServer do: the type
// library, then every class factory of the module. S_OK, or SELFREG_E_TYPELIB or
// SELFREG_E_CLASS for the step that failed; nothing throws out of it.
VEX_EXPORT HRESULT AfxOleUpdateModuleRegistry(HINSTANCE module, REFGUID tlid, WORD verMajor,
                                              WORD verMinor, LPCTSTR helpString,
                                              BOOL registering);
