// A fresh desktop per test and a parent window that logs its controls' notifications.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/ui/afxwin.h"
#include "platform/ui/control_test_api.h"

class ControlsTest : public ::testing::Test {
 protected:
  void SetUp() override { vex::ui::test::ResetDesktop(); }
  void TearDown() override { vex::ui::test::ResetDesktop(); }
};

// Logs WM_COMMAND as "id:code" and the scroll messages as "h:code:pos" or "v:code:pos".
class NotifyLog : public CWnd {
 public:
  BOOL CreateTop(CRect rect = CRect(100, 100, 500, 400)) {
    return CreateEx(0, nullptr, "parent", WS_POPUP | WS_VISIBLE, rect, nullptr, 0);
  }
  // Only the entries of one control.
  std::vector<std::string> Of(int id) const {
    std::vector<std::string> kept;
    const std::string prefix = std::to_string(id) + ":";
    for (const std::string& entry : log)
      if (entry.rfind(prefix, 0) == 0) kept.push_back(entry.substr(prefix.size()));
    return kept;
  }
  std::vector<std::string> log;

 protected:
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
    if (message == WM_COMMAND)
      log.push_back(std::to_string(LOWORD(wParam)) + ":" + std::to_string(HIWORD(wParam)));
    if (message == WM_HSCROLL || message == WM_VSCROLL)
      log.push_back(std::string(message == WM_HSCROLL ? "h:" : "v:") +
                    std::to_string(LOWORD(wParam)) + ":" +
                    std::to_string(static_cast<short>(HIWORD(wParam))));
    return CWnd::WindowProc(message, wParam, lParam);
  }
};
