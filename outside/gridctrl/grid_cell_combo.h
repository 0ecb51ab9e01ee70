// CGridCellCombo: a text cell edited in a drop-down list of options, editable (CBS_DROPDOWN)
// or a choice from the list only (CBS_DROPDOWNLIST).
#pragma once

#include "outside/gridctrl/grid_cell.h"
#include "platform/base/carray.h"

class VEX_EXPORT CGridCellCombo : public CGridCell {
  DECLARE_DYNCREATE(CGridCellCombo)

 public:
  void SetOptions(const CStringArray& options) { m_options.Copy(options); }
  const CStringArray& GetOptions() const { return m_options; }
  void SetStyle(DWORD style) { m_style = style; }
  DWORD GetStyle() const { return m_style; }

  CInPlaceEditor* Edit(int row, int col, CRect rect, CPoint point, UINT id, UINT key) override;

 private:
  CStringArray m_options;
  DWORD m_style = 2;  // CBS_DROPDOWN
};
