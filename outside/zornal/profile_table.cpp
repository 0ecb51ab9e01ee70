// Profile handles and the calculation that fills a profile's results.
#include "outside/zornal/profile_table.h"

#include "outside/zornal/calculation.h"

namespace zornal {

// Recalculates only after Changed() has set stale; until then every call returns the cached
// results.
const Results& Profile::Current() {
  if (stale) {
    results = Calculate(kind, lines, shape);
    stale = false;
  }
  return results;
}

ProfileTable& ProfileTable::Instance() {
  static ProfileTable table;
  return table;
}

// The handle is the table size after the append, so the first profile gets 1.
int ProfileTable::Create() {
  m_profiles.emplace_back();
  return static_cast<int>(m_profiles.size());
}

Profile* ProfileTable::Find(int handle) {
  // Handle h lives at index h - 1.
  if (handle < 1 || handle > static_cast<int>(m_profiles.size())) return nullptr;
  return &m_profiles[handle - 1];
}

}  // namespace zornal
