/*
 * Shows one modal dialog built from an in-memory template and drives it by keyboard and mouse. The
 * template holds an edit, a check box, two radio groups, a combo, a list, a progress bar, a scroll
 * bar, a disabled edit, OK and Cancel. Each test hands a ModalScript a step that gets the open
 * dialog, does its input, records what it sees into locals and ends the dialog; the checks run
 * after DoModal returns. OnInitDialog fills the combo and list and checks one button in each radio
 * group, so all five tests start from the same state.
 */
#include "controls_fixture.h"

using namespace vex::ui::test;

namespace {

// Control ids the tests look controls up by, so they must stay distinct from one another and from
// IDOK and IDCANCEL.
enum : int {
  kName = 1000,
  kCheck = 1001,
  kRadioA1 = 1002,
  kRadioA2 = 1003,
  kRadioB1 = 1004,
  kRadioB2 = 1005,
  kCombo = 1006,
  kList = 1007,
  kProgress = 1008,
  kScroll = 1009,
  kLocked = 1010,
};

// Template order is the tab order: WS_GROUP starts a new group at its item, so A1 and A2 form one
// radio group and B1 and B2 another, and the combo's WS_GROUP ends the second; the static,
// progress bar and scroll bar carry no WS_TABSTOP.
const DialogItemTemplate kItems[] = {
    {"STATIC", "&Name:", IDC_STATIC, {7, 7, 40, 8}, SS_LEFT},
    {"EDIT", "", kName, {50, 5, 80, 12}, ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP},
    {"BUTTON", "Benutzer", kCheck, {7, 22, 80, 10}, BS_AUTOCHECKBOX | WS_TABSTOP},
    {"BUTTON", "A1", kRadioA1, {7, 36, 40, 10}, BS_AUTORADIOBUTTON | WS_GROUP | WS_TABSTOP},
    {"BUTTON", "A2", kRadioA2, {50, 36, 40, 10}, BS_AUTORADIOBUTTON},
    {"BUTTON", "B1", kRadioB1, {7, 50, 40, 10}, BS_AUTORADIOBUTTON | WS_GROUP | WS_TABSTOP},
    {"BUTTON", "B2", kRadioB2, {50, 50, 40, 10}, BS_AUTORADIOBUTTON},
    {"COMBOBOX",
     "",
     kCombo,
     {7, 64, 80, 60},
     CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP | WS_GROUP},
    {"LISTBOX", "", kList, {100, 64, 60, 40}, LBS_NOTIFY | WS_BORDER | WS_TABSTOP},
    {"msctls_progress32", "", kProgress, {7, 110, 150, 8}, 0},
    {"SCROLLBAR", "", kScroll, {165, 5, 10, 100}, SBS_VERT},
    {"EDIT", "gesperrt", kLocked, {7, 122, 80, 12}, WS_BORDER | WS_TABSTOP | WS_DISABLED},
    {"BUTTON", "OK", IDOK, {100, 122, 40, 14}, BS_DEFPUSHBUTTON | WS_TABSTOP | WS_GROUP},
    {"BUTTON", "Abbrechen", IDCANCEL, {145, 122, 40, 14}, BS_PUSHBUTTON | WS_TABSTOP},
};
const DialogTemplate kTemplate = {4711,
                                  "Alle Steuerelemente",
                                  {0, 0, 190, 142},
                                  DS_MODALFRAME | WS_POPUP | WS_CAPTION | WS_SYSMENU,
                                  0,
                                  "MS Sans Serif",
                                  8,
                                  kItems};

class EveryControlDialog : public CDialog {
 public:
  // The dialog comes from kTemplate rather than a resource, so DoModal needs no resource file.
  EveryControlDialog() { InitModalIndirect(kTemplate); }
  BOOL OnInitDialog() override {
    // The base call runs first and the controls are filled after it; returning TRUE lets Windows
    // put the focus on the first tab stop, the name edit, which the tab-order test starts from.
    CDialog::OnInitDialog();
    for (const char* item : {"S235", "S275", "S355"})
      SendDlgItemMessage(kCombo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(item));
    for (const char* item : {"eins", "zwei"})
      SendDlgItemMessage(kList, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(item));
    // A1 and B2 start checked; tabbing stops at these, and the radio test checks that B2 stays
    // set.
    CheckRadioButton(kRadioA1, kRadioA2, kRadioA1);
    CheckRadioButton(kRadioB1, kRadioB2, kRadioB2);
    return TRUE;
  }
};

using DialogControlsTest = ControlsTest;

TEST_F(DialogControlsTest, TabOrderFollowsTheTemplateAndSkipsDisabledControls) {
  ModalScript script;
  std::vector<int> order;
  script.Then([&](CDialog& dialog) {
    // Nine rounds record the focus before each Tab: eight stops and then the wrap back to the name
    // edit.
    for (int i = 0; i < 9; ++i) {
      order.push_back(GetDlgCtrlID(GetFocus()));
      PressKey(VK_TAB);
    }
    dialog.EndDialog(IDCANCEL);
  });
  EveryControlDialog dialog;
  dialog.DoModal();
  // Radio groups are one stop each, at their checked button.
  const std::vector<int> expected = {kName, kCheck, kRadioA1, kRadioB2, kCombo,
                                     kList, IDOK,   IDCANCEL, kName};
  EXPECT_EQ(order, expected);
}

TEST_F(DialogControlsTest, EnterPressesTheDefaultButtonAndEscapeCancels) {
  struct Case {
    UINT key;
    INT_PTR result;
  };
  // Enter goes to the BS_DEFPUSHBUTTON item, OK, and Escape to Cancel, even with the focus in the
  // single-line edit after typing into it.
  for (const Case& c : {Case{VK_RETURN, IDOK}, Case{VK_ESCAPE, IDCANCEL}}) {
    ModalScript script;
    script.Then([&](CDialog& dialog) {
      Click(FindControl(dialog, kName));
      TypeText("x");
      PressKey(c.key);
    });
    EveryControlDialog dialog;
    EXPECT_EQ(dialog.DoModal(), c.result);
  }
}

TEST_F(DialogControlsTest, DisabledControlTakesNoInput) {
  ModalScript script;
  CString locked;
  HWND focusAfterClick = nullptr;
  script.Then([&](CDialog& dialog) {
    const HWND edit = FindControl(dialog, kLocked);
    EXPECT_FALSE(IsEnabled(edit));
    // A click on a disabled control must not move the focus onto it, so the typed text cannot
    // reach it.
    Click(edit);
    focusAfterClick = GetFocus();
    TypeText("abc");
    locked = ControlText(edit);
    dialog.EndDialog(IDOK);
  });
  EveryControlDialog dialog;
  dialog.DoModal();
  EXPECT_EQ(locked, "gesperrt");
  EXPECT_NE(GetDlgCtrlID(focusAfterClick), kLocked);
}

TEST_F(DialogControlsTest, ClickingARadioButtonClearsOnlyItsOwnGroup) {
  ModalScript script;
  std::vector<int> states;
  script.Then([&](CDialog& dialog) {
    // Only group A changes: B2, checked by OnInitDialog, stays checked.
    Click(FindControlByText(dialog, "A2"));
    for (int id : {kRadioA1, kRadioA2, kRadioB1, kRadioB2})
      states.push_back(CheckState(FindControl(dialog, id)));
    dialog.EndDialog(IDOK);
  });
  EveryControlDialog dialog;
  dialog.DoModal();
  EXPECT_EQ(states, (std::vector<int>{BST_UNCHECKED, BST_CHECKED, BST_UNCHECKED, BST_CHECKED}));
}

TEST_F(DialogControlsTest, PersonFillsTheDialogAndTheDataExchangeReadsIt) {
  ModalScript script;
  int comboIndex = -1;
  int checked = -1;
  CString name;
  script.Then([&](CDialog& dialog) {
    TypeInto(FindControl(dialog, kName), "Profil");
    EXPECT_TRUE(Tick(FindControl(dialog, kCheck)));
    EXPECT_TRUE(ChooseComboItem(FindControl(dialog, kCombo), "S355"));
    // TRUE makes the exchange read from the controls into the variables.
    CDataExchange dx(&dialog, TRUE);
    DDX_Text(&dx, kName, name);
    DDX_Check(&dx, kCheck, checked);
    // S355 is the third item of the unsorted combo, so the index read is 2.
    DDX_CBIndex(&dx, kCombo, comboIndex);
    dialog.EndDialog(IDOK);
  });
  EveryControlDialog dialog;
  EXPECT_EQ(dialog.DoModal(), IDOK);
  EXPECT_EQ(name, "Profil");
  EXPECT_EQ(checked, 1);
  EXPECT_EQ(comboIndex, 2);
}

}  // namespace
