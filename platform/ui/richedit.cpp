// The rich edit classes "RichEdit20A" and "RICHEDIT" and CRichEditCtrl: formatted text from
// EM_STREAMIN (RTF or plain), laid out in lines with superscript raised and subscript lowered
// in a smaller size, the background colour, and plain typing when not read-only.
#include "platform/ui/richedit.h"

#include <algorithm>
#include <string>

#include "platform/gdi/gdi.h"
#include "platform/ui/control_support.h"
#include "platform/ui/control_test_api.h"
#include "platform/ui/rich_text.h"

namespace vex::ui {
namespace {

// Layout widths subtract this on both sides, and every line's x positions and the first line's top
// are offset by it.
constexpr int kInset = 1;  // pixels between the client edge and the text

struct RichEditState {
  RichText text;
  // selStart is the anchor and selEnd the moving end, where the caret is drawn; either may be the
  // larger one.
  int selStart = 0;
  int selEnd = 0;
  COLORREF background = CLR_INVALID;  // the window colour
  std::string streamed;               // the last stream, as it came
  // Checked only when a character is typed; streamed and replaced text is not limited.
  long limit = 32767;
};

// The characters of one laid-out line, from first to last (exclusive), its baseline and the
// x of each character's left edge (one more for the end).
struct Line {
  int first = 0;
  int last = 0;
  int top = 0;
  int height = 0;
  int baseline = 0;
  // One entry per character plus one for the end, already shifted by the inset and the line's
  // alignment.
  std::vector<int> x;
};

CharFormat DefaultFormat(HWND hwnd) {
  CharFormat format;
  // Sent to the control itself, which answers with the font given by WM_SETFONT; with none, or an
  // unreadable one, the stock GUI font is used.
  HFONT font = reinterpret_cast<HFONT>(SendMessage(hwnd, WM_GETFONT, 0, 0));
  LOGFONT log{};
  if (font == nullptr || GetObject(font, sizeof log, &log) == 0)
    GetObject(GetStockObject(DEFAULT_GUI_FONT), sizeof log, &log);
  format.face = log.lfFaceName;
  // The font's pixel height as points at 96 pixels per inch.
  const int pixels = log.lfHeight < 0 ? -log.lfHeight : std::max<LONG>(log.lfHeight * 3 / 4, 1);
  // Pixels become half-points at 96 per inch, pixels times 1.5: lfHeight -13 gives 19 half-points;
  // the colour stays the default text colour.
  format.halfPoints = std::max(2, pixels * 144 / 96);
  format.bold = log.lfWeight >= FW_BOLD;
  format.italic = log.lfItalic != 0;
  format.charset = log.lfCharSet;
  return format;
}

// The full pixel height of a format's size; a raised or lowered script is two thirds of it.
int FullHeight(HDC dc, const CharFormat& format) {
  // Half-points times the device's pixels per inch over 144, with 72 added to round: 20
  // half-points at 96 per inch gives (1920 + 72) / 144 = 13 pixels.
  return std::max(1, (format.halfPoints * GetDeviceCaps(dc, LOGPIXELSY) + 72) / 144);
}

HFONT MakeFont(HDC dc, const CharFormat& format) {
  int height = FullHeight(dc, format);
  // A script font is two thirds of the full height: 13 pixels become 8.
  if (format.script != Script::Normal) height = std::max(1, height * 2 / 3);
  LOGFONT log{};
  log.lfHeight = -height;
  log.lfWeight = format.bold ? FW_BOLD : FW_NORMAL;
  log.lfItalic = format.italic ? 1 : 0;
  log.lfUnderline = format.underline ? 1 : 0;
  log.lfCharSet = format.charset;
  const CString& face = format.face;
  // The face is cut to LF_FACESIZE - 1 characters so the zeroed array keeps its terminator.
  const int length = std::min(face.GetLength(), LF_FACESIZE - 1);
  std::copy(face.GetString(), face.GetString() + length, log.lfFaceName);
  // The caller owns the returned font; FormatFonts deletes the ones it makes.
  return CreateFontIndirect(&log);
}

// How far a script's baseline lies from the line's: up for superscript, down for subscript.
int ScriptShift(HDC dc, const CharFormat& format) {
  switch (format.script) {
    case Script::Super:
      // Computed from the full height, not the reduced one: at 13 pixels superscript rises 4 and
      // subscript drops 2, y growing downward.
      return -FullHeight(dc, format) / 3;
    case Script::Sub:
      return FullHeight(dc, format) / 6;
    case Script::Normal:
      break;
  }
  return 0;
}

struct FontMetrics {
  int ascent = 0;
  int descent = 0;
  std::vector<int> widths;  // of the 256 characters
};

// Fonts and metrics of the text's formats on one device, made once per layout.
class FormatFonts {
 public:
  // One font and metric set per format, in the same order, so a character's format index picks its
  // font directly.
  FormatFonts(HDC dc, const std::vector<CharFormat>& formats) : m_dc(dc) {
    for (const CharFormat& format : formats) {
      HFONT font = MakeFont(dc, format);
      HGDIOBJ previous = SelectObject(dc, font);
      TEXTMETRIC tm{};
      GetTextMetrics(dc, &tm);
      FontMetrics metrics;
      metrics.ascent = tm.tmAscent;
      metrics.descent = tm.tmDescent;
      metrics.widths.resize(256);
      // Each of the 256 byte values is measured on its own, so a layout costs 256 measurements per
      // format.
      for (int c = 0; c < 256; ++c) {
        const char ch = static_cast<char>(c);
        SIZE size{0, 0};
        GetTextExtentPoint32(dc, &ch, 1, &size);
        metrics.widths[c] = size.cx;
      }
      // The font is selected only for measuring; it is kept for painting and deleted by the
      // destructor.
      SelectObject(dc, previous);
      m_fonts.push_back(font);
      m_metrics.push_back(std::move(metrics));
      m_shifts.push_back(ScriptShift(dc, format));
    }
  }
  ~FormatFonts() {
    for (HFONT font : m_fonts) DeleteObject(font);
  }
  // Copying is deleted because the destructor deletes the fonts: a copy would delete them twice.
  FormatFonts(const FormatFonts&) = delete;
  FormatFonts& operator=(const FormatFonts&) = delete;

  HFONT Font(int format) const { return m_fonts[format]; }
  const FontMetrics& Metrics(int format) const { return m_metrics[format]; }
  int Shift(int format) const { return m_shifts[format]; }

 private:
  HDC m_dc;
  std::vector<HFONT> m_fonts;
  std::vector<FontMetrics> m_metrics;
  std::vector<int> m_shifts;
};

int CharWidth(const FormatFonts& fonts, const RichChar& c, int x) {
  // A tab reaches the next multiple of 32 from the line start: at x = 10 it is 22 wide, at x = 32
  // a full 32, never 0.
  if (c.ch == '\t') return 32 - x % 32;  // tab stops every 32 pixels
  if (c.ch == '\r') return 0;
  return fonts.Metrics(c.format).widths[static_cast<unsigned char>(c.ch)];
}

Alignment AlignmentOf(const RichText& text, int last) {
  // last is where a line ends, its paragraph mark or a wrap point inside the paragraph, and every
  // character carries its paragraph's alignment; past the end, lastAlign applies.
  if (last < static_cast<int>(text.chars.size())) return text.chars[last].align;
  return text.lastAlign;
}

// Breaks the text into lines: at each paragraph mark and, when wrapping, after the last blank
// that fits the width.
std::vector<Line> Layout(const RichText& text, const FormatFonts& fonts, int width, bool wrap,
                         int emptyFormat) {
  std::vector<Line> lines;
  const int count = static_cast<int>(text.chars.size());
  int top = kInset;
  int start = 0;
  while (true) {
    Line line;
    line.first = start;
    int x = 0;
    int end = start;
    int lastBlank = -1;
    while (end < count && text.chars[end].ch != '\r') {
      const int w = CharWidth(fonts, text.chars[end], x);
      // A line always takes at least one character, so a character wider than the width still
      // moves on; the width check needs wrapping on.
      if (wrap && x + w > width && end > start) {
        // The break comes after the last blank that fits, leaving the blank on this line; with no
        // blank the word is broken at the character that overflows.
        if (lastBlank >= 0) end = lastBlank + 1;
        break;
      }
      if (text.chars[end].ch == ' ') lastBlank = end;
      x += w;
      ++end;
    }
    line.last = end;
    int above = 0;
    int below = 0;
    line.x.push_back(0);
    int at = 0;
    // Edges are measured again from 0 because tab widths depend on the x where the tab begins.
    for (int i = start; i < end; ++i) {
      const RichChar& c = text.chars[i];
      const FontMetrics& metrics = fonts.Metrics(c.format);
      // A superscript's negative shift raises the line's ascent, a subscript's positive shift its
      // descent, so scripts fit inside the line.
      above = std::max(above, metrics.ascent - fonts.Shift(c.format));
      below = std::max(below, metrics.descent + fonts.Shift(c.format));
      at += CharWidth(fonts, c, at);
      line.x.push_back(at);
    }
    if (end == start) {
      // An empty line still needs a height: it takes its mark's format, or emptyFormat at the end
      // of the text.
      const int format = end < count ? text.chars[end].format : emptyFormat;
      above = fonts.Metrics(format).ascent;
      below = fonts.Metrics(format).descent;
    }
    const Alignment align = AlignmentOf(text, end);
    const int room = width - at;
    const int offset = align == Alignment::Center ? room / 2 : align == Alignment::Right ? room : 0;
    // The room left over decides the offset: a 60-pixel line centred in 100 starts at 20 + the
    // inset; a line wider than the width gets no offset.
    for (int& edge : line.x) edge += kInset + std::max(0, offset);
    line.top = top;
    line.height = above + below;
    line.baseline = top + above;
    top += line.height;
    lines.push_back(std::move(line));
    // After a paragraph mark a line follows, if only an empty one; a wrapped line goes on.
    if (end < count && text.chars[end].ch == '\r') ++end;
    else if (end >= count) break;
    start = end;
  }
  return lines;
}

RichEditState& State(HWND hwnd) {
  return StateOf<RichEditState>(hwnd);
}

bool IsReadOnly(HWND hwnd) {
  return (Find(hwnd)->style & ES_READONLY) != 0;
}

bool Wraps(HWND hwnd) {
  const DWORD style = Find(hwnd)->style;
  // Only a multiline control without horizontal auto-scroll or a horizontal scroll bar wraps.
  return (style & ES_MULTILINE) != 0 && (style & (ES_AUTOHSCROLL | WS_HSCROLL)) == 0;
}

// Runs lay with the control's lines on a device: a memory device when none is given.
template <class Use>
void WithLayout(HWND hwnd, HDC dc, Use use) {
  RichEditState& state = State(hwnd);
  // With no device given, as for hit testing, a memory device is made for measuring and deleted
  // below.
  HDC measuring = dc != nullptr ? dc : CreateCompatibleDC(nullptr);
  // The default format is added to the text's formats before the fonts are made, so the empty-line
  // index has a font.
  const int empty = state.text.FormatIndex(DefaultFormat(hwnd));
  {
    FormatFonts fonts(measuring, state.text.formats);
    CRect client;
    GetClientRect(hwnd, &client);
    const std::vector<Line> lines =
        Layout(state.text, fonts, client.Width() - 2 * kInset, Wraps(hwnd), empty);
    use(fonts, lines, measuring);
  }
  if (dc == nullptr) DeleteDC(measuring);
}

void Paint(HWND hwnd, HDC dc, const CRect& client) {
  RichEditState& state = State(hwnd);
  // CLR_INVALID stands for the system window colour, so the background follows the system setting
  // until a colour is set.
  const COLORREF back = state.background != CLR_INVALID ? state.background : GetSysColor(COLOR_WINDOW);
  HBRUSH brush = CreateSolidBrush(back);
  FillRect(dc, &client, brush);
  DeleteObject(brush);
  // Transparent text lets runs draw over the highlight band; baseline alignment lets script runs
  // be moved just by their shift.
  const int savedMode = SetBkMode(dc, TRANSPARENT);
  const UINT savedAlign = SetTextAlign(dc, TA_BASELINE | TA_LEFT);
  WithLayout(hwnd, dc, [&](const FormatFonts& fonts, const std::vector<Line>& lines, HDC) {
    const auto& chars = state.text.chars;
    // The selection is highlighted only while the control has the focus.
    const bool focused = GetFocus() == hwnd;
    const int selFrom = std::min(state.selStart, state.selEnd);
    const int selTo = std::max(state.selStart, state.selEnd);
    for (const Line& line : lines) {
      // Drawing stops at the first line below the client area.
      if (line.top >= client.bottom) break;
      int i = line.first;
      while (i < line.last) {
        // One run: characters of one format, and all selected or all not.
        const int format = chars[i].format;
        const bool selected = focused && i >= selFrom && i < selTo;
        int j = i;
        std::string run;
        while (j < line.last && chars[j].format == format &&
               (focused && j >= selFrom && j < selTo) == selected) {
          // A tab is drawn as a space; the run's start position comes from the layout.
          run += chars[j].ch == '\t' ? ' ' : chars[j].ch;
          ++j;
        }
        const int left = line.x[i - line.first];
        if (selected) {
          const CRect band(left, line.top, line.x[j - line.first], line.top + line.height);
          FillRect(dc, &band, GetSysColorBrush(COLOR_HIGHLIGHT));
        }
        const COLORREF colour = state.text.formats[format].color;
        // Selected text takes the highlight text colour, over its own format colour, over the
        // window text colour.
        SetTextColor(dc, selected                 ? GetSysColor(COLOR_HIGHLIGHTTEXT)
                         : colour != CLR_INVALID ? colour
                                                 : GetSysColor(COLOR_WINDOWTEXT));
        HGDIOBJ previous = SelectObject(dc, fonts.Font(format));
        TextOut(dc, left, line.baseline + fonts.Shift(format), run.c_str(),
                static_cast<int>(run.size()));
        SelectObject(dc, previous);
        i = j;
      }
    }
    // The caret, where typing goes.
    if (focused && !IsReadOnly(hwnd) && selFrom == selTo) {
      for (const Line& line : lines) {
        // A wrap point is both one line's end and the next line's start; the earlier line is used.
        if (state.selEnd < line.first || state.selEnd > line.last) continue;
        const int x = line.x[state.selEnd - line.first];
        const CRect caret(x, line.top, x + 1, line.top + line.height);
        FillRect(dc, &caret, GetSysColorBrush(COLOR_WINDOWTEXT));
        break;
      }
    }
  });
  SetTextAlign(dc, savedAlign);
  SetBkMode(dc, savedMode);
}

int CharAt(HWND hwnd, CPoint point) {
  int result = 0;
  WithLayout(hwnd, nullptr, [&](const FormatFonts&, const std::vector<Line>& lines, HDC) {
    for (const Line& line : lines) {
      // Each line wholly above the point sets the result to its end, so a click below all lines
      // lands at the end of the last one.
      result = line.last;
      if (point.y >= line.top + line.height) continue;
      result = line.first;
      for (int i = line.first; i < line.last; ++i)
        if (point.x >= (line.x[i - line.first] + line.x[i - line.first + 1]) / 2) result = i + 1;
      break;
    }
  });
  return result;
}

void SyncWindowText(HWND hwnd) {
  WindowRecord* window = Find(hwnd);
  // Keeps the window record's text equal to the plain text, paragraph ends as "\r\n".
  if (window != nullptr) window->text = State(hwnd).text.PlainText();
}

void Changed(HWND hwnd) {
  SyncWindowText(hwnd);
  InvalidateRect(hwnd, nullptr, TRUE);
}

// Positions count a paragraph end as one character, as rich edit counts them; WM_GETTEXT
// gives it as "\r\n".
void ReplaceSelection(HWND hwnd, const RichText& piece) {
  RichEditState& state = State(hwnd);
  const int from = std::min(state.selStart, state.selEnd);
  const int to = std::max(state.selStart, state.selEnd);
  state.text.Replace(from, to, piece);
  // The caret ends after the inserted characters: replacing 2..5 with three characters leaves it
  // at 5.
  state.selStart = state.selEnd = from + static_cast<int>(piece.chars.size());
  Changed(hwnd);
}

// A piece of plain text in the format of the character before the selection.
RichText TypedPiece(HWND hwnd, std::string_view typed) {
  RichEditState& state = State(hwnd);
  const int from = std::min(state.selStart, state.selEnd);
  CharFormat format = DefaultFormat(hwnd);
  // Typed text takes the format of the character before the selection, or the first character's at
  // the very start, or the control's font in empty text.
  if (from > 0 && from <= static_cast<int>(state.text.chars.size()))
    format = state.text.formats[state.text.chars[from - 1].format];
  else if (!state.text.chars.empty())
    format = state.text.formats[state.text.chars.front().format];
  RichText piece = ReadPlainText(typed, format);
  const int at = std::min<int>(from, static_cast<int>(state.text.chars.size()));
  // The piece takes the alignment of the paragraph it lands in, so Replace keeps that paragraph's
  // alignment.
  piece.lastAlign = at < static_cast<int>(state.text.chars.size())
                        ? state.text.chars[at].align
                        : state.text.lastAlign;
  return piece;
}

LRESULT StreamIn(HWND hwnd, WPARAM format, EDITSTREAM* stream) {
  // Without a stream or callback nothing is read and 0 is returned.
  if (stream == nullptr || stream->pfnCallback == nullptr) return 0;
  std::string data;
  BYTE buffer[4096];
  stream->dwError = 0;
  while (true) {
    LONG got = 0;
    const DWORD error = stream->pfnCallback(stream->dwCookie, buffer, sizeof buffer, &got);
    // A callback error stops reading and is returned in dwError; the text read so far is still
    // used.
    if (error != 0) {
      stream->dwError = error;
      break;
    }
    if (got <= 0) break;
    // A count above the buffer size is cut to it.
    data.append(reinterpret_cast<const char*>(buffer), static_cast<size_t>(std::min<LONG>(got, sizeof buffer)));
  }
  RichEditState& state = State(hwnd);
  state.streamed = data;
  RichText piece =
      (format & SF_RTF) != 0 ? ReadRtf(data, DefaultFormat(hwnd)) : TypedPiece(hwnd, data);
  if ((format & SFF_SELECTION) == 0) {
    // Without SFF_SELECTION the stream replaces the whole text and the caret goes to the start;
    // with it, the stream replaces the selection and the caret ends after it.
    state.text = RichText();
    state.selStart = state.selEnd = 0;
    state.text.lastAlign = piece.lastAlign;
  }
  ReplaceSelection(hwnd, piece);
  if ((format & SFF_SELECTION) == 0) state.selStart = state.selEnd = 0;
  // The count of characters read, each paragraph end counted once.
  return static_cast<LRESULT>(piece.chars.size());
}

void MoveCaret(HWND hwnd, int to) {
  RichEditState& state = State(hwnd);
  to = std::clamp(to, 0, static_cast<int>(state.text.chars.size()));
  state.selEnd = to;
  // With Shift held only the moving end goes, extending the selection from the anchor.
  if (!ShiftDown()) state.selStart = to;
  InvalidateRect(hwnd, nullptr, FALSE);
}

void KeyDown(HWND hwnd, WPARAM key) {
  RichEditState& state = State(hwnd);
  const int size = static_cast<int>(state.text.chars.size());
  switch (key) {
    case VK_LEFT:
      // Moving left from 0 asks for -1, which MoveCaret clamps back to 0.
      MoveCaret(hwnd, state.selEnd - 1);
      break;
    case VK_RIGHT:
      MoveCaret(hwnd, state.selEnd + 1);
      break;
    case VK_HOME:
      MoveCaret(hwnd, 0);
      break;
    case VK_END:
      MoveCaret(hwnd, size);
      break;
    case VK_DELETE:
      if (IsReadOnly(hwnd)) break;
      // With no selection, Delete removes the character after the caret; at the end it removes
      // nothing but still reports EN_CHANGE.
      if (state.selStart == state.selEnd) state.selEnd = std::min(size, state.selEnd + 1);
      ReplaceSelection(hwnd, RichText());
      NotifyCommand(hwnd, EN_CHANGE);
      break;
    default:
      break;
  }
}

void Char(HWND hwnd, WPARAM ch) {
  // Ctrl chords are not typed.
  if (IsReadOnly(hwnd) || ControlDown()) return;
  RichEditState& state = State(hwnd);
  if (ch == VK_BACK) {
    // With no selection, Backspace removes the character before the caret; at 0 it removes nothing
    // but still reports EN_CHANGE.
    if (state.selStart == state.selEnd) state.selStart = std::max(0, state.selStart - 1);
    ReplaceSelection(hwnd, RichText());
    NotifyCommand(hwnd, EN_CHANGE);
    return;
  }
  const bool newLine = ch == '\r';
  if (newLine && (Find(hwnd)->style & ES_MULTILINE) == 0) return;
  // Enter types a paragraph mark only in a multiline control; other control characters except tab
  // are dropped.
  if (!newLine && ch != '\t' && static_cast<unsigned char>(ch) < 0x20) return;
  // At the limit, typing is blocked only when nothing is selected; replacing a selection is
  // allowed.
  if (static_cast<long>(state.text.chars.size()) >= state.limit && state.selStart == state.selEnd)
    return;
  // Zero-terminated so the view stops after the one character.
  const char typed[2] = {static_cast<char>(ch), 0};
  ReplaceSelection(hwnd, TypedPiece(hwnd, typed));
  NotifyCommand(hwnd, EN_CHANGE);
}

LRESULT RichEditProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  WindowRecord* window = Find(hwnd);
  if (window == nullptr) return 0;
  if (HandlePaint(hwnd, message, wParam,
                  [&](HDC dc, const CRect& client) { Paint(hwnd, dc, client); }))
    return 0;
  RichEditState& state = State(hwnd);
  switch (message) {
    case WM_CREATE:
      // Text given at creation is read as RTF when it starts with "{\rtf", else as plain text.
      state.text = ReadRtf(std::string_view(window->text.GetString()), DefaultFormat(hwnd));
      return 0;
    case WM_ERASEBKGND:
      // Paint fills the whole background itself, so erasing is left out.
      return TRUE;
    case WM_GETDLGCODE:
      return DLGC_WANTCHARS | DLGC_WANTARROWS | DLGC_HASSETSEL |
             ((window->style & ES_MULTILINE) != 0 ? DLGC_WANTALLKEYS : 0);
    case WM_SETFONT:
      // Only new text and empty lines use the new font; existing text keeps its formats.
      window->font = reinterpret_cast<HFONT>(wParam);
      if (LOWORD(lParam) != 0) InvalidateRect(hwnd, nullptr, TRUE);
      return 0;
    case WM_GETFONT:
      return reinterpret_cast<LRESULT>(window->font);
    case WM_SETTEXT: {
      const CharFormat base = DefaultFormat(hwnd);
      state.text = RichText();
      const LPCTSTR text = reinterpret_cast<LPCTSTR>(lParam);
      state.text = ReadRtf(text != nullptr ? std::string_view(text) : std::string_view(), base);
      // The caret goes to the start of the new text.
      state.selStart = state.selEnd = 0;
      Changed(hwnd);
      return TRUE;
    }
    case WM_SETFOCUS:
    case WM_KILLFOCUS:
      InvalidateRect(hwnd, nullptr, FALSE);
      return 0;
    case WM_LBUTTONDOWN:
      SetFocus(hwnd);
      // The click focuses the control, then places the caret; with Shift held it extends the
      // selection.
      MoveCaret(hwnd, CharAt(hwnd, CPoint(GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam))));
      return 0;
    case WM_KEYDOWN:
      KeyDown(hwnd, wParam);
      return 0;
    case WM_CHAR:
      Char(hwnd, wParam);
      return 0;
    case EM_SETREADONLY:
      if (wParam != 0) window->style |= ES_READONLY;
      else window->style &= ~static_cast<DWORD>(ES_READONLY);
      InvalidateRect(hwnd, nullptr, TRUE);
      return TRUE;
    case EM_SETBKGNDCOLOR: {
      const COLORREF previous =
          state.background != CLR_INVALID ? state.background : GetSysColor(COLOR_WINDOW);
      // A non-zero wParam goes back to the system window colour; the previous effective colour is
      // returned.
      state.background = wParam != 0 ? CLR_INVALID : static_cast<COLORREF>(lParam);
      InvalidateRect(hwnd, nullptr, TRUE);
      return static_cast<LRESULT>(previous);
    }
    case EM_STREAMIN:
      return StreamIn(hwnd, wParam, reinterpret_cast<EDITSTREAM*>(lParam));
    case EM_SETSEL:
    case EM_EXSETSEL: {
      const int size = static_cast<int>(state.text.chars.size());
      LONG start = static_cast<LONG>(wParam);
      LONG end = static_cast<LONG>(lParam);
      if (message == EM_EXSETSEL) {
        const auto* range = reinterpret_cast<const CHARRANGE*>(lParam);
        if (range == nullptr) return 0;
        start = range->cpMin;
        end = range->cpMax;
      }
      // A negative start removes the selection and puts the caret at the end; a negative end
      // selects to the end, so (0, -1) selects everything.
      if (start < 0) {
        state.selStart = state.selEnd = size;  // no selection: the caret at the end
      } else {
        state.selStart = std::clamp<int>(start, 0, size);
        state.selEnd = end < 0 ? size : std::clamp<int>(end, 0, size);
      }
      InvalidateRect(hwnd, nullptr, FALSE);
      // Returns the larger of the two positions.
      return std::max(state.selStart, state.selEnd);
    }
    case EM_GETSEL:
    case EM_EXGETSEL: {
      const int from = std::min(state.selStart, state.selEnd);
      const int to = std::max(state.selStart, state.selEnd);
      if (message == EM_EXGETSEL) {
        if (lParam != 0) *reinterpret_cast<CHARRANGE*>(lParam) = CHARRANGE{from, to};
        return 0;
      }
      if (wParam != 0) *reinterpret_cast<DWORD*>(wParam) = static_cast<DWORD>(from);
      if (lParam != 0) *reinterpret_cast<DWORD*>(lParam) = static_cast<DWORD>(to);
      // The return packs each position into 16 bits; the pointers receive the full values.
      return MAKELRESULT(from, to);
    }
    case EM_REPLACESEL: {
      // Text that is an RTF document goes in formatted, as rich edit takes it.
      const LPCTSTR text = reinterpret_cast<LPCTSTR>(lParam);
      // A null text counts as empty, which deletes the selection.
      const std::string_view typed = text != nullptr ? text : "";
      ReplaceSelection(hwnd, typed.substr(0, 5) == "{\\rtf" ? ReadRtf(typed, DefaultFormat(hwnd))
                                                             : TypedPiece(hwnd, typed));
      return 0;
    }
    case EM_LIMITTEXT:
    case EM_EXLIMITTEXT:
      // EM_LIMITTEXT takes the limit from wParam, EM_EXLIMITTEXT from lParam; both zero restores
      // 32767.
      state.limit = lParam != 0 || wParam != 0
                        ? static_cast<long>(message == EM_LIMITTEXT ? wParam : lParam)
                        : 32767;
      return 0;
    default:
      break;
  }
  // Other messages, WM_GETTEXT and WM_GETTEXTLENGTH among them, go to DefWindowProc.
  return DefWindowProc(hwnd, message, wParam, lParam);
}

}  // namespace

void RegisterRichEditClasses() {
  // Both class names get the same procedure, double-click messages and the I-beam cursor.
  for (LPCTSTR name : {RICHEDIT_CLASS, "RICHEDIT"})
    AddClass(WNDCLASS{CS_DBLCLKS, RichEditProc, 0, 0, nullptr, nullptr,
                      LoadCursor(nullptr, IDC_IBEAM), nullptr, nullptr, name},
             true);
}

namespace test {

CString StreamedText(HWND richEdit) {
  const auto& states = StatesOf<RichEditState>();
  const auto found = states.find(richEdit);
  // The raw bytes of the last EM_STREAMIN, or an empty string for a window with no rich edit
  // state.
  return found != states.end() ? CString(found->second->streamed.c_str()) : CString();
}

}  // namespace test
}  // namespace vex::ui

BOOL AfxInitRichEdit() {
  // Nothing has to be loaded: the call just reports success.
  return TRUE;
}

BOOL AfxInitRichEdit2() {
  return TRUE;
}

// CRichEditCtrl

BOOL CRichEditCtrl::Create(DWORD style, const RECT& rect, CWnd* parent, UINT id) {
  // Creates the "RichEdit20A" class window through CWnd.
  return CWnd::Create(RICHEDIT_CLASS, nullptr, style, rect, parent, id);
}

long CRichEditCtrl::StreamIn(int format, EDITSTREAM& stream) {
  // Returns the number of characters read, each paragraph end counted once.
  return static_cast<long>(::SendMessage(m_hWnd, EM_STREAMIN, static_cast<WPARAM>(format),
                                         reinterpret_cast<LPARAM>(&stream)));
}

COLORREF CRichEditCtrl::SetBackgroundColor(BOOL bSysColor, COLORREF color) {
  // Returns the previous effective background colour; TRUE for bSysColor goes back to the system
  // colour.
  return static_cast<COLORREF>(
      ::SendMessage(m_hWnd, EM_SETBKGNDCOLOR, static_cast<WPARAM>(bSysColor), color));
}

BOOL CRichEditCtrl::SetReadOnly(BOOL readOnly) {
  // Always TRUE, the control's answer to EM_SETREADONLY.
  return static_cast<BOOL>(::SendMessage(m_hWnd, EM_SETREADONLY, static_cast<WPARAM>(readOnly), 0));
}

void CRichEditCtrl::GetSel(CHARRANGE& range) const {
  ::SendMessage(m_hWnd, EM_EXGETSEL, 0, reinterpret_cast<LPARAM>(&range));
}

void CRichEditCtrl::GetSel(long& start, long& end) const {
  CHARRANGE range{0, 0};
  // Through EM_EXGETSEL, so start is never larger than end and values above 16 bits are not cut.
  GetSel(range);
  start = range.cpMin;
  end = range.cpMax;
}

void CRichEditCtrl::SetSel(CHARRANGE& range) {
  ::SendMessage(m_hWnd, EM_EXSETSEL, 0, reinterpret_cast<LPARAM>(&range));
}

void CRichEditCtrl::SetSel(long start, long end) {
  CHARRANGE range{static_cast<LONG>(start), static_cast<LONG>(end)};
  // (0, -1) selects all the text; a negative start puts the caret at the end with nothing
  // selected.
  SetSel(range);
}

void CRichEditCtrl::ReplaceSel(LPCTSTR text, BOOL canUndo) {
  ::SendMessage(m_hWnd, EM_REPLACESEL, static_cast<WPARAM>(canUndo), reinterpret_cast<LPARAM>(text));
}

// Answered by DefWindowProc, since the control does not handle WM_GETTEXTLENGTH.
long CRichEditCtrl::GetTextLength() const {
  return static_cast<long>(::SendMessage(m_hWnd, WM_GETTEXTLENGTH, 0, 0));
}

void CRichEditCtrl::LimitText(long limit) {
  ::SendMessage(m_hWnd, EM_EXLIMITTEXT, 0, limit);
}
