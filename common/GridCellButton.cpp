// CGridCellButton: the push-button cell.
#include "common/GridCellButton.h"

IMPLEMENT_DYNCREATE(CGridCellButton, CGridCell)
