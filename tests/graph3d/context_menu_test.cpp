// The 3D control's context menu: what a right click offers for the entries the container
// defined, path splitting, and what each choice does.
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "graph3d/Vistral3DCtrl.h"
#include "graph3d/Vistral3DIds.h"
#include "platform/base/codepage.h"
#include "platform/base/restrict_alarm.h"
#include "platform/ole/event_sink.h"
#include "platform/ui/afxwin.h"
#include "platform/ui/test_api.h"
#include "tests/support/temp_env.h"

namespace {

using vex::ui::test::ClickAt;
using vex::ui::test::MouseButton;

// One line per item: "text#id" with " C" when checked and " G" when greyed and disabled,
// "-" for a separator, "title{...}" for a submenu.
std::string Describe(HMENU menu) {
  std::string out;
  for (int i = 0; i < GetMenuItemCount(menu); ++i) {
    if (i > 0) out += ", ";
    // Reads the state by position first, because separators carry no text or id and are written as
    // "-" before any string is fetched.
    const UINT state = GetMenuState(menu, static_cast<UINT>(i), MF_BYPOSITION);
    if ((state & MF_SEPARATOR) != 0) {
      out += "-";
      continue;
    }
    char text[256] = {};
    GetMenuString(menu, static_cast<UINT>(i), text, sizeof text, MF_BYPOSITION);
    out += text;
    // An item with a submenu is written as its title and the submenu's items in braces, with no
    // id; only leaf items get "#id".
    if ((state & MF_POPUP) != 0) {
      VEX_RESTRICT_ALARM_OFF
      out += "{" + Describe(GetSubMenu(menu, i)) + "}";
      VEX_RESTRICT_ALARM_ON
      continue;
    }
    VEX_RESTRICT_ALARM_OFF
    out += "#" + std::to_string(static_cast<int>(GetMenuItemID(menu, i)));
    VEX_RESTRICT_ALARM_ON
    if ((state & MF_CHECKED) != 0) out += " C";
    // " G" needs both the greyed and the disabled bits set; an item with only one of them gets no
    // mark.
    if ((state & (MF_GRAYED | MF_DISABLED)) == (MF_GRAYED | MF_DISABLED)) out += " G";
  }
  return out;
}

// The built-in entries and their separator as shown in input mode 0, where the rotate entry
// carries the check; in mode 2 the check moves to the zoom entry.
const std::string kBuiltIns =
    "Ansicht drehen (3D-Orbit)#10001 C, Ansicht zoomen#10002, Ansicht verschieben#10003, -, "
    "Bild speichern unter...#10004";

// One call to DefineContextMenu. Entries are enabled and unchecked unless given otherwise; empty
// text with id 2048 yields a separator, as the cases below show.
struct Entry {
  const char* text;
  LONG id;
  BOOL enabled = TRUE;
  BOOL checked = FALSE;
};

// A top-level control window with its events recorded and the menu hook answering.
class MenuTest : public TempEnvTest {
 protected:
  void SetUp() override {
    vex::ui::test::ResetDesktop();
    ASSERT_TRUE(ctrl.CreateControl(nullptr, CRect(0, 0, 200, 150), 1));
    // Only the context menu event is recorded, as its first argument. That is the chosen id, or 0
    // when nothing usable was picked.
    sink.Connect(ctrl.GetIDispatch(FALSE), [this](DISPID id, const DISPPARAMS* params) {
      if (id == vistral3d::kContextMenu) events.push_back(params->rgvarg[0].lVal);
      return S_OK;
    });
  }
  void TearDown() override {
    sink.Disconnect();
    ctrl.DestroyWindow();
    vex::ui::test::ResetDesktop();
  }
  void Define(const std::vector<Entry>& entries) {
    for (const Entry& e : entries) ctrl.DefineContextMenu(e.text, e.id, e.enabled, e.checked);
  }
  // Right-clicks the control; the hook sees the menu, returns choose and records what it saw.
  std::string RightClick(UINT choose = 0) {
    std::string seen;
    BOOL openWhileShown = FALSE;
    // The hook stands in for the user. It captures the menu while it is shown and returns choose
    // as the picked id, where 0 means dismissed. The earlier hook is put back after the click.
    MenuHook previous = SetMenuHook([&](const MenuHookCall& call) {
      seen = Describe(call.menu);
      // The open flag has to be set while the menu is up and cleared once the click has been
      // handled, as checked after the click.
      openWhileShown = ctrl.m_bMenuOpen;
      EXPECT_EQ(call.owner, ctrl.m_hWnd);
      return choose;
    });
    // (50, 40) lies inside the 200 by 150 control created in SetUp.
    ClickAt(ctrl.m_hWnd, CPoint(50, 40), MouseButton::Right);
    SetMenuHook(previous);
    EXPECT_TRUE(openWhileShown);
    EXPECT_FALSE(ctrl.m_bMenuOpen);
    return seen;
  }

  CVistral3DCtrl ctrl;
  CEventSinkConnection sink;
  std::vector<long> events;
};

struct MenuCase {
  const char* name;
  std::vector<Entry> entries;
  LONG mode;
  std::string expected;  // after the built-ins and their separator
};

TEST_F(MenuTest, OffersTheBuiltInsAndTheContainersEntries) {
  const std::string zoomChecked =
      "Ansicht drehen (3D-Orbit)#10001, Ansicht zoomen#10002 C, Ansicht verschieben#10003, -, "
      "Bild speichern unter...#10004";
  const MenuCase cases[] = {
      {"built-ins only", {}, 0, ""},
      {"ascending ids", {{"Drei", 300}, {"Eins", 100}, {"Zwei", 200}}, 0,
       "Eins#100, Zwei#200, Drei#300"},
      {"separator after the highest id", {{"a", 100}, {"b", 101}, {"", 2048}, {"c", 103}}, 0,
       "a#100, b#101, -, c#103"},
      {"a later entry replaces the separator", {{"a", 100}, {"b", 101}, {"", 2048}, {"c", 102}},
       0, "a#100, b#101, c#102"},
      {"two separators end as one", {{"a", 100}, {"", 2048}, {"", 2048}, {"b", 200}}, 0,
       "a#100, -, b#200"},
      {"one submenu per title",
       {{"Last\\Eigengewicht", 100}, {"Last\\Verkehr", 101, TRUE, TRUE}}, 0,
       "Last{Eigengewicht#100, Verkehr#101 C}"},
      {"a title coming back starts a new submenu", {{"A\\x", 1}, {"B\\y", 2}, {"A\\z", 3}}, 0,
       "A{x#1}, B{y#2}, A{z#3}"},
      {"parts after the second are ignored", {{"A\\x\\y", 1}}, 0, "A{x#1}"},
      {"a trailing backslash gives one part, a plain item", {{"A\\", 1}}, 0, "A\\#1"},
      {"plain items around a submenu", {{"a", 1}, {"S\\b", 2}, {"c", 3}}, 0,
       "a#1, S{b#2}, c#3"},
      {"disabled is greyed", {{"Aus", 100, FALSE}, {"S\\aus", 101, FALSE}}, 0,
       "Aus#100 G, S{aus#101 G}"},
      {"any id order, huge and negative", {{"gross", 1000000000}, {"negativ", -5}}, 0,
       "negativ#-5, gross#1000000000"},
      {"zoom mode checks its entry", {}, 2, ""},
  };
  for (const MenuCase& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case starts from no container entries, because DeleteGraphic drops every defined entry,
    // as DeleteGraphicLeavesOnlyTheBuiltIns shows.
    ctrl.DeleteGraphic(FALSE, FALSE, FALSE);
    ctrl.SetInputMode(c.mode);
    Define(c.entries);
    const std::string builtIns = c.mode == 2 ? zoomChecked : kBuiltIns;
    // Container entries follow the built-ins after one separator, and only when there are any. For
    // example, "ascending ids" expects kBuiltIns + ", -, Eins#100, Zwei#200, Drei#300".
    EXPECT_EQ(RightClick(), c.expected.empty() ? builtIns : builtIns + ", -, " + c.expected);
  }
}

TEST_F(MenuTest, DeleteGraphicLeavesOnlyTheBuiltIns) {
  Define({{"a", 100}, {"S\\b", 101}});
  ctrl.DeleteGraphic(FALSE, FALSE, FALSE);
  // Besides the menu, the control's list of defined entries must be empty.
  EXPECT_EQ(ctrl.GetContextMenuEntries().GetCount(), 0);
  EXPECT_EQ(RightClick(), kBuiltIns);
}

TEST_F(MenuTest, ChoicesSwitchModesOrGoToTheContainer) {
  Define({{"Eintrag", 100}, {"Aus", 101, FALSE}});
  struct Choice {
    const char* name;
    UINT chosen;
    LONG mode;
    std::vector<long> events;
  };
  // Every choice starts in mode 3. The built-ins change the mode without an event. Dismissing, or
  // picking the disabled 101, fires event 0, while an enabled container entry fires its own id and
  // leaves the mode alone.
  const Choice choices[] = {
      {"dismissed", 0, 3, {0}},
      {"zoom", 10002, 2, {}},
      {"pan", 10003, 1, {}},
      {"rotate", 10001, 0, {}},
      {"container entry", 100, 3, {100}},
      {"a disabled entry cannot be chosen", 101, 3, {0}},
  };
  for (const Choice& c : choices) {
    SCOPED_TRACE(c.name);
    ctrl.SetInputMode(3);
    events.clear();
    RightClick(c.chosen);
    EXPECT_EQ(ctrl.GetInputMode(), c.mode);
    EXPECT_EQ(events, c.events);
  }
}

TEST_F(MenuTest, BuiltInTextsPassThroughTheCatalogue) {
  const std::string catalogue = root() + "/catalogue.txt";
  // Five tab-separated fields whose last is the shown text. Only the zoom entry is listed, so the
  // pan entry must keep its German text.
  std::ofstream(catalogue) << "VEX Eingabe\tvistral\tvistral3d\tAnsicht zoomen\tZoom view\n";
  setenv("VEX_PARLANCE_CATALOGUE", catalogue.c_str(), 1);
  const std::string seen = RightClick();
  // Unset again so that later tests see the untranslated built-ins.
  unsetenv("VEX_PARLANCE_CATALOGUE");
  EXPECT_NE(seen.find("Zoom view#10002"), std::string::npos) << seen;
  EXPECT_NE(seen.find("Ansicht verschieben#10003"), std::string::npos) << seen;
}

// The open menu with a submenu, as a person sees it, kept for a look.
TEST_F(MenuTest, SavesAPictureOfTheOpenMenu) {
  Define({{"Ergebnisse", 10}, {"", 2048}, {"Last\\Eigengewicht", 100},
          {"Last\\Verkehr", 101, TRUE, TRUE}});
  const std::string path = "graph3d_context_menu.png";
  BOOL saved = FALSE;
  MenuHook previous = SetMenuHook([&](const MenuHookCall& call) {
    // call.window is the shown menu's window, so the picture holds the menu and not the control.
    saved = vex::ui::test::SaveWindowAsPng(call.window, PathFromLinux(path));
    // Returning 0 dismisses the menu after the picture is taken.
    return 0u;
  });
  ClickAt(ctrl.m_hWnd, CPoint(20, 20), MouseButton::Right);
  SetMenuHook(previous);
  EXPECT_TRUE(saved);
}

struct SplitCase {
  const char* text;
  std::vector<std::string> parts;
};

TEST(SplitMenuPath, CutsAtEachSeparatorAndTrimsWhatFollows) {
  const SplitCase cases[] = {
      {" A\\ B \\C", {" A", "B ", "C"}},
      {"A\\\\B", {"A", "", "B"}},
      {"", {}},
      {"A\\", {"A"}},
      {"ohne", {"ohne"}},
      {"A\\  ", {"A"}},
  };
  for (const SplitCase& c : cases) {
    SCOPED_TRACE(c.text);
    CStringArray parts;
    // The stale "old" entry makes the exact comparison prove that SplitMenuPath empties the array
    // first.
    parts.Add("old");
    CVistral3DCtrl::SplitMenuPath(c.text, '\\', parts);
    std::vector<std::string> got;
    for (int i = 0; i < parts.GetSize(); ++i) got.emplace_back(parts[i].GetString());
    EXPECT_EQ(got, c.parts);
  }
}

}  // namespace
