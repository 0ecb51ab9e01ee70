#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <limits>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "band_cases.h"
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

// ---- Band pieces cover their triangle ------------------------------------------------------

std::vector<contour_test::PiecePoints> BandPieces(const std::vector<Level>& levels) {
  std::vector<contour_test::PiecePoints> pieces;
  for (size_t j = 0; j < levels.size(); ++j) {
    contour_test::PiecePoints piece = levels[j].points;
    if (j + 1 < levels.size())
      piece.insert(piece.end(), levels[j + 1].points.begin(), levels[j + 1].points.end());
    pieces.push_back(piece);
  }
  return pieces;
}

// The pieces of a triangle tile it: each is drawn (three or four points), none is dropped, and
// their areas add up to the triangle's, so nothing is covered twice or left out.
void ExpectPiecesTile(const contour_test::BandCase& c) {
  const std::vector<Level> levels =
      SplitTriangle(c.min, c.max, c.classes, std::vector<double>(c.vertices, c.vertices + 9));
  const double* v = c.vertices;
  const double area = contour_test::HullArea({{v[0], v[1]}, {v[3], v[4]}, {v[6], v[7]}});
  double covered = 0;
  for (const contour_test::PiecePoints& piece : BandPieces(levels)) {
    if (piece.size() >= 3) covered += contour_test::HullArea(piece);
    EXPECT_LE(piece.size(), 4u);
  }
  for (size_t j = 0; j + 1 < levels.size(); ++j) {
    EXPECT_GE(levels[j].points.size() + levels[j + 1].points.size(), 3u)
        << "a dropped piece above level " << j;
  }
  EXPECT_NEAR(covered, area, 1e-9 * area) << "covered " << covered / area << " of the triangle";
}

std::string Describe(const contour_test::BandCase& c) {
  char text[512];
  std::snprintf(text, sizeof text,
                "range %.17g .. %.17g in %d classes, vertices (%.17g %.17g %.17g) (%.17g %.17g "
                "%.17g) (%.17g %.17g %.17g)",
                c.min, c.max, c.classes, c.vertices[0], c.vertices[1], c.vertices[2], c.vertices[3],
                c.vertices[4], c.vertices[5], c.vertices[6], c.vertices[7], c.vertices[8]);
  return text;
}

struct TileCase {
  const char* name;
  double min, max;
  int classes;
  double values[3];
};

// On the triangle (0, 0), (1, 0), (0, 1). 0.69999993f is the float just below 0.7f: 7e-7 class
// steps under the limit 0.7, too far to share its level and once too near to be cut at it.
const TileCase kTileCases[] = {
    {"a float just below a limit", 0, 1, 10, {0, 0.69999993f, 1}},
    {"a float just below a limit, middle value", 0, 1, 10, {0.2, 0.69999993f, 1}},
    {"a float just above a limit", 0, 1, 10, {0, 0.70000005f, 1}},
    {"6e-7 steps under a limit", 0, 10, 10, {0, 7 - 6e-7, 10}},
    {"6e-7 steps over a limit", 0, 10, 10, {0, 7 + 6e-7, 10}},
    {"two vertices either side of a limit", 0, 10, 10, {7 - 4e-7, 7 + 4e-7, 10}},
    {"a vertex near each of two limits", 0, 10, 10, {3 + 7e-7, 7 - 7e-7, 9.5}},
    {"two values 8e-7 steps apart", 0, 10, 10, {3.2, 3.2000008, 5}},
    {"an edge across a limit, barely", 0, 10, 10, {6.99995, 7.00004, 9}},
    {"the lowest value just under a limit", 0, 10, 10, {5 - 1e-7, 6.5, 8}},
    {"all equal", 0, 10, 10, {4.3, 4.3, 4.3}},
    {"all equal on a limit", 0, 10, 10, {4, 4, 4}},
    {"a limit far outside the range", 0, 10, 10, {-30, -3 + 1e-7, 15}},
};

TEST(LevelTriangleBands, PiecesTileTheTriangle) {
  for (const TileCase& t : kTileCases) {
    SCOPED_TRACE(t.name);
    contour_test::BandCase c;
    c.min = t.min, c.max = t.max, c.classes = t.classes;
    const double corners[3][2] = {{0, 0}, {1, 0}, {0, 1}};
    for (int v = 0; v < 3; ++v) {
      c.vertices[3 * v] = corners[v][0];
      c.vertices[3 * v + 1] = corners[v][1];
      c.vertices[3 * v + 2] = t.values[v];
    }
    ExpectPiecesTile(c);
  }
}

TEST(LevelTriangleBands, PiecesTileSeededRandomTriangles) {
  contour_test::BandCaseMaker maker(20261215);
  for (int i = 0; i < 20000; ++i) {
    const contour_test::BandCase c = maker.Next();
    SCOPED_TRACE(Describe(c));
    ExpectPiecesTile(c);
    if (testing::Test::HasFailure()) break;
  }
}

// One rule says whether a vertex lies on a limit, so a vertex a hair below it and one a hair
// above give the limit the same two points: the vertex and the crossing opposite it.
TEST(LevelTriangle, AVertexAHairFromALimitCarriesIt) {
  for (double offset : {0.0, 1e-7, -1e-7, 9e-7, -9e-7}) {
    CLevelTriangle triangle;
    triangle.SetRange(0, 10, 10);
    triangle.CopyFrom(std::vector<double>{0, 0, 0, 1, 0, 5 + offset, 0, 1, 10}.data());
    triangle.Split();
    std::vector<Level> levels = Levels(triangle);
    SCOPED_TRACE(offset);
    ASSERT_EQ(11u, levels.size());
    EXPECT_EQ(5 + offset, levels[5].value) << "the vertex keeps its own value";
    EXPECT_EQ(2u, levels[5].points.size());
    double limit = 0;
    EXPECT_TRUE(triangle.GetLevelLimit(levels[5].value, limit));
    EXPECT_EQ(5, limit);
    EXPECT_TRUE(triangle.GetLevelLimit(levels[3].value, limit));
    EXPECT_EQ(3, limit);
  }
  CLevelTriangle triangle;
  triangle.SetRange(0, 10, 10);
  triangle.CopyFrom(std::vector<double>{0, 0, 0, 1, 0, 5.5, 0, 1, 10}.data());
  triangle.Split();
  double limit = -1;
  EXPECT_FALSE(triangle.GetLevelLimit(5.5, limit)) << "a vertex between limits";
  EXPECT_FALSE(triangle.GetLevelLimit(4.5, limit)) << "no such level";
  EXPECT_EQ(-1, limit);
}

TEST(LevelTriangle, FloorLetsAHairBelowAWholeNumberCount) {
  const std::pair<double, double> cases[] = {
      {2.5, 2}, {2.999999995, 3}, {2.99999, 2}, {0, 0}, {-0.5, -1}, {-1, -1}, {-1.000000001, -1}, {-1.5, -2}};
  for (auto [c, floor] : cases) EXPECT_EQ(floor, CLevelTriangle::FloorTol(c)) << c;
}

// Levels added one by one, many of them within the tolerance of others (and some not finite),
// read back as the rule says: adding joins the latest level less than the tolerance away,
// reading takes the latest one at most the tolerance away, levels come out by sort key with
// equal keys in the order met.
TEST(LevelTriangle, ManyLevelsFollowTheRuleOfTheLatestMatch) {
  const double eps = 1e-12;  // no classes: the smallest tolerance
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const double inf = std::numeric_limits<double>::infinity();
  std::mt19937_64 rng(67);
  for (int round = 0; round < 40; ++round) {
    SCOPED_TRACE("round " + std::to_string(round));
    // Values on a grid of half tolerances, so that many lie exactly at, below and above it.
    std::vector<double> pool;
    for (int i = 0; i < 12; ++i) pool.push_back(1e-3 + 0.5e-12 * i);
    for (int i = 0; i < 6; ++i) pool.push_back(-2 + 0.25e-12 * i);
    for (double odd : {nan, inf, -inf, 0.0, -0.0}) pool.push_back(odd);
    CLevelTriangle triangle;
    std::vector<double> levels, keys;  // the reference: levels in the order made
    std::vector<std::vector<double>> xs;
    const int count = 10 + static_cast<int>(rng() % 60);
    for (int n = 0; n < count; ++n) {
      const double value = pool[rng() % pool.size()];
      triangle.AddLevelPoint(value, n, 0, value);
      int found = -1;
      for (int i = static_cast<int>(levels.size()) - 1; i >= 0 && found < 0; --i)
        if (std::fabs(levels[static_cast<size_t>(i)] - value) < eps) found = i;
      if (found < 0) {
        found = static_cast<int>(levels.size());
        levels.push_back(value);
        xs.emplace_back();
        const auto greater = std::find_if(keys.begin(), keys.end(), [&](double k) { return k > value; });
        keys.insert(greater, value);
      }
      xs[static_cast<size_t>(found)].push_back(n);
    }
    CArray<double> sorted;
    triangle.GetLevels(sorted);
    ASSERT_EQ(static_cast<int>(keys.size()), sorted.GetSize());
    for (size_t i = 0; i < keys.size(); ++i)
      EXPECT_TRUE(std::memcmp(&keys[i], &sorted[static_cast<int>(i)], sizeof(double)) == 0 ||
                  (std::isnan(keys[i]) && std::isnan(sorted[static_cast<int>(i)])))
          << i;
    for (double probe : pool) {
      for (double shift : {0.0, eps, -eps, 0.5e-12}) {
        const double value = probe + shift;
        int found = -1;
        for (int i = static_cast<int>(levels.size()) - 1; i >= 0 && found < 0; --i)
          if (std::fabs(levels[static_cast<size_t>(i)] - value) <= eps) found = i;
        CArray<double> points;
        const BOOL read = triangle.GetLevelPoints(value, points);
        ASSERT_EQ(found >= 0, read != FALSE) << value;
        if (found < 0) continue;
        const std::vector<double>& expected = xs[static_cast<size_t>(found)];
        ASSERT_EQ(static_cast<int>(3 * expected.size()), points.GetSize()) << value;
        for (size_t p = 0; p < expected.size(); ++p) EXPECT_EQ(expected[p], points[static_cast<int>(3 * p)]);
      }
    }
  }
}

// One triangle across thousands of classes, from either end: every limit between the vertices
// once, with its two crossings where the values say, and found again by its value.
TEST(LevelTriangle, ThousandsOfClassesCrossOnce) {
  const int classes = 3000;
  for (bool descending : {false, true}) {
    SCOPED_TRACE(descending ? "from the high vertex" : "from the low vertex");
    const std::vector<double> vertices = descending ? std::vector<double>{0, 1, 1, 1, 0, 0.5, 0, 0, 0}
                                                    : std::vector<double>{0, 0, 0, 1, 0, 0.5, 0, 1, 1};
    CLevelTriangle triangle;
    triangle.SetRange(0, 1, classes);
    triangle.CopyFrom(vertices.data());
    triangle.Split();
    std::vector<Level> levels = Levels(triangle);
    ASSERT_EQ(static_cast<size_t>(classes + 1), levels.size());
    for (int k = 0; k <= classes; ++k) {
      const double value = (1.0 / classes) * k;
      ASSERT_EQ(value, levels[static_cast<size_t>(k)].value) << k;
      double limit = -1;
      ASSERT_TRUE(triangle.GetLevelLimit(value, limit)) << k;
      EXPECT_EQ(k, limit);
      if (k == 0 || k == classes || 2 * k == classes) continue;  // vertices
      const Points& points = levels[static_cast<size_t>(k)].points;
      ASSERT_EQ(2u, points.size()) << k;
      // The long edge runs between (0, 0) and (0, 1), where the value is y; the other crossing
      // lies on an edge through (1, 0), the middle vertex.
      const double t = static_cast<double>(k) / classes;
      const auto& onLong = points[0].first == 0 && points[1].first != 0 ? points[0] : points[1];
      EXPECT_NEAR(t, onLong.second, 1e-12) << k;
    }
  }
}

}  // namespace
