// The rich edit control: RTF streamed in, what it keeps, and how the formatting is drawn.
#include <gtest/gtest.h>

#include <regex>
#include <string>
#include <vector>

#include "controls_fixture.h"
#include "platform/gdi/recording.h"
#include "platform/ui/control_set.h"
#include "platform/ui/test_api.h"

namespace {

using vex::ui::test::StreamedText;

// One piece of text as drawn, with the font and colour in force.
struct Drawn {
  std::string text;
  int x = 0;
  int y = 0;
  // The argument of the last recorded SelectObject of a font, in the form given above FontHeight.
  std::string font;
  std::string colour;
};

// Prints the control into a recording DC with WM_PRINTCLIENT, then walks the recorded calls in
// order and carries the last selected font and text colour forward, so each TextOut is paired with
// the state it was drawn in. Calls of other kinds are ignored, and the DC is deleted before the
// pieces are returned.
std::vector<Drawn> DrawnTexts(HWND hwnd) {
  CRect client;
  GetClientRect(hwnd, &client);
  HDC dc = CreateRecordingDC(client.Width(), client.Height());
  SendMessage(hwnd, WM_PRINTCLIENT, reinterpret_cast<WPARAM>(dc), 0);
  std::vector<Drawn> drawn;
  std::string font;
  std::string colour;
  // Groups 1 and 2 are the coordinates, which may be negative, and group 3 is the text; the greedy
  // .* still has to end at the closing quote and bracket.
  static const std::regex textOut(R"re(TextOut\((-?\d+),(-?\d+),"(.*)"\))re");
  for (const std::string& call : GdiRecordedCalls(dc)) {
    std::smatch match;
    // "SelectObject(font " is 18 characters and the closing bracket is dropped, so the recorded
    // call "SelectObject(font X)" gives "X"; the SetTextColor line does the same with its
    // 13-character prefix.
    if (call.rfind("SelectObject(font ", 0) == 0) font = call.substr(18, call.size() - 19);
    if (call.rfind("SetTextColor(", 0) == 0) colour = call.substr(13, call.size() - 14);
    if (std::regex_match(call, match, textOut))
      drawn.push_back(Drawn{match[3], std::stoi(match[1]), std::stoi(match[2]), font, colour});
  }
  DeleteDC(dc);
  return drawn;
}

// The font's height as recorded ("\"Arial\" -13 400 ..."): its absolute pixel height.
int FontHeight(const std::string& font) {
  // The first quote is at 0, so the search from 1 finds the closing one. For "\"Arial\" -13 400"
  // that quote is at 6, substr(8) is "-13 400", stoi reads -13, and the result is 13.
  const size_t quote = font.find('"', 1);
  return std::abs(std::stoi(font.substr(quote + 2)));
}

// Hands out the document at most chunk bytes per call, as a caller's stream callback does.
struct Source {
  std::string data;
  size_t chunk = 7;
  // Copies n bytes, the least of what is left, the chunk and the room the control offers, then
  // erases them, so the next call goes on from there. Once the data is used up it reports 0 bytes,
  // which ends the stream; a 20-byte document is handed out as 7, 7, 6 and then 0.
  static DWORD Read(DWORD_PTR cookie, LPBYTE buffer, LONG count, LONG* done) {
    auto* source = reinterpret_cast<Source*>(cookie);
    const size_t n = std::min({source->data.size(), source->chunk, static_cast<size_t>(count)});
    std::copy(source->data.begin(), source->data.begin() + static_cast<long>(n), buffer);
    source->data.erase(0, n);
    *done = static_cast<LONG>(n);
    return 0;
  }
};

class RichEditTest : public ControlsTest {
 protected:
  void SetUp() override {
    ControlsTest::SetUp();
    ASSERT_TRUE(m_parent.CreateTop());
    // The control id 0xFFFF is what m_parent.Of looks up to count the edit's notifications.
    ASSERT_TRUE(m_edit.Create(WS_CHILD | WS_VISIBLE | ES_RIGHT, CRect(10, 10, 210, 40), &m_parent,
                              0xFFFF));
    // Read-only from the start, which is what the typing test checks first.
    m_edit.SetReadOnly(TRUE);
  }
  // Returns the number of characters the control took in, not bytes of RTF: the 20-byte "{\\rtf1
  // {\\b between}}" gives 7.
  long Stream(const std::string& rtf, int format = SF_RTF | SFF_SELECTION) {
    Source source{rtf};
    // dwError starts nonzero, so the check below passes only if StreamIn resets it.
    EDITSTREAM stream{reinterpret_cast<DWORD_PTR>(&source), 0xDEAD, &Source::Read};
    const long read = m_edit.StreamIn(format, stream);
    EXPECT_EQ(stream.dwError, 0u);
    return read;
  }
  CString Text() const {
    CString text;
    m_edit.GetWindowText(text);
    return text;
  }
  // The pointer points into drawn and is valid only while that vector lives, so callers that pass
  // a temporary either copy the Drawn or read from it in the same expression.
  const Drawn* Find(const std::vector<Drawn>& drawn, const std::string& text) {
    for (const Drawn& piece : drawn)
      if (piece.text == text) return &piece;
    ADD_FAILURE() << "not drawn: " << text;
    return nullptr;
  }

  NotifyLog m_parent;
  CRichEditCtrl m_edit;
};

// The document the grid's rich text cells build, with a body put in.
std::string CellDocument(const std::string& body, const std::string& alignment = "\\ql") {
  // Text uses font 0 (Tahoma) at \fs16 in colour 1; the alignment word and a blank come right
  // before the body, so the body's first character is never taken into a control word.
  return "{\\rtf1\\ansi\\deff0\\deftab720{\\fonttbl{\\f0\\froman\\fcharset0\\fprq2{\\*\\panose "
         "02020603050405020304}Tahoma;}{\\f1\\fswiss\\fcharset0\\fprq2{\\*\\panose "
         "020b0604020202020204}Arial;}{\\f2\\froman\\fcharset2\\fprq2{\\*\\panose "
         "05050102010706020507}Symbol;}{\\f3\\fswiss\\fcharset0\\fprq2{\\*\\panose "
         "020b0604020202020204}Times New Roman;}}{\\colortbl;\\red0\\green0\\blue128;\\red255"
         "\\green255\\blue255;\\red0\\green0\\blue0;\\red255\\green255\\blue255;\\red255\\green0"
         "\\blue0;\\red0\\green255\\blue0;\\red0\\green0\\blue255;}\\deflang1033\\pard\\tx360"
         "\\tx720\\plain\\f0\\fs16\\cf1\\cb2" +
         alignment + " " + body + "\\par }";
}

TEST_F(RichEditTest, SuperscriptIsRaisedAndSmallerAndTheStreamIsKept) {
  const std::string document = CellDocument("m\\super 2\\nosupersub ");
  Stream(document);

  EXPECT_STREQ(Text(), "m2");  // the blank ends the control word
  // StreamedText is expected to give back the streamed document byte for byte.
  EXPECT_STREQ(StreamedText(m_edit.m_hWnd), document.c_str());
  const std::vector<Drawn> drawn = DrawnTexts(m_edit.m_hWnd);
  const Drawn* m = Find(drawn, "m");
  const Drawn* two = Find(drawn, "2");
  ASSERT_TRUE(m != nullptr && two != nullptr);
  // A smaller y is higher up in the control.
  EXPECT_LT(two->y, m->y) << "raised";
  EXPECT_GT(two->x, m->x) << "after the m";
  EXPECT_LT(FontHeight(two->font), FontHeight(m->font)) << two->font << " vs " << m->font;
}

TEST_F(RichEditTest, SubscriptIsLoweredAndSmaller) {
  Stream(CellDocument("H\\sub 2\\nosupersub O"));
  const std::vector<Drawn> drawn = DrawnTexts(m_edit.m_hWnd);
  const Drawn* h = Find(drawn, "H");
  const Drawn* two = Find(drawn, "2");
  ASSERT_TRUE(h != nullptr && two != nullptr);
  EXPECT_GT(two->y, h->y);
  EXPECT_LT(FontHeight(two->font), FontHeight(h->font));
  const Drawn* o = Find(drawn, "O");
  ASSERT_NE(o, nullptr);
  EXPECT_EQ(o->y, h->y) << "back on the line";
}

// Each row: a body inside the cell document, the piece to look at, and what its font or
// colour must show.
struct FormatCase {
  const char* body;
  const char* piece;
  const char* fontHas;
  const char* colour;
};

TEST_F(RichEditTest, CharacterFormatsReachTheFont) {
  // The colours are COLORREF values (0x00BBGGRR): colour 1 is blue 128, so "0x800000"; colour 5 is
  // red 255, "0x0000FF"; colour 7 is blue 255, "0xFF0000". \fs counts half points: \fs16 is drawn
  // at -11, \fs40 at -27.
  const FormatCase cases[] = {
      {"a\\b bold\\b0  c", "bold", " 700", "0x800000"},
      {"\\i slanted\\i0", "slanted", " italic", "0x800000"},
      {"\\ul under\\ulnone", "under", " underline", "0x800000"},
      {"\\f2 a\\f0", "a", "\"Symbol\"", "0x800000"},
      {"\\f3 t", "t", "\"Times New Roman\"", "0x800000"},
      {"plain", "plain", "\"Tahoma\" -11 400", "0x800000"},
      {"\\fs40 big", "big", "\"Tahoma\" -27", "0x800000"},
      {"\\cf5 red", "red", "\"Tahoma\"", "0x0000FF"},
      {"{\\cf7 blue}", "blue", "\"Tahoma\"", "0xFF0000"},
  };
  for (const FormatCase& row : cases) {
    SCOPED_TRACE(row.body);
    // Streams replace only the selection, so the text of the previous row is cleared first.
    m_edit.SetWindowText("");
    Stream(CellDocument(row.body));
    const std::vector<Drawn> drawn = DrawnTexts(m_edit.m_hWnd);
    const Drawn* piece = Find(drawn, row.piece);
    // Find has already recorded the failure; go on with the next row.
    if (piece == nullptr) continue;
    EXPECT_NE(piece->font.find(row.fontHas), std::string::npos) << piece->font;
    EXPECT_EQ(piece->colour, row.colour);
  }
}

struct TextCase {
  const char* rtf;
  const char* text;
};

TEST_F(RichEditTest, TheTextKeepsCharactersAndParagraphsOnly) {
  const TextCase cases[] = {
      {"{\\rtf1 a\\'fc\\'DFb}", "a\xFC\xDF" "b"},
      {"{\\rtf1 \\{x\\}\\\\}", "{x}\\"},
      {"{\\rtf1 one\\par two\\par }", "one\r\ntwo"},
      {"{\\rtf1 {\\*\\unknown skipped}{\\stylesheet{s0 Normal;}}kept}", "kept"},
      {"{\\rtf1 {\\fonttbl\\f0\\fnil Arial;\\f1\\fnil Symbol;}x\\tab y}", "x\ty"},
      {"{\\rtf1 a\\unknownword5 b\\u252?c}", "ab\xFC" "c"},
      {"no rtf\\par at all", "no rtf\\par at all"},
  };
  for (const TextCase& row : cases) {
    SCOPED_TRACE(row.rtf);
    m_edit.SetWindowText("");
    Stream(row.rtf);
    EXPECT_STREQ(Text(), row.text);
  }
}

TEST_F(RichEditTest, UnbalancedOrCutDocumentsDoNotBreakTheControl) {
  // Unclosed groups, extra closing braces, cut-off escapes and an out-of-range size must all
  // stream in without an error.
  for (const char* rtf : {"{\\rtf1 {{{a", "{\\rtf1 }}}}b", "{\\rtf1 \\", "{\\rtf1 \\'f", "{\\rtf1 \\fs-99999999999 c"}) {
    SCOPED_TRACE(rtf);
    m_edit.SetWindowText("");
    Stream(rtf);
    // Only painting is exercised here; the drawn pieces are thrown away.
    DrawnTexts(m_edit.m_hWnd);
  }
  // Each row cleared the text first, so only the last document, which is expected to give "c", is
  // left.
  EXPECT_STREQ(Text(), "c");
}

TEST_F(RichEditTest, AlignmentPlacesTheLine) {
  Stream(CellDocument("left"));
  const int left = Find(DrawnTexts(m_edit.m_hWnd), "left")->x;
  m_edit.SetWindowText("");
  Stream(CellDocument("right", "\\qr"));
  const Drawn right = *Find(DrawnTexts(m_edit.m_hWnd), "right");
  m_edit.SetWindowText("");
  Stream(CellDocument("centre", "\\qc"));
  const int centre = Find(DrawnTexts(m_edit.m_hWnd), "centre")->x;

  // The RTF's \ql wins over the control's ES_RIGHT style.
  EXPECT_LE(left, 2);
  EXPECT_GT(right.x, 150);
  EXPECT_GT(centre, 50);
  EXPECT_LT(centre, right.x);
}

TEST_F(RichEditTest, SelectionStreamGoesInPlaceOfTheSelection) {
  // Without SFF_SELECTION, "before after" (12 characters) replaces everything; SetSel(7, 12) then
  // selects "after".
  Stream("{\\rtf1 before after}", SF_RTF);
  m_edit.SetSel(7, 12);
  EXPECT_EQ(Stream("{\\rtf1 {\\b between}}"), 7);
  EXPECT_STREQ(Text(), "before between");
  long start = -1;
  long end = -1;
  m_edit.GetSel(start, end);
  // The caret ends after the inserted text: 7 + 7 = 14.
  EXPECT_EQ(start, 14);
  EXPECT_EQ(end, 14);

  // Without SFF_SELECTION the stream replaces everything.
  Stream("plain text", SF_TEXT);
  EXPECT_STREQ(Text(), "plain text");
  // The count is in characters: "plain text" is 10.
  EXPECT_EQ(m_edit.GetTextLength(), 10);
}

TEST_F(RichEditTest, BackgroundColourFillsTheControl) {
  // Returns the previous colour; TRUE goes back to the system window colour and returns the yellow
  // it replaces.
  EXPECT_EQ(m_edit.SetBackgroundColor(FALSE, RGB(255, 255, 0)), GetSysColor(COLOR_WINDOW));
  EXPECT_EQ(vex::ui::test::PixelAt(m_edit.m_hWnd, CPoint(100, 25)), RGB(255, 255, 0));
  EXPECT_EQ(m_edit.SetBackgroundColor(TRUE, 0), RGB(255, 255, 0));
  EXPECT_EQ(vex::ui::test::PixelAt(m_edit.m_hWnd, CPoint(100, 25)), GetSysColor(COLOR_WINDOW));
}

TEST_F(RichEditTest, ReadOnlyRefusesTypingAndWritableTakesIt) {
  Stream("{\\rtf1 {\\b ab}}");
  vex::ui::test::TypeInto(m_edit.m_hWnd, "x");
  EXPECT_STREQ(Text(), "ab");
  // A refused keystroke sends no EN_CHANGE either.
  EXPECT_TRUE(m_parent.Of(0xFFFF).empty());

  m_edit.SetReadOnly(FALSE);
  vex::ui::test::TypeInto(m_edit.m_hWnd, "c");
  vex::ui::test::PressKey(VK_BACK);
  vex::ui::test::TypeText("de");
  EXPECT_STREQ(Text(), "abde");
  // "c" makes "abc", Backspace makes "ab" again, and "d" and "e" make "abde": four changes.
  EXPECT_EQ(m_parent.Of(0xFFFF).size(), 4u) << "EN_CHANGE per change";
  // Typed characters take the format of the character before them.
  EXPECT_NE(Find(DrawnTexts(m_edit.m_hWnd), "abde")->font.find(" 700"), std::string::npos);
}

}  // namespace
