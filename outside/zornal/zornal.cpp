// The exported ZRN_PRO_* operations: argument checks at the edge, nothing thrown across it.
#include "outside/zornal/zornal.h"

#include <algorithm>
#include <cmath>

#include "outside/zornal/calculation.h"
#include "outside/zornal/outline.h"
#include "outside/zornal/wall_graph.h"
#include "outside/zornal/profile_table.h"
#include "outside/zornal/zornal_testing.h"

using zornal::Profile;
using zornal::ProfileTable;

namespace {

// Any exception from the body becomes the failure value, so none crosses the exported C boundary.
template <typename Body>
int Guarded(int failure, Body body) {
  try {
    return body();
  } catch (...) {
    return failure;
  }
}

Profile* FindProfile(int handle) {
  return ProfileTable::Instance().Find(handle);
}

// Wall lines belong to profiles of kind 0 only.
Profile* FindWallProfile(int handle) {
  Profile* p = FindProfile(handle);
  return p && p->kind == ZRN_KIND_WLINES ? p : nullptr;
}

bool ValidIndex(const Profile& p, int index) {
  return index >= 0 && index < static_cast<int>(p.lines.size());
}

// first == last is accepted as a range of one line.
bool ValidRange(const Profile& p, int first, int last) {
  return first <= last && ValidIndex(p, first) && ValidIndex(p, last);
}

// A NaN or infinite coordinate would leave every result undefined, so such a line is refused.
bool IsFinite(const WLine& l) {
  // Thicknesses and radii are checked too, not only the coordinates.
  for (double v : {l.x1, l.y1, l.x2, l.y2, l.d1, l.d2, l.r11, l.r21, l.r12, l.r22}) {
    if (!std::isfinite(v)) return false;
  }
  return true;
}

// One field of a wall line, zeroed when it cannot be read.
template <typename Field>
int ReadLine(int profile, int index, Field* out, Field zornal::WallLine::*field) {
  // A null out-pointer fails without writing. Otherwise *out is zeroed before the lookup, so a
  // failed read leaves a zeroed value.
  return Guarded(0, [&] {
    if (!out) return 0;
    *out = Field{};
    const Profile* p = FindWallProfile(profile);
    if (!p || !ValidIndex(*p, index)) return 0;
    *out = p->lines[index].*field;
    return 1;
  });
}

// A whole result record, zeroed when it cannot be read.
template <typename Record>
int ReadResult(int profile, Record* out, Record zornal::Results::*field) {
  return Guarded(0, [&] {
    if (!out) return 0;
    *out = Record{};
    // Any kind of profile is accepted here. Current() calculates first when the results are stale,
    // so the record read is always up to date.
    Profile* p = FindProfile(profile);
    if (!p) return 0;
    *out = p->Current().*field;
    return 1;
  });
}

}  // namespace

int ZRN_PRO_Create(void) {
  return Guarded(0, [] { return ProfileTable::Instance().Create(); });
}

int ZRN_PRO_Init(int profile, int kind) {
  return Guarded(0, [&] {
    Profile* p = FindProfile(profile);
    // Kinds 0 to 6 are accepted. Lines and shape dimensions are both cleared whatever the new
    // kind, so re-initialising a profile drops its old contents.
    if (!p || kind < ZRN_KIND_WLINES || kind > ZRN_KIND_CIRC_HOLLOW) return 0;
    p->kind = kind;
    p->lines.clear();
    p->shape = {};
    p->Changed();
    return 1;
  });
}

int ZRN_PRO_GetType(int profile) {
  // -1 marks an unknown handle, which keeps it apart from kind 0.
  return Guarded(-1, [&] {
    const Profile* p = FindProfile(profile);
    return p ? p->kind : -1;
  });
}

int ZRN_PRO_GetnWLine(int profile) {
  return Guarded(0, [&] {
    const Profile* p = FindWallProfile(profile);
    return p ? static_cast<int>(p->lines.size()) : 0;
  });
}

int ZRN_PRO_GetWLine(int profile, int index, WLine* line) {
  return ReadLine(profile, index, line, &zornal::WallLine::record);
}

int ZRN_PRO_AddWLine(int profile, WLine line) {
  return Guarded(0, [&] {
    Profile* p = FindWallProfile(profile);
    if (!p || !IsFinite(line)) return 0;
    // A new line starts with parameter 0 and an empty group.
    p->lines.push_back({line, 0, {}});
    p->Changed();
    return 1;
  });
}

int ZRN_PRO_DeleteWLine(int profile, int index) {
  return Guarded(0, [&] {
    Profile* p = FindWallProfile(profile);
    if (!p || !ValidIndex(*p, index)) return 0;
    // Erasing shifts every later line down by one index.
    p->lines.erase(p->lines.begin() + index);
    p->Changed();
    return 1;
  });
}

int ZRN_PRO_GetWLineParam(int profile, int index, int* param) {
  return ReadLine(profile, index, param, &zornal::WallLine::param);
}

int ZRN_PRO_SetWLineParam(int profile, int first, int last, int param) {
  return Guarded(0, [&] {
    Profile* p = FindWallProfile(profile);
    if (!p || !ValidRange(*p, first, last)) return 0;
    // The range includes both first and last.
    for (int i = first; i <= last; ++i) p->lines[i].param = param;
    p->Changed();
    return 1;
  });
}

int ZRN_PRO_SetWLineGroup(int profile, int first, int last, const char* group) {
  return Guarded(0, [&] {
    Profile* p = FindWallProfile(profile);
    if (!p || !group || !ValidRange(*p, first, last)) return 0;
    for (int i = first; i <= last; ++i) p->lines[i].group = group;
    p->Changed();
    return 1;
  });
}

int ZRN_PRO_Calculate(int profile) {
  return Guarded(0, [&] {
    Profile* p = FindProfile(profile);
    if (!p) return 0;
    // Marking the profile changed first forces Current() to recalculate, even when the results
    // were already current.
    p->Changed();
    p->Current();
    return 1;
  });
}

int ZRN_PRO_GetResultGqs(int profile, ZRN_GQS* gqs) {
  return ReadResult(profile, gqs, &zornal::Results::gqs);
}

int ZRN_PRO_GetResultSqs(int profile, ZRN_SQS* sqs) {
  return ReadResult(profile, sqs, &zornal::Results::sqs);
}

int ZRN_PRO_GetnTqe(int profile, int /*reserved*/) {
  return Guarded(0, [&] {
    Profile* p = FindProfile(profile);
    return p ? static_cast<int>(p->Current().tqe.size()) : 0;
  });
}

int ZRN_PRO_GetResultTqe(int profile, int /*reserved*/, int index, ZRN_TQE* tqe) {
  return Guarded(0, [&] {
    if (!tqe) return 0;
    *tqe = ZRN_TQE{};
    Profile* p = FindProfile(profile);
    if (!p) return 0;
    const std::vector<ZRN_TQE>& parts = p->Current().tqe;
    if (index < 0 || index >= static_cast<int>(parts.size())) return 0;
    *tqe = parts[index];
    return 1;
  });
}

int ZRN_PRO_Move(int profile, double dx, double dy) {
  return Guarded(0, [&] {
    Profile* p = FindWallProfile(profile);
    // Only wall-line profiles can be moved; the other kinds are refused. Non-finite offsets are
    // refused before any line shifts, so a failure leaves the lines unchanged.
    if (!p || !std::isfinite(dx) || !std::isfinite(dy)) return 0;
    for (zornal::WallLine& line : p->lines) {
      line.record.x1 += dx;
      line.record.y1 += dy;
      line.record.x2 += dx;
      line.record.y2 += dy;
    }
    p->Changed();
    return 1;
  });
}

int ZRN_PRO_GetDrawingPoints(int profile, ZRN_DRAWPOINT* points, int* count) {
  return Guarded(0, [&] {
    if (!count) return 0;
    // A capacity applies only when a buffer is given; a negative *count counts as 0. For example,
    // capacity 10 with 25 outline points writes 10, sets *count to 10 and still returns 1. A
    // caller sees truncation only by comparing with a call that passes a null buffer.
    const int capacity = points ? std::max(*count, 0) : 0;
    *count = 0;
    Profile* p = FindProfile(profile);
    if (!p) return 0;
    const std::vector<ZRN_DRAWPOINT>& outline = p->Current().outline;
    const int available = static_cast<int>(outline.size());
    if (!points) {
      *count = available;
      return 1;
    }
    const int written = std::min(capacity, available);
    std::copy_n(outline.begin(), written, points);
    *count = written;
    return 1;
  });
}

namespace zornal {

bool GetWLineGroupForTest(int profile, int index, std::string& group) {
  const Profile* p = FindWallProfile(profile);
  if (!p || !ValidIndex(*p, index)) return false;
  group = p->lines[index].group;
  return true;
}

// Unlike ZRN_PRO_Init, only kinds 1 to 6 are accepted, and the dimensions are stored directly.
bool SetShapeForTest(int profile, int kind, const ShapeDims& dims) {
  Profile* p = FindProfile(profile);
  if (!p || kind < ZRN_KIND_ROLLED_I || kind > ZRN_KIND_CIRC_HOLLOW) return false;
  p->kind = kind;
  p->lines.clear();
  p->shape = dims;
  p->Changed();
  return true;
}

// The graph is rebuilt from the current line records on each call. The fit flag set by WalkFaces
// is discarded.
std::vector<std::vector<ZRN_DRAWPOINT>> FaceLoopsForTest(int profile) {
  Profile* p = FindProfile(profile);
  if (!p || p->kind != ZRN_KIND_WLINES) return {};
  std::vector<WLine> records;
  for (const WallLine& line : p->lines) records.push_back(line.record);
  bool fit = true;
  return WalkFaces(BuildWallGraph(records), fit);
}

}  // namespace zornal
