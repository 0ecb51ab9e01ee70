// A fresh desktop per test, and a window that logs the messages it gets.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/ui/afxwin.h"
#include "platform/ui/test_api.h"

// The entries of log that start with one of prefixes, in order.
inline std::vector<std::string> Only(const std::vector<std::string>& log,
                                     std::initializer_list<std::string> prefixes) {
  // rfind(prefix, 0) == 0 tests "starts with". The break keeps an entry from being added twice
  // when more than one prefix matches it. Entries keep their order in log.
  std::vector<std::string> kept;
  for (const std::string& entry : log)
    for (const std::string& prefix : prefixes)
      if (entry.rfind(prefix, 0) == 0) {
        kept.push_back(entry);
        break;
      }
  return kept;
}

// Resetting in both SetUp and TearDown means each test starts from ResetDesktop's state and leaves
// none of its own behind.
class UiTest : public ::testing::Test {
 protected:
  void SetUp() override { vex::ui::test::ResetDesktop(); }
  void TearDown() override { vex::ui::test::ResetDesktop(); }
};

// Logs the messages of interest as short names with their arguments.
class LoggingWnd : public CWnd {
 public:
  // The log is not owned. Handlers write to it up to and including destruction, so declare the log
  // before the window so it outlives it.
  explicit LoggingWnd(std::vector<std::string>* log, std::string name = "")
      : m_log(log), m_name(std::move(name)) {}

  // A top-level window with a caption at (x, y), or a child of parent.
  BOOL CreateTop(CRect rect, DWORD style = WS_OVERLAPPED | WS_CAPTION | WS_VISIBLE) {
    // The name is not used here; a top-level window is always titled "top" and has no parent.
    return CreateEx(0, nullptr, "top", style, rect, nullptr, 0);
  }
  BOOL CreateChild(CWnd* parent, CRect rect, UINT id, DWORD style = WS_CHILD | WS_VISIBLE) {
    // The name becomes the window text and id the control id.
    return CreateEx(0, nullptr, m_name.c_str(), style, rect, parent, id);
  }

  // With name "parent", "paint" is stored as "parent:paint"; an unnamed window stores bare
  // "paint".
  void Log(const std::string& entry) { m_log->push_back(m_name.empty() ? entry : m_name + ":" + entry); }
  static std::string At(const char* name, CPoint point) {
    return std::string(name) + "(" + std::to_string(point.x) + "," + std::to_string(point.y) + ")";
  }

  std::vector<std::string>* m_log;
  std::string m_name;

 protected:
  // Logs when it draws, after BeginPaint has had the background erased.
  afx_msg void OnPaint() {
    PAINTSTRUCT paint;
    ::BeginPaint(m_hWnd, &paint);
    // This is logged after BeginPaint, which validates the region, so one invalidation yields one
    // "paint".
    Log("paint");
    ::EndPaint(m_hWnd, &paint);
  }
  afx_msg BOOL OnEraseBkgnd(CDC*) {
    Log("erase");
    // Returning TRUE reports the background as erased.
    return TRUE;
  }
  afx_msg void OnDestroy() { Log("destroy"); }
  afx_msg void OnNcDestroy() {
    Log("ncdestroy");
    // Logs first, then hands on to the base OnNcDestroy.
    CWnd::OnNcDestroy();
  }
  afx_msg void OnLButtonDown(UINT flags, CPoint point) {
    // When flags include MK_LBUTTON, the entry reads "ldown+(x,y)"; otherwise it reads
    // "ldown(x,y)".
    Log(At((flags & MK_LBUTTON) ? "ldown+" : "ldown", point));
  }
  afx_msg void OnLButtonUp(UINT, CPoint point) { Log(At("lup", point)); }
  afx_msg void OnLButtonDblClk(UINT, CPoint point) { Log(At("ldbl", point)); }
  afx_msg void OnMouseMove(UINT, CPoint point) { Log(At("move", point)); }
  // For example, timer 1 at clock 1100 logs "timer1@1100".
  afx_msg void OnTimer(UINT_PTR id) { Log("timer" + std::to_string(id) + "@" + std::to_string(vex::ui::test::ClockNow())); }
  afx_msg void OnSize(UINT, int cx, int cy) { Log("size" + std::to_string(cx) + "x" + std::to_string(cy)); }
  afx_msg void OnSetFocus(CWnd*) { Log("setfocus"); }
  afx_msg void OnKillFocus(CWnd*) { Log("killfocus"); }
  afx_msg void OnCaptureChanged(CWnd*) { Log("capturechanged"); }
  afx_msg void OnCommandRange(UINT id) { Log("command" + std::to_string(id)); }
  afx_msg void OnKeyDown(UINT key, UINT, UINT) { Log("keydown" + std::to_string(key)); }
  afx_msg void OnChar(UINT ch, UINT, UINT) { Log(std::string("char") + static_cast<char>(ch)); }
  afx_msg BOOL OnMouseWheel(UINT, short delta, CPoint) {
    Log("wheel" + std::to_string(delta));
    return TRUE;
  }
  afx_msg LRESULT OnUser(WPARAM wParam, LPARAM) {
    Log("user" + std::to_string(wParam));
    // The reply is twice wParam (21 gives 42), so a sender can check the result it got back.
    return static_cast<LRESULT>(wParam) * 2;
  }

  DECLARE_MESSAGE_MAP()
};
