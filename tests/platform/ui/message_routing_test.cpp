// Message maps, SendMessage and PostMessage, commands from controls, windows that go away
// while they handle a message.
#include <gtest/gtest.h>

#include "ui_fixture.h"

using Log = std::vector<std::string>;

namespace {

// Adds nothing to UiTest; each test builds its own windows.
class MessageRoutingTest : public UiTest {};

// The parent's command handler is expected to cover id 150 but not 250, so only the first click
// shows up in the log filtered to "command" entries.
TEST_F(MessageRoutingTest, ChildCommandReachesTheParentsRangeHandler) {
  Log log;
  LoggingWnd parent(&log);
  ASSERT_TRUE(parent.CreateTop(CRect(10, 10, 300, 200)));
  CButton inRange;
  CButton outOfRange;
  ASSERT_TRUE(inRange.Create("A", WS_VISIBLE | BS_PUSHBUTTON, CRect(10, 10, 80, 30), &parent, 150));
  ASSERT_TRUE(outOfRange.Create("B", WS_VISIBLE | BS_PUSHBUTTON, CRect(10, 40, 80, 60), &parent, 250));
  // Pumping and clearing here drops the creation traffic, so the log holds only what the clicks
  // cause.
  PumpWaitingMessages();
  log.clear();

  vex::ui::test::ClickAt(inRange, CPoint(5, 5));
  vex::ui::test::ClickAt(outOfRange, CPoint(5, 5));
  EXPECT_EQ(Only(log, {"command"}), Log({"command150"}));
}

TEST_F(MessageRoutingTest, SendIsSynchronousAndPostWaitsForThePumpInOrder) {
  Log log;
  LoggingWnd window(&log);
  ASSERT_TRUE(window.CreateTop(CRect(0, 0, 100, 100)));
  PumpWaitingMessages();
  log.clear();

  // SendMessage runs the handler before it returns, so both the result (42 for wParam 21) and the
  // "user21" log entry are already there on the next line.
  EXPECT_EQ(::SendMessage(window, WM_USER + 1, 21, 0), 42);
  EXPECT_EQ(log, Log({"user21"}));
  log.clear();

  // Posted messages wait in the queue: the log stays empty until the pump, which reports 3
  // messages delivered in the order they were posted.
  for (WPARAM i = 1; i <= 3; ++i) EXPECT_TRUE(::PostMessage(window, WM_USER + 1, i, 0));
  EXPECT_TRUE(log.empty());
  EXPECT_EQ(PumpWaitingMessages(), 3);
  EXPECT_EQ(log, Log({"user1", "user2", "user3"}));
}

TEST_F(MessageRoutingTest, PostToAGoneWindowFailsAndQueuedMessagesGoWithIt) {
  Log log;
  LoggingWnd window(&log);
  ASSERT_TRUE(window.CreateTop(CRect(0, 0, 100, 100)));
  // The raw handle is kept so the test can still address the window after DestroyWindow.
  const HWND hwnd = window.m_hWnd;
  ::PostMessage(hwnd, WM_USER + 1, 1, 0);
  // The message posted above is still queued here; destroying the window takes it out, so the pump
  // afterwards finds 0 messages.
  window.DestroyWindow();
  log.clear();
  EXPECT_EQ(PumpWaitingMessages(), 0);
  EXPECT_TRUE(log.empty());
  // Clearing the error first means the ERROR_INVALID_WINDOW_HANDLE checked below can only come
  // from the failed post.
  SetLastError(0);
  EXPECT_FALSE(::PostMessage(hwnd, WM_USER + 1, 2, 0));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_WINDOW_HANDLE));
  // Sending to a handle that no longer exists gives 0 instead of calling any handler.
  EXPECT_EQ(::SendMessage(hwnd, WM_USER + 1, 3, 0), 0);
}

// A window that destroys itself from its own handler and deletes itself in PostNcDestroy,
// as modeless windows do; the sanitizer build sees any use after the delete.
class SelfDestroyingWnd : public CWnd {
 public:
  // The counter lives with the caller and must outlive the window, because the destructor runs
  // inside PostNcDestroy.
  explicit SelfDestroyingWnd(int* deleted) : m_deleted(deleted) {}
  ~SelfDestroyingWnd() override { ++*m_deleted; }

 protected:
  // After DestroyWindow returns, this object has already been deleted by PostNcDestroy, so nothing
  // may follow this call in the handler.
  afx_msg void OnLButtonDown(UINT, CPoint) { DestroyWindow(); }
  afx_msg void OnClose() { DestroyWindow(); }
  // Requires the object to come from new; the tests allocate both windows that way and never
  // delete them themselves.
  void PostNcDestroy() override { delete this; }
  DECLARE_MESSAGE_MAP()

 private:
  int* m_deleted;
};

BEGIN_MESSAGE_MAP(SelfDestroyingWnd, CWnd)
  ON_WM_LBUTTONDOWN()
  ON_WM_CLOSE()
END_MESSAGE_MAP()

TEST_F(MessageRoutingTest, HandlerThatDestroysItsOwnWindowDoesNotCrash) {
  int deleted = 0;
  // Each destroyed window bumps the shared counter once: 1 after the click, 2 after WM_CLOSE.
  auto* byClick = new SelfDestroyingWnd(&deleted);
  ASSERT_TRUE(byClick->CreateEx(0, nullptr, "w", WS_POPUP | WS_VISIBLE, CRect(0, 0, 50, 50),
                                nullptr, 0));
  const HWND clicked = byClick->m_hWnd;
  vex::ui::test::ClickAt(clicked, CPoint(10, 10));
  EXPECT_EQ(deleted, 1);
  EXPECT_FALSE(IsWindow(clicked));

  auto* byClose = new SelfDestroyingWnd(&deleted);
  // Left invisible, since it is closed by sending WM_CLOSE directly, not by a click.
  ASSERT_TRUE(byClose->CreateEx(0, nullptr, "w", WS_POPUP, CRect(0, 0, 50, 50), nullptr, 0));
  const HWND closed = byClose->m_hWnd;
  ::SendMessage(closed, WM_CLOSE, 0, 0);
  EXPECT_EQ(deleted, 2);
  EXPECT_FALSE(IsWindow(closed));
}

TEST_F(MessageRoutingTest, DestroyGoesTopDownAndNcDestroyBottomUp) {
  Log log;
  LoggingWnd parent(&log, "parent");
  LoggingWnd child(&log, "child");
  LoggingWnd grandchild(&log, "grandchild");
  ASSERT_TRUE(parent.CreateTop(CRect(0, 0, 200, 200)));
  ASSERT_TRUE(child.CreateChild(&parent, CRect(0, 0, 100, 100), 1));
  ASSERT_TRUE(grandchild.CreateChild(&child, CRect(0, 0, 50, 50), 2));
  log.clear();

  parent.DestroyWindow();
  // Only keeps the entries with these prefixes. The parent gets WM_DESTROY before its descendants,
  // and WM_NCDESTROY arrives deepest first.
  EXPECT_EQ(Only(log, {"parent:", "child:", "grandchild:"}), 
            Log({"parent:killfocus", "parent:destroy", "child:destroy", "grandchild:destroy",
                 "grandchild:ncdestroy", "child:ncdestroy", "parent:ncdestroy"}));
  // The CWnd objects are still alive on the stack, but destruction has detached their handles.
  EXPECT_EQ(child.m_hWnd, nullptr);
  EXPECT_EQ(grandchild.m_hWnd, nullptr);
}

// Handlers written with MFC's signatures get the arguments unpacked as MFC unpacks them.
class ArgumentWnd : public CWnd {
 public:
  std::vector<std::string> seen;

 protected:
  afx_msg void OnSize(UINT type, int cx, int cy) {
    seen.push_back("size " + std::to_string(type) + " " + std::to_string(cx) + " " + std::to_string(cy));
  }
  afx_msg void OnMouseMove(UINT flags, CPoint point) {
    seen.push_back("move " + std::to_string(flags) + " " + std::to_string(point.x) + " " + std::to_string(point.y));
  }
  afx_msg void OnKeyDown(UINT key, UINT repeat, UINT flags) {
    seen.push_back("key " + std::to_string(key) + " " + std::to_string(repeat) + " " + std::to_string(flags));
  }
  afx_msg void OnContextMenu(CWnd* wnd, CPoint point) {
    seen.push_back(std::string("context ") + (wnd == this ? "self " : "other ") +
                   std::to_string(point.x) + " " + std::to_string(point.y));
  }
  afx_msg void OnNotifyItem(NMHDR* header, LRESULT* result) {
    seen.push_back("notify " + std::to_string(header->idFrom) + " " + std::to_string(header->code));
    *result = 7;
  }
  afx_msg LRESULT OnRegistered(WPARAM wParam, LPARAM) {
    seen.push_back("registered " + std::to_string(wParam));
    return 0;
  }
  DECLARE_MESSAGE_MAP()
};

const UINT kRegistered = RegisterWindowMessage("VexTestMessage");

BEGIN_MESSAGE_MAP(ArgumentWnd, CWnd)
  ON_WM_SIZE()
  ON_WM_MOUSEMOVE()
  ON_WM_KEYDOWN()
  ON_WM_CONTEXTMENU()
  ON_NOTIFY(5, 300, OnNotifyItem)
  ON_REGISTERED_MESSAGE(kRegistered, OnRegistered)
END_MESSAGE_MAP()

TEST_F(MessageRoutingTest, HandlersGetTheArgumentsMfcUnpacks) {
  ArgumentWnd window;
  ASSERT_TRUE(window.CreateEx(0, nullptr, "w", WS_POPUP, CRect(0, 0, 10, 10), nullptr, 0));
  window.seen.clear();
  // SIZE_MAXIMIZED is logged as 2, and MAKELPARAM packs width 640 in the low word and height 480
  // in the high word.
  window.SendMessage(WM_SIZE, SIZE_MAXIMIZED, MAKELPARAM(640, 480));
  // MK_LBUTTON | MK_SHIFT gives flags 5, and x = -3 has to come back negative from the low word.
  window.SendMessage(WM_MOUSEMOVE, MK_LBUTTON | MK_SHIFT, MAKELPARAM(-3, 7));
  // The lParam splits into repeat count 1 (low word) and flags 0x014B = 331 (high word); VK_LEFT
  // is 37.
  window.SendMessage(WM_KEYDOWN, VK_LEFT, 0x014B0001);
  // wParam is the window's own handle, so the handler logs "self"; y = -1 checks sign extension of
  // the high word.
  window.SendMessage(WM_CONTEXTMENU, reinterpret_cast<WPARAM>(window.m_hWnd), MAKELPARAM(100, -1));
  // NMHDR fields are hwndFrom, idFrom 300 and code 5, matching ON_NOTIFY(5, 300, ...); the 7 the
  // handler writes to *result becomes SendMessage's return value.
  NMHDR header{window.m_hWnd, 300, 5};
  EXPECT_EQ(window.SendMessage(WM_NOTIFY, 300, reinterpret_cast<LPARAM>(&header)), 7);
  window.SendMessage(kRegistered, 9, 0);
  EXPECT_EQ(window.seen, Log({"size 2 640 480", "move 5 -3 7", "key 37 1 331",
                              "context self 100 -1", "notify 300 5", "registered 9"}));
  // The same name in other letter case yields the same message id.
  EXPECT_EQ(RegisterWindowMessage("vextestmessage"), kRegistered);
}

// The keyboard asks for the context menu as DefWindowProc makes it ask: Shift+F10 and the menu
// key's release send WM_CONTEXTMENU at (-1, -1) to the focus, and a child without a menu of its
// own passes it to its parent.
TEST_F(MessageRoutingTest, KeyboardAsksForTheContextMenuAtMinusOneMinusOne) {
  ArgumentWnd window;
  ASSERT_TRUE(window.CreateEx(0, nullptr, "w", WS_POPUP | WS_VISIBLE, CRect(0, 0, 100, 100), nullptr, 0));
  CWnd child;
  ASSERT_TRUE(child.CreateEx(0, nullptr, "c", WS_CHILD | WS_VISIBLE, CRect(10, 10, 50, 50), &window, 7));
  struct Case {
    const char* name;
    CWnd* focus;
    UINT key;
    std::vector<UINT> held;
    std::vector<std::string> seen;
  };
  const Case cases[] = {
      {"Shift+F10", &window, VK_F10, {VK_SHIFT}, {"context self -1 -1"}},
      {"menu key", &window, VK_APPS, {}, {"context self -1 -1"}},
      {"F10 alone", &window, VK_F10, {}, {}},
      {"Ctrl+F10", &window, VK_F10, {VK_CONTROL}, {}},
      {"Shift+F10 on a child", &child, VK_F10, {VK_SHIFT}, {"context other -1 -1"}},
      {"menu key on a child", &child, VK_APPS, {}, {"context other -1 -1"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    c.focus->SetFocus();
    window.seen.clear();
    // PressKey is given only the first held key; every case holds at most one.
    if (c.held.empty())
      vex::ui::test::PressKey(c.key);
    else
      vex::ui::test::PressKey(c.key, {c.held.front()});
    // The window also logs the key messages it gets, so only entries starting with "context"
    // (rfind at 0 is a prefix test) are compared.
    std::vector<std::string> contexts;
    for (const std::string& entry : window.seen)
      if (entry.rfind("context", 0) == 0) contexts.push_back(entry);
    EXPECT_EQ(contexts, c.seen);
  }
}

// A control handling its own notification before the parent sees it.
class ReflectingButton : public CButton {
 public:
  int clicks = 0;

 protected:
  afx_msg void OnReflectedClick() { ++clicks; }
  DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(ReflectingButton, CButton)
  ON_CONTROL_REFLECT(BN_CLICKED, OnReflectedClick)
END_MESSAGE_MAP()

TEST_F(MessageRoutingTest, ReflectedNotificationStaysWithTheControl) {
  Log log;
  LoggingWnd parent(&log);
  ASSERT_TRUE(parent.CreateTop(CRect(0, 0, 200, 200)));
  ReflectingButton button;
  ASSERT_TRUE(button.Create("R", WS_VISIBLE | BS_PUSHBUTTON, CRect(0, 0, 50, 20), &parent, 120));
  log.clear();
  // BM_CLICK makes the button notify its parent with BN_CLICKED; the reflect handler takes it, so
  // the parent's log stays empty.
  button.SendMessage(BM_CLICK);
  EXPECT_EQ(button.clicks, 1);
  EXPECT_TRUE(log.empty());
}

}  // namespace
