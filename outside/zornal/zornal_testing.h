// For tests: the group text has no read operation in the library's interface, and a shape's
// dimensions come only from a database.
#pragma once

#include <string>
#include <vector>

#include "outside/zornal/profile_table.h"
#include "platform/base/export.h"

namespace zornal {

// False for an unknown profile or line.
VEX_EXPORT bool GetWLineGroupForTest(int profile, int index, std::string& group);
// Makes the profile a rolled or hollow shape (kinds 1-6); false for another kind or handle.
VEX_EXPORT bool SetShapeForTest(int profile, int kind, const ShapeDims& dims);
// The boundaries of the wall lines' faces before overlapping plates are joined; empty for an
// unknown profile or one of another kind.
VEX_EXPORT std::vector<std::vector<ZRN_DRAWPOINT>> FaceLoopsForTest(int profile);

}  // namespace zornal
