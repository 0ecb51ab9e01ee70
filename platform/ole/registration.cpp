// AfxOleRegisterServerClass, AfxOleRegisterControlClass, AfxOleRegisterPropertyPageClass,
// AfxOleUnregisterClass, AfxOleRegisterTypeLib, AfxOleUnregisterTypeLib,
// AfxOleUpdateModuleRegistry.
#include "platform/ole/registration.h"

#include <cstdio>
#include <cstring>

#include "platform/ole/class_factory.h"
#include "platform/registry/registry.h"
#include "platform/shell/file_paths.h"

namespace {

// Sets the value (the key's default when name is NULL) of subKey below HKEY_CLASSES_ROOT,
// creating the key.
bool SetText(const CString& subKey, LPCTSTR name, LPCTSTR value) {
  HKEY key = nullptr;
  // Opens the key or creates it. With a null value only the key is made, which serves the marker
  // keys Control and Insertable.
  if (RegCreateKeyEx(HKEY_CLASSES_ROOT, subKey, 0, nullptr, REG_OPTION_NON_VOLATILE, KEY_WRITE,
                     nullptr, &key, nullptr) != ERROR_SUCCESS)
    return false;
  bool ok = true;
  if (value != nullptr)
    ok = RegSetValueEx(key, name, 0, REG_SZ, reinterpret_cast<const BYTE*>(value),
                       static_cast<DWORD>(std::strlen(value) + 1)) == ERROR_SUCCESS;
  RegCloseKey(key);
  return ok;
}

// RegDeleteKey refuses keys with subkeys, so the tree goes from the leaves up. A key that is
// not there counts as removed.
bool DeleteTree(HKEY parent, const CString& subKey) {
  HKEY key = nullptr;
  const LONG opened = RegOpenKeyEx(parent, subKey, 0, KEY_READ | KEY_WRITE, &key);
  // A key that is already missing counts as removed.
  if (opened == ERROR_FILE_NOT_FOUND) return true;
  if (opened != ERROR_SUCCESS) return false;
  bool ok = true;
  for (;;) {
    char name[256];
    DWORD length = sizeof(name);
    // Index 0 is always enumerated because each deletion shifts the remaining subkeys down. The
    // loop ends when enumeration reports no subkey.
    if (RegEnumKeyEx(key, 0, name, &length, nullptr, nullptr, nullptr, nullptr) != ERROR_SUCCESS)
      break;
    if (!DeleteTree(key, name)) {
      ok = false;
      break;
    }
  }
  RegCloseKey(key);
  return ok && RegDeleteKey(parent, subKey) == ERROR_SUCCESS;
}

CString ModulePath(HINSTANCE module) {
  char path[MAX_PATH * 4] = "";
  const DWORD length = GetModuleFileName(reinterpret_cast<HMODULE>(module), path, sizeof(path));
  // A length equal to the buffer size means the path was cut short. Both that case and 0 give an
  // empty string, and every caller treats empty as failure.
  return length == 0 || length >= sizeof(path) ? CString() : CString(path);
}

CString ClassKey(REFCLSID clsid) {
  return "CLSID\\" + vex::ole::GuidToText(clsid);
}

CString VersionText(WORD major, WORD minor) {
  char text[32];
  // Major 2 and minor 10 give "2.10".
  snprintf(text, sizeof(text), "%u.%u", static_cast<unsigned>(major), static_cast<unsigned>(minor));
  return text;
}

bool RegisterInproc(const CString& classKey, const CString& path, int flags) {
  const CString inproc = classKey + "\\InprocServer32";
  if (!SetText(inproc, nullptr, path)) return false;
  // When both flags are set, apartment threading wins. With neither flag, no ThreadingModel value
  // is written.
  if (flags & afxRegApartmentThreading) return SetText(inproc, "ThreadingModel", "Apartment");
  if (flags & afxRegFreeThreading) return SetText(inproc, "ThreadingModel", "Free");
  return true;
}

bool RegisterProgId(REFCLSID clsid, LPCTSTR progID, LPCTSTR typeName, bool insertable) {
  // A null or empty ProgID registers nothing and still succeeds.
  if (progID == nullptr || *progID == '\0') return true;
  const CString progKey = progID;
  // The ProgID key points at the class, and CLSID\{id}\ProgID points back at it. The && chain
  // stops at the first failed write, and keys already written remain.
  return SetText(progKey, nullptr, typeName) &&
         SetText(progKey + "\\CLSID", nullptr, vex::ole::GuidToText(clsid)) &&
         (!insertable || SetText(progKey + "\\Insertable", nullptr, nullptr)) &&
         SetText(ClassKey(clsid) + "\\ProgID", nullptr, progID);
}

}  // namespace

BOOL AfxOleRegisterServerClass(REFCLSID clsid, LPCTSTR className, LPCTSTR, LPCTSTR longTypeName,
                               HINSTANCE module) {
  const CString path = ModulePath(module);
  if (path.IsEmpty()) return FALSE;
  const CString key = ClassKey(clsid);
  // Server classes are always registered with apartment threading and never as insertable.
  return SetText(key, nullptr, longTypeName) &&
         RegisterInproc(key, path, afxRegApartmentThreading) &&
         RegisterProgId(clsid, className, longTypeName, false);
}

BOOL AfxOleRegisterControlClass(HINSTANCE module, REFCLSID clsid, LPCTSTR progID, LPCTSTR typeName,
                                UINT bitmapId, int flags, DWORD miscStatus, REFGUID tlid,
                                WORD verMajor, WORD verMinor) {
  const CString path = ModulePath(module);
  if (path.IsEmpty()) return FALSE;
  const CString key = ClassKey(clsid);
  const bool insertable = (flags & afxRegInsertable) != 0;
  char number[32];
  // The status bits go in as decimal text. For example, OLEMISC_ACTIVATEWHENVISIBLE |
  // OLEMISC_SETCLIENTSITEFIRST = 0x20100 is written as "131328" under MiscStatus\1.
  snprintf(number, sizeof(number), "%lu", static_cast<unsigned long>(miscStatus));
  char bitmap[16];
  // Joined after the path, so bitmap id 1 becomes "<path>, 1".
  snprintf(bitmap, sizeof(bitmap), "%u", bitmapId);
  // Steps run in order and stop at the first failure; keys written before the failure stay in the
  // registry.
  const bool ok = SetText(key, nullptr, typeName) && RegisterInproc(key, path, flags) &&
                  SetText(key + "\\Control", nullptr, nullptr) &&
                  (!insertable || SetText(key + "\\Insertable", nullptr, nullptr)) &&
                  SetText(key + "\\MiscStatus", nullptr, "0") &&
                  SetText(key + "\\MiscStatus\\1", nullptr, number) &&
                  SetText(key + "\\ToolboxBitmap32", nullptr, path + ", " + bitmap) &&
                  SetText(key + "\\TypeLib", nullptr, vex::ole::GuidToText(tlid)) &&
                  SetText(key + "\\Version", nullptr, VersionText(verMajor, verMinor)) &&
                  RegisterProgId(clsid, progID, typeName, insertable);
  return ok ? TRUE : FALSE;
}

BOOL AfxOleRegisterPropertyPageClass(HINSTANCE module, REFCLSID clsid, LPCTSTR typeName,
                                     int flags) {
  const CString path = ModulePath(module);
  if (path.IsEmpty()) return FALSE;
  const CString key = ClassKey(clsid);
  return SetText(key, nullptr, typeName) && RegisterInproc(key, path, flags);
}

BOOL AfxOleUnregisterClass(REFCLSID clsid, LPCTSTR progID) {
  bool ok = DeleteTree(HKEY_CLASSES_ROOT, ClassKey(clsid));
  // DeleteTree is evaluated before && ok, so the ProgID is removed even when the class key could
  // not be.
  if (progID != nullptr && *progID != '\0') ok = DeleteTree(HKEY_CLASSES_ROOT, progID) && ok;
  return ok ? TRUE : FALSE;
}

BOOL AfxOleRegisterTypeLib(HINSTANCE module, REFGUID tlid, WORD verMajor, WORD verMinor,
                           LPCTSTR helpString) {
  const CString path = ModulePath(module);
  if (path.IsEmpty()) return FALSE;
  const CString key =
      "TypeLib\\" + vex::ole::GuidToText(tlid) + "\\" + VersionText(verMajor, verMinor);
  const int slash = path.ReverseFind('\\');
  // HELPDIR is the module's folder, the path up to its last backslash. A path without one gives an
  // empty folder.
  const CString folder = slash < 0 ? CString() : path.Left(slash);
  // The module path is written under locale 0, platform win32.
  return SetText(key, nullptr, helpString) && SetText(key + "\\0\\win32", nullptr, path) &&
         SetText(key + "\\FLAGS", nullptr, "0") && SetText(key + "\\HELPDIR", nullptr, folder);
}

BOOL AfxOleUnregisterTypeLib(REFGUID tlid, WORD verMajor, WORD verMinor) {
  const CString libKey = "TypeLib\\" + vex::ole::GuidToText(tlid);
  if (!DeleteTree(HKEY_CLASSES_ROOT, libKey + "\\" + VersionText(verMajor, verMinor))) return FALSE;
  // The library's key goes with its last version.
  HKEY key = nullptr;
  // If the library key cannot be opened there is nothing left to remove, so the call reports
  // success.
  if (RegOpenKeyEx(HKEY_CLASSES_ROOT, libKey, 0, KEY_READ, &key) != ERROR_SUCCESS) return TRUE;
  DWORD subKeys = 0;
  RegQueryInfoKey(key, nullptr, nullptr, nullptr, &subKeys, nullptr, nullptr, nullptr, nullptr,
                  nullptr, nullptr, nullptr);
  RegCloseKey(key);
  // The library key is deleted only when no other version key remains below it.
  return subKeys == 0 ? (RegDeleteKey(HKEY_CLASSES_ROOT, libKey) == ERROR_SUCCESS) : TRUE;
}

HRESULT AfxOleUpdateModuleRegistry(HINSTANCE module, REFGUID tlid, WORD verMajor, WORD verMinor,
                                   LPCTSTR helpString, BOOL registering) {
  try {
    const BOOL typeLibDone =
        registering ? AfxOleRegisterTypeLib(module, tlid, verMajor, verMinor, helpString)
                    : AfxOleUnregisterTypeLib(tlid, verMajor, verMinor);
    // The type library is handled first; if that fails, no class factory is registered or
    // unregistered.
    if (!typeLibDone) return SELFREG_E_TYPELIB;
    return COleObjectFactory::UpdateRegistryAll(registering, module) ? S_OK : SELFREG_E_CLASS;
  } catch (...) {
    // Any exception, from either step, becomes SELFREG_E_CLASS, so nothing escapes to the
    // DllRegisterServer caller.
    return SELFREG_E_CLASS;
  }
}
