// The system class "EDIT" (CEdit over it is in cedit.cpp): typing, selection with the mouse
// and Shift with the arrows, Backspace and Delete, limit text, read-only, password and
// number-only styles, clipboard within the process, one step of undo, and EN_UPDATE/EN_CHANGE
// per change.
// Lines of a multi-line edit end at "\r\n"; long lines are not wrapped. A multi-line edit with
// WS_VSCROLL keeps its bar on its lines and scrolls by it and by the wheel.
#include "platform/ui/edit.h"

#include <algorithm>
#include <cctype>
#include <string>
#include <vector>

#include "platform/gdi/gdi.h"
#include "platform/ui/control_support.h"
#include "platform/ui/presenter.h"
#include "platform/ui/scrollbar.h"

namespace vex::ui {
namespace {

// The length limit an edit starts with; EM_LIMITTEXT replaces it, and ReplaceSelection trims
// insertions so the text stays within it.
constexpr int kDefaultLimit = 30000;
// Pixels of space left of the text. PositionAt and ScrollToCaret subtract it, so clicks and
// scrolling line up with what Paint draws.
constexpr int kMargin = 2;

// Per-window state, reached through StateOf in EditProc. anchor and caret are character indexes
// that Select keeps clamped to [0, text length]. The selection is the range between them in either
// order.
struct EditState {
  int anchor = 0;  // the fixed end of the selection
  int caret = 0;   // the end that moves
  // ReplaceSelection counts this against the whole text after the selected characters are removed.
  // Lowering it does not shorten text already present.
  int limit = kDefaultLimit;
  // Every change through ReplaceSelection or undo sets this. WM_SETTEXT and EM_SETMODIFY reset it.
  bool modified = false;
  // Zero shows the real text. Any other value is drawn once per character in its place, and
  // CopySelection refuses to copy.
  char passwordChar = 0;
  int firstLine = 0;
  int scrollX = 0;  // pixels a single-line edit is scrolled to the left
  // Set by a button-down that takes the capture. Mouse moves extend the selection only while this
  // is set and the capture is still held.
  bool dragging = false;
  // One step of undo: the whole text before the last undoable change, and where the caret goes
  // when it comes back.
  bool canUndo = false;
  CString undoText;
  int undoCaret = 0;
  std::vector<int> tabStops;  // dialog units; none: every 32
};

// Assumes the window is known. EditProc returns before any helper runs when Find fails.
WindowRecord& Record(HWND hwnd) {
  return *Find(hwnd);
}

bool IsMultiLine(HWND hwnd) {
  return (Record(hwnd).style & ES_MULTILINE) != 0;
}

int Length(HWND hwnd) {
  return Record(hwnd).text.GetLength();
}

// The selection's ends in text order, whichever way it was made.
int SelStart(const EditState& state) {
  return std::min(state.anchor, state.caret);
}

int SelEnd(const EditState& state) {
  return std::max(state.anchor, state.caret);
}

// Where each line starts; a line ends at "\r\n" or a lone "\n".
std::vector<int> LineStarts(const CString& text) {
  std::vector<int> starts{0};
  const int length = text.GetLength();
  for (int i = 0; i < length; ++i)
    if (text[i] == '\n') starts.push_back(i + 1);
  return starts;
}

int LineOf(const std::vector<int>& starts, int index) {
  const auto it = std::upper_bound(starts.begin(), starts.end(), index);
  return static_cast<int>(it - starts.begin()) - 1;
}

// The characters of line, without its break.
int LineLengthAt(const CString& text, const std::vector<int>& starts, int line) {
  const size_t index = static_cast<size_t>(line);
  const int start = starts[index];
  if (index + 1 >= starts.size()) return text.GetLength() - start;
  int end = starts[index + 1] - 1;  // the '\n'
  if (end > start && text[end - 1] == '\r') --end;
  return end - start;
}

// One step left or right; "\r\n" counts as one step.
int StepLeft(const CString& text, int from) {
  // Stepping over "\r\n" as a pair keeps arrow keys, Backspace and Delete from leaving the caret
  // between the two characters. For "abc\r\ndef", left from 5 goes to 3. Both steps stop at the
  // text's ends.
  if (from >= 2 && text[from - 1] == '\n' && text[from - 2] == '\r') return from - 2;
  return std::max(0, from - 1);
}

int StepRight(const CString& text, int from) {
  if (from + 1 < text.GetLength() && text[from] == '\r' && text[from + 1] == '\n') return from + 2;
  return std::min(text.GetLength(), from + 1);
}

// What the edit shows: the password character in place of each character.
std::string Shown(HWND hwnd, const EditState& state, int start, int count) {
  const CString& text = Record(hwnd).text;
  // Only count matters in password mode: the positions measured from it follow the password
  // character's width, not the hidden text's.
  if (state.passwordChar != 0) return std::string(static_cast<size_t>(count), state.passwordChar);
  return std::string(text.GetString() + start, static_cast<size_t>(count));
}

// A tab stop's distance in pixels: dialog units of the font's average character width.
int TabPixels(HWND hwnd, int dialogUnits) {
  // The 52-letter width divided by 26 is twice the average letter width, and the +1 then /2 rounds
  // it. A width of 312 gives 312 / 26 = 12, then 6. With that average, 32 dialog units come to 32
  // * 6 / 4 = 48 pixels.
  static const char kLetters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";
  const int average = (TextWidth(hwnd, kLetters, 52) / 26 + 1) / 2;
  return std::max(1, dialogUnits * average / 4);
}

// The next tab stop right of x, in pixels from the line's start.
int NextTabStop(HWND hwnd, const EditState& state, int x) {
  // Stops are taken in order as given. The first one beyond x wins; otherwise previous ends as the
  // last stop's pixel position.
  int previous = 0;
  for (const int stop : state.tabStops) {
    const int at = TabPixels(hwnd, stop);
    if (at > x) return at;
    previous = at;
  }
  // Past the last stop, or without any, stops repeat at the last interval (32 by default).
  const int interval =
      state.tabStops.size() == 1 ? TabPixels(hwnd, state.tabStops[0])
      : state.tabStops.empty()   ? TabPixels(hwnd, 32)
                                 : std::max(1, previous - TabPixels(hwnd, state.tabStops[state.tabStops.size() - 2]));
  // x is moved to the next multiple of interval after the last stop. For example, with stops {16,
  // 48} at an average of 6 (24 and 72 pixels) and x = 100, the interval is 48, so the result is 72
  // + (28 / 48 + 1) * 48 = 120.
  return previous + ((x - previous) / interval + 1) * interval;
}

// The width of a line's first count characters; a multi-line edit expands its tabs.
int LineX(HWND hwnd, const EditState& state, const char* text, int count) {
  // A single-line edit measures tabs as the font draws them. A multi-line edit adds up each run
  // between tabs and jumps to the next stop at each tab.
  if (!IsMultiLine(hwnd)) return TextWidth(hwnd, text, count);
  int x = 0;
  int segment = 0;
  for (int i = 0; i < count; ++i) {
    if (text[i] != '\t') continue;
    x += TextWidth(hwnd, text + segment, i - segment);
    x = NextTabStop(hwnd, state, x);
    segment = i + 1;
  }
  return x + TextWidth(hwnd, text + segment, count - segment);
}

// Draws characters from to to of a line starting at x0, each run between tabs at its place.
void DrawLine(HDC dc, HWND hwnd, const EditState& state, int x0, int y, const char* text,
              int from, int to) {
  // Each run ends at a tab of a multi-line edit or at to. It is placed at the x that LineX gives
  // for its first character from the line's start, so a partial redraw, such as the selected part,
  // lands exactly over the full line. Tabs themselves are never drawn.
  int segment = from;
  for (int i = from; i <= to; ++i) {
    if (i < to && !(text[i] == '\t' && IsMultiLine(hwnd))) continue;
    if (i > segment)
      TextOut(dc, x0 + LineX(hwnd, state, text, segment), y, text + segment, i - segment);
    segment = i + 1;
  }
}

// At least one line, even when the client area is shorter than a line.
int VisibleLines(HWND hwnd) {
  CRect client;
  GetClientRect(hwnd, &client);
  return std::max(1, client.Height() / LineHeight(hwnd));
}

// The character position nearest to a point of the client area.
int PositionAt(HWND hwnd, const EditState& state, CPoint point) {
  const CString& text = Record(hwnd).text;
  const std::vector<int> starts = LineStarts(text);
  int line = 0;
  if (IsMultiLine(hwnd)) {
    // Rows below the last line map to the last line. Points above the client area count as the top
    // row.
    line = state.firstLine + std::max(0, point.y) / LineHeight(hwnd);
    line = std::min(line, static_cast<int>(starts.size()) - 1);
  }
  const int start = starts[static_cast<size_t>(line)];
  const int count = LineLengthAt(text, starts, line);
  const int x = point.x - kMargin + state.scrollX;
  // The first character whose midpoint lies right of x is the answer, so a click on a character's
  // right half puts the caret after it. With 6-pixel characters and x = 8: character 0's midpoint
  // is 3, character 1's is 9, so the result is start + 1.
  for (int i = 0; i < count; ++i) {
    const std::string shown = Shown(hwnd, state, start, i + 1);
    const int left = LineX(hwnd, state, shown.c_str(), i);
    const int right = LineX(hwnd, state, shown.c_str(), i + 1);
    if (x < (left + right) / 2) return start + i;
  }
  return start + count;
}

// The vertical bar of a multi-line edit shows its lines, greyed while they all fit, as
// Windows' edit keeps it.
void SyncScrollBar(HWND hwnd, const EditState& state) {
  if (!IsMultiLine(hwnd) || (Record(hwnd).style & WS_VSCROLL) == 0) return;
  const int lines = static_cast<int>(LineStarts(Record(hwnd).text).size());
  // The range is the line numbers and the page is the visible line count. SIF_DISABLENOSCROLL
  // keeps the bar shown but greyed when all lines fit.
  SCROLLINFO info{sizeof(SCROLLINFO), SIF_RANGE | SIF_PAGE | SIF_POS | SIF_DISABLENOSCROLL, 0,
                  lines - 1, static_cast<UINT>(VisibleLines(hwnd)), state.firstLine, 0};
  SetScrollInfo(hwnd, SB_VERT, &info, TRUE);
}

// Scrolls so that the caret is in view.
void ScrollToCaret(HWND hwnd, EditState& state) {
  const CString& text = Record(hwnd).text;
  const std::vector<int> starts = LineStarts(text);
  const int line = LineOf(starts, state.caret);
  if (IsMultiLine(hwnd)) {
    const int visible = VisibleLines(hwnd);
    // The caret's line becomes the top line when it is above the view, or the bottom visible line
    // when it is below.
    if (line < state.firstLine) state.firstLine = line;
    if (line >= state.firstLine + visible) state.firstLine = line - visible + 1;
  }
  CRect client;
  GetClientRect(hwnd, &client);
  const int lineStart = starts[static_cast<size_t>(line)];
  const int x = LineX(hwnd, state, Shown(hwnd, state, lineStart, state.caret - lineStart).c_str(),
                      state.caret - lineStart);
  const int width = std::max(1, client.Width() - 2 * kMargin);
  // Leftward, the view overshoots by a third of the width so that further typing does not scroll
  // at every character. For example, with width 96, x 10 and scrollX 50, scrollX becomes max(0, 10
  // - 32) = 0. Rightward, the caret ends exactly at the right edge: with x 200 and scrollX 0,
  // scrollX becomes 104.
  if (x < state.scrollX) state.scrollX = std::max(0, x - width / 3);
  if (x > state.scrollX + width) state.scrollX = x - width;
  SyncScrollBar(hwnd, state);
}

// The common end of every selection change: it clamps both ends, scrolls the caret into view,
// updates the bar and repaints.
void Select(HWND hwnd, EditState& state, int anchor, int caret) {
  const int length = Length(hwnd);
  state.anchor = std::clamp(anchor, 0, length);
  state.caret = std::clamp(caret, 0, length);
  ScrollToCaret(hwnd, state);
  InvalidateRect(hwnd, nullptr, TRUE);
}

// EN_UPDATE always goes out before EN_CHANGE, once per change.
void Changed(HWND hwnd) {
  NotifyCommand(hwnd, EN_UPDATE);
  NotifyCommand(hwnd, EN_CHANGE);
}

// Replaces the selection with text, as far as the limit lets it; false when nothing changed.
bool ReplaceSelection(HWND hwnd, EditState& state, const CString& inserted, bool keepUndo) {
  WindowRecord& window = Record(hwnd);
  const int start = SelStart(state);
  const int end = SelEnd(state);
  CString text = inserted;
  if ((window.style & ES_MULTILINE) == 0) {
    // A single-line edit keeps only the first line of what is pasted into it.
    const int lineEnd = text.FindOneOf("\r\n");
    if (lineEnd >= 0) text = text.Left(lineEnd);
  }
  // Both case styles are applied in this order, so with both set the text ends up lower case.
  if ((window.style & ES_UPPERCASE) != 0) text.MakeUpper();
  if ((window.style & ES_LOWERCASE) != 0) text.MakeLower();
  // room counts what the selection frees. With limit 10, 8 characters and 2 selected, room is 4,
  // and a 6-character insertion keeps its first 4 and sends EN_MAXTEXT. A negative room still lets
  // a selected range be deleted.
  const int room = state.limit - (window.text.GetLength() - (end - start));
  if (text.GetLength() > room) {
    text = text.Left(std::max(0, room));
    NotifyCommand(hwnd, EN_MAXTEXT);
    if (text.IsEmpty() && start == end) return false;
  }
  // An empty insertion over an empty selection changes nothing, so nothing is recorded or sent.
  if (text.IsEmpty() && start == end) return false;
  // The whole previous text is saved, not just the replaced part, so undo restores it in one
  // assignment.
  if (keepUndo) {
    state.undoText = window.text;
    state.undoCaret = start;
    state.canUndo = true;
  }
  window.text = window.text.Left(start) + text + window.text.Mid(end);
  state.modified = true;
  // The caret and anchor both land right after the inserted text, collapsing the selection.
  Select(hwnd, state, start + text.GetLength(), start + text.GetLength());
  Changed(hwnd);
  return true;
}

bool IsReadOnly(HWND hwnd) {
  return (Record(hwnd).style & ES_READONLY) != 0;
}

void CopySelection(HWND hwnd, const EditState& state) {
  // A password is not given away.
  if (state.passwordChar != 0 || SelStart(state) == SelEnd(state)) return;
  // The copy lives in the process's shared clipboard text. The presenter is told afterwards so it
  // can pass the text on.
  ClipboardText() = Record(hwnd).text.Mid(SelStart(state), SelEnd(state) - SelStart(state));
  ThePresenter().ClipboardChanged(ClipboardText());
}

void DeleteSelection(HWND hwnd, EditState& state) {
  // An empty selection makes ReplaceSelection return without effect, so Delete and Backspace rely
  // on callers widening the selection first.
  if (!IsReadOnly(hwnd)) ReplaceSelection(hwnd, state, CString(), true);
}

void Paste(HWND hwnd, EditState& state) {
  // The shared clipboard text is refreshed from the presenter before it is read, even in a
  // read-only edit.
  ThePresenter().ClipboardFromDisplay(&ClipboardText());
  if (!IsReadOnly(hwnd) && !ClipboardText().IsEmpty())
    ReplaceSelection(hwnd, state, ClipboardText(), true);
}

bool IsWordChar(char ch) {
  // Letters, digits, '_' and every byte from 0xC0 up count as word characters. Ctrl+arrows and
  // double-clicks use this test.
  return std::isalnum(static_cast<unsigned char>(ch)) != 0 ||
         static_cast<unsigned char>(ch) >= 0xC0 || ch == '_';
}

// The caret skips the gap before a word, then the word itself, so it lands at the word's start.
// Starting from 6 in "ab  cd" gives 4.
int WordLeft(const CString& text, int from) {
  int i = from;
  while (i > 0 && !IsWordChar(text[i - 1])) --i;
  while (i > 0 && IsWordChar(text[i - 1])) --i;
  return i;
}

// The caret skips the rest of the current word, then the gap after it, so it lands at the next
// word's start. Starting from 0 in "ab  cd" gives 4.
int WordRight(const CString& text, int from) {
  const int length = text.GetLength();
  int i = from;
  while (i < length && IsWordChar(text[i])) ++i;
  while (i < length && !IsWordChar(text[i])) ++i;
  return i;
}

// The caret moved by a key: Shift keeps the anchor, otherwise the selection collapses.
void MoveCaret(HWND hwnd, EditState& state, int to) {
  Select(hwnd, state, ShiftDown() ? state.anchor : to, to);
}

// The column is counted in characters, not pixels, and is cut to the target line's length. For
// example, column 7 moving onto a 3-character line lands at that line's end. The column is not
// remembered for the next move.
void VerticalMove(HWND hwnd, EditState& state, int lines) {
  const CString& text = Record(hwnd).text;
  const std::vector<int> starts = LineStarts(text);
  const int line = LineOf(starts, state.caret);
  const int column = state.caret - starts[static_cast<size_t>(line)];
  const int target = std::clamp(line + lines, 0, static_cast<int>(starts.size()) - 1);
  MoveCaret(
      hwnd, state,
      starts[static_cast<size_t>(target)] + std::min(column, LineLengthAt(text, starts, target)));
}

void KeyDown(HWND hwnd, EditState& state, UINT key) {
  // starts and line are taken before any change. Every branch that edits the text calls a helper
  // that builds its own.
  const CString& text = Record(hwnd).text;
  const std::vector<int> starts = LineStarts(text);
  const int line = LineOf(starts, state.caret);
  const bool ctrl = ControlDown();
  switch (key) {
    case VK_LEFT:
      MoveCaret(hwnd, state, ctrl ? WordLeft(text, state.caret) : StepLeft(text, state.caret));
      break;
    case VK_RIGHT:
      MoveCaret(hwnd, state, ctrl ? WordRight(text, state.caret) : StepRight(text, state.caret));
      break;
    case VK_HOME:
      MoveCaret(hwnd, state, ctrl ? 0 : starts[static_cast<size_t>(line)]);
      break;
    case VK_END:
      MoveCaret(hwnd, state,
                ctrl ? text.GetLength()
                     : starts[static_cast<size_t>(line)] + LineLengthAt(text, starts, line));
      break;
    case VK_UP:
    case VK_DOWN:
      if (IsMultiLine(hwnd)) VerticalMove(hwnd, state, key == VK_UP ? -1 : 1);
      break;
    case VK_PRIOR:
    case VK_NEXT:
      if (IsMultiLine(hwnd))
        VerticalMove(hwnd, state, (key == VK_PRIOR ? -1 : 1) * VisibleLines(hwnd));
      break;
    case VK_DELETE:
      if (IsReadOnly(hwnd)) break;
      // Shift+Delete cuts. The copy must come first because the delete removes the selected text.
      if (ShiftDown()) {
        CopySelection(hwnd, state);
        DeleteSelection(hwnd, state);
        break;
      }
      // With no selection, the next step right is selected so that one character, or a whole
      // "\r\n", goes. At the end of the text the step stays put and nothing is deleted.
      if (SelStart(state) == SelEnd(state)) {
        state.anchor = state.caret;
        state.caret = StepRight(text, state.caret);
      }
      DeleteSelection(hwnd, state);
      break;
    case VK_INSERT:
      if (ctrl)
        CopySelection(hwnd, state);
      else if (ShiftDown())
        Paste(hwnd, state);
      break;
    case 'A':
      if (ctrl) Select(hwnd, state, 0, text.GetLength());
      break;
    case 'C':
      if (ctrl) CopySelection(hwnd, state);
      break;
    case 'X':
      if (ctrl && !IsReadOnly(hwnd)) {
        CopySelection(hwnd, state);
        DeleteSelection(hwnd, state);
      }
      break;
    case 'V':
      if (ctrl) Paste(hwnd, state);
      break;
    case 'Z':
      // Sent rather than called, so Ctrl+Z goes through the same EM_UNDO handling as a message
      // from outside.
      if (ctrl) SendMessage(hwnd, EM_UNDO, 0, 0);
      break;
    case VK_TAB:
      // A multi-line edit passes Tab on to its dialog, as Windows does.
      if (IsMultiLine(hwnd)) {
        // The Shift state is passed as the direction flag, with lParam 0, so Shift+Tab moves to
        // the previous control.
        if (const WindowRecord* window = Find(hwnd); window != nullptr && window->parent != nullptr)
          SendMessage(window->parent, WM_NEXTDLGCTL, ShiftDown(), 0);
      }
      break;
    default:
      break;
  }
}

void Char(HWND hwnd, EditState& state, UINT ch) {
  // Control characters below 0x20 still pass, so Backspace and Enter keep working while Ctrl is
  // held.
  if (ControlDown() && ch >= 0x20) return;  // Ctrl+letter is a command, not a character
  if (IsReadOnly(hwnd)) return;
  const DWORD style = Record(hwnd).style;
  if (ch == '\b') {
    // With no selection, the step left is selected. At position 0 it stays empty and nothing is
    // deleted.
    if (SelStart(state) == SelEnd(state)) state.anchor = StepLeft(Record(hwnd).text, state.caret);
    DeleteSelection(hwnd, state);
    return;
  }
  if (ch == '\r') {
    // Enter inserts the pair that LineStarts and StepLeft expect. A single-line edit ignores it.
    if ((style & ES_MULTILINE) != 0) ReplaceSelection(hwnd, state, "\r\n", true);
    return;
  }
  // Other control characters are dropped. A Tab is inserted only in a multi-line edit.
  if (ch < 0x20 && ch != '\t') return;
  if (ch == '\t' && (style & ES_MULTILINE) == 0) return;
  // Number-only edits refuse everything but digits.
  if ((style & ES_NUMBER) != 0 && (ch < '0' || ch > '9')) return;
  const char inserted[2] = {static_cast<char>(ch), '\0'};
  ReplaceSelection(hwnd, state, inserted, true);
}

void Paint(HWND hwnd, const EditState& state, HDC dc, const CRect& client) {
  const WindowRecord& window = Record(hwnd);
  const bool disabled = (window.style & WS_DISABLED) != 0;
  // A read-only edit paints the button-face background, as a disabled one does, but keeps the
  // normal text colour.
  const bool greyBack = disabled || (window.style & ES_READONLY) != 0;
  FillRect(dc, &client, GetSysColorBrush(greyBack ? COLOR_BTNFACE : COLOR_WINDOW));
  FontScope font(hwnd, dc);
  SetBkMode(dc, TRANSPARENT);
  const std::vector<int> starts = LineStarts(window.text);
  const int height = LineHeight(hwnd);
  const bool focused = GetFocus() == hwnd;
  const int selStart = SelStart(state);
  const int selEnd = SelEnd(state);
  for (int line = IsMultiLine(hwnd) ? state.firstLine : 0; line < static_cast<int>(starts.size());
       ++line) {
    // A single-line edit centres its one line vertically. A multi-line edit stacks rows from
    // firstLine and stops once a row would start below the client area.
    const int y =
        (IsMultiLine(hwnd) ? (line - state.firstLine) * height : (client.Height() - height) / 2);
    if (y > client.bottom) break;
    const int start = starts[static_cast<size_t>(line)];
    const int count = LineLengthAt(window.text, starts, line);
    const std::string shown = Shown(hwnd, state, start, count);
    const int x0 = kMargin - state.scrollX;
    SetTextColor(dc, GetSysColor(disabled ? COLOR_GRAYTEXT : COLOR_WINDOWTEXT));
    DrawLine(dc, hwnd, state, x0, y, shown.c_str(), 0, count);
    // The selection is clipped to this line. The selected part is drawn a second time over a
    // highlight band, but only while the edit has focus.
    const int from = std::clamp(selStart - start, 0, count);
    const int to = std::clamp(selEnd - start, 0, count);
    if (focused && to > from) {
      const int left = x0 + LineX(hwnd, state, shown.c_str(), from);
      const CRect band(left, y, x0 + LineX(hwnd, state, shown.c_str(), to), y + height);
      FillRect(dc, &band, GetSysColorBrush(COLOR_HIGHLIGHT));
      SetTextColor(dc, GetSysColor(COLOR_HIGHLIGHTTEXT));
      DrawLine(dc, hwnd, state, x0, y, shown.c_str(), from, to);
    }
    // A caret at the end of a line, before its "\r\n", is drawn on that line. The next line's
    // start lies two characters further on, so the caret is drawn only once. It is a one-pixel
    // bar.
    if (focused && state.caret >= start && state.caret <= start + count) {
      const int x = x0 + LineX(hwnd, state, shown.c_str(), state.caret - start);
      const CRect caret(x, y, x + 1, y + height);
      FillRect(dc, &caret, GetSysColorBrush(COLOR_WINDOWTEXT));
    }
  }
}

UINT DialogCode(HWND hwnd, LPARAM lParam) {
  // Every edit wants characters and arrows. A multi-line edit also wants every other key, except
  // those listed below.
  UINT code = DLGC_WANTCHARS | DLGC_HASSETSEL | DLGC_WANTARROWS;
  if (!IsMultiLine(hwnd)) return code;
  code |= DLGC_WANTALLKEYS;
  // Enter without ES_WANTRETURN, Escape and Tab stay the dialog's keys.
  const MSG* msg = reinterpret_cast<const MSG*>(lParam);
  if (msg != nullptr && msg->message == WM_KEYDOWN) {
    const bool wantReturn = (Record(hwnd).style & ES_WANTRETURN) != 0;
    if ((msg->wParam == VK_RETURN && !wantReturn) || msg->wParam == VK_ESCAPE ||
        msg->wParam == VK_TAB)
      code &= ~static_cast<UINT>(DLGC_WANTALLKEYS);
  }
  return code;
}

LRESULT LineMessage(HWND hwnd, EditState& state, UINT message, WPARAM wParam, LPARAM lParam) {
  const CString& text = Record(hwnd).text;
  const std::vector<int> starts = LineStarts(text);
  const int lines = static_cast<int>(starts.size());
  switch (message) {
    case EM_GETLINECOUNT:
      return lines;
    case EM_LINEINDEX: {
      // -1 means the caret's line. Numbers outside the lines give -1.
      const int line =
          static_cast<int>(wParam) == -1 ? LineOf(starts, state.caret) : static_cast<int>(wParam);
      return line >= 0 && line < lines ? starts[static_cast<size_t>(line)] : -1;
    }
    case EM_LINELENGTH: {
      const int index = static_cast<int>(wParam);
      if (index == -1) {
        // The characters on the selection's lines that are not selected.
        const int first = LineOf(starts, SelStart(state));
        const int last = LineOf(starts, SelEnd(state));
        return (SelStart(state) - starts[static_cast<size_t>(first)]) +
               (starts[static_cast<size_t>(last)] + LineLengthAt(text, starts, last) -
                SelEnd(state));
      }
      // Here wParam is a character index, clamped to the text. The answer is the length of the
      // line that holds it.
      return LineLengthAt(text, starts, LineOf(starts, std::clamp(index, 0, text.GetLength())));
    }
    case EM_LINEFROMCHAR: {
      const int index = static_cast<int>(wParam);
      // A negative index means the line holding the selection's start.
      return LineOf(starts, index < 0 ? SelStart(state) : std::min(index, text.GetLength()));
    }
    case EM_GETLINE: {
      const int line = static_cast<int>(wParam);
      char* buffer = reinterpret_cast<char*>(lParam);
      if (line < 0 || line >= lines || buffer == nullptr) return 0;
      // The buffer's first word holds its size.
      const int size = *reinterpret_cast<WORD*>(buffer);
      const int count = std::min(size, LineLengthAt(text, starts, line));
      std::copy_n(text.GetString() + starts[static_cast<size_t>(line)], count, buffer);
      return count;
    }
    case EM_GETFIRSTVISIBLELINE:
      return IsMultiLine(hwnd) ? state.firstLine : 0;
    case EM_LINESCROLL:
      if (!IsMultiLine(hwnd)) return FALSE;
      // lParam scrolls by lines and may reach the last line at the top. wParam scrolls sideways by
      // multiples of the width of "x", never left of 0.
      state.firstLine = std::clamp(state.firstLine + static_cast<int>(lParam), 0, lines - 1);
      state.scrollX =
          std::max(0, state.scrollX + static_cast<int>(wParam) * TextWidth(hwnd, "x", 1));
      SyncScrollBar(hwnd, state);
      InvalidateRect(hwnd, nullptr, TRUE);
      return TRUE;
    default:
      return 0;
  }
}

// The bar's messages, and the wheel's lines; the last line goes no higher than the bottom.
void VerticalScroll(HWND hwnd, EditState& state, UINT code, int pos = 0) {
  const int lines = static_cast<int>(LineStarts(Record(hwnd).text).size());
  const int visible = VisibleLines(hwnd);
  int first = state.firstLine;
  switch (code) {
    case SB_LINEUP:
      --first;
      break;
    case SB_LINEDOWN:
      ++first;
      break;
    case SB_PAGEUP:
      first -= visible;
      break;
    case SB_PAGEDOWN:
      first += visible;
      break;
    case SB_TOP:
      first = 0;
      break;
    case SB_BOTTOM:
      // Any value past the end works here: the clamp below brings it back to the last full page.
      first = lines;
      break;
    case SB_THUMBTRACK:
    case SB_THUMBPOSITION:
      first = pos;
      break;
    default:
      return;
  }
  // The top line goes no further than lines - visible. With 50 lines and 10 visible, it stays
  // within 0..40.
  state.firstLine = std::clamp(first, 0, std::max(0, lines - visible));
  SyncScrollBar(hwnd, state);
  InvalidateRect(hwnd, nullptr, TRUE);
}

LRESULT EditProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  WindowRecord* window = Find(hwnd);
  if (window == nullptr) return 0;
  // The state is fetched before any message, including creation messages, and the painting helper
  // is given the first chance at each message.
  EditState& state = StateOf<EditState>(hwnd);
  if (HandlePaint(hwnd, message, wParam,
                  [&](HDC dc, const CRect& client) { Paint(hwnd, state, dc, client); }))
    return 0;
  switch (message) {
    case WM_NCCREATE:
      // The password style starts as '*'. A single-line edit loses WS_VSCROLL, so SyncScrollBar
      // never gives it a bar.
      if ((window->style & ES_PASSWORD) != 0) state.passwordChar = '*';
      if ((window->style & ES_MULTILINE) == 0) window->style &= ~static_cast<DWORD>(WS_VSCROLL);
      return DefWindowProc(hwnd, message, wParam, lParam);
    case WM_GETDLGCODE:
      return DialogCode(hwnd, lParam);
    case WM_SETTEXT: {
      // The default handler stores the text. Everything that indexes into the old text is then
      // reset, and the caret goes to 0.
      DefWindowProc(hwnd, message, wParam, lParam);
      state.modified = false;
      state.canUndo = false;
      state.firstLine = 0;
      state.scrollX = 0;
      Select(hwnd, state, 0, 0);
      // Text set during creation sends no notifications; later calls send EN_UPDATE and EN_CHANGE.
      if (window->created) Changed(hwnd);
      return TRUE;
    }
    case WM_SETFONT:
      window->font = reinterpret_cast<HFONT>(wParam);
      // The low word of lParam asks for a redraw.
      if (LOWORD(lParam) != 0) InvalidateRect(hwnd, nullptr, TRUE);
      return 0;
    case WM_GETFONT:
      return reinterpret_cast<LRESULT>(window->font);
    case WM_ENABLE:
      InvalidateRect(hwnd, nullptr, TRUE);
      return 0;
    case WM_ERASEBKGND:
      // Paint fills the whole client area itself, so no separate erase is needed.
      return TRUE;
    case WM_SETFOCUS:
      // The selection and caret are drawn only while focused, so gaining or losing focus repaints.
      InvalidateRect(hwnd, nullptr, TRUE);
      NotifyCommand(hwnd, EN_SETFOCUS);
      return 0;
    case WM_KILLFOCUS:
      InvalidateRect(hwnd, nullptr, TRUE);
      NotifyCommand(hwnd, EN_KILLFOCUS);
      return 0;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK: {
      SetFocus(hwnd);
      const int at = PositionAt(hwnd, state, CPoint(GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)));
      if (message == WM_LBUTTONDBLCLK) {
        // A double-click grows outward over word characters from the clicked position. A click
        // between two non-word characters selects nothing.
        int from = at;
        int to = at;
        while (from > 0 && IsWordChar(window->text[from - 1])) --from;
        while (to < window->text.GetLength() && IsWordChar(window->text[to])) ++to;
        Select(hwnd, state, from, to);
        return 0;
      }
      // Shift+click keeps the old anchor and extends the selection. The capture lets the drag
      // follow the mouse outside the window.
      Select(hwnd, state, (wParam & MK_SHIFT) != 0 ? state.anchor : at, at);
      state.dragging = true;
      SetCapture(hwnd);
      return 0;
    }
    case WM_MOUSEMOVE:
      if (state.dragging && GetCapture() == hwnd)
        Select(hwnd, state, state.anchor,
               PositionAt(hwnd, state, CPoint(GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam))));
      return 0;
    case WM_LBUTTONUP:
      if (state.dragging && GetCapture() == hwnd) ReleaseCapture();
      state.dragging = false;
      return 0;
    // Losing the capture to another window ends the drag even without a button-up.
    case WM_CAPTURECHANGED:
      state.dragging = false;
      return 0;
    case WM_KEYDOWN:
      KeyDown(hwnd, state, static_cast<UINT>(wParam));
      return 0;
    case WM_CHAR:
      // Only the low byte is kept, since the text is held as single-byte characters.
      Char(hwnd, state, static_cast<UINT>(wParam) & 0xFF);
      return 0;
    case WM_VSCROLL:
      // The thumb position is the signed high word. Codes that VerticalScroll does not handle are
      // ignored.
      VerticalScroll(hwnd, state, LOWORD(wParam), static_cast<short>(HIWORD(wParam)));
      return 0;
    case WM_MOUSEWHEEL:
      if (!IsMultiLine(hwnd)) break;
      // Each wheel notch scrolls three lines, and a positive delta scrolls up. For example, 240
      // gives six SB_LINEUP steps. A delta smaller than one notch scrolls nothing.
      for (int i = GET_WHEEL_DELTA_WPARAM(wParam) / WHEEL_DELTA * 3; i != 0; i += i > 0 ? -1 : 1)
        VerticalScroll(hwnd, state, i > 0 ? SB_LINEUP : SB_LINEDOWN);
      return 0;
    case WM_SIZE:
      // The page size depends on the height, so the bar is updated before default handling.
      SyncScrollBar(hwnd, state);
      break;
    case WM_CUT:
      if (!IsReadOnly(hwnd)) {
        CopySelection(hwnd, state);
        DeleteSelection(hwnd, state);
      }
      return 0;
    case WM_COPY:
      CopySelection(hwnd, state);
      return 0;
    case WM_PASTE:
      Paste(hwnd, state);
      return 0;
    case WM_CLEAR:
      DeleteSelection(hwnd, state);
      return 0;
    case EM_GETSEL:
      if (wParam != 0) *reinterpret_cast<DWORD*>(wParam) = static_cast<DWORD>(SelStart(state));
      if (lParam != 0) *reinterpret_cast<DWORD*>(lParam) = static_cast<DWORD>(SelEnd(state));
      // The packed result carries the start in its low word and the end in its high word, so it
      // only holds positions below 65536.
      return MAKELRESULT(SelStart(state), SelEnd(state));
    case EM_SETSEL: {
      int start = static_cast<int>(wParam);
      int end = static_cast<int>(lParam);
      const int length = Length(hwnd);
      // A start of -1 keeps the caret without a selection. An end of -1, or beyond the text, means
      // the end of the text, so (0, -1) selects all. A start after the end is kept as anchor and
      // caret, so the caret goes to the end value.
      if (start < 0) {
        start = end = state.caret;  // -1 removes the selection, the caret stays
      } else {
        if (end < 0 || end > length) end = length;
        start = std::min(start, length);
      }
      Select(hwnd, state, start, end);
      return 0;
    }
    case EM_SCROLLCARET:
      ScrollToCaret(hwnd, state);
      InvalidateRect(hwnd, nullptr, TRUE);
      return TRUE;
    case EM_REPLACESEL:
      // A non-zero wParam makes the replacement undoable.
      ReplaceSelection(hwnd, state, reinterpret_cast<LPCTSTR>(lParam), wParam != 0);
      return 0;
    case EM_LIMITTEXT: {
      const int limit = static_cast<int>(wParam);
      // Zero or a negative value sets the limit to 0x7FFFFFFE.
      state.limit = limit <= 0 ? 0x7FFFFFFE : limit;
      return 0;
    }
    case EM_GETLIMITTEXT:
      return state.limit;
    case EM_GETMODIFY:
      return state.modified;
    case EM_SETMODIFY:
      state.modified = wParam != 0;
      return 0;
    case EM_SETTABSTOPS: {
      // Only a multi-line edit has tab stops; none given means every 32 dialog units.
      if (!IsMultiLine(hwnd)) return FALSE;
      const int* stops = reinterpret_cast<const int*>(lParam);
      // wParam counts the stops. A null array leaves no stops, which restores the default of every
      // 32 dialog units. A single stop repeats at its own interval.
      state.tabStops.assign(stops, stops != nullptr ? stops + wParam : stops);
      InvalidateRect(hwnd, nullptr, TRUE);
      return TRUE;
    }
    case EM_SETREADONLY:
      if (wParam != 0)
        window->style |= ES_READONLY;
      else
        window->style &= ~static_cast<DWORD>(ES_READONLY);
      InvalidateRect(hwnd, nullptr, TRUE);
      return TRUE;
    case EM_SETPASSWORDCHAR:
      // A multi-line edit has no password character. Zero turns the style off and shows the real
      // text.
      if (IsMultiLine(hwnd)) return 0;
      state.passwordChar = static_cast<char>(wParam);
      if (wParam != 0)
        window->style |= ES_PASSWORD;
      else
        window->style &= ~static_cast<DWORD>(ES_PASSWORD);
      InvalidateRect(hwnd, nullptr, TRUE);
      return 0;
    case EM_GETPASSWORDCHAR:
      // The value goes through BYTE so that characters above 127 are not returned negative.
      return static_cast<BYTE>(state.passwordChar);
    case EM_CANUNDO:
      return state.canUndo;
    case EM_EMPTYUNDOBUFFER:
      state.canUndo = false;
      return 0;
    case EM_UNDO:
    case WM_UNDO: {
      // canUndo stays true after an undo. Because the texts trade places, a second undo redoes the
      // change. For example, after typing "a" at 3, one undo restores the old text with the caret
      // at 3, and another brings the "a" back with the caret before it.
      if (!state.canUndo || IsReadOnly(hwnd)) return FALSE;
      // Undo itself can be undone: the texts change places.
      const CString current = window->text;
      window->text = state.undoText;
      state.undoText = current;
      state.modified = true;
      Select(hwnd, state, state.undoCaret, state.undoCaret);
      Changed(hwnd);
      return TRUE;
    }
    case EM_GETLINECOUNT:
    case EM_LINEINDEX:
    case EM_LINELENGTH:
    case EM_LINEFROMCHAR:
    case EM_GETLINE:
    case EM_GETFIRSTVISIBLELINE:
    case EM_LINESCROLL:
      return LineMessage(hwnd, state, message, wParam, lParam);
    case WM_SETCURSOR:
      // The I-beam shows only over the client area. Other hit-test codes get the default cursor.
      if (LOWORD(lParam) == HTCLIENT) {
        SetCursor(LoadCursor(nullptr, IDC_IBEAM));
        return TRUE;
      }
      break;
    default:
      break;
  }
  return DefWindowProc(hwnd, message, wParam, lParam);
}

}  // namespace

void RegisterEditClass() {
  // CS_DBLCLKS makes WM_LBUTTONDBLCLK arrive, which the word selection in EditProc depends on.
  AddClass(WNDCLASS{CS_DBLCLKS | CS_PARENTDC, EditProc, 0, 0, nullptr, nullptr,
                    LoadCursor(nullptr, IDC_IBEAM), nullptr, nullptr, "EDIT"},
           true);
}

}  // namespace vex::ui
