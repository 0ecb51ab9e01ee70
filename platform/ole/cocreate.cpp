// CoCreateInstance, CoGetClassObject, CoFreeUnusedLibraries, CLSIDFromProgID, ProgIDFromCLSID
// and the task allocator.
#include "platform/ole/cocreate.h"

#include <cstdlib>
#include <cstring>
#include <map>
#include <vector>

#include "platform/ole/bstr.h"
#include "platform/registry/registry.h"
#include "platform/shell/module_library.h"

namespace {

using GetClassObjectFunction = HRESULT (*)(REFCLSID, REFIID, LPVOID*);
using CanUnloadNowFunction = HRESULT (*)();

// One module loaded by CoGetClassObject: the InprocServer32 path it was loaded from and its
// handle, kept until CoFreeUnusedLibraries frees it.
struct LoadedServer {
  CString path;
  HMODULE module;
};

// The process-wide list of loaded servers, built on first use; LoadServer appends to it,
// CoFreeUnusedLibraries erases from it and LoadedServerCount reports its size.
std::vector<LoadedServer>& Servers() {
  static std::vector<LoadedServer> servers;
  return servers;
}

// The default value of a key below HKEY_CLASSES_ROOT; false when key or value is missing.
bool ReadDefault(const CString& subKey, CString& value) {
  HKEY key = nullptr;
  if (RegOpenKeyEx(HKEY_CLASSES_ROOT, subKey, 0, KEY_QUERY_VALUE, &key) != ERROR_SUCCESS)
    return false;
  DWORD type = 0;
  DWORD size = 0;
  // The first query asks only for the type and the byte size, so the buffer can be sized; any type
  // but REG_SZ or REG_EXPAND_SZ counts as missing.
  bool ok = RegQueryValueEx(key, nullptr, nullptr, &type, nullptr, &size) == ERROR_SUCCESS &&
            (type == REG_SZ || type == REG_EXPAND_SZ);
  if (ok) {
    // One extra zero byte ends the text even when the stored value has no terminator of its own;
    // REG_EXPAND_SZ text is returned as stored, unexpanded.
    std::vector<BYTE> data(size + 1, 0);
    ok = RegQueryValueEx(key, nullptr, nullptr, &type, data.data(), &size) == ERROR_SUCCESS;
    if (ok) value = CString(reinterpret_cast<const char*>(data.data()));
  }
  RegCloseKey(key);
  return ok;
}

// Loads each server once; the same path (any case) gives the module loaded before.
HRESULT LoadServer(const CString& path, HMODULE& module) {
  for (const LoadedServer& server : Servers()) {
    if (server.path.CompareNoCase(path) == 0) {
      module = server.module;
      return S_OK;
    }
  }
  // A path not seen before is loaded and remembered; a failed load records nothing, so the next
  // call tries the load again.
  module = LoadLibrary(path);
  if (module == nullptr) return HRESULT_FROM_WIN32(GetLastError());
  Servers().push_back({path, module});
  return S_OK;
}

CString ClassKey(REFCLSID clsid) {
  return "CLSID\\" + vex::ole::GuidToText(clsid);
}

// Counts the UTF-16 units up to the terminating zero, then converts that many; text must not be
// null.
CString AnsiOf(LPCOLESTR text) {
  size_t length = 0;
  while (text[length] != 0) ++length;
  return vex::ole::AnsiFromUtf16(text, length);
}

}  // namespace

HRESULT CoInitialize(LPVOID) {
  return S_OK;
}
void CoUninitialize() {}
HRESULT OleInitialize(LPVOID) {
  return S_OK;
}
void OleUninitialize() {}

HRESULT CoGetClassObject(REFCLSID clsid, DWORD context, LPVOID, REFIID iid, LPVOID* object) {
  if (object == nullptr) return E_POINTER;
  *object = nullptr;
  // A context without the in-process bit finds no class, e.g. CLSCTX_LOCAL_SERVER alone gives 0x4
  // & 0x1 == 0.
  if ((context & CLSCTX_INPROC_SERVER) == 0) return REGDB_E_CLASSNOTREG;
  CString path;
  // An empty InprocServer32 value counts as unregistered too.
  if (!ReadDefault(ClassKey(clsid) + "\\InprocServer32", path) || path.IsEmpty())
    return REGDB_E_CLASSNOTREG;
  HMODULE module = nullptr;
  HRESULT hr = LoadServer(path, module);
  if (FAILED(hr)) return hr;
  auto getClassObject =
      reinterpret_cast<GetClassObjectFunction>(GetProcAddress(module, "DllGetClassObject"));
  if (getClassObject == nullptr) return CO_E_ERRORINDLL;
  // The server's own export fills object; the module stays loaded whatever it answers.
  return getClassObject(clsid, iid, object);
}

HRESULT CoCreateInstance(REFCLSID clsid, LPUNKNOWN outer, DWORD context, REFIID iid,
                         LPVOID* object) {
  if (object == nullptr) return E_POINTER;
  *object = nullptr;
  IClassFactory* factory = nullptr;
  HRESULT hr = CoGetClassObject(clsid, context, nullptr, IID_IClassFactory,
                                reinterpret_cast<LPVOID*>(&factory));
  if (FAILED(hr)) return hr;
  hr = factory->CreateInstance(outer, iid, object);
  // The factory's reference is dropped whether or not the creation succeeded; the new object, if
  // any, holds its own.
  factory->Release();
  return hr;
}

void CoFreeUnusedLibraries() {
  auto& servers = Servers();
  // The iterator advances only when nothing is erased, since erase already returns the next
  // element.
  for (auto it = servers.begin(); it != servers.end();) {
    auto canUnload =
        reinterpret_cast<CanUnloadNowFunction>(GetProcAddress(it->module, "DllCanUnloadNow"));
    // A module without DllCanUnloadNow is never freed, and only an exact S_OK frees one; S_FALSE
    // keeps it loaded.
    if (canUnload != nullptr && canUnload() == S_OK) {
      FreeLibrary(it->module);
      it = servers.erase(it);
    } else {
      ++it;
    }
  }
}

HRESULT CLSIDFromProgID(LPCOLESTR progID, LPCLSID clsid) {
  if (progID == nullptr || clsid == nullptr) return E_INVALIDARG;
  return vex::ole::ClsidFromProgId(AnsiOf(progID), clsid);
}

HRESULT ProgIDFromCLSID(REFCLSID clsid, LPOLESTR* progID) {
  if (progID == nullptr) return E_INVALIDARG;
  *progID = nullptr;
  CString text;
  const HRESULT hr = vex::ole::ProgIdFromClsid(clsid, text);
  if (FAILED(hr)) return hr;
  const std::u16string wide = vex::ole::Utf16FromAnsi(text);
  // Sized for the UTF-16 units plus the terminator, e.g. a 9-unit ProgID takes (9 + 1) *
  // sizeof(OLECHAR) bytes.
  auto* copy = static_cast<LPOLESTR>(CoTaskMemAlloc((wide.size() + 1) * sizeof(OLECHAR)));
  if (copy == nullptr) return E_OUTOFMEMORY;
  std::memcpy(copy, wide.c_str(), (wide.size() + 1) * sizeof(OLECHAR));
  *progID = copy;
  return S_OK;
}

LPVOID CoTaskMemAlloc(size_t bytes) {
  // A zero-byte request still asks malloc for one byte, so a successful allocation does not come
  // back null.
  return std::malloc(bytes == 0 ? 1 : bytes);
}
void CoTaskMemFree(LPVOID block) {
  std::free(block);
}

namespace vex::ole {

HRESULT ClsidFromProgId(LPCTSTR progID, LPCLSID clsid) {
  if (progID == nullptr || clsid == nullptr) return E_INVALIDARG;
  CString text;
  // An empty ProgID fails before any registry look-up; a missing ProgID\CLSID value, or text that
  // is no class id, gives the same CO_E_CLASSSTRING.
  if (*progID == '\0' || !ReadDefault(CString(progID) + "\\CLSID", text) ||
      !GuidFromText(text, clsid))
    return CO_E_CLASSSTRING;
  return S_OK;
}

HRESULT ProgIdFromClsid(REFCLSID clsid, CString& progID) {
  // An empty ProgID value counts as no ProgID.
  if (!ReadDefault(ClassKey(clsid) + "\\ProgID", progID) || progID.IsEmpty())
    return REGDB_E_CLASSNOTREG;
  return S_OK;
}

int LoadedServerCount() {
  return static_cast<int>(Servers().size());
}

}  // namespace vex::ole
