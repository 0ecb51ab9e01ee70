// The Windows result codes of the registry calls, one row per call and situation.
#include <functional>

#include "tests/platform/registry/registry_fixture.h"

namespace {

// Software\VEX\Codes with the value "v" = "abc" and the subkey "Sub\Leaf".
class RegistryCodesTest : public RegistryTest {
 protected:
  // The rows rely on this exact shape. "v" is the only value and "Sub" the only direct subkey, so
  // index 1 is past the last of each. "Sub" has a child, so deleting it is refused. SetText stores
  // four bytes, "abc" and its terminator, which the buffer-size rows count on.
  void SetUp() override {
    m_key = Create(HKEY_CURRENT_USER, "Software\\VEX\\Codes");
    ASSERT_EQ(ERROR_SUCCESS, SetText(m_key, "v", "abc"));
    // One call makes both "Sub" and "Leaf"; the fixture keeps the handle and closes it in
    // TearDown.
    Create(m_key, "Sub\\Leaf");
  }
  // Handed to every row as its second argument; it stays open until TearDown closes it with the
  // other fixture handles.
  HKEY m_key = nullptr;
};

// One row: the label printed on failure, the code the call must return, and the call. The call
// also gets the fixture, so a row that needs another handle can use Open, which registers it for
// closing.
struct CodeCase {
  const char* what;
  LONG expected;
  std::function<LONG(RegistryCodesTest&, HKEY)> call;
};

// Returns the open's own code and closes only a handle that was actually given, so a row tests
// just the open and leaves nothing open.
LONG OpenAndClose(HKEY root, const char* path, REGSAM access = KEY_READ) {
  HKEY key = nullptr;
  LONG result = RegOpenKeyEx(root, path, 0, access, &key);
  if (result == ERROR_SUCCESS) RegCloseKey(key);
  return result;
}

// capacity is the size claimed to the call, not the real 16-byte buffer, so callers keep it at
// most 16. With "v" holding 4 bytes, capacity 3 gives ERROR_MORE_DATA and capacity 4 succeeds.
// needed receives the size the call wrote back.
LONG QueryInto(HKEY key, const char* name, DWORD capacity, DWORD* needed = nullptr) {
  BYTE buffer[16];
  DWORD size = capacity;
  LONG result = RegQueryValueEx(key, name, nullptr, nullptr, buffer, &size);
  if (needed != nullptr) *needed = size;
  return result;
}

}  // namespace

TEST_F(RegistryCodesTest, EachCallAnswersWithTheWindowsCode) {
  // Rows run in array order and share m_key. The Sub\Leaf deletion near the end must follow the
  // row that expects "Sub" to be refused for having a subkey, or that row would find Sub empty.
  const CodeCase cases[] = {
      {"open of a missing key", ERROR_FILE_NOT_FOUND,
       [](auto&, HKEY) { return OpenAndClose(HKEY_CURRENT_USER, "Software\\VEX\\Missing"); }},
      {"open below an unkept root", ERROR_INVALID_HANDLE,
       [](auto&, HKEY) { return OpenAndClose(HKEY_USERS, "Software"); }},
      {"open with an empty part", ERROR_FILE_NOT_FOUND,
       [](auto&, HKEY) { return OpenAndClose(HKEY_CURRENT_USER, "Software\\\\VEX"); }},
      {"create with an empty part", ERROR_BAD_PATHNAME,
       [](auto&, HKEY) {
         HKEY key;
         // The leading backslash makes the first path part empty; create refuses it with
         // ERROR_BAD_PATHNAME, while open reports a doubled separator as a missing key.
         return RegCreateKeyEx(HKEY_CURRENT_USER, "\\Lead", 0, nullptr, 0, KEY_ALL_ACCESS, nullptr,
                               &key, nullptr);
       }},
      {"query of a missing value", ERROR_FILE_NOT_FOUND,
       [](auto&, HKEY key) { return QueryInto(key, "missing", 16); }},
      {"query into a buffer one byte short", ERROR_MORE_DATA,
       [](auto&, HKEY key) { return QueryInto(key, "v", 3); }},
      {"query into a buffer that fits", ERROR_SUCCESS,
       [](auto&, HKEY key) { return QueryInto(key, "v", 4); }},
      {"query with data but no size", ERROR_INVALID_PARAMETER,
       [](auto&, HKEY key) {
         BYTE buffer[4];
         // A data buffer with no size pointer leaves the call no length to fill against, so it is
         // refused as a parameter error.
         return RegQueryValueEx(key, "v", nullptr, nullptr, buffer, nullptr);
       }},
      {"enumerate values past the last", ERROR_NO_MORE_ITEMS,
       [](auto&, HKEY key) {
         char name[8];
         DWORD chars = sizeof name;
         // Index 0 is "v", the key's only value, so index 1 is past the last. chars is in/out: the
         // buffer size going in.
         return RegEnumValue(key, 1, name, &chars, nullptr, nullptr, nullptr, nullptr);
       }},
      {"enumerate a value name into a short buffer", ERROR_MORE_DATA,
       [](auto&, HKEY key) {
         char name[1];
         DWORD chars = sizeof name;
         // A one-char buffer holds only a terminator, so even the one-char name "v" does not fit.
         return RegEnumValue(key, 0, name, &chars, nullptr, nullptr, nullptr, nullptr);
       }},
      {"enumerate subkeys past the last", ERROR_NO_MORE_ITEMS,
       [](auto&, HKEY key) {
         char name[8];
         DWORD chars = sizeof name;
         // "Leaf" lies below "Sub" and is not counted, so "Sub" alone is index 0.
         return RegEnumKeyEx(key, 1, name, &chars, nullptr, nullptr, nullptr, nullptr);
       }},
      {"delete a key that has subkeys", ERROR_ACCESS_DENIED,
       [](auto&, HKEY key) { return RegDeleteKey(key, "Sub"); }},
      {"delete a missing key", ERROR_FILE_NOT_FOUND,
       [](auto&, HKEY key) { return RegDeleteKey(key, "Nothing"); }},
      {"delete a key without a name", ERROR_INVALID_PARAMETER,
       [](auto&, HKEY key) { return RegDeleteKey(key, nullptr); }},
      {"delete a missing value", ERROR_FILE_NOT_FOUND,
       [](auto&, HKEY key) { return RegDeleteValue(key, "missing"); }},
      {"set data from nowhere", ERROR_INVALID_PARAMETER,
       [](auto&, HKEY key) { return RegSetValueEx(key, "v", 0, REG_BINARY, nullptr, 4); }},
      {"set through a key opened for reading", ERROR_ACCESS_DENIED,
       [](RegistryCodesTest& test, HKEY) {
         // Open registers the read-only handle for closing, so the lambda may drop it; writing
         // through it needs write access.
         return RegistryTest::SetText(
             test.Open(HKEY_CURRENT_USER, "Software\\VEX\\Codes", KEY_READ), "v", "x");
       }},
      {"query through a key opened for writing", ERROR_ACCESS_DENIED,
       [](RegistryCodesTest& test, HKEY) {
         // The reverse case: a handle opened only for writing may not read.
         return QueryInto(test.Open(HKEY_CURRENT_USER, "Software\\VEX\\Codes", KEY_WRITE), "v", 16);
       }},
      {"use a key that another handle deleted", ERROR_KEY_DELETED,
       [](RegistryCodesTest& test, HKEY key) {
         // The handle to Leaf is taken before the deletion, so it outlives the key it names.
         HKEY leaf = test.Open(key, "Sub\\Leaf");
         // Leaf has no subkeys, so this delete is allowed, and it leaves Sub empty for the rows
         // after it.
         LONG deleted = RegDeleteKey(key, "Sub\\Leaf");
         // If the delete itself failed, its code is returned, so the row reports that rather than
         // an unrelated write result.
         return deleted != ERROR_SUCCESS ? deleted : RegistryTest::SetText(leaf, "x", "y");
       }},
      {"close a handle that was never given", ERROR_INVALID_HANDLE,
       [](auto&, HKEY) { return RegCloseKey(reinterpret_cast<HKEY>(0x7777)); }},
      {"close a predefined root", ERROR_SUCCESS,
       [](auto&, HKEY) { return RegCloseKey(HKEY_CURRENT_USER); }},
      {"flush", ERROR_SUCCESS, [](auto&, HKEY key) { return RegFlushKey(key); }},
  };
  // EXPECT rather than ASSERT, so every failing row is reported with its label. The closing read
  // compares four bytes, because the stored text keeps its terminator.
  for (const CodeCase& c : cases) EXPECT_EQ(c.expected, c.call(*this, m_key)) << c.what;
  // None of the failures changed the key.
  EXPECT_EQ(std::string("abc", 4), GetBytes(m_key, "v"));
}

TEST_F(RegistryCodesTest, ConnectIsLocalOnly) {
  struct Case {
    const char* machine;
    HKEY root;
    LONG expected;
  };
  const Case cases[] = {
      {nullptr, HKEY_LOCAL_MACHINE, ERROR_SUCCESS},
      {"", HKEY_CURRENT_USER, ERROR_SUCCESS},
      {nullptr, HKEY_USERS, ERROR_INVALID_HANDLE},
      {nullptr, HKEY_CURRENT_CONFIG, ERROR_INVALID_HANDLE},
      {"\\\\elsewhere-pc", HKEY_LOCAL_MACHINE, ERROR_BAD_NETPATH},
  };
  for (const Case& c : cases) {
    HKEY result = nullptr;
    // The machine name labels a failure; a null name is shown as "(null)".
    EXPECT_EQ(c.expected, RegConnectRegistry(c.machine, c.root, &result))
        << (c.machine ? c.machine : "(null)");
    if (c.expected == ERROR_SUCCESS) {
      EXPECT_EQ(c.root, result);
    }
  }
}

// Hive loading and saving, change notification and key security all answer ERROR_NOT_SUPPORTED;
// the lambdas capture by reference to reach m_key.
TEST_F(RegistryCodesTest, HiveSecurityAndNotificationCallsAreNotSupported) {
  const std::function<LONG()> calls[] = {
      [&] { return RegLoadKey(HKEY_LOCAL_MACHINE, "X", "file"); },
      [&] { return RegUnLoadKey(HKEY_LOCAL_MACHINE, "X"); },
      [&] { return RegReplaceKey(m_key, "Sub", "new", "old"); },
      [&] { return RegRestoreKey(m_key, "file", 0); },
      [&] { return RegSaveKey(m_key, "file", nullptr); },
      [&] {
        return RegNotifyChangeKeyValue(m_key, TRUE, REG_NOTIFY_CHANGE_LAST_SET, nullptr, FALSE);
      },
      [&] {
        DWORD size = 0;
        // A zero size with a null buffer would be a size query; even that form must answer
        // not-supported.
        return RegGetKeySecurity(m_key, DACL_SECURITY_INFORMATION, nullptr, &size);
      },
      [&] { return RegSetKeySecurity(m_key, DACL_SECURITY_INFORMATION, nullptr); },
  };
  for (const auto& call : calls) EXPECT_EQ(ERROR_NOT_SUPPORTED, call());
}
