/*
 * Checks three vector3 routines: IfZeroUse swaps in a fallback only for a vector that is near zero
 * in every component, Dot sums in double so float cancellation loses nothing, and Cross gives x ×
 * y = z.
 */
#include "graph3d/vector3.h"

#include <gtest/gtest.h>

// A single component of 1e-6 or -2e-7 keeps the vector as it is; components of 1e-8 or zero let
// the fallback replace all three.
TEST(Vector3, IfZeroUseReplacesOnlyComponentsBelowTheThreshold) {
  struct Case {
    vector3 v;
    bool replaced;
  } cases[] = {
      {vector3(1e-6f, 0.0f, 0.0f), false},
      {vector3(1e-8f, -1e-8f, 0.0f), true},
      {vector3(0.0f, 0.0f, 0.0f), true},
      {vector3(0.0f, 0.0f, -2e-7f), false},
  };
  const vector3 fallback(1.0f, 0.0f, 0.0f);
  for (const Case& c : cases) {
    vector3 v = c.v;
    v.IfZeroUse(fallback);
    const vector3& expected = c.replaced ? fallback : c.v;
    EXPECT_EQ(v.x, expected.x) << c.v;
    EXPECT_EQ(v.y, expected.y) << c.v;
    EXPECT_EQ(v.z, expected.z) << c.v;
  }
}

TEST(Vector3, DotSumsInDoublePrecision) {
  // In float, 1e8 + 1 - 1e8 loses the 1.
  vector3 a(1e4f, 1.0f, -1e4f), b(1e4f, 1.0f, 1e4f);
  // Exact equality holds because 1e8 + 1 - 1e8 summed in double is exactly 1.
  EXPECT_EQ(Dot(a, b), 1.0);
}

TEST(Vector3, CrossFollowsTheRightHandRule) {
  vector3 c = Cross(vector3(1, 0, 0), vector3(0, 1, 0));
  EXPECT_EQ(c.x, 0.0f);
  EXPECT_EQ(c.y, 0.0f);
  EXPECT_EQ(c.z, 1.0f);
}
