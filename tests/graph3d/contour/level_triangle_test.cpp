#include <gtest/gtest.h>

#include <cctype>
#include <string>
#include <utility>
#include <vector>

#include "graph3d/contour/LevelTriangle.h"

namespace {

using Points = std::vector<std::pair<double, double>>;

struct Level {
  double value;
  Points points;
};

std::vector<Level> Levels(const CLevelTriangle& triangle) {
  CArray<double> values;
  triangle.GetLevels(values);
  std::vector<Level> levels;
  CArray<double> triples;
  for (int i = 0; i < values.GetSize(); ++i) {
    Level level{values[i], {}};
    EXPECT_TRUE(triangle.GetLevelPoints(values[i], triples)) << "level " << values[i];
    for (int p = 0; p + 2 < triples.GetSize(); p += 3) level.points.emplace_back(triples[p], triples[p + 1]);
    levels.push_back(level);
  }
  return levels;
}

std::vector<Level> SplitTriangle(double min, double max, int classes, const std::vector<double>& vertices) {
  CLevelTriangle triangle;
  triangle.ResetLevels();
  triangle.SetRange(min, max, classes);
  triangle.CopyFrom(vertices.data());
  triangle.Split();
  return Levels(triangle);
}

void ExpectLevels(const std::vector<Level>& expected, const std::vector<Level>& actual) {
  ASSERT_EQ(expected.size(), actual.size());
  for (size_t i = 0; i < expected.size(); ++i) {
    SCOPED_TRACE("level #" + std::to_string(i));
    EXPECT_DOUBLE_EQ(expected[i].value, actual[i].value);
    ASSERT_EQ(expected[i].points.size(), actual[i].points.size());
    for (size_t p = 0; p < expected[i].points.size(); ++p) {
      EXPECT_NEAR(expected[i].points[p].first, actual[i].points[p].first, 1e-12) << "point " << p;
      EXPECT_NEAR(expected[i].points[p].second, actual[i].points[p].second, 1e-12) << "point " << p;
    }
  }
}

struct SplitCase {
  const char* name;
  double min, max;
  int classes;
  std::vector<double> vertices;  // x, y, value of vertices 0, 1, 2
  std::vector<Level> levels;     // ascending, each with its points in order
};

const Points kCorners = {{0, 0}, {2, 0}, {0, 2}};

const SplitCase kSplitCases[] = {
    {"no classes", 0, 10, 0, {0, 0, 1, 2, 0, 2, 0, 2, 6}, {{3, kCorners}}},
    {"empty range", 5, 5, 10, {0, 0, 1, 2, 0, 2, 0, 2, 6}, {{3, kCorners}}},
    {"no classes on an empty range", 5, 5, 0, {0, 0, 1, 2, 0, 2, 0, 2, 6}, {{3, kCorners}}},
    {"wholly below", 0, 10, 10, {0, 0, -5, 2, 0, -3, 0, 2, -2}, {{-1, kCorners}}},
    {"wholly above", 0, 10, 10, {0, 0, 11, 2, 0, 12, 0, 2, 15}, {{11, kCorners}}},
    {"just above counts as above", 0, 10, 10, {0, 0, 10.0005, 2, 0, 10.2, 0, 2, 10.5}, {{11, kCorners}}},
    {"just below is split", 0, 10, 10, {0, 0, -0.0005, 1, 0, -0.2, 0, 1, -0.5},
     {{-0.5, {{0, 1}}}, {-0.2, {{1, 0}, {0, 1 - 0.3 / 0.4995}}}, {-0.0005, {{0, 0}}}}},
    {"vertex on a limit", 0, 10, 2, {0, 0, 0, 1, 0, 5, 0, 1, 10},
     {{0, {{0, 0}}}, {5, {{1, 0}, {0, 0.5}}}, {10, {{0, 1}}}}},
    {"reversed range", 10, 0, 2, {0, 0, 0, 1, 0, 5, 0, 1, 10},
     {{0, {{0, 0}}}, {5, {{1, 0}, {0, 0.5}}}, {10, {{0, 1}}}}},
    {"line through the middle vertex", 0, 10, 2, {0, 0, 0, 4, 0, 2.5, 0, 4, 10},
     {{0, {{0, 0}}}, {2.5, {{4, 0}, {0, 1}}}, {5, {{8.0 / 3, 4.0 / 3}, {0, 2}}}, {10, {{0, 4}}}}},
};

class LevelTriangleSplit : public testing::TestWithParam<SplitCase> {};

TEST_P(LevelTriangleSplit, LevelsAscendingWithPointsInOrder) {
  const SplitCase& c = GetParam();
  ExpectLevels(c.levels, SplitTriangle(c.min, c.max, c.classes, c.vertices));
}

INSTANTIATE_TEST_SUITE_P(Cases, LevelTriangleSplit, testing::ValuesIn(kSplitCases),
                         [](const testing::TestParamInfo<SplitCase>& info) {
                           std::string name;
                           for (const char* p = info.param.name; *p; ++p) name += std::isalnum(*p) ? *p : '_';
                           return name;
                         });

TEST(LevelTriangle, EveryLimitAcrossARisingTriangle) {
  std::vector<Level> expected{{0, {{0, 0}, {1, 0}}}};
  for (int k = 1; k <= 9; ++k) expected.push_back({double(k), {{1 - k / 10.0, k / 10.0}, {0, k / 10.0}}});
  expected.push_back({10, {{0, 1}}});
  ExpectLevels(expected, SplitTriangle(0, 10, 10, {0, 0, 0, 1, 0, 0, 0, 1, 10}));
}

// Values far off the range are cut one class outside it at most; the pieces beyond take the
// outside colour anyway, and counting every limit up to 1e30 would never end.
TEST(LevelTriangle, FarOffValuesStopOneClassOutsideTheRange) {
  std::vector<Level> levels = SplitTriangle(0, 10, 10, {0, 0, -1e30, 1, 0, 1e30, 0, 1, 5});
  std::vector<double> values;
  for (const Level& level : levels) values.push_back(level.value);
  std::vector<double> expected{-1e30};
  for (int k = -1; k <= 11; ++k) expected.push_back(k);
  expected.push_back(1e30);
  EXPECT_EQ(expected, values);
}

// A vertex a rounding error off a limit keeps its own value as the level, and the crossing of
// that limit merges into it instead of making a second level.
// Below the limit as well as above: the line through the vertex is that crossing already.
TEST(LevelTriangle, VertexNearALimitSharesItsLevel) {
  for (double value : {5 + 1e-9, 5 - 1e-9}) {
    std::vector<Level> levels = SplitTriangle(0, 10, 2, {0, 0, 0, 1, 0, value, 0, 1, 10});
    ASSERT_EQ(3u, levels.size()) << value - 5;
    EXPECT_EQ(value, levels[1].value);
    EXPECT_EQ(2u, levels[1].points.size()) << value - 5;
  }
}

// With no classes the tolerance is the smallest one, 1e-12, which makes the boundaries exact.
TEST(LevelTriangle, AddingNeedsLessThanTheToleranceReadingAcceptsIt) {
  CLevelTriangle triangle;
  triangle.AddLevelPoint(0, 1, 1, 0);
  triangle.AddLevelPoint(1e-12, 2, 2, 1e-12);
  triangle.AddLevelPoint(0.5e-12, 3, 3, 0.5e-12);  // near both: the latest level takes it

  CArray<double> values;
  triangle.GetLevels(values);
  ASSERT_EQ(2, values.GetSize());
  EXPECT_EQ(0, values[0]);
  EXPECT_EQ(1e-12, values[1]);

  CArray<double> points;
  ASSERT_TRUE(triangle.GetLevelPoints(0, points));  // exactly the tolerance from the latest
  ASSERT_EQ(6, points.GetSize());
  EXPECT_EQ(2, points[0]);
  EXPECT_EQ(3, points[3]);
  ASSERT_TRUE(triangle.GetLevelPoints(-1e-12, points));
  ASSERT_EQ(3, points.GetSize());
  EXPECT_EQ(1, points[0]);

  points.SetSize(1);
  points[0] = 42;
  EXPECT_FALSE(triangle.GetLevelPoints(5, points));
  ASSERT_EQ(1, points.GetSize());
  EXPECT_EQ(42, points[0]);
}

TEST(LevelTriangle, ResetForgetsTheLastTriangle) {
  CLevelTriangle triangle;
  triangle.SetRange(0, 10, 10);
  triangle.CopyFrom(std::vector<double>{0, 0, 0, 1, 0, 0, 0, 1, 10}.data());
  triangle.Split();
  triangle.ResetLevels();
  triangle.SetRange(0, 10, 10);
  triangle.CopyFrom(std::vector<double>{0, 0, 20, 1, 0, 20, 0, 1, 30}.data());
  triangle.Split();

  std::vector<Level> levels = Levels(triangle);
  ASSERT_EQ(1u, levels.size());
  EXPECT_EQ(11, levels[0].value);
  EXPECT_EQ(3u, levels[0].points.size());
  CArray<double> points;
  EXPECT_FALSE(triangle.GetLevelPoints(5, points));
}

TEST(LevelTriangle, VertexIndexesOutsideTheTriangleAreIgnored) {
  CLevelTriangle triangle;
  triangle.SetRange(0, 10, 2);
  triangle.SetVertex(0, 0, 0, 0);
  const double second[3] = {1, 0, 5};
  triangle.SetVertex(1, second);
  triangle.SetVertex(2, 0, 1, 10);
  const double stray[3] = {9, 9, 9};
  triangle.SetVertex(3, stray);
  triangle.SetVertex(-1, 9, 9, 9);
  triangle.SetVertex(3, 9, 9, 9);
  triangle.Split();
  ExpectLevels({{0, {{0, 0}}}, {5, {{1, 0}, {0, 0.5}}}, {10, {{0, 1}}}}, Levels(triangle));
}

TEST(LevelTriangle, ClassPositionsAndKeys) {
  CLevelTriangle triangle;
  triangle.SetRange(2, 12, 4);
  EXPECT_DOUBLE_EQ(2, triangle.LevelValue(0));
  EXPECT_DOUBLE_EQ(9.5, triangle.LevelValue(3));
  EXPECT_DOUBLE_EQ(1.2, triangle.ValueToClass(5));
  EXPECT_DOUBLE_EQ(-0.4, triangle.ValueToClass(1));
  // s = 10 / 40000: the key counts quarter-thousandths, rounding halves up.
  EXPECT_EQ(0, triangle.ValueToKey(2));
  EXPECT_EQ(4, triangle.ValueToKey(2.001));
  EXPECT_EQ(40000, triangle.ValueToKey(12));
  EXPECT_EQ(0, triangle.ValueToKey(1e300));  // no int holds that key

  triangle.SetRange(2, 2 + 1e-10, 4);  // no range
  EXPECT_EQ(0, triangle.ValueToClass(7));
  triangle.SetRange(2, 12, 0);
  EXPECT_EQ(0, triangle.ValueToClass(7));
  triangle.SetRange(3, 3, 4);
  EXPECT_EQ(0, triangle.ValueToKey(7));
}

TEST(LevelTriangle, FloorLetsAHairBelowAWholeNumberCount) {
  const std::pair<double, double> cases[] = {
      {2.5, 2}, {2.999999995, 3}, {2.99999, 2}, {0, 0}, {-0.5, -1}, {-1, -1}, {-1.000000001, -1}, {-1.5, -2}};
  for (auto [c, floor] : cases) EXPECT_EQ(floor, CLevelTriangle::FloorTol(c)) << c;
}

}  // namespace
