/*
 * Lists the entry names in the update temp folder, giving an empty list while that folder does not
 * exist.
 */
#include "tests/suite_services/update_fixture.h"

#include <filesystem>

std::vector<std::string> UpdateTest::TempEntries() const {
  std::vector<std::string> names;
  if (!std::filesystem::exists(Temp())) return names;
  for (const auto& entry : std::filesystem::directory_iterator(Temp()))
    names.push_back(entry.path().filename().string());
  return names;
}
