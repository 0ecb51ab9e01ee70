// Supports and springs: pyramids, helices, rotational cylinders with slabs, labels, and the
// spring's head, stem and coil, with the control's state as it was afterwards.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "graph3d/Vistral3DCtrl.h"
#include "tests/graph3d/symbol_checks.h"

namespace {

// Colours the tests expect: black before a label, cyan before the percentage helix, and kBefore as
// the colour set before a symbol, which must be current again afterwards.
const COLORREF kBlack = 0;
const COLORREF kCyan = RGB(0, 255, 255);
const COLORREF kBefore = RGB(10, 20, 30);

// One row per DrawSupport input: c and cm are the translational and rotational values, kinds the
// letters Kinds reports from index 1 on, label the lines the space text must carry. In these rows
// -1 gives the fixed symbol, a positive value the spring with its value in the label, and -0.5 on
// cm the percentage.
struct SupportCase {
  const char* name;
  float c[3];
  float cm[3];
  const char* kinds;
  std::vector<CString> label;  // empty: no label
};

const SupportCase kSupports[] = {
    {"spring along z", {0, 0, 1}, {0, 0, 0}, "FFFFFALAATA", {"C=1 kN/m"}},
    {"fixed along z", {0, 0, -1}, {0, 0, 0}, "FFFFF", {}},
    {"rotation fixed about z", {0, 0, 0}, {0, 0, -1}, "CFFFFFFFFFFFF", {}},
    {"rotation fixed about x", {0, 0, 0}, {-1, 0, 0}, "CFFFFFFFFFFFF", {}},
    {"rotation to a percentage", {0, 0, 0}, {0, 0, -0.5f}, "CFFFFFFFFFFFFALAATA", {"50.0%"}},
    {"both springs",
     {0, 0, 2},
     {0, 0, 3},
     "FFFFFALACFFFFFFFFFFFFALAATA",
     {"C=2 kN/m", "CM = 3 kN/rad"}},
};

TEST(DrawSupport, ElementsPerValues) {
  for (const SupportCase& c : kSupports) {
    // Each row is drawn with bText FALSE and with TRUE and must give the same elements either way.
    for (BOOL bText : {FALSE, TRUE}) {
      SCOPED_TRACE(std::string(c.name) + (bText ? ", bText" : ""));
      CVistral3DCtrl ctrl;
      // This call adds the attributes element at index 0, which is why Kinds starts at 1 here
      // while SpringGeometryAlongZ, without it, starts at 0; a non-reflective kBefore makes both
      // the restored colour and a changed reflectivity visible.
      ctrl.SetAttributes(kBefore, FALSE, "", 0, 0.0f);
      float square[8] = {0, 0, 1, 0, 1, 1, 0, 1};
      // Profile 1 is taken before drawing so the final checks can show that the symbol's own
      // profile was removed and numbering goes on at 2.
      ASSERT_EQ(ctrl.DefineProfilePtr(4, square), 1);
      const orvGeomMatrix3d ucs = ctrl.GetUCS();
      float pos[3] = {0, 0, 0}, cv[3], cmv[3];
      std::copy(c.c, c.c + 3, cv);
      std::copy(c.cm, c.cm + 3, cmv);
      ctrl.DrawSupport(pos, cv, cmv, 1.0f, bText);
      ASSERT_EQ(Kinds(ctrl, 1), c.kinds);
      const int n = ctrl.GetDisplayList().GetSize();
      if (!c.label.empty()) {
        // At size 1.0 the label's attributes carry a text height of 1/12 and Arial, whatever font
        // kBefore was set with.
        ExpectAttributes(ElementAt<CDAttributes>(ctrl, n - 3), kBlack, 0, FALSE);
        EXPECT_NEAR(ElementAt<CDAttributes>(ctrl, n - 3)->m_OutlineTextHeight, 1.0f / 12, 1e-7);
        EXPECT_STREQ(ElementAt<CDAttributes>(ctrl, n - 3)->m_FontName, "Arial");
        const CDText3D* text = ElementAt<CDText3D>(ctrl, n - 2);
        ASSERT_NE(text, nullptr);
        // The position is compared with itself, so only the lines and the depth test are checked
        // here.
        ExpectText(text, {text->m_x, text->m_y, text->m_z}, c.label);
      }
      // Every attributes element the symbol adds is followed by one that restores the colour.
      const bool attributes = std::string(c.kinds).find('A') != std::string::npos;
      EXPECT_EQ(ctrl.GetCurrentColor(), static_cast<LONG>(kBefore));
      // The colour comes back, but reflectivity ends TRUE whenever the symbol wrote attributes and
      // stays FALSE, as set, otherwise.
      EXPECT_EQ(ctrl.GetCurrentReflectiv(), attributes ? TRUE : FALSE);
      if (attributes) ExpectAttributes(ElementAt<CDAttributes>(ctrl, n - 1), kBefore, 0, TRUE);
      // The user system must be the same entry for entry after the symbol.
      for (int r = 0; r < 4; ++r)
        for (int k = 0; k < 4; ++k) EXPECT_EQ(ctrl.GetUCS().entry[r][k], ucs.entry[r][k]);
      EXPECT_EQ(ctrl.GetProfileCount(), 1) << "the pyramid's profile is gone again";
      EXPECT_EQ(ctrl.DefineProfilePtr(4, square), 2);
    }
  }
}

// Pyramid, helix and label of a translational spring along z.
TEST(DrawSupport, SpringGeometryAlongZ) {
  CVistral3DCtrl ctrl;
  float pos[3] = {0, 0, 0}, c[3] = {0, 0, 1}, cm[3] = {0, 0, 0};
  ctrl.DrawSupport(pos, c, cm, 1.0f, FALSE);
  ASSERT_EQ(Kinds(ctrl), "FFFFFALAATA");
  // At size 1 the pyramid's cap is the square with corners at ±0.25 in x and y, lying at z 0.5.
  const std::vector<float> cap = PointsOf(ElementAt<CDPolyline>(ctrl, 0));
  ASSERT_EQ(cap.size(), 12u) << "one quad cap";
  for (size_t i = 0; i < cap.size(); i += 3) {
    EXPECT_NEAR(std::fabs(cap[i]), 0.25f, 1e-6);
    EXPECT_NEAR(std::fabs(cap[i + 1]), 0.25f, 1e-6);
    EXPECT_NEAR(cap[i + 2], 0.5f, 1e-6);
  }
  // Faces 1 to 4 each run from two cap corners at z 0.5 down to the node at the origin.
  for (int i = 1; i <= 4; ++i) {
    const std::vector<float> side = PointsOf(ElementAt<CDPolyline>(ctrl, i));
    ASSERT_EQ(side.size(), 9u) << "four triangles to the node";
    EXPECT_NEAR(side[2], 0.5f, 1e-6);
    EXPECT_NEAR(side[5], 0.5f, 1e-6);
    ExpectNear({side[6], side[7], side[8]}, {0, 0, 0});
  }
  ExpectAttributes(ElementAt<CDAttributes>(ctrl, 5), kBlack, 0, FALSE);
  const std::vector<float> helix = PointsOf(ElementAt<CDPolyline>(ctrl, 6));
  ASSERT_EQ(helix.size(), 3u * 96);
  // Radius 0.125; z climbs 1/384 per point from 0.5, so point 95 lies at 0.5 + 95/384, about
  // 0.747.
  for (int k = 0; k < 96; ++k) {
    EXPECT_NEAR(std::hypot(helix[3 * k], helix[3 * k + 1]), 0.125f, 1e-6) << k;
    EXPECT_NEAR(helix[3 * k + 2], 0.5f + k / 384.0f, 1e-5) << k;
  }
  // Label height: the helix top 0.75, plus 1/48, plus 1/8, about 0.896.
  ExpectText(ElementAt<CDText3D>(ctrl, 9), {0, 0, 0.75f + 1.0f / 48 + 1.0f / 8}, {"C=1 kN/m"});
}

// A rotational symbol without a pyramid straddles the node and is lifted along world z,
// whatever axis it stands on.
TEST(DrawSupport, LoneRotationalSymbolIsLiftedAlongWorldZ) {
  struct Case {
    const char* name;
    float cm[3];
    int axis;  // world axis the symbol lies along
  };
  const Case cases[] = {{"about z", {0, 0, -1}, 2}, {"about x", {-1, 0, 0}, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CVistral3DCtrl ctrl;
    float pos[3] = {0, 0, 0}, cv[3] = {0, 0, 0}, cm[3];
    std::copy(c.cm, c.cm + 3, cm);
    ctrl.DrawSupport(pos, cv, cm, 1.0f, FALSE);
    // The cylinder of length 0.75 is centred on the node along its axis, hence -3/8 there, and its
    // base is lifted 0.25 along world z in both cases; about x that gives (-0.375, 0, 0.25).
    std::vector<float> base = {0, 0, 0.25f}, direction = {0, 0, 0};
    base[c.axis] += -3.0f / 8;
    direction[c.axis] = 1;
    ExpectCylinder(ElementAt<CDCylinder>(ctrl, 0), base, direction, 1.0f / 16, 1.0f / 16, 0.75f);
    // The two slabs: each 1/32 thick, against the cylinder's ends.
    float low = 1e9f, high = -1e9f;
    // Faces 1 to 12 are the two slabs; their extent along the axis, measured from the cylinder's
    // base, must reach from -1/32 to 0.75 + 1/32.
    for (int i = 1; i <= 12; ++i) {
      const std::vector<float> face = PointsOf(ElementAt<CDPolyline>(ctrl, i));
      for (size_t k = c.axis; k < face.size(); k += 3) {
        low = std::min(low, face[k] - base[c.axis]);
        high = std::max(high, face[k] - base[c.axis]);
      }
    }
    EXPECT_NEAR(low, -1.0f / 32, 1e-6);
    EXPECT_NEAR(high, 0.75f + 1.0f / 32, 1e-6);
  }
}

TEST(DrawSupport, PercentageHelixTakesFortyFiveDegreeSteps) {
  CVistral3DCtrl ctrl;
  float pos[3] = {0, 0, 0}, c[3] = {0, 0, 0}, cm[3] = {0, 0, -0.5f};
  ctrl.DrawSupport(pos, c, cm, 1.0f, FALSE);
  ASSERT_EQ(Kinds(ctrl), "CFFFFFFFFFFFFALAATA");
  ExpectAttributes(ElementAt<CDAttributes>(ctrl, 13), kCyan, 0, FALSE);
  const std::vector<float> helix = PointsOf(ElementAt<CDPolyline>(ctrl, 14));
  ASSERT_EQ(helix.size(), 3u * 96);
  // Radius 1.1/16, that is 0.06875.
  const float r = 1.1f / 16;
  for (int k = 0; k + 1 < 96; ++k) {
    const float* p = &helix[3 * k];
    EXPECT_NEAR(std::hypot(p[0], p[1]), r, 1e-6) << k;
    // The dot product of neighbouring points over r² is cos 45°, so the 96 points make 12 full
    // turns.
    EXPECT_NEAR((p[0] * p[3] + p[1] * p[4]) / (r * r), std::sqrt(0.5f), 1e-5) << k;
    // z starts at -0.125 and climbs 3/384 per point.
    EXPECT_NEAR(p[2], -0.125f + 3.0f * k / 384, 1e-5) << k;
  }
}

TEST(DrawSupport, NodeAndAxesFollowTheSystem) {
  CVistral3DCtrl ctrl;
  // A system at world (5, 0, 0) whose x axis is world y.
  float p[3] = {5, 0, 0}, x[3] = {0, 1, 0}, y[3] = {-1, 0, 0}, z[3] = {0, 0, 1};
  ctrl.SetUCSPtr(p, x, y, z, FALSE);
  float pos[3] = {1, 0, 0}, c[3] = {1, 0, 0}, cm[3] = {0, 0, 0};
  ctrl.DrawSupport(pos, c, cm, 1.0f, FALSE);
  // The spring along the system's x axis, that is world y, at the world node (5, 1, 0).
  const CDText3D* label = ElementAt<CDText3D>(ctrl, 9);
  // Local node (1, 0, 0) is world (5, 1, 0); the label sits the same 0.896 out as along z, here
  // along world y.
  ExpectText(label, {5, 1 + 0.75f + 1.0f / 48 + 1.0f / 8, 0}, {"C=1 kN/m"});
}

TEST(DrawSpring, HeadStemAndCoilInWorldPoints) {
  CVistral3DCtrl ctrl;
  float pos[3] = {0, 0, 0}, dir[3] = {0, 0, 2};
  // Without bText no element is added at all.
  ctrl.DrawSpring(pos, dir, 1.0f, "", FALSE);
  EXPECT_EQ(Kinds(ctrl), "");
  ctrl.DrawSpring(pos, dir, 1.0f, "", TRUE);
  ASSERT_EQ(Kinds(ctrl), "CLL");
  // A cone from z 0.125 with radius 0.125 down to radius 0 at the node, then a stem from 0.125 to
  // 0.25.
  ExpectCylinder(ElementAt<CDCylinder>(ctrl, 0), {0, 0, 0.125f}, {0, 0, -0.125f}, 0.125f, 0.0f,
                 0.125f);
  ExpectNear(PointsOf(ElementAt<CDPolyline>(ctrl, 1)), {0, 0, 0.125f, 0, 0, 0.25f});
  const std::vector<float> coil = PointsOf(ElementAt<CDPolyline>(ctrl, 2));
  ASSERT_EQ(coil.size(), 3u * 192);
  // Coil radius 0.125, z rising 1/256 per point from 0.25 over 192 points, to about 0.996.
  for (int k = 0; k < 192; ++k) {
    EXPECT_NEAR(std::hypot(coil[3 * k], coil[3 * k + 1]), 0.125f, 1e-6) << k;
    EXPECT_NEAR(coil[3 * k + 2], 0.25f + k / 256.0f, 1e-5) << k;
  }
  // The scene minimum keeps its starting 1e10.
  EXPECT_EQ(ctrl.GetSceneMin()[2], 1e10f) << "no part of a spring widens the scene box";
}

TEST(DrawSpring, TextUnderAShiftedSystem) {
  CVistral3DCtrl ctrl;
  float p[3] = {10, 0, 0}, x[3] = {1, 0, 0}, y[3] = {0, 1, 0}, z[3] = {0, 0, 1};
  ctrl.SetUCSPtr(p, x, y, z, FALSE);
  ctrl.SetAttributes(kBefore, FALSE, "", 0, 0.0f);
  float pos[3] = {0, 0, 0}, dir[3] = {0, 0, 1};
  ctrl.DrawSpring(pos, dir, 1.0f, "k", TRUE);
  // Cone, stem, coil, black attributes, label, then attributes restoring kBefore.
  ASSERT_EQ(Kinds(ctrl, 1), "CLLATA");
  ExpectAttributes(ElementAt<CDAttributes>(ctrl, 4), kBlack, 0, FALSE);
  // The label lands at the spring's end, moved by the system's 10 in x.
  ExpectText(ElementAt<CDText3D>(ctrl, 5), {10, 0, 1}, {"k"});
  ExpectAttributes(ElementAt<CDAttributes>(ctrl, 6), kBefore, 0, TRUE);
  // Neither the system nor the caller's pos array is changed by the call.
  EXPECT_EQ(ctrl.GetUCS().entry[0][3], 10.0);
  ExpectNear(std::vector<float>(pos, pos + 3), {0, 0, 0});
}

TEST(DrawSpring, ZeroDirectionAddsNothing) {
  CVistral3DCtrl ctrl;
  float pos[3] = {1, 2, 3}, dir[3] = {0, 0, 0};
  // A zero direction adds nothing, even with text asked for.
  ctrl.DrawSpring(pos, dir, 1.0f, "k", TRUE);
  EXPECT_EQ(Kinds(ctrl), "");
}

}  // namespace
