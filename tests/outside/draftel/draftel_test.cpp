// The drawing writer: what a drawing holds as ezdxf reads it back, and the handle rules.
#include "outside/draftel/draftel.h"

#include <gtest/gtest.h>

#include <cmath>
#include <iterator>
#include <string>
#include <vector>

#include "dxf_summary.h"
#include "platform/base/codepage.h"
#include "tests/support/temp_env.h"

namespace {

using Lines = std::vector<std::string>;

class Draftel : public TempEnvTest {
 protected:
  std::string Path(const char* name) const { return root() + "/" + name; }
  // Converts the test folder path into the program's path form before opening. The file is created
  // only when the drawing is closed.
  int Open(const char* name) { return DWG_OpenFile(PathFromLinux(Path(name)), 0); }
  // Runs the Python summary script on the written file.
  DxfSummary Read(const char* name) const { return ReadDxf(Path(name), DXF_SUMMARY_SCRIPT); }
};

// Reading back must need no repair, whatever the drawing holds.
void ExpectClean(const DxfSummary& dxf) {
  // Every drawing must read back with exit code 0, with no errors or fixes from recover or audit,
  // and in the stated version and encoding.
  ASSERT_EQ(dxf.exitCode, 0) << dxf.output;
  EXPECT_EQ(dxf.Starting("recover "), Lines{"recover errors=0 fixes=0"}) << dxf.output;
  EXPECT_EQ(dxf.Starting("audit "), Lines{"audit errors=0 fixes=0"}) << dxf.output;
  EXPECT_EQ(dxf.Starting("version "), Lines{"version AC1009 encoding cp1252"});
}

TEST_F(Draftel, EntitiesKeepLayerAndColourInTheOrderSet) {
  const int dwg = Open("a.dxf");
  ASSERT_NE(dwg, 0);
  // Layer and colour work as settings for the entities added after them. This first line gets
  // layer 0 and no colour.
  EXPECT_TRUE(DWG_AddLine2D(dwg, 0, 0, 1, 0));
  EXPECT_TRUE(DWG_SetLayer(dwg, "export"));
  EXPECT_TRUE(DWG_SetColor(dwg, 5));
  EXPECT_TRUE(DWG_AddLine2D(dwg, 1.5, -2, 3, 4.25));
  // Layer zwei is set and then replaced before any entity uses it, yet it still shows in the layer
  // table below.
  EXPECT_TRUE(DWG_SetLayer(dwg, "zwei"));
  EXPECT_TRUE(DWG_SetLayer(dwg, "export"));
  EXPECT_TRUE(DWG_SetColor(dwg, 0));
  const double x[] = {0, 4, 4, 2, 0}, y[] = {0, 0, 3, 4, 3}, z[] = {0, 0, 0, 0, 1};
  EXPECT_TRUE(DWG_AddPolyline3D(dwg, 5, x, y, z, 1));
  // A null z array gives a flat polyline, and closed = 0 leaves it open.
  EXPECT_TRUE(DWG_AddPolyline3D(dwg, 2, x, y, nullptr, 0));
  // A face with three corners is written with its third corner repeated as the fourth, as the
  // expected output shows.
  EXPECT_TRUE(DWG_Add3DFace(dwg, 3, x, y, z));
  EXPECT_TRUE(DWG_Add3DFace(dwg, 4, x, y, z));
  // A face has three or four corners, a polyline at least two points.
  EXPECT_FALSE(DWG_Add3DFace(dwg, 2, x, y, z));
  EXPECT_FALSE(DWG_Add3DFace(dwg, 5, x, y, z));
  EXPECT_FALSE(DWG_AddPolyline3D(dwg, 1, x, y, z, 1));
  EXPECT_FALSE(FileExists(Path("a.dxf"))) << "written only when closed";
  // Closing the drawing writes the file and ends the handle.
  ASSERT_TRUE(DWG_CloseFile(dwg));

  const DxfSummary dxf = Read("a.dxf");
  ExpectClean(dxf);
  EXPECT_EQ(dxf.Starting("layer "), (Lines{"layer 0", "layer export", "layer zwei"}));
  EXPECT_EQ(dxf.Starting("LINE"),
            (Lines{"LINE layer=0 color=none (0.0,0.0,0.0) (1.0,0.0,0.0)",
                   "LINE layer=export color=5 (1.5,-2.0,0.0) (3.0,4.25,0.0)"}));
  EXPECT_EQ(dxf.Starting("POLYLINE"),
            (Lines{"POLYLINE layer=export color=0 closed=True 3d=True n=5 (0.0,0.0,0.0) (4.0,0.0,0.0) "
                   "(4.0,3.0,0.0) (2.0,4.0,0.0) (0.0,3.0,1.0)",
                   "POLYLINE layer=export color=0 closed=False 3d=True n=2 (0.0,0.0,0.0) (4.0,0.0,0.0)"}));
  EXPECT_EQ(dxf.Starting("3DFACE"),
            (Lines{"3DFACE layer=export color=0 (0.0,0.0,0.0) (4.0,0.0,0.0) (4.0,3.0,0.0) (4.0,3.0,0.0)",
                   "3DFACE layer=export color=0 (0.0,0.0,0.0) (4.0,0.0,0.0) (4.0,3.0,0.0) (2.0,4.0,0.0)"}));
}

TEST_F(Draftel, TextsTurnCounterclockwiseInDegreesAndKeepTheirBytes) {
  const double kPi = 3.14159265358979323846;
  struct Case {
    double height, angle;
    const char* text;
    double rotation;
    const char* shown;
  };
  // Angles go in as radians and come back as counterclockwise degrees: pi / 6 gives 30 and -pi / 2
  // gives -90. A null text is written as empty, and CRLF becomes two spaces.
  const Case cases[] = {
      {2.5, kPi / 6, "Stütze", 30, "Stütze"},
      {-0.75, -kPi / 2, "B", -90, "B"},  // a measured text's height is negative
      {1, 0, nullptr, 0, ""},
      {1, 0, "Zeile 1\r\nZeile 2", 0, "Zeile 1  Zeile 2"},
  };
  const int dwg = Open("t.dxf");
  ASSERT_NE(dwg, 0);
  // All texts share the insertion point (1, 2).
  for (const Case& c : cases) EXPECT_TRUE(DWG_AddText2D(dwg, 1, 2, c.height, c.angle, c.text));
  ASSERT_TRUE(DWG_CloseFile(dwg));

  // The file itself holds the text as Windows-1252 bytes, not UTF-8.
  EXPECT_NE(ReadBytes(Path("t.dxf")).find("St\xFCtze\n"), std::string::npos) << "Windows-1252 in the file";
  const DxfSummary dxf = Read("t.dxf");
  ExpectClean(dxf);
  const Lines texts = dxf.Starting("TEXT");
  ASSERT_EQ(texts.size(), std::size(cases)) << dxf.output;
  for (size_t i = 0; i < texts.size(); ++i) {
    SCOPED_TRACE(texts[i]);
    EXPECT_TRUE(StartsWith(texts[i], "TEXT layer=0 color=none (1.0,2.0,0.0) height="));
    // The height reads back as its absolute value, so -0.75 becomes 0.75.
    EXPECT_DOUBLE_EQ(DxfSummary::Value(texts[i], "height"), std::fabs(cases[i].height));
    EXPECT_NEAR(DxfSummary::Value(texts[i], "rotation"), cases[i].rotation, 1e-9);
    // The expected text is converted to UTF-8 before being compared with the summary line.
    const std::string shown = Cp1252ToUtf8(cases[i].shown);
    EXPECT_EQ(texts[i].substr(texts[i].find(" text=") + 6), shown);
  }
}

TEST_F(Draftel, AnEmptyDrawingIsAValidFile) {
  const int dwg = Open("leer.dxf");
  ASSERT_NE(dwg, 0);
  ASSERT_TRUE(DWG_CloseFile(dwg));
  const DxfSummary dxf = Read("leer.dxf");
  ExpectClean(dxf);
  // A drawing with nothing in it still has layer 0.
  EXPECT_EQ(dxf.Starting("layer "), Lines{"layer 0"});
}

TEST_F(Draftel, UnknownHandlesDoNothing) {
  // Opening fails when the folder does not exist or the path is null, and the folder is not
  // created.
  EXPECT_EQ(DWG_OpenFile(PathFromLinux(Path("fehlt/a.dxf")), 0), 0);
  EXPECT_EQ(DWG_OpenFile(nullptr, 0), 0);
  EXPECT_FALSE(FileExists(Path("fehlt")));
  const double x[] = {0, 1, 1}, y[] = {0, 0, 1};
  const int dwg = Open("b.dxf");
  ASSERT_NE(dwg, 0);
  ASSERT_TRUE(DWG_CloseFile(dwg));
  // Zero, a negative value, a handle already closed and one never issued are all refused by every
  // call, including a second close.
  for (int handle : {0, -1, dwg, dwg + 1000}) {
    SCOPED_TRACE(handle);
    EXPECT_FALSE(DWG_SetLayer(handle, "export"));
    EXPECT_FALSE(DWG_SetColor(handle, 1));
    EXPECT_FALSE(DWG_AddLine2D(handle, 0, 0, 1, 1));
    EXPECT_FALSE(DWG_AddText2D(handle, 0, 0, 1, 0, "x"));
    EXPECT_FALSE(DWG_AddPolyline3D(handle, 3, x, y, nullptr, 1));
    EXPECT_FALSE(DWG_Add3DFace(handle, 3, x, y, nullptr));
    EXPECT_FALSE(DWG_CloseFile(handle));
  }
  // Calls made after the close did not change the file on disk.
  EXPECT_EQ(ReadBytes(Path("b.dxf")).find("LINE"), std::string::npos) << "closed once, left alone";
}

}  // namespace
