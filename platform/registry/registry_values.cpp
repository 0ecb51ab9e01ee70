// RegQueryValueEx, RegSetValueEx, RegDeleteValue, RegEnumValue.
#include <cstring>

#include "platform/registry/key_handles.h"
#include "platform/registry/registry.h"

using namespace vex_registry;

namespace {

// A null name is the key's unnamed value, as on Windows.
std::string_view ValueName(LPCSTR name) {
  // A null name gives the empty view, so the unnamed value is stored and found under "".
  return name != nullptr ? name : "";
}

// Windows reports the type and the size needed even when the data do not fit.
LONG CopyData(const RegValue& value, LPDWORD type, LPBYTE data, LPDWORD dataBytes) {
  // The type is reported whenever a pointer is given, even on the size query and on the too-small
  // path below.
  if (type != nullptr) *type = value.type;
  DWORD size = static_cast<DWORD>(value.data.size());
  // With no buffer the call is only a size query: it reports the size if dataBytes is given and
  // always succeeds.
  if (data == nullptr) {
    if (dataBytes != nullptr) *dataBytes = size;
    return ERROR_SUCCESS;
  }
  // dataBytes is the capacity on entry and the true size on return; both callers reject a buffer
  // without it. A 10-byte value with capacity 8 leaves 10 in *dataBytes, copies nothing and
  // returns ERROR_MORE_DATA.
  DWORD capacity = *dataBytes;
  *dataBytes = size;
  if (capacity < size) return ERROR_MORE_DATA;
  if (size != 0) std::memcpy(data, value.data.data(), size);
  return ERROR_SUCCESS;
}

}  // namespace

LONG RegQueryValueEx(HKEY key, LPCSTR valueName, LPDWORD, LPDWORD type, LPBYTE data,
                     LPDWORD dataBytes) {
  return GuardExport([&]() -> LONG {
    // A buffer with no size would leave CopyData no capacity to check against.
    if (data != nullptr && dataBytes == nullptr) return ERROR_INVALID_PARAMETER;
    return ReadKey(key, KEY_QUERY_VALUE, [&](RegKey& found) -> LONG {
      RegValue* value = found.FindValue(ValueName(valueName));
      if (value == nullptr) return ERROR_FILE_NOT_FOUND;
      return CopyData(*value, type, data, dataBytes);
    });
  });
}

LONG RegSetValueEx(HKEY key, LPCSTR valueName, DWORD, DWORD type, const BYTE* data,
                   DWORD dataBytes) {
  return GuardExport([&]() -> LONG {
    if (data == nullptr && dataBytes != 0) return ERROR_INVALID_PARAMETER;
    // The bytes are copied before the key is touched, and the lambda only moves them in. A null
    // buffer with size 0 gives an empty value.
    std::string bytes(reinterpret_cast<const char*>(data), data != nullptr ? dataBytes : 0);
    return ChangeKey(key, KEY_SET_VALUE, [&](RegKey& found, bool& modified) -> LONG {
      // A rewritten value keeps its place, so a caller enumerating the values can rewrite them.
      RegValue* value = found.FindValue(ValueName(valueName));
      if (value == nullptr) value = &found.AddValue(ValueName(valueName));
      value->type = type;
      value->data = std::move(bytes);
      // modified is raised only once the value has really changed; the not-found path in
      // RegDeleteValue leaves it false.
      modified = true;
      return ERROR_SUCCESS;
    });
  });
}

LONG RegDeleteValue(HKEY key, LPCSTR valueName) {
  return GuardExport([&]() -> LONG {
    return ChangeKey(key, KEY_SET_VALUE, [&](RegKey& found, bool& modified) -> LONG {
      RegValue* value = found.FindValue(ValueName(valueName));
      if (value == nullptr) return ERROR_FILE_NOT_FOUND;
      found.RemoveValue(*value);
      modified = true;
      return ERROR_SUCCESS;
    });
  });
}

LONG RegEnumValue(HKEY key, DWORD index, LPSTR valueName, LPDWORD valueNameChars, LPDWORD,
                  LPDWORD type, LPBYTE data, LPDWORD dataBytes) {
  return GuardExport([&]() -> LONG {
    if (valueName == nullptr || valueNameChars == nullptr) return ERROR_INVALID_PARAMETER;
    if (data != nullptr && dataBytes == nullptr) return ERROR_INVALID_PARAMETER;
    return ReadKey(key, KEY_QUERY_VALUE, [&](RegKey& found) -> LONG {
      // Values are enumerated by position. An index at or past the count returns
      // ERROR_NO_MORE_ITEMS, which is what ends a caller's loop.
      if (index >= found.Values().size()) return ERROR_NO_MORE_ITEMS;
      const RegValue& value = found.Values()[index];
      // The name is copied first; if it does not fit, its error is returned and no data are
      // copied.
      LONG code = CopyName(value.name, valueName, valueNameChars);
      return code == ERROR_SUCCESS ? CopyData(value, type, data, dataBytes) : code;
    });
  });
}
