// The standard profile database the build ships: every profile calculates, its area agrees with
// the tabulated one, and spot rows carry the tables' values.
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "outside/rudav/rudav.h"
#include "outside/zornal/zornal.h"
#include "outside/zornal/zornal_testing.h"
#include "platform/base/codepage.h"
#include "tests/support/test_files.h"
#include "tests/support/xml_check.h"

namespace {

const std::string kFile = std::string(VEX_ROOT_DIR) + "/profil.lmd";

struct Shipped {
  int kind = -1;
  zornal::ShapeDims dims;
  double A = 0;
};

void Collect(int element, std::map<std::string, Shipped>& out) {
  for (int f = RUDAV_FindFirstChild(element, "folder"); f; f = RUDAV_FindNextChild(f, "folder")) {
    Collect(f, out);
  }
  for (int p = RUDAV_FindFirstChild(element, "profile"); p; p = RUDAV_FindNextChild(p, "profile")) {
    Shipped s;
    s.kind = RUDAV_GetInt(p, "kind");
    s.dims = {RUDAV_GetDouble(p, "h"), RUDAV_GetDouble(p, "b"), RUDAV_GetDouble(p, "s"),
              RUDAV_GetDouble(p, "t"), RUDAV_GetDouble(p, "r"), RUDAV_GetDouble(p, "r2"),
              RUDAV_GetDouble(p, "D")};
    s.A = RUDAV_GetDouble(p, "A");
    const std::string name = RUDAV_GetString(p, "name");
    EXPECT_EQ(out.count(name), 0u) << "twice: " << name;
    out[name] = s;
  }
}

const std::map<std::string, Shipped>& Profiles() {
  static const std::map<std::string, Shipped> profiles = [] {
    std::map<std::string, Shipped> all;
    const int doc = RUDAV_OpenDoc(PathFromLinux(kFile));
    EXPECT_NE(doc, 0) << kFile;
    Collect(RUDAV_GetRootElement(doc), all);
    RUDAV_CloseDoc(doc);
    return all;
  }();
  return profiles;
}

ZRN_GQS Calculated(const Shipped& s) {
  const int p = ZRN_PRO_Create();
  EXPECT_TRUE(zornal::SetShapeForTest(p, s.kind, s.dims));
  ZRN_GQS g{};
  ZRN_PRO_GetResultGqs(p, &g);
  return g;
}

TEST(ShippedProfilesTest, EveryProfileCalculatesToItsTabulatedArea) {
  // Tapered flanges of channels and tees are taken as parallel, and tees lose their toe radii.
  const std::map<int, double> tolerance = {{1, 0.005}, {2, 0.03}, {3, 0.01},
                                           {4, 0.03},  {5, 0.01}, {6, 0.005}};
  ASSERT_GT(Profiles().size(), 200u);
  for (const auto& [name, s] : Profiles()) {
    SCOPED_TRACE(name);
    ASSERT_TRUE(tolerance.count(s.kind));
    const int p = ZRN_PRO_Create();
    ASSERT_TRUE(zornal::SetShapeForTest(p, s.kind, s.dims));
    ZRN_SQS sqs{};
    ZRN_PRO_GetResultSqs(p, &sqs);
    EXPECT_EQ(sqs.status, ZRN_STATUS_VALID);
    EXPECT_EQ(sqs.kind, s.kind);
    EXPECT_NEAR(Calculated(s).A, s.A, s.A * tolerance.at(s.kind));
  }
}

TEST(ShippedProfilesTest, SpotRowsCarryTheTablesValues) {
  const struct {
    const char* name;
    int kind;
    zornal::ShapeDims dims;
    double A, Ix;  // Ix 0: not checked
  } rows[] = {
      {"IPE 300", 1, {.h = 30, .b = 15, .s = 0.71, .t = 1.07, .r = 1.5}, 53.8, 8356},
      {"HEB 200", 1, {.h = 20, .b = 20, .s = 0.9, .t = 1.5, .r = 1.8}, 78.1, 5696},
      {"HEA 1000", 1, {.h = 99, .b = 30, .s = 1.65, .t = 3.1, .r = 3.0}, 347, 0},
      {"L 100x10", 3, {.h = 10, .b = 10, .t = 1.0, .r = 1.2, .r2 = 0.6}, 19.2, 0},
      {"CHS 168.3x10", 6, {.t = 1.0, .D = 16.83}, 49.7, 0},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    ASSERT_TRUE(Profiles().count(row.name));
    const Shipped& s = Profiles().at(row.name);
    EXPECT_EQ(s.kind, row.kind);
    EXPECT_DOUBLE_EQ(s.dims.h, row.dims.h);
    EXPECT_DOUBLE_EQ(s.dims.b, row.dims.b);
    EXPECT_DOUBLE_EQ(s.dims.s, row.dims.s);
    EXPECT_DOUBLE_EQ(s.dims.t, row.dims.t);
    EXPECT_DOUBLE_EQ(s.dims.r, row.dims.r);
    EXPECT_DOUBLE_EQ(s.dims.r2, row.dims.r2);
    EXPECT_DOUBLE_EQ(s.dims.D, row.dims.D);
    EXPECT_DOUBLE_EQ(s.A, row.A);
    if (row.Ix > 0) EXPECT_NEAR(Calculated(s).Ix, row.Ix, row.Ix * 0.005);
  }
}

TEST(ShippedProfilesTest, OutsideToolsReadTheFile) {
  EXPECT_TRUE(XmllintAccepts(kFile));
  const CommandResult kindOne =
      RunCommand({"xmlstarlet", "sel", "-t", "-v", "count(//profile[@kind='1'])", kFile});
  EXPECT_EQ(kindOne.exitCode, 0) << kindOne.output;
  EXPECT_EQ(kindOne.output, "90");
  const CommandResult format = RunCommand({"xmlstarlet", "sel", "-t", "-v", "/*/@format", kFile});
  EXPECT_EQ(format.output, "lmd");
}

}  // namespace
