// CVEXGridCellRich: the rich text cell and its rich edit window.
#include "common/VEXGridCellRich.h"

#include <algorithm>
#include <cstring>

#include "outside/gridctrl/grid_ctrl.h"

// The click handlers never call the base, so the edit itself never acts on these clicks; the grid
// gets them instead, and painting uses the default procedure.
BEGIN_MESSAGE_MAP(CVEXRichEditCtrl, CRichEditCtrl)
  ON_WM_LBUTTONDOWN()
  ON_WM_LBUTTONDBLCLK()
  ON_WM_PAINT()
END_MESSAGE_MAP()

void CVEXRichEditCtrl::OnPaint() { Default(); }

void CVEXRichEditCtrl::OnLButtonDown(UINT flags, CPoint point) {
  ForwardToParent(WM_LBUTTONDOWN, flags, point);
}

void CVEXRichEditCtrl::OnLButtonDblClk(UINT flags, CPoint point) {
  ForwardToParent(WM_LBUTTONDBLCLK, flags, point);
}

// The grid hit-tests in its own client area, so the point has to be taken there.
void CVEXRichEditCtrl::ForwardToParent(UINT message, UINT flags, CPoint point) {
  CWnd* parent = GetParent();
  if (parent == nullptr) return;
  // Example: a click at (5, 3) in an edit placed at (40, 20) of the grid's client area reaches the
  // grid as (45, 23).
  MapWindowPoints(parent, &point, 1);
  parent->SendMessage(message, flags, MAKELPARAM(point.x, point.y));
}

IMPLEMENT_DYNCREATE(CVEXGridCellRich, CGridCell)

namespace {

constexpr UINT kRichEditId = 0xFFFF;

bool IsDigit(char ch) { return ch >= '0' && ch <= '9'; }

// One left-to-right pass that does not rescan what it inserted. With delimitDigit, a blank
// goes after the inserted control word when a digit follows, or the digit would join it.
void ReplaceAll(CString& text, const char* pattern, const char* replacement,
                bool delimitDigit = false) {
  if (!delimitDigit) {
    text.Replace(pattern, replacement);
    return;
  }
  const int length = static_cast<int>(std::strlen(pattern));
  CString result;
  int start = 0;
  for (int found = text.Find(pattern); found >= 0; found = text.Find(pattern, start)) {
    result += text.Mid(start, found - start);
    result += replacement;
    start = found + length;
    // Example: "x\super 2" becomes "x\super \fs20 2"; without the blank the digit would extend the
    // control word to \fs202.
    if (start < text.GetLength() && IsDigit(text[start])) result += " ";
  }
  result += text.Mid(start);
  text = result;
}

CString Decimal(unsigned value) {
  CString out;
  out.Format("%u", value);
  return out;
}

// COLORREF keeps red in the lowest byte, so 0x0000FF yields \red255\green0\blue0;.
CString ColourEntry(COLORREF colour) {
  return "\\red" + Decimal(colour & 0xFF) + "\\green" + Decimal((colour >> 8) & 0xFF) +
         "\\blue" + Decimal((colour >> 16) & 0xFF) + ";";
}

// The default colour has its highest byte set; the cell then shows white.
COLORREF ShownBackground(COLORREF colour) {
  return (colour & 0xFF000000u) != 0 ? 0xFFFFFF : colour;
}

}  // namespace

// Rules apply in table order, each to the output of those before. Example: "\sub0 x" becomes
// "\nosupersub x", then "\nosupersub\fs0 x", then "\nosupersub\fs16 x", so moving a rule changes
// the result.
CString CVEXGridCellRich::RtfFromMarkup(const CString& text) {
  struct Rule {
    const char* markup;
    const char* rtf;
    bool delimitDigit;
  };
  static const Rule kRules[] = {
      {"\\super ", "\\super \\fs20", true},  {"\\sub ", "\\sub \\fs20", true},
      {"\\sub0", "\\nosupersub", false},     {"\\super0", "\\nosupersub", false},
      {"\\nosupersub", "\\nosupersub\\fs0", true},
      {"\\default ", "\\f0 ", false},        {"\\default0", "\\f0", false},
      {"\\defaultfont ", "\\f0 ", false},    {"\\defaultfont0", "\\f0", false},
      {"\\arial ", "\\f1 ", false},          {"\\arial0", "\\f0", false},
      {"\\symbol ", "\\f2 ", false},         {"\\symbol0", "\\f0", false},
      {"\\times ", "\\f3 ", false},          {"\\times0", "\\f0", false},
      {"\\greek ", "\\f2 ", false},          {"\\greek0", "\\f0", false},
      {"\\fs0 ", "\\fs16 ", false},          {"\\defaultsize ", "\\fs16 ", false},
      {"\\cfdefault", "\\cf1", false},       {"\\cfblack", "\\cf3", false},
      {"\\cfwhite", "\\cf4", false},         {"\\cfred", "\\cf5", false},
      {"\\cfgreen", "\\cf6", false},         {"\\cfblue", "\\cf7", false},
  };
  CString body = text;
  for (const Rule& rule : kRules) ReplaceAll(body, rule.markup, rule.rtf, rule.delimitDigit);
  return body;
}

CString CVEXGridCellRich::ComposeRtfDocument(const CString& body, const CString& face,
                                             COLORREF textColour, COLORREF backColour,
                                             DWORD format) {
  // DT_RIGHT is tested after DT_CENTER, so a format with both right-aligns; DT_LEFT is zero and
  // keeps \ql.
  const char* alignment = "\\ql";
  if ((format & DT_CENTER) != 0) alignment = "\\qc";
  if ((format & DT_RIGHT) != 0) alignment = "\\qr";
  CString doc =
      "{\\rtf1\\ansi\\deff0\\deftab720{\\fonttbl{\\f0\\froman\\fcharset0\\fprq2{\\*\\panose "
      "02020603050405020304}";
  // With no face found, font 0 falls back to Tahoma.
  doc += face.IsEmpty() ? CString("Tahoma") : face;
  doc +=
      ";}{\\f1\\fswiss\\fcharset0\\fprq2{\\*\\panose 020b0604020202020204}Arial;}"
      "{\\f2\\froman\\fcharset2\\fprq2{\\*\\panose 05050102010706020507}Symbol;}"
      "{\\f3\\fswiss\\fcharset0\\fprq2{\\*\\panose 020b0604020202020204}Times New Roman;}}"
      "{\\colortbl;";
  // The colour table opens with an empty entry 0, so the text colour is entry 1 and the background
  // entry 2, as \cf1\cb2 below and \cfdefault in RtfFromMarkup expect; the fixed entries 3 to 7
  // serve \cfblack to \cfblue.
  doc += ColourEntry(textColour);
  doc += ColourEntry(ShownBackground(backColour));
  doc +=
      "\\red0\\green0\\blue0;\\red255\\green255\\blue255;\\red255\\green0\\blue0;"
      "\\red0\\green255\\blue0;\\red0\\green0\\blue255;}\\deflang1033\\pard"
      "\\tx360\\tx720\\tx1080\\tx1440\\tx1800\\tx2160\\tx2520\\tx2880\\tx3240\\tx3600"
      "\\tx3960\\tx4320\\tx4680\\tx5040\\tx5400\\tx5760\\tx6120\\tx6480"
      "\\plain\\f0\\fs16\\cf1\\cb2";
  doc += alignment;
  doc += " ";
  doc += body;
  doc += "\\par }";
  return doc;
}

// The rich edit calls this repeatedly while reading; each call hands over up to count bytes from
// the front of the string and removes them, and a call giving 0 bytes ends the stream. Returning 0
// reports no error.
DWORD CVEXGridCellRich::StreamOut(DWORD_PTR cookie, LPBYTE buffer, LONG count, LONG* done) {
  auto* rest = reinterpret_cast<CString*>(cookie);
  LONG given = 0;
  if (rest != nullptr && buffer != nullptr && count > 0) {
    given = std::min<LONG>(count, rest->GetLength());
    std::memcpy(buffer, static_cast<LPCTSTR>(*rest), static_cast<size_t>(given));
    *rest = rest->Mid(given);
  }
  if (done != nullptr) *done = given;
  return 0;
}

CVEXGridCellRich::CVEXGridCellRich() {
  // Loads the rich edit library before any cell creates its window.
  AfxInitRichEdit();
  m_shown = false;
}

CVEXGridCellRich::~CVEXGridCellRich() {
  if (m_richEdit.m_hWnd != nullptr) m_richEdit.DestroyWindow();
}

void CVEXGridCellRich::DestroyRichWindow() {
  if (m_richEdit.m_hWnd != nullptr) m_richEdit.DestroyWindow();
  m_shown = false;
}

void CVEXGridCellRich::BuildRtfDocument(const CString& text) {
  CString face;
  CGridCtrl* grid = GetGrid();
  if (grid != nullptr && grid->m_hWnd != nullptr) {
    // The face comes from the grid's own font; without a grid window or font it stays empty and
    // ComposeRtfDocument substitutes its fallback.
    auto font = reinterpret_cast<HGDIOBJ>(grid->SendMessage(WM_GETFONT));
    LOGFONT logFont{};
    if (font != nullptr && GetObject(font, sizeof(logFont), &logFont) != 0) {
      face = logFont.lfFaceName;
    }
  }
  const COLORREF back = ShownBackground(GetBackClr());
  CString doc = ComposeRtfDocument(RtfFromMarkup(text), face, GetTextClr(), back, GetFormat());
  if (m_richEdit.m_hWnd == nullptr) return;
  // Emptying first and streaming with SFF_SELECTION puts the document in place of the now empty
  // selection, replacing the old content.
  m_richEdit.SetWindowText("");
  EDITSTREAM stream{};
  stream.dwCookie = reinterpret_cast<DWORD_PTR>(&doc);
  stream.pfnCallback = &CVEXGridCellRich::StreamOut;
  m_richEdit.StreamIn(SF_RTF | SFF_SELECTION, stream);
  // Same background as in the colour table, so the edit's fill matches the text background; the
  // default colour shows white in both.
  m_richEdit.SetBackgroundColor(FALSE, back);
}

BOOL CVEXGridCellRich::Draw(CDC* dc, int row, int col, CRect rect, BOOL erase) {
  const BOOL drawn = CGridCell::Draw(dc, row, col, rect, erase);
  rect.left += 2;
  rect.top += 2;
  // The grid opens no in-place editor on a cell that shows a window of its own.
  SetEditing(TRUE);
  // Each draw destroys the previous window and creates one at the current rect, so the edit
  // follows the cell when it moves or resizes.
  if (m_shown) DestroyRichWindow();
  CGridCtrl* grid = GetGrid();
  if (grid == nullptr || grid->m_hWnd == nullptr ||
      !m_richEdit.Create(WS_CHILD | WS_VISIBLE | ES_RIGHT, rect, grid, kRichEditId)) {
    m_shown = false;
    return FALSE;
  }
  m_shown = true;
  // The edit takes the grid's font and is made read-only before the content is streamed in.
  m_richEdit.SendMessage(WM_SETFONT, grid->SendMessage(WM_GETFONT), TRUE);
  m_richEdit.SendMessage(EM_SETREADONLY, TRUE);
  BuildRtfDocument(GetText());
  m_richEdit.UpdateWindow();
  m_richEdit.Invalidate();
  return drawn;
}
