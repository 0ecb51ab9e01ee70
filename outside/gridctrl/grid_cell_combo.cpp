// CGridCellCombo: the list cell and its in-place list.
#include "outside/gridctrl/grid_cell_combo.h"

#include "outside/gridctrl/grid_ctrl.h"
#include "outside/gridctrl/in_place_list.h"

IMPLEMENT_DYNCREATE(CGridCellCombo, CGridCell)

CInPlaceEditor* CGridCellCombo::Edit(int row, int col, CRect rect, CPoint, UINT id, UINT) {
  CGridCtrl* grid = GetGrid();
  if (grid == nullptr) return nullptr;
  auto* list = new CInPlaceList(grid, row, col, GetText());
  // Only the low two style bits decide the list type. CBS_DROPDOWNLIST gives a pick-only list; any
  // other value, including 0, gives an editable CBS_DROPDOWN.
  const DWORD style = (m_style & 0x3) == CBS_DROPDOWNLIST ? CBS_DROPDOWNLIST : CBS_DROPDOWN;
  // If the list window cannot be created, the list object is deleted here and NULL is returned.
  if (!list->CreateEditor(rect, style, id, EffectiveFont(), m_options)) {
    delete list;
    return nullptr;
  }
  return list;
}
