// RegLoadKey, RegUnLoadKey, RegReplaceKey, RegRestoreKey, RegSaveKey, RegNotifyChangeKeyValue,
// RegGetKeySecurity, RegSetKeySecurity: the store has no hive files, no change events and no key
// security, so each answers ERROR_NOT_SUPPORTED.
#include "platform/registry/registry.h"

LONG RegLoadKey(HKEY, LPCSTR, LPCSTR) {
  return ERROR_NOT_SUPPORTED;
}
LONG RegUnLoadKey(HKEY, LPCSTR) {
  return ERROR_NOT_SUPPORTED;
}
LONG RegReplaceKey(HKEY, LPCSTR, LPCSTR, LPCSTR) {
  return ERROR_NOT_SUPPORTED;
}
LONG RegRestoreKey(HKEY, LPCSTR, DWORD) {
  return ERROR_NOT_SUPPORTED;
}
LONG RegSaveKey(HKEY, LPCSTR, const SECURITY_ATTRIBUTES*) {
  return ERROR_NOT_SUPPORTED;
}
LONG RegNotifyChangeKeyValue(HKEY, BOOL, DWORD, HANDLE, BOOL) {
  return ERROR_NOT_SUPPORTED;
}
LONG RegGetKeySecurity(HKEY, SECURITY_INFORMATION, PSECURITY_DESCRIPTOR, LPDWORD) {
  return ERROR_NOT_SUPPORTED;
}
LONG RegSetKeySecurity(HKEY, SECURITY_INFORMATION, PSECURITY_DESCRIPTOR) {
  return ERROR_NOT_SUPPORTED;
}
