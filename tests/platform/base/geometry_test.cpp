/*
 * Checks the rectangle, point and size helpers, mostly through tables of cases run against both
 * the free functions and the CRect, CPoint and CSize wrappers. The three stream operators exist
 * only so gtest can print RECT, POINT and SIZE values in failure messages. Same turns EqualRect
 * into a bool predicate for EXPECT_PRED2. Every output rectangle starts as kGarbage. The
 * two-rectangle tables run each case with the arguments in both orders.
 */
#include "platform/base/geometry.h"

#include <gtest/gtest.h>

#include <ostream>

static std::ostream& operator<<(std::ostream& out, const RECT& r) {
  return out << "{" << r.left << "," << r.top << "," << r.right << "," << r.bottom << "}";
}

static std::ostream& operator<<(std::ostream& out, const POINT& p) {
  return out << "(" << p.x << "," << p.y << ")";
}

static std::ostream& operator<<(std::ostream& out, const SIZE& s) {
  return out << "[" << s.cx << "x" << s.cy << "]";
}

// EqualRect returns a BOOL, so it is compared with FALSE to give a real bool for EXPECT_PRED2.
static bool Same(const RECT& a, const RECT& b) {
  return EqualRect(&a, &b) != FALSE;
}

// Outputs start as garbage, so a function that leaves its output alone is caught.
constexpr RECT kGarbage{-7777, -7777, 7777, 7777};

// One row of the IntersectRect and UnionRect tables: the two inputs, the BOOL the call must
// return, and the rectangle it must leave in the destination.
struct TwoRectCase {
  const char* name;
  RECT a;
  RECT b;
  BOOL result;
  RECT expected;
};

TEST(Geometry, IntersectRectTable) {
  // Expected values take the larger left and top and the smaller right and bottom. For "overlap",
  // left is max(0,5)=5 and right is min(10,15)=10, giving {5,5,10,10}. When the edges only touch,
  // left and right both come out at 10, so the width is zero and the call fails.
  const TwoRectCase cases[] = {
      {"overlap", {0, 0, 10, 10}, {5, 5, 15, 15}, TRUE, {5, 5, 10, 10}},
      {"contained", {0, 0, 10, 10}, {2, 3, 4, 5}, TRUE, {2, 3, 4, 5}},
      {"negative coordinates", {-10, -10, 0, 0}, {-5, -20, 5, -5}, TRUE, {-5, -10, 0, -5}},
      {"touching right edge", {0, 0, 10, 10}, {10, 0, 20, 10}, FALSE, {0, 0, 0, 0}},
      {"touching bottom edge", {0, 0, 10, 10}, {0, 10, 10, 20}, FALSE, {0, 0, 0, 0}},
      {"apart", {0, 0, 10, 10}, {20, 20, 30, 30}, FALSE, {0, 0, 0, 0}},
      {"empty inside the other", {0, 0, 10, 10}, {3, 3, 3, 8}, FALSE, {0, 0, 0, 0}},
      {"upside down counts as empty", {0, 0, 10, 10}, {8, 8, 2, 2}, FALSE, {0, 0, 0, 0}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // A failing case expects {0,0,0,0}, so IntersectRect must clear the destination rather than
    // leave kGarbage in it.
    RECT dest = kGarbage;
    EXPECT_EQ(IntersectRect(&dest, &c.a, &c.b), c.result);
    EXPECT_PRED2(Same, dest, c.expected);
    // The operation is symmetric.
    dest = kGarbage;
    EXPECT_EQ(IntersectRect(&dest, &c.b, &c.a), c.result);
    EXPECT_PRED2(Same, dest, c.expected);
  }
}

TEST(Geometry, UnionRectTable) {
  // Expected values take the smaller left and top and the larger right and bottom of the non-empty
  // inputs. For "apart" that is {0,0,40,50}. An empty or upside-down input is ignored, and when
  // both are empty the call fails and clears the destination.
  const TwoRectCase cases[] = {
      {"apart", {0, 0, 10, 10}, {20, 30, 40, 50}, TRUE, {0, 0, 40, 50}},
      {"contained", {0, 0, 10, 10}, {2, 3, 4, 5}, TRUE, {0, 0, 10, 10}},
      {"negative coordinates", {-10, -10, 0, 0}, {5, 5, 6, 6}, TRUE, {-10, -10, 6, 6}},
      // An empty rectangle far away does not stretch the union.
      {"one empty", {0, 0, 10, 10}, {100, 100, 100, 200}, TRUE, {0, 0, 10, 10}},
      {"one upside down", {50, 50, 40, 40}, {0, 0, 10, 10}, TRUE, {0, 0, 10, 10}},
      {"both empty", {5, 5, 5, 5}, {9, 9, 1, 1}, FALSE, {0, 0, 0, 0}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    RECT dest = kGarbage;
    EXPECT_EQ(UnionRect(&dest, &c.a, &c.b), c.result);
    EXPECT_PRED2(Same, dest, c.expected);
    dest = kGarbage;
    EXPECT_EQ(UnionRect(&dest, &c.b, &c.a), c.result);
    EXPECT_PRED2(Same, dest, c.expected);
  }
}

TEST(Geometry, NormalizeRectTable) {
  // Each input has one or both axes reversed; the output swaps them so left <= right and top <=
  // bottom, e.g. {5,7,-5,-7} becomes {-5,-7,5,7}, and an already ordered or zero-size rectangle is
  // unchanged.
  const struct {
    RECT in;
    RECT out;
  } cases[] = {
      {{0, 0, 10, 10}, {0, 0, 10, 10}}, {{10, 0, 0, 10}, {0, 0, 10, 10}},
      {{0, 10, 10, 0}, {0, 0, 10, 10}}, {{5, 7, -5, -7}, {-5, -7, 5, 7}},
      {{3, 3, 3, 3}, {3, 3, 3, 3}},
  };
  for (const auto& c : cases) {
    // The CRect is built from the raw RECT, so this also checks that the conversion copies all
    // four edges in order.
    CRect rect(c.in);
    rect.NormalizeRect();
    EXPECT_PRED2(Same, rect, c.out) << "from " << c.in;
  }
}

TEST(Geometry, PtInRectIncludesLeftTopAndExcludesRightBottom) {
  const RECT rect{10, 20, 30, 40};
  // Against {10,20,30,40} the rectangle is half-open: x runs 10..29 and y 20..39, so (29,39) is
  // inside while (30,30) and (20,40) sit on the excluded right and bottom edges.
  const struct {
    POINT point;
    BOOL inside;
  } cases[] = {
      {{10, 20}, TRUE},  {{29, 39}, TRUE}, {{20, 30}, TRUE},  {{30, 30}, FALSE}, {{20, 40}, FALSE},
      {{30, 40}, FALSE}, {{9, 30}, FALSE}, {{20, 19}, FALSE}, {{29, 20}, TRUE},  {{10, 39}, TRUE},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(PtInRect(&rect, c.point), c.inside) << c.point.x << "," << c.point.y;
    // The CRect member must agree with the free function on every point.
    EXPECT_EQ(CRect(rect).PtInRect(c.point), c.inside) << c.point.x << "," << c.point.y;
  }
  // An upside-down rectangle contains nothing, not even its corners.
  const RECT upsideDown{30, 40, 10, 20};
  EXPECT_FALSE(PtInRect(&upsideDown, POINT{20, 30}));
}

TEST(Geometry, EmptyAndNullRectangles) {
  // A null rectangle has all four edges zero. An empty one has width or height of zero or less. So
  // (5,5,5,5) is empty but not null, and a default CRect is both.
  EXPECT_TRUE(CRect().IsRectNull());
  EXPECT_TRUE(CRect().IsRectEmpty());
  EXPECT_FALSE(CRect(5, 5, 5, 5).IsRectNull());
  EXPECT_TRUE(CRect(5, 5, 5, 5).IsRectEmpty());
  EXPECT_TRUE(CRect(0, 0, 10, 0).IsRectEmpty());
  EXPECT_TRUE(CRect(10, 0, 0, 10).IsRectEmpty());
  EXPECT_FALSE(CRect(0, 0, 1, 1).IsRectEmpty());
  // Two empty rectangles at different places differ.
  EXPECT_NE(CRect(1, 1, 1, 1), CRect(2, 2, 2, 2));
}

// Each pointer-taking function returns FALSE when given a null pointer, except IsRectEmpty, which
// reports a null rectangle as empty.
TEST(Geometry, NullPointersFail) {
  RECT rect{1, 2, 3, 4};
  EXPECT_FALSE(SetRect(nullptr, 0, 0, 1, 1));
  EXPECT_FALSE(OffsetRect(nullptr, 1, 1));
  EXPECT_FALSE(InflateRect(nullptr, 1, 1));
  EXPECT_FALSE(IntersectRect(nullptr, &rect, &rect));
  EXPECT_FALSE(UnionRect(&rect, nullptr, &rect));
  EXPECT_FALSE(EqualRect(&rect, nullptr));
  EXPECT_FALSE(PtInRect(nullptr, POINT{0, 0}));
  EXPECT_TRUE(IsRectEmpty(nullptr));
  // rect was the destination of the failing UnionRect, so this shows that a null source leaves the
  // destination untouched.
  EXPECT_PRED2(Same, rect, (RECT{1, 2, 3, 4}));
}

// Adding a size to a point gives a point, subtracting two points gives a size, and adding a point
// to a rectangle shifts it.
TEST(Geometry, PointAndSizeArithmetic) {
  CPoint p(3, 4);
  const CSize s(10, 20);
  EXPECT_EQ(p + s, CPoint(13, 24));
  EXPECT_EQ(p - s, CPoint(-7, -16));
  EXPECT_EQ(CPoint(13, 24) - p, CSize(10, 20));  // point minus point is a size
  EXPECT_EQ(p + CPoint(1, 1), CPoint(4, 5));
  EXPECT_EQ(-p, CPoint(-3, -4));
  EXPECT_EQ(s + p, CPoint(13, 24));
  EXPECT_EQ(-s, CSize(-10, -20));
  EXPECT_EQ(s - CSize(1, 2), CSize(9, 18));
  // (3,4) plus (10,20) is (13,24), minus (1,1) is (12,23), and Offset(-12,-23) brings it to the
  // origin.
  p += s;
  p -= CPoint(1, 1);
  EXPECT_EQ(p, CPoint(12, 23));
  p.Offset(-12, -23);
  EXPECT_EQ(p, CPoint(0, 0));
  EXPECT_NE(p, CPoint(0, 1));
  EXPECT_EQ(p + CRect(1, 2, 3, 4), CRect(1, 2, 3, 4));
}

TEST(Geometry, RectConstructionAndCorners) {
  // The point sets left and top and the size is added to give right and bottom: 10+5=15 and
  // 20+6=26.
  const CRect fromSize(CPoint(10, 20), CSize(5, 6));
  EXPECT_EQ(fromSize, CRect(10, 20, 15, 26));
  EXPECT_EQ(fromSize.Width(), 5);
  EXPECT_EQ(fromSize.Height(), 6);
  EXPECT_EQ(fromSize.Size(), CSize(5, 6));
  EXPECT_EQ(CRect(CPoint(1, 2), CPoint(3, 4)), CRect(1, 2, 3, 4));
  // The centre is the midpoint of each pair of edges, truncated toward zero: (0+11)/2 = 5 and
  // (0-11)/2 = -5.
  EXPECT_EQ(CRect(0, 0, 11, -11).CenterPoint(), CPoint(5, -5));

  // The corners are views: writing through them moves the rectangle's edges.
  CRect rect(1, 2, 3, 4);
  // TopLeft and BottomRight return references into the rectangle, so assigning through either
  // moves the matching edges.
  rect.TopLeft() = CPoint(-1, -2);
  POINT* bottomRight = &rect.BottomRight();
  bottomRight->x = 30;
  EXPECT_EQ(rect, CRect(-1, -2, 30, 4));
  EXPECT_EQ(rect.TopLeft(), CPoint(-1, -2));
  EXPECT_EQ(rect.BottomRight(), CPoint(30, 4));
}

TEST(Geometry, RectMovingAndResizing) {
  CRect rect(10, 10, 20, 20);
  // The two-value forms move every side outward by the x amount horizontally and the y amount
  // vertically: (10,10,20,20) becomes (9,8,21,22), and DeflateRect with the same size undoes it.
  rect.InflateRect(1, 2);
  EXPECT_EQ(rect, CRect(9, 8, 21, 22));
  rect.DeflateRect(CSize(1, 2));
  EXPECT_EQ(rect, CRect(10, 10, 20, 20));
  // The four-value form takes left, top, right and bottom amounts in that order; DeflateRect with
  // a RECT reads its four fields as the same per-side amounts.
  rect.InflateRect(1, 2, 3, 4);
  EXPECT_EQ(rect, CRect(9, 8, 23, 24));
  const RECT amounts{1, 2, 3, 4};
  rect.DeflateRect(&amounts);
  EXPECT_EQ(rect, CRect(10, 10, 20, 20));
  // Offsetting by (5,-5) and then subtracting the size (5,-5) returns the rectangle to where it
  // started.
  rect.OffsetRect(CPoint(5, -5));
  EXPECT_EQ(rect, CRect(15, 5, 25, 15));
  rect -= CSize(5, -5);
  EXPECT_EQ(rect, CRect(10, 10, 20, 20));
  EXPECT_EQ(rect + CPoint(1, 1), CRect(11, 11, 21, 21));
  // SetRectEmpty zeroes all four edges, which is why the rectangle reports null, not merely empty.
  rect.SetRectEmpty();
  EXPECT_TRUE(rect.IsRectNull());
}

TEST(Geometry, RectSetOperators) {
  const CRect a(0, 0, 10, 10);
  const CRect b(5, 5, 15, 15);
  // & is the intersection and | the union. A pair with no overlap intersects to a null rectangle,
  // matching the table cases above.
  EXPECT_EQ(a & b, CRect(5, 5, 10, 10));
  EXPECT_EQ(a | b, CRect(0, 0, 15, 15));
  EXPECT_TRUE((a & CRect(20, 20, 30, 30)).IsRectNull());

  CRect c = a;
  c &= b;
  EXPECT_EQ(c, CRect(5, 5, 10, 10));
  // Union with an empty rectangle keeps the current one, even when the empty rectangle lies far
  // away.
  c |= CRect(100, 100, 100, 100);  // empty: no change
  EXPECT_EQ(c, CRect(5, 5, 10, 10));

  // Windows functions accept a CRect where a RECT pointer is asked for.
  CRect d;
  // CRect converts to the RECT pointer types, so it can be passed directly as both destination and
  // sources.
  EXPECT_TRUE(::IntersectRect(d, a, b));
  EXPECT_EQ(d, CRect(5, 5, 10, 10));
}
