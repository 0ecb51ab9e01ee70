// The progress dialog: its percentage text, the owner it disables and gives back, and the cancel
// button that only raises a flag.
#include <gtest/gtest.h>

#include <vector>

#include "graph2d/ProgressDlg.h"
#include "platform/ui/app.h"
#include "platform/ui/test_api.h"

namespace {

using namespace vistral2d;

// Records the bar's position whenever the probe message arrives.
class Probe : public CWnd {
 public:
  // A message in the WM_USER range, posted between the dialog's moves so that the moment it
  // arrives shows when pending messages are dispatched.
  static constexpr UINT kMessage = WM_USER + 7;
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
    // Until dialog is set the message is only passed on. After that, each arrival appends the
    // bar's position at that moment, so seen holds one entry per dispatched probe message, in
    // order.
    if (message == kMessage && dialog != nullptr) seen.push_back(dialog->m_Progress.GetPos());
    return CWnd::WindowProc(message, wParam, lParam);
  }
  // Not owned. The test sets it only after the dialog is created, and both live on the test's
  // stack.
  CProgressDlg* dialog = nullptr;
  std::vector<int> seen;
};

// Each test gets main as the application's main window, other as a second top-level window and
// child inside other, so which window is disabled shows how the owner was resolved.
class ProgressDlgTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Paired with the reset in TearDown, so each test's windows are made between two resets of the
    // test desktop.
    vex::ui::test::ResetDesktop();
    ASSERT_TRUE(main.CreateEx(0, nullptr, "Haupt", WS_POPUP | WS_VISIBLE, CRect(0, 0, 400, 300), nullptr, 0));
    ASSERT_TRUE(other.CreateEx(0, nullptr, "Andere", WS_POPUP | WS_VISIBLE, CRect(0, 0, 300, 200), nullptr, 0));
    ASSERT_TRUE(child.CreateEx(0, nullptr, "", WS_CHILD | WS_VISIBLE, CRect(5, 5, 50, 50), &other, 10));
    // Create(nullptr) falls back to this window as the owner, as OwnerIsDisabledWhileTheDialogIsUp
    // checks.
    app.m_pMainWnd = &main;
  }
  void TearDown() override {
    // Cleared first, so the application holds no pointer to main while the desktop is reset.
    app.m_pMainWnd = nullptr;
    vex::ui::test::ResetDesktop();
  }

  // Reads the dialog's percentage control by its ID, as text such as "42%".
  CString Percent(CProgressDlg& dialog) {
    CString text;
    dialog.GetDlgItemText(IDC_PROGRESS_PERCENT, text);
    return text;
  }

  CWinApp app{"Progress"};
  CWnd main;
  CWnd other;
  CWnd child;
};

TEST_F(ProgressDlgTest, PercentageFollowsThePosition) {
  struct Case {
    int lower, upper, pos;
    const char* text;
  };
  // Worked: 0..100 at 150 shows 150 mod 100 = 50, and 50..150 at 100 is (100 - 50) / (150 - 50) =
  // 50 percent.
  const Case cases[] = {
      {0, 100, 0, "0%"},    {0, 100, 42, "42%"}, {0, 100, 100, "100%"},
      // Beyond the top the remainder shows, except at exactly 100 percent.
      {0, 100, 150, "50%"}, {0, 100, 200, "0%"}, {50, 150, 100, "50%"},
      // An empty range divides by nothing.
      {7, 7, 5, "0%"},
      // The whole int range: 16 bits would cut it, 32-bit products would overflow.
      {0, 200000, 150000, "75%"},
  };
  for (const Case& c : cases) {
    CProgressDlg dialog;
    // A fresh dialog for each case, so the template text check below always sees a dialog that has
    // not moved yet.
    ASSERT_TRUE(dialog.Create(nullptr));
    EXPECT_EQ(Percent(dialog), " 0 %") << "the template's text until the first move";
    dialog.SetRange(c.lower, c.upper);
    dialog.SetPos(c.pos);
    EXPECT_EQ(Percent(dialog), c.text) << c.lower << ".." << c.upper << " at " << c.pos;
  }
}

TEST_F(ProgressDlgTest, StepAndOffsetReturnThePreviousPosition) {
  CProgressDlg dialog;
  ASSERT_TRUE(dialog.Create(nullptr));
  dialog.SetRange(0, 100);
  dialog.SetStep(10);
  // SetPos returns the previous position, which is 0 on a fresh bar.
  EXPECT_EQ(dialog.SetPos(95), 0);
  // The text follows the previous position plus the step, past the top.
  EXPECT_EQ(dialog.StepIt(), 95);
  // 95 plus the step of 10 is 105, which shows as 5 percent.
  EXPECT_EQ(Percent(dialog), "5%");
  dialog.SetPos(20);
  // OffsetPos adds 13 to 20 and returns the old 20, and both the text and the bar land on 33.
  EXPECT_EQ(dialog.OffsetPos(13), 20);
  EXPECT_EQ(Percent(dialog), "33%");
  EXPECT_EQ(dialog.m_Progress.GetPos(), 33);
}

TEST_F(ProgressDlgTest, RangeBeyondSixteenBitsReachesTheBar) {
  CProgressDlg dialog;
  ASSERT_TRUE(dialog.Create(nullptr));
  // 100000 is above 65535, so the bar reports it back only if the range is passed at full width.
  dialog.SetRange(0, 100000);
  int lower = -1, upper = -1;
  dialog.m_Progress.GetRange(lower, upper);
  EXPECT_EQ(lower, 0);
  EXPECT_EQ(upper, 100000);
  dialog.SetPos(70000);
  EXPECT_EQ(dialog.m_Progress.GetPos(), 70000);
}

TEST_F(ProgressDlgTest, CaptionIsEmptyWithoutItsString) {
  CProgressDlg dialog;
  ASSERT_TRUE(dialog.Create(nullptr));
  // Seeded with "x", so an empty result proves that GetWindowText overwrote it.
  CString caption = "x";
  dialog.GetWindowText(caption);
  EXPECT_EQ(caption, "");
  EXPECT_TRUE(dialog.IsWindowVisible());
}

TEST_F(ProgressDlgTest, OwnerIsDisabledWhileTheDialogIsUp) {
  {
    CProgressDlg dialog;
    ASSERT_TRUE(dialog.Create(nullptr));
    EXPECT_FALSE(main.IsWindowEnabled()) << "no parent: the main window";
    EXPECT_TRUE(other.IsWindowEnabled());
    dialog.DestroyWindow();
    EXPECT_TRUE(main.IsWindowEnabled());
  }
  {
    CProgressDlg dialog;
    ASSERT_TRUE(dialog.Create(&child));
    EXPECT_FALSE(other.IsWindowEnabled()) << "a child resolves to its top-level window";
    EXPECT_TRUE(child.IsWindowEnabled());
    EXPECT_TRUE(main.IsWindowEnabled());
    // Gives the owner back while the dialog window stays alive.
    dialog.ReEnableParent();
    EXPECT_TRUE(other.IsWindowEnabled());
    EXPECT_TRUE(::IsWindow(dialog.m_hWnd));
    // Given back once: destroying it later leaves an owner disabled meanwhile alone.
    other.EnableWindow(FALSE);
    dialog.DestroyWindow();
    EXPECT_FALSE(other.IsWindowEnabled());
    other.EnableWindow(TRUE);
  }
  {
    // Destroyed without DestroyWindow.
    auto* dialog = new CProgressDlg;
    ASSERT_TRUE(dialog->Create(&other));
    EXPECT_FALSE(other.IsWindowEnabled());
    // Deleting the dialog alone re-enables the owner it disabled.
    delete dialog;
    EXPECT_TRUE(other.IsWindowEnabled());
  }
  {
    // An owner already disabled stays so.
    main.EnableWindow(FALSE);
    CProgressDlg dialog;
    ASSERT_TRUE(dialog.Create(nullptr));
    dialog.DestroyWindow();
    // An owner found disabled at Create is not enabled when the dialog goes.
    EXPECT_FALSE(main.IsWindowEnabled());
    main.EnableWindow(TRUE);
  }
}

TEST_F(ProgressDlgTest, WithoutAnyOwnerNothingIsDisabled) {
  app.m_pMainWnd = nullptr;
  CProgressDlg dialog;
  ASSERT_TRUE(dialog.Create(nullptr));
  EXPECT_TRUE(main.IsWindowEnabled());
  EXPECT_TRUE(other.IsWindowEnabled());
}

TEST_F(ProgressDlgTest, CancelOnlyRaisesTheFlag) {
  CProgressDlg dialog;
  ASSERT_TRUE(dialog.Create(nullptr));
  EXPECT_FALSE(dialog.CheckCancelButton());

  // Clicking Cancel does not destroy the dialog; it only sets the flag read below.
  vex::ui::test::ClickControl(dialog.m_hWnd, IDCANCEL);
  EXPECT_TRUE(::IsWindow(dialog.m_hWnd));
  EXPECT_TRUE(dialog.CheckCancelButton());
  EXPECT_FALSE(dialog.CheckCancelButton()) << "the flag is cleared once read";

  dialog.GetDlgItem(IDCANCEL)->SetFocus();
  vex::ui::test::PressKey(VK_ESCAPE);
  EXPECT_TRUE(::IsWindow(dialog.m_hWnd));
  // Escape, with the focus on Cancel, raises the flag just as a click does.
  EXPECT_TRUE(dialog.CheckCancelButton());

  // Enter on a push button clicks it; elsewhere it asks for OK, which does nothing.
  dialog.m_Progress.SetFocus();
  vex::ui::test::PressKey(VK_RETURN);
  EXPECT_TRUE(::IsWindow(dialog.m_hWnd));
  EXPECT_FALSE(dialog.CheckCancelButton());
}

TEST_F(ProgressDlgTest, WaitingMessagesRunBeforeTheBarMoves) {
  Probe probe;
  ASSERT_TRUE(probe.CreateEx(0, nullptr, "", WS_POPUP, CRect(0, 0, 10, 10), nullptr, 0));
  CProgressDlg dialog;
  ASSERT_TRUE(dialog.Create(nullptr));
  probe.dialog = &dialog;
  dialog.SetRange(0, 100);
  dialog.SetStep(10);
  dialog.SetPos(30);
  probe.PostMessage(Probe::kMessage);
  dialog.StepIt();
  probe.PostMessage(Probe::kMessage);
  dialog.SetPos(70);
  probe.PostMessage(Probe::kMessage);
  dialog.OffsetPos(5);
  // Each move first runs the messages posted before it. So the probe posted after SetPos(30)
  // records 30 before StepIt moves to 40, the next records 40 before SetPos(70), and the last
  // records 70 before OffsetPos adds 5.
  EXPECT_EQ(probe.seen, (std::vector<int>{30, 40, 70}));
  EXPECT_EQ(dialog.m_Progress.GetPos(), 75);
}

}  // namespace
