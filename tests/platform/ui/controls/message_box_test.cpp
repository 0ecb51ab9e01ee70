// The message box as a dialog: its buttons, default button, icon and keys, driven by the
// modal hook as a person would answer it.
#include <gtest/gtest.h>

#include "controls_fixture.h"
#include "platform/ui/test_api.h"
#include "tests/support/message_box_recorder.h"

namespace {

using vex::ui::test::ControlText;
using vex::ui::test::FindControl;
using vex::ui::test::FindControlByText;
using vex::ui::test::ModalScript;
using vex::ui::test::PressKey;

// One row per style: its type flags, the button ids expected left to right, and the id that Enter
// gives.
struct BoxCase {
  UINT type;
  std::vector<int> buttons;  // ids, left to right
  int enterGives;
};

// The push buttons of the box, left to right.
std::vector<int> ButtonsOf(HWND box) {
  // Walks the box's child windows and keeps only those of class BUTTON, pairing each one's screen
  // left edge with its id; sorting the pairs by left edge yields the ids left to right, and the
  // icon and text children are skipped.
  std::vector<std::pair<int, int>> found;
  for (HWND child = GetWindow(box, GW_CHILD); child != nullptr; child = GetWindow(child, GW_HWNDNEXT)) {
    char name[32] = {};
    GetClassName(child, name, sizeof name);
    if (CString(name) != "BUTTON") continue;
    CRect rect;
    GetWindowRect(child, &rect);
    found.emplace_back(rect.left, GetDlgCtrlID(child));
  }
  std::sort(found.begin(), found.end());
  std::vector<int> ids;
  for (const auto& [x, id] : found) ids.push_back(id);
  return ids;
}

TEST_F(ControlsTest, EachStyleHasItsButtonsAndEnterPressesTheDefault) {
  // MB_DEFBUTTONn makes the nth button from the left the default; MB_DEFBUTTON3 on a box with only
  // two buttons falls back to the first, IDYES.
  const BoxCase cases[] = {
      {MB_OK, {IDOK}, IDOK},
      {MB_OKCANCEL, {IDOK, IDCANCEL}, IDOK},
      {MB_OKCANCEL | MB_DEFBUTTON2, {IDOK, IDCANCEL}, IDCANCEL},
      {MB_YESNO, {IDYES, IDNO}, IDYES},
      {MB_YESNO | MB_DEFBUTTON2, {IDYES, IDNO}, IDNO},
      {MB_YESNOCANCEL | MB_DEFBUTTON3, {IDYES, IDNO, IDCANCEL}, IDCANCEL},
      {MB_YESNO | MB_DEFBUTTON3, {IDYES, IDNO}, IDYES},
      {MB_ABORTRETRYIGNORE | MB_DEFBUTTON2, {IDABORT, IDRETRY, IDIGNORE}, IDRETRY},
      {MB_RETRYCANCEL, {IDRETRY, IDCANCEL}, IDRETRY},
  };
  for (const BoxCase& row : cases) {
    SCOPED_TRACE(row.type);
    ModalScript script;
    std::vector<int> shown;
    // The script runs once the box is shown modally: it records the buttons, then Enter ends the
    // box with its default.
    script.Then([&](CDialog& box) {
      shown = ButtonsOf(box.m_hWnd);
      PressKey(VK_RETURN);
    });
    EXPECT_EQ(MessageBox(nullptr, "Text", "Titel", row.type), row.enterGives);
    // Runs is the number of times the script fired; exactly one shows each box got its own run.
    EXPECT_EQ(script.Runs(), 1);
    EXPECT_EQ(shown, row.buttons);
  }
}

TEST_F(ControlsTest, YesNoBoxShowsTextIconAndGermanButtonsAndIgnoresEscape) {
  NotifyLog owner;
  ASSERT_TRUE(owner.CreateTop());
  ModalScript script;
  script.Then([&](CDialog& box) {
    CString caption;
    box.GetWindowText(caption);
    EXPECT_STREQ(caption, "Frage");
    EXPECT_TRUE(FindControlByText(box.m_hWnd, "Sind Sie sicher, dass sie löschen wollen?") != nullptr);
    // The buttons carry German captions with their access-key ampersands.
    EXPECT_STREQ(ControlText(FindControl(box.m_hWnd, IDYES)), "&Ja");
    EXPECT_STREQ(ControlText(FindControl(box.m_hWnd, IDNO)), "&Nein");
    // The icon static is looked up by its control id, and its icon must be the shared question
    // icon.
    HWND icon = FindControl(box.m_hWnd, 20);
    ASSERT_NE(icon, nullptr);
    EXPECT_EQ(reinterpret_cast<HICON>(SendMessage(icon, STM_GETICON, 0, 0)),
              LoadIcon(nullptr, IDI_QUESTION));
    EXPECT_FALSE(IsWindowEnabled(owner.m_hWnd)) << "the owner waits";

    // Without a Cancel button Escape leaves the box open, and clicking Yes returns IDYES even
    // though No is the default.
    PressKey(VK_ESCAPE);
    EXPECT_TRUE(IsWindow(box.m_hWnd)) << "no Cancel button, no escape";
    vex::ui::test::Click(FindControl(box.m_hWnd, IDYES));
  });
  EXPECT_EQ(MessageBox(owner.m_hWnd, "Sind Sie sicher, dass sie löschen wollen?", "Frage",
                       MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2),
            IDYES);
  EXPECT_TRUE(IsWindowEnabled(owner.m_hWnd));
}

// The close button does what Escape does; in a box where that is nothing, its cross is grey.
TEST_F(ControlsTest, CloseButtonShowsGreyWhereItDoesNothing) {
  struct Row {
    UINT type;
    bool enabled;
  };
  // Only the yes/no box has no Escape answer, so only its close cross is expected grey.
  const Row rows[] = {{MB_OK, true}, {MB_YESNO, false}, {MB_YESNOCANCEL, true}, {MB_OKCANCEL, true}};
  for (const Row& row : rows) {
    SCOPED_TRACE(row.type);
    int black = -1;
    int grey = -1;
    ModalScript script;
    script.Then([&](CDialog& box) {
      // Painting first makes sure the caption is drawn before its pixels are read.
      box.UpdateWindow();
      CRect window;
      box.GetWindowRect(&window);
      // The caption's right end, where the close button lies, in window coordinates.
      HDC dc = ::GetWindowDC(box.m_hWnd);
      // The counts start at −1 and are zeroed only here; if the script never ran, black > 0 and
      // grey > 0 would both be false, and one of the two checks fails for every row.
      black = grey = 0;
      // Scans from the window top down to the caption height plus 4, across one caption button's
      // width plus 6 pixels at the right end.
      for (int y = 0; y < GetSystemMetrics(SM_CYCAPTION) + 4; ++y)
        for (int x = window.Width() - GetSystemMetrics(SM_CXSIZE) - 6; x < window.Width(); ++x) {
          const COLORREF c = GetPixel(dc, x, y);
          black += c == GetSysColor(COLOR_BTNTEXT);
          grey += c == GetSysColor(COLOR_GRAYTEXT);
        }
      ::ReleaseDC(box.m_hWnd, dc);
      // EndDialog closes every kind of box alike; the answer is not checked.
      box.EndDialog(IDOK);
    });
    MessageBox(nullptr, "Text", "Titel", row.type);
    EXPECT_EQ(black > 0, row.enabled) << black;
    EXPECT_EQ(grey > 0, !row.enabled) << grey;
  }
}

TEST_F(ControlsTest, EscapeAnswersCancelOrTheOnlyOk) {
  // A box with only OK answers Escape with IDOK; boxes with Cancel answer IDCANCEL. A null caption
  // is accepted.
  for (const auto& [type, answer] : {std::pair{MB_OK | MB_ICONERROR, IDOK},
                                     std::pair{MB_YESNOCANCEL, IDCANCEL},
                                     std::pair{MB_RETRYCANCEL | MB_ICONWARNING, IDCANCEL}}) {
    ModalScript script;
    script.Then([](CDialog&) { PressKey(VK_ESCAPE); });
    EXPECT_EQ(MessageBox(nullptr, "Fehler beim Lesen", nullptr, type), answer);
  }
}

TEST_F(ControlsTest, AnUnansweredBoxGivesItsDefaultButton) {
  {
    ModalScript script;
    // The script does nothing, so the box returns its default without input: No, from
    // MB_DEFBUTTON2.
    script.Then([](CDialog&) {});
    EXPECT_EQ(MessageBox(nullptr, "Speichern?", "Frage", MB_YESNO | MB_DEFBUTTON2), IDNO);
    EXPECT_EQ(script.Runs(), 1);
  }
  // Without a modal hook no one can answer a headless run: the box goes to standard error.
  testing::internal::CaptureStderr();
  // With no hook the default still decides, Cancel from MB_DEFBUTTON3, and stderr receives
  // "caption: text".
  EXPECT_EQ(MessageBox(nullptr, "Speichern?", "Frage", MB_YESNOCANCEL | MB_DEFBUTTON3), IDCANCEL);
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "Frage: Speichern?\n");
}

TEST_F(ControlsTest, TheMessageBoxHookAnswersBeforeAnyDialog) {
  ModalScript script;
  // The recorder answers IDNO before any dialog is made, so the script never runs and the recorder
  // counts one box.
  MessageBoxRecorder recorder;
  recorder.answer(IDNO);
  EXPECT_EQ(MessageBox(nullptr, "Speichern?", "Frage", MB_YESNO), IDNO);
  EXPECT_EQ(script.Runs(), 0);
  EXPECT_EQ(recorder.count(), 1u);
}

}  // namespace
