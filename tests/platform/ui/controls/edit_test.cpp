/*
 * Checks the edit control as a user meets it: typed keys, selection by Shift and arrows, Backspace
 * and Delete, the text limit, number-only, read-only and password styles, clipboard commands,
 * undo, multi-line lines, the scroll bar and wheel, and tab stops as seen in what it draws. Most
 * tests build one edit under a NotifyLog parent through EditTest::Make and count the EN_CHANGE
 * entries the parent logged; the others build their own windows. DrawnAt paints an edit into a
 * recording device context and reads back where each piece of text went.
 */
#include <map>

#include "controls_fixture.h"
#include "platform/gdi/recording.h"

using namespace vex::ui::test;

namespace {

// Id under which the parent logs this edit's notifications.
constexpr int kEditId = 101;

class EditTest : public ControlsTest {
 protected:
  void Make(DWORD style) {
    ASSERT_TRUE(parent.CreateTop());
    ASSERT_TRUE(edit.Create(WS_CHILD | WS_VISIBLE | WS_TABSTOP | style, CRect(10, 10, 210, 32),
                            &parent, kEditId));
    // The click gives the edit the focus so TypeText and PressKey reach it; clearing the log
    // afterwards keeps the notifications of creation and click out of the counts.
    Click(edit);
    parent.log.clear();
  }
  int Changes() const {
    int count = 0;
    // Entries from Of have the id prefix removed, so each is the bare notification code compared
    // as text.
    for (const std::string& entry : parent.Of(kEditId)) count += entry == std::to_string(EN_CHANGE);
    return count;
  }
  NotifyLog parent;
  CEdit edit;
};

TEST_F(EditTest, TypingInsertsAtTheCaretWithOneChangePerCharacter) {
  Make(ES_AUTOHSCROLL);
  TypeText("Stahl");
  EXPECT_EQ(ControlText(edit), "Stahl");
  // Five characters give five EN_CHANGE entries, one per key.
  EXPECT_EQ(Changes(), 5);
  PressKey(VK_HOME);
  TypeText("S");
  EXPECT_EQ(ControlText(edit), "SStahl");
  EXPECT_TRUE(edit.GetModify());
}

TEST_F(EditTest, ShiftArrowsSelectAndTypingReplacesTheSelection) {
  Make(ES_AUTOHSCROLL);
  TypeText("Beton C20");
  // Two Shift+Left from the end of the nine-character text select its last two characters, 7 to 9,
  // the 20.
  PressKey(VK_LEFT, {VK_SHIFT});
  PressKey(VK_LEFT, {VK_SHIFT});
  int start = -1;
  int end = -1;
  edit.GetSel(start, end);
  EXPECT_EQ(start, 7);
  EXPECT_EQ(end, 9);
  TypeText("30");
  EXPECT_EQ(ControlText(edit), "Beton C30");
  PressKey(VK_HOME, {VK_SHIFT});
  edit.GetSel(start, end);
  EXPECT_EQ(start, 0);
  EXPECT_EQ(end, 9);
  // An arrow without Shift drops the selection.
  PressKey(VK_RIGHT);
  edit.GetSel(start, end);
  EXPECT_EQ(start, end);
}

TEST_F(EditTest, BackspaceAndDeleteRemoveOneCharacterOrTheSelection) {
  Make(ES_AUTOHSCROLL);
  TypeText("abcdef");
  PressKey(VK_BACK);
  EXPECT_EQ(ControlText(edit), "abcde");
  PressKey(VK_HOME);
  PressKey(VK_DELETE);
  EXPECT_EQ(ControlText(edit), "bcde");
  PressKey(VK_RIGHT, {VK_SHIFT});
  PressKey(VK_RIGHT, {VK_SHIFT});
  // The text is bcde here; two Shift+Right select bc and Backspace removes the whole selection,
  // leaving de.
  PressKey(VK_BACK);
  EXPECT_EQ(ControlText(edit), "de");
  // At the start Backspace has nothing to remove and reports no change.
  PressKey(VK_HOME);
  // Cleared so only the Backspace below is counted.
  parent.log.clear();
  PressKey(VK_BACK);
  EXPECT_EQ(ControlText(edit), "de");
  EXPECT_EQ(Changes(), 0);
}

TEST_F(EditTest, LimitTextStopsTypingAndReportsMaxText) {
  Make(ES_AUTOHSCROLL);
  edit.LimitText(4);
  TypeText("123456");
  EXPECT_EQ(ControlText(edit), "1234");
  // Six keys but only four characters fit, so four changes; the refused keys add an EN_MAXTEXT
  // entry instead.
  EXPECT_EQ(Changes(), 4);
  const auto entries = parent.Of(kEditId);
  EXPECT_NE(std::find(entries.begin(), entries.end(), std::to_string(EN_MAXTEXT)), entries.end());
  EXPECT_EQ(edit.GetLimitText(), 4u);
}

TEST_F(EditTest, NumberOnlyRefusesLettersAndReadOnlyRefusesEverything) {
  Make(ES_NUMBER);
  // ES_NUMBER keeps only the digits of 4a7,b1, giving 471.
  TypeText("4a7,b1");
  EXPECT_EQ(ControlText(edit), "471");
  edit.SetReadOnly(TRUE);
  TypeText("9");
  PressKey(VK_BACK);
  EXPECT_EQ(ControlText(edit), "471");
  EXPECT_NE(edit.GetStyle() & ES_READONLY, 0u);
}

TEST_F(EditTest, CutAndPasteGoThroughTheClipboardOfTheProcess) {
  Make(ES_AUTOHSCROLL);
  TypeText("Holz");
  // Ctrl+A selects all so Ctrl+X cuts the whole word; two pastes then give it twice.
  PressKey('A', {VK_CONTROL});
  PressKey('X', {VK_CONTROL});
  EXPECT_EQ(ControlText(edit), "");
  PressKey('V', {VK_CONTROL});
  PressKey('V', {VK_CONTROL});
  EXPECT_EQ(ControlText(edit), "HolzHolz");
  // Ctrl with a letter is a command, never a typed character.
  PressKey('C', {VK_CONTROL});
  EXPECT_EQ(ControlText(edit), "HolzHolz");
}

TEST_F(EditTest, PasswordShowsNothingToTheClipboard) {
  Make(ES_PASSWORD);
  // The control masks with '*' but still holds the real text, which is why the clipboard check
  // below is needed.
  EXPECT_EQ(edit.GetPasswordChar(), '*');
  TypeText("geheim");
  EXPECT_EQ(ControlText(edit), "geheim");
  PressKey('A', {VK_CONTROL});
  // The copy runs on a full selection, so if a password edit copied at all, the whole word would
  // reach the clipboard.
  edit.Copy();
  edit.SetSel(0, -1);
  edit.ReplaceSel("");
  edit.Paste();
  // Whatever the clipboard held before comes back, never the password.
  EXPECT_EQ(ControlText(edit).Find("geheim"), -1);
}

TEST_F(EditTest, SetWindowTextReportsAChangeAndResetsModifyAndSelection) {
  Make(ES_AUTOHSCROLL);
  TypeText("x");
  edit.SetWindowText("neu");
  // Two changes: one for the typed x and one for SetWindowText.
  EXPECT_EQ(Changes(), 2);
  EXPECT_FALSE(edit.GetModify());
  // GetSel() packs start and end into one value, so 0 means both are 0.
  EXPECT_EQ(edit.GetSel(), 0u);
}

TEST_F(EditTest, MultiLineEditKeepsLinesAndMovesBetweenThem) {
  Make(ES_MULTILINE | ES_WANTRETURN | ES_AUTOVSCROLL);
  // With ES_WANTRETURN each typed carriage return becomes a line break stored as a CR LF pair.
  TypeText("erste\rzweite\rdritte");
  EXPECT_EQ(ControlText(edit), "erste\r\nzweite\r\ndritte");
  EXPECT_EQ(edit.GetLineCount(), 3);
  EXPECT_EQ(edit.LineIndex(1), 7);
  EXPECT_EQ(edit.LineLength(7), 6);
  char line[16] = {};
  // GetLine returns the copied length and adds no terminator, hence the explicit length when
  // building the string.
  EXPECT_EQ(edit.GetLine(1, line, sizeof line), 6);
  EXPECT_EQ(std::string(line, 6), "zweite");
  // The caret sits at the end of the third line; Up takes it to the second and Home to its start,
  // so Backspace there removes the preceding line break.
  PressKey(VK_UP);
  PressKey(VK_HOME);
  EXPECT_EQ(edit.LineFromChar(), 1);
  PressKey(VK_BACK);  // joins the second line to the first
  EXPECT_EQ(edit.GetLineCount(), 2);
  EXPECT_EQ(ControlText(edit), "erstezweite\r\ndritte");
}

// A multi-line edit's own bar shows its lines, greyed while they fit, and scrolls it: the
// thumb dragged to the end shows the last line at the bottom, the wheel goes three lines a notch.
TEST_F(ControlsTest, MultiLineEditScrollsByItsBarAndTheWheel) {
  NotifyLog parent;
  ASSERT_TRUE(parent.CreateTop(CRect(100, 100, 500, 600)));
  CEdit edit;
  ASSERT_TRUE(edit.Create(WS_CHILD | WS_VISIBLE | WS_VSCROLL | ES_MULTILINE | ES_READONLY,
                          CRect(10, 10, 210, 310), &parent, kEditId));
  auto bar = [&] {
    // Fields start at -1 where possible, so one the call leaves unset fails the checks instead of
    // passing as zero.
    SCROLLINFO info{sizeof(SCROLLINFO), SIF_ALL, -1, -1, 0, -1, 0};
    edit.GetScrollInfo(SB_VERT, &info, SIF_ALL);
    return info;
  };
  edit.SetWindowText("eins\r\nzwei");
  EXPECT_NE(edit.GetStyle() & WS_VSCROLL, 0u);
  // Two lines give a range of 0 to 1 and a page of 2, so the page covers the whole range.
  EXPECT_EQ(bar().nMax, 1);
  EXPECT_EQ(bar().nPage, 2u);  // all of it: no thumb
  CString text;
  for (int i = 0; i < 100; ++i) text += CString("Zeile ") + std::to_string(i).c_str() + "\r\n";
  edit.SetWindowText(text);
  const int visible = static_cast<int>(bar().nPage);
  // A hundred lines each ending in a break make 101 lines, numbered 0 to 100.
  EXPECT_EQ(bar().nMax, 100);  // the empty line after the last line break counts
  // Less than half is shown, so the later wheel and track moves have room.
  ASSERT_LT(visible, 50);
  CRect client;
  edit.GetClientRect(&client);
  const int arrow = GetSystemMetrics(SM_CXVSCROLL);
  // The thumb, at the top, is grabbed just below the top arrow and dragged past the bottom of the
  // bar, which ends at the last possible first line, 101 minus a page.
  DragFromTo(edit, CPoint(client.right + arrow / 2, arrow + 2),
             CPoint(client.right + arrow / 2, client.bottom + 40), MouseButton::Left, 4);
  EXPECT_EQ(edit.GetFirstVisibleLine(), 101 - visible);
  EXPECT_EQ(bar().nPos, 101 - visible);
  // Two notches up at three lines each move back six lines.
  Wheel(edit, client.CenterPoint(), 2);
  EXPECT_EQ(edit.GetFirstVisibleLine(), 101 - visible - 6);
  EXPECT_EQ(bar().nPos, 101 - visible - 6);
  // A click into the track above the thumb, less than a page down, goes to the first line.
  Wheel(edit, client.CenterPoint(), 100);
  Wheel(edit, client.CenterPoint(), -1);
  ASSERT_EQ(edit.GetFirstVisibleLine(), 3);
  ClickAt(edit, CPoint(client.right + arrow / 2, arrow + 1));
  EXPECT_EQ(edit.GetFirstVisibleLine(), 0);
}

TEST_F(EditTest, UndoRestoresTheTextBeforeTheLastChange) {
  Make(ES_AUTOHSCROLL);
  TypeText("ab");
  // Undo here takes back only the last typed character, so ab becomes a.
  EXPECT_TRUE(edit.CanUndo());
  edit.Undo();
  EXPECT_EQ(ControlText(edit), "a");
}

}  // namespace

namespace {

// Where each piece of the line was drawn, by its text.
std::map<std::string, int> DrawnAt(HWND edit) {
  // WM_PRINTCLIENT makes the edit paint into this 300 by 100 recording DC, whose calls are then
  // read back as text.
  HDC dc = CreateRecordingDC(300, 100);
  SendMessage(edit, WM_PRINTCLIENT, reinterpret_cast<WPARAM>(dc), 0);
  std::map<std::string, int> at;
  for (const std::string& call : GdiRecordedCalls(dc)) {
    // Only TextOut calls carry text. Each is read as TextOut(x, ..., "text"): the number right
    // after the eight-character prefix is x, and the text lies between the first quote and the
    // last two characters, so a call ending in "a") keeps just a.
    if (call.rfind("TextOut(", 0) != 0) continue;
    const size_t quote = call.find('"');
    // A piece drawn twice keeps its last position.
    at[call.substr(quote + 1, call.size() - quote - 3)] = std::stoi(call.substr(8));
  }
  DeleteDC(dc);
  return at;
}

TEST_F(ControlsTest, MultiLineEditPlacesTextAtItsTabStops) {
  NotifyLog parent;
  ASSERT_TRUE(parent.CreateTop());
  CEdit edit;
  ASSERT_TRUE(edit.Create(WS_CHILD | WS_VISIBLE | ES_MULTILINE, CRect(0, 0, 300, 100), &parent, 1));
  edit.SetWindowText("\ta\tb");
  // By default a stop every 32 dialog units: "a" at the first, "b" at the second.
  std::map<std::string, int> at = DrawnAt(edit.m_hWnd);
  // With default stops a lands on the first stop and b on the second, so their distance is one
  // stop in pixels, and the margin is what lies left of the first stop.
  const int interval = at["b"] - at["a"];
  const int margin = at["a"] - interval;
  ASSERT_GT(interval, 0);

  EXPECT_TRUE(edit.SetTabStops(64));
  at = DrawnAt(edit.m_hWnd);
  // Stops every 64 units, twice the default: a at 2 and b at 4 default intervals from the margin.
  EXPECT_EQ(at["a"] - margin, 2 * interval);
  EXPECT_EQ(at["b"] - margin, 4 * interval);

  int stops[] = {16, 96};
  EXPECT_TRUE(edit.SetTabStops(2, stops));
  at = DrawnAt(edit.m_hWnd);
  // Stops at 16 and 96 units: half an interval and three intervals from the margin.
  EXPECT_EQ(at["a"] - margin, interval / 2);
  EXPECT_EQ(at["b"] - margin, 3 * interval);

  CEdit single;
  ASSERT_TRUE(single.Create(WS_CHILD | WS_VISIBLE, CRect(0, 0, 100, 20), &parent, 2));
  // Tab stops apply only to multi-line edits; the single-line edit reports failure.
  EXPECT_FALSE(single.SetTabStops(64));
}

}  // namespace
