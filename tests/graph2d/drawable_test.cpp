// Display-list entries: hit tests and moves, and the operations on UIDs.
#include <cmath>
#include <memory>

#include "ctrl_fixture.h"

namespace {

using CDFilledPoly = CVistral2DCtrl::CDFilledPoly;
using CDLine = CVistral2DCtrl::CDLine;
using CDArc = CVistral2DCtrl::CDArc;
using CDImage = CVistral2DCtrl::CDImage;
using CDAttributes = CVistral2DCtrl::CDAttributes;
using CDrawable = CVistral2DCtrl::CDrawable;

// Degrees are turned into radians with this constant in ArcDegrees and in the arc test's probe
// angles.
const double kPi = 3.14159265358979323846;

// One row of the polygon table: the outline's vertex coordinates, the probe point and the HitTest
// result expected there; name is streamed on failure so the failing row can be told apart.
struct PolyHit {
  const char* name;
  std::vector<double> x, y;
  double px, py;
  BOOL hit;
};

TEST(HitTest, Polygons) {
  const std::vector<double> sqX{0, 4, 4, 0}, sqY{0, 0, 4, 4};
  // The L is the 4 by 4 square with the 3 by 3 block right of x = 1 and above y = 1 cut away, so
  // (3, 3) lies in the notch while (3, 0.5) and (0.5, 3) lie in the foot and the leg.
  const std::vector<double> lX{0, 4, 4, 1, 1, 0}, lY{0, 0, 1, 1, 4, 4};
  // A floor dipping to one lowest vertex, and a roof rising to one apex.
  const std::vector<double> dipX{0, 5, 10, 10, 0}, dipY{0, -1, 0, 5, 5};
  // Triangle (0,0), (10,0), (5,5): the apex at (5,5) is the only vertex with x = 5.
  const std::vector<double> apexX{0, 10, 5}, apexY{0, 0, 5};
  // A square 0.001 units wide with its corners near x = 3500000, y = 5400000, counterclockwise as
  // listed.
  const std::vector<double> gkX{3500000, 3500000.001, 3500000.001, 3500000};
  const std::vector<double> gkY{5400000, 5400000, 5400000.001, 5400000.001};
  // Reverse iterators give the same four corners in clockwise order, so both windings are probed
  // far from the origin.
  const std::vector<double> gkCwX(gkX.rbegin(), gkX.rend()), gkCwY(gkY.rbegin(), gkY.rend());
  // Edges and corners count as inside, outlines may be given open (last vertex not repeating the
  // first) and in either turn, and an empty outline never hits.
  const PolyHit cases[] = {
      {"square inside", sqX, sqY, 2, 2, TRUE},
      {"square outside", sqX, sqY, 5, 2, FALSE},
      {"square below", sqX, sqY, 2, -1, FALSE},
      {"on the bottom edge", sqX, sqY, 2, 0, TRUE},
      {"on a vertical edge", sqX, sqY, 4, 3, TRUE},
      {"on a corner", sqX, sqY, 4, 4, TRUE},
      {"L inside the foot", lX, lY, 3, 0.5, TRUE},
      {"L inside the leg", lX, lY, 0.5, 3, TRUE},
      {"L in the notch", lX, lY, 3, 3, FALSE},
      {"clockwise square inside", {0, 0, 4, 4}, {0, 4, 4, 0}, 1, 1, TRUE},
      {"clockwise square outside", {0, 0, 4, 4}, {0, 4, 4, 0}, -1, 1, FALSE},
      {"open triangle inside", {0, 4, 0}, {0, 0, 4}, 1, 1, TRUE},
      {"open triangle outside", {0, 4, 0}, {0, 0, 4}, 3, 3, FALSE},
      {"empty polygon", {}, {}, 0, 0, FALSE},
      // Straight above or below a vertex both its edges span the point's x: it counts once.
      {"above the dip's vertex, outside", dipX, dipY, 5, 10, FALSE},
      {"above the dip's vertex, inside", dipX, dipY, 5, 2, TRUE},
      {"on the dip's vertex", dipX, dipY, 5, -1, TRUE},
      {"below the dip's vertex", dipX, dipY, 5, -3, FALSE},
      {"above the apex", apexX, apexY, 5, 8, FALSE},
      {"below the apex, inside", apexX, apexY, 5, 2, TRUE},
      {"below the apex, outside", apexX, apexY, 5, -2, FALSE},
      {"above a corner of the square", sqX, sqY, 4, 6, FALSE},
      // A millimetre in survey coordinates: the area is not lost to cancellation, so the outline
      // keeps its turn.
      {"millimetre far out, inside", gkX, gkY, 3500000.0005, 5400000.0005, TRUE},
      {"millimetre far out, outside", gkX, gkY, 3500000.002, 5400000.0005, FALSE},
      {"millimetre far out, clockwise, inside", gkCwX, gkCwY, 3500000.0005, 5400000.0005, TRUE},
  };
  // Each row builds its own polygon; HitTest reshapes the stored outline, as the next test shows,
  // so a shared polygon would carry that change between rows.
  for (const PolyHit& c : cases) {
    CDFilledPoly poly(c.x.data(), c.y.data(), static_cast<int>(c.x.size()));
    EXPECT_EQ(poly.HitTest(c.px, c.py), c.hit) << c.name;
  }
}

// The input square runs clockwise and is open; after one HitTest the stored outline starts at
// (0,0), runs counterclockwise and repeats (0,0) at the end, five points in all.
TEST(HitTest, PolygonIsClosedAndTurnedCounterclockwiseForGood) {
  const double x[] = {0, 0, 4, 4}, y[] = {0, 4, 4, 0};
  CDFilledPoly poly(x, y, 4);
  poly.HitTest(1, 1);
  ASSERT_EQ(poly.m_x.GetSize(), 5);
  const double expectedX[] = {0, 4, 4, 0, 0}, expectedY[] = {0, 0, 4, 4, 0};
  for (int i = 0; i < 5; ++i) {
    EXPECT_EQ(poly.m_x[i], expectedX[i]) << i;
    EXPECT_EQ(poly.m_y[i], expectedY[i]) << i;
  }
  // A second call finds the outline already closed and counterclockwise and must not append
  // another closing vertex.
  poly.HitTest(1, 1);
  EXPECT_EQ(poly.m_x.GetSize(), 5);
}

// Segment (0,0)-(10,0) with tolerance 0.5: |y| <= 0.4 hits and 0.6 misses, but (10.2, 0) and
// (-0.1, 0) miss although they lie within 0.5 of an end point, so the band stops square at the
// segment's ends.
TEST(HitTest, LineBandHasNoEndTolerance) {
  CDLine line(0, 0, 10, 0);
  line.m_PickTolerance = 0.5;
  const struct {
    double x, y;
    BOOL hit;
  } cases[] = {{5, 0.4, TRUE}, {5, -0.4, TRUE}, {5, 0.6, FALSE}, {10.2, 0, FALSE}, {-0.1, 0, FALSE}, {9.9, 0.3, TRUE}};
  for (const auto& c : cases) EXPECT_EQ(line.HitTest(c.x, c.y), c.hit) << c.x << "," << c.y;
}

// Radius-10 arc about the origin, starting and ending at the given angles in degrees; it is
// returned as a unique_ptr so a temporary can be hit-tested in one expression.
std::unique_ptr<CDArc> ArcDegrees(double from, double to) {
  const double a = from * kPi / 180, b = to * kPi / 180;
  auto arc = std::make_unique<CDArc>(0, 0, 10 * std::cos(a), 10 * std::sin(a), 10 * std::cos(b), 10 * std::sin(b));
  arc->m_PickTolerance = 0.5;
  return arc;
}

// The arc runs counterclockwise from start to end: 300 to 30 wraps through 0, so 0 and 15 hit
// while 180 misses; 170 to 190 takes 180 but not 160 or 0.
TEST(HitTest, ArcsCounterclockwiseFromStartToEnd) {
  const struct {
    double from, to, at;
    BOOL hit;
  } cases[] = {
      {0, 90, 45, TRUE},   {0, 90, 135, FALSE},  {0, 90, -45, FALSE},  {300, 30, 0, TRUE},
      {300, 30, 15, TRUE}, {300, 30, 180, FALSE}, {170, 190, 180, TRUE}, {170, 190, 160, FALSE},
      {170, 190, 0, FALSE},
  };
  for (const auto& c : cases) {
    auto arc = ArcDegrees(c.from, c.to);
    const double a = c.at * kPi / 180;
    EXPECT_EQ(arc->HitTest(10 * std::cos(a), 10 * std::sin(a)), c.hit) << c.from << "-" << c.to << " at " << c.at;
  }
  // Off the band nothing hits.
  EXPECT_FALSE(ArcDegrees(0, 90)->HitTest(3, 3));
}

// Start and end point coincide at (4,1) about centre (1,1), giving a full circle of radius 3: the
// centre and (2.5, 2.5), about 2.12 out, hit, while (4,1) on the rim and (5,1) beyond it miss.
TEST(HitTest, FullCircleHitsInsideOnly) {
  CDArc circle(1, 1, 4, 1, 4, 1);
  EXPECT_TRUE(circle.HitTest(1, 1));
  EXPECT_TRUE(circle.HitTest(2.5, 2.5));
  EXPECT_FALSE(circle.HitTest(4, 1));
  EXPECT_FALSE(circle.HitTest(5, 1));
}

// The box spans (1,2) to (4,6); both corners hit and points 0.01 past the right or bottom edge
// miss; a default text and an attributes entry report no hit at the origin.
TEST(HitTest, ImageBoxIncludesItsEdges) {
  CDImage image;
  image.m_x = 1;
  image.m_y = 2;
  image.m_WorldWidth = 3;
  image.m_WorldHeight = 4;
  EXPECT_TRUE(image.HitTest(1, 2));
  EXPECT_TRUE(image.HitTest(4, 6));
  EXPECT_FALSE(image.HitTest(4.01, 3));
  EXPECT_FALSE(image.HitTest(2, 1.99));
  CVistral2DCtrl::CDText text;
  EXPECT_FALSE(text.HitTest(0, 0));
  CDAttributes attributes(0, 0, 0, TRUE);
  EXPECT_FALSE(attributes.HitTest(0, 0));
}

// ---- UIDs --------------------------------------------------------------------------------

class Uids : public ::testing::Test {
 protected:
  // zeroLine is added under the starting UID 0, SetUID(7, 2) files the two attributes and the arc
  // under 7 with cursor 2, and SetUID(0, 0) returns to 0 for zeroPoly, so UID 0 holds two entries
  // and UID 7 three.
  void SetUp() override {
    zeroLine = ctrl.Add(new CDLine(0, 0, 1, 1));
    ctrl.SetUID(7, 2);
    selectable = ctrl.Add(new CDAttributes(1, 0, 3, TRUE));
    fixed = ctrl.Add(new CDAttributes(2, 0, 3, FALSE));
    arc = ctrl.Add(new CDArc(0, 0, 1, 0, 0, 1));
    ctrl.SetUID(0, 0);
    zeroPoly = ctrl.AddPolygon({0, 1, 1}, {0, 0, 1});
  }
  TestCtrl ctrl;
  CDLine* zeroLine = nullptr;
  CDAttributes* selectable = nullptr;
  CDAttributes* fixed = nullptr;
  CDArc* arc = nullptr;
  CDFilledPoly* zeroPoly = nullptr;
};

TEST_F(Uids, EntriesAreStampedAndIndexedUidZeroToo) {
  EXPECT_EQ(arc->m_UID, 7);
  ASSERT_NE(ctrl.GetUIDEntries(0), nullptr);
  EXPECT_EQ(ctrl.GetUIDEntries(0)->GetSize(), 2);
  EXPECT_EQ(ctrl.GetUIDEntries(7)->GetSize(), 3);
  LONG cursor = 0;
  EXPECT_TRUE(ctrl.m_UIDCursors.Lookup(7, cursor));
  EXPECT_EQ(cursor, 2);
}

// DeleteUID(0) flags both UID-0 entries but not the arc; MoveEntity(0, 2, 3) still shifts them
// though deleted: the line's end (1,1) becomes (3,4) and the polygon's second vertex (1,0) becomes
// (3,3).
TEST_F(Uids, DeleteAndMoveReachUidZero) {
  ctrl.DeleteUID(0);
  EXPECT_TRUE(zeroLine->m_bDeleted);
  EXPECT_TRUE(zeroPoly->m_bDeleted);
  EXPECT_FALSE(arc->m_bDeleted);
  ctrl.MoveEntity(0, 2, 3);
  EXPECT_EQ(zeroLine->m_x2, 3.0);
  EXPECT_EQ(zeroLine->m_y2, 4.0);
  EXPECT_EQ(zeroPoly->m_x[1], 3.0);
  EXPECT_EQ(arc->m_CenterX, 0.0);
  // The data box is left as it was.
  EXPECT_TRUE(ctrl.IsDataBoxEmpty());
}

// For UID 99 delete, move and select change nothing, and no index entry is created by asking.
TEST_F(Uids, MissingUidDoesNothing) {
  ctrl.DeleteUID(99);
  ctrl.MoveEntity(99, 1, 1);
  ctrl.SelectEntity(99, 5, 5, 5);
  for (int i = 0; i < ctrl.m_DisplayList.GetSize(); ++i) EXPECT_FALSE(ctrl.m_DisplayList[i]->m_bDeleted);
  EXPECT_EQ(zeroLine->m_x1, 0.0);
  EXPECT_EQ(ctrl.GetUIDEntries(99), nullptr);
}

// SelectEntity(7, 0xFF, 1, 0) gives colour 0xFF, pen 1 and brush 0 to the selectable attributes
// only; the fixed one keeps colour 2 and pen 0.
TEST_F(Uids, SelectEntityRecoloursOnlySelectableAttributes) {
  ctrl.SelectEntity(7, 0xFF, 1, 0);
  EXPECT_EQ(selectable->m_Color, 0xFFu);
  EXPECT_EQ(selectable->m_PenType, 1);
  EXPECT_EQ(selectable->m_BrushType, 0);
  EXPECT_EQ(fixed->m_Color, 2u);
  EXPECT_EQ(fixed->m_PenType, 0);
}

// Cursors 4 and -1 are not stored, yet the current UID still switches to each.
TEST_F(Uids, CursorOutsideTheTableIsNotStored) {
  ctrl.SetUID(8, 4);
  ctrl.SetUID(9, -1);
  EXPECT_EQ(ctrl.m_CurrentUID, 9);
  LONG cursor = 0;
  EXPECT_FALSE(ctrl.m_UIDCursors.Lookup(8, cursor));
  EXPECT_FALSE(ctrl.m_UIDCursors.Lookup(9, cursor));
}

TEST_F(Uids, DeleteDrawingKeepsOnlyTheLastingState) {
  ctrl.SetUID(12, 0);
  ctrl.SetAttributes(0xFF, 1, 0, TRUE);
  ctrl.SetUCS(1, 2, 0, 1, -1, 0);
  ctrl.GrowDataBox(0, 0);
  ctrl.GrowDataBox(5, 5);
  ctrl.SetZoomArea(0, 0, 4, 2);
  ctrl.DrawTitel("Titel", 0x04, 14);
  ctrl.SetDragLine(0, 0, 1, 1, 0xFF, 0);
  ctrl.EnableCoordAxis(TRUE, FALSE, "u", TRUE, "v");
  ctrl.SetPMMarker(1, 1, 2);
  ctrl.m_bPanMode = TRUE;
  ctrl.DefineContextMenu("Export", 5, TRUE, FALSE);
  // Asking the map for a pen creates one, so the cleared count below shows a real reset.
  ctrl.m_PenMap.GetPen(0, 0);
  // Cleared here so that DeleteDrawing's setting it back to TRUE can be seen.
  ctrl.m_bFitRequest = FALSE;
  ctrl.EnableScripting(TRUE);
  ctrl.SetUID(12, 0);

  ctrl.DeleteDrawing();

  EXPECT_EQ(ctrl.m_DisplayList.GetSize(), 0);
  EXPECT_EQ(ctrl.m_UIDIndex.GetCount(), 0);
  EXPECT_EQ(ctrl.m_UIDCursors.GetCount(), 0);
  EXPECT_EQ(ctrl.m_PenMap.GetPenCount(), 0);
  EXPECT_EQ(ctrl.m_PMMarkerType, 0);
  EXPECT_EQ(ctrl.m_PMMarkerX, 0.0);
  EXPECT_TRUE(ctrl.IsDataBoxEmpty());
  EXPECT_FALSE(ctrl.m_bPanMode);
  EXPECT_EQ(ctrl.m_Script.GetBlocks().GetSize(), 0);
  EXPECT_TRUE(ctrl.m_bFitRequest);
  EXPECT_EQ(ctrl.m_ContextMenu.GetCount(), 0);

  EXPECT_EQ(ctrl.m_CurrentUID, 12);
  EXPECT_EQ(ctrl.m_CurrentColor, 0xFFu);
  EXPECT_TRUE(ctrl.m_bCurrentSelectable);
  EXPECT_DOUBLE_EQ(ctrl.m_UCS.entry[0][3], 1.0);
  EXPECT_TRUE(ctrl.m_bZoomExplicit);
  EXPECT_EQ(ctrl.m_TitlePos, 0x04);
  EXPECT_TRUE(ctrl.m_bDragLine);
  EXPECT_TRUE(ctrl.m_bCoordAxis);
  EXPECT_TRUE(ctrl.m_bScripting);

  // A new drawing starts a new index.
  ctrl.Add(new CDLine(0, 0, 1, 0));
  // The line lands under the kept current UID 12 in a fresh index holding just this one entry.
  EXPECT_EQ(ctrl.GetUIDEntries(12)->GetSize(), 1);
}

// SetAttributes appends an attributes entry and updates the current pen and brush; colour -1 is
// stored with all bits set, 0xFFFFFFFF.
TEST(Attributes, StartStateAndSetAttributesAppends) {
  TestCtrl ctrl;
  EXPECT_EQ(ctrl.m_CurrentColor, 0u);
  EXPECT_EQ(ctrl.m_CurrentPenType, 0);
  EXPECT_EQ(ctrl.m_CurrentBrushType, 3);
  EXPECT_FALSE(ctrl.m_bCurrentSelectable);
  ctrl.SetAttributes(-1, 2, 1, TRUE);
  ASSERT_EQ(ctrl.m_DisplayList.GetSize(), 1);
  auto* attributes = static_cast<CDAttributes*>(ctrl.m_DisplayList[0]);
  EXPECT_EQ(attributes->m_Kind, CDrawable::Attributes);
  EXPECT_EQ(attributes->m_Color, 0xFFFFFFFFu);
  EXPECT_EQ(ctrl.m_CurrentPenType, 2);
  EXPECT_EQ(ctrl.m_CurrentBrushType, 1);
}

}  // namespace
