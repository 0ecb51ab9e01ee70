#include <gtest/gtest.h>

#include <algorithm>
#include <utility>
#include <vector>

#include "graph3d/contour/GeometricMap.h"

namespace {

std::vector<int> Near(const CGeometricMap& map, double x, double y) {
  CArray<int, int> ids;
  ids.Add(-99);  // FindNear must empty the output first
  BOOL found = map.FindNear(x, y, ids);
  std::vector<int> out(ids.GetData(), ids.GetData() + ids.GetSize());
  EXPECT_EQ(found, !out.empty());
  return out;
}

struct NearCase {
  double x, y;
  bool found;
};

// Tolerance 0.25 and binary fractions make "exactly at the tolerance" exact.
TEST(GeometricMap, TheToleranceIsStrictInXAndY) {
  CGeometricMap map;
  map.InitGrid(0, 0, 10, 10, 100, 100);
  map.SetTolerance(0.25);
  map.InsertPoint(5, 5, 1);
  const NearCase cases[] = {
      {5, 5, true},       {5.25, 5, false},   {4.75, 5, false},    {5, 5.25, false},   {5, 4.75, false},
      {5.125, 5, true},   {4.875, 4.875, true}, {5.2, 5.2, true},  {5.25, 5.25, false},
  };
  for (const NearCase& c : cases) {
    EXPECT_EQ(c.found ? std::vector<int>{1} : std::vector<int>{}, Near(map, c.x, c.y)) << c.x << ", " << c.y;
  }
}

// The grid of the contour computation when every vertex shares one x (or one y).
TEST(GeometricMap, ABoxWithoutWidthOrHeightStillFindsItsPoints) {
  CGeometricMap flatX;
  flatX.InitGrid(2, 0, 2, 10, 100, 100);
  for (int i = 0; i <= 10; ++i) flatX.InsertPoint(2, i, i);
  EXPECT_EQ(flatX.CellKey(2, 0) >> 16, 0u);
  EXPECT_EQ((std::vector<int>{7}), Near(flatX, 2, 7.00005));
  EXPECT_EQ((std::vector<int>{10}), Near(flatX, 2.00001, 10));
  EXPECT_TRUE(Near(flatX, 2.001, 7).empty());

  CGeometricMap flatY;
  flatY.InitGrid(0, -3, 10, -3, 100, 100);
  for (int i = 0; i <= 10; ++i) flatY.InsertPoint(i, -3, i);
  EXPECT_EQ(flatY.CellKey(4, -3) & 0xFFFFu, 0u);
  EXPECT_EQ((std::vector<int>{4}), Near(flatY, 4, -3));
  EXPECT_EQ((std::vector<int>{0}), Near(flatY, 0, -3.00009));
}

TEST(GeometricMap, EqualEntriesAreReportedOncePerInsertion) {
  CGeometricMap map;
  map.InsertPoint(0.5, 0.5, 7);
  map.InsertPoint(0.5, 0.5, 7);
  EXPECT_EQ((std::vector<int>{7, 7}), Near(map, 0.5, 0.5));
}

TEST(GeometricMap, IdsComeByColumnThenRowThenInsertion) {
  CGeometricMap map;
  map.InitGrid(0, 0, 10, 10, 10, 10);
  map.SetTolerance(0.5);
  map.InsertPoint(5.2, 4.6, 1);  // column 5, row 4
  map.InsertPoint(4.8, 5.2, 2);  // column 4, row 5
  map.InsertPoint(4.9, 4.9, 3);  // column 4, row 4
  map.InsertPoint(5.1, 5.1, 4);  // column 5, row 5
  map.InsertPoint(4.8, 5.3, 5);  // column 4, row 5, after 2
  map.InsertPoint(5.6, 5, 6);    // too far
  EXPECT_EQ((std::vector<int>{3, 2, 5, 1, 4}), Near(map, 5, 5));
}

TEST(GeometricMap, CellKeyPacksColumnAndRow) {
  CGeometricMap map;
  map.InitGrid(0, 0, 1, 1, 100, 100);
  EXPECT_EQ((25u << 16) + 50u, map.CellKey(0.255, 0.505));
  EXPECT_EQ(0u, map.CellKey(0, 0));
  EXPECT_EQ((100u << 16) + 100u, map.CellKey(1, 1));
  CGeometricMap unset;  // one cell over the unit square
  EXPECT_EQ(0u, unset.CellKey(0.9, 0.9));
}

// The search must stop at the last column a key can hold instead of wrapping around.
TEST(GeometricMap, SearchAtTheLastColumnEnds) {
  CGeometricMap map;
  map.InitGrid(0, 0, 65536, 1, 65536, 1);
  map.InsertPoint(65535.5, 0.5, 3);
  EXPECT_EQ(65535u << 16, map.CellKey(65535.5, 0.5));
  EXPECT_EQ((std::vector<int>{3}), Near(map, 65535.5, 0.5));
  EXPECT_TRUE(Near(map, 65536.5, 0.5).empty());
}

// A box narrower than a hundred times the tolerance: the search from a point on its low edge
// reaches more than a cell below it, and must still look at the cells inside.
TEST(GeometricMap, EveryPointOfANarrowBoxIsFound) {
  for (double side : {0.02, 0.01, 0.005, 0.001, 1e-6}) {
    CGeometricMap map;
    map.InitGrid(-3 * side, 7 * side, -2 * side, 8 * side, 100, 100);
    std::vector<std::pair<double, double>> points;
    for (double fx : {0.0, 0.5, 1.0})
      for (double fy : {0.0, 0.5, 1.0})
        points.emplace_back(-3 * side + fx * side, 7 * side + fy * side);
    for (size_t i = 0; i < points.size(); ++i)
      map.InsertPoint(points[i].first, points[i].second, static_cast<int>(i));
    for (size_t i = 0; i < points.size(); ++i) {
      std::vector<int> found = Near(map, points[i].first, points[i].second);
      EXPECT_NE(std::find(found.begin(), found.end(), static_cast<int>(i)), found.end())
          << "side " << side << ", point " << i;
    }
  }
}

// Points outside the box fall into its border cells, where a search finds them.
TEST(GeometricMap, PointsOutsideTheBoxAreFoundInTheBorderCells) {
  CGeometricMap map;
  map.InitGrid(0, 0, 1, 1, 100, 100);
  map.InsertPoint(-5, 0.5, 1);
  map.InsertPoint(0.5, 7, 2);
  EXPECT_EQ(map.CellKey(-5, 0.5), 50u);
  EXPECT_EQ(map.CellKey(0.5, 7), (50u << 16) + 100u);
  EXPECT_EQ((std::vector<int>{1}), Near(map, -5, 0.5));
  EXPECT_EQ((std::vector<int>{2}), Near(map, 0.5, 7));
}

TEST(GeometricMap, RemovingTakesExactMatchesOnly) {
  CGeometricMap map;
  map.InsertPoint(0.5, 0.5, 1);
  map.InsertPoint(0.5, 0.5, 2);
  map.InsertPoint(0.5, 0.5, 1);
  EXPECT_FALSE(map.RemoveEntry(0.50001, 0.5, 1));
  EXPECT_FALSE(map.RemoveEntry(0.5, 0.5, 3));
  EXPECT_TRUE(map.RemoveEntry(0.5, 0.5, 1));
  EXPECT_EQ((std::vector<int>{2}), Near(map, 0.5, 0.5));
  EXPECT_FALSE(map.RemoveEntry(0.5, 0.5, 1));
  map.RemoveAll();
  EXPECT_TRUE(Near(map, 0.5, 0.5).empty());
}

}  // namespace
