// CGridCellCheck: a cell with a check box. The mark is a square of the scroll-arrow width,
// centred in the cell; a click in it or Space toggles it and tells the grid (OnCheckChanged),
// never while the cell is disabled.
#pragma once

#include "outside/gridctrl/grid_cell.h"

class VEX_EXPORT CGridCellCheck : public CGridCell {
  DECLARE_DYNCREATE(CGridCellCheck)

 public:
  // Each returns the previous value and redraws where the cell was last drawn.
  BOOL SetCheck(BOOL checked = TRUE);
  BOOL GetCheck() const { return m_checked; }
  BOOL SetDisabled(BOOL disabled = TRUE);
  BOOL IsDisabled() const { return m_disabled; }

  BOOL CanActivate() const override { return !m_disabled; }
  BOOL Activate() override;
  BOOL Draw(CDC* dc, int row, int col, CRect rect, BOOL erase = TRUE) override;
  BOOL GetTextRect(LPRECT rect) override;
  CSize GetCellExtent(CDC* dc) override;
  void OnClick(CPoint point) override;

  // The mark's square for a cell drawn at rect.
  CRect MarkRect(const CRect& rect) const;

 private:
  void Toggle();
  void InvalidateLastRect();

  BOOL m_checked = FALSE;
  BOOL m_disabled = FALSE;
  CRect m_lastRect{0, 0, 0, 0};
};
