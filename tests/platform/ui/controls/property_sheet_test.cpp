/*
 * Runs a three-page wizard and a two-page tabbed sheet through scripted modal sessions and checks
 * the order in which page handlers run. Each page is a LoggingPage that appends "name:handler" to
 * one shared vector and returns answers the test sets, so each test compares the whole vector
 * after DoModal returns. The templates are registered at namespace scope with the same numbers the
 * pages are built with. A ModalScript lambda gets the running dialog, clicks and presses keys, and
 * saves what it sees into locals that are checked once DoModal has returned.
 */
#include "controls_fixture.h"

using namespace vex::ui::test;

namespace {

// A single edit with id 1036, shared by all three wizard templates, so every page has a field to
// type into.
const DialogItemTemplate kPageItems[] = {
    {"EDIT", "", 1036, {7, 7, 100, 12}, ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP},
};
// The leading 1083 is the number the message page is constructed with; kSecond and kThird pair
// with welcome and files the same way.
const DialogTemplate kFirst = {
    1083,      "Nachricht eingeben", {0, 0, 200, 100}, WS_POPUP | WS_CAPTION, 0, "MS Sans Serif", 8,
    kPageItems};
const DialogTemplate kSecond = {
    1081, "Willkommen", {0, 0, 200, 100}, WS_POPUP | WS_CAPTION, 0, "MS Sans Serif", 8, kPageItems};
const DialogTemplate kThird = {1082,
                               "Auswahl der Dateien",
                               {0, 0, 200, 100},
                               WS_POPUP | WS_CAPTION,
                               0,
                               "MS Sans Serif",
                               8,
                               kPageItems};
const DialogTemplateRegistration kRegistrations[] = {DialogTemplateRegistration(kFirst),
                                                     DialogTemplateRegistration(kSecond),
                                                     DialogTemplateRegistration(kThird)};

// Logs its handler calls as "name:handler" and answers with what the test set.
class LoggingPage : public CPropertyPage {
 public:
  // The log is borrowed, not owned, so it must outlive the page; WizardTest declares it before the
  // pages so that it is built first and destroyed last.
  LoggingPage(UINT id, std::string name, DWORD buttons, std::vector<std::string>* log)
      : CPropertyPage(id), m_name(std::move(name)), m_buttons(buttons), m_log(log) {}
  BOOL OnSetActive() override {
    m_log->push_back(m_name + ":active");
    // The pages of the support wizard post their buttons to the sheet this way.
    GetParent()->PostMessage(PSM_SETWIZBUTTONS, 0, static_cast<LPARAM>(m_buttons));
    return CPropertyPage::OnSetActive();
  }
  BOOL OnKillActive() override {
    m_log->push_back(m_name + ":kill");
    return CPropertyPage::OnKillActive();
  }
  // The sheet reads the answer: 0 moves to the next page, -1 keeps the current one, and a template
  // id jumps to that page.
  LRESULT OnWizardNext() override {
    m_log->push_back(m_name + ":next");
    return nextAnswer;
  }
  LRESULT OnWizardBack() override {
    m_log->push_back(m_name + ":back");
    return 0;
  }
  // FALSE keeps the wizard open; TRUE lets DoModal return ID_WIZFINISH.
  BOOL OnWizardFinish() override {
    m_log->push_back(m_name + ":finish");
    return finishAnswer;
  }
  // Public, so a script can change the answers while the wizard is open.
  LRESULT nextAnswer = 0;
  BOOL finishAnswer = TRUE;

 private:
  std::string m_name;
  DWORD m_buttons;
  std::vector<std::string>* m_log;
};

// Members are built in declaration order: the log first, then the pages that point at it, then the
// sheet that SetUp fills.
class WizardTest : public ControlsTest {
 protected:
  std::vector<std::string> log;
  LoggingPage message{1083, "message", PSWIZB_NEXT, &log};
  LoggingPage welcome{1081, "welcome", PSWIZB_BACK | PSWIZB_NEXT, &log};
  LoggingPage files{1082, "files", PSWIZB_BACK | PSWIZB_FINISH, &log};
  CPropertySheet sheet{"Zip & Mail Assistent"};

  void SetUp() override {
    ControlsTest::SetUp();
    sheet.AddPage(&message);
    sheet.AddPage(&welcome);
    sheet.AddPage(&files);
    // Set before DoModal, so the sheet shows Back, Next and Finish, which the scripts find by
    // their ID_WIZ ids.
    sheet.SetWizardMode();
  }
};

TEST_F(WizardTest, NextBackAndFinishCallThePageHandlersInOrder) {
  ModalScript script;
  bool backEnabledOnFirst = true;
  bool finishShownOnLast = false;
  script.Then([&](CDialog& dialog) {
    // Delivers the PSM_SETWIZBUTTONS posted by the first page; without it Back may still be
    // enabled when it is read.
    PumpWaitingMessages();
    backEnabledOnFirst = IsEnabled(FindControl(dialog, ID_WIZBACK));
    Click(FindControl(dialog, ID_WIZNEXT));
    Click(FindControl(dialog, ID_WIZNEXT));
    // files posted BACK and FINISH, so on the last page Finish replaces Next.
    finishShownOnLast =
        IsVisible(FindControl(dialog, ID_WIZFINISH)) && !IsVisible(FindControl(dialog, ID_WIZNEXT));
    Click(FindControl(dialog, ID_WIZBACK));
    PressKey(VK_RETURN);  // the default button is Next again
    Click(FindControl(dialog, ID_WIZFINISH));
  });
  EXPECT_EQ(sheet.DoModal(), ID_WIZFINISH);
  EXPECT_FALSE(backEnabledOnFirst);
  EXPECT_TRUE(finishShownOnLast);
  // Each handler runs before the page's kill; Back logs "files:back" and leaves through kill as
  // Next does, and Finish closes the sheet without a last "files:kill".
  const std::vector<std::string> expected = {
      "message:active", "message:next", "message:kill", "welcome:active", "welcome:next",
      "welcome:kill",   "files:active", "files:back",   "files:kill",     "welcome:active",
      "welcome:next",   "welcome:kill", "files:active", "files:finish"};
  EXPECT_EQ(log, expected);
}

TEST_F(WizardTest, HandlerAnsweringMinusOneKeepsThePage) {
  // Trace: the first Next answers -1, so only "message:next" is logged and the index stays 0; the
  // second answers 1082, so the sheet kills message and activates files, skipping welcome.
  message.nextAnswer = -1;
  files.finishAnswer = FALSE;
  ModalScript script;
  int pageAfterRefusedNext = -1;
  script.Then([&](CDialog& dialog) {
    Click(FindControl(dialog, ID_WIZNEXT));
    // Read inside the script, while the refused page is still the active one.
    pageAfterRefusedNext = sheet.GetActiveIndex();
    message.nextAnswer = 1082;  // a template id jumps straight to that page
    Click(FindControl(dialog, ID_WIZNEXT));
    Click(FindControl(dialog, ID_WIZFINISH));
    EXPECT_EQ(sheet.GetActivePage(), &files);  // a refused Finish keeps the wizard open
    Click(FindControl(dialog, IDCANCEL));
  });
  // The refused Finish and the Cancel add nothing after "files:finish", not even a kill.
  EXPECT_EQ(sheet.DoModal(), IDCANCEL);
  EXPECT_EQ(pageAfterRefusedNext, 0);
  const std::vector<std::string> expected = {"message:active", "message:next", "message:next",
                                             "message:kill",   "files:active", "files:finish"};
  EXPECT_EQ(log, expected);
}

TEST_F(WizardTest, PagesKeepWhatWasTypedWhenTheyComeBack) {
  ModalScript script;
  CString kept;
  script.Then([&](CDialog& dialog) {
    // FindControl searches the page window, not the sheet, because the edit belongs to the page.
    TypeInto(FindControl(message, 1036), "Serviceanfrage");
    Click(FindControl(dialog, ID_WIZNEXT));
    // The page is only expected to be hidden while welcome shows; the text read back after Back
    // must be the text typed before Next.
    EXPECT_FALSE(IsVisible(message));
    Click(FindControl(dialog, ID_WIZBACK));
    kept = ControlText(FindControl(message, 1036));
    Click(FindControl(dialog, IDCANCEL));
  });
  sheet.DoModal();
  EXPECT_EQ(kept, "Serviceanfrage");
}

// The dialog fonts are wider than the Windows faces they stand for; a caption must still fit
// inside its button's edges, whatever the sheet's buttons say.
TEST_F(WizardTest, ButtonCaptionsFitTheirButtons) {
  ModalScript script;
  script.Then([&](CDialog& dialog) {
    for (int id : {ID_WIZBACK, ID_WIZNEXT, ID_WIZFINISH, IDCANCEL}) {
      const HWND button = FindControl(dialog, id);
      CString text = ControlText(button);
      // An ampersand marks the mnemonic and is not drawn, so "&Back" is measured as "Back".
      text.Remove('&');
      HDC dc = GetDC(button);
      // A DC from GetDC starts with a default font, so the button's own font is selected for the
      // measurement, and the old object is put back before ReleaseDC.
      const HGDIOBJ saved =
          SelectObject(dc, reinterpret_cast<HGDIOBJ>(SendMessage(button, WM_GETFONT, 0, 0)));
      SIZE size{};
      GetTextExtentPoint32(dc, text, text.GetLength(), &size);
      SelectObject(dc, saved);
      ReleaseDC(button, dc);
      // Example: a client 75 pixels wide leaves 69 pixels for the caption.
      CRect client;
      GetClientRect(button, &client);
      // The frame and the focus rectangle take three pixels on each side.
      EXPECT_LE(size.cx, client.Width() - 6) << text.GetString();
    }
    Click(FindControl(dialog, IDCANCEL));
  });
  sheet.DoModal();
}

// The test builds its own sheet without the fixture, so it resets the desktop itself at the start
// and at the end.
TEST(PropertySheetTabs, ClickingATabShowsItsPageAfterTheOldOneLetGo) {
  vex::ui::test::ResetDesktop();
  std::vector<std::string> log;
  LoggingPage first{1083, "first", 0, &log};
  LoggingPage second{1081, "second", 0, &log};
  CPropertySheet sheet("Eigenschaften");
  sheet.AddPage(&first);
  sheet.AddPage(&second);
  ModalScript script;
  script.Then([&](CDialog& dialog) {
    const HWND tabs = FindControl(dialog, 0x3020);
    ASSERT_NE(tabs, nullptr);
    // The second tab starts right of the first; its text is the page's caption.
    ClickAt(tabs, CPoint(150, 10));
    EXPECT_EQ(sheet.GetActiveIndex(), 1);
    EXPECT_TRUE(IsVisible(second));
    EXPECT_FALSE(IsVisible(first));
    PressKey(VK_RETURN);
  });
  // Return presses the default OK, which also sends "second:kill", the last entry in the log.
  EXPECT_EQ(sheet.DoModal(), IDOK);
  const std::vector<std::string> expected = {"first:active", "first:kill", "second:active",
                                             "second:kill"};
  EXPECT_EQ(log, expected);
  vex::ui::test::ResetDesktop();
}

// Both edits and the first radio button are tab stops; "Zwei" is not, so Tab skips it and only the
// arrows reach it, while WS_GROUP on "Eins" starts the radio group.
const DialogItemTemplate kTabbedItems[] = {
    {"EDIT", "", 11, {7, 7, 100, 12}, ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP},
    {"EDIT", "", 12, {7, 25, 100, 12}, ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP},
    {"BUTTON", "Eins", 13, {7, 45, 60, 10}, BS_AUTORADIOBUTTON | WS_GROUP | WS_TABSTOP},
    {"BUTTON", "Zwei", 14, {7, 57, 60, 10}, BS_AUTORADIOBUTTON},
};
const DialogTemplate kTabbed = {
    1090, "Seite", {0, 0, 200, 100}, WS_POPUP | WS_CAPTION, 0, "MS Sans Serif", 8, kTabbedItems};
const DialogTemplateRegistration kTabbedRegistration(kTabbed);

TEST(PropertySheetTabs, TabMovesThroughThePagesControlsAndOnToTheSheets) {
  vex::ui::test::ResetDesktop();
  CPropertyPage page(1090);
  CPropertySheet sheet("Eigenschaften");
  sheet.AddPage(&page);
  ModalScript script;
  script.Then([&](CDialog& dialog) {
    auto focusId = [] { return GetDlgCtrlID(GetFocus()); };
    // True only while focus is on one of the page's own controls.
    auto inPage = [&] { return IsChild(page.m_hWnd, GetFocus()) != FALSE; };
    EXPECT_EQ(focusId(), 11) << "the page's first control";
    PressKey(VK_TAB);
    EXPECT_EQ(focusId(), 12);
    PressKey(VK_TAB);
    EXPECT_EQ(focusId(), 13);
    // The arrows stay in the page's radio group.
    PressKey(VK_DOWN);
    EXPECT_EQ(focusId(), 14);
    PressKey(VK_DOWN);
    // Down from the group's last button wraps back to its first.
    EXPECT_EQ(focusId(), 13);
    // On past the page to the sheet's own controls, and back into the page.
    PressKey(VK_TAB);
    EXPECT_FALSE(inPage());
    EXPECT_TRUE(IsChild(dialog.m_hWnd, GetFocus()));
    PressKey(VK_TAB, {VK_SHIFT});
    // Shift+Tab from the sheet's controls comes back to the radio button that had focus in the
    // group, not to "Zwei".
    EXPECT_EQ(focusId(), 13);
    PressKey(VK_TAB, {VK_SHIFT});
    EXPECT_EQ(focusId(), 12);
    PressKey(VK_ESCAPE);
  });
  // Escape cancels the sheet.
  EXPECT_EQ(sheet.DoModal(), IDCANCEL);
  vex::ui::test::ResetDesktop();
}

}  // namespace
