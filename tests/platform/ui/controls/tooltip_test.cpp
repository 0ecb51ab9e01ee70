// Tooltips: their delays on the presenter's clock, the tools they know, and the path through
// EnableToolTips and TTN_NEEDTEXT.
#include <gtest/gtest.h>

#include "controls_fixture.h"
#include "platform/ui/control_set.h"
#include "platform/ui/message_map.h"
#include "platform/ui/test_api.h"

namespace {

using vex::ui::test::AdvanceClock;
using vex::ui::test::ClickAt;
using vex::ui::test::MoveTo;
using vex::ui::test::ShownToolTipText;

// The test expects the initial delay to default to the double-click time, so kInitial is read once
// when the tests start up.
const DWORD kInitial = GetDoubleClickTime();

// A window that hands its mouse messages to its tooltip, as a view does.
class Relaying : public NotifyLog {
 public:
  CToolTipCtrl tip;

 protected:
  // Each message goes to the tip before it is dispatched; FALSE lets it go on as usual, and
  // nothing is relayed before the tip exists.
  BOOL PreTranslateMessage(MSG* msg) override {
    if (tip.m_hWnd != nullptr) tip.RelayEvent(msg);
    return FALSE;
  }
};

class ToolTipTest : public ControlsTest {
 protected:
  void SetUp() override {
    ControlsTest::SetUp();
    ASSERT_TRUE(m_parent.CreateTop());
    ASSERT_TRUE(m_parent.tip.Create(&m_parent));
    const CRect area(10, 10, 60, 40);
    // Tool 7 covers this rectangle of m_parent's client area; later calls find it by the same
    // window and id.
    ASSERT_TRUE(m_parent.tip.AddTool(&m_parent, "Hint", &area, 7));
  }
  Relaying m_parent;
};

TEST_F(ToolTipTest, ShowsAfterTheInitialDelayAndGoesWhenThePointerLeaves) {
  MoveTo(m_parent.m_hWnd, CPoint(20, 20));
  // One millisecond short of the delay shows nothing; the last millisecond shows the tip.
  AdvanceClock(kInitial - 1);
  EXPECT_STREQ(ShownToolTipText(), "");
  AdvanceClock(1);
  EXPECT_STREQ(ShownToolTipText(), "Hint");
  // The tip lies below the pointer.
  CRect tip;
  m_parent.tip.GetWindowRect(&tip);
  CPoint pointer(20, 20);
  m_parent.ClientToScreen(&pointer);
  EXPECT_GT(tip.top, pointer.y);

  // The new text is shown at once, while the tip is up.
  m_parent.tip.UpdateTipText("Other", &m_parent, 7);
  EXPECT_STREQ(ShownToolTipText(), "Other");
  CString held;
  m_parent.tip.GetText(held, &m_parent, 7);
  EXPECT_STREQ(held, "Other");

  // Leaving the tool hides the tip at once, and resting outside any tool never brings it back.
  MoveTo(m_parent.m_hWnd, CPoint(200, 200));
  EXPECT_STREQ(ShownToolTipText(), "");
  AdvanceClock(kInitial * 2);
  EXPECT_STREQ(ShownToolTipText(), "");
}

TEST_F(ToolTipTest, PopsByItselfAndOnAClick) {
  MoveTo(m_parent.m_hWnd, CPoint(20, 20));
  AdvanceClock(kInitial);
  ASSERT_STREQ(ShownToolTipText(), "Hint");
  // After the auto-pop delay the tip hides by itself; the pointer has to leave the tool and come
  // back before it shows again.
  AdvanceClock(static_cast<DWORD>(m_parent.tip.GetDelayTime(TTDT_AUTOPOP)));
  EXPECT_STREQ(ShownToolTipText(), "");
  // Resting on the same tool does not bring it back.
  AdvanceClock(kInitial * 2);
  EXPECT_STREQ(ShownToolTipText(), "");

  MoveTo(m_parent.m_hWnd, CPoint(200, 200));
  MoveTo(m_parent.m_hWnd, CPoint(30, 30));
  AdvanceClock(kInitial);
  ASSERT_STREQ(ShownToolTipText(), "Hint");
  ClickAt(m_parent.m_hWnd, CPoint(30, 30));
  EXPECT_STREQ(ShownToolTipText(), "");
}

TEST_F(ToolTipTest, InactiveShowsNothingAndDelaysCanBeSet) {
  m_parent.tip.Activate(FALSE);
  MoveTo(m_parent.m_hWnd, CPoint(20, 20));
  AdvanceClock(kInitial * 2);
  EXPECT_STREQ(ShownToolTipText(), "");

  m_parent.tip.Activate(TRUE);
  // With the initial delay set to 50, a new rest on the tool shows the tip after 50 ms.
  m_parent.tip.SetDelayTime(TTDT_INITIAL, 50);
  MoveTo(m_parent.m_hWnd, CPoint(200, 200));
  MoveTo(m_parent.m_hWnd, CPoint(20, 20));
  AdvanceClock(50);
  EXPECT_STREQ(ShownToolTipText(), "Hint");
  EXPECT_EQ(m_parent.tip.GetToolCount(), 1);
  // Deleting the tool that is showing hides its tip too.
  m_parent.tip.DelTool(&m_parent, 7);
  EXPECT_EQ(m_parent.tip.GetToolCount(), 0);
  EXPECT_STREQ(ShownToolTipText(), "");
}

TEST_F(ToolTipTest, AWindowToolWatchesItsWindowWithoutRelaying) {
  NotifyLog parent;
  ASSERT_TRUE(parent.CreateTop(CRect(600, 100, 800, 300)));
  CButton button;
  ASSERT_TRUE(button.Create("Go", WS_CHILD | WS_VISIBLE, CRect(10, 10, 90, 40), &parent, 5));
  CToolTipCtrl tip;
  ASSERT_TRUE(tip.Create(&parent));
  // A window tool with no rectangle covers the whole button, and no PreTranslateMessage relays for
  // it here.
  ASSERT_TRUE(tip.AddTool(&button, "Starts it"));

  MoveTo(button.m_hWnd, CPoint(5, 5));
  AdvanceClock(kInitial);
  EXPECT_STREQ(ShownToolTipText(), "Starts it");
}

// A dialog-like window that names each control's tip by its id.
class TipAsker : public NotifyLog {
 public:
  std::vector<UINT> asked;

 protected:
  // With TTF_IDISHWND, idFrom holds the control's window, so it is turned into the control's id;
  // "Tip 101" is written into szText, and TRUE marks the notification as handled.
  BOOL OnNeedText(UINT, NMHDR* hdr, LRESULT* result) {
    auto* info = reinterpret_cast<NMTTDISPINFO*>(hdr);
    UINT_PTR id = hdr->idFrom;
    if ((info->uFlags & TTF_IDISHWND) != 0) id = ::GetDlgCtrlID(reinterpret_cast<HWND>(id));
    asked.push_back(static_cast<UINT>(id));
    std::snprintf(info->szText, sizeof info->szText, "Tip %u", static_cast<unsigned>(id));
    *result = 0;
    return TRUE;
  }
  DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(TipAsker, NotifyLog)
  ON_NOTIFY_EX(TTN_NEEDTEXT, 0, OnNeedText)
END_MESSAGE_MAP()

TEST_F(ToolTipTest, EnableToolTipsAsksTheWindowForEachControlsText) {
  TipAsker window;
  ASSERT_TRUE(window.CreateTop(CRect(600, 100, 900, 300)));
  CButton first;
  CButton second;
  ASSERT_TRUE(first.Create("A", WS_CHILD | WS_VISIBLE, CRect(10, 10, 90, 40), &window, 101));
  ASSERT_TRUE(second.Create("B", WS_CHILD | WS_VISIBLE, CRect(100, 10, 180, 40), &window, 102));
  ASSERT_TRUE(window.EnableToolTips(TRUE));

  MoveTo(window.m_hWnd, CPoint(20, 20));
  AdvanceClock(kInitial);
  EXPECT_STREQ(ShownToolTipText(), "Tip 101");
  // From one tool to the next while a tip shows: the short reshow delay.
  MoveTo(window.m_hWnd, CPoint(120, 20));
  EXPECT_STREQ(ShownToolTipText(), "");
  AdvanceClock(kInitial / 5);
  EXPECT_STREQ(ShownToolTipText(), "Tip 102");
  // Between the controls there is no tool.
  MoveTo(window.m_hWnd, CPoint(95, 100));
  EXPECT_STREQ(ShownToolTipText(), "");
  AdvanceClock(kInitial * 2);
  EXPECT_STREQ(ShownToolTipText(), "");
  // The gap between the controls asks for nothing, so each control was asked once.
  EXPECT_EQ(window.asked, (std::vector<UINT>{101, 102}));

  // With tooltips turned off, resting on a control shows nothing, however long.
  window.EnableToolTips(FALSE);
  MoveTo(window.m_hWnd, CPoint(20, 20));
  AdvanceClock(kInitial * 2);
  EXPECT_STREQ(ShownToolTipText(), "");
}

}  // namespace
