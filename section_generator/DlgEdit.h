// CDlgEdit: the modal dialog in which the user edits a parametrised section: type buttons, the
// parameters in a property grid, and the section drawn in an embedded 2D graphics control. It
// works on the registered type records themselves and rebuilds the profile on every change.
#pragma once

#include "platform/ui/afxwin.h"
#include "section_generator/PropertyGrid.h"
#include "section_generator/Tovrinerator.h"
#include "section_generator/Vistral2D.h"

class CDlgEdit : public CDialog {
 public:
  enum { IDD = 1000 };
  // Buttons 1010 to 1033 offer the types; more cannot be offered.
  enum { kFirstTypeButton = 1010, kMaxTypes = 24 };
  enum { IDC_GRAPHICS = 1003, IDC_GRID = 1005, IDC_SAVE_USER = 1034 };

  explicit CDlgEdit(CWnd* parent = nullptr);
  ~CDlgEdit() override;

  BOOL OnInitDialog() override;
  void DoDataExchange(CDataExchange* dx) override;

  // Checks button i alone and edits offered type i from its record's current values.
  void SelectType(int i);
  // One row per chapter, "double" and "enum" variable of the current type.
  void FillGrid();
  // apply 0 shows the members; 1 takes the grid's values, rebuilds the profile and redraws it.
  // Returns 1.
  virtual int Refresh(int apply);
  // Fills the chapter of the grid's row from a profile picked in the standard database.
  void OnPickDatabaseProfile(int row);
  // Stores the profile in the user database.
  void OnSaveUserDatabase();

  // The type a profile without one of its own, or a button without a registered type, gets:
  // type 10, else the first registered offered type; NULL when there is none.
  static Tovrinerator::CTV* FallbackType(Tovrinerator& generator, const CArray<int, int>& typeIds);

  CButton m_typeButtons[5];    // controls 1014, 1013, 1012, 1011, 1010
  CVistral2D m_vistral2D;      // control 1003
  CPropertyGrid m_grid;        // control 1005
  CArray<int, int> m_typeIds;  // the types of the buttons, in button order
  int m_profile = -1;
  Tovrinerator::CTV* m_pCurrentType = nullptr;  // the registered record being edited

 private:
  void OnTypeButton(UINT id);

  // The variable each grid row shows: rows skip the variables of other kinds.
  CArray<int, int> m_rowVariables;
  HBITMAP m_pictures[kMaxTypes] = {};  // owned: buttons do not free their images

  DECLARE_MESSAGE_MAP()
};
