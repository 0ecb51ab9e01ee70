// CDlgEdit: the modal dialog in which the user edits a parametrised section: type buttons, the
// parameters in a property grid, and the section drawn in an embedded 2D graphics control.
#pragma once

#include "platform/ui/afxwin.h"
#include "section_generator/PropertyGrid.h"
#include "section_generator/Tovrinerator.h"
#include "section_generator/Vistral2D.h"

class CDlgEdit : public CDialog {
 public:
  enum { IDD = 1000 };

  explicit CDlgEdit(CWnd* parent = nullptr);

  // Applies the grid's values to the section (apply non-zero) and redraws it.
  virtual void Refresh(int apply);
  // Fills the chapter of the grid's row from a profile picked in the standard database.
  void OnPickDatabaseProfile(int row);

  CButton m_typeButtons[5];  // controls 1014, 1013, 1012, 1011, 1010
  CVistral2D m_vistral2D;    // control 1003
  CPropertyGrid m_grid;      // control 1005
  CArray<int, int> m_typeIds;  // the types of the buttons, in button order
  int m_profile = -1;
  Tovrinerator::CTV* m_pCurrentType = nullptr;  // the registered record being edited
};
