#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>
#include <numbers>
#include <set>
#include <utility>
#include <vector>

#include "graph3d/contour/LevelCurve.h"
#include "grid_mesh.h"

namespace {

using contour_test::Diagonal;
using contour_test::MakeGridMesh;

struct Call {
  enum Kind { Point, Segment, Label } kind;
  std::vector<double> args;  // as passed, the level last
  bool operator==(const Call&) const = default;
};

std::ostream& operator<<(std::ostream& out, const Call& call) {
  out << (call.kind == Call::Point ? "OnPoint(" : call.kind == Call::Segment ? "OnSegment(" : "OnLabel(");
  for (size_t i = 0; i < call.args.size(); ++i) out << (i ? ", " : "") << call.args[i];
  return out << ")";
}

class Recorder : public CLevelCurve {
 public:
  void OnPoint(double x, double y, double level) override { calls.push_back({Call::Point, {x, y, level}}); }
  void OnSegment(double x1, double y1, double x2, double y2, double level) override {
    calls.push_back({Call::Segment, {x1, y1, x2, y2, level}});
  }
  void OnLabel(double x, double y, double angle, double level) override {
    calls.push_back({Call::Label, {x, y, angle, level}});
  }

  void Run(const std::vector<double>& triangles, double min, double max, int classes, double spacing) {
    ComputeLevelCurves(static_cast<int>(triangles.size() / 9), triangles.data(), min, max, classes, spacing);
  }
  std::vector<Call> Of(Call::Kind kind, double level) const {
    std::vector<Call> out;
    for (const Call& call : calls) {
      if (call.kind == kind && call.args.back() == level) out.push_back(call);
    }
    return out;
  }

  std::vector<Call> calls;
};

// A polyline's segments follow each other without a gap.
void ExpectChained(const std::vector<Call>& segments) {
  for (size_t k = 1; k < segments.size(); ++k) {
    EXPECT_EQ(segments[k - 1].args[2], segments[k].args[0]) << "after segment " << k - 1;
    EXPECT_EQ(segments[k - 1].args[3], segments[k].args[1]) << "after segment " << k - 1;
  }
}

TEST(LevelCurve, TwoTrianglesGiveThreeLinesAndNoPoints) {
  Recorder recorder;
  recorder.Run({0, 0, 0, 1, 0, 10, 1, 1, 10, 0, 0, 0, 1, 1, 10, 0, 1, 0}, 0, 10, 2, 1);
  const std::vector<Call> expected = {
      {Call::Segment, {0, 0, 0, 1, 0}},
      {Call::Label, {0, 0, 90, 0}},
      {Call::Segment, {0.5, 0, 0.5, 0.5, 5}},
      {Call::Segment, {0.5, 0.5, 0.5, 1, 5}},
      {Call::Label, {0.5, 0, 90, 5}},
      {Call::Segment, {1, 0, 1, 1, 10}},
      {Call::Label, {1, 0, 90, 10}},
  };
  EXPECT_EQ(expected, recorder.calls);
  EXPECT_EQ(0, recorder.m_min);
  EXPECT_EQ(10, recorder.m_max);
  EXPECT_EQ(2, recorder.m_classes);
}

// Level 0.5 of v = x runs up the first column of squares: 6 segments of length 0.5.
TEST(LevelCurve, LabelSpacingIsMeasuredAlongThePolyline) {
  const std::pair<double, size_t> cases[] = {{1e10, 1}, {1, 3}, {0.75, 3}, {0.5, 6}, {0, 6}, {-1, 6}};
  std::vector<double> triangles = MakeGridMesh(2, 3, 1, [](double x, double) { return x; }).Records();
  for (auto [spacing, labels] : cases) {
    Recorder recorder;
    recorder.Run(triangles, 0.5, 1.5, 1, spacing);
    std::vector<Call> segments = recorder.Of(Call::Segment, 0.5);
    ASSERT_EQ(6u, segments.size()) << "spacing " << spacing;
    ExpectChained(segments);
    EXPECT_EQ(labels, recorder.Of(Call::Label, 0.5).size()) << "spacing " << spacing;
  }
}

// A peak in the middle of 2 x 2 squares: six triangles touch it, so level 5 is a ring of six.
TEST(LevelCurve, ARingClosesOnItsStart) {
  auto peak = [](double x, double y) { return x == 1 && y == 1 ? 10.0 : 0.0; };
  Recorder recorder;
  recorder.Run(MakeGridMesh(2, 2, 1, peak).Records(), 0, 10, 2, 1e10);
  std::vector<Call> ring = recorder.Of(Call::Segment, 5);
  ASSERT_EQ(6u, ring.size());
  ExpectChained(ring);
  EXPECT_EQ(ring.front().args[0], ring.back().args[2]);
  EXPECT_EQ(ring.front().args[1], ring.back().args[3]);
  EXPECT_EQ(1u, recorder.Of(Call::Label, 5).size());
}

// The lone level-5 point of the first triangle is its vertex (0, 0); the second triangle is
// given with a level-0 segment ending there (or within the join tolerance).
TEST(LevelCurve, PointsOnAnySegmentEndAreNotReported) {
  const std::vector<double> lone = {0, 0, 5, 1, 0, 8, 0, 1, 8};
  const std::vector<double> segmentEnds[] = {
      {0, 0, 0, 0, -1, 0, -1, -1, 4},
      {0.00005, -0.00005, 0, 0, -1, 0, -1, -1, 4},
  };
  Recorder alone;
  alone.Run(lone, 0, 10, 2, 1e10);
  EXPECT_EQ((std::vector<Call>{{Call::Point, {0, 0, 5}}}), alone.Of(Call::Point, 5));
  for (const std::vector<double>& other : segmentEnds) {
    std::vector<double> triangles = lone;
    triangles.insert(triangles.end(), other.begin(), other.end());
    Recorder recorder;
    recorder.Run(triangles, 0, 10, 2, 1e10);
    EXPECT_TRUE(recorder.Of(Call::Point, 5).empty()) << "segment end at " << other[0] << ", " << other[1];
    EXPECT_EQ(1u, recorder.Of(Call::Segment, 0).size());
  }
}

// One triangle whose level-0 segment runs from (0, 0) in the direction (dx, dy).
TEST(LevelCurve, LabelsNeverRunUpsideDown) {
  struct Case {
    double dx, dy;
    double angle;
    bool atEnd;
  };
  const double r200 = 200 * std::numbers::pi / 180;
  const Case cases[] = {
      {1, 0, 0, false},     {0, 1, 90, false},   {-1, 1, 135, false}, {-1, 0, 360, true},
      {std::cos(r200), std::sin(r200), 380, true}, {-1, -1, 405, true}, {0, -1, 450, true},
      {1, -1, 315, false},
  };
  for (const Case& c : cases) {
    Recorder recorder;
    recorder.Run({0, 0, 0, c.dx, c.dy, 0, -c.dy, c.dx, 10}, 0, 10, 2, 1e10);
    std::vector<Call> labels = recorder.Of(Call::Label, 0);
    ASSERT_EQ(1u, labels.size()) << c.dx << ", " << c.dy;
    EXPECT_NEAR(c.atEnd ? c.dx : 0, labels[0].args[0], 1e-15);
    EXPECT_NEAR(c.atEnd ? c.dy : 0, labels[0].args[1], 1e-15);
    EXPECT_NEAR(c.angle, labels[0].args[2], 1e-9) << c.dx << ", " << c.dy;
  }
}

TEST(LevelCurve, NothingWithoutTrianglesOrClasses) {
  const std::vector<double> triangles = {0, 0, 0, 1, 0, 10, 1, 1, 10, 0, 0, 0, 1, 1, 10, 0, 1, 0};
  const std::pair<int, int> cases[] = {{0, 2}, {-1, 2}, {2, 0}, {2, -3}};
  for (auto [count, classes] : cases) {
    Recorder recorder;
    recorder.ComputeLevelCurves(count, triangles.data(), 0, 10, classes, 1);
    EXPECT_TRUE(recorder.calls.empty()) << count << " triangles, " << classes << " classes";
    EXPECT_EQ(classes, recorder.m_classes);
  }
  Recorder recorder;
  recorder.ComputeLevelCurves(2, nullptr, 0, 10, 2, 1);
  EXPECT_TRUE(recorder.calls.empty());
}

// Level 5 of v = 5 + 5 (x - y) runs through the vertices (i, i), which here hold 5 + 1e-9: the
// triangles keep those pieces under the vertex value, and the line must still come out whole.
TEST(LevelCurve, ALimitThroughNoisyVerticesIsKept) {
  for (double noise : {0.0, 1e-9, -1e-9}) {
    auto field = [noise](double x, double y) { return x == y ? 5 + noise : 5 + 5 * (x - y); };
    Recorder recorder;
    recorder.Run(MakeGridMesh(3, 3, 1, field, Diagonal::Falling).Records(), 0, 10, 2, 1e10);
    std::vector<Call> line = recorder.Of(Call::Segment, 5);
    ASSERT_EQ(6u, line.size()) << "noise " << noise;
    ExpectChained(line);
    std::vector<std::pair<double, double>> points;
    for (const Call& call : line) points.emplace_back(call.args[0], call.args[1]);
    points.emplace_back(line.back().args[2], line.back().args[3]);
    std::sort(points.begin(), points.end());
    for (size_t k = 0; k < points.size(); ++k) {
      EXPECT_NEAR(k * 0.5, points[k].first, 1e-12);
      EXPECT_NEAR(k * 0.5, points[k].second, 1e-12);
    }
    EXPECT_EQ(1u, recorder.Of(Call::Label, 5).size());
    EXPECT_TRUE(recorder.Of(Call::Point, 5).empty());
  }
}

// No segment comes twice, in either direction.
void ExpectNoSegmentTwice(const std::vector<Call>& segments) {
  std::set<std::vector<double>> seen;
  for (const Call& call : segments) {
    const std::vector<double>& a = call.args;
    std::vector<double> key = a[0] < a[2] || (a[0] == a[2] && a[1] < a[3])
                                  ? std::vector<double>{a[0], a[1], a[2], a[3]}
                                  : std::vector<double>{a[2], a[3], a[0], a[1]};
    EXPECT_TRUE(seen.insert(key).second) << call;
  }
}

// A row of vertices on limit 5, a hair above or below it, or just far enough off not to be on it
// (2e-6 class steps), between rows 0.7 class steps lower and higher: the line along it is one
// polyline across the mesh, whichever side the row leans to.
TEST(LevelCurve, ALimitThroughARowOfVerticesIsFoundFromEitherSide) {
  const double offsets[] = {0, 1e-7, -1e-7, 4e-7, -4e-7, 7e-7, -7e-7, 2e-6, -2e-6, 4e-15, -4e-15};
  for (double offset : offsets) {
    SCOPED_TRACE(testing::Message() << "offset " << offset);
    auto field = [offset](double, double y) { return y == 3 ? 5 + offset : 5 + (y - 3) * 0.7; };
    Recorder recorder;
    recorder.Run(MakeGridMesh(6, 6, 1, field).Records(), 0, 10, 10, 1e10);
    std::vector<Call> line = recorder.Of(Call::Segment, 5);
    ASSERT_FALSE(line.empty());
    ExpectChained(line);
    ExpectNoSegmentTwice(line);
    EXPECT_EQ(1u, recorder.Of(Call::Label, 5).size());
    EXPECT_TRUE(recorder.Of(Call::Point, 5).empty());
    double lowX = 1e10, highX = -1e10;
    for (const Call& call : line) {
      for (int end = 0; end < 2; ++end) {
        EXPECT_NEAR(3, call.args[2 * end + 1], 1e-5);
        lowX = std::min(lowX, call.args[2 * end]);
        highX = std::max(highX, call.args[2 * end]);
      }
    }
    // Off the limit the line may stop a join tolerance short of the mesh's border.
    EXPECT_NEAR(0, lowX, 1e-4);
    EXPECT_NEAR(6, highX, 1e-4);
  }
}

struct EdgeLineCase {
  const char* name;
  std::function<double(double, double)> field;
  Diagonal diagonal;
  double level;
  size_t segments, polylines;  // polylines at most: lines that cross may be joined either way
};

// Lines that run along mesh edges: both triangles at an edge hold the edge as their piece.
const EdgeLineCase kEdgeLineCases[] = {
    {"a row on a limit", [](double, double y) { return y; }, Diagonal::Rising, 2, 4, 1},
    {"a row on a limit, other diagonal", [](double, double y) { return y; }, Diagonal::Falling, 2,
     4, 1},
    {"the lowest row", [](double, double y) { return y; }, Diagonal::Rising, 0, 4, 1},
    {"a column on a limit", [](double x, double) { return x; }, Diagonal::Falling, 3, 4, 1},
    {"a diagonal on a limit", [](double x, double y) { return x - y; }, Diagonal::Rising, 0, 4, 1},
    // Lines crossing at a vertex on the limit: the row, the column and two diagonals of the
    // triangles whose third vertex is on the limit too, each edge once.
    {"a saddle on a limit", [](double x, double y) { return (x - 2) * (y - 2); }, Diagonal::Rising,
     0, 10, 4},
};

TEST(LevelCurve, LinesAlongMeshEdgesComeOnceEach) {
  for (const EdgeLineCase& c : kEdgeLineCases) {
    SCOPED_TRACE(c.name);
    Recorder recorder;
    recorder.Run(MakeGridMesh(4, 4, 1, c.field, c.diagonal).Records(), -4, 4, 8, 1e10);
    std::vector<Call> segments = recorder.Of(Call::Segment, c.level);
    ExpectNoSegmentTwice(segments);
    EXPECT_EQ(c.segments, segments.size());
    EXPECT_GE(recorder.Of(Call::Label, c.level).size(), 1u);
    EXPECT_LE(recorder.Of(Call::Label, c.level).size(), c.polylines);
    EXPECT_TRUE(recorder.Of(Call::Point, c.level).empty());
  }
}

// Every triangle around a peak on a limit holds the peak as that limit's point; it is one point.
TEST(LevelCurve, APeakOnALimitIsOnePoint) {
  auto peak = [](double x, double y) { return x == 1 && y == 1 ? 10.0 : 0.0; };
  Recorder recorder;
  recorder.Run(MakeGridMesh(2, 2, 1, peak).Records(), 0, 10, 2, 1e10);
  EXPECT_EQ((std::vector<Call>{{Call::Point, {1, 1, 10}}}), recorder.Of(Call::Point, 10));
}

// The same mesh and field, shrunk to a thousandth or grown ten thousand times and moved: the same
// calls, at the same places scaled.
TEST(LevelCurve, TheLinesOfAMeshDoNotDependOnItsScale) {
  auto field = [](double x, double y) { return std::sin(1.1 * x) * std::cos(0.9 * y) + 0.2 * x; };
  const contour_test::GridMesh mesh = MakeGridMesh(8, 8, 1, field);
  Recorder unit;
  unit.Run(mesh.Records(), -0.9, 1.9, 7, 3);
  ASSERT_GT(unit.calls.size(), 20u);
  for (double scale : {1e-3, 1e4}) {
    SCOPED_TRACE(testing::Message() << "scale " << scale);
    std::vector<double> records = mesh.Records();
    for (size_t v = 0; v < records.size(); v += 3) {
      records[v] = records[v] * scale + 17 * scale;
      records[v + 1] = records[v + 1] * scale - 5 * scale;
    }
    Recorder scaled;
    scaled.Run(records, -0.9, 1.9, 7, 3 * scale);
    ASSERT_EQ(unit.calls.size(), scaled.calls.size());
    for (size_t k = 0; k < unit.calls.size(); ++k) {
      const Call& a = unit.calls[k];
      const Call& b = scaled.calls[k];
      ASSERT_EQ(a.kind, b.kind) << "call " << k;
      const std::vector<int> xs =
          a.kind == Call::Segment ? std::vector<int>{0, 2} : std::vector<int>{0};
      for (int x : xs) {
        EXPECT_NEAR(a.args[x], (b.args[x] - 17 * scale) / scale, 1e-9) << b;
        EXPECT_NEAR(a.args[x + 1], (b.args[x + 1] + 5 * scale) / scale, 1e-9) << b;
      }
      if (a.kind == Call::Label) {
        EXPECT_NEAR(a.args[2], b.args[2], 1e-6) << b;
      }
    }
  }
}

// One triangle across 20,000 classes: the limits lie 1e-4 apart, as close as the join tolerance,
// and each still comes as its own segment between the two edges it crosses.
TEST(LevelCurve, LimitsCloserThanTheJoinToleranceStayApart) {
  const int classes = 20000;
  Recorder recorder;
  // The value is y / 2 along the edge x = 0, x / 4 along y = 0 and rises from 0.5 to 1 along the
  // third edge.
  recorder.Run({0, 0, 0, 2, 0, 0.5, 0, 2, 1}, 0, 1, classes, 1e10);
  int segments = 0;
  for (const Call& call : recorder.calls) {
    if (call.kind != Call::Segment) continue;
    ++segments;
    const double level = call.args[4];
    const double x = level < 0.5 ? 4 * level : 4 - 4 * level;
    const double y = level < 0.5 ? 0 : 4 * level - 2;
    const bool firstOnLongEdge = call.args[0] == 0 && std::fabs(call.args[1] - 2 * level) < 1e-9;
    const double* other = firstOnLongEdge ? &call.args[2] : &call.args[0];
    const double* onEdge = firstOnLongEdge ? &call.args[0] : &call.args[2];
    ASSERT_EQ(0, onEdge[0]) << level;
    ASSERT_NEAR(2 * level, onEdge[1], 1e-9);
    ASSERT_NEAR(x, other[0], 1e-9) << level;
    ASSERT_NEAR(y, other[1], 1e-9) << level;
  }
  EXPECT_EQ(classes - 1, segments);
}

}  // namespace

namespace {

// Values a broken result can hold: the other triangles still give their lines.
TEST(LevelCurve, UnusableValuesSpoilOnlyTheirOwnTriangles) {
  const double inf = std::numeric_limits<double>::infinity();
  const double nan = std::numeric_limits<double>::quiet_NaN();
  std::vector<double> triangles = {0, 0, 0, 1, 0, 10, 1, 1, 10, 0, 0, 0, 1, 1, 10, 0, 1, 0};
  const std::vector<double> broken = {5, 5, inf, 6, 5, 0, 6, 6, nan, 5, 5, -inf, 6, 5, inf, 6, 6, 3,
                                      5, 5, nan, 6, 5, nan, 6, 6, nan, 5, 5, inf, 6, 5, inf, 6, 6, inf};
  triangles.insert(triangles.end(), broken.begin(), broken.end());
  Recorder recorder;
  recorder.Run(triangles, 0, 10, 2, 1e10);
  EXPECT_EQ((std::vector<Call>{{Call::Segment, {0.5, 0, 0.5, 0.5, 5}}, {Call::Segment, {0.5, 0.5, 0.5, 1, 5}}}),
            recorder.Of(Call::Segment, 5));
}

}  // namespace
