// CGridCellButton: a grid cell that shows a push button with the cell text as its caption and
// reports clicks and the space key to the grid (OnButtonClicked).
#pragma once

#include "outside/gridctrl/grid_cell.h"

class CGridCellButton : public CGridCell {
  DECLARE_DYNCREATE(CGridCellButton)

 public:
  // A read-only button still reacts to the space key.
  BOOL CanActivate() const override { return TRUE; }
  BOOL Activate() override;
  BOOL Draw(CDC* dc, int row, int col, CRect rect, BOOL erase = TRUE) override;
  BOOL GetTextRect(LPRECT rect) override;
  CSize GetCellExtent(CDC* dc) override;
  void OnClick(CPoint point) override;

 protected:
  // The face lies one pixel inside the cell, so its outermost pixel is no button.
  CRect FaceRect() const;

  CRect m_lastRect{0, 0, 0, 0};  // where the cell was last drawn, grid client coordinates
};
