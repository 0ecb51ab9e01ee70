// A fresh temporary folder per test, with the registry, the known folders and TMPDIR pointed
// into it, so no test sees another's files or the user's real settings.
#pragma once

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

// Creates the folder and sets the variables; the destructor restores the variables as they were
// and removes the folder with everything in it.
class TempEnvironment {
 public:
  TempEnvironment();
  ~TempEnvironment();
  TempEnvironment(const TempEnvironment&) = delete;
  TempEnvironment& operator=(const TempEnvironment&) = delete;

  // Linux paths (UTF-8, slashes); PathFromLinux gives the inside form.
  const std::string& root() const { return m_root; }
  std::string registryDir() const { return m_root + "/registry"; }
  std::string appData() const { return m_root + "/appdata"; }
  std::string localAppData() const { return m_root + "/local_appdata"; }
  std::string commonAppData() const { return m_root + "/common_appdata"; }
  std::string documents() const { return m_root + "/documents"; }
  std::string tempDir() const { return m_root + "/tmp"; }

 private:
  struct SavedVariable {
    std::string name;
    std::optional<std::string> value;
  };

  void Point(const char* name, const std::string& folder);

  std::string m_root;
  std::vector<SavedVariable> m_saved;
};

class TempEnvTest : public ::testing::Test {
 protected:
  const TempEnvironment& env() const { return m_env; }
  const std::string& root() const { return m_env.root(); }

 private:
  TempEnvironment m_env;
};
