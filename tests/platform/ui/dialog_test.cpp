// Dialogs from templates: dialog units, modal runs under the modal hook, keyboard handling,
// dialog data exchange.
#include <gtest/gtest.h>

#include "tests/support/message_box_recorder.h"
#include "ui_fixture.h"

using vex::ui::test::ModalScript;

namespace {

// The edit control comes with the control set; until then the tests type into this one, which
// keeps the characters typed into it.
LRESULT TypingProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  // Only these messages are handled here; everything else, including WM_SETTEXT and WM_GETTEXT,
  // goes to DefWindowProc, so DDX_Text can read and write the text like any window text.
  switch (message) {
    // DLGC_WANTCHARS makes the dialog manager pass typed characters to this control instead of
    // treating them as mnemonics, and DLGC_HASSETSEL marks it as edit-like for focus handling.
    case WM_GETDLGCODE:
      return DLGC_WANTCHARS | DLGC_HASSETSEL;
    // Taking the focus on a click is what lets ClickControl followed by TypeText put the
    // characters into this control.
    case WM_LBUTTONDOWN:
      SetFocus(hwnd);
      return 0;
    // Each character is appended to the current text, so "Stütz" plus 'e' becomes "Stütze"; a test
    // that wants only the typed text must clear the control first.
    case WM_CHAR: {
      CString text;
      CWnd::FromHandle(hwnd)->GetWindowText(text);
      SetWindowText(hwnd, text + static_cast<char>(wParam));
      return 0;
    }
    default:
      return DefWindowProc(hwnd, message, wParam, lParam);
  }
}

void RegisterTypingClass() {
  // The function-local static registers the class once per process; every later SetUp reuses the
  // stored result, so a failed registration fails each test that uses the fixture.
  static const bool registered = [] {
    // Style 0, no extra bytes, no instance, icon, cursor, brush or menu; the class name must match
    // the one named by the template items.
    WNDCLASS windowClass{0, TypingProc, 0, 0, nullptr, nullptr, nullptr, nullptr, nullptr,
                         "TestTyping"};
    return RegisterClass(&windowClass) != FALSE;
  }();
  ASSERT_TRUE(registered);
}

// These ids tie the template items to DoDataExchange and the tests; a change must be made in all
// of them.
constexpr int kNameEdit = 1000;
constexpr int kCountEdit = 1001;
constexpr int kBoldCheck = 1002;
// The two radio ids are consecutive and the first carries WS_GROUP, so DDX_Radio counts from it:
// index 0 is the first button, 1 the second.
constexpr int kFirstRadio = 1003;
constexpr int kSecondRadio = 1004;
constexpr int kLabel = 1005;

// The order of the items is the tab order, and the rectangles are in dialog units.
const DialogItemTemplate kExampleItems[] = {
    {"STATIC", "Name:", kLabel, {7, 7, 50, 14}, SS_LEFT},
    {"TestTyping", "", kNameEdit, {60, 7, 100, 12}, WS_TABSTOP | WS_BORDER},
    {"TestTyping", "", kCountEdit, {60, 23, 40, 12}, WS_TABSTOP | WS_BORDER},
    {"BUTTON", "Fett", kBoldCheck, {7, 40, 60, 10}, BS_AUTOCHECKBOX | WS_TABSTOP},
    {"BUTTON", "Links", kFirstRadio, {7, 54, 60, 10}, BS_AUTORADIOBUTTON | WS_GROUP | WS_TABSTOP},
    {"BUTTON", "Rechts", kSecondRadio, {70, 54, 60, 10}, BS_AUTORADIOBUTTON},
    {"BUTTON", "OK", IDOK, {53, 72, 50, 14}, BS_DEFPUSHBUTTON | WS_TABSTOP | WS_GROUP},
    {"BUTTON", "Abbrechen", IDCANCEL, {110, 72, 50, 14}, BS_PUSHBUTTON | WS_TABSTOP},
};

// Id 4711 is what ExampleDialog passes to CDialog. 170 x 93 dialog units with the 8 point font
// become a 255 x 151 pixel client area.
const DialogTemplate kExample = {4711, "Beispiel", {0, 0, 170, 93},
                                 DS_MODALFRAME | WS_POPUP | WS_CAPTION | WS_SYSMENU, 0,
                                 "MS Shell Dlg", 8, kExampleItems};
// Constructed at namespace scope, so template 4711 can be found by id before any test runs.
const DialogTemplateRegistration kExampleRegistration(kExample);

class ExampleDialog : public CDialog {
 public:
  ExampleDialog() : CDialog(4711) {}

  // These initial values are pushed into the controls when the dialog initialises, and they stay
  // unchanged when it is cancelled.
  CString m_name = "Träger";
  int m_count = 3;
  int m_bold = 0;
  // 1 checks the second radio button at start, which makes it the group's tab stop in the tab
  // order test.
  int m_side = 1;
  // Counts OnInitDialog calls, so tests can check that initialisation ran exactly once.
  int initCalls = 0;

 protected:
  BOOL OnInitDialog() override {
    ++initCalls;
    // The base call runs UpdateData(FALSE); without it the controls would stay empty and shownName
    // would not be "Träger".
    return CDialog::OnInitDialog();
  }
  // Runs in both directions: to the controls at initialisation and back into the members when OK
  // validates. A failing field stops the exchange there and keeps the dialog open.
  void DoDataExchange(CDataExchange* dx) override {
    DDX_Text(dx, kNameEdit, m_name);
    // The integer exchange accepts surrounding blanks (" 12 " gives 12) and reports text that is
    // no whole number.
    DDX_Text(dx, kCountEdit, m_count);
    DDX_Check(dx, kBoldCheck, m_bold);
    DDX_Radio(dx, kFirstRadio, m_side);
  }
};

class DialogTest : public UiTest {
 protected:
  void SetUp() override {
    UiTest::SetUp();
    // Registered after the base SetUp, and before any dialog uses the "TestTyping" class.
    RegisterTypingClass();
  }
};

TEST_F(DialogTest, ControlInDialogUnitsLandsWhereTheDefaultDialogFontPutsIt) {
  EXPECT_EQ(DialogBaseUnits("MS Shell Dlg", 8), CSize(6, 13));
  // Dialog units become pixels by x * 6 / 4 and y * 13 / 8, rounded: left 7 gives 10.5, so 11;
  // right 7 + 50 = 57 gives 85.5, so 86; bottom 21 gives 34.125, so 34.
  EXPECT_EQ(DialogUnitsToPixels(DialogUnitRect{7, 7, 50, 14}, CSize(6, 13)), CRect(11, 11, 86, 34));

  ModalScript script;
  CRect label;
  CRect client;
  CRect window;
  // The step runs while DoModal shows the dialog; the rectangles are copied before EndDialog
  // because the window is gone once DoModal returns.
  script.Then([&](CDialog& dialog) {
    dialog.GetDlgItem(kLabel)->GetWindowRect(&label);
    dialog.ScreenToClient(&label);
    dialog.GetClientRect(&client);
    dialog.GetWindowRect(&window);
    dialog.EndDialog(IDOK);
  });
  ExampleDialog dialog;
  EXPECT_EQ(dialog.DoModal(), IDOK);
  EXPECT_EQ(label, CRect(11, 11, 86, 34));
  // 170 * 6 / 4 = 255 and 93 * 13 / 8 = 151.125, so 151.
  EXPECT_EQ(client, CRect(0, 0, 255, 151));
  // A modal frame of 3 pixels and a caption of 19, centred on the screen without an owner.
  EXPECT_EQ(window.Size(), CSize(261, 176));
  // 255 + 2 * 3 = 261 wide and 151 + 2 * 3 + 19 = 176 high, centred on a 1280 x 1024 screen at
  // (509, 424).
  EXPECT_EQ(window.TopLeft(), CPoint((1280 - 261) / 2, (1024 - 176) / 2));
}

TEST_F(DialogTest, HookTypesAndPressesOkAndDataExchangeFillsTheMembers) {
  ModalScript script;
  CString shownName;
  script.Then([&](CDialog& dialog) {
    // Read before anything changes, to prove initialisation put m_name into the control.
    dialog.GetDlgItemText(kNameEdit, shownName);
    // Cleared first because the typing control appends to what it already holds.
    dialog.SetDlgItemText(kNameEdit, "");
    vex::ui::test::ClickControl(dialog, kNameEdit);
    vex::ui::test::TypeText("Stütze 2");
    dialog.SetDlgItemText(kCountEdit, " 12 ");
    vex::ui::test::ClickControl(dialog, kBoldCheck);
    // Clicking the first auto radio button unchecks the second, which DDX_Radio then reads as
    // index 0.
    vex::ui::test::ClickControl(dialog, kFirstRadio);
    // OK validates through DoDataExchange and only then ends the dialog with IDOK.
    vex::ui::test::ClickControl(dialog, IDOK);
  });
  ExampleDialog dialog;
  EXPECT_EQ(dialog.DoModal(), IDOK);
  EXPECT_EQ(script.Runs(), 1);
  EXPECT_EQ(dialog.initCalls, 1);
  EXPECT_EQ(shownName, "Träger");
  EXPECT_EQ(dialog.m_name, "Stütze 2");
  EXPECT_EQ(dialog.m_count, 12);
  EXPECT_EQ(dialog.m_bold, 1);
  EXPECT_EQ(dialog.m_side, 0);
  // DoModal destroys the window before it returns.
  EXPECT_EQ(dialog.m_hWnd, nullptr);
}

// name becomes the test's name suffix; result is what DoModal must return after key is pressed.
struct KeyCase {
  const char* name;
  UINT key;
  INT_PTR result;
};

class DialogKeyTest : public DialogTest, public ::testing::WithParamInterface<KeyCase> {};

TEST_P(DialogKeyTest, KeyEndsTheDialogAsItsButtonWould) {
  ModalScript script;
  script.Then([](CDialog& dialog) {
    dialog.SetDlgItemText(kNameEdit, "geändert");
    vex::ui::test::PressKey(GetParam().key);
  });
  ExampleDialog dialog;
  EXPECT_EQ(dialog.DoModal(), GetParam().result);
  // Only IDOK runs the exchange back into the members, so Escape leaves the initial name.
  EXPECT_EQ(dialog.m_name, GetParam().result == IDOK ? "geändert" : "Träger");
}

INSTANTIATE_TEST_SUITE_P(Keys, DialogKeyTest,
                         ::testing::Values(KeyCase{"Escape", VK_ESCAPE, IDCANCEL},
                                           KeyCase{"Enter", VK_RETURN, IDOK}),
                         [](const auto& info) { return std::string(info.param.name); });

// With no step registered the dialog is cancelled, yet it was still initialised once.
TEST_F(DialogTest, WithoutAHookNobodyAnswersAndTheDialogIsCancelled) {
  ExampleDialog dialog;
  EXPECT_EQ(dialog.DoModal(), IDCANCEL);
  EXPECT_EQ(dialog.initCalls, 1);
  EXPECT_EQ(dialog.m_name, "Träger");
}

// 4712 is registered nowhere, so DoModal fails with -1 and shows nothing.
TEST_F(DialogTest, MissingTemplateGivesMinusOne) {
  CDialog dialog(4712);
  EXPECT_EQ(dialog.DoModal(), -1);
}

TEST_F(DialogTest, TabWalksTheTabStopsInTemplateOrderAndShiftTabBack) {
  ModalScript script;
  std::vector<int> focus;
  script.Then([&](CDialog& dialog) {
    focus.push_back(CWnd::GetFocus()->GetDlgCtrlID());
    // Six presses from the name edit: count, bold, the checked radio, OK, Cancel, and back round
    // to the name edit.
    for (int i = 0; i < 6; ++i) {
      vex::ui::test::PressKey(VK_TAB);
      focus.push_back(CWnd::GetFocus()->GetDlgCtrlID());
    }
    // Shift+Tab from the name edit walks backwards and wraps to Cancel.
    vex::ui::test::PressKey(VK_TAB, {VK_SHIFT});
    focus.push_back(CWnd::GetFocus()->GetDlgCtrlID());
    dialog.EndDialog(IDCANCEL);
  });
  ExampleDialog dialog;
  dialog.DoModal();
  // The unchecked radio button is no tab stop; the checked one is.
  EXPECT_EQ(focus, std::vector<int>({kNameEdit, kCountEdit, kBoldCheck, kSecondRadio, IDOK,
                                     IDCANCEL, kNameEdit, IDCANCEL}));
}

TEST_F(DialogTest, NotANumberIsReportedAndKeepsTheDialogOpen) {
  MessageBoxRecorder boxes;
  ModalScript script;
  bool stillOpen = false;
  int focusAfter = 0;
  script.Then([&](CDialog& dialog) {
    // "zwölf" fails the integer exchange, so OK leaves the dialog open.
    dialog.SetDlgItemText(kCountEdit, "zwölf");
    vex::ui::test::ClickControl(dialog, IDOK);
    stillOpen = dialog.ContinueModal() != FALSE;
    // A failed exchange moves the focus to the control that failed.
    focusAfter = ::GetDlgCtrlID(::GetFocus());
    // A negative number is accepted, so this second OK ends the dialog.
    dialog.SetDlgItemText(kCountEdit, "-4");
    vex::ui::test::ClickControl(dialog, IDOK);
  });
  ExampleDialog dialog;
  EXPECT_EQ(dialog.DoModal(), IDOK);
  EXPECT_TRUE(stillOpen);
  // Only the first, failed OK shows a message box.
  ASSERT_EQ(boxes.count(), 1u);
  EXPECT_EQ(boxes.last().text, "Geben Sie eine ganze Zahl ein.");
  EXPECT_EQ(boxes.last().type & MB_ICONMASK, MB_ICONEXCLAMATION);
  EXPECT_EQ(focusAfter, kCountEdit);
  EXPECT_EQ(dialog.m_count, -4);
}

TEST_F(DialogTest, ModalDialogDisablesItsOwnerWhileItRuns) {
  std::vector<std::string> log;
  LoggingWnd owner(&log);
  ASSERT_TRUE(owner.CreateTop(CRect(0, 0, 400, 300)));
  ModalScript script;
  BOOL ownerEnabled = TRUE;
  HWND dialogOwner = nullptr;
  script.Then([&](CDialog& dialog) {
    ownerEnabled = owner.IsWindowEnabled();
    dialogOwner = ::GetParent(dialog);
    // Clicking the owner while it is disabled must not reach it, so the log gets no "ldown".
    vex::ui::test::ClickAt(owner, CPoint(10, 10));
    dialog.EndDialog(IDOK);
  });
  ExampleDialog dialog;
  // Set before DoModal: the dialog gets this window as its owner and disables it while it runs.
  dialog.m_pParentWnd = &owner;
  EXPECT_EQ(dialog.DoModal(), IDOK);
  EXPECT_FALSE(ownerEnabled);
  EXPECT_EQ(dialogOwner, owner.m_hWnd);
  EXPECT_TRUE(owner.IsWindowEnabled());
  EXPECT_TRUE(Only(log, {"ldown"}).empty());
  // Activation returns to the owner when the dialog closes.
  EXPECT_EQ(::GetActiveWindow(), owner.m_hWnd);
}

// A box without an owner while a modal dialog of the main window runs belongs to the dialog,
// as MFC's safe owner is the main window's last active popup: the dialog is disabled meanwhile
// and active again afterwards, and the main window stays disabled throughout.
TEST_F(DialogTest, BoxWithoutOwnerDuringAModalDialogBelongsToTheDialog) {
  std::vector<std::string> log;
  LoggingWnd main(&log);
  ASSERT_TRUE(main.CreateTop(CRect(0, 0, 400, 300)));
  // The main window lets AfxMessageBox find its owner through the main window's last active popup.
  CWinApp app("Test");
  app.m_pMainWnd = &main;
  ModalScript script;
  HWND dialogWnd = nullptr;
  HWND boxOwner = nullptr;
  BOOL dialogEnabled = TRUE;
  BOOL mainEnabled = TRUE;
  HWND activeAfter = nullptr;
  script.Then([&](CDialog& dialog) {
    dialogWnd = dialog.m_hWnd;
    // The box runs its own modal loop and is answered by the next step, so steps are taken in the
    // order in which modal loops start.
    AfxMessageBox("Speichern?", MB_YESNO);
    activeAfter = ::GetActiveWindow();
    mainEnabled = main.IsWindowEnabled();
    dialog.EndDialog(IDOK);
  });
  script.Then([&](CDialog& box) {
    // Runs inside the box's loop, while the outer step is still waiting in AfxMessageBox.
    boxOwner = ::GetWindow(box, GW_OWNER);
    dialogEnabled = ::IsWindowEnabled(dialogWnd);
    box.EndDialog(IDYES);
  });
  ExampleDialog dialog;
  EXPECT_EQ(dialog.DoModal(), IDOK);
  app.m_pMainWnd = nullptr;
  EXPECT_EQ(boxOwner, dialogWnd);
  EXPECT_FALSE(dialogEnabled);
  EXPECT_EQ(activeAfter, dialogWnd);
  EXPECT_FALSE(mainEnabled);
  EXPECT_EQ(::GetActiveWindow(), main.m_hWnd);
}

// A dialog that opens another from a button: the hook runs for each.
class NestingDialog : public ExampleDialog {
 protected:
  // Opening a modal dialog from a click handler nests a second modal loop inside the outer one,
  // and the hook runs again for it.
  afx_msg void OnBold() {
    ExampleDialog inner;
    innerResult = inner.DoModal();
  }
  DECLARE_MESSAGE_MAP()

 public:
  INT_PTR innerResult = 0;
};

// Routes a click on the bold check box to OnBold.
BEGIN_MESSAGE_MAP(NestingDialog, ExampleDialog)
  ON_BN_CLICKED(kBoldCheck, OnBold)
END_MESSAGE_MAP()

TEST_F(DialogTest, HookRunsInEveryNestedDoModal) {
  ModalScript script;
  // The click opens the inner dialog, which takes the second step; when it returns, this step ends
  // without closing the outer dialog.
  script.Then([](CDialog& outer) { vex::ui::test::ClickControl(outer, kBoldCheck); });
  script.Then([](CDialog&) { vex::ui::test::PressKey(VK_RETURN); });
  NestingDialog dialog;
  EXPECT_EQ(dialog.DoModal(), IDCANCEL);  // the outer step ends without closing it
  EXPECT_EQ(dialog.innerResult, IDOK);
  EXPECT_EQ(script.Runs(), 2);
}

TEST_F(DialogTest, ModelessDialogLivesUntilDestroyed) {
  ExampleDialog dialog;
  // Create builds the dialog from template 4711 without a modal loop; OnInitDialog still runs
  // once.
  ASSERT_TRUE(dialog.Create(4711));
  EXPECT_FALSE(dialog.IsWindowVisible());  // the template has no WS_VISIBLE
  EXPECT_EQ(dialog.initCalls, 1);
  dialog.ShowWindow(SW_SHOW);
  // With no modal loop to end, Escape leaves the window in place.
  vex::ui::test::PressKey(VK_ESCAPE);  // ends no loop: a modeless dialog stays
  EXPECT_TRUE(::IsWindow(dialog));
  EXPECT_TRUE(dialog.DestroyWindow());
  // DestroyWindow detaches the handle from the object.
  EXPECT_EQ(dialog.m_hWnd, nullptr);
}

TEST_F(DialogTest, CheckAndRadioHelpersActOnTheButtons) {
  ExampleDialog dialog;
  ASSERT_TRUE(dialog.Create(4711));
  // Checks kFirstRadio and clears every other button in the id range, here kSecondRadio.
  dialog.CheckRadioButton(kFirstRadio, kSecondRadio, kFirstRadio);
  EXPECT_EQ(dialog.GetCheckedRadioButton(kFirstRadio, kSecondRadio), kFirstRadio);
  EXPECT_EQ(dialog.IsDlgButtonChecked(kSecondRadio), 0u);
  dialog.CheckDlgButton(kBoldCheck, BST_CHECKED);
  EXPECT_EQ(dialog.IsDlgButtonChecked(kBoldCheck), static_cast<UINT>(BST_CHECKED));
  // A modeless dialog must be destroyed by hand.
  dialog.DestroyWindow();
}

}  // namespace
