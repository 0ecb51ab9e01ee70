// TempEnvironment: the per-test temporary folder and the variables pointing into it.
#include "tests/support/temp_env.h"

#include <stdlib.h>

#include <filesystem>
#include <stdexcept>
#include <utility>

TempEnvironment::TempEnvironment() {
  const char* base = getenv("TMPDIR");
  std::string pattern =
      std::string(base != nullptr && *base != '\0' ? base : "/tmp") + "/vex-test-XXXXXX";
  if (mkdtemp(pattern.data()) == nullptr)
    throw std::runtime_error("cannot create a temporary folder in " + pattern);
  m_root = pattern;

  const std::pair<const char*, std::string> variables[] = {
      {"VEX_REGISTRY_DIR", registryDir()},   {"VEX_APPDATA", appData()},
      {"VEX_LOCAL_APPDATA", localAppData()}, {"VEX_COMMON_APPDATA", commonAppData()},
      {"VEX_DOCUMENTS", documents()},        {"TMPDIR", tempDir()},
  };
  // All folders first: a failure here leaves no variable changed.
  try {
    for (const auto& [name, folder] : variables) std::filesystem::create_directory(folder);
  } catch (...) {
    std::error_code ignored;
    std::filesystem::remove_all(m_root, ignored);
    throw;
  }
  for (const auto& [name, folder] : variables) Point(name, folder);
}

TempEnvironment::~TempEnvironment() {
  // Restored in reverse, so a variable named twice ends with its first saved value.
  for (auto it = m_saved.rbegin(); it != m_saved.rend(); ++it) {
    if (it->value) {
      setenv(it->name.c_str(), it->value->c_str(), 1);
    } else {
      unsetenv(it->name.c_str());
    }
  }
  std::error_code ignored;
  std::filesystem::remove_all(m_root, ignored);
}

void TempEnvironment::Point(const char* name, const std::string& folder) {
  const char* previous = getenv(name);
  m_saved.push_back(
      {name, previous != nullptr ? std::optional<std::string>(previous) : std::nullopt});
  setenv(name, folder.c_str(), 1);
}
