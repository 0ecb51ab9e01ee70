/*
 * Checks that CMenuCreator turns backslash paths into nested popup menus in the order added and
 * that TrackMenu returns the chosen command. A hook replaces the real tracking: it renders the
 * popup with MenuText, keeps the handle and flags, and answers with the row's choice. Rows show
 * that a repeated path keeps its first id, a path below an item turns that item into a submenu, an
 * empty path adds nothing, and a separator shows no text.
 */
#include "common/MenuCreator.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "menu_text.h"
#include "platform/ui/test_api.h"

namespace {

struct Added {
  const char* path;
  UINT id;
  BOOL separator;
  BOOL checked;
};

struct MenuCase {
  std::vector<Added> added;
  const char* menu;
  UINT choice;
  UINT result;
};

TEST(MenuCreator, PathsBecomeSubmenusInTheOrderTheyCame) {
  const MenuCase cases[] = {
      {{{"Variablen\\Profil\\h", 1, FALSE, FALSE}, {"Variablen\\Profil\\b", 2, FALSE, FALSE}},
       "Variablen{Profil{h=1,b=2}}", 2, 2},
      {{{"a", 5, FALSE, FALSE}, {"a", 6, FALSE, FALSE}}, "a=5", 5, 5},
      {{{"a", 5, FALSE, FALSE}, {"a\\b", 6, FALSE, FALSE}}, "a{b=6}", 6, 6},
      {{{"x", 3, TRUE, FALSE}, {"y", 4, FALSE, TRUE}}, "-,y=4*", 4, 4},
      {{{"b", 2, FALSE, FALSE}, {"a\\c", 7, FALSE, FALSE}, {"", 8, FALSE, FALSE}, {"a\\d", 9, FALSE, FALSE}},
       "b=2,a{c=7,d=9}", 0, 0},
      {{{"Profil\\Höhe\t(h=1 cm)", 11, FALSE, FALSE}}, "Profil{Höhe\t(h=1 cm)=11}", 11, 11},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.menu);
    vex::ui::test::ResetDesktop();
    CWnd owner;
    ASSERT_TRUE(owner.CreateEx(0, nullptr, "owner", WS_POPUP | WS_VISIBLE, CRect(0, 0, 200, 200),
                               nullptr, 0));
    CMenuCreator creator;
    for (const auto& item : c.added) creator.AddItem(item.path, item.id, item.separator, item.checked);
    std::string shown;
    HMENU tracked = nullptr;
    UINT flags = 0;
    // The hook stands in for the user: its return value is what TrackMenu must pass back.
    const MenuHook previous = SetMenuHook([&](const MenuHookCall& call) -> UINT {
      shown = MenuText(call.menu);
      tracked = call.menu;
      flags = call.flags;
      return c.choice;
    });
    EXPECT_EQ(creator.TrackMenu(40, 50, &owner), c.result);
    // The previous hook goes back before the checks, so later rows and tests track through it.
    SetMenuHook(previous);
    EXPECT_EQ(shown, c.menu);
    EXPECT_EQ(flags, static_cast<UINT>(TPM_NONOTIFY | TPM_RETURNCMD));
    // The menu built for tracking must be destroyed by the time TrackMenu returns.
    EXPECT_FALSE(IsMenu(tracked));
  }
  vex::ui::test::ResetDesktop();
}

TEST(MenuCreator, RemoveAllEmptiesTheTree) {
  CMenuCreator creator;
  EXPECT_TRUE(creator.IsEmpty());
  creator.AddItem("a\\b", 1, FALSE, FALSE);
  EXPECT_FALSE(creator.IsEmpty());
  creator.RemoveAll();
  EXPECT_TRUE(creator.IsEmpty());
  // An empty tree still yields a valid menu with no items, which the caller destroys.
  HMENU menu = creator.BuildMenu({});
  EXPECT_EQ(GetMenuItemCount(menu), 0);
  DestroyMenu(menu);
}

}  // namespace
