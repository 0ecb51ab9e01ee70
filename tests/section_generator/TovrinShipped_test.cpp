// Every section type the build lays out, through the exports as a host uses them: created from
// its defaults and from scaled values, recognised, read back, and rebuilt unchanged.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <string>
#include <vector>

#include "outside/zornal/zornal.h"
#include "section_generator/Tovrin.h"
#include "section_generator/TovrinModule.h"
#include "tests/section_generator/WallLines.h"
#include "tests/support/message_box_recorder.h"

namespace {

using CVariable = Tovrinerator::CVariable;

using Line = WallLineRecord;

// Queries twice: the first call with null arrays only fills count, the second fills buffers of
// that size, and both must return 1. The names become map keys, so a repeated name would keep only
// its last value.
std::map<std::string, double> Values(int profile) {
  int type = -1;
  int count = 0;
  EXPECT_EQ(Tovrin_GetValues(profile, &type, &count, nullptr, nullptr), 1);
  std::vector<const char*> names(static_cast<size_t>(count));
  std::vector<double> values(static_cast<size_t>(count));
  EXPECT_EQ(Tovrin_GetValues(profile, &type, &count, names.data(), values.data()), 1);
  std::map<std::string, double> result;
  for (int i = 0; i < count; ++i) result[names[i]] = values[i];
  return result;
}

// Comparing sizes first makes an extra or missing parameter fail as well. The tolerance is
// relative with a floor of one, e.g. 45 allows 4.5e-8 and 0.2 allows 1e-9.
void ExpectValues(const std::map<std::string, double>& actual,
                  const std::map<std::string, double>& expected) {
  ASSERT_EQ(actual.size(), expected.size());
  for (const auto& [name, value] : expected) {
    ASSERT_TRUE(actual.count(name)) << name;
    EXPECT_NEAR(actual.at(name), value, 1e-9 * std::max(1.0, std::fabs(value))) << name;
  }
}

class TovrinShipped : public ::testing::Test {
 protected:
  // Tovrin_Exit runs before the root folder is set, and again before the override is cleared with
  // nullptr in TearDownTestSuite.
  static void SetUpTestSuite() {
    Tovrin_Exit();
    TovrinSetRootFolderForTest(PathFromLinux(VEX_ROOT_DIR));
  }
  static void TearDownTestSuite() {
    Tovrin_Exit();
    TovrinSetRootFolderForTest(nullptr);
  }

  // Passes -1 to both calls and sorts the result, so the types are always visited in ascending
  // order.
  static std::vector<int> Ids() {
    std::vector<int> ids(static_cast<size_t>(Tovrin_GetNumOfSectionTypeIDs(-1)));
    Tovrin_GetSectionTypeIDs(-1, ids.data());
    std::sort(ids.begin(), ids.end());
    return ids;
  }

  // Defaults, or every length times 1.5 and every enum on its next choice.
  static std::map<std::string, double> Parameters(int id, bool scaled) {
    std::map<std::string, double> values;
    Tovrinerator::CTV* type = TovrinGenerator().FindType(id);
    for (int i = 0; i < type->variables.GetSize(); ++i) {
      const CVariable& v = type->variables[i];
      // Chapter entries are not parameters and are left out, so the map holds exactly what
      // Tovrin_CreateSection is given.
      if (v.bIsChapter != 0) continue;
      double value = v.defaultValue;
      if (v.type == "enum") {
        const std::string choices = v.unit.str();
        // The choice count is one more than the number of '|' separators, e.g. "a|b|c" gives 3; a
        // scaled index of 2 becomes 3, reaches the count and wraps to 0.
        const int count = static_cast<int>(std::count(choices.begin(), choices.end(), '|')) + 1;
        value = CVariable::EnumIndex(value) + (scaled ? 1 : 0);
        if (value >= count) value = 0;
      } else if (scaled) {
        // Every non-enum value is scaled, not only lengths, e.g. a default of 20 becomes 30.
        value *= 1.5;
      }
      values[v.name.str()] = value;
    }
    return values;
  }

  // Collects message boxes; the test ends by expecting none.
  MessageBoxRecorder m_boxes;
};

TEST_F(TovrinShipped, EveryTypeRoundTrips) {
  const std::vector<int> ids = Ids();
  // Exactly eight types are expected to be registered.
  EXPECT_EQ(ids.size(), 8u);
  for (int id : ids) {
    for (bool scaled : {false, true}) {
      SCOPED_TRACE(testing::Message() << "type " << id << (scaled ? " scaled" : " defaults"));
      const std::map<std::string, double> set = Parameters(id, scaled);
      std::vector<const char*> names;
      std::vector<double> values;
      // The name pointers point into the strings of set, which lives for the whole iteration and
      // so outlives the create call.
      for (const auto& [name, value] : set) {
        names.push_back(name.c_str());
        values.push_back(value);
      }
      const int profile =
          Tovrin_CreateSection(id, static_cast<int>(names.size()), names.data(), values.data());
      ASSERT_GT(profile, 0);
      EXPECT_EQ(Tovrin_GetType(profile), id);
      ExpectValues(Values(profile), set);

      const std::vector<Line> lines = WallLines(profile);
      ASSERT_FALSE(lines.empty());
      ZRN_GQS gqs{};
      ASSERT_EQ(ZRN_PRO_GetResultGqs(profile, &gqs), 1);
      EXPECT_GT(gqs.A, 0.0);
      // The centroid must be at the origin within 1e-9 of the largest line coordinate, e.g. 1.5e-8
      // for an extent of 15.
      EXPECT_LE(std::hypot(gqs.xS, gqs.yS), 1e-9 * Extent(lines));

      // Lines in plate order, each with its type and plate and the plate's description.
      Tovrinerator::CTV* type = TovrinGenerator().FindType(id);
      int plate = 0;
      for (const Line& line : lines) {
        // A line's parameter is id * 256 + the plate's iNr, e.g. 2818 for plate 2 of type 11. The
        // search only moves forward and passes each matched plate, so lines out of plate order, a
        // second line for one plate or an unknown parameter run off the end and fail the assertion
        // below.
        while (plate < type->plates.GetSize() && id * 256 + type->plates[plate].iNr != line.param) {
          ++plate;
        }
        ASSERT_LT(plate, type->plates.GetSize()) << "line parameter " << line.param;
        EXPECT_EQ(line.group, type->plates[plate].desc.str());
        EXPECT_EQ(line.record.excenter, type->plates[plate].bIsExcenter != 0 ? 1 : 0);
        ++plate;
      }

      // Read back, recompute and rebuild: the same section.
      ASSERT_EQ(Tovrin_ChangeSection(profile, id, 0, nullptr, nullptr), 1);
      ExpectValues(Values(profile), set);
      const std::vector<Line> rebuilt = WallLines(profile);
      ASSERT_EQ(rebuilt.size(), lines.size());
      // Scaled by the first build's extent with a floor of 1, so small sections still allow 1e-9.
      const double tolerance = 1e-9 * std::max(1.0, Extent(lines));
      for (size_t i = 0; i < lines.size(); ++i) {
        const WLine& a = lines[i].record;
        const WLine& b = rebuilt[i].record;
        EXPECT_EQ(rebuilt[i].param, lines[i].param);
        EXPECT_EQ(rebuilt[i].group, lines[i].group);
        EXPECT_EQ(b.excenter, a.excenter);
        // Both arrays list the fields in the same order, so k in the failure message names a
        // field: 0 is x1 and 9 is r22.
        const double before[] = {a.x1, a.y1, a.x2, a.y2, a.d1, a.d2, a.r11, a.r21, a.r12, a.r22};
        const double after[] = {b.x1, b.y1, b.x2, b.y2, b.d1, b.d2, b.r11, b.r21, b.r12, b.r22};
        for (size_t k = 0; k < std::size(before); ++k) {
          EXPECT_NEAR(after[k], before[k], tolerance) << "line " << i << " field " << k;
        }
      }
    }
  }
  // Checked once after all types and both passes, so a box from any creation or rebuild fails the
  // test.
  EXPECT_EQ(m_boxes.count(), 0u);
}

}  // namespace
