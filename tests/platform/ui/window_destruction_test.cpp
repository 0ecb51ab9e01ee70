// What a window leaves behind when it is destroyed: nothing. Handles are never reused, so state
// kept about a destroyed window (its scroll bars, timers, surface, a control's data) would stay
// for the life of the process; the handle answers as a destroyed one does on Windows, and its
// handlers can still read their state while they are told of the destruction.
#include <functional>
#include <string>
#include <vector>

#include "ui_fixture.h"

namespace {

using vex::ui::test::AdvanceClock;
using vex::ui::test::WindowStateEntries;

std::vector<std::string>& TimerLog() {
  static std::vector<std::string> log;
  return log;
}

constexpr UINT kLate = WM_USER + 5;

void LogTimer(HWND, UINT, UINT_PTR id, DWORD) {
  TimerLog().push_back("proc" + std::to_string(id));
}

void SetBar(HWND hwnd, int bar, int max) {
  SCROLLINFO info{sizeof(SCROLLINFO), SIF_RANGE | SIF_PAGE | SIF_POS, 0, max, 10, 5, 0};
  SetScrollInfo(hwnd, bar, &info, TRUE);
}

bool ReadsBar(HWND hwnd, int bar, int max) {
  SCROLLINFO info{sizeof(SCROLLINFO), SIF_RANGE, 0, 0, 0, 0, 0};
  return GetScrollInfo(hwnd, bar, &info) && info.nMax == max;
}

// A top-level window with its own bar and a timer that checks, while it is told of its
// destruction, what Windows still lets it read: in WM_DESTROY its children and their bars, in
// WM_NCDESTROY (after its children went) its own bar and timer. With takeMore, it takes a timer,
// the capture, a bar range and a DC and posts itself a message in WM_NCDESTROY, all of which
// must go with it.
class Probe : public CWnd {
 public:
  explicit Probe(std::vector<std::string>* log, bool takeMore = false)
      : m_log(log), m_takeMore(takeMore) {}

  HWND Make(DWORD style = WS_OVERLAPPED | WS_CAPTION | WS_VISIBLE | WS_VSCROLL) {
    CreateEx(0, nullptr, "Probe", style, CRect(20, 20, 420, 320), nullptr, 0);
    SetBar(m_hWnd, SB_VERT, 70);
    SetTimer(7, 40, nullptr);
    return m_hWnd;
  }
  // A child whose bar WM_DESTROY checks.
  HWND Child(LPCTSTR className, DWORD style, int bar = -1, int max = 0) {
    const HWND child = CreateWindowEx(0, className, "", WS_CHILD | WS_VISIBLE | style, 10,
                                      10 + 30 * static_cast<int>(m_children.size()), 200, 100,
                                      m_hWnd, nullptr, nullptr, nullptr);
    if (bar >= 0) SetBar(child, bar, max);
    m_children.push_back({child, bar, max});
    return child;
  }

 protected:
  afx_msg void OnDestroy() {
    bool alive = true;
    for (const ChildBar& child : m_children)
      alive = alive && IsWindow(child.hwnd) && (child.bar < 0 || ReadsBar(child.hwnd, child.bar, child.max));
    m_log->push_back(alive ? "destroy: children and bars" : "destroy: a child or bar gone");
  }
  afx_msg void OnNcDestroy() {
    const bool own = ::GetWindow(m_hWnd, GW_CHILD) == nullptr && ReadsBar(m_hWnd, SB_VERT, 70) &&
                     KillTimer(7);
    m_log->push_back(own ? "ncdestroy: own bar and timer" : "ncdestroy: own state gone");
    if (m_takeMore) {
      ::SetTimer(m_hWnd, 8, 30, LogTimer);
      ::SetCapture(m_hWnd);
      ::PostMessage(m_hWnd, kLate, 0, 0);
      SetBar(m_hWnd, SB_HORZ, 90);
      CClientDC dc(this);
      dc.FillSolidRect(0, 0, 10, 10, RGB(200, 0, 0));
    }
    CWnd::OnNcDestroy();
  }
  afx_msg void OnTimer(UINT_PTR id) { TimerLog().push_back("timer" + std::to_string(id)); }

  DECLARE_MESSAGE_MAP()

 private:
  struct ChildBar {
    HWND hwnd;
    int bar;
    int max;
  };
  std::vector<std::string>* m_log;
  bool m_takeMore;
  std::vector<ChildBar> m_children;
};

BEGIN_MESSAGE_MAP(Probe, CWnd)
  ON_WM_DESTROY()
  ON_WM_NCDESTROY()
  ON_WM_TIMER()
END_MESSAGE_MAP()

HWND MakeCombo(Probe& probe, int items) {
  const HWND combo = probe.Child("COMBOBOX", CBS_DROPDOWNLIST | WS_VSCROLL);
  MoveWindow(combo, 10, 10, 150, 120, TRUE);
  for (int i = 0; i < items; ++i)
    SendMessage(combo, CB_ADDSTRING, 0,
                reinterpret_cast<LPARAM>((CString("Profil ") + std::to_string(i).c_str()).GetString()));
  return combo;
}

// The dropped list of a combo, found where it shows.
HWND DroppedList(HWND combo) {
  CRect rect;
  SendMessage(combo, CB_GETDROPPEDCONTROLRECT, 0, reinterpret_cast<LPARAM>(&rect));
  return WindowFromPoint(CPoint(rect.left + 5, rect.bottom - 5));
}

struct Case {
  const char* name;
  // Makes windows, puts the handles whose state must go into made, destroys them all.
  std::function<void(std::vector<std::string>* log, std::vector<HWND>* made)> run;
};

const Case kCases[] = {
    {"top-level window with both bars and two timers, never shown",
     [](std::vector<std::string>* log, std::vector<HWND>* made) {
       Probe probe(log);
       const HWND top = probe.Make(WS_POPUP | WS_VSCROLL | WS_HSCROLL);
       SetBar(top, SB_HORZ, 40);
       ::SetTimer(top, 9, 20, LogTimer);
       made->push_back(top);
       probe.DestroyWindow();
     }},
    {"children with bars, destroyed with their parent",
     [](std::vector<std::string>* log, std::vector<HWND>* made) {
       Probe probe(log);
       made->push_back(probe.Make());
       const HWND child = probe.Child("STATIC", WS_VSCROLL | WS_HSCROLL, SB_VERT, 60);
       SetBar(child, SB_HORZ, 30);
       ::SetTimer(child, 3, 25, nullptr);
       ::SetCapture(child);
       made->push_back(child);
       made->push_back(probe.Child("SCROLLBAR", SBS_VERT, SB_CTL, 50));
       probe.DestroyWindow();
     }},
    {"owned popup with a bar and a timer, destroyed with its owner",
     [](std::vector<std::string>* log, std::vector<HWND>* made) {
       Probe owner(log);
       made->push_back(owner.Make());
       const HWND popup = CreateWindowEx(0, "STATIC", "", WS_POPUP | WS_VISIBLE | WS_VSCROLL, 50,
                                         50, 100, 100, owner.m_hWnd, nullptr, nullptr, nullptr);
       SetBar(popup, SB_VERT, 80);
       ::SetTimer(popup, 4, 35, LogTimer);
       made->push_back(popup);
       owner.DestroyWindow();
     }},
    {"a control of every class",
     [](std::vector<std::string>* log, std::vector<HWND>* made) {
       Probe probe(log);
       made->push_back(probe.Make());
       const HWND edit = probe.Child("EDIT", ES_MULTILINE | WS_VSCROLL);
       SetWindowText(edit, "1\r\n2\r\n3\r\n4\r\n5\r\n6\r\n7\r\n8\r\n9\r\n10\r\n11\r\n12");
       const HWND list = probe.Child("LISTBOX", WS_VSCROLL);
       for (int i = 0; i < 40; ++i) SendMessage(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>("Zeile"));
       made->push_back(edit);
       made->push_back(list);
       made->push_back(MakeCombo(probe, 5));
       made->push_back(probe.Child("COMBOBOX", CBS_DROPDOWN));
       made->push_back(probe.Child("msctls_progress32", 0));
       made->push_back(probe.Child("RichEdit20A", ES_MULTILINE));
       made->push_back(probe.Child("SysTabControl32", 0));
       made->push_back(probe.Child("BUTTON", BS_PUSHBUTTON));
       made->push_back(CreateWindowEx(0, TOOLTIPS_CLASS, nullptr, WS_POPUP, 0, 0, 0, 0, probe.m_hWnd,
                                      nullptr, nullptr, nullptr));
       probe.DestroyWindow();
     }},
    {"long combo list dropped and closed three times",
     [](std::vector<std::string>* log, std::vector<HWND>* made) {
       Probe probe(log);
       made->push_back(probe.Make());
       const HWND combo = MakeCombo(probe, 60);
       for (int i = 0; i < 3; ++i) {
         SendMessage(combo, CB_SHOWDROPDOWN, TRUE, 0);
         made->push_back(DroppedList(combo));
         SendMessage(combo, CB_SHOWDROPDOWN, FALSE, 0);
       }
       probe.DestroyWindow();
     }},
    {"long combo list open while its dialog goes",
     [](std::vector<std::string>* log, std::vector<HWND>* made) {
       Probe probe(log);
       made->push_back(probe.Make());
       const HWND combo = MakeCombo(probe, 60);
       SendMessage(combo, CB_SHOWDROPDOWN, TRUE, 0);
       made->push_back(DroppedList(combo));
       probe.DestroyWindow();
     }},
    {"arrow of a dropped list's bar held while the list goes",
     [](std::vector<std::string>* log, std::vector<HWND>* made) {
       Probe probe(log);
       made->push_back(probe.Make());
       const HWND combo = MakeCombo(probe, 60);
       SendMessage(combo, CB_SHOWDROPDOWN, TRUE, 0);
       const HWND list = DroppedList(combo);
       made->push_back(list);
       CRect client;
       GetClientRect(list, &client);
       CPoint downArrow(client.right + 3, client.bottom - 3);
       vex::ui::test::PressAt(list, downArrow);
       AdvanceClock(600);  // the arrow repeats
       ClientToScreen(list, &downArrow);
       probe.DestroyWindow();
       vex::ui::test::ReleaseAt(nullptr, downArrow);  // a point on the screen
     }},
    {"popup menu shown and dismissed",
     [](std::vector<std::string>* log, std::vector<HWND>* made) {
       Probe probe(log);
       made->push_back(probe.Make());
       HMENU menu = CreatePopupMenu();
       AppendMenu(menu, MF_STRING, 100, "Zoom");
       vex::ui::test::MenuScript script;
       script.Dismiss();
       TrackPopupMenu(menu, TPM_RETURNCMD, 50, 50, 0, probe.m_hWnd, nullptr);
       DestroyMenu(menu);
       probe.DestroyWindow();
     }},
    {"window with tooltips enabled",
     [](std::vector<std::string>* log, std::vector<HWND>* made) {
       Probe probe(log);
       made->push_back(probe.Make());
       probe.EnableToolTips(TRUE);
       probe.DestroyWindow();
     }},
    {"timer, capture, bar and DC taken while told of the destruction",
     [](std::vector<std::string>* log, std::vector<HWND>* made) {
       Probe probe(log, true);
       made->push_back(probe.Make());
       probe.DestroyWindow();
     }},
};

class WindowDestructionTest : public UiTest {};

// Each kind of window is made and destroyed many times: the tables that keep state about
// windows come back to their size, the destroyed handles answer as destroyed ones do, none of
// their timers fires again, and while they were told of the destruction their state was there.
TEST_F(WindowDestructionTest, NothingOfADestroyedWindowStays) {
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    std::vector<std::string> log;
    std::vector<HWND> made;
    // Once first, for what the process makes once (the tooltip windows share).
    c.run(&log, &made);
    AdvanceClock(1000);
    const size_t before = WindowStateEntries();
    for (int run = 0; run < 20; ++run) {
      log.clear();
      made.clear();
      c.run(&log, &made);
    }
    EXPECT_EQ(log, (std::vector<std::string>{"destroy: children and bars",
                                              "ncdestroy: own bar and timer"}));
    MSG late;
    EXPECT_FALSE(PeekMessage(&late, nullptr, kLate, kLate, PM_NOREMOVE)) << "posted to the dead";
    TimerLog().clear();
    AdvanceClock(1000);
    EXPECT_EQ(TimerLog(), std::vector<std::string>()) << "a destroyed window's timer fired";
    EXPECT_EQ(GetCapture(), nullptr);
    EXPECT_EQ(WindowStateEntries(), before);
    for (HWND hwnd : made) {
      ASSERT_NE(hwnd, nullptr);
      EXPECT_FALSE(IsWindow(hwnd));
      SCROLLINFO info{sizeof(SCROLLINFO), SIF_ALL, 0, 0, 0, 0, 0};
      SetLastError(0xdeadbeef);
      EXPECT_FALSE(GetScrollInfo(hwnd, SB_VERT, &info));
      EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_WINDOW_HANDLE));
      SetLastError(0xdeadbeef);
      EXPECT_EQ(SetTimer(hwnd, 1, 10, nullptr), 0u);
      EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_WINDOW_HANDLE));
      SetLastError(0xdeadbeef);
      EXPECT_FALSE(KillTimer(hwnd, 1));
      EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_WINDOW_HANDLE));
    }
  }
}

}  // namespace
