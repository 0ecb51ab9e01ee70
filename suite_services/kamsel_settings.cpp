// KamselSetting and the support wizard's addresses.
#include "suite_services/kamsel_settings.h"

#include "common/Registry.h"

namespace {

// Opened only with KEY_READ; nothing here writes the key.
constexpr char kSettingsKey[] = "Software\\VEX\\Kamsel";

// Returns FALSE at the first step that fails (connect, open, read), and also for an empty result,
// so an empty user value falls through to the machine's.
BOOL ReadSetting(HKEY root, LPCTSTR name, CString& value) {
  CRegistry registry;
  return registry.Connect(root) && registry.Open(kSettingsKey, KEY_READ) &&
         registry.GetStringValue(name, value) && !value.IsEmpty();
}

// The fallback also covers a key that cannot be opened or read.
CString SettingOr(LPCTSTR name, LPCTSTR fallback) {
  const CString value = KamselSetting(name);
  return value.IsEmpty() ? CString(fallback) : value;
}

}  // namespace

CString KamselSetting(LPCTSTR name) {
  CString value;
  if (!ReadSetting(HKEY_CURRENT_USER, name, value) && !ReadSetting(HKEY_LOCAL_MACHINE, name, value))
    return CString();
  return value;
}

CString SupportAddress() {
  return SettingOr("SupportAddress", "support@orvane.example");
}

CString SalesAddress() {
  return SettingOr("SalesAddress", "vertrieb@kestrel.orvane.example");
}

CString ServiceAddress() {
  return SettingOr("ServiceAddress", "service@orvane.example");
}

CString WebPageAddress() {
  return SettingOr("WebPage", "https://www.orvane.example/");
}
