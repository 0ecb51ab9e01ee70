// Popup menus: building, state, the menu hook, commands to the owner, the system menu.
#include <gtest/gtest.h>

#include "ui_fixture.h"

using Log = std::vector<std::string>;
using vex::ui::test::MenuScript;

namespace {

class MenuTest : public UiTest {
 protected:
  void SetUp() override {
    UiTest::SetUp();
    ASSERT_TRUE(m_owner.CreateTop(CRect(0, 0, 300, 200)));
    PumpWaitingMessages();
    m_log.clear();
  }

  // "Zoom" (101), separator, "Export" with "DXF" (102) and "PDF" (103, checked), "Aus" (104,
  // greyed).
  void Build(CMenu& menu) {
    ASSERT_TRUE(menu.CreatePopupMenu());
    CMenu sub;
    ASSERT_TRUE(sub.CreatePopupMenu());
    sub.AppendMenu(MF_STRING, 102, "DXF");
    sub.AppendMenu(MF_STRING | MF_CHECKED, 103, "PDF");
    menu.AppendMenu(MF_STRING, 101, "&Zoom");
    menu.AppendMenu(MF_SEPARATOR);
    menu.AppendMenu(MF_POPUP, reinterpret_cast<UINT_PTR>(sub.Detach()), "Export");
    menu.AppendMenu(MF_STRING | MF_GRAYED, 104, "Aus");
  }

  Log m_log;
  LoggingWnd m_owner{&m_log};
};

TEST_F(MenuTest, MenuKeepsItsItemsAndStates) {
  CMenu menu;
  Build(menu);
  EXPECT_EQ(menu.GetMenuItemCount(), 4u);
  EXPECT_EQ(menu.GetMenuItemID(0), 101u);
  EXPECT_EQ(menu.GetMenuItemID(2), static_cast<UINT>(-1));
  CString text;
  menu.GetMenuString(2, text, MF_BYPOSITION);
  EXPECT_EQ(text, "Export");
  CMenu* sub = menu.GetSubMenu(2);
  ASSERT_NE(sub, nullptr);
  EXPECT_EQ(sub->GetMenuState(103, MF_BYCOMMAND) & MF_CHECKED, static_cast<UINT>(MF_CHECKED));
  // By command, items are found in submenus too.
  EXPECT_EQ(menu.CheckMenuItem(103, MF_BYCOMMAND | MF_UNCHECKED), static_cast<UINT>(MF_CHECKED));
  EXPECT_EQ(sub->GetMenuState(103, MF_BYCOMMAND) & MF_CHECKED, 0u);
  EXPECT_EQ(menu.EnableMenuItem(104, MF_ENABLED), static_cast<UINT>(MF_GRAYED));
  EXPECT_EQ(menu.CheckMenuItem(999, MF_CHECKED), static_cast<UINT>(-1));
  EXPECT_EQ(FindMenuItemByText(menu, "Export\\PDF"), 103u);
  EXPECT_EQ(FindMenuItemByText(menu, "PDF"), 103u);
  EXPECT_EQ(FindMenuItemByText(menu, "Zoom"), 101u);
  EXPECT_EQ(FindMenuItemByText(menu, "Export\\Zoom"), 0u);
}

TEST_F(MenuTest, HookChoiceGoesToTheOwnerAsCommand) {
  CMenu menu;
  Build(menu);
  MenuScript script;
  script.Choose("Export\\DXF");
  EXPECT_TRUE(menu.TrackPopupMenu(TPM_LEFTALIGN, 10, 10, &m_owner));
  EXPECT_TRUE(Only(m_log, {"command"}).empty());  // posted: it arrives with the pump
  PumpWaitingMessages();
  EXPECT_EQ(Only(m_log, {"command"}), Log({"command102"}));
}

TEST_F(MenuTest, ReturnCommandGivesTheIdInsteadOfSendingIt) {
  CMenu menu;
  Build(menu);
  MenuScript script;
  script.Choose("PDF");
  script.Choose("Aus");  // greyed: a person cannot choose it
  script.Dismiss();
  EXPECT_EQ(menu.TrackPopupMenu(TPM_RETURNCMD | TPM_NONOTIFY, 0, 0, &m_owner), 103);
  EXPECT_EQ(menu.TrackPopupMenu(TPM_RETURNCMD, 0, 0, &m_owner), 0);
  EXPECT_EQ(menu.TrackPopupMenu(TPM_RETURNCMD, 0, 0, &m_owner), 0);
  PumpWaitingMessages();
  EXPECT_TRUE(Only(m_log, {"command"}).empty());
  EXPECT_EQ(script.Shown().size(), 3u);
}

TEST_F(MenuTest, WithoutAHookTheMenuIsDismissed) {
  CMenu menu;
  Build(menu);
  EXPECT_FALSE(menu.TrackPopupMenu(0, 0, 0, &m_owner));
  EXPECT_EQ(menu.TrackPopupMenu(TPM_RETURNCMD, 0, 0, &m_owner), 0);
}

TEST_F(MenuTest, DestroyingAMenuTakesItsSubmenusAndHandlesGoStale) {
  HMENU outer = CreatePopupMenu();
  HMENU inner = CreatePopupMenu();
  AppendMenu(outer, MF_POPUP, reinterpret_cast<UINT_PTR>(inner), "Sub");
  EXPECT_TRUE(DestroyMenu(outer));
  EXPECT_FALSE(IsMenu(inner));
  SetLastError(0);
  EXPECT_EQ(GetMenuItemCount(outer), -1);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_MENU_HANDLE));
  EXPECT_FALSE(DestroyMenu(outer));
}

// The about item of a dialog's system menu, as the material editor adds it.
class AboutWnd : public CWnd {
 public:
  std::vector<UINT> commands;

 protected:
  afx_msg void OnSysCommand(UINT id, LPARAM lParam) {
    commands.push_back(id);
    CWnd::OnSysCommand(id, lParam);
  }
  DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(AboutWnd, CWnd)
  ON_WM_SYSCOMMAND()
END_MESSAGE_MAP()

// A window that answers F1 and remembers whose help was asked for.
class HelpWnd : public CWnd {
 public:
  std::vector<HWND> askedFor;

 protected:
  afx_msg BOOL OnHelpInfo(HELPINFO* info) {
    askedFor.push_back(static_cast<HWND>(info->hItemHandle));
    return TRUE;
  }
  DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(HelpWnd, CWnd)
  ON_WM_HELPINFO()
END_MESSAGE_MAP()

TEST_F(MenuTest, SystemMenuItemArrivesAsSystemCommand) {
  AboutWnd window;
  ASSERT_TRUE(window.CreateEx(0, nullptr, "Info", WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_VISIBLE,
                              CRect(100, 100, 300, 200), nullptr, 0));
  CMenu* system = window.GetSystemMenu(FALSE);
  ASSERT_NE(system, nullptr);
  CString last;
  system->GetMenuString(system->GetMenuItemCount() - 1, last, MF_BYPOSITION);
  EXPECT_EQ(last, "&Schließen\tAlt+F4");
  system->AppendMenu(MF_SEPARATOR);
  system->AppendMenu(MF_STRING, 16, "Inf&o über Quarnel...");

  MenuScript script;
  script.Choose("Info über Quarnel...");
  // The icon at the left of the caption opens the system menu.
  CRect frame;
  window.GetWindowRect(&frame);
  CPoint icon(frame.left + 8, frame.top + 10);
  window.ScreenToClient(&icon);
  vex::ui::test::ClickAt(window, icon);
  EXPECT_EQ(window.commands, std::vector<UINT>({16u}));

  // The close box sends SC_CLOSE, whose default closes the window.
  CPoint closeBox(frame.right - 10, frame.top + 10);
  window.ScreenToClient(&closeBox);
  vex::ui::test::ClickAt(window, closeBox);
  EXPECT_EQ(window.commands, std::vector<UINT>({16u, static_cast<UINT>(SC_CLOSE)}));
  EXPECT_EQ(window.m_hWnd, nullptr);
}

// Alt+Space opens the system menu from the keyboard wherever the focus is; the choice comes as
// WM_SYSCOMMAND, as from a click on the caption's icon.
TEST_F(MenuTest, AltSpaceOpensTheSystemMenuFromAChildWithTheFocus) {
  AboutWnd window;
  ASSERT_TRUE(window.CreateEx(0, nullptr, "Info", WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_VISIBLE,
                              CRect(100, 100, 300, 200), nullptr, 0));
  CEdit edit;
  ASSERT_TRUE(edit.Create(WS_CHILD | WS_VISIBLE | WS_BORDER, CRect(10, 10, 100, 30), &window, 5));
  edit.SetFocus();
  window.GetSystemMenu(FALSE)->AppendMenu(MF_STRING, 16, "Inf&o über Quarnel...");

  MenuScript script;
  script.Choose("Info über Quarnel...");
  vex::ui::test::PressKey(VK_SPACE, {VK_MENU});
  ASSERT_EQ(script.Shown().size(), 1u);
  EXPECT_EQ(script.Shown()[0], ::GetSystemMenu(window, FALSE));
  EXPECT_EQ(window.commands, std::vector<UINT>({static_cast<UINT>(SC_KEYMENU), 16u}));
  EXPECT_TRUE(edit.GetWindowTextLength() == 0) << "the space must not reach the edit";

  // A plain space is typed, and Alt with another key opens nothing.
  script.Dismiss();
  vex::ui::test::PressKey('X', {VK_MENU});
  vex::ui::test::PressKey(VK_SPACE);
  EXPECT_EQ(script.Shown().size(), 1u);
  CString text;
  edit.GetWindowText(text);
  EXPECT_EQ(text, " ");
}

// F1 asks the focus window for help; a window that gives none passes the question to its
// parent, and a top-level window to its owner.
TEST_F(MenuTest, F1AsksForHelpUpTheParentsUntilOneAnswers) {
  HelpWnd owner;
  ASSERT_TRUE(owner.CreateEx(0, nullptr, "Owner", WS_POPUP | WS_VISIBLE, CRect(0, 0, 50, 50),
                             nullptr, 0));
  CWnd popup;
  ASSERT_TRUE(popup.CreateEx(0, nullptr, "Popup", WS_POPUP | WS_CAPTION | WS_VISIBLE,
                             CRect(100, 100, 300, 200), &owner, 0));
  CEdit edit;
  ASSERT_TRUE(edit.Create(WS_CHILD | WS_VISIBLE | WS_BORDER, CRect(10, 10, 100, 30), &popup, 7));
  edit.SetFocus();
  vex::ui::test::PressKey(VK_F1);
  EXPECT_EQ(owner.askedFor, std::vector<HWND>({edit.m_hWnd}));
  CString text;
  edit.GetWindowText(text);
  EXPECT_TRUE(text.IsEmpty());
}

}  // namespace

