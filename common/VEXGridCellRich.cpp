// CVEXGridCellRich: the rich text cell.
#include "common/VEXGridCellRich.h"

IMPLEMENT_DYNCREATE(CVEXGridCellRich, CGridCell)
