/*
 * Builds the example dialog from an in-memory template, so one object can run modal through its
 * constructor and DoModal, or modeless through CreateModeless. OnInitDialog fills the steel combo
 * and the shape list. The handlers record button clicks, the edit's text, menus shown and chosen
 * menu commands in public fields that the tests read.
 */
#include "example_dialog.h"

namespace {

// Tab order follows this array: the tests expect Tab from kCount to land on kCheck, the next
// entry.
const DialogItemTemplate kItems[] = {
    {"STATIC", "&Text:", IDC_STATIC, {7, 9, 30, 8}, SS_LEFT},
    {"EDIT", "", ExampleDialog::kText, {40, 7, 110, 12}, ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP},
    {"BUTTON", "&Zählen", ExampleDialog::kCount, {7, 26, 60, 14}, BS_PUSHBUTTON | WS_TABSTOP},
    {"BUTTON", "Mit Schub", ExampleDialog::kCheck, {80, 28, 70, 10}, BS_AUTOCHECKBOX | WS_TABSTOP},
    {"COMBOBOX", "", ExampleDialog::kSteel, {7, 48, 70, 60},
     CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP},
    {"LISTBOX", "", ExampleDialog::kList, {85, 48, 65, 36}, LBS_NOTIFY | WS_BORDER | WS_TABSTOP},
    {"BUTTON", "OK", IDOK, {50, 92, 48, 14}, BS_DEFPUSHBUTTON | WS_TABSTOP},
    {"BUTTON", "Abbrechen", IDCANCEL, {102, 92, 48, 14}, BS_PUSHBUTTON | WS_TABSTOP},
};

const DialogTemplate kTemplate = {4801,
                                  "Beispiel",
                                  {0, 0, 157, 113},
                                  DS_MODALFRAME | WS_POPUP | WS_CAPTION | WS_SYSMENU,
                                  0,
                                  "MS Shell Dlg",
                                  8,
                                  kItems};

}  // namespace

BEGIN_MESSAGE_MAP(ExampleDialog, CDialog)
  ON_BN_CLICKED(kCount, OnCount)
  ON_EN_CHANGE(kText, OnTextChange)
  ON_WM_CONTEXTMENU()
  ON_COMMAND_RANGE(kMenuZoom, kMenuFit, OnMenuCommand)
END_MESSAGE_MAP()

ExampleDialog::ExampleDialog(CWnd* parent) {
  InitModalIndirect(kTemplate, parent);
}

BOOL ExampleDialog::CreateModeless(CWnd* parent) {
  return CreateIndirect(kTemplate, parent);
}

BOOL ExampleDialog::OnInitDialog() {
  CDialog::OnInitDialog();
  for (const char* steel : {"S235", "S275", "S355"})
    SendDlgItemMessage(kSteel, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(steel));
  // Selecting index 0 means a Down key on the closed combo moves to index 1, as the tests check.
  SendDlgItemMessage(kSteel, CB_SETCURSEL, 0, 0);
  for (const char* shape : {"IPE 200", "HEA 200", "Rohr"})
    SendDlgItemMessage(kList, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(shape));
  return TRUE;
}

void ExampleDialog::OnCount() {
  ++m_clicks;
}

void ExampleDialog::OnTextChange() {
  GetDlgItemText(kText, m_text);
}

void ExampleDialog::OnContextMenu(CWnd*, CPoint point) {
  CMenu menu;
  menu.CreatePopupMenu();
  menu.AppendMenu(MF_STRING, kMenuZoom, "&Zoom");
  menu.AppendMenu(MF_STRING, kMenuFit, "&Einpassen");
  // Counted whether or not an item is chosen; a chosen item arrives separately through
  // OnMenuCommand.
  ++m_menusShown;
  menu.TrackPopupMenu(TPM_LEFTALIGN | TPM_RIGHTBUTTON, point.x, point.y, this);
}

void ExampleDialog::OnMenuCommand(UINT id) {
  // Ids are kept in arrival order, so a dismissed menu leaves the vector unchanged.
  m_commands.push_back(id);
}
