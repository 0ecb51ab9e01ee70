// A windowed control in a host with its events collected, a scoped menu hook that reads the
// popup as it opens and answers for a person, and a scoped change of the current folder.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "ctrl_fixture.h"
#include "platform/base/restrict_alarm.h"
#include "platform/ole/event_sink.h"
#include "platform/shell/file_paths.h"
#include "platform/ui/afxwin.h"
#include "platform/ui/menu.h"
#include "platform/ui/test_api.h"
#include "tests/support/temp_env.h"

// One line per item: "text#id" with "+" when checked and "~" when greyed, "-" for a separator,
// "name{...}" for a submenu with its items.
inline std::string DescribeMenu(HMENU menu) {
  std::string out;
  for (int i = 0; i < ::GetMenuItemCount(menu); ++i) {
    if (!out.empty()) out += ",";
    const UINT state = ::GetMenuState(menu, static_cast<UINT>(i), MF_BYPOSITION);
    if ((state & MF_SEPARATOR) != 0) {
      out += "-";
      continue;
    }
    char text[128] = {};
    ::GetMenuString(menu, static_cast<UINT>(i), text, sizeof text, MF_BYPOSITION);
    out += text;
    if (HMENU sub = ::GetSubMenu(menu, i)) {
      VEX_RESTRICT_ALARM_OFF
      out += "{" + DescribeMenu(sub) + "}";
      VEX_RESTRICT_ALARM_ON
      continue;
    }
    VEX_RESTRICT_ALARM_OFF
    out += "#" + std::to_string(static_cast<LONG>(::GetMenuItemID(menu, i)));
    VEX_RESTRICT_ALARM_ON
    if ((state & MF_CHECKED) != 0) out += "+";
    if ((state & MF_GRAYED) != 0) out += "~";
  }
  return out;
}

// An answer that always chooses id.
inline std::function<UINT(const MenuHookCall&)> Choose(LONG id) {
  return [id](const MenuHookCall&) { return static_cast<UINT>(id); };
}

// Each popup shown is described into shown; answer picks the choice (0 dismisses).
class MenuAnswer {
 public:
  explicit MenuAnswer(std::function<UINT(const MenuHookCall&)> answer = {}) : m_answer(std::move(answer)) {
    m_previous = SetMenuHook([this](const MenuHookCall& call) {
      shown.push_back(DescribeMenu(call.menu));
      return m_answer ? m_answer(call) : 0u;
    });
  }
  ~MenuAnswer() { SetMenuHook(m_previous); }
  MenuAnswer(const MenuAnswer&) = delete;
  MenuAnswer& operator=(const MenuAnswer&) = delete;

  std::vector<std::string> shown;

 private:
  std::function<UINT(const MenuHookCall&)> m_answer;
  MenuHook m_previous;
};

// The process's current folder for the object's lifetime.
class InFolder {
 public:
  explicit InFolder(const std::string& linuxFolder) {
    char previous[4096] = {};
    ::GetCurrentDirectory(sizeof previous, previous);
    m_previous = previous;
    EXPECT_TRUE(::SetCurrentDirectory(PathFromLinux(linuxFolder)));
  }
  ~InFolder() { ::SetCurrentDirectory(m_previous); }
  InFolder(const InFolder&) = delete;
  InFolder& operator=(const InFolder&) = delete;

 private:
  CString m_previous;
};

// A 200 x 200 control with a line, painted once, in a host window; events as (id, first
// argument).
class MenuTest : public TempEnvTest {
 protected:
  void SetUp() override {
    vex::ui::test::ResetDesktop();
    ASSERT_TRUE(host.CreateEx(0, nullptr, "Tragwerk", WS_POPUP | WS_VISIBLE, CRect(0, 0, 300, 300), nullptr, 0));
    ASSERT_TRUE(ctrl.CreateControl(&host, CRect(10, 10, 210, 210), 100));
    ASSERT_TRUE(sink.Connect(ctrl.GetIDispatch(FALSE), [this](DISPID id, const DISPPARAMS* params) {
      events.push_back({id, params->cArgs > 0 ? params->rgvarg[params->cArgs - 1].lVal : 0});
      return S_OK;
    }));
    ctrl.DrawLine(0, 0, 10, 5);
    ctrl.Redraw();
  }
  void TearDown() override {
    sink.Disconnect();
    host.DestroyWindow();
    vex::ui::test::ResetDesktop();
  }
  void RightClick() { vex::ui::test::ClickAt(ctrl.m_hWnd, CPoint(100, 100), vex::ui::test::MouseButton::Right); }

  CWnd host;
  TestCtrl ctrl;
  CEventSinkConnection sink;
  std::vector<std::pair<DISPID, LONG>> events;
};
