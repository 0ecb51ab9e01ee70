// Odd wall lines from outside still give finite results and an outline, never a crash; values
// beyond the double range are an error status, never numbers that are not.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "outside/zornal/zornal.h"
#include "outside/zornal/zornal_testing.h"
#include "tests/outside/zornal/sections.h"

namespace {

using namespace zornal_test;

TEST(ZornalDegenerate, OddSectionsGiveFiniteResults) {
  struct Case {
    std::string name;
    std::vector<WLine> lines;
  };
  const Case cases[] = {
      {"zero-length line", {Plate(1, 1, 1, 1, 2)}},
      {"zero-length line beside a plate", {Plate(0, 0, 0, 10, 1), Plate(0, 10, 0, 10, 1)}},
      {"same line twice", {Plate(0, 0, 10, 0, 1), Plate(0, 0, 10, 0, 1)}},
      {"line folding back", {Plate(0, 0, 10, 0, 1), Plate(10, 0, 2, 0, 1)}},
      {"very acute corner", {Plate(0, 0, 10, 0, 1), Plate(0, 0, 10, 0.01, 1)}},
      {"radius longer than the lines",
       {Rounded(Plate(0, 0, 1, 0, 0.2), 5, 5, 5, 5), Rounded(Plate(0, 0, 0, 1, 0.2), 5, 5, 5, 5)}},
      {"negative thickness", {Plate(0, 0, 10, 0, -1), Plate(10, 0, 10, 5, 1)}},
      {"thickness changing sign", {Plate(0, 0, 10, 0, -1, 1), Plate(10, 0, 10, 5, 1)}},
      {"star of six",
       {Plate(0, 0, 5, 0, 1), Plate(0, 0, -5, 0, 1), Plate(0, 0, 0, 5, 1), Plate(0, 0, 0, -5, 1),
        Plate(0, 0, 3, 3, 1), Plate(0, 0, -3, -3, 1)}},
      {"crossing without a joint", {Plate(-5, 0, 5, 0, 1), Plate(0, -5, 0, 5, 1)}},
      {"huge and tiny", {Plate(0, 0, 1e6, 0, 1e-6), Plate(1e6, 0, 1e6, 1e-9, 1)}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const int profile = MakeProfile(c.lines);
    ASSERT_EQ(ZRN_PRO_Calculate(profile), 1);
    ZRN_GQS g;
    ASSERT_EQ(ZRN_PRO_GetResultGqs(profile, &g), 1);
    EXPECT_TRUE(g.status == ZRN_STATUS_VALID || g.status == ZRN_STATUS_NO_AREA ||
                g.status == ZRN_STATUS_NO_CENTRE || g.status == ZRN_STATUS_FILLET_TOO_LARGE);
    for (double v : {g.A, g.xS, g.yS, g.Ix, g.Iy, g.Ixy, g.I1, g.I2, g.alpha, g.xM, g.yM}) {
      EXPECT_TRUE(std::isfinite(v));
    }
    for (const ZRN_DRAWPOINT& p : Outline(profile)) {
      EXPECT_TRUE(std::isfinite(p.x) && std::isfinite(p.y));
    }
  }
}

// Lines whose coordinates are finite but whose moments are not: the status says so, and nothing
// infinite or undefined reaches a caller that reads the values or the outline anyway.
TEST(ZornalDegenerate, ValuesBeyondTheDoubleRangeAreAnError) {
  struct Case {
    std::string name;
    int kind;
    std::vector<WLine> lines;
    zornal::ShapeDims shape;
  };
  const Case cases[] = {
      {"a line of length 1e300", ZRN_KIND_WLINES, {Plate(0, 0, 1e300, 0, 1)}, {}},
      {"a tee at 1e200",
       ZRN_KIND_WLINES,
       {Plate(0, 0, 2e200, 0, 1), Plate(1e200, 0, 1e200, 1e200, 1)},
       {}},
      {"a plate 1e300 thick", ZRN_KIND_WLINES, {Plate(0, 0, 0, 1e300, 1e300)}, {}},
      {"a rolled I of 1e300", ZRN_KIND_ROLLED_I, {}, {.h = 1e300, .b = 1e300, .s = 1, .t = 1}},
      {"a tube of 1e300", ZRN_KIND_CIRC_HOLLOW, {}, {.t = 1, .D = 1e300}},
      // The rounded corners' arcs then turn about centres no number places.
      {"rounded corners of the largest thickness",
       ZRN_KIND_WLINES,
       {Rounded(Plate(0, 0, 10, 0, 1, 1.7976931348623157e308), 1, 2, 3, 4),
        Rounded(Plate(0, 0, 0, 10, 1), 1, 2, 3, 4)},
       {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    int profile = MakeProfile(c.lines);
    if (c.kind != ZRN_KIND_WLINES) {
      profile = ZRN_PRO_Create();
      ASSERT_TRUE(zornal::SetShapeForTest(profile, c.kind, c.shape));
    }
    ASSERT_EQ(ZRN_PRO_Calculate(profile), 1);
    ZRN_GQS g;
    ZRN_SQS q;
    ASSERT_EQ(ZRN_PRO_GetResultGqs(profile, &g), 1);
    ASSERT_EQ(ZRN_PRO_GetResultSqs(profile, &q), 1);
    EXPECT_EQ(g.status, ZRN_STATUS_NOT_FINITE);
    EXPECT_EQ(q.status, ZRN_STATUS_NOT_FINITE);
    EXPECT_EQ(g.kind, c.kind);
    for (double v : {g.A, g.xS, g.yS, g.Ix, g.Iy, g.Ixy, g.I1, g.I2, g.alpha, g.xM, g.yM})
      EXPECT_EQ(v, 0.0);
    EXPECT_TRUE(Outline(profile).empty());
  }
  // Large but representable sections keep their values.
  const int large = MakeProfile({Plate(0, 0, 1e50, 0, 1e49)});
  ZRN_GQS g;
  ASSERT_EQ(ZRN_PRO_GetResultGqs(large, &g), 1);
  EXPECT_EQ(g.status, ZRN_STATUS_VALID);
  EXPECT_NEAR(g.A, 1e99, 1e85);
}

}  // namespace
