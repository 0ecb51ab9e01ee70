// Creating objects by class identifier: CoInitialize, CoUninitialize, OleInitialize,
// OleUninitialize, CoCreateInstance, CoGetClassObject, CoFreeUnusedLibraries,
// CLSIDFromProgID, ProgIDFromCLSID, CoTaskMemAlloc, CoTaskMemFree.
//
// Only in-process servers exist: the module named by the class's InprocServer32 key is loaded
// once for the process and asked for the class's factory through DllGetClassObject.
#pragma once

#include "platform/ole/interfaces.h"

#define CLSCTX_INPROC_SERVER 0x1
#define CLSCTX_INPROC_HANDLER 0x2
#define CLSCTX_LOCAL_SERVER 0x4
#define CLSCTX_REMOTE_SERVER 0x10
#define CLSCTX_INPROC (CLSCTX_INPROC_SERVER | CLSCTX_INPROC_HANDLER)
#define CLSCTX_SERVER (CLSCTX_INPROC_SERVER | CLSCTX_LOCAL_SERVER | CLSCTX_REMOTE_SERVER)
#define CLSCTX_ALL \
  (CLSCTX_INPROC_SERVER | CLSCTX_INPROC_HANDLER | CLSCTX_LOCAL_SERVER | CLSCTX_REMOTE_SERVER)

extern "C" {
// One thread and no apartments: these only answer.
VEX_EXPORT HRESULT CoInitialize(LPVOID reserved);
VEX_EXPORT void CoUninitialize();
VEX_EXPORT HRESULT OleInitialize(LPVOID reserved);
VEX_EXPORT void OleUninitialize();

// REGDB_E_CLASSNOTREG for a class without InprocServer32 (or a context without in-process
// servers); the error of LoadLibrary as an HRESULT when the module does not load;
// CO_E_ERRORINDLL when it has no DllGetClassObject.
VEX_EXPORT HRESULT CoGetClassObject(REFCLSID clsid, DWORD context, LPVOID serverInfo, REFIID iid,
                                    LPVOID* object);
VEX_EXPORT HRESULT CoCreateInstance(REFCLSID clsid, LPUNKNOWN outer, DWORD context, REFIID iid,
                                    LPVOID* object);
// Unloads each loaded module whose DllCanUnloadNow answers S_OK.
VEX_EXPORT void CoFreeUnusedLibraries();

// CO_E_CLASSSTRING when no ProgID key names a class.
VEX_EXPORT HRESULT CLSIDFromProgID(LPCOLESTR progID, LPCLSID clsid);
// REGDB_E_CLASSNOTREG when the class has no ProgID; the text is freed with CoTaskMemFree.
VEX_EXPORT HRESULT ProgIDFromCLSID(REFCLSID clsid, LPOLESTR* progID);

VEX_EXPORT LPVOID CoTaskMemAlloc(size_t bytes);
VEX_EXPORT void CoTaskMemFree(LPVOID block);
}

namespace vex::ole {
// The Windows-1252 forms of the ProgID look-ups.
VEX_EXPORT HRESULT ClsidFromProgId(LPCTSTR progID, LPCLSID clsid);
VEX_EXPORT HRESULT ProgIdFromClsid(REFCLSID clsid, CString& progID);
// How many modules CoGetClassObject has loaded and not yet freed.
VEX_EXPORT int LoadedServerCount();
}  // namespace vex::ole
