// CVEXGridCellRadio: a grid cell with a radio mark that toggles like a check box; keeping one
// radio of a group checked is the derived grid's task. Any text is drawn right of the mark.
#pragma once

#include "outside/gridctrl/grid_cell.h"

class CVEXGridCellRadio : public CGridCell {
  DECLARE_DYNCREATE(CVEXGridCellRadio)

 public:
  // Each returns the previous value and redraws where the cell was last drawn.
  int SetCheck(int checked);
  int GetCheck() const { return m_checked; }
  int SetDisabled(int disabled);
  int IsDisabled() const { return m_disabled; }

  BOOL CanActivate() const override { return !m_disabled; }
  BOOL Activate() override;
  BOOL Draw(CDC* dc, int row, int col, CRect rect, BOOL erase = TRUE) override;
  BOOL GetTextRect(LPRECT rect) override;
  CSize GetCellExtent(CDC* dc) override;
  void OnClick(CPoint point) override;

 protected:
  void InvalidateLastRect();
  // A square of the scroll-arrow width at the cell's top left, centred when the cell is wider.
  CRect MarkRect() const;

  int m_checked = 0;
  int m_disabled = 0;
  CRect m_lastRect{0, 0, 0, 0};  // where the cell was last drawn, grid client coordinates
};
