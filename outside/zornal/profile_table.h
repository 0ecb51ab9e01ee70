// The process-wide table of profiles behind the int handles.
#pragma once

#include <string>
#include <vector>

#include "outside/zornal/zornal.h"

namespace zornal {

struct WallLine {
  WLine record{};
  int param = 0;
  std::string group;  // Windows-1252 bytes, as the caller gave them
};

// The dimensions of a rolled or hollow shape, in cm; each kind uses some of them.
struct ShapeDims {
  double h = 0, b = 0, s = 0, t = 0, r = 0, r2 = 0, D = 0;
};

struct Results {
  ZRN_GQS gqs{};
  ZRN_SQS sqs{};
  std::vector<ZRN_TQE> tqe;
  std::vector<ZRN_DRAWPOINT> outline;
};

struct Profile {
  int kind = ZRN_KIND_WLINES;
  std::vector<WallLine> lines;
  ShapeDims shape;  // kinds 1-6
  bool stale = true;
  Results results;

  void Changed() { stale = true; }
  // The results, calculated first when a change made them stale.
  const Results& Current();
};

// Handles count from 1; a profile lives until the process ends. Find gives nullptr for a handle
// that was never given out.
class ProfileTable {
 public:
  static ProfileTable& Instance();
  int Create();
  Profile* Find(int handle);

 private:
  std::vector<Profile> m_profiles;
};

}  // namespace zornal
