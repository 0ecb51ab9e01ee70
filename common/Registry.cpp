// CRegistry and CRegistryException.
#include "common/Registry.h"

#include <bit>
#include <cstring>
#include <vector>

// IMPLEMENT_DYNAMIC gives both classes run-time type checks, but not creation by class name.
IMPLEMENT_DYNAMIC(CRegistryException, CException)
IMPLEMENT_DYNAMIC(CRegistry, CObject)

namespace {

// Registry texts: names up to 2047 characters and a zero.
constexpr DWORD kTextBuffer = 2048;

// Only the predefined handles are known by name; any other handle reads "Unknown". Connect passes
// the root it was given, so a remote connection is still named after that root.
const char* RootName(HKEY root) {
  if (root == HKEY_LOCAL_MACHINE) return "HKEY_LOCAL_MACHINE";
  if (root == HKEY_CLASSES_ROOT) return "HKEY_CLASSES_ROOT";
  if (root == HKEY_USERS) return "HKEY_USERS";
  if (root == HKEY_CURRENT_USER) return "HKEY_CURRENT_USER";
  if (root == HKEY_PERFORMANCE_DATA) return "HKEY_PERFORMANCE_DATA";
  if (root == HKEY_CURRENT_CONFIG) return "HKEY_CURRENT_CONFIG";
  if (root == HKEY_DYN_DATA) return "HKEY_DYN_DATA";
  return "Unknown";
}

// The least significant byte is written first, so 0x12345678 becomes 78 56 34 12. For N of 4, the
// upper half of a 64-bit value is dropped.
template <size_t N>
void StoreLowestFirst(uint64_t value, BYTE (&bytes)[N]) {
  for (size_t i = 0; i < N; ++i) bytes[i] = static_cast<BYTE>(value >> (8 * i));
}

// The loop starts at bytes[count - 1], so bytes[0] ends up lowest, which undoes StoreLowestFirst.
// count must not exceed the array's size or 8.
uint64_t ReadLowestFirst(const CByteArray& bytes, int count) {
  uint64_t value = 0;
  for (int i = count - 1; i >= 0; --i) value = (value << 8) | bytes[i];
  return value;
}

}  // namespace

// --- CRegistryException ---------------------------------------------------------------------

CRegistryException::CRegistryException() : m_strMessage("Registry operation failure!") {}

CRegistryException::CRegistryException(LPCTSTR message) : m_strMessage(message) {}

// An empty message reports FALSE with an empty buffer and help context 0. Otherwise the result is
// whatever the base class gives.
BOOL CRegistryException::GetErrorMessage(LPTSTR buffer, UINT maxLength, UINT* helpContext) const {
  if (m_strMessage.IsEmpty()) {
    if (helpContext != nullptr) *helpContext = 0;
    if (buffer != nullptr && maxLength > 0) buffer[0] = '\0';
    return FALSE;
  }
  return CException::GetErrorMessage(buffer, maxLength, helpContext);
}

// The pointer lives only as long as this exception and its message.
LPCTSTR CRegistryException::MessageText() const {
  return m_strMessage;
}

// --- CRegistry: connection and keys ---------------------------------------------------------

CRegistry::CRegistry() {
  // Reset only sets fields; the constructor has no handles to close.
  Reset();
}

CRegistry::~CRegistry() {
  if (m_hKey != nullptr) RegCloseKey(m_hKey);
  if (m_hRootKey != nullptr) RegCloseKey(m_hRootKey);
}

// Handles are dropped here without being closed, so callers close them first, as Close does.
void CRegistry::Reset() {
  m_hKey = nullptr;
  m_hRootKey = nullptr;
  m_dwErrorCode = ERROR_SUCCESS;
  m_strClassName.Empty();
  m_strComputerName.Empty();
  m_strKeyName.Empty();
  m_strRegistryName.Empty();
  m_dwNumberOfSubkeys = m_dwNumberOfValues = 0;
  m_dwLongestSubkeyNameLength = m_dwLongestClassNameLength = 0;
  m_dwLongestValueNameLength = m_dwLongestValueDataLength = 0;
  m_dwSecurityDescriptorLength = 0;
  m_LastWriteTime = FILETIME{};
}

// Every operation routes its code through here, so GetErrorCode always holds the code of the last
// call made.
BOOL CRegistry::Result(LONG code) {
  m_dwErrorCode = static_cast<DWORD>(code);
  return code == ERROR_SUCCESS;
}

// A null argument fails without calling the registry.
BOOL CRegistry::MissingArgument() {
  return Result(ERROR_INVALID_PARAMETER);
}

// The current key is closed and dropped whatever happens. If closing the root fails, the root
// handle, the names and the counts stay and FALSE is returned with the code.
BOOL CRegistry::Close() {
  if (m_hKey != nullptr) {
    RegCloseKey(m_hKey);
    m_hKey = nullptr;
  }
  // With no root open, the names and counts are not cleared.
  if (m_hRootKey == nullptr) return TRUE;
  if (!Result(RegCloseKey(m_hRootKey))) return FALSE;
  Reset();
  return TRUE;
}

// On success the root handle is what Create, Open and Load use, and a computer name and root name
// are recorded.
BOOL CRegistry::Connect(HKEY root, LPCTSTR computerName) {
  try {
    if (root == HKEY_CLASSES_ROOT || root == HKEY_CURRENT_USER) {
      // These two roots exist only on the local computer.
      if (computerName != nullptr) return Result(ERROR_INVALID_HANDLE);
      m_hRootKey = root;
      Result(ERROR_SUCCESS);
    } else {
      HKEY connected = nullptr;
      // Every other root goes through RegConnectRegistry, where a null computer name means the
      // local machine.
      if (!Result(RegConnectRegistry(computerName, root, &connected))) return FALSE;
      m_hRootKey = connected;
    }
    if (computerName != nullptr) {
      m_strComputerName = computerName;
    } else {
      // If the local name cannot be read, the computer name is left empty.
      char local[256];
      DWORD size = sizeof local;
      m_strComputerName = ::GetComputerName(local, &size) ? local : "";
    }
    m_strRegistryName = RootName(root);
    return TRUE;
  } catch (...) {
    // A thrown C++ exception becomes this error code; the registry calls themselves report through
    // return codes.
    return Result(ERROR_EXCEPTION_IN_SERVICE);
  }
}

BOOL CRegistry::Create(LPCTSTR subkey, LPCTSTR className, DWORD options, REGSAM access,
                       LPSECURITY_ATTRIBUTES securityAttributes, LPDWORD disposition) {
  // A null subkey fails before the current key is touched.
  if (subkey == nullptr) return MissingArgument();
  try {
    // The current key is closed first, so a failed create leaves no key open.
    if (m_hKey != nullptr) {
      RegCloseKey(m_hKey);
      m_hKey = nullptr;
    }
    // A null class becomes an empty one. GetBuffer supplies the writable pointer that
    // RegCreateKeyEx's class parameter takes.
    CString keyClass(className != nullptr ? className : "");
    HKEY key = nullptr;
    DWORD created = 0;
    // The subkey path is relative to the root, not to the current key.
    if (!Result(RegCreateKeyEx(m_hRootKey, subkey, 0, keyClass.GetBuffer(), options, access,
                               securityAttributes, &key, &created)))
      return FALSE;
    m_hKey = key;
    // The disposition tells whether the key was newly created or already existed.
    if (disposition != nullptr) *disposition = created;
    // QueryInfo is not called, so counts and class name from an earlier Open remain.
    m_strKeyName = subkey;
    return TRUE;
  } catch (...) {
    return Result(ERROR_EXCEPTION_IN_SERVICE);
  }
}

// As in Create, the current key is closed first and the path is taken from the root.
BOOL CRegistry::Open(LPCTSTR subkey, REGSAM access) {
  try {
    if (m_hKey != nullptr) {
      RegCloseKey(m_hKey);
      m_hKey = nullptr;
    }
    HKEY key = nullptr;
    if (!Result(RegOpenKeyEx(m_hRootKey, subkey, 0, access, &key))) return FALSE;
    m_hKey = key;
    m_strKeyName = subkey;
    // If QueryInfo fails, Open returns FALSE even though the key is open and kept in m_hKey.
    return QueryInfo();
  } catch (...) {
    return Result(ERROR_EXCEPTION_IN_SERVICE);
  }
}

// A name without a backslash is deleted below the current key. For "A\B\C", "A\B" is opened under
// the root and becomes the current key, and "C" is deleted there. RegDeleteKey refuses a key that
// still has subkeys.
BOOL CRegistry::DeleteKey(LPCTSTR subkey) {
  if (subkey == nullptr) return MissingArgument();
  try {
    CString path(subkey);
    int slash = path.ReverseFind('\\');
    if (slash < 0) return Result(RegDeleteKey(m_hKey, subkey));
    CString keyName = m_strKeyName;
    // A failed Open has already closed the current key, so only its name is restored.
    if (!Open(path.Left(slash), KEY_ALL_ACCESS)) {
      m_strKeyName = keyName;
      return FALSE;
    }
    return Result(RegDeleteKey(m_hKey, path.Mid(slash + 1)));
  } catch (...) {
    return Result(ERROR_EXCEPTION_IN_SERVICE);
  }
}

// A null or empty name addresses the key's default value.
BOOL CRegistry::DeleteValue(LPCTSTR name) {
  return Result(RegDeleteValue(m_hKey, name));
}

// Count index up from 0 until the code is ERROR_NO_MORE_ITEMS. m_LastWriteTime takes the listed
// subkey's time.
BOOL CRegistry::EnumerateKeys(DWORD index, CString& name, CString& className) {
  char nameBuffer[kTextBuffer], classBuffer[kTextBuffer];
  DWORD nameChars = kTextBuffer, classChars = kTextBuffer;
  if (!Result(RegEnumKeyEx(m_hKey, index, nameBuffer, &nameChars, nullptr, classBuffer, &classChars,
                           &m_LastWriteTime)))
    return FALSE;
  name = nameBuffer;
  className = classBuffer;
  return TRUE;
}

// data is the caller's buffer. size goes in as its capacity in bytes and comes out as the bytes
// written.
BOOL CRegistry::EnumerateValues(DWORD index, CString& name, DWORD& type, LPBYTE data, DWORD& size) {
  try {
    char nameBuffer[kTextBuffer];
    DWORD nameChars = kTextBuffer;
    if (!Result(RegEnumValue(m_hKey, index, nameBuffer, &nameChars, nullptr, &type, data, &size)))
      return FALSE;
    name = nameBuffer;
    return TRUE;
  } catch (...) {
    return Result(ERROR_EXCEPTION_IN_SERVICE);
  }
}

BOOL CRegistry::Flush() {
  return Result(RegFlushKey(m_hKey));
}

// Fills the counts and longest lengths that the getters below report, along with the class name.
BOOL CRegistry::QueryInfo() {
  char classBuffer[kTextBuffer];
  DWORD classChars = kTextBuffer;
  if (!Result(RegQueryInfoKey(m_hKey, classBuffer, &classChars, nullptr, &m_dwNumberOfSubkeys,
                              &m_dwLongestSubkeyNameLength, &m_dwLongestClassNameLength,
                              &m_dwNumberOfValues, &m_dwLongestValueNameLength,
                              &m_dwLongestValueDataLength, &m_dwSecurityDescriptorLength,
                              &m_LastWriteTime)))
    return FALSE;
  m_strClassName = classBuffer;
  return TRUE;
}

void CRegistry::GetClassName(CString& className) const {
  className = m_strClassName;
}
void CRegistry::GetComputerName(CString& computerName) const {
  computerName = m_strComputerName;
}
DWORD CRegistry::GetErrorCode() const {
  return m_dwErrorCode;
}
void CRegistry::GetKeyName(CString& keyName) const {
  keyName = m_strKeyName;
}
DWORD CRegistry::GetNumberOfSubkeys() const {
  return m_dwNumberOfSubkeys;
}
DWORD CRegistry::GetNumberOfValues() const {
  return m_dwNumberOfValues;
}
void CRegistry::GetRegistryName(CString& registryName) const {
  registryName = m_strRegistryName;
}

// --- hive files, notification and security: not supported by the store --------------------

BOOL CRegistry::Load(LPCTSTR subkey, LPCTSTR fileName) {
  // Load acts on the root. UnLoad and the file and security calls below act on the current key.
  if (subkey == nullptr || fileName == nullptr) return MissingArgument();
  return Result(RegLoadKey(m_hRootKey, subkey, fileName));
}

BOOL CRegistry::UnLoad(LPCTSTR subkey) {
  if (subkey == nullptr) return MissingArgument();
  return Result(RegUnLoadKey(m_hKey, subkey));
}

BOOL CRegistry::Replace(LPCTSTR subkey, LPCTSTR newFile, LPCTSTR oldFile) {
  if (subkey == nullptr || newFile == nullptr || oldFile == nullptr) return MissingArgument();
  return Result(RegReplaceKey(m_hKey, subkey, newFile, oldFile));
}

BOOL CRegistry::Restore(LPCTSTR fileName, DWORD flags) {
  if (fileName == nullptr) return MissingArgument();
  return Result(RegRestoreKey(m_hKey, fileName, flags));
}

BOOL CRegistry::Save(LPCTSTR fileName, LPSECURITY_ATTRIBUTES securityAttributes) {
  if (fileName == nullptr) return MissingArgument();
  return Result(RegSaveKey(m_hKey, fileName, securityAttributes));
}

// wait is passed as RegNotifyChangeKeyValue's asynchronous flag. TRUE returns at once and signals
// event on a change; FALSE blocks until a change.
BOOL CRegistry::NotifyChange(HANDLE event, DWORD filter, BOOL watchSubtree, BOOL wait) {
  return Result(RegNotifyChangeKeyValue(m_hKey, watchSubtree, filter, event, wait));
}

// size goes in as the descriptor buffer's capacity and comes out as the bytes needed or written.
BOOL CRegistry::GetSecurity(SECURITY_INFORMATION information, PSECURITY_DESCRIPTOR descriptor,
                            DWORD& size) {
  if (descriptor == nullptr) return MissingArgument();
  return Result(RegGetKeySecurity(m_hKey, information, descriptor, &size));
}

BOOL CRegistry::SetSecurity(SECURITY_INFORMATION information, PSECURITY_DESCRIPTOR descriptor) {
  if (descriptor == nullptr) return MissingArgument();
  return Result(RegSetKeySecurity(m_hKey, information, descriptor));
}

// --- values -----------------------------------------------------------------------------------

BOOL CRegistry::QueryValue(LPCTSTR name, DWORD& type, LPBYTE buffer, DWORD& size) {
  // size goes in as the buffer's capacity. type and size are written only on success, so after
  // ERROR_MORE_DATA the caller's size is left as it was.
  if (name == nullptr) return MissingArgument();
  DWORD valueType = 0, valueSize = size;
  if (!Result(RegQueryValueEx(m_hKey, name, nullptr, &valueType, buffer, &valueSize))) return FALSE;
  type = valueType;
  size = valueSize;
  return TRUE;
}

BOOL CRegistry::GetBinaryValue(LPCTSTR name, CByteArray& value) {
  if (name == nullptr) return MissingArgument();
  // The value's own size, not the longest size of the last QueryInfo: that one is missing after
  // Create and too small for a value that grew since Open.
  DWORD size = 0;
  // The first call passes no buffer and only learns the size.
  LONG code = RegQueryValueEx(m_hKey, name, nullptr, nullptr, nullptr, &size);
  std::vector<BYTE> bytes(size);
  // If the value grows between the two calls, the second one fails with ERROR_MORE_DATA and value
  // stays untouched.
  if (code == ERROR_SUCCESS && size != 0)
    code = RegQueryValueEx(m_hKey, name, nullptr, nullptr, bytes.data(), &size);
  if (!Result(code)) return FALSE;
  // The size from the second call is used, in case the value shrank.
  value.SetSize(static_cast<int>(size));
  if (size != 0) std::memcpy(value.GetData(), bytes.data(), size);
  return TRUE;
}

BOOL CRegistry::GetDoubleWordValue(LPCTSTR name, DWORD& value) {
  if (name == nullptr) return MissingArgument();
  BYTE bytes[4];
  // The bytes are preloaded with the caller's value, so a shorter stored value keeps the caller's
  // high bytes. For example, 0x11223344 with a stored AA BB gives 0x1122BBAA. The type is not
  // checked, and a value longer than 4 bytes fails.
  StoreLowestFirst(value, bytes);
  DWORD size = sizeof bytes;
  if (!Result(RegQueryValueEx(m_hKey, name, nullptr, nullptr, bytes, &size))) return FALSE;
  // bytes[3] is widened to DWORD before the 24-bit shift, so a high byte of 0x80 or more does not
  // shift into int's sign bit.
  value = bytes[0] | (bytes[1] << 8) | (bytes[2] << 16) | (static_cast<DWORD>(bytes[3]) << 24);
  return TRUE;
}

BOOL CRegistry::GetStringValue(LPCTSTR name, CString& value) {
  if (name == nullptr) return MissingArgument();
  // One byte more than the size given, so a value stored without its zero still ends in one.
  char buffer[kTextBuffer + 1] = {};
  // A value longer than 2048 bytes fails with ERROR_MORE_DATA and value comes back empty. The type
  // is not checked.
  DWORD size = kTextBuffer;
  if (!Result(RegQueryValueEx(m_hKey, name, nullptr, nullptr, reinterpret_cast<BYTE*>(buffer),
                              &size))) {
    value.Empty();
    return FALSE;
  }
  value = buffer;
  return TRUE;
}

// The value's bytes are read whatever their type and split at each zero. Reading stops at an empty
// string or at the end, so "a\0bc\0\0" gives "a" and "bc", and a leading zero gives no strings. A
// last string without a zero is still taken.
BOOL CRegistry::GetStringArrayValue(LPCTSTR name, CStringArray& values) {
  if (name == nullptr) return MissingArgument();
  CByteArray bytes;
  if (!GetBinaryValue(name, bytes)) return FALSE;
  // The caller's array is cleared only after the read succeeds.
  values.RemoveAll();
  int start = 0;
  while (start < bytes.GetSize() && bytes[start] != 0) {
    int end = start;
    while (end < bytes.GetSize() && bytes[end] != 0) ++end;
    values.Add(CString(reinterpret_cast<const char*>(bytes.GetData()) + start, end - start));
    start = end + 1;
  }
  return TRUE;
}

// The overloads choose the reader by the type of the out parameter.
BOOL CRegistry::GetValue(LPCTSTR name, CStringArray& values) {
  if (name == nullptr) return MissingArgument();
  return GetStringArrayValue(name, values);
}

BOOL CRegistry::GetValue(LPCTSTR name, CString& value) {
  if (name == nullptr) return MissingArgument();
  return GetStringValue(name, value);
}

BOOL CRegistry::GetValue(LPCTSTR name, DWORD& value) {
  if (name == nullptr) return MissingArgument();
  return GetDoubleWordValue(name, value);
}

BOOL CRegistry::GetValue(LPCTSTR name, CByteArray& value) {
  if (name == nullptr) return MissingArgument();
  return GetBinaryValue(name, value);
}

BOOL CRegistry::SetValue(LPCTSTR name, DWORD type, const BYTE* data, DWORD size) {
  // Null data is refused even when size is 0.
  if (name == nullptr || data == nullptr) return MissingArgument();
  return Result(RegSetValueEx(m_hKey, name, 0, type, data, size));
}

BOOL CRegistry::SetBinaryValue(LPCTSTR name, const CByteArray& value) {
  if (name == nullptr) return MissingArgument();
  // The value is stored as REG_BINARY whatever it holds, and an empty array stores zero bytes.
  return Result(RegSetValueEx(m_hKey, name, 0, REG_BINARY, value.GetData(),
                              static_cast<DWORD>(value.GetSize())));
}

BOOL CRegistry::SetDoubleWordValue(LPCTSTR name, DWORD value) {
  if (name == nullptr) return MissingArgument();
  BYTE bytes[4];
  // Lowest byte first is REG_DWORD's layout.
  StoreLowestFirst(value, bytes);
  return Result(RegSetValueEx(m_hKey, name, 0, REG_DWORD, bytes, sizeof bytes));
}

BOOL CRegistry::SetStringValue(LPCTSTR name, LPCTSTR value) {
  if (name == nullptr || value == nullptr) return MissingArgument();
  // The size counts the terminating zero, as REG_SZ expects.
  return Result(RegSetValueEx(m_hKey, name, 0, REG_SZ, reinterpret_cast<const BYTE*>(value),
                              static_cast<DWORD>(std::strlen(value) + 1)));
}

// Each string is stored with its zero and one more zero follows: "a" and "bc" give "a\0bc\0\0", 6
// bytes. An empty array stores one zero byte. An empty string inside the array ends reading early
// in GetStringArrayValue.
BOOL CRegistry::SetStringArrayValue(LPCTSTR name, const CStringArray& values) {
  if (name == nullptr) return MissingArgument();
  std::string bytes;
  for (int i = 0; i < values.GetSize(); ++i)
    bytes.append(values[i].GetString(), values[i].GetLength() + 1);
  bytes += '\0';
  return Result(RegSetValueEx(m_hKey, name, 0, REG_MULTI_SZ,
                              reinterpret_cast<const BYTE*>(bytes.data()),
                              static_cast<DWORD>(bytes.size())));
}

BOOL CRegistry::SetValue(LPCTSTR name, LPCTSTR value) {
  if (name == nullptr) return MissingArgument();
  return SetStringValue(name, value);
}

BOOL CRegistry::SetValue(LPCTSTR name, const CStringArray& values) {
  if (name == nullptr) return MissingArgument();
  return SetStringArrayValue(name, values);
}

BOOL CRegistry::SetValue(LPCTSTR name, DWORD value) {
  if (name == nullptr) return MissingArgument();
  return SetDoubleWordValue(name, value);
}

BOOL CRegistry::SetValue(LPCTSTR name, const CByteArray& value) {
  if (name == nullptr) return MissingArgument();
  return SetBinaryValue(name, value);
}

// --- typed values -----------------------------------------------------------------------------

CString CRegistry::GetString(LPCTSTR name, LPCTSTR defaultValue) {
  // Any failure gives the default, including a missing value. The error code still records the
  // failure.
  CString value;
  return GetStringValue(name, value) ? value : CString(defaultValue);
}

BOOL CRegistry::SetString(LPCTSTR name, LPCTSTR value) {
  return SetValue(name, value);
}

BOOL CRegistry::GetStringArray(LPCTSTR name, CStringArray& values) {
  return GetStringArrayValue(name, values);
}

BOOL CRegistry::SetStringArray(LPCTSTR name, const CStringArray& values) {
  return SetStringArrayValue(name, values);
}

// The stored value must hold at least byteCount bytes, or CInvalidArgException is thrown. Any
// bytes beyond byteCount are ignored.
BOOL CRegistry::GetBinary(LPCTSTR name, void* buffer, DWORD byteCount) {
  CByteArray bytes;
  if (!GetValue(name, bytes)) return FALSE;
  if (static_cast<DWORD>(bytes.GetSize()) < byteCount) AfxThrowInvalidArgException();
  if (byteCount != 0) std::memcpy(buffer, bytes.GetData(), byteCount);
  return TRUE;
}

BOOL CRegistry::SetBinary(LPCTSTR name, const void* buffer, DWORD byteCount) {
  // A null buffer is taken only with a zero count, which stores an empty binary value.
  if (buffer == nullptr && byteCount != 0) return MissingArgument();
  CByteArray bytes;
  bytes.SetSize(static_cast<int>(byteCount));
  if (byteCount != 0) std::memcpy(bytes.GetData(), buffer, byteCount);
  return SetValue(name, bytes);
}

// The value goes through DWORD, so -1 is stored as FF FF FF FF and reads back as -1.
int CRegistry::GetInt(LPCTSTR name, int defaultValue) {
  return static_cast<int>(GetUInt(name, static_cast<DWORD>(defaultValue)));
}

BOOL CRegistry::SetInt(LPCTSTR name, int value) {
  return SetUInt(name, static_cast<DWORD>(value));
}

// Stored as 4 REG_BINARY bytes by SetUInt, not as REG_DWORD. A stored value with fewer than 4
// bytes throws; extra bytes are ignored.
DWORD CRegistry::GetUInt(LPCTSTR name, DWORD defaultValue) {
  CByteArray bytes;
  if (!GetValue(name, bytes)) return defaultValue;
  if (bytes.GetSize() < 4) AfxThrowInvalidArgException();
  return static_cast<DWORD>(ReadLowestFirst(bytes, 4));
}

BOOL CRegistry::SetUInt(LPCTSTR name, DWORD value) {
  BYTE bytes[4];
  StoreLowestFirst(value, bytes);
  return SetBinary(name, bytes, sizeof bytes);
}

// The 8 bytes are the double's IEEE bit pattern, lowest byte first: 1.0 is stored as 00 00 00 00
// 00 00 F0 3F. Fewer than 8 bytes throws.
double CRegistry::GetDouble(LPCTSTR name, double defaultValue) {
  CByteArray bytes;
  if (!GetValue(name, bytes)) return defaultValue;
  if (bytes.GetSize() < 8) AfxThrowInvalidArgException();
  return std::bit_cast<double>(ReadLowestFirst(bytes, 8));
}

BOOL CRegistry::SetDouble(LPCTSTR name, double value) {
  BYTE bytes[8];
  StoreLowestFirst(std::bit_cast<uint64_t>(value), bytes);
  return SetBinary(name, bytes, sizeof bytes);
}

// The fixed sizes mean record must hold at least 16 or 44 bytes, and a shorter stored value throws
// from GetBinary.
BOOL CRegistry::GetRecord16(LPCTSTR name, void* record) {
  return GetBinary(name, record, 16);
}
BOOL CRegistry::SetRecord16(LPCTSTR name, const void* record) {
  return SetBinary(name, record, 16);
}
BOOL CRegistry::GetRecord44(LPCTSTR name, void* record) {
  return GetBinary(name, record, 44);
}
BOOL CRegistry::SetRecord44(LPCTSTR name, const void* record) {
  return SetBinary(name, record, 44);
}
