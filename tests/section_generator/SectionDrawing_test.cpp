// Tovrin_DrawSection through the dispatch hook, without a control: the calls and their values
// for the shipped rectangle, the dimension chains of a fixture type, and profiles without chains.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <string>
#include <vector>

#include "outside/zornal/zornal.h"
#include "platform/ui/afxwin.h"
#include "platform/ui/test_api.h"
#include "section_generator/Tovrin.h"
#include "section_generator/TovrinModule.h"
#include "tests/section_generator/DrawingCalls.h"
#include "tests/support/message_box_recorder.h"
#include "tests/support/temp_env.h"
#include "tests/support/test_files.h"

namespace {

// A 10 x 20 rectangle, as the shipped rectangle, with chains from the origin: two above (the
// second defined nearest), two below of which one is drawn because its exist is within 1e-4 of
// 1, one to the right behind a chain of one position, one to the left, and one of an
// orientation that is not drawn.
const char kChainType[] = R"(<?xml version="1.0" encoding="windows-1252"?>
<sectionType protoTypeID="200" progMask="1" name="Maßketten">
  <input>
    <chapter desc="Maße">
      <var type="double" name="h" desc="Höhe" unit="cm" default="20" calcFromSection="P1_y2-P1_y1"/>
      <var type="double" name="b" desc="Breite" unit="cm" default="10" calcFromSection="P1_d1"/>
    </chapter>
  </input>
  <section>
    <plate iNr="1" desc="Rechteck" bIsExcenter="0" x1="0" y1="0" x2="0" y2="h" d1="b" d2="b"
           r11="0" r12="0" r21="0" r22="0" bExist="1"/>
  </section>
  <dimensioning x0="0" y0="0">
    <dim name="oben außen" exist="1" orientation="0" v0="0" v1="10" v2="20.5"/>
    <dim name="oben innen" exist="1" orientation="0" v0="0" v1="10.25"/>
    <dim name="unten außen" exist="1" orientation="1" v0="1" v1="2"/>
    <dim name="rechts" exist="1" orientation="3" v0="3" v1="4"/>
    <dim name="links" exist="1" orientation="2" v0="5" v1="6"/>
    <dim name="nirgends" exist="1" orientation="4" v0="7" v1="8"/>
    <dim name="unten innen" exist="0.99995" orientation="1" v0="11" v1="12"/>
    <dim name="aus" exist="0.9998" orientation="1" v0="13" v1="14"/>
    <dim name="einzeln" exist="1" orientation="3" v0="15"/>
  </dimensioning>
</sectionType>
)";

// Scalars of a call, compared within rounding.
void ExpectArgs(const DrawingCall& call, DISPID id, const std::vector<double>& args,
                const std::string& where) {
  EXPECT_EQ(call.id, id) << where;
  ASSERT_EQ(call.args.size(), args.size()) << where;
  for (size_t i = 0; i < args.size(); ++i)
    EXPECT_NEAR(call.args[i], args[i], 1e-12) << where << " argument " << i;
}

std::vector<std::pair<double, double>> SortedPoints(const DrawingCall& call) {
  std::vector<std::pair<double, double>> points;
  for (size_t i = 0; i < call.x.size(); ++i) points.emplace_back(call.x[i], call.y[i]);
  std::sort(points.begin(), points.end());
  return points;
}

class SectionDrawing : public TempEnvTest {
 protected:
  void SetUp() override {
    vex::ui::test::ResetDesktop();
    // The shipped rectangle beside the fixture.
    WriteBytes(root() + "/cf/tvr/type10.tvr", ReadBytes(std::string(VEX_ROOT_DIR) + "/cf/tvr/type10.tvr"));
    WriteBytes(root() + "/cf/tvr/chains.tvr", kChainType);
    Tovrin_Exit();
    TovrinSetRootFolderForTest(PathFromLinux(root()));
    ASSERT_TRUE(host.CreateEx(0, nullptr, "Querschnitt", WS_POPUP | WS_VISIBLE,
                              CRect(0, 0, 200, 200), nullptr, 0));
  }
  void TearDown() override {
    host.DestroyWindow();
    Tovrin_Exit();
    TovrinSetRootFolderForTest(nullptr);
    vex::ui::test::ResetDesktop();
  }

  static int Create(int type, std::vector<const char*> names, std::vector<double> values) {
    return Tovrin_CreateSection(type, static_cast<int>(names.size()), names.data(), values.data());
  }

  // The calls of one drawing, answered by the hook: no control is behind the window.
  std::vector<DrawingCall> Draw(int profile, double scale) {
    DrawingRecorder recorder(host.m_hWnd, true);
    EXPECT_EQ(Tovrin_DrawSection(profile, &host, scale), 0);
    return recorder.calls;
  }

  CWnd host;  // a plain window: the drawing calls it, whatever it is
  MessageBoxRecorder m_boxes;
};

TEST_F(SectionDrawing, RectangleCallSequenceAtTwoScales) {
  const int profile = Create(10, {"h", "b"}, {20, 10});
  ASSERT_GT(profile, 0);
  const double r = 20.0 / 150.0;  // the markers do not grow with the scale
  for (const double scale : {1.0, 2.0}) {
    const std::string where = "scale " + std::to_string(scale);
    const std::vector<DrawingCall> calls = Draw(profile, scale);
    ASSERT_EQ(calls.size(), 14u) << where;
    const double s = scale;  // extent 20 · scale / 20
    const double textHeight = 0.5 * scale;
    ExpectArgs(calls[0], kSetAttributes, {0xFFD0C0, 4, 0, 0}, where);
    ExpectArgs(calls[1], kDrawPolygonPtr, {4}, where);
    const std::vector<std::pair<double, double>> corners = {{-5, -10}, {-5, 10}, {5, -10}, {5, 10}};
    EXPECT_EQ(SortedPoints(calls[1]), corners) << where;
    ExpectArgs(calls[2], kSetAttributes, {0x800000, 0, 3, 0}, where);
    ExpectArgs(calls[3], kDrawPolygonPtr, {4}, where);
    EXPECT_EQ(calls[3].x, calls[1].x);
    EXPECT_EQ(calls[3].y, calls[1].y);
    ExpectArgs(calls[4], kSilentRedraw, {}, where);
    ExpectArgs(calls[5], kSetAttributes, {0x8000, 0, 3, 0}, where);
    ExpectArgs(calls[6], kDrawArc, {0, 0, r, 0, r, 0}, where);
    ExpectArgs(calls[7], kDrawTextWH, {0, 0, 0, textHeight}, where);
    EXPECT_EQ(calls[7].text, "S");
    ExpectArgs(calls[8], kSetAttributes, {0x80, 0, 3, 0}, where);
    ExpectArgs(calls[9], kDrawArc, {0, 0, r, 0, r, 0}, where);
    ExpectArgs(calls[10], kDrawTextWH, {0, 0, 0, textHeight}, where);
    EXPECT_EQ(calls[10].text, "M");
    ExpectArgs(calls[11], kSetAttributes, {0, 0, 3, 0}, where);
    // The data's x0 and y0 put the chains on the outline: width along the top edge, height
    // along the right one.
    const double tH = 20.0 * scale / 30.0, lH = 0.25 * scale;
    ExpectArgs(calls[12], kDrawDimensioningWH, {-5, 12 + s, 5, 12 + s, 0, -s, tH, lH, 1, 0, 0},
               where);
    ExpectArgs(calls[13], kDrawDimensioningWH, {6 + s, 10, 6 + s, -10, s, 0, tH, lH, 1, 0, 0},
               where);
    for (int i : {12, 13}) EXPECT_TRUE(calls[i].hasText && calls[i].nullText) << where;
  }
}

TEST_F(SectionDrawing, ChainsByOrientationDistanceExistenceAndDigits) {
  const int profile = Create(200, {}, {});
  ASSERT_GT(profile, 0);
  DrawingRecorder recorder(host.m_hWnd, true);
  EXPECT_EQ(Tovrin_DrawSection(profile, &host, 1.0), 0);
  const std::vector<DrawingCall> dims = recorder.Of(kDrawDimensioningWH);
  // Extent 20, s 1; the outline spans x -5..5, y -10..10. Lists in the order 0, 1, 3, 2, each
  // from the chain defined last.
  const struct {
    double x1, y1, x2, y2, vx, vy, digits;
  } expected[] = {
      {0, 13, 10.25, 13, 0, -1, 2},   // above, defined last: nearest
      {0, 14, 10, 14, 0, -1, 1},      // s further out; 0, 10, 20.5 round at one digit
      {10, 14, 20.5, 14, 0, -1, 1},
      {11, -12, 12, -12, 0, -1, 1},   // below: exist 0.99995 counts as 1
      {1, -13, 2, -13, 0, -1, 1},
      {8, -3, 8, -4, 1, 0, 1},        // right: the chain of one position kept its place
      {-8, -5, -8, -6, 1, 0, 1},      // left
  };
  ASSERT_EQ(dims.size(), std::size(expected));
  for (size_t i = 0; i < dims.size(); ++i) {
    const auto& e = expected[i];
    ExpectArgs(dims[i], kDrawDimensioningWH,
               {e.x1, e.y1, e.x2, e.y2, e.vx, e.vy, 20.0 / 30.0, 0.25, e.digits, 0, 0},
               "dimension " + std::to_string(i));
  }

  // The left chains alone take the scale into their distance from the outline.
  recorder.calls.clear();
  EXPECT_EQ(Tovrin_DrawSection(profile, &host, 2.0), 0);
  const std::vector<DrawingCall> scaled = recorder.Of(kDrawDimensioningWH);
  ASSERT_EQ(scaled.size(), std::size(expected));
  EXPECT_DOUBLE_EQ(scaled.back().args[0], -5 - 20.0 / 5 - 2);
  EXPECT_DOUBLE_EQ(scaled.front().args[1], 10 + 20.0 / 10 + 2);
}

TEST_F(SectionDrawing, NoChainsWithoutARegisteredType) {
  // Kind 0, its lines of an unregistered type 99.
  const int foreign = ZRN_PRO_Create();
  ASSERT_EQ(ZRN_PRO_Init(foreign, ZRN_KIND_WLINES), 1);
  WLine line{};
  line.y2 = 8;
  line.d1 = line.d2 = 2;
  ASSERT_EQ(ZRN_PRO_AddWLine(foreign, line), 1);
  ASSERT_EQ(ZRN_PRO_SetWLineParam(foreign, 0, 0, 99 * 256), 1);
  std::vector<DrawingCall> calls = Draw(foreign, 1.0);
  std::vector<DISPID> ids;
  for (const DrawingCall& call : calls) ids.push_back(call.id);
  const std::vector<DISPID> outlineAndMarkers = {
      kSetAttributes, kDrawPolygonPtr, kSetAttributes, kDrawPolygonPtr, kSilentRedraw,
      kSetAttributes, kDrawArc,        kDrawTextWH,    kSetAttributes,  kDrawArc,
      kDrawTextWH};
  EXPECT_EQ(ids, outlineAndMarkers);
  EXPECT_GT(calls[1].args[0], 0);

  // No lines: empty polygons, and markers without size.
  const int empty = ZRN_PRO_Create();
  ASSERT_EQ(ZRN_PRO_Init(empty, ZRN_KIND_WLINES), 1);
  calls = Draw(empty, 1.0);
  ids.clear();
  for (const DrawingCall& call : calls) ids.push_back(call.id);
  EXPECT_EQ(ids, outlineAndMarkers);
  ExpectArgs(calls[1], kDrawPolygonPtr, {0}, "area");
  ExpectArgs(calls[3], kDrawPolygonPtr, {0}, "outline");
  for (int i : {6, 9}) ExpectArgs(calls[i], kDrawArc, {0, 0, 0, 0, 0, 0}, "marker");
  for (int i : {7, 10}) ExpectArgs(calls[i], kDrawTextWH, {0, 0, 0, 0}, "marker text");
}

TEST_F(SectionDrawing, TypeRecordKeepsItsValuesAndANullControlDrawsNothing) {
  const int drawn = Create(10, {"h", "b"}, {20, 10});
  const int last = Create(10, {"h", "b"}, {30, 12});
  const std::map<std::string, double> before = SectionValues(drawn);
  EXPECT_EQ(before.at("h"), 30);
  const std::vector<DrawingCall> dims = [&] {
    DrawingRecorder recorder(host.m_hWnd, true);
    Tovrin_DrawSection(drawn, &host, 1.0);
    return recorder.Of(kDrawDimensioningWH);
  }();
  // The chains are those of the drawn profile, the record's values those of the last one.
  ASSERT_EQ(dims.size(), 2u);
  EXPECT_DOUBLE_EQ(dims[1].args[1] - dims[1].args[3], 20);
  EXPECT_EQ(SectionValues(drawn), before);
  EXPECT_EQ(SectionValues(last), before);

  DrawingRecorder recorder(host.m_hWnd, true);
  EXPECT_EQ(Tovrin_DrawSection(drawn, nullptr, 1.0), 0);
  EXPECT_TRUE(recorder.calls.empty());
}

}  // namespace
