// The metafile export: the records in the file, the widened view it leaves, the script beside
// it, and a file that cannot be made.
#include <gtest/gtest.h>

#include <filesystem>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <numbers>
#include <string>
#include <vector>

#include "ctrl_fixture.h"
#include "emf_records.h"
#include "graph2d/LevelCurve2D.h"
#include "platform/base/codepage.h"
#include "platform/gdi/surface.h"
#include "tests/support/temp_env.h"
#include "tests/support/test_files.h"

namespace {

using Records = std::vector<std::string>;

// Red pen with a descending hatch, a polygon, a line, a filled arc, a turned text, an image and
// smooth result triangles, with the overlays the paint would add all switched on.
void DrawScene(TestCtrl& ctrl) {
  ctrl.UseViewport800x600();
  ctrl.SetAttributes(0xFF, 0, 1, FALSE);
  double px[] = {0, 10, 10, 0}, py[] = {0, 0, 6, 6};
  ctrl.DrawPolygonPtr(4, px, py);
  ctrl.DrawLine(0, 0, 10, 6);
  ctrl.DrawArc(5, 3, 7, 3, 5, 5);
  ctrl.DrawTextWH(1, 1, 30, 1, "Stütze");
  auto* image = ctrl.Add(new CVistral2DCtrl::CDImage);
  image->m_hBitmap = ::CreateBitmap(2, 2, 1, 32, nullptr);
  image->m_x = 6;
  image->m_y = 1;
  image->m_WorldWidth = 2;
  image->m_WorldHeight = 1;
  double triangle[] = {0, 0, 0, 4, 0, 5, 0, 4, 10};
  ctrl.DrawTriangles(1, triangle, 0, 10, 0, 0);
  ctrl.EnableCoordAxis(TRUE, TRUE, "X", FALSE, "Y");
  ctrl.DrawTitel("Titel", 0x04, 14);
  ctrl.SetPMMarker(2, 2, 2);
  ctrl.Redraw();
}

std::string Point(const TestCtrl& ctrl, const char* kind, double x, double y) {
  return std::string(kind) + " " + std::to_string(ctrl.ScreenX(x)) + "," + std::to_string(ctrl.ScreenY(y));
}

struct Margins {
  double dx, dy;
};

Margins MarginsOf(TestCtrl& ctrl) {
  double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
  ctrl.GetZoomArea(&x1, &y1, &x2, &y2);
  return {(x2 - x1) * 0.01, (y2 - y1) * 0.01};
}

// The four frame lines round the data box widened by the margins, in the view after export.
Records Frame(const TestCtrl& ctrl, Margins m) {
  const auto& box = ctrl.m_DataBox;
  const double l = box.minX - m.dx, r = box.maxX + m.dx, b = box.minY - m.dy, t = box.maxY + m.dy;
  return {Point(ctrl, "MOVE", l, b), Point(ctrl, "LINE", r, b), Point(ctrl, "MOVE", r, b),
          Point(ctrl, "LINE", r, t), Point(ctrl, "MOVE", r, t), Point(ctrl, "LINE", l, t),
          Point(ctrl, "MOVE", l, t), Point(ctrl, "LINE", l, b)};
}

Records Concat(std::initializer_list<Records> parts) {
  Records all;
  for (const Records& part : parts) all.insert(all.end(), part.begin(), part.end());
  return all;
}

class EmfExport : public TempEnvTest {
 protected:
  std::string Path(const char* name) const { return root() + "/" + name; }
  Records Export(TestCtrl& ctrl, const char* name) {
    ctrl.SaveAsEMF(PathFromLinux(Path(name)));
    return emf::Records(ReadBytes(Path(name)));
  }
};

TEST_F(EmfExport, FrameThenEntriesInListOrderWithoutOverlays) {
  TestCtrl ctrl;
  DrawScene(ctrl);
  const Margins margins = MarginsOf(ctrl);
  const Records records = Export(ctrl, "szene.emf");
  ASSERT_FALSE(records.empty());
  EXPECT_EQ(records.front(), "HEADER");
  EXPECT_EQ(records.back(), "EOF");
  const Records setUp = {"HEADER", "MAPMODE 1", "CLIP 1,1,799,599", "PEN 0,0,FFFFFF", "SELECT stock 5"};
  const Records entries = {"PEN 0,0,FF0000",
                           "BRUSH 2,FF0000,3",
                           "POLYGON 4",
                           Point(ctrl, "MOVE", 0, 0),
                           Point(ctrl, "LINE", 10, 6),
                           "PIE",
                           "FONT Arial 300",
                           "TEXT " + Cp1252ToUtf8("Stütze"),
                           "R" + std::to_string(U_EMR_STRETCHDIBITS),
                           "GRADIENT",
                           "EOF"};
  EXPECT_TRUE(emf::InOrder(Concat({setUp, Frame(ctrl, margins), entries}), records)) << ::testing::PrintToString(records);
  // Four frame lines and the entry's; one font and one text: no axes, title or marker.
  EXPECT_EQ(emf::Count(records, "LINE "), 5);
  EXPECT_EQ(emf::Count(records, "FONT "), 1);
  EXPECT_EQ(emf::Count(records, "TEXT "), 1);
  EXPECT_EQ(emf::Count(records, "ELLIPSE"), 0);
  EXPECT_EQ(ctrl.m_pDC, nullptr);

  const CommandResult converted = RunCommand({"emf2svg-conv", "-i", Path("szene.emf"), "-o", Path("szene.svg")});
  EXPECT_EQ(converted.exitCode, 0) << converted.output;
  EXPECT_NE(ReadBytes(Path("szene.svg")).find("<svg"), std::string::npos);
  // Kept beside the test run for a look.
  std::filesystem::create_directories("graph2d_output");
  for (const char* name : {"szene.emf", "szene.svg"})
    std::filesystem::copy_file(Path(name), std::string("graph2d_output/") + name,
                               std::filesystem::copy_options::overwrite_existing);
}

TEST_F(EmfExport, EachExportWidensTheViewByAHundredth) {
  TestCtrl ctrl;
  ctrl.UseViewport800x600();
  ctrl.DrawLine(0, 0, 10, 5);
  ctrl.SetZoomArea(0, 0, 10, 5);
  const double widened[2][4] = {{-0.1, -0.05, 10.1, 5.05}, {-0.202, -0.101, 10.202, 5.101}};
  for (const auto& area : widened) {
    Export(ctrl, "x.emf");
    double got[4];
    ctrl.GetZoomArea(&got[0], &got[1], &got[2], &got[3]);
    for (int i = 0; i < 4; ++i) EXPECT_NEAR(got[i], area[i], 1e-12);
    EXPECT_TRUE(ctrl.m_bZoomExplicit);
  }
}

TEST_F(EmfExport, WithoutPanAndZoomTheFittedViewStays) {
  TestCtrl ctrl;
  ctrl.UseViewport800x600();
  ctrl.DrawLine(0, 0, 10, 5);
  ctrl.EnablePanZoom(FALSE);
  for (int run = 0; run < 2; ++run) {
    Export(ctrl, "x.emf");
    double got[4];
    ctrl.GetZoomArea(&got[0], &got[1], &got[2], &got[3]);
    const double fitted[4] = {-0.1, -0.05, 10.1, 5.05};
    for (int i = 0; i < 4; ++i) EXPECT_NEAR(got[i], fitted[i], 1e-12);
    EXPECT_FALSE(ctrl.m_bZoomExplicit);
  }
}

TEST_F(EmfExport, RecordingSavesTheScriptBesideTheFile) {
  TestCtrl ctrl;
  ctrl.UseViewport800x600();
  ctrl.EnableScripting(TRUE);
  ctrl.DrawLine(0, 0, 10, 5);
  ctrl.SetZoomArea(0, 0, 10, 5);
  Export(ctrl, "x.emf");
  const std::string script = ReadBytes(Path("x.emf.txt"));
  const std::string tail =
      "SetZoomArea\n\tminX=-0.100000\n\tminY=-0.050000\n\tmaxX=10.100000\n\tmaxY=5.050000\n\nRedraw\n\nRedraw\n\n";
  ASSERT_GE(script.size(), tail.size());
  EXPECT_EQ(script.substr(script.size() - tail.size()), tail);
}

TEST_F(EmfExport, AnEmptyDrawingGivesTheFrameAlone) {
  TestCtrl ctrl;
  ctrl.UseViewport800x600();
  // Fitted, as a shown control is by its paint.
  ctrl.Redraw();
  const Margins margins = MarginsOf(ctrl);
  const Records records = Export(ctrl, "leer.emf");
  Records drawn;
  for (const std::string& r : records)
    if (r[0] != 'R' && r.compare(0, 6, "SELECT") != 0) drawn.push_back(r);
  EXPECT_EQ(drawn, Concat({{"HEADER", "MAPMODE 1", "CLIP 1,1,799,599", "PEN 0,0,FFFFFF"}, Frame(ctrl, margins), {"EOF"}}));
  // The widened view of nothing stays until the container fits again.
  double minX = 0, minY = 0, maxX = 0, maxY = 0;
  ctrl.GetZoomArea(&minX, &minY, &maxX, &maxY);
  EXPECT_NEAR(minX, -1.0404e10, 1e6);
  EXPECT_NEAR(maxX, 1.0404e10, 1e6);
  EXPECT_TRUE(ctrl.m_bZoomExplicit);
}

// Every way a drawing comes by a text without characters: the export writes it as a text of none
// and the file stays whole.
TEST_F(EmfExport, EmptyTextsAreExportedAsTextsOfNoCharacters) {
  const struct {
    const char* label;
    std::function<void(TestCtrl&)> draw;
  } rows[] = {
      {"empty text", [](TestCtrl& c) { c.DrawTextWH(1, 1, 0, 1, ""); }},
      {"moment without a label", [](TestCtrl& c) { c.DrawMoment(2, 2, 1, 0, 1, ""); }},
      {"dimension without a value text",
       [](TestCtrl& c) { c.DrawDimensioningWH(0, 0, 4, 0, 0, 1, 0.5, 0.2, "", 5, FALSE, 0); }},
      {"contour label without a format",
       [](TestCtrl& c) { CLevelCurve2D(&c, 0, 0.5, nullptr).OnLabel(3, 3, 0, 1.5); }},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.label);
    TestCtrl ctrl;
    ctrl.UseViewport800x600();
    ctrl.DrawLine(0, 0, 10, 5);
    row.draw(ctrl);
    ctrl.Redraw();
    const Records records = Export(ctrl, "leer.emf");
    ASSERT_FALSE(records.empty());
    EXPECT_EQ(records.front(), "HEADER");
    EXPECT_EQ(records.back(), "EOF");
    EXPECT_EQ(emf::Count(records, "TEXT "), 1);
    EXPECT_TRUE(emf::InOrder({"TEXT "}, records)) << ::testing::PrintToString(records);
  }
}

TEST_F(EmfExport, AFileThatCannotBeMadeLeavesNothingBehind) {
  TestCtrl ctrl;
  DrawScene(ctrl);
  ctrl.EnableScripting(TRUE);
  ctrl.SetZoomArea(0, 0, 10, 5);
  ctrl.SaveAsEMF(PathFromLinux(Path("fehlt/x.emf")));
  EXPECT_FALSE(FileExists(Path("fehlt")));
  EXPECT_EQ(ctrl.m_pDC, nullptr);
  double minX = 0, minY = 0, maxX = 0, maxY = 0;
  ctrl.GetZoomArea(&minX, &minY, &maxX, &maxY);
  EXPECT_NEAR(minX, -0.1, 1e-12);
}

// An 800 x 600 bitmap in a memory context, white.
struct Picture {
  Picture() {
    dc = CreateCompatibleDC(nullptr);
    bitmap = CreateCompatibleBitmap(dc, 800, 600);
    old = SelectObject(dc, bitmap);
    RECT all{0, 0, 800, 600};
    FillRect(dc, &all, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
  }
  ~Picture() {
    SelectObject(dc, old);
    DeleteObject(bitmap);
    DeleteDC(dc);
  }
  bool Black(int x, int y) const { return GetPixel(dc, x, y) == RGB(0, 0, 0); }
  // The metafile played so that a picture pixel is a bitmap pixel: onto its frame in the
  // reference device's pixels.
  void Play(const std::string& path) {
    HENHMETAFILE metafile = GetEnhMetaFile(PathFromLinux(path));
    ASSERT_NE(metafile, nullptr);
    ENHMETAHEADER header;
    GetEnhMetaFileHeader(metafile, sizeof header, &header);
    const double perX = header.szlDevice.cx / (header.szlMillimeters.cx * 100.0);
    const double perY = header.szlDevice.cy / (header.szlMillimeters.cy * 100.0);
    const RECT where{static_cast<LONG>(std::lround(header.rclFrame.left * perX)),
                     static_cast<LONG>(std::lround(header.rclFrame.top * perY)),
                     static_cast<LONG>(std::lround(header.rclFrame.right * perX)) + 1,
                     static_cast<LONG>(std::lround(header.rclFrame.bottom * perY)) + 1};
    PlayEnhMetaFile(dc, metafile, &where);
    DeleteEnhMetaFile(metafile);
  }
  HDC dc;
  HBITMAP bitmap;
  HGDIOBJ old;
};

// A filled arc from 0 to 30 degrees exported while zoomed so far in that its rim lies 3.7e8
// pixels away: the file's pie reaches far past the picture. Played, and on the screen, each
// column's black run ends on the centre's row and is tan 30 degrees of the column's distance
// from the centre high.
TEST_F(EmfExport, APieZoomedFarInKeepsItsCentreAndAngle) {
  TestCtrl ctrl;
  ctrl.UseViewport800x600();
  ctrl.SetAttributes(0x000000, 0, 0, FALSE);
  const double turn = std::numbers::pi / 6;
  ctrl.DrawArc(0, 0, 1, 0, std::cos(turn), std::sin(turn));
  const double perPixel = 1 / 3.7e8;
  ctrl.SetZoomArea(-200 * perPixel, -300 * perPixel, 598 * perPixel, 298 * perPixel);
  ctrl.SaveAsEMF(PathFromLinux(Path("pie.emf")));
  const int cx = ctrl.ScreenX(0), cy = ctrl.ScreenY(0);
  ASSERT_GT(std::abs(ctrl.ScreenX(1) - cx), 300000000) << "the rim lies far out";
  Picture played, screen;
  played.Play(Path("pie.emf"));
  CDC screenDC;
  screenDC.Attach(screen.dc);
  ctrl.OnDraw(&screenDC, CRect(0, 0, 800, 600), CRect(0, 0, 800, 600));
  screenDC.Detach();
  for (const Picture* picture : {&played, &screen}) {
    SCOPED_TRACE(picture == &played ? "played" : "on the screen");
    if (const char* folder = std::getenv("VEX_TEST_PICTURES"))
      GdiSaveDCAsPng(picture->dc,
                     (std::string(folder) + (picture == &played ? "/pie_played.png" : "/pie_screen.png")).c_str());
    for (int dx : {100, 200, 300, 400}) {
      int bottom = cy + 3;
      while (bottom > cy - 3 && !picture->Black(cx + dx, bottom)) --bottom;
      ASSERT_TRUE(picture->Black(cx + dx, bottom)) << dx << " pixels from the centre: the wedge shows";
      int top = bottom;
      while (top > 0 && picture->Black(cx + dx, top - 1)) --top;
      EXPECT_NEAR(bottom, cy, 1) << dx;
      EXPECT_NEAR(bottom - top, dx * std::tan(turn), 1.5) << dx << " pixels from the centre";
    }
  }
}

}  // namespace
