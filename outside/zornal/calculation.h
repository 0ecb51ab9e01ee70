// All results of a profile from its kind and wall lines or shape.
#pragma once

#include <vector>

#include "outside/zornal/profile_table.h"

namespace zornal {

Results Calculate(int kind, const std::vector<WallLine>& lines, const ShapeDims& shape);

}  // namespace zornal
