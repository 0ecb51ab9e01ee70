// The right-click menu: its items as the menu hook sees them, the split of entry paths, and
// what each choice does.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "menu_fixture.h"
#include "platform/base/codepage.h"
#include "platform/base/restrict_alarm.h"
#include "tests/support/test_files.h"

namespace test = vex::ui::test;

namespace {

// The dispatch id the recorded (DISPID, LONG) event pairs carry for the ContextMenu event.
constexpr DISPID kContextMenuEvent = 7;
// The built-in items always open the menu with no separator. Container entries follow after a "-".
const std::string kBuiltIns = "Ausschnitt verschieben#10001,Ausschnitt zoomen#10002,Formatfüllend zeichnen#10003";

struct Definition {
  const char* text;
  LONG id;
  BOOL enabled;
  BOOL checked;
};

}  // namespace

// The cases show the rules. Entries are sorted by id, so C#3 and A#1 show as A#1,C#3, and -5 comes
// before 0x7FFFFFFF. '~' marks a disabled entry. A redefined id replaces the earlier entry. Only
// two path levels are kept, so A\B\C shows as A{B#8}. Empty text shows as '-', and two in a row
// collapse to one.
TEST_F(MenuTest, ContainerEntriesFollowTheBuiltInsInKeyOrder) {
  struct Case {
    const char* name;
    std::vector<Definition> definitions;
    bool deleteDrawing;
    std::string after;  // what follows the built-ins
  };
  const Case cases[] = {
      {"nothing", {}, false, ""},
      {"ascending ids", {{"C", 3, TRUE, FALSE}, {"A", 1, TRUE, FALSE}}, false, ",-,A#1,C#3"},
      {"submenu", {{"Export\\DXF", 5, TRUE, FALSE}, {"Export\\PDF", 6, TRUE, TRUE}}, false,
       ",-,Export{DXF#5,PDF#6+}"},
      {"disabled", {{"B", 7, FALSE, FALSE}}, false, ",-,B#7~"},
      {"separator before an equal id",
       {{"101", 101, TRUE, FALSE}, {"102", 102, TRUE, FALSE}, {"", 2048, TRUE, FALSE}, {"103", 103, TRUE, FALSE}},
       false, ",-,101#101,102#102,-,103#103"},
      {"separators collapse",
       {{"101", 101, TRUE, FALSE}, {"102", 102, TRUE, FALSE}, {"", 2048, TRUE, FALSE}, {"", 2048, TRUE, FALSE}},
       false, ",-,101#101,102#102,-"},
      {"two levels only", {{"A\\B\\C", 8, TRUE, FALSE}}, false, ",-,A{B#8}"},
      {"extreme ids", {{"max", 0x7FFFFFFF, TRUE, FALSE}, {"neg", -5, TRUE, FALSE}}, false,
       ",-,neg#-5,max#2147483647"},
      {"redefined id", {{"alt", 4, TRUE, TRUE}, {"neu", 4, FALSE, FALSE}}, false, ",-,neu#4~"},
      {"cleared by DeleteDrawing", {{"A", 1, TRUE, FALSE}, {"", 2048, TRUE, FALSE}}, true, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case ends with DeleteDrawing, which clears the definitions (the last case proves it),
    // so no case's entries leak into the next.
    for (const Definition& d : c.definitions) ctrl.DefineContextMenu(d.text, d.id, d.enabled, d.checked);
    if (c.deleteDrawing) ctrl.DeleteDrawing();
    MenuAnswer answer;
    RightClick();
    EXPECT_EQ(answer.shown, std::vector<std::string>{kBuiltIns + c.after});
    ctrl.DeleteDrawing();
  }
}

// The menu is built at each click. The first click shows the script item 10004 because scripting
// is on, and '+' on pan. The second click drops the script item and marks zoom.
TEST_F(MenuTest, RecordingAndModesShowInTheBuiltIns) {
  ctrl.EnableScripting(TRUE);
  ctrl.m_bPanMode = TRUE;
  MenuAnswer answer;
  RightClick();
  ctrl.m_bPanMode = FALSE;
  ctrl.m_bZoomMode = TRUE;
  ctrl.EnableScripting(FALSE);
  RightClick();
  EXPECT_EQ(answer.shown,
            (std::vector<std::string>{"Ausschnitt verschieben#10001+,Ausschnitt zoomen#10002,Formatfüllend "
                                      "zeichnen#10003,Als Script speichern#10004",
                                      "Ausschnitt verschieben#10001,Ausschnitt zoomen#10002+,Formatfüllend "
                                      "zeichnen#10003"}));
}

// Once pan and zoom are disabled, a right click opens no menu and fires no event, even with a
// container entry defined.
TEST_F(MenuTest, WithoutPanAndZoomNoMenuOpens) {
  ctrl.DefineContextMenu("A", 1, TRUE, FALSE);
  ctrl.EnablePanZoom(FALSE);
  MenuAnswer answer(Choose(1));
  RightClick();
  EXPECT_TRUE(answer.shown.empty());
  EXPECT_TRUE(events.empty());
}

// While the menu is open, the standard cross replaces the pan mode's cursor, and the menu-open
// flag is reset once it closes.
TEST_F(MenuTest, TheOpenMenuShowsTheStandardCursor) {
  ctrl.SetStandardCursor(1);
  ctrl.m_bPanMode = TRUE;
  HCURSOR during = nullptr;
  MenuAnswer answer([&](const MenuHookCall&) {
    during = test::CurrentCursor();
    return 0u;
  });
  RightClick();
  EXPECT_EQ(during, ::LoadCursor(nullptr, IDC_CROSS));
  EXPECT_FALSE(ctrl.m_bMenuOpen);
}

// The first part keeps its spaces, while later parts are trimmed. An empty middle part stays, a
// trailing separator adds no empty part, and empty text gives none.
TEST(SplitMenuPath, PartsAfterTheFirstAreTrimmedAndEmptyPartsStay) {
  struct Case {
    const char* text;
    std::vector<std::string> parts;
  };
  const Case cases[] = {
      {"Export\\DXF", {"Export", "DXF"}},
      {" Export \\ DXF ", {" Export ", "DXF"}},
      {"A\\\\B", {"A", "", "B"}},
      {"A\\ B \\C", {"A", "B ", "C"}},
      {"Ende\\", {"Ende"}},
      {"", {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string("[") + c.text + "]");
    CStringArray parts;
    // The preloaded "alt" must be gone afterwards, which shows the array is cleared before
    // splitting.
    parts.Add("alt");
    CVistral2DCtrl::SplitMenuPath(c.text, '\\', parts);
    std::vector<std::string> got;
    VEX_RESTRICT_ALARM_OFF
    for (int i = 0; i < parts.GetSize(); ++i) got.push_back("[" + std::string(parts[i].GetString()) + "]");
    VEX_RESTRICT_ALARM_ON
    std::vector<std::string> want;
    for (const std::string& p : c.parts) want.push_back("[" + p + "]");
    EXPECT_EQ(got, want);
  }
}

// Choice 0 (dismissed) and 43 (not in the menu) both fire ContextMenu 0. A container entry given
// the built-in id 10001 acts as the pan command: no event fires and pan mode turns on.
TEST_F(MenuTest, ContainerChoicesFireTheEventAndBuiltInIdsAct) {
  struct Case {
    const char* name;
    LONG defined;  // 0 for none
    LONG choice;
    std::vector<std::pair<DISPID, LONG>> events;
    BOOL panMode;
  };
  const Case cases[] = {
      {"dismissed", 0, 0, {{kContextMenuEvent, 0}}, FALSE},
      {"container entry", 42, 42, {{kContextMenuEvent, 42}}, FALSE},
      {"container entry with the pan id", 10001, 10001, {}, TRUE},
      {"an id not in the menu dismisses it", 0, 43, {{kContextMenuEvent, 0}}, FALSE},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    events.clear();
    ctrl.m_bPanMode = FALSE;
    if (c.defined != 0) ctrl.DefineContextMenu("Eintrag", c.defined, TRUE, FALSE);
    MenuAnswer answer(Choose(c.choice));
    RightClick();
    EXPECT_EQ(answer.shown.size(), 1u);
    EXPECT_EQ(events, c.events);
    EXPECT_EQ(ctrl.m_bPanMode, c.panMode);
    ctrl.DeleteDrawing();
  }
}

// Choosing 10001 toggles pan. The first choice turns pan on and zoom off, and a move then shows
// the four-way cursor. The second choice turns pan off.
TEST_F(MenuTest, PanAndZoomCommandsSwitchTheModes) {
  ctrl.m_bZoomMode = TRUE;
  {
    MenuAnswer answer(Choose(10001));
    RightClick();
  }
  EXPECT_TRUE(ctrl.m_bPanMode);
  EXPECT_FALSE(ctrl.m_bZoomMode);
  test::MoveTo(ctrl.m_hWnd, CPoint(90, 90));
  test::MoveTo(ctrl.m_hWnd, CPoint(91, 90));
  EXPECT_EQ(test::CurrentCursor(), ::LoadCursor(nullptr, IDC_SIZEALL));
  {
    MenuAnswer answer(Choose(10001));
    RightClick();
  }
  EXPECT_FALSE(ctrl.m_bPanMode);

  ctrl.m_bPanMode = TRUE;
  {
    MenuAnswer answer(Choose(10002));
    RightClick();
  }
  EXPECT_TRUE(ctrl.m_bZoomMode);
  EXPECT_FALSE(ctrl.m_bPanMode);
  EXPECT_TRUE(events.empty());
}

// Scripting starts after SetZoomArea(2, 2, 4, 3), so only the fit is recorded: a zero zoom area
// and a Redraw. Both modes and the explicit-zoom flag end cleared.
TEST_F(MenuTest, FitCommandDropsTheZoomAreaAsARecordedCall) {
  ctrl.SetZoomArea(2, 2, 4, 3);
  ctrl.m_bPanMode = TRUE;
  ctrl.EnableScripting(TRUE);
  MenuAnswer answer(Choose(10003));
  RightClick();
  EXPECT_FALSE(ctrl.m_bPanMode);
  EXPECT_FALSE(ctrl.m_bZoomMode);
  EXPECT_FALSE(ctrl.m_bZoomExplicit);
  EXPECT_EQ(Blocks(ctrl), (std::vector<std::string>{
                              "SetZoomArea\n\tminX=0.000000\n\tminY=0.000000\n\tmaxX=0.000000\n\tmaxY=0.000000\n\n",
                              "Redraw\n\n"}));
  EXPECT_TRUE(events.empty());
}

TEST_F(MenuTest, ScriptCommandSavesTheRecordedCallsInTheCurrentFolder) {
  ctrl.EnableScripting(TRUE);
  ctrl.DrawLine(1, 2, 3, 4);
  ctrl.Redraw();
  // The expected text is taken before the click, so the saved file must hold exactly the blocks
  // recorded up to then.
  std::string expected;
  for (const std::string& block : Blocks(ctrl)) expected += block;
  {
    InFolder here(root());
    MenuAnswer answer(Choose(10004));
    RightClick();
  }
  EXPECT_EQ(ReadBytes(root() + "/test.script.txt"), expected);
  EXPECT_TRUE(events.empty());
}

// A container entry with id 10005 writes test.dxf in the current folder. Unlike id 42, it fires no
// event.
TEST_F(MenuTest, ContainerEntry10005WritesTheDrawingAsDxf) {
  ctrl.DefineContextMenu("DXF", 10005, TRUE, FALSE);
  {
    InFolder here(root());
    MenuAnswer answer(Choose(10005));
    RightClick();
  }
  EXPECT_NE(ReadBytes(root() + "/test.dxf").find("LINE"), std::string::npos);
  EXPECT_TRUE(events.empty());
}
