// The union of a section's face loops where plates overlap beyond their joints.
#pragma once

#include <vector>

#include "outside/zornal/zornal.h"

namespace zornal {

// Loops of points and arc centres, the material on the left of each (outer boundaries
// counter-clockwise, holes clockwise). Where no loop crosses or runs back over another or itself,
// they come back as they are. Otherwise the boundary of the region they cover (winding number not
// 0) is returned: a region that two plates cover counts once. Arcs that nothing crosses stay
// arcs. Should the boundary not close, the loops come back as they are.
std::vector<std::vector<ZRN_DRAWPOINT>> JoinOverlaps(std::vector<std::vector<ZRN_DRAWPOINT>> loops);

}  // namespace zornal
