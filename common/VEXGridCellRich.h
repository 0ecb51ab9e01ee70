// CVEXGridCellRich: a grid cell whose text is written in a small markup (fonts, sizes, colours,
// superscript and subscript) and shown as rich text, for unit symbols and Greek letters in
// headers. Until the rich text window lands it draws its text as a plain cell.
#pragma once

#include "outside/gridctrl/grid_cell.h"

class CVEXGridCellRich : public CGridCell {
  DECLARE_DYNCREATE(CVEXGridCellRich)

 public:
  // Whether the cell's rich text window exists.
  bool IsShown() const { return m_shown; }
  // Removes the cell's rich text window; the grid does so before every painting, and the
  // cell's next drawing makes it again, so cells scrolled out of view keep none.
  void DestroyRichWindow() { m_shown = false; }

 protected:
  bool m_shown = false;
};
