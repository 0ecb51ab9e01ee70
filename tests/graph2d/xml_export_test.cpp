// The drawing saved as XML through the dispatch interface of the registered control: the
// summary, each entry kind's attributes, the bands of result fields, the progress dialog shown
// meanwhile, and a drawing cleared by a handler while the export pumps messages.
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "container_fixture.h"
#include "platform/ui/app.h"
#include "tests/support/test_files.h"
#include "tests/support/xml_check.h"

namespace {

using namespace vistral2d;

// Runs a handler when its message arrives, as a container's window would.
class HandlerWnd : public CWnd {
 public:
  // A private message id. Its handler runs only when the message is dispatched, which during a
  // save happens only if the export pumps messages.
  static constexpr UINT kMessage = WM_USER + 11;
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
    if (message == kMessage && handler) handler();
    // Records each enable or disable the window receives, in order.
    if (message == WM_ENABLE) enables.push_back(static_cast<BOOL>(wParam));
    return CWnd::WindowProc(message, wParam, lParam);
  }
  std::function<void()> handler;
  std::vector<BOOL> enables;
};

// Saves go through the dispatch interface of the Container's view. The app's main window is the
// host, which the progress dialog disables while it shows.
class XmlExport : public Container {
 protected:
  void SetUp() override {
    Container::SetUp();
    app.m_pMainWnd = &host;
    path = root() + "/zeichnung.xml";
  }
  void TearDown() override {
    app.m_pMainWnd = nullptr;
    Container::TearDown();
  }

  void Save(const std::string& linuxPath) {
    static const BYTE args[] = VTS_BSTR;
    // The Linux path is converted for the control and passed as a BSTR; the method returns
    // nothing.
    view.InvokeHelper(kSaveAsXML, DISPATCH_METHOD, VT_EMPTY, nullptr, args, PathFromLinux(linuxPath.c_str()).GetString());
  }
  // The file's root children, one a line, after xmllint accepted it.
  std::vector<std::string> SaveAndRead() {
    Save(path);
    EXPECT_TRUE(XmllintAccepts(path));
    // A python3 script prints the root and each child with its attributes, one per line.
    const CommandResult run = RunCommand({"/usr/bin/python3", XML_ENTITIES_SCRIPT, path});
    EXPECT_EQ(run.exitCode, 0) << run.output;
    std::vector<std::string> lines;
    std::istringstream in(run.output);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
  }
  // The lines after the info element.
  std::vector<std::string> Entities() {
    std::vector<std::string> lines = SaveAndRead();
    EXPECT_GE(lines.size(), 2u);
    EXPECT_EQ(lines[0], "root");
    // With fewer than two lines the checks above have failed already, and returning empty keeps
    // callers from indexing past the end.
    if (lines.size() < 2) return {};
    // Skips the root and info lines.
    return std::vector<std::string>(lines.begin() + 2, lines.end());
  }

  void Call(DISPID id, const BYTE* args, auto... values) {
    view.InvokeHelper(id, DISPATCH_METHOD, VT_EMPTY, nullptr, args, values...);
  }
  void SetUID(LONG uid) {
    static const BYTE args[] = VTS_I4 VTS_I4;
    // The cursor argument is always 0 here.
    Call(kSetUID, args, uid, 0L);
  }
  void TextSH(double x, double y, const char* text) {
    static const BYTE args[] = VTS_R8 VTS_R8 VTS_R8 VTS_I2 VTS_BSTR;
    // Angle 0 and a height of 12 pixels.
    Call(kDrawTextSH, args, x, y, 0.0, static_cast<short>(12), text);
  }
  void Triangles(std::vector<double> tri, LONG nResult) {
    static const BYTE args[] = VTS_I4 VTS_PR8 VTS_R8 VTS_R8 VTS_I4 VTS_I4;
    // Each triangle is nine doubles, giving x, y and a value for each of its three vertices, so
    // the count is the size over nine. The value range is 0 to 10, and nResult is the class count.
    Call(kDrawTriangles, args, static_cast<LONG>(tri.size() / 9), tri.data(), 0.0, 10.0, nResult, 0L);
  }

  CWinApp app{"Querschnitt"};
  std::string path;
};

// Joins with newlines so a failing comparison prints the whole output.
std::string Join(const std::vector<std::string>& lines) {
  std::string all;
  for (const std::string& line : lines) all += line + "\n";
  return all;
}

// An empty drawing writes its inverted data box, 1e10 to -1e10. The line under UID 5 is deleted
// but still counts and still stretches the box down to (0, 0); only the shown line is written.
TEST_F(XmlExport, SummaryCountsEveryEntryAndWritesTheShownOnes) {
  std::vector<std::string> lines = SaveAndRead();
  EXPECT_EQ(Join(lines), "root\ninfo numOfEntities=0 minX=1e+10 maxX=-1e+10 minY=1e+10 maxY=-1e+10\n");

  SetUID(5);
  Line(0, 0, 1, 1);
  static const BYTE uidArgs[] = VTS_I4;
  Call(kDeleteUID, uidArgs, 5L);
  SetUID(0);
  Line(2, 3, 4, 5);
  lines = SaveAndRead();
  EXPECT_EQ(Join(lines),
            "root\ninfo numOfEntities=2 minX=0 maxX=4 minY=0 maxY=5\n"
            "entity type=line x1=2 y1=3 x2=4 y2=5\n");

  // A pixel-high text with a UID on a drawing with extent brings an invisible pick polygon.
  SetUID(7);
  // numOfEntities grows by two to 4 while only the text line is added, so the pick polygon is
  // counted but not written.
  TextSH(1, 1, "A");
  lines = SaveAndRead();
  ASSERT_EQ(lines.size(), 4u) << Join(lines);
  EXPECT_EQ(lines[1].substr(0, 20), "info numOfEntities=4");
  EXPECT_EQ(lines[3].substr(0, 16), "entity type=text");
}

// Each call goes through the UCS, so every coordinate written is a world value. The attributes
// entry comes first because it was set first.
TEST_F(XmlExport, EachKindWritesItsAttributesInOrder) {
  static const BYTE ucs[] = VTS_R8 VTS_R8 VTS_R8 VTS_R8 VTS_R8 VTS_R8;
  Call(kSetUCS, ucs, 10.0, 0.0, 0.0, 1.0, -1.0, 0.0);
  static const BYTE attributes[] = VTS_I4 VTS_I4 VTS_I4 VTS_BOOL;
  Call(kSetAttributes, attributes, 0xFFL, 1L, 2L, TRUE);
  Line(1, 0, 2, 0);
  static const BYTE arc[] = VTS_R8 VTS_R8 VTS_R8 VTS_R8 VTS_R8 VTS_R8;
  Call(kDrawArc, arc, 0.0, 0.0, 1.0, 0.0, 0.0, 1.0);
  double x[] = {1, 2, 0}, y[] = {0, 0, 3};
  static const BYTE polygon[] = VTS_I4 VTS_PR8 VTS_PR8;
  Call(kDrawPolygonPtr, polygon, 3L, x, y);
  static const BYTE bitmap[] = VTS_I4 VTS_I4 VTS_R8 VTS_R8 VTS_I2 VTS_I2;
  Call(kDrawBitmapSH, bitmap, 0L, 0L, 0.0, 0.0, static_cast<short>(-1), static_cast<short>(-1));
  static const BYTE text[] = VTS_R8 VTS_R8 VTS_R8 VTS_R8 VTS_BSTR;
  Call(kDrawTextWH, text, 2.0, 0.0, 0.5, 1.5, "Stütze");

  // The text entry comes after the expected lines. Its angle and height depend on the UCS turn, so
  // only its field names, start and end are checked.
  const std::vector<std::string> lines = Entities();
  const std::vector<std::string> expected = {
      "entity type=attributes color=255 pen=1 brush=2",
      // User (u, v) lies at world (10 - v, u).
      "entity type=line x1=10 y1=1 x2=10 y2=2",
      "entity type=arc mx=10 my=0 x1=10 y1=1 x2=9 y2=0",
      "entity type=polygon numOfPoints=3 x=10,10,7 y=1,2,0",
      "entity type=image",
  };
  ASSERT_EQ(lines.size(), expected.size() + 1) << Join(lines);
  for (size_t i = 0; i < expected.size(); ++i) EXPECT_EQ(lines[i], expected[i]);
  // The angle and world height as the entry stores them (turned with the UCS, the height
  // negative); the text as python3 reads it.
  const std::string& t = lines.back();
  std::vector<std::string> names;
  std::istringstream fields(t);
  // Takes each field name up to the first '=', which pins both the set of attributes and their
  // order.
  for (std::string field; fields >> field;) names.push_back(field.substr(0, field.find('=')));
  EXPECT_EQ(names, (std::vector<std::string>{"entity", "type", "x", "y", "w", "bAbsolutHeight", "height",
                                             "heightInt", "str"}))
      << t;
  // The text origin (2, 0) lands at (10, 2).
  EXPECT_EQ(t.rfind("entity type=text x=10 y=2 w=", 0), 0u) << t;
  EXPECT_NE(t.find(" bAbsolutHeight=0 height=-"), std::string::npos) << t;
  EXPECT_EQ(t.substr(t.size() - 14), " str=St\\xfctze") << t;
}

// With two classes over 0 to 10, the cut lies at 5. The triangle (0, 0), (1, 0), (0, 1) with
// values 0, 0, 10 reaches 5 halfway along both edges to (0, 1), at (0.5, 0.5) and (0, 0.5). The
// lower band is therefore the four-corner polygon and the upper band the triangle above it, each
// after its own attributes entry. Vertices valued 0 get the low colour FF0000, and the one valued
// 10 gets the top colour FF.
TEST_F(XmlExport, ResultTrianglesWriteTheirBandsAsPolygons) {
  struct Case {
    std::vector<double> triangles;
    std::vector<std::string> after;
  };
  const std::string row1Colours = "colors=FF0000,FF0000,FF";
  const std::vector<std::string> row1 = {
      "entity type=attributes color=16711680 pen=0 brush=0",
      "entity type=polygon numOfPoints=4 x=0,1,0.5,0 y=0,0,0.5,0.5",
      "entity type=attributes color=255 pen=0 brush=0",
      "entity type=polygon numOfPoints=3 x=0.5,0,0 y=0.5,0.5,1",
  };
  const std::vector<double> first = {0, 0, 0, 1, 0, 0, 0, 1, 10};
  // Two copies of the triangle write the whole band sequence twice, attributes included, because
  // the colour changes between pieces.
  std::vector<double> twice = first;
  twice.insert(twice.end(), first.begin(), first.end());
  std::vector<std::string> row1Twice = row1;
  row1Twice.insert(row1Twice.end(), row1.begin(), row1.end());

  for (const auto& [triangles, after] : {Case{first, row1}, Case{twice, row1Twice}}) {
    Triangles(triangles, 2);
    const std::vector<std::string> lines = Entities();
    ASSERT_EQ(lines.size(), after.size() + 1) << Join(lines);
    EXPECT_NE(lines[0].find("type=triangles numOfTriangles=" + std::to_string(triangles.size() / 9) + " "),
              std::string::npos)
        << lines[0];
    for (size_t i = 0; i < after.size(); ++i) EXPECT_EQ(lines[i + 1], after[i]) << i;
    static const BYTE none[] = VTS_NONE;
    // Clears between cases so each save holds only that case's triangles.
    Call(kDeleteDrawing, none);
  }

  // After the delete, a new entry writes the same vertex colours again.
  Triangles(first, 2);
  EXPECT_NE(Entities()[0].find(row1Colours), std::string::npos);
}

// Values -10, 0 and 10 with the cut at 5. The lower class gets three pieces of 3, 4 and 4 corners,
// but being adjacent and of one colour they follow a single attributes entry. The upper triangle
// needs its own.
TEST_F(XmlExport, NeighbouringPiecesOfOneColourShareTheirAttributes) {
  // Below the range: the lowest class takes the pieces under it too.
  Triangles({0, 0, -10, 1, 0, 0, 0, 1, 10}, 2);
  const std::vector<std::string> lines = Entities();
  ASSERT_EQ(lines.size(), 7u) << Join(lines);
  EXPECT_EQ(lines[1], "entity type=attributes color=16711680 pen=0 brush=0");
  const char* sizes[] = {"3", "4", "4"};
  for (int i = 0; i < 3; ++i)
    EXPECT_EQ(lines[2 + i].rfind(std::string("entity type=polygon numOfPoints=") + sizes[i] + " x=", 0), 0u)
        << lines[2 + i];
  EXPECT_EQ(lines[5], "entity type=attributes color=255 pen=0 brush=0");
  EXPECT_EQ(lines[6].substr(0, 34), "entity type=polygon numOfPoints=3 ");
}

TEST_F(XmlExport, SmoothFieldWritesOnlyItsVertices) {
  // No band polygons follow, so the triangles line is the only line after info.
  Triangles({0, 0, 0, 1, 0, 0, 0, 1, 10}, 0);
  // The entry's own class count: 0 classes give every vertex the top colour.
  EXPECT_EQ(Join(Entities()), "entity type=triangles numOfTriangles=1 colors=FF,FF,FF x=0,1,0 y=0,0,1\n");
}

// Every kind of entry with awkward numbers and text, band and smooth fields, a deleted and a
// pick-only entry: the file must stay the bytes the writer has always written.
TEST_F(XmlExport, VariedDrawingKeepsItsBytes) {
  static const BYTE six[] = VTS_R8 VTS_R8 VTS_R8 VTS_R8 VTS_R8 VTS_R8;
  Call(kSetUCS, six, 0.25, -1.0 / 3, 0.0, 0.8, 0.6, 0.0);
  static const BYTE attributes[] = VTS_I4 VTS_I4 VTS_I4 VTS_BOOL;
  Call(kSetAttributes, attributes, 0x00C08040L, 2L, 5L, TRUE);
  Line(1e-7, -2.5, 1e15, 1.0 / 7);
  Call(kDrawArc, six, 0.1, 0.2, 3.3, 0.2, 0.1, 3.3);
  double x[] = {0, 1.5, 2.25, -0.125}, y[] = {0, -1e-300, 4, 1e300};
  static const BYTE polygon[] = VTS_I4 VTS_PR8 VTS_PR8;
  Call(kDrawPolygonPtr, polygon, 4L, x, y);
  static const BYTE four[] = VTS_R8 VTS_R8 VTS_R8 VTS_R8;
  Call(kDrawRectangle, four, -3.0, -2.0, 5.5, 7.75);
  static const BYTE text[] = VTS_R8 VTS_R8 VTS_R8 VTS_R8 VTS_BSTR;
  Call(kDrawTextWH, text, 2.0, 0.0, 30.0, 1.5, "Stütze <S1> & \"Träger\" 'ß' €\t½");
  SetUID(9);
  TextSH(4, 4, "Knoten 9");
  SetUID(10);
  Line(7, 7, 8, 8);
  static const BYTE uid[] = VTS_I4;
  Call(kDeleteUID, uid, 10L);
  SetUID(0);
  static const BYTE bitmap[] = VTS_I4 VTS_I4 VTS_R8 VTS_R8 VTS_I2 VTS_I2;
  Call(kDrawBitmapSH, bitmap, 0L, 0L, 1.0, 1.0, static_cast<short>(-1), static_cast<short>(-1));
  static const BYTE moment[] = VTS_R8 VTS_R8 VTS_R8 VTS_R8 VTS_R8 VTS_BSTR;
  Call(kDrawMoment, moment, 3.0, 3.0, 1.0, 0.0, 1.0, "M = 12,5 kNm");
  // Band pieces of every size, the lowest class taking values below the range, and a smooth
  // field of the same triangles.
  const std::vector<double> field = {0, 0, -10, 1, 0, 0,   0, 1, 10, 1, 0, 0,    1, 1, 3.3,
                                     0, 1, 10,  2, 0, 7.1, 3, 0.5, 2.2, 2.5, 2, 9.9};
  // Three triangles, written once in four bands and once as a smooth field.
  Triangles(field, 4);
  Triangles(field, 0);

  Save(path);
  // The folder of stored test files comes from VEX_TEST_DATA. The comparison is on raw bytes, so
  // any change in number formatting or escaping fails it.
  const std::string fixture = std::string(getenv("VEX_TEST_DATA")) + "/graph2d/varied_drawing.xml";
  const std::string written = ReadBytes(path);
  EXPECT_FALSE(written.empty());
  EXPECT_TRUE(written == ReadBytes(fixture)) << "the file differs from " << fixture;
}

TEST_F(XmlExport, ProgressDialogShowsWhileAFieldIsWritten) {
  HandlerWnd handler;
  ASSERT_TRUE(handler.CreateEx(0, nullptr, "", WS_POPUP, CRect(0, 0, 10, 10), nullptr, 0));
  CString caption;
  BOOL mainEnabled = TRUE;
  // The message is posted before the save, so the handler can run only while the export pumps
  // messages. It searches the windows at the host's level for the dialog caption, saves a picture
  // of the dialog, and records whether the host was enabled at that moment.
  handler.handler = [&] {
    mainEnabled = host.IsWindowEnabled();
    for (HWND w = ::GetWindow(host.m_hWnd, GW_HWNDFIRST); w != nullptr; w = ::GetWindow(w, GW_HWNDNEXT)) {
      char text[64] = "";
      ::GetWindowText(w, text, sizeof text);
      if (CString(text) == "Export von Ergebnisdaten") {
        caption = text;
        std::filesystem::create_directories("graph2d_output");
        EXPECT_TRUE(vex::ui::test::SaveWindowAsPng(w, "graph2d_output\\xml_export_progress.png"));
      }
    }
  };
  Triangles({0, 0, 0, 1, 0, 0, 0, 1, 10}, 2);
  handler.PostMessage(HandlerWnd::kMessage);
  Save(path);
  EXPECT_EQ(caption, "Export von Ergebnisdaten");
  // The host is disabled while the dialog shows and enabled again afterwards, and no window with
  // that caption remains.
  EXPECT_FALSE(mainEnabled);
  EXPECT_TRUE(host.IsWindowEnabled());
  for (HWND w = ::GetWindow(host.m_hWnd, GW_HWNDFIRST); w != nullptr; w = ::GetWindow(w, GW_HWNDNEXT)) {
    char text[64] = "";
    ::GetWindowText(w, text, sizeof text);
    EXPECT_STRNE(text, "Export von Ergebnisdaten");
  }
}

TEST_F(XmlExport, SmoothFieldOpensAndClosesTheDialogToo) {
  HandlerWnd mainWnd;
  ASSERT_TRUE(mainWnd.CreateEx(0, nullptr, "Haupt", WS_POPUP | WS_VISIBLE, CRect(0, 0, 10, 10), nullptr, 0));
  app.m_pMainWnd = &mainWnd;
  Triangles({0, 0, 0, 1, 0, 0, 0, 1, 10}, 0);
  Save(path);
  // The smooth field also gives exactly one disable followed by one enable.
  EXPECT_EQ(mainWnd.enables, (std::vector<BOOL>{FALSE, TRUE}));
}

// An empty path and a path into a missing folder both fail. Nothing is left in the root with an
// extension, neither a partial file nor a temporary one.
TEST_F(XmlExport, UnwritablePathsLeaveNothingBehind) {
  Line(0, 0, 1, 1);
  Save("");
  const std::string missing = root() + "/fehlt/zeichnung.xml";
  Save(missing);
  EXPECT_FALSE(std::filesystem::exists(missing));
  for (const auto& entry : std::filesystem::directory_iterator(root()))
    EXPECT_EQ(entry.path().extension(), "") << entry.path();
}

TEST_F(XmlExport, DrawingClearedByAHandlerDuringTheExportIsWrittenWhole) {
  HandlerWnd handler;
  ASSERT_TRUE(handler.CreateEx(0, nullptr, "", WS_POPUP, CRect(0, 0, 10, 10), nullptr, 0));
  static const BYTE none[] = VTS_NONE;
  // Clears the whole drawing when its message is dispatched during the save.
  handler.handler = [&] { Call(kDeleteDrawing, none); };
  // 25 triangles side by side along x, each with vertex values 0, 5 and 10.
  std::vector<double> mesh;
  for (int i = 0; i < 25; ++i) {
    const double x = i;
    const std::vector<double> t = {x, 0, 0, x + 1, 0, 5, x, 1, 10};
    mesh.insert(mesh.end(), t.begin(), t.end());
  }
  Triangles(mesh, 2);
  Line(0, 0, 3, 3);
  handler.PostMessage(HandlerWnd::kMessage);
  const std::vector<std::string> lines = Entities();
  ASSERT_FALSE(lines.empty());
  // The file still holds all 25 triangles with the line after them: it is the drawing as it stood
  // when the save began.
  EXPECT_NE(lines[0].find("numOfTriangles=25 "), std::string::npos);
  EXPECT_EQ(lines.back(), "entity type=line x1=0 y1=0 x2=3 y2=3");
  // The handler ran: the drawing is empty now.
  const std::vector<std::string> after = SaveAndRead();
  // Only the root and info lines remain, so the handler did run during the first save.
  EXPECT_EQ(after.size(), 2u) << Join(after);
}

}  // namespace
