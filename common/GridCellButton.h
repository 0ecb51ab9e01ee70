// CGridCellButton: a grid cell that shows a push button with the cell text as its caption and
// reports clicks to the grid. Until the button look lands it draws as a text cell.
#pragma once

#include "outside/gridctrl/grid_cell.h"

class CGridCellButton : public CGridCell {
  DECLARE_DYNCREATE(CGridCellButton)

 public:
  // A read-only button still reacts to the space key.
  BOOL CanActivate() const override { return TRUE; }

 protected:
  CRect m_lastRect{0, 0, 0, 0};  // where the cell was last drawn, grid client coordinates
};
