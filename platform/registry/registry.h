// The registry functions of the Windows API: RegConnectRegistry, RegCreateKeyEx, RegOpenKeyEx,
// RegCloseKey, RegDeleteKey, RegDeleteValue, RegEnumKeyEx, RegEnumValue, RegQueryInfoKey,
// RegQueryValueEx, RegSetValueEx, RegFlushKey, and the hive and security calls that answer
// ERROR_NOT_SUPPORTED.
//
// HKEY_CURRENT_USER, HKEY_LOCAL_MACHINE and HKEY_CLASSES_ROOT are kept, one file each in
// $VEX_REGISTRY_DIR (default ~/.config/vex/registry). Every call reads the file as it is now and
// every change replaces it atomically, so a program sees at once what another has written. Key
// and value names compare without regard to case and keep the spelling they were created with.
#pragma once

#include "platform/base/systime.h"
#include "platform/base/types.h"

typedef DWORD REGSAM;
typedef HKEY* PHKEY;
typedef DWORD SECURITY_INFORMATION;
typedef void* PSECURITY_DESCRIPTOR;

#define VEX_PREDEFINED_KEY(value) (reinterpret_cast<HKEY>(static_cast<ULONG_PTR>(value)))
#define HKEY_CLASSES_ROOT VEX_PREDEFINED_KEY(0x80000000u)
#define HKEY_CURRENT_USER VEX_PREDEFINED_KEY(0x80000001u)
#define HKEY_LOCAL_MACHINE VEX_PREDEFINED_KEY(0x80000002u)
#define HKEY_USERS VEX_PREDEFINED_KEY(0x80000003u)
#define HKEY_PERFORMANCE_DATA VEX_PREDEFINED_KEY(0x80000004u)
#define HKEY_CURRENT_CONFIG VEX_PREDEFINED_KEY(0x80000005u)
#define HKEY_DYN_DATA VEX_PREDEFINED_KEY(0x80000006u)

// Value types. Any other number is stored and returned as it was given.
#define REG_NONE 0
#define REG_SZ 1
#define REG_EXPAND_SZ 2
#define REG_BINARY 3
#define REG_DWORD 4
#define REG_DWORD_LITTLE_ENDIAN 4
#define REG_MULTI_SZ 7

// Access rights. A key opened without KEY_QUERY_VALUE cannot be read, without KEY_SET_VALUE
// not written, as on Windows; the predefined roots carry every right.
#define DELETE 0x00010000u
#define READ_CONTROL 0x00020000u
#define WRITE_DAC 0x00040000u
#define WRITE_OWNER 0x00080000u
#define SYNCHRONIZE 0x00100000u
#define STANDARD_RIGHTS_READ READ_CONTROL
#define STANDARD_RIGHTS_WRITE READ_CONTROL
#define STANDARD_RIGHTS_EXECUTE READ_CONTROL
#define STANDARD_RIGHTS_ALL 0x001F0000u
#define KEY_QUERY_VALUE 0x0001u
#define KEY_SET_VALUE 0x0002u
#define KEY_CREATE_SUB_KEY 0x0004u
#define KEY_ENUMERATE_SUB_KEYS 0x0008u
#define KEY_NOTIFY 0x0010u
#define KEY_CREATE_LINK 0x0020u
#define KEY_READ 0x00020019u
#define KEY_WRITE 0x00020006u
#define KEY_EXECUTE KEY_READ
#define KEY_ALL_ACCESS 0x000F003Fu

#define REG_OPTION_RESERVED 0x0000u
#define REG_OPTION_NON_VOLATILE 0x0000u
#define REG_OPTION_VOLATILE 0x0001u  // kept on disk like any other key here

#define REG_CREATED_NEW_KEY 1u
#define REG_OPENED_EXISTING_KEY 2u

#define REG_NOTIFY_CHANGE_NAME 0x01u
#define REG_NOTIFY_CHANGE_ATTRIBUTES 0x02u
#define REG_NOTIFY_CHANGE_LAST_SET 0x04u
#define REG_NOTIFY_CHANGE_SECURITY 0x08u

#define OWNER_SECURITY_INFORMATION 0x01u
#define GROUP_SECURITY_INFORMATION 0x02u
#define DACL_SECURITY_INFORMATION 0x04u
#define SACL_SECURITY_INFORMATION 0x08u

// Result codes the registry adds to those of platform/base/types.h.
#ifndef ERROR_BAD_PATHNAME
#define ERROR_BAD_PATHNAME 161L
#endif
#ifndef ERROR_BADDB
#define ERROR_BADDB 1009L
#endif
#ifndef ERROR_REGISTRY_IO_FAILED
#define ERROR_REGISTRY_IO_FAILED 1016L
#endif
#ifndef ERROR_KEY_DELETED
#define ERROR_KEY_DELETED 1018L
#endif
#ifndef ERROR_EXCEPTION_IN_SERVICE
#define ERROR_EXCEPTION_IN_SERVICE 1064L
#endif

extern "C" {

// A null or empty machine name, or the local computer's name, connects locally: the three kept
// roots give themselves, any other root ERROR_INVALID_HANDLE. Another machine gives
// ERROR_BAD_NETPATH.
VEX_EXPORT LONG RegConnectRegistry(LPCSTR machineName, HKEY key, PHKEY result);
// Creates every missing level of subKey; the class is kept for new keys only.
VEX_EXPORT LONG RegCreateKeyEx(HKEY key, LPCSTR subKey, DWORD reserved, LPSTR keyClass,
                               DWORD options, REGSAM desired,
                               const SECURITY_ATTRIBUTES* securityAttributes, PHKEY result,
                               LPDWORD disposition);
VEX_EXPORT LONG RegOpenKeyEx(HKEY key, LPCSTR subKey, DWORD options, REGSAM desired, PHKEY result);
VEX_EXPORT LONG RegCloseKey(HKEY key);
// Refuses a key that still has subkeys with ERROR_ACCESS_DENIED.
VEX_EXPORT LONG RegDeleteKey(HKEY key, LPCSTR subKey);
VEX_EXPORT LONG RegDeleteValue(HKEY key, LPCSTR valueName);
// Subkeys and values enumerate in the order they were created; rewriting a value keeps its index.
VEX_EXPORT LONG RegEnumKeyEx(HKEY key, DWORD index, LPSTR name, LPDWORD nameChars, LPDWORD reserved,
                             LPSTR keyClass, LPDWORD classChars, LPFILETIME lastWriteTime);
VEX_EXPORT LONG RegEnumValue(HKEY key, DWORD index, LPSTR valueName, LPDWORD valueNameChars,
                             LPDWORD reserved, LPDWORD type, LPBYTE data, LPDWORD dataBytes);
// The security descriptor size is always 0: the store keeps no security.
VEX_EXPORT LONG RegQueryInfoKey(HKEY key, LPSTR keyClass, LPDWORD classChars, LPDWORD reserved,
                                LPDWORD subKeys, LPDWORD maxSubKeyChars, LPDWORD maxClassChars,
                                LPDWORD values, LPDWORD maxValueNameChars, LPDWORD maxValueBytes,
                                LPDWORD securityDescriptorBytes, LPFILETIME lastWriteTime);
// The data come back exactly as they were stored; no terminating zero is added.
VEX_EXPORT LONG RegQueryValueEx(HKEY key, LPCSTR valueName, LPDWORD reserved, LPDWORD type,
                                LPBYTE data, LPDWORD dataBytes);
VEX_EXPORT LONG RegSetValueEx(HKEY key, LPCSTR valueName, DWORD reserved, DWORD type,
                              const BYTE* data, DWORD dataBytes);
// Every change is on disk when its call returns, so there is nothing left to flush.
VEX_EXPORT LONG RegFlushKey(HKEY key);

// Hive files, change notification and key security do not exist here: ERROR_NOT_SUPPORTED.
VEX_EXPORT LONG RegLoadKey(HKEY key, LPCSTR subKey, LPCSTR file);
VEX_EXPORT LONG RegUnLoadKey(HKEY key, LPCSTR subKey);
VEX_EXPORT LONG RegReplaceKey(HKEY key, LPCSTR subKey, LPCSTR newFile, LPCSTR oldFile);
VEX_EXPORT LONG RegRestoreKey(HKEY key, LPCSTR file, DWORD flags);
VEX_EXPORT LONG RegSaveKey(HKEY key, LPCSTR file, const SECURITY_ATTRIBUTES* securityAttributes);
VEX_EXPORT LONG RegNotifyChangeKeyValue(HKEY key, BOOL watchSubtree, DWORD filter, HANDLE event,
                                        BOOL asynchronous);
VEX_EXPORT LONG RegGetKeySecurity(HKEY key, SECURITY_INFORMATION information,
                                  PSECURITY_DESCRIPTOR descriptor, LPDWORD descriptorBytes);
VEX_EXPORT LONG RegSetKeySecurity(HKEY key, SECURITY_INFORMATION information,
                                  PSECURITY_DESCRIPTOR descriptor);
}
