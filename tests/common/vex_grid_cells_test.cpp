// The button, radio and rich text cells: drawing on a recording device, clicks and Space
// through the grid, the markup translation and the RTF document the rich cell streams.
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <regex>
#include <string>
#include <vector>

#include "common/GridCellButton.h"
#include "common/VEXGridCellRadio.h"
#include "common/VEXGridCellRich.h"
#include "platform/base/restrict_alarm.h"
#include "platform/gdi/recording.h"
#include "platform/ui/control_test_api.h"
#include "tests/common/vex_grid_fixture.h"

namespace {

using vex::ui::test::ClickAt;
using vex::ui::test::PressKey;

// Grid that logs each button and check hook as a line starting with "button " or "check " followed
// by Cell's text, and counts OnDraw calls in paints; the tests filter the log through Hooks.
class HookGrid : public TestGrid {
 public:
  void OnButtonClicked(int row, int col) override { log.push_back("button " + Cell(row, col)); }
  void OnCheckChanged(int row, int col) override { log.push_back("check " + Cell(row, col)); }
  void OnDraw(CDC* dc) override {
    ++paints;
    TestGrid::OnDraw(dc);
  }
  int paints = 0;
};

// Fixture on a 6 by 4 grid with one fixed row, plus an 800 by 600 recording device context that
// keeps each GDI call as a text line for the draw tests.
class CellTest : public VexGridTestOf<HookGrid> {
 protected:
  void SetUp() override {
    VexGridTestOf<HookGrid>::SetUp();
    grid.SetRowCount(6);
    grid.SetColumnCount(4);
    grid.SetFixedRowCount(1);
    dc.Attach(CreateRecordingDC(800, 600));
  }
  void TearDown() override {
    // The recording context is released before the base fixture tears the grid down.
    dc.DeleteDC();
    VexGridTestOf<HookGrid>::TearDown();
  }

  // Sets the cell type and returns the new cell cast to T, or nullptr when that cell is not a T.
  template <class T>
  T* Make(int row, int col, int type) {
    grid.SetCellType(row, col, type);
    return dynamic_cast<T*>(grid.GetCell(row, col));
  }
  // A rich cell with text, painted once; nullptr unless it shows its window.
  CVEXGridCellRich* ShowRich(int row, int col, const char* text) {
    auto* rich = Make<CVEXGridCellRich>(row, col, CVEXGridCtrl::ctRich);
    if (rich == nullptr) return nullptr;
    grid.SetItemText(row, col, text);
    // Painting the grid is what gives the rich cell its edit window, so the window is checked only
    // after UpdateWindow.
    UpdateWindow(grid.m_hWnd);
    return rich->RichEdit().m_hWnd != nullptr ? rich : nullptr;
  }
  std::vector<std::string> Frames() {
    std::vector<std::string> frames;
    for (const std::string& call : GdiRecordedCalls(dc.m_hDC)) {
      // rfind at position 0 is a prefix test, so only calls named DrawFrameControl are kept.
      if (call.rfind("DrawFrameControl", 0) == 0) frames.push_back(call);
    }
    return frames;
  }
  std::vector<std::string> Hooks(const std::string& prefix) const {
    std::vector<std::string> out;
    for (const std::string& line : grid.log) {
      if (line.rfind(prefix, 0) == 0) out.push_back(line);
    }
    return out;
  }

  CDC dc;
};

// The line the recording device keeps for one DrawFrameControl call.
std::string FrameCall(CRect rect, UINT type, UINT state) {
  // Records the expected call on a separate probe context so its text has exactly the format the
  // fixture context produces; returns an empty string if the probe recorded nothing.
  HDC probe = CreateRecordingDC(800, 600);
  DrawFrameControl(probe, &rect, type, state);
  const std::vector<std::string> calls = GdiRecordedCalls(probe);
  DeleteDC(probe);
  return calls.empty() ? std::string() : calls.front();
}

}  // namespace

TEST_F(CellTest, ButtonDrawsItsFaceInsideTheCellAndTheCaptionAfterIt) {
  auto* button = Make<CGridCellButton>(2, 1, CVEXGridCtrl::ctButton);
  ASSERT_NE(button, nullptr);
  grid.SetItemText(2, 1, "Profil");
  const CRect rect(20, 30, 120, 55);
  // For the rect (20, 30, 120, 55) the face is expected one pixel inside on every side, at (21,
  // 31, 119, 54).
  button->Draw(&dc, 2, 1, rect, TRUE);
  const std::vector<std::string> calls = GdiRecordedCalls(dc.m_hDC);
  const auto face = std::find(calls.begin(), calls.end(),
                              FrameCall(CRect(21, 31, 119, 54), DFC_BUTTON, DFCS_BUTTONPUSH));
  ASSERT_NE(face, calls.end());
  // The caption comes after the face, or the face would hide it.
  EXPECT_TRUE(std::any_of(face, calls.end(), [](const std::string& call) {
    return call.find("Profil") != std::string::npos;
  }));
}

TEST_F(CellTest, ButtonClickOnTheFaceCallsTheHookButNotOnTheOutermostPixel) {
  auto* button = Make<CGridCellButton>(2, 1, CVEXGridCtrl::ctButton);
  ASSERT_NE(button, nullptr);
  // Paint first so GetCellRect has a laid-out grid and no update region is left pending.
  UpdateWindow(grid.m_hWnd);
  CRect cell;
  ASSERT_TRUE(grid.GetCellRect(2, 1, &cell));
  // Clicks come relative to the cell's drawn rectangle.
  button->Draw(&dc, 2, 1, cell, TRUE);
  grid.log.clear();
  // Click points are relative to the cell's drawn rectangle, so (0, 0) is its outermost pixel and
  // must not fire the hook.
  button->OnClick(CPoint(0, 0));
  EXPECT_TRUE(Hooks("button").empty());
  // Validates the window again, so any update region found afterwards comes from the second click
  // alone.
  UpdateWindow(grid.m_hWnd);
  button->OnClick(CPoint(1, 1));
  EXPECT_EQ(Hooks("button"), (std::vector<std::string>{"button 2,1"}));
  CRect dirty;
  ASSERT_TRUE(GetUpdateRect(grid.m_hWnd, &dirty, FALSE));
  // The accepted click invalidates exactly the cell's rectangle.
  EXPECT_EQ(dirty, cell);
}

TEST_F(CellTest, ReadOnlyButtonIsGreyButStillReactsToClicksAndSpace) {
  auto* button = Make<CGridCellButton>(2, 1, CVEXGridCtrl::ctButton);
  ASSERT_NE(button, nullptr);
  grid.SetItemText(2, 1, "Profil");
  grid.SetCellReadOnly(2, 1, TRUE);
  // Drops the calls from earlier painting so only this Draw is searched.
  GdiClearRecordedCalls(dc.m_hDC);
  button->Draw(&dc, 2, 1, CRect(20, 30, 120, 55), TRUE);
  const std::vector<std::string> calls = GdiRecordedCalls(dc.m_hDC);
  EXPECT_NE(std::find(calls.begin(), calls.end(), "SetTextColor(0x808080)"), calls.end());

  UpdateWindow(grid.m_hWnd);
  grid.log.clear();
  ClickAt(grid.m_hWnd, grid.Centre(2, 1));
  grid.SetFocusCell(2, 1);
  PressKey(VK_SPACE);
  // Read-only does not block the hook: the click and the Space key each add one entry.
  EXPECT_EQ(Hooks("button"), (std::vector<std::string>{"button 2,1", "button 2,1"}));
}

TEST_F(CellTest, RadioMarkSitsAtTheMarginAndCentresInWiderCells) {
  auto* radio = Make<CVEXGridCellRadio>(2, 2, CVEXGridCtrl::ctRadio);
  ASSERT_NE(radio, nullptr);
  // s is the SM_CXHSCROLL metric, and the expected mark rectangles are built from it and from the
  // cell margin m.
  const int s = GetSystemMetrics(SM_CXHSCROLL);
  const int m = static_cast<int>(radio->GetMargin());
  struct Case {
    int width;
    int shift;
  } cases[] = {{s + 1, 0}, {s + 2, 1}, {s + 40, 20}};
  for (const Case& c : cases) {
    GdiClearRecordedCalls(dc.m_hDC);
    const CRect rect(50, 10, 50 + c.width, 40);
    radio->Draw(&dc, 2, 2, rect, TRUE);
    // The mark starts m - 1 pixels in from the cell's left and top and spans s - 1 pixels; with
    // width s + 40 its left edge is 50 + m - 1 + 20.
    const int left = 50 + m - 1 + c.shift;
    const int top = 10 + m - 1;
    EXPECT_EQ(Frames(), (std::vector<std::string>{FrameCall(
                            CRect(left, top, left + s - 1, top + s - 1), DFC_BUTTON,
                            DFCS_BUTTONRADIO)}))
        << "width " << c.width;
  }
}

TEST_F(CellTest, RadioTogglesByClickInTheMarkAndNotBesideIt) {
  auto* radio = Make<CVEXGridCellRadio>(2, 2, CVEXGridCtrl::ctRadio);
  ASSERT_NE(radio, nullptr);
  const int s = GetSystemMetrics(SM_CXHSCROLL);
  const int m = static_cast<int>(radio->GetMargin());
  radio->Draw(&dc, 2, 2, CRect(100, 100, 100 + s + 1, 140), TRUE);
  grid.log.clear();
  // Click coordinates are relative to the drawn cell, so this point is the middle of the mark.
  const CPoint inMark(m - 1 + s / 2, m - 1 + s / 2);
  radio->OnClick(inMark);
  EXPECT_EQ(radio->GetCheck(), 1);
  radio->OnClick(inMark);
  EXPECT_EQ(radio->GetCheck(), 0);
  // y = 38 lies below the mark in the 40-pixel-tall cell, so the check stays 0 and no third hook
  // entry appears.
  radio->OnClick(CPoint(m - 1 + s / 2, 38));
  EXPECT_EQ(radio->GetCheck(), 0);
  EXPECT_EQ(Hooks("check"), (std::vector<std::string>{"check 2,2", "check 2,2"}));

  GdiClearRecordedCalls(dc.m_hDC);
  radio->SetCheck(1);
  radio->Draw(&dc, 2, 2, CRect(100, 100, 100 + s + 1, 140), TRUE);
  // One frame call per Draw; after SetCheck(1) its state also carries DFCS_CHECKED.
  ASSERT_EQ(Frames().size(), 1u);
  EXPECT_EQ(Frames().front(),
            FrameCall(CRect(100 + m - 1, 100 + m - 1, 100 + m + s - 2, 100 + m + s - 2),
                      DFC_BUTTON, DFCS_BUTTONRADIO | DFCS_CHECKED));
}

TEST_F(CellTest, DisabledRadioIgnoresClicksAndSpaceAndDrawsInactive) {
  auto* radio = Make<CVEXGridCellRadio>(2, 2, CVEXGridCtrl::ctRadio);
  ASSERT_NE(radio, nullptr);
  UpdateWindow(grid.m_hWnd);
  radio->SetDisabled(1);
  grid.log.clear();
  CRect cell;
  ASSERT_TRUE(grid.GetCellRect(2, 2, &cell));
  // A real click at the cell centre and Space on the focused cell, both through the grid's own
  // message handling.
  ClickAt(grid.m_hWnd, cell.CenterPoint());
  grid.SetFocusCell(2, 2);
  PressKey(VK_SPACE);
  EXPECT_EQ(radio->GetCheck(), 0);
  EXPECT_TRUE(Hooks("check").empty());

  radio->Draw(&dc, 2, 2, CRect(0, 0, 60, 30), TRUE);
  ASSERT_EQ(Frames().size(), 1u);
  VEX_RESTRICT_ALARM_OFF
  EXPECT_NE(Frames().front().find("," + std::to_string(DFCS_BUTTONRADIO | DFCS_INACTIVE)),
            std::string::npos);
  VEX_RESTRICT_ALARM_ON
}

TEST_F(CellTest, RadioSwitchesReturnThePreviousValueAndInvalidateOnlyOnceDrawn) {
  CVEXGridCellRadio radio;
  // Each setter returns the value it replaces: 0 before the first SetCheck(1) and 1 before
  // SetCheck(0), and likewise for SetDisabled.
  EXPECT_EQ(radio.SetCheck(1), 0);
  EXPECT_EQ(radio.SetCheck(0), 1);
  EXPECT_EQ(radio.SetDisabled(1), 0);
  EXPECT_EQ(radio.SetDisabled(0), 1);

  auto* inGrid = Make<CVEXGridCellRadio>(2, 2, CVEXGridCtrl::ctRadio);
  ASSERT_NE(inGrid, nullptr);
  UpdateWindow(grid.m_hWnd);
  CRect cell;
  ASSERT_TRUE(grid.GetCellRect(2, 2, &cell));
  // Once the grid has painted, changing the check leaves an update region that overlaps the cell.
  inGrid->SetCheck(1);
  CRect dirty;
  ASSERT_TRUE(GetUpdateRect(grid.m_hWnd, &dirty, FALSE));
  EXPECT_TRUE(CRect().IntersectRect(&dirty, &cell));
}

TEST_F(CellTest, ButtonAndRadioAddMarginsAndTheMarkToTheExtent) {
  const int s = GetSystemMetrics(SM_CXHSCROLL);
  for (int type : {int(CVEXGridCtrl::ctButton), int(CVEXGridCtrl::ctRadio)}) {
    // Reset to a text cell on each pass so base is the extent of the plain text, not of the type
    // from the previous pass.
    grid.SetCellType(2, 3, CVEXGridCtrl::ctText);
    grid.SetItemText(2, 3, "Wert");
    CGridCell* plain = grid.GetCell(2, 3);
    const CSize base = plain->GetCellExtent(&dc);
    grid.SetCellType(2, 3, type);
    CGridCell* cell = grid.GetCell(2, 3);
    const int m = static_cast<int>(cell->GetMargin());
    // Either type adds a margin on both sides plus s for the mark, in width and in height alike.
    EXPECT_EQ(cell->GetCellExtent(&dc), CSize(base.cx + 2 * m + s, base.cy + 2 * m + s))
        << "type " << type;
  }
}

// Markup switches map onto table entries of the composed document: \greek to \f2, \arial to \f1,
// \times to \f3, \cfred to \cf5 and \cfdefault to \cf1, while \b and braces pass through.
// Superscript and subscript add \fs20 and their end restores \fs16. A space goes in before a
// following digit so the digit is not read as part of the size, as in \fs20 2 against \fs20n.
TEST(RichMarkup, SwitchesBecomeRtfControlWords) {
  struct Case {
    const char* markup;
    const char* body;
  } cases[] = {
      {"x\\super n\\super0 ", "x\\super \\fs20n\\nosupersub\\fs16 "},
      {"\\greek a\\greek0", "\\f2 a\\f0"},
      {"cm\\super 2\\super0 ", "cm\\super \\fs20 2\\nosupersub\\fs16 "},
      {"H\\sub 2\\sub0 O", "H\\sub \\fs20 2\\nosupersub\\fs16 O"},
      {"\\cfred x\\cfdefault", "\\cf5 x\\cf1"},
      {"\\b x\\b0 {y}", "\\b x\\b0 {y}"},
      {"\\arial A\\arial0\\times B\\times0", "\\f1 A\\f0\\f3 B\\f0"},
      {"a\\nosupersub5", "a\\nosupersub\\fs16 5"},
  };
  for (const Case& c : cases) {
    EXPECT_STREQ(CVEXGridCellRich::RtfFromMarkup(c.markup), c.body) << c.markup;
  }
}

namespace {

std::string Document(const std::string& face, const std::string& text, const std::string& back,
                     const std::string& align, const std::string& body) {
  // Font table: f0 is the given face, then Arial, Symbol and Times New Roman. Colour table: an
  // empty entry, then text, back, black, white, red, green and blue, so \cf1 and \cb2 pick the
  // given colours and \cf5 is red.
  return "{\\rtf1\\ansi\\deff0\\deftab720{\\fonttbl{\\f0\\froman\\fcharset0\\fprq2{\\*\\panose "
         "02020603050405020304}" +
         face +
         ";}{\\f1\\fswiss\\fcharset0\\fprq2{\\*\\panose 020b0604020202020204}Arial;}{\\f2\\froman"
         "\\fcharset2\\fprq2{\\*\\panose 05050102010706020507}Symbol;}{\\f3\\fswiss\\fcharset0"
         "\\fprq2{\\*\\panose 020b0604020202020204}Times New Roman;}}{\\colortbl;" +
         text + back +
         "\\red0\\green0\\blue0;\\red255\\green255\\blue255;\\red255\\green0\\blue0;\\red0"
         "\\green255\\blue0;\\red0\\green0\\blue255;}\\deflang1033\\pard\\tx360\\tx720\\tx1080"
         "\\tx1440\\tx1800\\tx2160\\tx2520\\tx2880\\tx3240\\tx3600\\tx3960\\tx4320\\tx4680\\tx5040"
         "\\tx5400\\tx5760\\tx6120\\tx6480\\plain\\f0\\fs16\\cf1\\cb2" +
         align + " " + body + "\\par }";
}

}  // namespace

TEST(RichDocument, WholeDocumentCarriesFaceColoursAndAlignment) {
  const std::string black = "\\red0\\green0\\blue0;";
  const std::string white = "\\red255\\green255\\blue255;";
  struct Case {
    const char* face;
    COLORREF text;
    COLORREF back;
    DWORD format;
    std::string expected;
  } cases[] = {
      {"", CLR_DEFAULT, CLR_DEFAULT, 0, Document("Tahoma", black, white, "\\ql", "x")},
      {"Arial", 0x0000FF, 0x00FF00, 0,
       Document("Arial", "\\red255\\green0\\blue0;", "\\red0\\green255\\blue0;", "\\ql", "x")},
      {"Verdana", 0, 0x123456, 37,
       Document("Verdana", black, "\\red86\\green52\\blue18;", "\\qc", "x")},
      {"Verdana", 0, CLR_DEFAULT, DT_CENTER | DT_RIGHT,
       Document("Verdana", black, white, "\\qr", "x")},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(std::string(CVEXGridCellRich::ComposeRtfDocument("x", c.face, c.text, c.back,
                                                               c.format)),
              c.expected)
        << c.face << " " << c.format;
  }
}

TEST(RichDocument, StreamCallbackHandsOutTheDocumentInOrderInSmallPieces) {
  const CString document = "{\\rtf1 abcdefghij\\par }";  // 23 bytes
  CString rest = document;
  std::string got;
  std::vector<LONG> sizes;
  for (int call = 0; call < 10; ++call) {
    BYTE buffer[7];
    LONG done = -1;
    // rest is the stream cookie: each call copies up to the buffer size from its front, shortens
    // it and returns 0.
    EXPECT_EQ(CVEXGridCellRich::StreamOut(reinterpret_cast<DWORD_PTR>(&rest), buffer, 7, &done),
              0u);
    sizes.push_back(done);
    got.append(reinterpret_cast<const char*>(buffer), static_cast<size_t>(done));
    if (done == 0) break;
  }
  // The 23-byte document passes through a 7-byte buffer as three full pieces, then the last 2
  // bytes, then 0 bytes, which ends the loop.
  EXPECT_EQ(sizes, (std::vector<LONG>{7, 7, 7, 2, 0}));
  EXPECT_EQ(got, std::string(document));
}

TEST_F(CellTest, RichCellShowsOneReadOnlyWindowInTheGridFontWhileVisible) {
  auto* rich = ShowRich(2, 1, "cm\\super 2\\super0 ");
  ASSERT_NE(rich, nullptr);
  EXPECT_TRUE(rich->IsShown());
  CWnd* window = grid.GetDlgItem(0xFFFF);
  ASSERT_NE(window, nullptr);
  EXPECT_EQ(window->m_hWnd, rich->RichEdit().m_hWnd);
  // The style must match everywhere except the masked bit, and ES_READONLY must be set.
  EXPECT_EQ(static_cast<DWORD>(window->GetStyle()) & 0xFFFFF7FFu, 0x50000002u);
  EXPECT_NE(window->GetStyle() & ES_READONLY, 0u);
  // The edit window uses the same font handle as the grid.
  EXPECT_EQ(window->SendMessage(WM_GETFONT), grid.SendMessage(WM_GETFONT));
  // A painting replaces the window, it does not add one.
  grid.Invalidate();
  UpdateWindow(grid.m_hWnd);
  int children = 0;
  for (HWND child = GetWindow(grid.m_hWnd, GW_CHILD); child != nullptr;
       child = GetWindow(child, GW_HWNDNEXT)) {
    // Counted after a full repaint, so a second window from the repaint would show up here.
    if (GetDlgCtrlID(child) == 0xFFFF) ++children;
  }
  EXPECT_EQ(children, 1);
}

TEST_F(CellTest, RichCellOpensNoEditorAndAClickOnItsWindowSelectsTheCell) {
  auto* rich = ShowRich(3, 2, "\\greek s\\greek0 ");
  ASSERT_NE(rich, nullptr);
  CRect window;
  rich->RichEdit().GetClientRect(&window);
  // A click on the rich window reaches the grid, which focuses the cell under it.
  ClickAt(rich->RichEdit().m_hWnd, window.CenterPoint());
  EXPECT_EQ(grid.GetFocusCell(), CCellID(3, 2));
  vex::ui::test::DoubleClickAt(grid.m_hWnd, grid.Centre(3, 2));
  vex::ui::test::TypeText("7");
  // Neither a double click nor typing starts an editor in a rich cell.
  EXPECT_EQ(grid.Editor(), nullptr);
}

TEST_F(CellTest, RichWindowsGoWhenTheCellScrollsOutAndWithTheGrid) {
  grid.SetRowCount(60);
  auto* rich = ShowRich(2, 1, "x");
  ASSERT_NE(rich, nullptr);
  // Scrolling to the last of 60 rows moves row 2 out of view, and the repaint then removes its
  // window.
  grid.EnsureVisible(59, 1);
  grid.Invalidate();
  UpdateWindow(grid.m_hWnd);
  EXPECT_FALSE(rich->IsShown());
  EXPECT_EQ(grid.GetDlgItem(0xFFFF), nullptr);
}

TEST_F(CellTest, RichControlEndsUpHoldingExactlyTheDocument) {
  auto* rich = ShowRich(2, 1, "cm\\super 2\\super0 ");
  ASSERT_NE(rich, nullptr);
  LOGFONT font{};
  // If the grid has no font, the LOGFONT stays zeroed.
  const auto gridFont = reinterpret_cast<HGDIOBJ>(grid.SendMessage(WM_GETFONT));
  if (gridFont != nullptr) {
    ASSERT_NE(GetObject(gridFont, sizeof(font), &font), 0);
  }
  // The expected document is built from the same parts the cell uses: the translated markup, the
  // grid font's face, and the cell's colours and format.
  const CString expected = CVEXGridCellRich::ComposeRtfDocument(
      "cm\\super \\fs20 2\\nosupersub\\fs16 ", font.lfFaceName, rich->GetTextClr(),
      rich->GetBackClr(), rich->GetFormat());
  EXPECT_STREQ(vex::ui::test::StreamedText(rich->RichEdit().m_hWnd), expected);
}

namespace {

// What unrtf makes of a document, in the given output mode.
std::string Unrtf(const CString& document, const char* mode) {
  // mkstemp replaces the Xs with a unique name and creates the file; on failure the result is
  // empty.
  char path[] = "/tmp/vex_rich_XXXXXX";
  const int fd = mkstemp(path);
  if (fd < 0) return "";
  close(fd);
  // unrtf reads the file by path, so the descriptor is closed and the document written before the
  // command runs.
  std::ofstream(path, std::ios::binary) << static_cast<LPCTSTR>(document);
  // stderr is discarded so only the converted output is read; if the command produces nothing, out
  // stays empty and the callers' find checks fail.
  const std::string command = std::string("unrtf ") + mode + " " + path + " 2>/dev/null";
  std::string out;
  if (FILE* pipe = popen(command.c_str(), "r")) {
    char buffer[512];
    size_t got;
    while ((got = fread(buffer, 1, sizeof buffer, pipe)) > 0) out.append(buffer, got);
    pclose(pipe);
  }
  // The temporary file is removed whether or not popen succeeded.
  unlink(path);
  return out;
}

CString DocumentFor(const char* markup) {
  // Red text (0x0000FF as a COLORREF), default background, empty face and no format flags.
  return CVEXGridCellRich::ComposeRtfDocument(CVEXGridCellRich::RtfFromMarkup(markup), "", 0x0000FF,
                                              CLR_DEFAULT, 0);
}

}  // namespace

TEST(RichDocument, AnRtfReaderSeesTheRaisedDigitTheFaceAndTheColour) {
  const CString document = DocumentFor("cm\\super 2\\super0 ");
  EXPECT_NE(Unrtf(document, "--text").find("cm2"), std::string::npos);
  const std::string html = Unrtf(document, "--html");
  EXPECT_NE(html.find("Tahoma"), std::string::npos) << html;
  // The 2 inside a superscript, whatever font tags the reader puts around it.
  EXPECT_TRUE(std::regex_search(html, std::regex("<sup>(<[^>]*>)*2"))) << html;
  // The red text colour appears in the HTML as #ff0000.
  EXPECT_NE(html.find("#ff0000"), std::string::npos) << html;
  // \greek selects the Symbol font, where the letter a reads as alpha.
  EXPECT_NE(Unrtf(DocumentFor("\\greek a\\greek0"), "--html").find("&alpha;"), std::string::npos);
}

TEST_F(CellTest, RichWindowsDoNotMakeTheGridPaintAgain) {
  Make<CVEXGridCellRich>(2, 1, CVEXGridCtrl::ctRich);
  // Header cell (0, 1) is a rich cell too, but without text.
  Make<CVEXGridCellRich>(0, 1, CVEXGridCtrl::ctRich);
  grid.SetItemText(2, 1, "\\greek s\\greek0 ");
  UpdateWindow(grid.m_hWnd);
  // Counting starts after the first paint, when the rich windows already exist.
  grid.paints = 0;
  grid.Invalidate();
  UpdateWindow(grid.m_hWnd);
  UpdateWindow(grid.m_hWnd);
  // One invalidation gives one OnDraw: if showing the rich windows invalidated the grid again, the
  // second UpdateWindow would paint once more.
  EXPECT_EQ(grid.paints, 1);
}

// A grid with the three cell kinds, saved to look at: button faces, radio marks, a raised 2 and
// a sigma in the headers.
TEST_F(CellTest, GridWithAllThreeKindsPaints) {
  grid.SetColumnWidth(1, 120);
  grid.SetColumnWidth(2, 120);
  grid.SetRowHeight(0, 28);
  Make<CVEXGridCellRich>(0, 1, CVEXGridCtrl::ctRich);
  Make<CVEXGridCellRich>(0, 2, CVEXGridCtrl::ctRich);
  grid.SetItemText(0, 1, "cm\\super 2\\super0 ");
  grid.SetItemText(0, 2, "\\greek s\\greek0 ");
  for (int col = 1; col < 4; ++col) {
    Make<CGridCellButton>(1, col, CVEXGridCtrl::ctButton);
    grid.SetItemText(1, col, "Profil...");
  }
  for (int row = 2; row < 5; ++row) Make<CVEXGridCellRadio>(row, 1, CVEXGridCtrl::ctRadio);
  // Row 3's radio is checked and row 4's is disabled, so the picture shows each state.
  static_cast<CVEXGridCellRadio*>(grid.GetCell(3, 1))->SetCheck(1);
  static_cast<CVEXGridCellRadio*>(grid.GetCell(4, 1))->SetDisabled(1);
  grid.Invalidate();
  UpdateWindow(grid.m_hWnd);
  const std::string path = ::testing::TempDir() + "vex_grid_cells.png";
  EXPECT_TRUE(vex::ui::test::SaveWindowAsPng(grid.m_hWnd, PathFromLinux(path.c_str())));
  // After the paint, a rich window exists as a child of the grid.
  EXPECT_NE(GetDlgItem(grid.m_hWnd, 0xFFFF), nullptr);
}
