// The DWG export of choice 10005: what reaches "test.dxf" in the current folder, read back with
// ezdxf.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "ctrl_fixture.h"
#include "menu_fixture.h"
#include "platform/base/codepage.h"
#include "tests/outside/draftel/dxf_summary.h"

namespace {

using Lines = std::vector<std::string>;

class DwgExport : public TempEnvTest {
 protected:
  // Runs menu choice 10005 inside an InFolder scope on root(), so test.dxf is written there, then
  // reads it back; every test thereby also demands exit code 0 and no recover or audit errors.
  DxfSummary Export() {
    {
      InFolder here(root());
      ctrl.OnContextMenuChoice(10005);
    }
    DxfSummary dxf = ReadDxf(root() + "/test.dxf", DXF_SUMMARY_SCRIPT);
    EXPECT_EQ(dxf.exitCode, 0) << dxf.output;
    EXPECT_EQ(dxf.Starting("recover "), Lines{"recover errors=0 fixes=0"}) << dxf.output;
    EXPECT_EQ(dxf.Starting("audit "), Lines{"audit errors=0 fixes=0"}) << dxf.output;
    return dxf;
  }
  // The entity lines: all but the reader's own facts.
  static Lines Entities(const DxfSummary& dxf) {
    // Only lines carrying " layer=" are entities; the reader's own lines such as layer, recover
    // and audit have none.
    Lines found;
    for (const std::string& line : dxf.lines)
      if (line.find(" layer=") != std::string::npos) found.push_back(line);
    return found;
  }

  TestCtrl ctrl;
};

// After SetAttributes both lines go to layer export and share one colour index within 0 to 255;
// the index is read from the first line rather than fixed.
TEST_F(DwgExport, AttributesSwitchToTheExportLayerWithOneColour) {
  ctrl.SetAttributes(0x00FF00, 0, 3, FALSE);
  ctrl.DrawLine(0, 0, 1, 0);
  ctrl.DrawLine(0, 1, 2, 3);
  const DxfSummary dxf = Export();
  EXPECT_EQ(dxf.Starting("layer "), (Lines{"layer 0", "layer export"}));
  const Lines lines = dxf.Starting("LINE");
  ASSERT_EQ(lines.size(), 2u) << dxf.output;
  const double colour = DxfSummary::Value(lines[0], "color");
  EXPECT_GE(colour, 0);
  EXPECT_LE(colour, 255);
  const std::string head = "LINE layer=export color=" + std::to_string(static_cast<int>(colour));
  EXPECT_EQ(lines, (Lines{head + " (0.0,0.0,0.0) (1.0,0.0,0.0)", head + " (0.0,1.0,0.0) (2.0,3.0,0.0)"}));
}

// Five points become a closed 3D polyline of n = 5, four become a 3DFACE; without SetAttributes
// both stay on layer 0 with no colour.
TEST_F(DwgExport, PolygonsOfMoreThanFourPointsBecomeClosedPolylines) {
  double x5[] = {0, 4, 4, 2, 0}, y5[] = {0, 0, 3, 4, 3};
  double x4[] = {5, 6, 6, 5}, y4[] = {0, 0, 1, 1};
  ctrl.DrawPolygonPtr(5, x5, y5);
  ctrl.DrawPolygonPtr(4, x4, y4);
  const DxfSummary dxf = Export();
  EXPECT_EQ(Entities(dxf),
            (Lines{"POLYLINE layer=0 color=none closed=True 3d=True n=5 (0.0,0.0,0.0) (4.0,0.0,0.0) (4.0,3.0,0.0) "
                   "(2.0,4.0,0.0) (0.0,3.0,0.0)",
                   "3DFACE layer=0 color=none (5.0,0.0,0.0) (6.0,0.0,0.0) (6.0,1.0,0.0) (5.0,1.0,0.0)"}));
}

// The Redraw fits the view to the line before the text is placed; the export keeps the 30 degree
// turn, writes half the absolute stored world height and turns the CP1252 text into UTF-8.
TEST_F(DwgExport, TextsKeepTheirTurnAndHalfTheirStoredHeight) {
  ctrl.UseViewport800x600();
  ctrl.DrawLine(0, 0, 40, 30);
  ctrl.Redraw();
  ctrl.DrawTextWH(10, 5, 30, 2, "Stütze");
  auto* text = static_cast<CVistral2DCtrl::CDText*>(ctrl.m_DisplayList[ctrl.m_DisplayList.GetSize() - 1]);
  ASSERT_EQ(text->m_Kind, CVistral2DCtrl::CDrawable::Text);
  const DxfSummary dxf = Export();
  const Lines texts = dxf.Starting("TEXT");
  ASSERT_EQ(texts.size(), 1u) << dxf.output;
  EXPECT_NEAR(DxfSummary::Value(texts[0], "rotation"), 30, 1e-9);
  EXPECT_DOUBLE_EQ(DxfSummary::Value(texts[0], "height"), std::fabs(text->m_WorldHeight) / 2);
  EXPECT_EQ(texts[0].substr(texts[0].find(" text=") + 6), Cp1252ToUtf8("Stütze"));
  EXPECT_TRUE(StartsWith(texts[0], "TEXT layer=0 color=none (10.0,5.0,0.0)")) << texts[0];
}

// Of the arc, image, triangles, the line deleted with UID 4 and the text's hidden pick polygon,
// nothing is written: only the first line and the text reach the file.
TEST_F(DwgExport, ArcsImagesTrianglesAndHiddenOrDeletedEntriesWriteNothing) {
  ctrl.UseViewport800x600();
  ctrl.DrawLine(0, 0, 40, 30);
  ctrl.Redraw();
  ctrl.DrawArc(5, 5, 7, 5, 5, 7);
  ctrl.Add(new CVistral2DCtrl::CDImage);
  double triangle[] = {0, 0, 0, 4, 0, 5, 0, 4, 10};
  ctrl.DrawTriangles(1, triangle, 0, 10, 3, 0);
  ctrl.SetUID(4, 0);
  ctrl.DrawLine(1, 1, 2, 2);
  ctrl.DeleteUID(4);
  // A text with a UID brings a hidden pick polygon.
  ctrl.SetUID(5, 0);
  ctrl.DrawTextWH(10, 5, 0, 2, "Pos");
  const DxfSummary dxf = Export();
  const Lines entities = Entities(dxf);
  ASSERT_EQ(entities.size(), 2u) << dxf.output;
  EXPECT_EQ(entities[0], "LINE layer=0 color=none (0.0,0.0,0.0) (40.0,30.0,0.0)");
  EXPECT_TRUE(StartsWith(entities[1], "TEXT ")) << entities[1];
}

}  // namespace
