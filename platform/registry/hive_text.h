// The text form of a hive file. Internal to the registry stand-in.
#pragma once

#include <string>
#include <string_view>

#include "platform/base/types.h"
#include "platform/registry/reg_key.h"

namespace vex_registry {

// Fills the empty root from text; ERROR_BADDB with the number of the first damaged line (1 for
// the header), the root then partly filled.
LONG ParseHive(std::string_view text, RegKey& root, size_t& badLine);
std::string SerializeHive(const RegKey& root);

}  // namespace vex_registry
