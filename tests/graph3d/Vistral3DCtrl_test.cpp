/*
 * Checks the display list that CVistral3DCtrl builds from draw calls. Each call appends an element
 * stamped with the current UID and selection colour. The calls index elements by UID and widen the
 * scene box for geometry only. The tests also check attribute flags and title positions. They
 * check what DeleteGraphic clears and what it keeps. They check how user coordinate systems map
 * points before the points are stored.
 */
#include "graph3d/Vistral3DCtrl.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "graph3d/DAttributes.h"
#include "graph3d/DPolyline.h"
#include "graph3d/DText2D.h"
#include "graph3d/DText3D.h"
#include "graph3d/DTriangle.h"

namespace {

// An empty scene box has min 1e10 and max −1e10 on each axis, so the first point added sets both
// bounds.
const float kEmpty = 1e10f;

// The kind numbers seen in these tests are 1 for attributes, 2 for polylines, 3 for 2D texts and
// titles, 4 for 3D texts and 9 for triangles.
std::vector<int> Kinds(const CVistral3DCtrl& ctrl) {
  std::vector<int> kinds;
  const auto& list = ctrl.GetDisplayList();
  for (int i = 0; i < list.GetSize(); ++i) kinds.push_back(list[i]->GetKind());
  return kinds;
}

// A UID with no index entry gives an empty vector, because GetUIDPositions then returns null.
std::vector<long> Positions(const CVistral3DCtrl& ctrl, long UID) {
  std::vector<long> positions;
  if (const CArray<long, long>* found = ctrl.GetUIDPositions(UID)) {
    for (int i = 0; i < found->GetSize(); ++i) positions.push_back((*found)[i]);
  }
  return positions;
}

// Passes the first num of the points (1,2,3), (−4,5,6) and (7,−8,9). With two points, the box is
// (−4,2,3) to (1,5,6). With three points, it is (−4,−8,3) to (7,5,9).
void Line(CVistral3DCtrl& ctrl, short num) {
  float points[9] = {1, 2, 3, -4, 5, 6, 7, -8, 9};
  ctrl.DrawPolylinePtr(num, points);
}

// The text stands at z = 50. The box staying at a maximum z of 9 shows that texts do not widen it.
void Text2D(CVistral3DCtrl& ctrl) {
  float pos[3] = {0, 0, 50};
  ctrl.DrawText2DPtr(pos, "Knoten");
}

// calls runs against a fresh control. The other fields give the expected kinds, the list positions
// indexed under UID 5, and the box bounds.
struct ListCase {
  const char* name;
  std::function<void(CVistral3DCtrl&)> calls;
  std::vector<int> kinds;
  std::vector<long> uid5;
  float boxMin[3];
  float boxMax[3];
};

}  // namespace

TEST(DisplayList, CallSequences) {
  const ListCase cases[] = {
      {"polyline of one or no point adds nothing",
       [](CVistral3DCtrl& c) { Line(c, 1); Line(c, 0); },
       {}, {}, {kEmpty, kEmpty, kEmpty}, {-kEmpty, -kEmpty, -kEmpty}},
      {"polyline widens the box, texts do not",
       [](CVistral3DCtrl& c) { Line(c, 3); Text2D(c); },
       {2, 3}, {}, {-4, -8, 3}, {7, 5, 9}},
      {"UID 0 is listed but not indexed",
       [](CVistral3DCtrl& c) { Line(c, 2); c.DrawTitle(1, "T"); },
       {2, 3}, {}, {-4, 2, 3}, {1, 5, 6}},
      {"two elements of UID 5 are indexed in order",
       [](CVistral3DCtrl& c) {
         // This line is drawn before SetUID, so it carries UID 0 and is not indexed.
         Line(c, 2);
         c.SetUID(5, 0xFF);
         Text2D(c);
         // The attributes element also carries UID 5 and becomes position 2, after the text at
         // position 1.
         c.SetAttributes(0, TRUE, "", 0, 0);
         c.SetUID(0, 0);
         // After SetUID(0, 0) this line at position 3 goes unindexed again.
         Line(c, 2);
       },
       {2, 3, 1, 2}, {1, 2}, {-4, 2, 3}, {1, 5, 6}},
      {"texts in space and titles",
       [](CVistral3DCtrl& c) {
         float pos[3] = {1, 1, 1};
         c.DrawText3DPtr(pos, "A");
         c.DrawText3D2Ptr(pos, "B", FALSE);
         c.DrawTitle(2, "Titel");
       },
       {4, 4, 3}, {}, {kEmpty, kEmpty, kEmpty}, {-kEmpty, -kEmpty, -kEmpty}},
  };
  for (const ListCase& c : cases) {
    SCOPED_TRACE(c.name);
    CVistral3DCtrl ctrl;
    c.calls(ctrl);
    EXPECT_EQ(Kinds(ctrl), c.kinds);
    EXPECT_EQ(Positions(ctrl, 5), c.uid5);
    // UID 0 never gets an entry in the index.
    EXPECT_EQ(ctrl.GetUIDPositions(0), nullptr);
    for (int i = 0; i < 3; ++i) {
      EXPECT_EQ(ctrl.GetSceneMin()[i], c.boxMin[i]) << i;
      EXPECT_EQ(ctrl.GetSceneMax()[i], c.boxMax[i]) << i;
    }
  }
}

// SetUID's colour is stamped onto the element as its selection colour. A two-point polyline is one
// contour of 2 points, stored as 6 floats and not as a face.
TEST(DisplayList, ElementsCarryCurrentUIDAndSelectionColour) {
  CVistral3DCtrl ctrl;
  ctrl.SetUID(5, 0x00FF00);
  Line(ctrl, 2);
  const auto* polyline = static_cast<const CDPolyline*>(ctrl.GetDisplayList()[0]);
  EXPECT_EQ(polyline->m_UID, 5);
  EXPECT_EQ(polyline->m_rgbSelected, 0x00FF00u);
  EXPECT_EQ(polyline->m_nContours, 1);
  ASSERT_EQ(polyline->m_ContourSizes.GetSize(), 1);
  EXPECT_EQ(polyline->m_ContourSizes[0], 2);
  EXPECT_FALSE(polyline->m_bFace);
  EXPECT_EQ(polyline->m_Points.GetSize(), 6);
}

// The builders of other element kinds stamp and widen the box themselves.
TEST(DisplayList, AddDrawableIndexesButLeavesTheBoxAlone) {
  CVistral3DCtrl ctrl;
  Line(ctrl, 2);
  CDTriangle* triangles = new CDTriangle;
  triangles->m_UID = 9;
  triangles->m_Bands.Add(new CArray<float, float>);
  triangles->m_Bands[0]->Add(100.0f);
  // AddDrawable returns the new element's list position and indexes it under its own UID. The
  // triangle value of 100 leaves the box max x at 1, the value from the line.
  EXPECT_EQ(ctrl.AddDrawable(triangles), 1);
  EXPECT_EQ(Kinds(ctrl), (std::vector<int>{2, 9}));
  EXPECT_EQ(Positions(ctrl, 9), std::vector<long>{1});
  EXPECT_EQ(ctrl.GetSceneMax()[0], 1.0f);
}

// The face holds three vertices and then a normal (0,0,−50) as its last triple. With m_bFace set,
// that triple is skipped, so min z stays 0.
TEST(DisplayList, SceneBoxLeavesOutTheNormalOfAFace) {
  CVistral3DCtrl ctrl;
  CDPolyline face;
  const float values[] = {0, 0, 0, 1, 1, 0, 1, 0, 0, 0, 0, -50};
  for (float v : values) face.m_Points.Add(v);
  face.m_bFace = TRUE;
  ctrl.ExtendSceneBox(&face);
  EXPECT_EQ(ctrl.GetSceneMin()[2], 0.0f);
  EXPECT_EQ(ctrl.GetSceneMax()[0], 1.0f);
}

// Bits 24 and 25 of the colour select the transparency mode and are stripped from m_Color. Bit 24
// alone gives 2, bit 25 gives 1 with or without bit 24, and neither gives 0. GetCurrentColor still
// returns the value with its bits.
TEST(DisplayList, SetAttributesFlagBits) {
  const struct {
    long color;
    int mode;
  } cases[] = {
      {0x0000FF, 0},
      {0x0000FF | (1 << 24), 2},
      {0x0000FF | (1 << 25), 1},
      {0x0000FF | (1 << 24) | (1 << 25), 1},
  };
  for (const auto& c : cases) {
    CVistral3DCtrl ctrl;
    ctrl.SetAttributes(c.color, FALSE, "Arial", 12, 0.5f);
    const auto* attributes = static_cast<const CDAttributes*>(ctrl.GetDisplayList()[0]);
    EXPECT_EQ(attributes->m_Color, 0x0000FFu) << c.color;
    EXPECT_EQ(attributes->m_TransparencyMode, c.mode) << c.color;
    EXPECT_FALSE(attributes->m_bReflectiv);
    EXPECT_STREQ(attributes->m_FontName, "Arial");
    EXPECT_EQ(attributes->m_BitmapFontHeight, 12);
    EXPECT_EQ(attributes->m_OutlineTextHeight, 0.5f);
    EXPECT_EQ(ctrl.GetCurrentColor(), c.color);
    EXPECT_FALSE(ctrl.GetCurrentReflectiv());
  }
  // A default CDAttributes is reflective, so the FALSE above must have come through SetAttributes.
  EXPECT_TRUE(CDAttributes().m_bReflectiv);
}

// Positions 1 and 2 are stored as given, while other values such as 7 and 0 are stored as 1.
TEST(DisplayList, TitlePositions) {
  const struct {
    short requested, stored;
  } cases[] = {{1, 1}, {2, 2}, {7, 1}, {0, 1}};
  for (const auto& c : cases) {
    CVistral3DCtrl ctrl;
    ctrl.DrawTitle(c.requested, "Titel");
    const auto* title = static_cast<const CDText2D*>(ctrl.GetDisplayList()[0]);
    EXPECT_EQ(title->m_TitlePosition, c.stored) << c.requested;
    EXPECT_STREQ(title->m_Text, "Titel");
  }
}

// DeleteGraphic with all three flags FALSE clears the list, the UID index and the box. It keeps
// the current UID, the colours, the user coordinate system and the rotation.
TEST(DisplayList, DeleteGraphicEmptiesTheSceneAndKeepsTheSettings) {
  CVistral3DCtrl ctrl;
  float origin[3] = {10, 0, 0}, x[3] = {1, 0, 0}, y[3] = {0, 1, 0}, z[3] = {0, 0, 1};
  ctrl.SetUCSPtr(origin, x, y, z, FALSE);
  ctrl.SetUID(5, 0xFF);
  ctrl.SetAttributes(0x123456, TRUE, "", 0, 0);
  Line(ctrl, 3);
  ctrl.GetBallController().HandleKey(38);
  unitquaternion rotation = ctrl.GetBallController().GetRotation();

  ctrl.DeleteGraphic(FALSE, FALSE, FALSE);
  EXPECT_TRUE(Kinds(ctrl).empty());
  EXPECT_EQ(ctrl.GetUIDPositions(5), nullptr);
  EXPECT_EQ(ctrl.GetSceneMin()[0], kEmpty);
  EXPECT_EQ(ctrl.GetSceneMax()[2], -kEmpty);
  EXPECT_EQ(ctrl.GetCurrentUID(), 5);
  EXPECT_EQ(ctrl.GetCurrentSelColor(), 0xFF);
  EXPECT_EQ(ctrl.GetCurrentColor(), 0x123456);
  EXPECT_EQ(ctrl.GetUCS().entry[0][3], 10.0);
  EXPECT_EQ(ctrl.GetBallController().GetRotation(), rotation);

  // New elements index from position 0 again.
  Line(ctrl, 2);
  EXPECT_EQ(Positions(ctrl, 5), std::vector<long>{0});

  // A TRUE first flag also resets the rotation, here to a quarter turn about x.
  ctrl.DeleteGraphic(TRUE, FALSE, FALSE);
  const unitquaternion& q = ctrl.GetBallController().GetRotation();
  EXPECT_NEAR(q.w, 0.7071068f, 1e-6f);
  EXPECT_NEAR(q.x, 0.7071068f, 1e-6f);
}

// The user system has origin (10,0,0) and unit axes, so the local point (1,2,3) maps to (11,2,3).
TEST(UserCoordinates, TextsWriteTheMappedPointBackPolylinesDoNot) {
  CVistral3DCtrl ctrl;
  float origin[3] = {10, 0, 0}, x[3] = {1, 0, 0}, y[3] = {0, 1, 0}, z[3] = {0, 0, 1};
  ctrl.SetUCSPtr(origin, x, y, z, FALSE);

  for (int kind : {3, 4}) {
    float pos[3] = {1, 2, 3};
    if (kind == 3) ctrl.DrawText2DPtr(pos, "T");
    else ctrl.DrawText3DPtr(pos, "T");
    // Text calls write the mapped point back into the caller's array.
    EXPECT_EQ(pos[0], 11.0f) << kind;
    EXPECT_EQ(pos[1], 2.0f) << kind;
    EXPECT_EQ(pos[2], 3.0f) << kind;
  }
  const auto* text = static_cast<const CDText3D*>(ctrl.GetDisplayList()[1]);
  EXPECT_EQ(text->m_x, 11.0f);

  float points[6] = {1, 2, 3, 4, 5, 6};
  ctrl.DrawPolylinePtr(2, points);
  // Polylines leave the caller's array alone and store a mapped copy instead.
  EXPECT_EQ(points[0], 1.0f);
  EXPECT_EQ(points[3], 4.0f);
  const auto* polyline = static_cast<const CDPolyline*>(ctrl.GetDisplayList()[2]);
  EXPECT_EQ(polyline->m_Points[0], 11.0f);
  EXPECT_EQ(polyline->m_Points[3], 14.0f);
}

// The inner origin (1,0,0) is given in outer coordinates. The local point (0,0,0) first becomes
// (1,0,0). The outer system then maps it to (10,0,0) + 1·(0,1,0) = (10,1,0).
TEST(UserCoordinates, NestedSystemActsFirstOnLocalPoints) {
  CVistral3DCtrl ctrl;
  float origin[3] = {10, 0, 0}, x[3] = {0, 1, 0}, y[3] = {-1, 0, 0}, z[3] = {0, 0, 1};
  ctrl.SetUCSPtr(origin, x, y, z, FALSE);
  float inner[3] = {1, 0, 0}, ux[3] = {1, 0, 0}, uy[3] = {0, 1, 0}, uz[3] = {0, 0, 1};
  ctrl.AddUCSPtr(inner, ux, uy, uz, FALSE);
  float pos[3] = {0, 0, 0};
  ctrl.DrawText2DPtr(pos, "P");
  EXPECT_FLOAT_EQ(pos[0], 10.0f);
  EXPECT_FLOAT_EQ(pos[1], 1.0f);
  EXPECT_FLOAT_EQ(pos[2], 0.0f);
}

// The y axis has length 2, so the local y = 1 maps to 2 as given, and to 1 once the axes are
// normalised.
TEST(UserCoordinates, NormaliseScalesTheAxes) {
  for (BOOL normalize : {FALSE, TRUE}) {
    CVistral3DCtrl ctrl;
    float origin[3] = {0, 0, 0}, x[3] = {1, 0, 0}, y[3] = {0, 2, 0}, z[3] = {0, 0, 1};
    ctrl.SetUCSPtr(origin, x, y, z, normalize);
    float pos[3] = {0, 1, 0};
    ctrl.DrawText2DPtr(pos, "P");
    EXPECT_EQ(pos[1], normalize ? 1.0f : 2.0f);
  }
}
