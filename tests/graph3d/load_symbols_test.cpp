// Loads, moments and cylinders as the control stores them: arrow heads as cones, shafts, bands
// and texts at world points that passed the user coordinate system once.
#include <gtest/gtest.h>

#include "graph3d/Vistral3DCtrl.h"
#include "tests/graph3d/symbol_checks.h"

namespace {

// Checks the display-list elements that CVistral3DCtrl's load, moment and cylinder calls append.
// Kinds spells each element sequence as a letter string, and ElementAt with the Expect helpers
// checks each element's points, directions, radii, colours and texts. ShiftUCS moves the user
// coordinate system along x, so tests can check that points are shifted exactly once and
// directions not at all. The cases also check the scene box, the current colour left afterwards,
// and whether the caller's arrays change.
const COLORREF kRed = RGB(255, 0, 0);
const COLORREF kBlue = RGB(0, 0, 255);

void ShiftUCS(CVistral3DCtrl& ctrl, float dx) {
  // Only the origin moves, to (dx, 0, 0); the axes stay the unit vectors.
  float p[3] = {dx, 0, 0}, x[3] = {1, 0, 0}, y[3] = {0, 1, 0}, z[3] = {0, 0, 1};
  ctrl.SetUCSPtr(p, x, y, z, FALSE);
}

struct PointLoadCase {
  const char* name;
  float length;
  const char* text;
  float shift;  // of the user coordinate system along x
  COLORREF color;
};

// A negative length turns the load red but, as the checks below show, draws the same arrow from z
// = 2 down to 0.4.
const PointLoadCase kPointLoads[] = {
    {"downwards, blue", 2.0f, "P", 0.0f, kBlue},
    {"negative, red, same arrow", -2.0f, "P", 0.0f, kRed},
    {"no text", 2.0f, "", 0.0f, kBlue},
    {"shifted system moves everything once", 2.0f, "P", 10.0f, kBlue},
};

TEST(DrawPointLoadPtr, ArrowShaftTextAndClosingAttributes) {
  for (const PointLoadCase& c : kPointLoads) {
    SCOPED_TRACE(c.name);
    CVistral3DCtrl ctrl;
    ShiftUCS(ctrl, c.shift);
    float pos[3] = {0, 0, 0}, normal[3] = {0, 0, -1};
    ctrl.DrawPointLoadPtr(pos, normal, 0.3f, c.length, c.text);
    // With an empty text no text element is made, so the closing attributes move from index 4 to
    // index 3.
    const bool text = *c.text != '\0';
    ASSERT_EQ(Kinds(ctrl), text ? "ACLTA" : "ACLA");
    const float x = c.shift;
    ExpectAttributes(ElementAt<CDAttributes>(ctrl, 0), c.color, 0, FALSE);
    ExpectCylinder(ElementAt<CDCylinder>(ctrl, 1), {x, 0, 0.4f}, {0, 0, -1}, 0.3f, 0.0f, 0.4f);
    ExpectNear(PointsOf(ElementAt<CDPolyline>(ctrl, 2)), {x, 0, 2, x, 0, 0.4f});
    // The text sits 0.3, the size argument, beyond the shaft's end: 2 + 0.3 = 2.3.
    if (text) ExpectText(ElementAt<CDText3D>(ctrl, 3), {x, 0, 2.3f}, {"P"});
    ExpectAttributes(ElementAt<CDAttributes>(ctrl, text ? 4 : 3), c.color, 0, FALSE);
    // The shaft widens the scene box, the cone does not.
    EXPECT_NEAR(ctrl.GetSceneMin()[2], 0.4f, 1e-6);
    EXPECT_NEAR(ctrl.GetSceneMax()[2], 2.0f, 1e-6);
    EXPECT_EQ(pos[0], 0.0f) << "the caller's point stays as given";
  }
}

TEST(DrawPointLoadPtr, ClosingAttributesRepeatTheCurrentColour) {
  CVistral3DCtrl ctrl;
  ctrl.SetAttributes(RGB(1, 2, 3) | (1 << 24), TRUE, "", 0, 0.0f);
  float pos[3] = {0, 0, 0}, normal[3] = {0, 0, 5};
  ctrl.DrawPointLoadPtr(pos, normal, 0.3f, -1.0f, "");
  // The load's own colour is the current one when it closes.
  ExpectAttributes(ElementAt<CDAttributes>(ctrl, 4), kRed, 0, FALSE);
  EXPECT_EQ(ctrl.GetCurrentColor(), static_cast<LONG>(kRed));
  // A normal of any length: the head still ends at the load point.
  ExpectCylinder(ElementAt<CDCylinder>(ctrl, 2), {0, 0, -0.4f}, {0, 0, 1}, 0.3f, 0.0f, 0.4f);
}

TEST(DrawLineLoadPtr, HeadsShaftsTailBandAndTexts) {
  CVistral3DCtrl ctrl;
  float pt1[3] = {0, 0, 0}, pt2[3] = {2, 0, 0}, normal[3] = {0, 0, -1};
  ctrl.DrawLineLoadPtr(pt1, pt2, normal, 0.3f, 1.0f, -1.0f, 17, "q1", "q2");
  ASSERT_EQ(Kinds(ctrl), "ACCLLLAFATTA");
  // Both shafts reach the tail height 1 + 1.01 x 0.4 = 1.404, even though the second length is -1.
  const float tail = 1.0f + 1.01f * 0.4f;
  ExpectAttributes(ElementAt<CDAttributes>(ctrl, 0), kBlue, 0, FALSE);
  ExpectCylinder(ElementAt<CDCylinder>(ctrl, 1), {0, 0, 0.4f}, {0, 0, -1}, 0.3f, 0.0f, 0.4f);
  ExpectCylinder(ElementAt<CDCylinder>(ctrl, 2), {2, 0, 0.4f}, {0, 0, -1}, 0.3f, 0.0f, 0.4f);
  ExpectNear(PointsOf(ElementAt<CDPolyline>(ctrl, 3)), {0, 0, tail, 0, 0, 0.4f});
  ExpectNear(PointsOf(ElementAt<CDPolyline>(ctrl, 4)), {2, 0, tail, 2, 0, 0.4f});
  ExpectNear(PointsOf(ElementAt<CDPolyline>(ctrl, 5)), {0, 0, tail, 2, 0, tail});
  // The attributes before the band carry 1 in the field where the others carry 0.
  ExpectAttributes(ElementAt<CDAttributes>(ctrl, 6), kBlue, 1, FALSE);
  const CDPolyline* band = ElementAt<CDPolyline>(ctrl, 7);
  // The band runs from the tail height down to z = 0 at both ends and is marked as a back face.
  ExpectNear(PointsOf(band), {0, 0, tail, 2, 0, tail, 2, 0, 0, 0, 0, 0});
  EXPECT_TRUE(band->m_bBackFace);
  ExpectAttributes(ElementAt<CDAttributes>(ctrl, 8), kBlue, 0, FALSE);
  ExpectText(ElementAt<CDText3D>(ctrl, 9), {0, 0, tail + 0.3f}, {"q1"});
  ExpectText(ElementAt<CDText3D>(ctrl, 10), {2, 0, tail + 0.3f}, {"q2"});
  ExpectAttributes(ElementAt<CDAttributes>(ctrl, 11), kBlue, 0, FALSE);
  EXPECT_NEAR(tail, 1.404f, 1e-6);
  // The band reaches down to the surface and widens the box like any face.
  EXPECT_NEAR(ctrl.GetSceneMin()[2], 0.0f, 1e-6);
  EXPECT_NEAR(ctrl.GetSceneMax()[2], tail, 1e-6);
}

TEST(DrawLineLoadPtr, BandUnderAShiftedSystemMovesOnce) {
  CVistral3DCtrl ctrl;
  ShiftUCS(ctrl, 10.0f);
  float pt1[3] = {0, 0, 0}, pt2[3] = {2, 0, 0}, normal[3] = {0, 0, -1};
  ctrl.DrawLineLoadPtr(pt1, pt2, normal, 0.3f, 1.0f, 1.0f, 0, "", "");
  ASSERT_EQ(Kinds(ctrl), "ACCLLLAFAA");
  const float tail = 1.404f;
  // Under the shift the band spans x 10 to 12, not 20 to 22, so the system is applied once.
  ExpectNear(PointsOf(ElementAt<CDPolyline>(ctrl, 7)),
             {10, 0, tail, 12, 0, tail, 12, 0, 0, 10, 0, 0});
}

TEST(DrawAreaLoadPtr, LineLoadsPerEdgeThenTranslucentTop) {
  struct Case {
    const char* name;
    float lengths[3];
    COLORREF color;
  };
  const Case cases[] = {{"positive", {1, 1, 1}, kBlue},
                        {"negative: the top stays on the arrows' side", {-1, -1, -1}, kRed}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CVistral3DCtrl ctrl;
    float pos[9] = {0, 0, 0, 1, 0, 0, 0, 1, 0}, normal[3] = {0, 0, -1};
    float lengths[3] = {c.lengths[0], c.lengths[1], c.lengths[2]};
    ctrl.DrawAreaLoadPtr(3, pos, normal, 0.3f, lengths, "q");
    // Each corner's edge makes 11 elements with one text, so edge i starts at 11 x i and its text
    // is at 11 x i + 9; the top attributes follow at 33.
    const std::string edge = "ACCLLLAFATA";
    ASSERT_EQ(Kinds(ctrl), edge + edge + edge + "AF");
    for (int i = 0; i < 3; ++i) {
      const int first = 11 * i;
      const float* corner = pos + 3 * i;
      ExpectAttributes(ElementAt<CDAttributes>(ctrl, first), c.color, 0, FALSE);
      ExpectText(ElementAt<CDText3D>(ctrl, first + 9), {corner[0], corner[1], 1.404f + 0.3f},
                 {"q"});
    }
    ExpectAttributes(ElementAt<CDAttributes>(ctrl, 33), c.color, 1, FALSE);
    const CDPolyline* top = ElementAt<CDPolyline>(ctrl, 34);
    // The top lies at 1.4 for negative lengths too, on the arrows' side rather than mirrored
    // below.
    ExpectNear(PointsOf(top), {0, 0, 1.4f, 1, 0, 1.4f, 0, 1, 1.4f});
    EXPECT_TRUE(top->m_bBackFace);
    // After an area load the current colour has bit 25 set on top of the load's colour.
    EXPECT_EQ(ctrl.GetCurrentColor(), static_cast<LONG>(c.color | (1 << 25)));
    ExpectNear(std::vector<float>(pos, pos + 9), {0, 0, 0, 1, 0, 0, 0, 1, 0});
  }
}

TEST(DrawAreaLoadPtr, NoCornersAddOnlyTheAttributes) {
  CVistral3DCtrl ctrl;
  float pos[3] = {0, 0, 0}, normal[3] = {0, 0, -1}, lengths[1] = {-1};
  ctrl.DrawAreaLoadPtr(0, pos, normal, 0.3f, lengths, "q");
  // With no corners, only the top's attributes element is made, blue with field 1, even though the
  // length is -1.
  ASSERT_EQ(Kinds(ctrl), "A");
  ExpectAttributes(ElementAt<CDAttributes>(ctrl, 0), kBlue, 1, FALSE);
}

TEST(DrawMoment, DoubleArrowsPerNonZeroComponent) {
  CVistral3DCtrl ctrl;
  float pos[3] = {0, 0, 0}, moment[3] = {-5, 0, 2};
  ctrl.DrawMoment(pos, moment, 0.2f, "Mx", "My", "");
  // DrawMoment writes back into the caller's moment: -5 becomes 5. The x arrow is red and the
  // positive z arrow is blue.
  ExpectNear(std::vector<float>(moment, moment + 3), {5, 0, 2});
  // All shafts come first, then the heads and text of each non-zero component; the zero y
  // component adds nothing.
  ASSERT_EQ(Kinds(ctrl),
            "ALAL"
            "ACCT"
            "ACCT");
  // The head length is 4 x size / 3, here 0.2667. The second cone starts one head further out, and
  // the text sits 4 x size beyond the tip: 5 + 0.8 = 5.8.
  const float head = 4.0f * 0.2f / 3.0f;
  ExpectAttributes(ElementAt<CDAttributes>(ctrl, 0), kRed, 0, FALSE);
  ExpectNear(PointsOf(ElementAt<CDPolyline>(ctrl, 1)), {0, 0, 0, 5, 0, 0});
  ExpectAttributes(ElementAt<CDAttributes>(ctrl, 2), kBlue, 0, FALSE);
  ExpectNear(PointsOf(ElementAt<CDPolyline>(ctrl, 3)), {0, 0, 0, 0, 0, 2});
  ExpectAttributes(ElementAt<CDAttributes>(ctrl, 4), kRed, 0, FALSE);
  ExpectCylinder(ElementAt<CDCylinder>(ctrl, 5), {5, 0, 0}, {1, 0, 0}, 0.2f, 0.0f, head);
  ExpectCylinder(ElementAt<CDCylinder>(ctrl, 6), {5 + head, 0, 0}, {1, 0, 0}, 0.2f, 0.0f, head);
  ExpectText(ElementAt<CDText3D>(ctrl, 7), {5.8f, 0, 0}, {"Mx"});
  ExpectAttributes(ElementAt<CDAttributes>(ctrl, 8), kBlue, 0, FALSE);
  ExpectCylinder(ElementAt<CDCylinder>(ctrl, 9), {0, 0, 2}, {0, 0, 1}, 0.2f, 0.0f, head);
  ExpectCylinder(ElementAt<CDCylinder>(ctrl, 10), {0, 0, 2 + head}, {0, 0, 1}, 0.2f, 0.0f, head);
  // An empty text still makes its element.
  ExpectText(ElementAt<CDText3D>(ctrl, 11), {0, 0, 2.8f}, {});
  EXPECT_NEAR(head, 0.2667f, 1e-4);
}

TEST(DrawMoment, HeadsAndTextsFollowTheSystemOnce) {
  CVistral3DCtrl ctrl;
  ShiftUCS(ctrl, 10.0f);
  float pos[3] = {1, 0, 0}, moment[3] = {2, 0, 0};
  ctrl.DrawMoment(pos, moment, 0.3f, "M", "", "");
  ASSERT_EQ(Kinds(ctrl), "ALACCT");
  // The shaft runs from 1 + 10 to 3 + 10. With size 0.3 the head is 0.4 and the text stands at 13
  // + 1.2 = 14.2.
  ExpectNear(PointsOf(ElementAt<CDPolyline>(ctrl, 1)), {11, 0, 0, 13, 0, 0});
  ExpectCylinder(ElementAt<CDCylinder>(ctrl, 3), {13, 0, 0}, {1, 0, 0}, 0.3f, 0.0f, 0.4f);
  ExpectText(ElementAt<CDText3D>(ctrl, 5), {14.2f, 0, 0}, {"M"});
}

TEST(DrawCylinder, MapsBaseAsPointAndDirectionAsVector) {
  CVistral3DCtrl ctrl;
  ShiftUCS(ctrl, 10.0f);
  ctrl.SetUID(4, RGB(9, 9, 9));
  float pos[3] = {1, 2, 3}, dir[3] = {0, 0, 2};
  ctrl.DrawCylinder(pos, dir, 0.5f, 0.0f);
  ASSERT_EQ(Kinds(ctrl), "C");
  const CDCylinder* cone = ElementAt<CDCylinder>(ctrl, 0);
  // The base is shifted to x = 11 while the direction stays (0, 0, 2), whose length 2 becomes the
  // cylinder's length.
  ExpectCylinder(cone, {11, 2, 3}, {0, 0, 2}, 0.5f, 0.0f, 2.0f);
  EXPECT_EQ(cone->m_UID, 4);
  EXPECT_EQ(cone->m_rgbSelected, RGB(9, 9, 9));
  // The UID set before the call is stored on the cylinder, and its position is registered for that
  // UID.
  ASSERT_NE(ctrl.GetUIDPositions(4), nullptr);
  EXPECT_EQ(ctrl.GetSceneMin()[0], 1e10f) << "cylinders never widen the scene box";
}

}  // namespace
