// What a structural engineer sees of a section: every shipped type and every rolled family drawn
// as its type button's picture shows it and as its option labels say, the centroid marked where
// the values put it, and the drawn outline holding the area the values give.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <string>
#include <vector>

#include "outside/zornal/zornal.h"
#include "outside/zornal/zornal_testing.h"
#include "platform/ui/afxwin.h"
#include "platform/ui/test_api.h"
#include "section_generator/Tovrin.h"
#include "section_generator/TovrinModule.h"
#include "tests/section_generator/DrawingCalls.h"
#include "tests/support/message_box_recorder.h"
#include "tests/support/test_files.h"

namespace {

const std::string kTypes = std::string(VEX_ROOT_DIR) + "/cf/tvr/";

// A place in a picture as fractions of its filled extent, x to the right and y upwards.
struct Probe {
  double x, y;
  bool filled;
};

// The filled pixels of a 24-bit pictogram (anything not white), rows from the top.
class Pictogram {
 public:
  explicit Pictogram(const std::string& file) {
    const std::string bytes = ReadBytes(file);
    if (bytes.size() < 54) return;
    auto number = [&](size_t at) {
      return static_cast<int>(static_cast<unsigned char>(bytes[at]) |
                              static_cast<unsigned char>(bytes[at + 1]) << 8);
    };
    m_width = number(18);
    m_height = number(22);
    const size_t stride = (static_cast<size_t>(m_width) * 3 + 3) / 4 * 4;
    m_filled.assign(static_cast<size_t>(m_width * m_height), false);
    for (int row = 0; row < m_height; ++row) {
      for (int col = 0; col < m_width; ++col) {
        const size_t at = 54 + static_cast<size_t>(m_height - 1 - row) * stride + col * 3;
        bool paper = at + 2 < bytes.size();
        for (int c = 0; c < 3 && paper; ++c)
          paper = static_cast<unsigned char>(bytes[at + c]) == 255;
        if (paper) continue;
        m_filled[row * m_width + col] = true;
        m_left = std::min(m_left, col);
        m_right = std::max(m_right, col);
        m_top = std::min(m_top, row);
        m_bottom = std::max(m_bottom, row);
      }
    }
  }

  bool Filled(double fx, double fy) const {
    if (m_right < m_left) return false;
    const int col = m_left + static_cast<int>(std::floor(fx * (m_right - m_left + 1)));
    const int row = m_bottom - static_cast<int>(std::floor(fy * (m_bottom - m_top + 1)));
    return m_filled[row * m_width + std::clamp(col, m_left, m_right)];
  }

 private:
  int m_width = 0, m_height = 0;
  int m_left = 1 << 20, m_right = -1, m_top = 1 << 20, m_bottom = -1;
  std::vector<bool> m_filled;
};

// The drawn polygon in drawing coordinates (y up on the screen).
struct Drawn {
  std::vector<double> x, y;
  double minX = 0, maxX = 0, minY = 0, maxY = 0;

  explicit Drawn(const DrawingCall& polygon) : x(polygon.x), y(polygon.y) {
    if (x.empty()) return;
    minX = *std::min_element(x.begin(), x.end());
    maxX = *std::max_element(x.begin(), x.end());
    minY = *std::min_element(y.begin(), y.end());
    maxY = *std::max_element(y.begin(), y.end());
  }
  // Even-odd: the bridges to holes are walked both ways and do not count.
  bool Inside(double px, double py) const {
    bool inside = false;
    for (size_t i = 0, j = x.size() - 1; i < x.size(); j = i++) {
      if ((y[i] > py) != (y[j] > py) && px < (x[j] - x[i]) * (py - y[i]) / (y[j] - y[i]) + x[i]) {
        inside = !inside;
      }
    }
    return inside;
  }
  bool Filled(double fx, double fy) const {
    return Inside(minX + fx * (maxX - minX), minY + fy * (maxY - minY));
  }
  double Area() const {
    double twice = 0;
    for (size_t i = 0, j = x.size() - 1; i < x.size(); j = i++) twice += x[j] * y[i] - x[i] * y[j];
    return std::fabs(twice) / 2;
  }
};

// Where a section of each layout has material and where not, as its pictogram shows it.
const std::vector<Probe> kTee = {{0.05, 0.97, true},  {0.95, 0.97, true},  {0.5, 0.05, true},
                                 {0.05, 0.05, false}, {0.95, 0.05, false}, {0.05, 0.5, false}};
const std::vector<Probe> kAngle = {{0.03, 0.97, true},  {0.97, 0.03, true}, {0.03, 0.03, true},
                                   {0.97, 0.97, false}, {0.5, 0.5, false},  {0.97, 0.5, false}};
const std::vector<Probe> kChannel = {
    {0.03, 0.5, true}, {0.9, 0.98, true}, {0.9, 0.02, true}, {0.97, 0.5, false}, {0.6, 0.5, false}};
const std::vector<Probe> kUpperRight = {
    {0.97, 0.97, true}, {0.03, 0.03, true}, {0.03, 0.97, false}, {0.97, 0.03, false}};
const std::vector<Probe> kUpperLeft = {
    {0.03, 0.97, true}, {0.97, 0.03, true}, {0.97, 0.97, false}, {0.03, 0.03, false}};
const std::vector<Probe> kDoubleTee = {{0.03, 0.98, true},
                                       {0.03, 0.02, true},
                                       {0.5, 0.5, true},
                                       {0.03, 0.5, false},
                                       {0.97, 0.5, false}};
const std::vector<Probe> kBox = {{0.03, 0.985, true},
                                 {0.03, 0.015, true},
                                 {0.5, 0.5, false},
                                 {0.03, 0.5, false},
                                 {0.11, 0.5, true}};
const std::vector<Probe> kRing = {
    {0.5, 0.985, true}, {0.015, 0.5, true}, {0.5, 0.5, false}, {0.03, 0.03, false}};
const std::vector<Probe> kSolid = {{0.03, 0.97, true}, {0.97, 0.03, true}, {0.5, 0.5, true}};

class SectionLayout : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    Tovrin_Exit();
    TovrinSetRootFolderForTest(PathFromLinux(VEX_ROOT_DIR));
  }
  static void TearDownTestSuite() {
    Tovrin_Exit();
    TovrinSetRootFolderForTest(nullptr);
  }
  void SetUp() override {
    vex::ui::test::ResetDesktop();
    ASSERT_TRUE(host.CreateEx(0, nullptr, "Querschnitt", WS_POPUP | WS_VISIBLE,
                              CRect(0, 0, 200, 200), nullptr, 0));
  }
  void TearDown() override {
    host.DestroyWindow();
    vex::ui::test::ResetDesktop();
  }

  std::vector<DrawingCall> Draw(int profile) {
    DrawingRecorder recorder(host.m_hWnd, true);
    EXPECT_EQ(Tovrin_DrawSection(profile, &host, 1.0), 0);
    return recorder.calls;
  }
  // The outline polygon (the second polygon call draws it) and the text calls by their text.
  static Drawn Outline(const std::vector<DrawingCall>& calls) {
    int polygons = 0;
    for (const DrawingCall& call : calls) {
      if (call.id == kDrawPolygonPtr && ++polygons == 2) return Drawn(call);
    }
    ADD_FAILURE() << "no outline drawn";
    return Drawn(DrawingCall{});
  }
  static const DrawingCall* Text(const std::vector<DrawingCall>& calls, const std::string& text) {
    for (const DrawingCall& call : calls)
      if (call.id == kDrawTextWH && call.text == text) return &call;
    return nullptr;
  }

  static void ExpectLayout(const Drawn& drawn, const std::vector<Probe>& probes,
                           const Pictogram* picture, bool mirrored = false) {
    for (const Probe& p : probes) {
      SCOPED_TRACE(::testing::Message() << "at " << p.x << ", " << p.y);
      EXPECT_EQ(drawn.Filled(p.x, p.y), p.filled) << "drawn";
      if (picture != nullptr) {
        EXPECT_EQ(picture->Filled(mirrored ? 1 - p.x : p.x, p.y), p.filled) << "pictogram";
      }
    }
  }

  static int Create(int type, std::vector<const char*> names, std::vector<double> values) {
    return Tovrin_CreateSection(type, static_cast<int>(names.size()), names.data(), values.data());
  }
  static int Rolled(int kind, const zornal::ShapeDims& dims) {
    const int profile = ZRN_PRO_Create();
    EXPECT_TRUE(zornal::SetShapeForTest(profile, kind, dims));
    return profile;
  }

  CWnd host;
  MessageBoxRecorder m_boxes;
};

// Each type at its defaults, the rolled profiles those defaults are taken from, and the shapes
// that only the database has, each against the picture of its type's button.
TEST_F(SectionLayout, EveryTypeAndRolledFamilyIsDrawnAsItsPictogram) {
  struct Case {
    const char* what;
    int profile;
    const char* bitmap;
    const std::vector<Probe>& probes;
  };
  const Case cases[] = {
      {"type 10", Create(10, {}, {}), "rechteck.bmp", kSolid},
      {"type 11", Create(11, {}, {}), "doppel_t.bmp", kDoubleTee},
      {"type 12", Create(12, {}, {}), "t.bmp", kTee},
      {"type 13", Create(13, {}, {}), "winkel.bmp", kAngle},
      {"type 13, unequal legs", Create(13, {"h", "b"}, {15, 7.5}), "winkel.bmp", kAngle},
      {"type 14", Create(14, {}, {}), "u.bmp", kChannel},
      {"type 15", Create(15, {}, {}), "z.bmp", kUpperRight},
      {"type 16", Create(16, {}, {}), "hohlkasten.bmp", kBox},
      {"type 17", Create(17, {}, {}), "rohr.bmp", kRing},
      {"IPE 300", Rolled(1, {.h = 30, .b = 15, .s = 0.71, .t = 1.07, .r = 1.5}), "doppel_t.bmp",
       kDoubleTee},
      {"UPN 200", Rolled(2, {.h = 20, .b = 7.5, .s = 0.85, .t = 1.15, .r = 1.15, .r2 = 0.6}),
       "u.bmp", kChannel},
      {"L 100x10", Rolled(3, {.h = 10, .b = 10, .t = 1, .r = 1.2, .r2 = 0.6}), "winkel.bmp",
       kAngle},
      {"L 150x75x10", Rolled(3, {.h = 15, .b = 7.5, .t = 1, .r = 1.2, .r2 = 0.6}), "winkel.bmp",
       kAngle},
      {"T 100", Rolled(4, {.h = 10, .b = 10, .s = 1.1, .t = 1.1, .r = 1.1}), "t.bmp", kTee},
      {"CHS 219.1x8", Rolled(6, {.t = 0.8, .D = 21.91}), "rohr.bmp", kRing},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ASSERT_GT(c.profile, 0);
    const Pictogram picture(kTypes + c.bitmap);
    ExpectLayout(Outline(Draw(c.profile)), c.probes, &picture);
  }
  // A hollow rectangle has no button of its own; it stands upright, h along the height.
  const Drawn rhs = Outline(Draw(Rolled(5, {.h = 20, .b = 10, .t = 0.8, .r = 2})));
  EXPECT_NEAR(rhs.maxY - rhs.minY, 20, 1e-9);
  EXPECT_NEAR(rhs.maxX - rhs.minX, 10, 1e-9);
  ExpectLayout(rhs, {{0.5, 0.5, false}, {0.5, 0.99, true}, {0.02, 0.5, true}}, nullptr);
}

// The Z's choice "Oberer Flansch" says where its upper flange points, and its picture shows the
// first choice; the flange names of every type say where the flange lies.
TEST_F(SectionLayout, OptionLabelsAndFlangeNamesSayWhereThePartsAre) {
  const Pictogram picture(kTypes + "z.bmp");
  Tovrinerator::CTV* z = TovrinGenerator().FindType(15);
  ASSERT_NE(z, nullptr);
  CString choices;
  for (int i = 0; i < z->variables.GetSize(); ++i)
    if (z->variables[i].name == "Lage") choices = z->variables[i].unit;
  ASSERT_EQ(choices.str(), "rechts|links");
  for (const auto& [index, probes, mirrored] :
       {std::tuple{0.0, &kUpperRight, false}, std::tuple{1.0, &kUpperLeft, true}}) {
    SCOPED_TRACE(index == 0 ? "rechts" : "links");
    const int profile = Create(15, {"Lage"}, {index});
    ExpectLayout(Outline(Draw(profile)), *probes, &picture, mirrored);
  }

  // Every line named upper ("Oberer", "oben") lies above every line named lower ("Unterer",
  // "unten") as drawn, that is at a smaller second coordinate; left and right likewise.
  for (int id : {11, 14, 15, 16}) {
    SCOPED_TRACE(id);
    const int profile = Create(id, {}, {});
    double upper = -1e300, lower = 1e300, left = -1e300, right = 1e300;
    for (int i = 0; i < ZRN_PRO_GetnWLine(profile); ++i) {
      WLine line{};
      std::string group;
      ZRN_PRO_GetWLine(profile, i, &line);
      ASSERT_TRUE(zornal::GetWLineGroupForTest(profile, i, group));
      const double y = (line.y1 + line.y2) / 2, x = std::max(line.x1, line.x2);
      const double xl = std::min(line.x1, line.x2);
      if (group.find("Ober") != std::string::npos || group.find("oben") != std::string::npos)
        upper = std::max(upper, y);
      if (group.find("Unter") != std::string::npos || group.find("unten") != std::string::npos)
        lower = std::min(lower, y);
      if (group.find("links") != std::string::npos || group.find("Linker") != std::string::npos)
        left = std::max(left, xl);
      if (group.find("rechts") != std::string::npos || group.find("Rechter") != std::string::npos)
        right = std::min(right, x);
    }
    EXPECT_LT(upper, lower);
    if (left > -1e300) {
      EXPECT_LT(left, right);
    }
  }
}

// "S" is drawn at the centroid the values give, as "M" at the shear centre: a picked angle is not
// centred, and its centroid lies 2.82 cm from the backs of both legs, as the tables give.
TEST_F(SectionLayout, TheCentroidMarkerIsWhereTheValuesPutIt) {
  const int angle = Rolled(3, {.h = 10, .b = 10, .t = 1, .r = 1.2, .r2 = 0.6});
  const std::vector<DrawingCall> calls = Draw(angle);
  const Drawn drawn = Outline(calls);
  const DrawingCall* s = Text(calls, "S");
  ASSERT_NE(s, nullptr);
  ZRN_GQS gqs{};
  ASSERT_EQ(ZRN_PRO_GetResultGqs(angle, &gqs), 1);
  EXPECT_NEAR(s->args[0], gqs.xS, 1e-12);
  EXPECT_NEAR(s->args[1], -gqs.yS, 1e-12);
  EXPECT_NEAR(s->args[0] - drawn.minX, 2.82, 0.005);
  EXPECT_NEAR(s->args[1] - drawn.minY, 2.82, 0.005);
  // The circle around it too.
  bool circled = false;
  for (const DrawingCall& call : calls)
    circled |= call.id == kDrawArc && call.args[0] == s->args[0] && call.args[1] == s->args[1];
  EXPECT_TRUE(circled);

  // A generated section is centred: there the marker stays at the origin.
  const std::vector<DrawingCall> centred = Draw(Create(13, {}, {}));
  const DrawingCall* generated = Text(centred, "S");
  ASSERT_NE(generated, nullptr);
  EXPECT_NEAR(generated->args[0], 0, 1e-9);
  EXPECT_NEAR(generated->args[1], 0, 1e-9);
}

// The values are those of the section drawn: the outline's own area, with the arcs followed
// closely, is the area the values give; the polygon drawn with three points per quarter arc
// differs only by the chords of its fillets.
TEST_F(SectionLayout, TheDrawnOutlineHoldsTheAreaTheValuesGive) {
  struct Case {
    const char* what;
    int profile;
  };
  const Case cases[] = {
      {"type 11, r = 5", Create(11, {"r"}, {5})},
      {"type 12", Create(12, {}, {})},
      {"type 13", Create(13, {}, {})},
      {"type 14", Create(14, {}, {})},
      {"type 15", Create(15, {}, {})},
      {"type 16", Create(16, {}, {})},
      {"type 17", Create(17, {}, {})},
      {"UPN 200", Rolled(2, {.h = 20, .b = 7.5, .s = 0.85, .t = 1.15, .r = 1.15, .r2 = 0.6})},
      {"T 100", Rolled(4, {.h = 10, .b = 10, .s = 1.1, .t = 1.1, .r = 1.1})},
      {"RHS 200x100x8", Rolled(5, {.h = 20, .b = 10, .t = 0.8, .r = 2})},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ZRN_GQS gqs{};
    ASSERT_EQ(ZRN_PRO_GetResultGqs(c.profile, &gqs), 1);
    ASSERT_EQ(gqs.status, ZRN_STATUS_VALID);
    int count = 0;
    ZRN_PRO_GetDrawingPoints(c.profile, nullptr, &count);
    std::vector<ZRN_DRAWPOINT> points(static_cast<size_t>(count));
    ZRN_PRO_GetDrawingPoints(c.profile, points.data(), &count);
    // The outline with every arc in 2000 steps.
    std::vector<double> x, y;
    double chords = 0;  // what four chords of a quarter arc leave out, per arc
    for (int i = 0; i < count; ++i) {
      const ZRN_DRAWPOINT& p = points[i];
      if (std::abs(p.kind) != 2) {
        x.push_back(p.x);
        y.push_back(p.y);
        continue;
      }
      ASSERT_TRUE(i > 0 && i + 1 < count);
      const double r = std::hypot(points[i - 1].x - p.x, points[i - 1].y - p.y);
      const double a1 = std::atan2(points[i - 1].y - p.y, points[i - 1].x - p.x);
      const double a2 = std::atan2(points[i + 1].y - p.y, points[i + 1].x - p.x);
      double sweep = std::remainder(a2 - a1, 2 * std::numbers::pi);
      if (p.kind > 0 && sweep < 0) sweep += 2 * std::numbers::pi;
      if (p.kind < 0 && sweep > 0) sweep -= 2 * std::numbers::pi;
      for (int k = 1; k < 2000; ++k) {
        x.push_back(p.x + r * std::cos(a1 + sweep * k / 2000));
        y.push_back(p.y + r * std::sin(a1 + sweep * k / 2000));
      }
      const double step = std::fabs(sweep) / 4;
      chords += 4 * r * r / 2 * (step - std::sin(step));
    }
    double twice = 0;
    for (size_t i = 0, j = x.size() - 1; i < x.size(); j = i++) twice += x[j] * y[i] - x[i] * y[j];
    EXPECT_NEAR(twice / 2, gqs.A, 1e-6 * gqs.A);
    EXPECT_NEAR(Outline(Draw(c.profile)).Area(), gqs.A, chords + 1e-9 * gqs.A);
  }
}

// One system, one answer: the I type built with an IPE 300's dimensions has the values of the
// IPE 300 picked from the database, and both those of the published table.
TEST_F(SectionLayout, TheITypeAndThePickedIpeAgree) {
  const int built = Create(11, {"h", "b", "s", "t", "r"}, {30, 15, 0.71, 1.07, 1.5});
  const int picked = Rolled(1, {.h = 30, .b = 15, .s = 0.71, .t = 1.07, .r = 1.5});
  ZRN_GQS a{}, b{};
  ASSERT_EQ(ZRN_PRO_GetResultGqs(built, &a), 1);
  ASSERT_EQ(ZRN_PRO_GetResultGqs(picked, &b), 1);
  EXPECT_NEAR(a.A, b.A, 1e-9 * b.A);
  EXPECT_NEAR(a.Ix, b.Ix, 1e-9 * b.Ix);
  EXPECT_NEAR(a.Iy, b.Iy, 1e-9 * b.Iy);
  EXPECT_NEAR(a.A, 53.81, 0.0005 * 53.81);
  EXPECT_NEAR(a.Ix, 8356, 0.0005 * 8356);
  EXPECT_NEAR(a.Iy, 603.8, 0.0005 * 603.8);
}

}  // namespace
