// A small modeless dialog in the headless presenter, with the suite's usual dialog font
// ("MS Sans Serif" 8, height -11), for the layout and font services.
#pragma once

#include <gtest/gtest.h>

#include <ostream>

#include "platform/ui/afxwin.h"
#include "platform/ui/test_api.h"

// Where a control lies: left, top, width, height.
struct Place {
  int left, top, width, height;
  bool operator==(const Place&) const = default;
};

inline std::ostream& operator<<(std::ostream& out, const Place& p) {
  return out << "(" << p.left << ", " << p.top << ", " << p.width << " x " << p.height << ")";
}

class TestDialogTest : public ::testing::Test {
 protected:
  void SetUp() override {
    vex::ui::test::ResetDesktop();
    static const DialogTemplate kTemplate = {4711, "Test", {10, 10, 320, 260},
                                             WS_POPUP | WS_CAPTION | WS_VISIBLE, 0,
                                             "MS Sans Serif", 8, {}};
    m_dialog = CreateDialogFromTemplate(kTemplate, nullptr, nullptr, 0);
    ASSERT_NE(m_dialog, nullptr);
  }
  void TearDown() override { vex::ui::test::ResetDesktop(); }

  // A child of the dialog at (x, y) of its client area, with the dialog's font.
  HWND AddStatic(CRect rect, DWORD style = SS_LEFT, LPCTSTR text = "Titel") {
    HWND control = CreateWindowEx(0, "STATIC", text, WS_CHILD | style, rect.left, rect.top,
                                  rect.Width(), rect.Height(), m_dialog, nullptr, nullptr, nullptr);
    EXPECT_NE(control, nullptr);
    SendMessage(control, WM_SETFONT, SendMessage(m_dialog, WM_GETFONT, 0, 0), FALSE);
    return control;
  }

  // In the dialog's client area.
  Place PlaceOf(HWND control) const {
    CRect rect;
    GetWindowRect(control, &rect);
    ScreenToClient(m_dialog, &rect.TopLeft());
    ScreenToClient(m_dialog, &rect.BottomRight());
    return Place{rect.left, rect.top, rect.Width(), rect.Height()};
  }

  HWND m_dialog = nullptr;
};
