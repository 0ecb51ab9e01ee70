// CVEXGridCellRadio: the radio cell's switches.
#include "common/VEXGridCellRadio.h"

#include "outside/gridctrl/grid_ctrl.h"

IMPLEMENT_DYNCREATE(CVEXGridCellRadio, CGridCell)

void CVEXGridCellRadio::InvalidateLastRect() {
  CGridCtrl* grid = GetGrid();
  if (m_lastRect.IsRectEmpty() || grid == nullptr || grid->m_hWnd == nullptr) return;
  grid->InvalidateRect(&m_lastRect);
}

int CVEXGridCellRadio::SetCheck(int checked) {
  const int previous = m_checked;
  m_checked = checked;
  InvalidateLastRect();
  return previous;
}

int CVEXGridCellRadio::SetDisabled(int disabled) {
  const int previous = m_disabled;
  m_disabled = disabled;
  InvalidateLastRect();
  return previous;
}
