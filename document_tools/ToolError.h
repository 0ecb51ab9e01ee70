// An error as the tools pass it on and report it: its number and description.
#pragma once

#include "platform/base/cstring.h"

struct ToolError {
  long number = 0;
  CString description;
};
