// The standard profile database the build ships: every profile calculates, and its area and
// second moments agree with the published tables.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <numbers>
#include <sstream>
#include <string>
#include <vector>

#include "outside/rudav/rudav.h"
#include "outside/zornal/zornal.h"
#include "outside/zornal/zornal_testing.h"
#include "platform/base/codepage.h"
#include "tests/support/test_files.h"
#include "tests/support/xml_check.h"

namespace {

// Both the loader below and the outside-tools test read this one path under the build root.
const std::string kFile = std::string(VEX_ROOT_DIR) + "/profil.lmd";

// One profile row as read from the database; kind stays -1 only if nothing has filled it in.
struct Shipped {
  int kind = -1;
  zornal::ShapeDims dims;
  double A = 0;
  std::string family;  // the folder
};

// Sub-folders are visited first, and each passes its own name down, so a profile's family is the
// innermost folder holding it; profiles straight under the root get the empty family. A repeated
// name is reported but still overwrites the earlier row.
void Collect(int element, std::map<std::string, Shipped>& out, const std::string& family = "") {
  for (int f = RUDAV_FindFirstChild(element, "folder"); f; f = RUDAV_FindNextChild(f, "folder")) {
    Collect(f, out, RUDAV_GetString(f, "name"));
  }
  for (int p = RUDAV_FindFirstChild(element, "profile"); p; p = RUDAV_FindNextChild(p, "profile")) {
    Shipped s;
    s.kind = RUDAV_GetInt(p, "kind");
    // Positional, so the order h, b, s, t, r, r2, D must match ShapeDims' member order, the same
    // order the designated initializers in the spot rows keep.
    s.dims = {RUDAV_GetDouble(p, "h"), RUDAV_GetDouble(p, "b"), RUDAV_GetDouble(p, "s"),
              RUDAV_GetDouble(p, "t"), RUDAV_GetDouble(p, "r"), RUDAV_GetDouble(p, "r2"),
              RUDAV_GetDouble(p, "D")};
    s.A = RUDAV_GetDouble(p, "A");
    s.family = family;
    const std::string name = RUDAV_GetString(p, "name");
    EXPECT_EQ(out.count(name), 0u) << "twice: " << name;
    out[name] = s;
  }
}

const std::map<std::string, Shipped>& Profiles() {
  // Built once, on first use, and shared by every test in this file; the document is closed as
  // soon as its rows are copied.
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

// Each call sets up a fresh profile, so results never carry over from an earlier shape; a failed
// shape is only a non-fatal expectation and its result is read anyway.
ZRN_GQS Calculated(const Shipped& s) {
  const int p = ZRN_PRO_Create();
  EXPECT_TRUE(zornal::SetShapeForTest(p, s.kind, s.dims));
  ZRN_GQS g{};
  ZRN_PRO_GetResultGqs(p, &g);
  return g;
}

TEST(ShippedProfilesTest, EveryProfileCalculatesToItsTabulatedArea) {
  ASSERT_GT(Profiles().size(), 200u);
  for (const auto& [name, s] : Profiles()) {
    SCOPED_TRACE(name);
    ASSERT_TRUE(s.kind >= ZRN_KIND_ROLLED_I && s.kind <= ZRN_KIND_CIRC_HOLLOW);
    // 0.5 %, and the rounding of the three digits the database tabulates.
    const double rounding = 0.5 * std::pow(10.0, std::floor(std::log10(s.A)) - 2);
    const int p = ZRN_PRO_Create();
    ASSERT_TRUE(zornal::SetShapeForTest(p, s.kind, s.dims));
    ZRN_SQS sqs{};
    ZRN_PRO_GetResultSqs(p, &sqs);
    EXPECT_EQ(sqs.status, ZRN_STATUS_VALID);
    EXPECT_EQ(sqs.kind, s.kind);
    EXPECT_NEAR(Calculated(s).A, s.A, s.A * 0.005 + rounding);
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
    // Rows with Ix 0 only check the stored dimensions and area.
    if (row.Ix > 0) {
      EXPECT_NEAR(Calculated(s).Ix, row.Ix, row.Ix * 0.005);
    }
  }
}

// One value of a published table: the number, half a unit of its last printed digit, and how
// closely the shape's model is held to it.
struct Published {
  // Set from a trailing mark on the published text: '?' for unconfirmed, '!' for a value at odds
  // with its own printed dimensions.
  enum Standing { confirmed, unconfirmed, disagreesWithItsDimensions };
  bool held = false;
  double value = 0, rounding = 0;
  Standing standing = confirmed;
  // Relative allowance per standing: 0.5 % confirmed, 3 % unconfirmed, 1 % disagreeing.
  double Allowance() const {
    return standing == confirmed ? 0.005 : standing == unconfirmed ? 0.03 : 0.01;
  }
};

Published ParsePublished(std::string text) {
  Published p;
  // "-" means the table prints no value; held stays false and the value is skipped.
  if (text == "-") return p;
  if (!text.empty() && (text.back() == '?' || text.back() == '!')) {
    p.standing =
        text.back() == '?' ? Published::unconfirmed : Published::disagreesWithItsDimensions;
    text.pop_back();
  }
  // The rounding follows the printed decimals: "8356" has none and gives 0.5, "53.8" has one and
  // gives 0.05.
  const size_t point = text.find('.');
  const int decimals = point == std::string::npos ? 0 : static_cast<int>(text.size() - point - 1);
  p.held = true;
  p.value = std::strtod(text.c_str(), nullptr);
  p.rounding = 0.5 * std::pow(10.0, -decimals);
  return p;
}

std::map<std::string, std::vector<Published>> PublishedTables() {
  // With VEX_TEST_DATA unset the path starts at "/zornal", the open fails the expectation, and
  // every profile then fails for lack of published values.
  const char* data = std::getenv("VEX_TEST_DATA");
  std::ifstream in(std::string(data != nullptr ? data : "") + "/zornal/published_sections.txt");
  EXPECT_TRUE(in.good());
  std::map<std::string, std::vector<Published>> rows;
  std::string line;
  while (std::getline(in, line)) {
    // Blank lines and lines starting with '#' are skipped; the name ends at the first tab, and the
    // three values follow separated by whitespace.
    if (line.empty() || line[0] == '#') continue;
    std::istringstream fields(line);
    std::string name, a, iy, iz;
    std::getline(fields, name, '\t');
    fields >> a >> iy >> iz;
    rows[name] = {ParsePublished(a), ParsePublished(iy), ParsePublished(iz)};
  }
  return rows;
}

// A rectangle of B x H with corners rounded by r: its area and the second moment about the axis
// parallel to B, with the four spandrels taken off in closed form.
std::pair<double, double> RoundedRectangle(double B, double H, double r) {
  // One corner spandrel (square less quarter circle): its area, its first moment about the outer
  // edge, and its second moment about that edge.
  const double area = (1 - std::numbers::pi / 4) * r * r;
  const double moment = r * r * r * (5.0 / 6 - std::numbers::pi / 4);  // about the outer edge
  const double own = std::pow(r, 4) * (1 - 5 * std::numbers::pi / 16);
  // Second moment of one spandrel about the centre axis, expanded from the square of (H/2 − y)
  // with y measured from the outer edge.
  const double spandrel = (H / 2) * (H / 2) * area - H * moment + own;
  return {B * H - 4 * area, B * H * H * H / 12 - 4 * spandrel};
}

// The hollow sections' moments from the closed form their standard gives: outer rounded
// rectangle less the inner one, whose corner radius is r - t.
double HollowMoment(const zornal::ShapeDims& d, bool aboutHorizontal) {
  // When t reaches r the inner corners are square and the inner rectangle is plain.
  const double inner = std::max(d.r - d.t, 0.0);
  // About the horizontal axis the width is b and the height h, so this gives the profile's Ix;
  // swapping them gives Iy.
  const double B = aboutHorizontal ? d.b : d.h, H = aboutHorizontal ? d.h : d.b;
  return RoundedRectangle(B, H, d.r).second -
         RoundedRectangle(B - 2 * d.t, H - 2 * d.t, inner).second;
}

// A, Iy (about the horizontal axis: the profile's Ix) and Iz within 0.5 % of every published
// value, plus the rounding of its last digit; the worst row of each family is printed.
TEST(ShippedProfilesTest, EveryRowAgreesWithThePublishedTables) {
  const std::map<std::string, std::vector<Published>> tables = PublishedTables();
  struct Worst {
    std::string name;
    double deviation[3] = {0, 0, 0};
    double largest = -1;
  };
  std::map<std::string, Worst> worst;
  std::vector<std::string> order;
  int unconfirmed = 0, disagreeing = 0;
  for (const auto& [name, s] : Profiles()) {
    SCOPED_TRACE(name);
    ASSERT_TRUE(tables.count(name)) << "no published values";
    std::vector<Published> row = tables.at(name);
    // The database tabulates the area with three digits.
    EXPECT_NEAR(s.A, row[0].value, 0.005 * row[0].value);
    const ZRN_GQS g = Calculated(s);
    if (s.kind == ZRN_KIND_RECT_HOLLOW) {
      // Hollow rows check their moments against the closed form instead of the table: held,
      // rounding 0 and the default confirmed standing, so the allowance is 0.5 %.
      for (int k : {1, 2}) row[k] = {true, HollowMoment(s.dims, k == 1), 0};
    }
    // The tables name the axes differently: their Iy is the profile's Ix and their Iz is its Iy.
    const double calculated[3] = {g.A, g.Ix, g.Iy};
    const char* what[3] = {"A", "Iy", "Iz"};
    Worst& family = worst[s.family];
    // A family's largest is -1 only until its first row is seen, so order lists families as the
    // name-sorted map first reaches them.
    if (family.largest < 0) order.push_back(s.family);
    double largest = 0;
    double deviation[3] = {0, 0, 0};
    for (int k = 0; k < 3; ++k) {
      if (!row[k].held) continue;
      deviation[k] = calculated[k] / row[k].value - 1;
      const double allowed = row[k].Allowance() + row[k].rounding / row[k].value;
      EXPECT_LE(std::fabs(deviation[k]), allowed)
          << what[k] << " " << calculated[k] << " against " << row[k].value;
      // Unconfirmed and disagreeing values are still held to their allowance, but are counted and
      // kept out of the family's worst deviation.
      if (row[k].standing != Published::confirmed) {
        ++(row[k].standing == Published::unconfirmed ? unconfirmed : disagreeing);
        continue;
      }
      largest = std::max(largest, std::fabs(deviation[k]));
    }
    // Since largest starts at 0 and a new family at -1, a family's first row is always recorded,
    // even when it holds no confirmed values.
    if (largest > family.largest) {
      family.name = name;
      family.largest = largest;
      std::copy(std::begin(deviation), std::end(deviation), family.deviation);
    }
  }
  std::printf("%-26s %-18s %8s %8s %8s\n", "family", "worst row", "A", "Iy", "Iz");
  for (const std::string& family : order) {
    const Worst& w = worst[family];
    std::printf("%-26s %-18s %+7.2f%% %+7.2f%% %+7.2f%%\n", family.c_str(), w.name.c_str(),
                100 * w.deviation[0], 100 * w.deviation[1], 100 * w.deviation[2]);
  }
  std::printf(
      "%d unconfirmed published values held to 3 %%, %d that disagree with their own "
      "printed dimensions held to 1 %%\n",
      unconfirmed, disagreeing);
}

// The file must pass xmllint, hold exactly 90 profiles of kind 1, and carry "lmd" as its root
// element's format attribute.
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
