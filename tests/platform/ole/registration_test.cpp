// Registration of the test control module and creation by class id and ProgID.
#include <string>

#include "platform/ole/bstr.h"
#include "tests/platform/ole/ole_fixture.h"

namespace {

// Returns "<missing>" when the key cannot be opened and "<no value>" when the key exists but has
// no such value, so the rows can tell an empty key from an absent one.
std::string ReadDefault(const std::string& subKey, LPCSTR valueName = nullptr) {
  HKEY key = nullptr;
  if (RegOpenKeyEx(HKEY_CLASSES_ROOT, subKey.c_str(), 0, KEY_READ, &key) != ERROR_SUCCESS)
    return "<missing>";
  char data[1024] = "";
  // One byte less than the buffer, so the last zero of data survives even when the stored text has
  // no terminator of its own.
  DWORD size = sizeof(data) - 1;
  DWORD type = 0;
  const LONG result =
      RegQueryValueEx(key, valueName, nullptr, &type, reinterpret_cast<BYTE*>(data), &size);
  RegCloseKey(key);
  return result == ERROR_SUCCESS ? std::string(data) : "<no value>";
}

std::string ClassKey(const GUID& clsid) {
  // Builds the key below HKEY_CLASSES_ROOT for a class, "CLSID\\" followed by the braced GUID
  // text.
  return std::string("CLSID\\") + vex::ole::GuidToText(clsid).GetString();
}

class RegistrationTest : public TempEnvTest {};

TEST_F(RegistrationTest, RegisterWritesTheControlKeysAndUnregisterRemovesThem) {
  ASSERT_EQ(S_OK, CallModuleExport("DllRegisterServer"));
  const std::string key = ClassKey(ole_test::kClassId);
  const std::string modulePath = PathFromLinux(VEX_OLE_TEST_MODULE).GetString();
  const std::string tlid = vex::ole::GuidToText(ole_test::kTypeLibId).GetString();
  const struct {
    std::string key;
    LPCSTR value;
    std::string expected;
  } rows[] = {
      {key, nullptr, "Test Control"},
      {key + "\\InprocServer32", nullptr, modulePath},
      {key + "\\InprocServer32", "ThreadingModel", "Apartment"},
      {key + "\\ProgID", nullptr, ole_test::kProgId},
      {key + "\\Control", nullptr, "<no value>"},
      {key + "\\Insertable", nullptr, "<no value>"},
      {key + "\\MiscStatus", nullptr, "0"},
      {key + "\\MiscStatus\\1", nullptr, "131473"},
      {key + "\\ToolboxBitmap32", nullptr, modulePath + ", 1"},
      {key + "\\TypeLib", nullptr, tlid},
      {key + "\\Version", nullptr, "1.0"},
      {std::string(ole_test::kProgId) + "\\CLSID", nullptr,
       vex::ole::GuidToText(ole_test::kClassId).GetString()},
      {"TypeLib\\" + tlid + "\\1.0", nullptr, "Test ActiveX Control module"},
      {"TypeLib\\" + tlid + "\\1.0\\0\\win32", nullptr, modulePath},
      {ClassKey(ole_test::kPageClassId), nullptr, "Test Property Page"},
      {ClassKey(ole_test::kPageClassId) + "\\InprocServer32", nullptr, modulePath},
  };
  // Every row is checked even after a failure, and the failing key is named in the message.
  for (const auto& row : rows) EXPECT_EQ(row.expected, ReadDefault(row.key, row.value)) << row.key;

  ASSERT_EQ(S_OK, CallModuleExport("DllUnregisterServer"));
  // After unregistering, each of these keys must be gone entirely, since "<missing>" comes only
  // from a failed open, not from an emptied value.
  for (const std::string& gone :
       {key, std::string(ole_test::kProgId), "TypeLib\\" + tlid, ClassKey(ole_test::kPageClassId)})
    EXPECT_EQ("<missing>", ReadDefault(gone)) << gone;
}

TEST_F(RegistrationTest, ProgIdAndClassIdLookUpEachOther) {
  ASSERT_EQ(S_OK, CallModuleExport("DllRegisterServer"));
  CLSID clsid = GUID_NULL;
  const std::u16string progId = vex::ole::Utf16FromAnsi(ole_test::kProgId);
  EXPECT_EQ(S_OK, CLSIDFromProgID(progId.c_str(), &clsid));
  EXPECT_EQ(ole_test::kClassId, clsid);

  LPOLESTR text = nullptr;
  ASSERT_EQ(S_OK, ProgIDFromCLSID(ole_test::kClassId, &text));
  EXPECT_EQ(progId, std::u16string(text));
  // ProgIDFromCLSID hands back memory from the COM task allocator, which is why it is freed with
  // CoTaskMemFree.
  CoTaskMemFree(text);

  EXPECT_EQ(CO_E_CLASSSTRING, CLSIDFromProgID(u"VEXTEST.Unknown.1", &clsid));
  // An interface id that was never registered as a class gives REGDB_E_CLASSNOTREG rather than a
  // ProgID.
  EXPECT_EQ(REGDB_E_CLASSNOTREG, ProgIDFromCLSID(ole_test::kEventsIid, &text));
}

TEST_F(RegistrationTest, CreationFailsCleanlyForUnknownClassesAndMissingModules) {
  // A non-null sentinel, so the checks that follow prove that a failed creation writes nullptr to
  // the output pointer.
  IUnknown* object = reinterpret_cast<IUnknown*>(0x1);
  EXPECT_EQ(REGDB_E_CLASSNOTREG, CoCreateInstance(ole_test::kClassId, nullptr, CLSCTX_INPROC_SERVER,
                                                  IID_IUnknown, reinterpret_cast<void**>(&object)));
  EXPECT_EQ(nullptr, object);

  // A class whose registered module is gone.
  HKEY key = nullptr;
  // Only InprocServer32 is written, pointing at a path that does not exist, so creation finds the
  // class but cannot load its module.
  ASSERT_EQ(
      ERROR_SUCCESS,
      RegCreateKeyEx(HKEY_CLASSES_ROOT, (ClassKey(ole_test::kClassId) + "\\InprocServer32").c_str(),
                     0, nullptr, 0, KEY_WRITE, nullptr, &key, nullptr));
  const char missing[] = "\\nowhere\\gone.so";
  // sizeof(missing) counts the terminating zero, so the stored REG_SZ includes it.
  RegSetValueEx(key, nullptr, 0, REG_SZ, reinterpret_cast<const BYTE*>(missing), sizeof(missing));
  RegCloseKey(key);
  // The load failure is expected to surface as HRESULT_FROM_WIN32(ERROR_MOD_NOT_FOUND), not as a
  // class-not-registered error.
  EXPECT_EQ(HRESULT_FROM_WIN32(ERROR_MOD_NOT_FOUND),
            CoCreateInstance(ole_test::kClassId, nullptr, CLSCTX_INPROC_SERVER, IID_IUnknown,
                             reinterpret_cast<void**>(&object)));
  EXPECT_EQ(nullptr, object);
}

TEST_F(RegistrationTest, ObjectsByClassIdAndProgIdShareOneLoadOfTheModule) {
  ASSERT_EQ(S_OK, CallModuleExport("DllRegisterServer"));
  CLSID clsid = GUID_NULL;
  ASSERT_EQ(S_OK, vex::ole::ClsidFromProgId(ole_test::kProgId, &clsid));
  IDispatch* first = nullptr;
  IDispatch* second = nullptr;
  ASSERT_EQ(S_OK, CoCreateInstance(ole_test::kClassId, nullptr, CLSCTX_INPROC_SERVER,
                                   ole_test::kDispatchIid, reinterpret_cast<void**>(&first)));
  // Snapshot taken after the first creation; the second creation goes through the ProgID's class
  // id and CLSCTX_ALL and must not load the module again.
  const int loaded = vex::ole::LoadedServerCount();
  ASSERT_EQ(S_OK, CoCreateInstance(clsid, nullptr, CLSCTX_ALL, IID_IDispatch,
                                   reinterpret_cast<void**>(&second)));
  EXPECT_EQ(loaded, vex::ole::LoadedServerCount());
  EXPECT_NE(first, second);

  // The module stays while objects live and may go once the last is released.
  EXPECT_EQ(S_FALSE, CallModuleExport("DllCanUnloadNow"));
  first->Release();
  EXPECT_EQ(S_FALSE, CallModuleExport("DllCanUnloadNow"));
  second->Release();
  EXPECT_EQ(S_OK, CallModuleExport("DllCanUnloadNow"));
}

TEST_F(RegistrationTest, FactoryRefusesAggregationAndUnknownInterfaces) {
  ASSERT_EQ(S_OK, CallModuleExport("DllRegisterServer"));
  IClassFactory* factory = nullptr;
  ASSERT_EQ(S_OK, CoGetClassObject(ole_test::kClassId, CLSCTX_INPROC_SERVER, nullptr,
                                   IID_IClassFactory, reinterpret_cast<void**>(&factory)));
  void* object = nullptr;
  // Any non-null outer unknown requests aggregation; the factory pointer serves only as that
  // non-null value.
  IUnknown* outer = reinterpret_cast<IUnknown*>(factory);
  EXPECT_EQ(CLASS_E_NOAGGREGATION, factory->CreateInstance(outer, IID_IUnknown, &object));
  EXPECT_EQ(E_NOINTERFACE, factory->CreateInstance(nullptr, IID_IClassFactory, &object));
  // Neither refused CreateInstance may write to object.
  EXPECT_EQ(nullptr, object);
  factory->Release();
  // After the factory's release, nothing holds the module, so it reports that it may unload.
  EXPECT_EQ(S_OK, CallModuleExport("DllCanUnloadNow"));
}

}  // namespace
