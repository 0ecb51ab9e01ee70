// Read-back for tests: the group text has no read operation in the library's interface.
#pragma once

#include <string>

#include "platform/base/export.h"

namespace zornal {

// False for an unknown profile or line.
VEX_EXPORT bool GetWLineGroupForTest(int profile, int index, std::string& group);

}  // namespace zornal
