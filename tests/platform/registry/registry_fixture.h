// A fresh registry folder per test and short forms of the calls the registry tests repeat.
#pragma once

#include <string>
#include <vector>

#include "platform/registry/registry.h"
#include "tests/support/temp_env.h"
#include "tests/support/test_files.h"

class RegistryTest : public TempEnvTest {
 protected:
  void TearDown() override {
    for (HKEY key : m_opened) RegCloseKey(key);
  }

 public:
  // Keys made by Create and Open are closed when the test ends.

  HKEY Create(HKEY root, const char* path, REGSAM access = KEY_ALL_ACCESS) {
    HKEY key = nullptr;
    EXPECT_EQ(ERROR_SUCCESS,
              RegCreateKeyEx(root, path, 0, nullptr, 0, access, nullptr, &key, nullptr))
        << path;
    m_opened.push_back(key);
    return key;
  }

  HKEY Open(HKEY root, const char* path, REGSAM access = KEY_ALL_ACCESS) {
    HKEY key = nullptr;
    EXPECT_EQ(ERROR_SUCCESS, RegOpenKeyEx(root, path, 0, access, &key)) << path;
    m_opened.push_back(key);
    return key;
  }

  static LONG SetBytes(HKEY key, const char* name, DWORD type, const std::string& bytes) {
    return RegSetValueEx(key, name, 0, type, reinterpret_cast<const BYTE*>(bytes.data()),
                         static_cast<DWORD>(bytes.size()));
  }

  static LONG SetText(HKEY key, const char* name, const std::string& text) {
    return SetBytes(key, name, REG_SZ, std::string(text.c_str(), text.size() + 1));
  }

  // The stored bytes, or the error code as text so a failed read shows in the comparison.
  static std::string GetBytes(HKEY key, const char* name, DWORD* type = nullptr) {
    DWORD size = 0;
    LONG result = RegQueryValueEx(key, name, nullptr, type, nullptr, &size);
    if (result != ERROR_SUCCESS) return "error " + std::to_string(result);
    std::string bytes(size, '\0');
    result =
        RegQueryValueEx(key, name, nullptr, type, reinterpret_cast<BYTE*>(bytes.data()), &size);
    return result == ERROR_SUCCESS ? bytes : "error " + std::to_string(result);
  }

  std::string HivePath(const char* root) const {
    return env().registryDir() + "/" + root + ".hive";
  }

  // The hive file as an independent reader in Python sees it: every key with its whole path
  // (hive_reader.py), or "damaged at line N".
  static std::string PythonReading(const std::string& hivePath) {
    return RunCommand({"python3", VEX_HIVE_READER, hivePath}).output;
  }

 private:
  std::vector<HKEY> m_opened;
};
