/*
 * Checks CRegistry against the registry of a temporary environment. The fixture connects to
 * HKEY_CURRENT_USER and creates kKey; a CRegistry must be connected before Open, Create or any
 * value call, and Close undoes that. Raw reads a value's type and bytes through the registry API
 * around CRegistry, and Hive reads the file behind the root, so a test can prove that nothing was
 * written. After each call ExpectOutcome compares both the BOOL result and GetErrorCode, since
 * only the pair fully describes a failure.
 */
#include "common/Registry.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>

#include "tests/support/temp_env.h"

namespace {

const char kKey[] = "Software\\VEX\\pylon2005";

// Reads the whole file as bytes; a file that cannot be opened gives an empty string.
std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// A CRegistry connected to HKEY_CURRENT_USER with kKey created and open.
class CRegistryTest : public TempEnvTest {
 protected:
  void SetUp() override {
    ASSERT_TRUE(m_reg.Connect(HKEY_CURRENT_USER));
    ASSERT_TRUE(m_reg.Create(kKey));
  }

  // The stored type and bytes, read around CRegistry.
  std::string Raw(const char* name, DWORD* type = nullptr) {
    HKEY key = nullptr;
    // "?" stands for any failure, so an expectation of real bytes cannot pass by accident; a value
    // over 256 bytes ends here too.
    if (RegOpenKeyEx(HKEY_CURRENT_USER, kKey, 0, KEY_READ, &key) != ERROR_SUCCESS) return "?";
    char buffer[256];
    DWORD size = sizeof buffer;
    LONG result = RegQueryValueEx(key, name, nullptr, type, reinterpret_cast<BYTE*>(buffer), &size);
    RegCloseKey(key);
    // size now holds the bytes actually stored, so the string keeps embedded zeros.
    return result == ERROR_SUCCESS ? std::string(buffer, size) : "?";
  }

  // The hive file lives under env().registryDir(), one file per root.
  std::string Hive() const { return ReadFile(env().registryDir() + "/HKEY_CURRENT_USER.hive"); }

  CRegistry m_reg;
};

struct Outcome {
  BOOL result;
  DWORD code;
};

void ExpectOutcome(const char* what, Outcome expected, BOOL result, const CRegistry& reg) {
  EXPECT_EQ(expected.result, result) << what;
  EXPECT_EQ(expected.code, reg.GetErrorCode()) << what;
}

}  // namespace

TEST_F(CRegistryTest, AValueReadsBackThroughAnotherSpellingOfTheKey) {
  // Key path and value name are matched regardless of case, yet enumeration returns the spelling
  // used when writing; "1" takes 2 bytes with its terminating zero.
  ASSERT_TRUE(m_reg.SetString("AngleUnit", "1"));

  CRegistry reader;
  ASSERT_TRUE(reader.Connect(HKEY_CURRENT_USER));
  ASSERT_TRUE(reader.Open("software\\vex\\PYLON2005"));
  EXPECT_EQ(CString("1"), reader.GetString("angleunit", "none"));
  EXPECT_EQ(1u, reader.GetNumberOfValues());

  CString name;
  DWORD type = 0;
  BYTE data[8];
  DWORD size = sizeof data;
  ASSERT_TRUE(reader.EnumerateValues(0, name, type, data, size));
  EXPECT_EQ(CString("AngleUnit"), name);
  EXPECT_EQ(static_cast<DWORD>(REG_SZ), type);
  EXPECT_EQ(2u, size);
}

TEST_F(CRegistryTest, ResultsAndCodes) {
  ASSERT_TRUE(m_reg.SetString("present", "x"));
  const std::string long2047(2047, 'L'), long2048(2048, 'L');
  ASSERT_TRUE(m_reg.SetString("2047", long2047.c_str()));
  // Strings of 2047 and 2048 characters lie on either side of the longest string GetStringValue
  // reads.
  ASSERT_TRUE(m_reg.SetString("2048", long2048.c_str()));

  struct Case {
    const char* what;
    Outcome expected;
    std::function<BOOL(CRegistry&)> call;
  };
  // Every row gets its own CRegistry on kKey, so the code seen belongs to that row's call alone.
  const Case cases[] = {
      {"connect HKEY_CURRENT_USER to a computer",
       {FALSE, 6},
       [](CRegistry& r) { return r.Connect(HKEY_CURRENT_USER, "pc"); }},
      {"connect HKEY_CLASSES_ROOT to a computer",
       {FALSE, 6},
       [](CRegistry& r) { return r.Connect(HKEY_CLASSES_ROOT, "pc"); }},
      {"connect HKEY_LOCAL_MACHINE to a remote computer",
       {FALSE, 53},
       [](CRegistry& r) { return r.Connect(HKEY_LOCAL_MACHINE, "far-away-pc"); }},
      {"open a missing key",
       {FALSE, 2},
       [](CRegistry& r) { return r.Open("Software\\VEX\\missing"); }},
      {"create with no name", {FALSE, 87}, [](CRegistry& r) { return r.Create(nullptr); }},
      {"string of 2047 characters",
       {TRUE, 0},
       [&](CRegistry& r) {
         CString value;
         return r.GetStringValue("2047", value) && value.GetLength() == 2047;
       }},
      {"string of 2048 characters",
       {FALSE, 234},
       [](CRegistry& r) {
         CString value;
         return r.GetStringValue("2048", value);
       }},
      {"values past the last",
       {FALSE, 259},
       [](CRegistry& r) {
         CString name;
         DWORD type, size = 0;
         // kKey holds three values, present, 2047 and 2048, so index 3 is one past the last.
         return r.EnumerateValues(3, name, type, nullptr, size);
       }},
      {"subkeys past the last",
       {FALSE, 259},
       [](CRegistry& r) {
         CString name, keyClass;
         // kKey has no subkeys in this test, so index 0 is already past the end.
         return r.EnumerateKeys(0, name, keyClass);
       }},
      {"delete a missing value", {FALSE, 2}, [](CRegistry& r) { return r.DeleteValue("none"); }},
      {"flush", {TRUE, 0}, [](CRegistry& r) { return r.Flush(); }},
      {"load a hive file", {FALSE, 50}, [](CRegistry& r) { return r.Load("X", "file"); }},
      {"save to a file", {FALSE, 50}, [](CRegistry& r) { return r.Save("file"); }},
      {"save to no file", {FALSE, 87}, [](CRegistry& r) { return r.Save(nullptr); }},
      {"notify of changes",
       {FALSE, 50},
       [](CRegistry& r) {
         return r.NotifyChange(nullptr, REG_NOTIFY_CHANGE_LAST_SET, TRUE, TRUE);
       }},
      {"security into no buffer",
       {FALSE, 87},
       [](CRegistry& r) {
         DWORD size = 0;
         return r.GetSecurity(DACL_SECURITY_INFORMATION, nullptr, size);
       }},
  };
  for (const Case& c : cases) {
    CRegistry reg;
    ASSERT_TRUE(reg.Connect(HKEY_CURRENT_USER));
    ASSERT_TRUE(reg.Open(kKey));
    ExpectOutcome(c.what, c.expected, c.call(reg), reg);
  }
}

TEST_F(CRegistryTest, ConnectLocallyNamesTheRootAndTheComputer) {
  const struct {
    HKEY root;
    const char* name;
  } roots[] = {{HKEY_CURRENT_USER, "HKEY_CURRENT_USER"},
               {HKEY_LOCAL_MACHINE, "HKEY_LOCAL_MACHINE"},
               {HKEY_CLASSES_ROOT, "HKEY_CLASSES_ROOT"}};
  char local[256];
  DWORD size = sizeof local;
  ASSERT_TRUE(GetComputerName(local, &size));
  // Each local root is named by its constant's name, and the computer is the one GetComputerName
  // reports.
  for (const auto& root : roots) {
    CRegistry reg;
    ExpectOutcome(root.name, {TRUE, 0}, reg.Connect(root.root), reg);
    CString text;
    reg.GetRegistryName(text);
    EXPECT_EQ(CString(root.name), text);
    reg.GetComputerName(text);
    EXPECT_EQ(CString(local), text);
  }
}

TEST_F(CRegistryTest, ANullValueNameFailsWithoutReachingTheStore) {
  // The unnamed value exists, so a call that reached the store with a null name would succeed.
  ASSERT_TRUE(m_reg.SetString("", "unnamed"));
  // The hive file must be byte for byte the same after all the calls below.
  const std::string before = Hive();

  CString text = "kept";
  CStringArray texts;
  CByteArray bytes;
  DWORD number = 5, type = 0, size = 4;
  BYTE buffer[4];
  const std::pair<const char*, std::function<BOOL()>> calls[] = {
      {"GetStringValue", [&] { return m_reg.GetStringValue(nullptr, text); }},
      {"GetStringArrayValue", [&] { return m_reg.GetStringArrayValue(nullptr, texts); }},
      {"GetBinaryValue", [&] { return m_reg.GetBinaryValue(nullptr, bytes); }},
      {"GetDoubleWordValue", [&] { return m_reg.GetDoubleWordValue(nullptr, number); }},
      {"GetValue string", [&] { return m_reg.GetValue(nullptr, text); }},
      {"GetValue strings", [&] { return m_reg.GetValue(nullptr, texts); }},
      {"GetValue number", [&] { return m_reg.GetValue(nullptr, number); }},
      {"GetValue bytes", [&] { return m_reg.GetValue(nullptr, bytes); }},
      {"QueryValue", [&] { return m_reg.QueryValue(nullptr, type, buffer, size); }},
      {"SetStringValue", [&] { return m_reg.SetStringValue(nullptr, "x"); }},
      {"SetStringArrayValue", [&] { return m_reg.SetStringArrayValue(nullptr, texts); }},
      {"SetBinaryValue", [&] { return m_reg.SetBinaryValue(nullptr, bytes); }},
      {"SetDoubleWordValue", [&] { return m_reg.SetDoubleWordValue(nullptr, 1); }},
      {"SetValue raw", [&] { return m_reg.SetValue(nullptr, REG_BINARY, buffer, 4); }},
      {"SetValue raw without data", [&] { return m_reg.SetValue("d", REG_BINARY, nullptr, 4); }},
      {"SetValue string", [&] { return m_reg.SetValue(nullptr, "x"); }},
      {"SetValue strings", [&] { return m_reg.SetValue(nullptr, texts); }},
      {"SetValue number", [&] { return m_reg.SetValue(nullptr, DWORD{1}); }},
      {"SetValue bytes", [&] { return m_reg.SetValue(nullptr, bytes); }},
      {"SetInt", [&] { return m_reg.SetInt(nullptr, 1); }},
      {"DeleteKey", [&] { return m_reg.DeleteKey(nullptr); }},
  };
  // Every call must fail with code 87 and leave its output arguments alone; "SetValue raw without
  // data" has a name but no buffer and fails the same way.
  for (const auto& [what, call] : calls) ExpectOutcome(what, {FALSE, 87}, call(), m_reg);
  EXPECT_EQ(CString("kept"), text);
  EXPECT_EQ(5u, number);
  EXPECT_EQ(before, Hive());
}

TEST_F(CRegistryTest, AMissingValueEmptiesTheStringAndGivesTheDefaults) {
  CString text = "old";
  // A failed read still empties the string, while the getters below return the default given.
  ExpectOutcome("GetStringValue", {FALSE, 2}, m_reg.GetStringValue("missing", text), m_reg);
  EXPECT_TRUE(text.IsEmpty());
  EXPECT_EQ(CString("fallback"), m_reg.GetString("missing", "fallback"));
  EXPECT_EQ(-3, m_reg.GetInt("missing", -3));
  EXPECT_EQ(7u, m_reg.GetUInt("missing", 7));
  EXPECT_EQ(2.5, m_reg.GetDouble("missing", 2.5));
  RECT kept = {1, 2, 3, 4};
  // GetRecord16 on a missing value returns FALSE and leaves the rectangle untouched.
  EXPECT_FALSE(m_reg.GetRecord16("missing", &kept));
  EXPECT_EQ(4, kept.bottom);
}

TEST_F(CRegistryTest, TypedValuesStoreTheirBytesLowestFirst) {
  DWORD type = 0;
  // Integers are stored as 4 bytes of REG_BINARY, lowest byte first: 1 becomes 01 00 00 00 and -2
  // becomes FE FF FF FF, which GetUInt reads as 0xfffffffe.
  ASSERT_TRUE(m_reg.SetInt("int", 1));
  EXPECT_EQ(std::string("\x01\x00\x00\x00", 4), Raw("int", &type));
  EXPECT_EQ(static_cast<DWORD>(REG_BINARY), type);
  EXPECT_EQ(1, m_reg.GetInt("int"));

  ASSERT_TRUE(m_reg.SetInt("negative", -2));
  EXPECT_EQ(std::string("\xfe\xff\xff\xff", 4), Raw("negative"));
  EXPECT_EQ(-2, m_reg.GetInt("negative"));
  EXPECT_EQ(0xfffffffeu, m_reg.GetUInt("negative"));

  // A double is stored as its 8 bytes, also REG_BINARY, so 1/3 reads back exactly.
  ASSERT_TRUE(m_reg.SetDouble("double", -1.5));
  EXPECT_EQ(std::string("\x00\x00\x00\x00\x00\x00\xf8\xbf", 8), Raw("double", &type));
  EXPECT_EQ(static_cast<DWORD>(REG_BINARY), type);
  EXPECT_EQ(-1.5, m_reg.GetDouble("double"));
  ASSERT_TRUE(m_reg.SetDouble("third", 1.0 / 3.0));
  EXPECT_EQ(1.0 / 3.0, m_reg.GetDouble("third"));

  // SetDoubleWordValue uses REG_DWORD, and 0x01020304 is stored as 04 03 02 01.
  ASSERT_TRUE(m_reg.SetDoubleWordValue("dword", 0x01020304));
  EXPECT_EQ(std::string("\x04\x03\x02\x01", 4), Raw("dword", &type));
  EXPECT_EQ(static_cast<DWORD>(REG_DWORD), type);
  DWORD number = 0;
  EXPECT_TRUE(m_reg.GetDoubleWordValue("dword", number));
  EXPECT_EQ(0x01020304u, number);

  // -1 and 40000 check that negative and large coordinates survive the round trip.
  RECT rect = {-1, 2, 300, 40000};
  ASSERT_TRUE(m_reg.SetRecord16("rect", &rect));
  RECT back{};
  EXPECT_TRUE(m_reg.GetRecord16("rect", &back));
  EXPECT_TRUE(EqualRect(&rect, &back));
  BYTE placement[44], placementBack[44] = {};
  // The pattern i * 5 makes any shifted or lost byte show in memcmp.
  for (int i = 0; i < 44; ++i) placement[i] = static_cast<BYTE>(i * 5);
  ASSERT_TRUE(m_reg.SetRecord44("placement", placement));
  EXPECT_TRUE(m_reg.GetRecord44("placement", placementBack));
  EXPECT_EQ(0, memcmp(placement, placementBack, 44));
}

TEST_F(CRegistryTest, StringArraysAreZeroSeparatedWithOneMoreZero) {
  CStringArray texts;
  texts.Add("a");
  texts.Add("bc");
  ASSERT_TRUE(m_reg.SetStringArrayValue("multi", texts));
  DWORD type = 0;
  // "a" and "bc" become a, zero, bc, zero and one more zero: six bytes of REG_MULTI_SZ.
  EXPECT_EQ(std::string("a\0bc\0\0", 6), Raw("multi", &type));
  EXPECT_EQ(static_cast<DWORD>(REG_MULTI_SZ), type);

  CStringArray back;
  // GetStringArrayValue replaces what the array held, so "stale" must be gone.
  back.Add("stale");
  ASSERT_TRUE(m_reg.GetStringArrayValue("multi", back));
  ASSERT_EQ(2, back.GetSize());
  EXPECT_EQ(CString("a"), back[0]);
  EXPECT_EQ(CString("bc"), back[1]);
}

TEST_F(CRegistryTest, ValuesShorterThanTheirTypeRaiseTheInvalidArgumentException) {
  const BYTE two[2] = {1, 2};
  // Two bytes are fewer than each fixed-size read below expects, so those reads throw
  // CInvalidArgException instead of returning partial data.
  ASSERT_TRUE(m_reg.SetBinary("short", two, 2));
  EXPECT_THROW(m_reg.GetInt("short"), CInvalidArgException);
  EXPECT_THROW(m_reg.GetUInt("short"), CInvalidArgException);
  EXPECT_THROW(m_reg.GetDouble("short"), CInvalidArgException);
  RECT rect;
  EXPECT_THROW(m_reg.GetRecord16("short", &rect), CInvalidArgException);
  BYTE three[3];
  EXPECT_THROW(m_reg.GetBinary("short", three, 3), CInvalidArgException);
  // Asking for exactly the stored size succeeds.
  EXPECT_TRUE(m_reg.GetBinary("short", three, 2));
  EXPECT_EQ(2, three[1]);
}

TEST_F(CRegistryTest, ValuesReadWholeAfterCreateAndAfterGrowingSinceOpen) {
  // Right after Create: no QueryInfo has run.
  ASSERT_TRUE(m_reg.SetInt("seven", 7));
  EXPECT_EQ(7, m_reg.GetInt("seven"));

  CRegistry reg;
  ASSERT_TRUE(reg.Connect(HKEY_CURRENT_USER));
  ASSERT_TRUE(reg.Open(kKey));
  // 500 bytes and a 300-character string are larger than anything stored when reg opened the key,
  // and must still come back whole.
  CByteArray big;
  big.SetSize(500);
  for (int i = 0; i < 500; ++i) big[i] = static_cast<BYTE>(i);
  ASSERT_TRUE(reg.SetBinaryValue("big", big));
  CByteArray back;
  ASSERT_TRUE(reg.GetBinaryValue("big", back));
  ASSERT_EQ(500, back.GetSize());
  EXPECT_EQ(big[499], back[499]);

  CStringArray texts, textsBack;
  texts.Add(CString('x', 300));
  ASSERT_TRUE(reg.SetStringArrayValue("multi", texts));
  ASSERT_TRUE(reg.GetStringArrayValue("multi", textsBack));
  ASSERT_EQ(1, textsBack.GetSize());
  EXPECT_EQ(300, textsBack[0].GetLength());
}

TEST_F(CRegistryTest, DeleteKeyTakesAPathOrANameBelowTheOpenKey) {
  CRegistry setup;
  ASSERT_TRUE(setup.Connect(HKEY_CURRENT_USER));
  for (const char* path : {"T\\A\\B", "T\\A\\C", "T\\P\\Q"}) ASSERT_TRUE(setup.Create(path));

  CRegistry reg;
  ASSERT_TRUE(reg.Connect(HKEY_CURRENT_USER));
  ASSERT_TRUE(reg.Open("T"));
  // A path opens its parent below the root and deletes the last part there.
  ExpectOutcome("T\\A\\B", {TRUE, 0}, reg.DeleteKey("T\\A\\B"), reg);
  CString keyName;
  reg.GetKeyName(keyName);
  // The open key is now the parent used for the delete, so the next bare name is resolved there.
  EXPECT_EQ(CString("T\\A"), keyName);
  // A name alone is deleted below the open key, now T\A.
  ExpectOutcome("C", {TRUE, 0}, reg.DeleteKey("C"), reg);
  // A key that still has a subkey stays, and so does its subkey.
  ASSERT_TRUE(reg.Open("T"));
  // P still has the subkey Q, so deleting it fails with code 5 and Q stays openable.
  ExpectOutcome("P", {FALSE, 5}, reg.DeleteKey("P"), reg);
  EXPECT_TRUE(setup.Open("T\\P\\Q"));
  // A parent that cannot be opened leaves the key name as it was.
  ExpectOutcome("T\\none\\X", {FALSE, 2}, reg.DeleteKey("T\\none\\X"), reg);
  reg.GetKeyName(keyName);
  // The failed delete left T open.
  EXPECT_EQ(CString("T"), keyName);

  ASSERT_TRUE(setup.Open("T\\A"));
  // Both B and C are gone from T\A.
  EXPECT_EQ(0u, setup.GetNumberOfSubkeys());
}

TEST_F(CRegistryTest, OpenReadsTheKeyInfoAndEnumerateKeysGivesNameAndClass) {
  CRegistry reg;
  ASSERT_TRUE(reg.Connect(HKEY_CURRENT_USER));
  // Create takes a class name, which EnumerateKeys later reports.
  ASSERT_TRUE(reg.Create("Software\\VEX\\pylon2005\\Sub", "Klasse"));
  ASSERT_TRUE(m_reg.SetString("one", "1"));
  ASSERT_TRUE(m_reg.SetString("two", "2"));

  ASSERT_TRUE(reg.Open(kKey));
  // Open fills in the counts: one subkey, Sub, and the two values just written.
  EXPECT_EQ(1u, reg.GetNumberOfSubkeys());
  EXPECT_EQ(2u, reg.GetNumberOfValues());
  CString name, keyClass;
  ASSERT_TRUE(reg.EnumerateKeys(0, name, keyClass));
  EXPECT_EQ(CString("Sub"), name);
  EXPECT_EQ(CString("Klasse"), keyClass);
}

TEST_F(CRegistryTest, CloseDropsTheConnectionAndResets) {
  CRegistry idle;
  // Close with nothing connected still succeeds.
  EXPECT_TRUE(idle.Close());

  ASSERT_TRUE(m_reg.Open("Software\\VEX\\missing") == FALSE);
  // Close after a failed Open clears the error code and both names.
  EXPECT_TRUE(m_reg.Close());
  EXPECT_EQ(0u, m_reg.GetErrorCode());
  CString text;
  m_reg.GetRegistryName(text);
  EXPECT_TRUE(text.IsEmpty());
  m_reg.GetKeyName(text);
  EXPECT_TRUE(text.IsEmpty());
  // Without a connection nothing can be opened.
  ExpectOutcome("open after close", {FALSE, 6}, m_reg.Open(kKey), m_reg);
}

TEST(CRegistryException, GivesItsMessageCutToTheBuffer) {
  char buffer[64];
  CRegistryException standard;
  // The default text fits into 64 bytes, and the call returns TRUE.
  EXPECT_TRUE(standard.GetErrorMessage(buffer, sizeof buffer));
  EXPECT_STREQ("Registry operation failure!", buffer);
  // A 9-byte buffer holds 8 characters and the terminating zero.
  EXPECT_TRUE(standard.GetErrorMessage(buffer, 9));
  EXPECT_STREQ("Registry", buffer);

  CRegistryException empty("");
  UINT help = 99;
  // An empty message gives FALSE, an empty buffer and a help context of 0.
  EXPECT_FALSE(empty.GetErrorMessage(buffer, sizeof buffer, &help));
  EXPECT_STREQ("", buffer);
  EXPECT_EQ(0u, help);
}

// Callers tell the family's objects apart by their class records, through a CObject pointer.
TEST(CRegistryRuntimeClass, BothClassesAreKnownByNameAndBase) {
  CRegistry registry;
  CRegistryException exception;
  const CObject* asObjects[] = {&registry, &exception};

  // The class names must match the C++ names, and IsKindOf leads from CRegistry to CObject and
  // from CRegistryException to CException, never across the two.
  EXPECT_STREQ("CRegistry", asObjects[0]->GetRuntimeClass()->m_lpszClassName);
  EXPECT_STREQ("CRegistryException", asObjects[1]->GetRuntimeClass()->m_lpszClassName);
  EXPECT_TRUE(asObjects[0]->IsKindOf(RUNTIME_CLASS(CRegistry)));
  EXPECT_TRUE(asObjects[0]->IsKindOf(RUNTIME_CLASS(CObject)));
  EXPECT_FALSE(asObjects[0]->IsKindOf(RUNTIME_CLASS(CException)));
  EXPECT_TRUE(asObjects[1]->IsKindOf(RUNTIME_CLASS(CRegistryException)));
  EXPECT_TRUE(asObjects[1]->IsKindOf(RUNTIME_CLASS(CException)));
  EXPECT_FALSE(asObjects[1]->IsKindOf(RUNTIME_CLASS(CRegistry)));
}
