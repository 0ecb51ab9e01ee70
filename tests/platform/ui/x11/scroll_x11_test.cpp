// The own scroll bars of a multi-line edit and a list box on a virtual X display, as a person
// drags their thumbs and turns the wheel with xdotool.
#include <string>

#include "display_fixture.h"
#include "platform/ui/edit.h"
#include "platform/ui/listbox.h"

namespace {

using vex::ui::X11WindowOf;

constexpr int kLines = 200;

class ScrollX11Test : public DisplayTest {
 protected:
  void SetUp() override {
    DisplayTest::SetUp();
    if (IsSkipped()) return;
    ASSERT_TRUE(m_window.CreateEx(0, nullptr, "Rollen", WS_POPUP | WS_VISIBLE | WS_BORDER,
                                  CRect(100, 100, 560, 420), nullptr, 0));
    CString text;
    for (int i = 0; i < kLines; ++i) {
      const CString line = CString("Zeile ") + std::to_string(i).c_str();
      text += line + (i + 1 < kLines ? "\r\n" : "");
    }
    ASSERT_TRUE(m_edit.Create(WS_CHILD | WS_VISIBLE | WS_BORDER | WS_VSCROLL | ES_MULTILINE |
                                  ES_READONLY,
                              CRect(10, 10, 220, 300), &m_window, 1));
    m_edit.SetWindowText(text);
    ASSERT_TRUE(m_list.Create(WS_CHILD | WS_VISIBLE | WS_BORDER | WS_VSCROLL | LBS_NOTIFY |
                                  LBS_NOINTEGRALHEIGHT,
                              CRect(240, 10, 450, 300), &m_window, 2));
    for (int i = 0; i < kLines; ++i) m_list.AddString(CString("Profil ") + std::to_string(i).c_str());
    ASSERT_TRUE(PumpUntil([&] { return X11WindowOf(m_window.m_hWnd) != 0; }));
    Settle();
  }
  void TearDown() override {
    if (m_window.m_hWnd != nullptr) m_window.DestroyWindow();
    DisplayTest::TearDown();
  }

  // Presses the thumb of window's bar, moves down by `by` and keeps the button down.
  static void PressThumbAndMove(HWND window, const ThumbOnScreen& thumb, int by) {
    const CRect bar = VerticalBarOnScreen(window);
    const int x = bar.CenterPoint().x;
    const int grab = bar.top + bar.Width() + thumb.first + 2;
    RunXTool({"xdotool", "mousemove", std::to_string(x), std::to_string(grab), "mousedown", "1",
              "mousemove", std::to_string(x), std::to_string(grab + by)});
  }
  // The thumb of window's bar as the screen shows it, once what the program painted is shown.
  static bool LookAtBar(HWND window, ThumbOnScreen* thumb) {
    Settle();
    return LookAtVerticalBar(window, thumb);
  }
  static void MoveBelowAndRelease(HWND window) {
    const CRect bar = VerticalBarOnScreen(window);
    RunXTool({"xdotool", "mousemove", std::to_string(bar.CenterPoint().x),
              std::to_string(bar.bottom + 40), "mouseup", "1"});
  }

  CWnd m_window;
  CEdit m_edit;
  CListBox m_list;
};

// The thumb follows the pointer while the button is held, and the first line shown follows it;
// let go past the end, the last line shows at the bottom.
TEST_F(ScrollX11Test, DraggedThumbsScrollTheEditAndTheList) {
  struct Case {
    const char* name;
    HWND window;
    std::function<int()> first;
  };
  const Case cases[] = {
      {"edit", m_edit.m_hWnd, [&] { return m_edit.GetFirstVisibleLine(); }},
      {"list", m_list.m_hWnd, [&] { return m_list.GetTopIndex(); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SCROLLINFO info{sizeof(SCROLLINFO), SIF_ALL, 0, 0, 0, 0, 0};
    GetScrollInfo(c.window, SB_VERT, &info);
    const int last = info.nMax - static_cast<int>(info.nPage) + 1;
    ASSERT_GT(last, 50);
    ThumbOnScreen before;
    ASSERT_TRUE(LookAtBar(c.window, &before));
    ASSERT_EQ(before.first, 0);
    PressThumbAndMove(c.window, before, (before.track - before.last) / 2);
    ThumbOnScreen held;
    EXPECT_TRUE(PumpUntil([&] {
      return c.first() > 0 && c.first() < last && GetCapture() == c.window &&
             LookAtBar(c.window, &held) && held.first > 0;
    }));
    MoveBelowAndRelease(c.window);
    ThumbOnScreen atEnd;
    EXPECT_TRUE(PumpUntil([&] {
      return c.first() == last && GetCapture() == nullptr &&
             LookAtBar(c.window, &atEnd) && atEnd.last == atEnd.track - 1;
    }));
  }
  EXPECT_EQ(m_list.GetCurSel(), LB_ERR) << "the drag chose an item";
}

// Two notches of the wheel up over the edit scroll it six lines, and its thumb with it.
TEST_F(ScrollX11Test, TheWheelScrollsTheEdit) {
  m_edit.LineScroll(100);
  ThumbOnScreen before;
  ASSERT_TRUE(LookAtBar(m_edit.m_hWnd, &before));
  CRect rect;
  m_edit.GetWindowRect(&rect);
  RunXTool({"xdotool", "mousemove", std::to_string(rect.CenterPoint().x),
            std::to_string(rect.CenterPoint().y), "click", "4", "click", "4"});
  ThumbOnScreen after;
  EXPECT_TRUE(PumpUntil([&] {
    return m_edit.GetFirstVisibleLine() == 94 && LookAtBar(m_edit.m_hWnd, &after) &&
           after.first < before.first;
  }));
}

}  // namespace
