// The section generator's exports against fixture section types in a temporary root folder:
// type lists, creating and changing sections, reading them back, and which profiles count as
// sections of a type.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <set>
#include <string>
#include <vector>

#include "outside/zornal/zornal.h"
#include "section_generator/Tovrin.h"
#include "section_generator/TovrinModule.h"
#include "tests/section_generator/WallLines.h"
#include "tests/support/message_box_recorder.h"
#include "tests/support/temp_env.h"
#include "tests/support/test_files.h"

namespace {

// Plate 1 carries the four radii under their own names, plate 2 exists by the parameter e, plate
// 3 is an excenter line with bIsExcenter 2 that still has thickness and radius formulas. The
// parameters a11 to ed only read the plates back.
const char kProbeType[] = R"(<?xml version="1.0" encoding="windows-1252"?>
<sectionType protoTypeID="100" progMask="1" name="Prüfkörper">
  <input>
    <chapter desc="Maße">
      <var type="double" name="h" desc="Höhe" unit="cm" default="10" calcFromSection="P1_y2-P1_y1"/>
      <var type="double" name="H" desc="Breite" unit="cm" default="4" calcFromSection="P3_x2-P3_x1"/>
      <var type="double" name="e" desc="Flansch" unit="" default="1" calcFromSection="P2_bExist"/>
      <var type="enum" name="k" desc="Art" unit="a|b|c|d" default="1" calcFromSection="P3_y1-P1_y1"/>
    </chapter>
    <chapter desc="Zurückgelesen">
      <var type="double" name="a11" desc="r11" unit="cm" default="0" calcFromSection="P1_r11"/>
      <var type="double" name="a12" desc="r12" unit="cm" default="0" calcFromSection="P1_r12"/>
      <var type="double" name="a21" desc="r21" unit="cm" default="0" calcFromSection="P1_r21"/>
      <var type="double" name="a22" desc="r22" unit="cm" default="0" calcFromSection="P1_r22"/>
      <var type="double" name="ed" desc="Exzenter" unit="cm" default="0" calcFromSection="P3_d1+P3_d2+P3_r11+P3_r12+P3_r21+P3_r22"/>
    </chapter>
  </input>
  <section>
    <plate iNr="1" desc="Steg" bIsExcenter="0" x1="0" y1="0" x2="0" y2="h" d1="1" d2="1"
           r11="1" r12="2" r21="3" r22="4" bExist="1"/>
    <plate iNr="2" desc="Flansch" bIsExcenter="0" x1="0" y1="h" x2="H" y2="h" d1="1" d2="1"
           r11="0" r12="0" r21="0" r22="0" bExist="e"/>
    <excenter iNr="3" desc="Achse" bIsExcenter="2" x1="0" y1="k" x2="H" y2="k" d1="5" d2="5"
              r11="1" r12="1" r21="1" r22="1" bExist="1"/>
  </section>
</sectionType>
)";

// One plate of height h; the defaults tell the types apart.
std::string SimpleType(int id, int mask, double h) {
  // Builds a type file with a single plate whose height is h. std::to_string turns a default of 7
  // into "7.000000", which the file reads as the number 7.
  return "<?xml version=\"1.0\" encoding=\"windows-1252\"?>\n<sectionType protoTypeID=\"" +
         std::to_string(id) + "\" progMask=\"" + std::to_string(mask) +
         "\" name=\"Blech\">\n<input><chapter desc=\"Maße\">\n"
         "<var type=\"double\" name=\"h\" desc=\"Höhe\" unit=\"cm\" default=\"" +
         std::to_string(h) +
         "\" calcFromSection=\"P1_y2-P1_y1\"/>\n</chapter></input>\n<section>\n"
         "<plate iNr=\"1\" desc=\"Blech\" x1=\"0\" y1=\"0\" x2=\"0\" y2=\"h\" d1=\"1\" d2=\"1\""
         " r11=\"0\" r12=\"0\" r21=\"0\" r22=\"0\" bExist=\"1\"/>\n</section>\n</sectionType>\n";
}

using Line = WallLineRecord;

// Returns the first line carrying the given parameter, or null if there is none, which is why the
// callers ASSERT before using the pointer.
const Line* FindLine(const std::vector<Line>& lines, int param) {
  for (const Line& line : lines) {
    if (line.param == param) return &line;
  }
  return nullptr;
}

// A kind-0 profile with one line per parameter, as a host could make it by hand.
int ProfileWithParams(const std::vector<int>& params) {
  // Creates a wall-line profile with one line for each parameter: line i gets x2 = 1 + i and both
  // thicknesses 0.5, and is tagged with params[i], with its own index passed twice.
  const int profile = ZRN_PRO_Create();
  EXPECT_EQ(ZRN_PRO_Init(profile, ZRN_KIND_WLINES), 1);
  for (size_t i = 0; i < params.size(); ++i) {
    WLine line{};
    line.x2 = 1.0 + static_cast<double>(i);
    line.d1 = line.d2 = 0.5;
    EXPECT_EQ(ZRN_PRO_AddWLine(profile, line), 1);
    const int index = static_cast<int>(i);
    EXPECT_EQ(ZRN_PRO_SetWLineParam(profile, index, index, params[i]), 1);
  }
  return profile;
}

// Fixture with three type files in the temporary root. Exit is called before the root is set, so
// the generator forgets any folder it read for an earlier test. TearDown exits again and clears
// the root with nullptr, so later tests do not see this folder.
class TovrinExports : public TempEnvTest {
 protected:
  void SetUp() override {
    Write("pruef.tvr", kProbeType);
    Write("blech2.tvr", SimpleType(101, 2, 7));
    Write("blech3.tvr", SimpleType(102, 3, 9));
    Tovrin_Exit();
    TovrinSetRootFolderForTest(PathFromLinux(root()));
  }
  void TearDown() override {
    Tovrin_Exit();
    TovrinSetRootFolderForTest(nullptr);
  }

  void Write(const std::string& name, const std::string& text) {
    WriteBytes(root() + "/cf/tvr/" + name, text);
  }

  // The current parameter values of the profile's type, by name.
  static double Value(int profile, const char* name) {
    int type = -1;
    int count = 0;
    EXPECT_EQ(Tovrin_GetValues(profile, &type, &count, nullptr, nullptr), 1);
    std::vector<const char*> names(count);
    std::vector<double> values(count);
    EXPECT_EQ(Tovrin_GetValues(profile, &type, &count, names.data(), values.data()), 1);
    for (int i = 0; i < count; ++i) {
      if (std::strcmp(names[i], name) == 0) return values[i];
    }
    ADD_FAILURE() << "no parameter " << name;
    return 0;
  }

  // Passes the names and values as parallel arrays. When the lists are empty the count is 0,
  // whatever data() gives for an empty vector.
  static int Create(int type, std::vector<const char*> names = {},
                    std::vector<double> values = {}) {
    return Tovrin_CreateSection(type, static_cast<int>(names.size()), names.data(), values.data());
  }

  MessageBoxRecorder m_boxes;
};

TEST_F(TovrinExports, InitCountsTheTypesOfTheFolder) {
  // Each of the three files counts as one type, and reading them shows no message box.
  EXPECT_EQ(Tovrin_Init(), 3);
  EXPECT_EQ(m_boxes.count(), 0u);
}

TEST_F(TovrinExports, TypeIdsByProgramMask) {
  struct Case {
    int mask;
    std::set<int> ids;
  };
  // The masks select by shared bits: type 100 has mask 1, 101 has 2 and 102 has 3. So mask 1 gives
  // 100 and 102, mask 2 gives 101 and 102, mask 4 gives none and -1 gives all three.
  const Case cases[] = {
      {0, {}},         {-1, {100, 101, 102}}, {1, {100, 102}},
      {2, {101, 102}}, {3, {100, 101, 102}},  {4, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.mask);
    const int count = Tovrin_GetNumOfSectionTypeIDs(c.mask);
    EXPECT_EQ(count, static_cast<int>(c.ids.size()));
    // One slot more than asked for, to see that nothing is written past the count.
    std::vector<int> ids(count + 1, -77);
    Tovrin_GetSectionTypeIDs(c.mask, ids.data());
    EXPECT_EQ(ids.back(), -77);
    EXPECT_EQ(std::set<int>(ids.begin(), ids.end() - 1), c.ids);
  }
  // With a null array the call must return without writing anything; the test passes if it does
  // not crash.
  Tovrin_GetSectionTypeIDs(-1, nullptr);
}

TEST_F(TovrinExports, CreateSectionTakesHostValuesByExactName) {
  struct Case {
    const char* what;
    std::vector<const char*> names;
    std::vector<double> values;
    double h, H, k;
  };
  // The enum k has four choices, a to d, so a value is rounded to the nearest index and kept
  // within 0 to 3: 2.5 gives 3, 2.4 gives 2, 7 gives 3, and -2 or NaN give 0.
  const Case cases[] = {
      {"defaults", {}, {}, 10, 4, 1},
      {"upper case sets only H", {"H"}, {8}, 10, 8, 1},
      {"lower case sets only h", {"h"}, {12}, 12, 4, 1},
      {"unknown names are ignored", {"x", "hh", "h"}, {1, 2, 6}, 6, 4, 1},
      {"enum 2.5 rounds up", {"k"}, {2.5}, 10, 4, 3},
      {"enum 2.4 rounds down", {"k"}, {2.4}, 10, 4, 2},
      {"the last of two values wins", {"h", "h"}, {3, 5}, 5, 4, 1},
      // A choice beyond the list would build a section no choice describes.
      {"enum 7 is the last of four choices", {"k"}, {7}, 10, 4, 3},
      {"a negative enum is the first choice", {"k"}, {-2}, 10, 4, 0},
      {"an enum that is no number is the first choice", {"k"}, {std::nan("")}, 10, 4, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const int profile = Create(100, c.names, c.values);
    ASSERT_GT(profile, 0);
    EXPECT_EQ(Tovrin_GetType(profile), 100);
    EXPECT_DOUBLE_EQ(Value(profile, "h"), c.h);
    EXPECT_DOUBLE_EQ(Value(profile, "H"), c.H);
    EXPECT_DOUBLE_EQ(Value(profile, "k"), c.k);
    // The geometry follows the values: the web is h long, the excenter line lies at k.
    const std::vector<Line> lines = WallLines(profile);
    // A line's parameter is the type times 256 plus the plate number, so 100 * 256 + 1 is plate 1
    // of type 100.
    const Line* web = FindLine(lines, 100 * 256 + 1);
    const Line* axis = FindLine(lines, 100 * 256 + 3);
    ASSERT_NE(web, nullptr);
    ASSERT_NE(axis, nullptr);
    EXPECT_NEAR(web->record.y2 - web->record.y1, c.h, 1e-12);
    // The web starts at y1 = 0 and the excenter line lies at y = k, so the difference between them
    // gives back k.
    EXPECT_NEAR(axis->record.y1 - web->record.y1, c.k, 1e-12);
  }
}

TEST_F(TovrinExports, CreateSectionOfAnUnregisteredTypeGivesNoProfile) {
  EXPECT_EQ(Create(99), -1);
  EXPECT_EQ(Create(-1), -1);
}

TEST_F(TovrinExports, PlateIsBuiltOnlyWhenItsExistenceIsOne) {
  const struct {
    double e;
    bool built;
  } cases[] = {{1.0, true},     {0.99995, true}, {1.00005, true},
               {0.9998, false}, {1.0002, false}, {0.0, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.e);
    const int profile = Create(100, {"e"}, {c.e});
    const std::vector<Line> lines = WallLines(profile);
    EXPECT_EQ(FindLine(lines, 100 * 256 + 2) != nullptr, c.built);
    EXPECT_EQ(lines.size(), c.built ? 3u : 2u);
  }
}

TEST_F(TovrinExports, PlateTheProfileRefusesLeavesTheOtherLinesAsTheyAre) {
  // A width that is not a number makes the flange and the excenter line unbuildable.
  const int profile = Create(100, {"H"}, {std::nan("")});
  ASSERT_GT(profile, 0);
  const std::vector<Line> lines = WallLines(profile);
  // Only the web, plate 1, remains, still labelled with its plate description.
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(lines[0].param, 100 * 256 + 1);
  EXPECT_EQ(lines[0].group, "Steg");
}

TEST_F(TovrinExports, RadiiGoToTheirOwnFieldsAndComeBackByName) {
  const int profile = Create(100);
  const std::vector<Line> lines = WallLines(profile);
  const Line* web = FindLine(lines, 100 * 256 + 1);
  ASSERT_NE(web, nullptr);
  // The record keeps r11, r21, r12, r22 at offsets 56, 64, 72, 80.
  double radii[4];
  std::memcpy(radii, reinterpret_cast<const unsigned char*>(&web->record) + 56, sizeof(radii));
  EXPECT_EQ(radii[0], 1.0);
  EXPECT_EQ(radii[1], 3.0);
  EXPECT_EQ(radii[2], 2.0);
  EXPECT_EQ(radii[3], 4.0);

  // A change with no values reads the parameters back from the geometry. a11 to a22 come from
  // P1_r11 to P1_r22 and give 1, 2, 3, 4, even though the record stores them in another order.
  ASSERT_EQ(Tovrin_ChangeSection(profile, 100, 0, nullptr, nullptr), 1);
  EXPECT_EQ(Value(profile, "a11"), 1.0);
  EXPECT_EQ(Value(profile, "a12"), 2.0);
  EXPECT_EQ(Value(profile, "a21"), 3.0);
  EXPECT_EQ(Value(profile, "a22"), 4.0);
}

TEST_F(TovrinExports, ExcenterLineHasNoThicknessOrRadiiEitherWay) {
  const int profile = Create(100, {"H"}, {6});
  const std::vector<Line> lines = WallLines(profile);
  const Line* axis = FindLine(lines, 100 * 256 + 3);
  ASSERT_NE(axis, nullptr);
  // The thicknesses 5 and the radii 1 of the excenter formulas are all written as 0.
  EXPECT_EQ(axis->record.excenter, 1);
  EXPECT_EQ(axis->group, "Achse");
  for (double v : {axis->record.d1, axis->record.d2, axis->record.r11, axis->record.r21,
                   axis->record.r12, axis->record.r22}) {
    EXPECT_EQ(v, 0.0);
  }

  // bIsExcenter 2 is written as the flag 1, and the line survives a rebuild.
  ASSERT_EQ(Tovrin_ChangeSection(profile, 100, 0, nullptr, nullptr), 1);
  const std::vector<Line> rebuilt = WallLines(profile);
  ASSERT_NE(FindLine(rebuilt, 100 * 256 + 3), nullptr);
  EXPECT_DOUBLE_EQ(Value(profile, "H"), 6.0);
  // ed adds up the excenter line's thicknesses and radii, so a result of 0 shows that reading back
  // also finds none.
  EXPECT_EQ(Value(profile, "ed"), 0.0);

  // A host's excenter line that carries a thickness anyway reads back with none.
  const int foreign = ZRN_PRO_Create();
  ASSERT_EQ(ZRN_PRO_Init(foreign, ZRN_KIND_WLINES), 1);
  for (size_t i = 0; i < rebuilt.size(); ++i) {
    WLine record = rebuilt[i].record;
    if (record.excenter != 0) record.d1 = record.d2 = record.r11 = record.r22 = 2.5;
    ASSERT_EQ(ZRN_PRO_AddWLine(foreign, record), 1);
    ZRN_PRO_SetWLineParam(foreign, static_cast<int>(i), static_cast<int>(i), rebuilt[i].param);
  }
  ASSERT_EQ(Tovrin_ChangeSection(foreign, 100, 0, nullptr, nullptr), 1);
  EXPECT_EQ(Value(foreign, "ed"), 0.0);
}

// A profile has a type only if every line carries a parameter of the same registered type. Plate
// numbers 1 and 7 both count for type 100; no lines, a parameter of 0, another kind of profile or
// handle 0 all give -1.
TEST_F(TovrinExports, TypeOfAProfileNeedsEveryLineOfOneRegisteredType) {
  const int kindOne = ZRN_PRO_Create();
  ASSERT_EQ(ZRN_PRO_Init(kindOne, ZRN_KIND_ROLLED_I), 1);
  const struct {
    const char* what;
    int profile;
    int type;
  } cases[] = {
      {"no lines", ProfileWithParams({}), -1},
      {"one type, any plate numbers", ProfileWithParams({100 * 256 + 1, 100 * 256 + 7}), 100},
      {"lines of two types", ProfileWithParams({100 * 256 + 1, 101 * 256 + 1}), -1},
      {"an unregistered type", ProfileWithParams({99 * 256 + 1}), -1},
      {"a line without parameter", ProfileWithParams({0}), -1},
      {"kind 1", kindOne, -1},
      {"an unknown handle", 0, -1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(Tovrin_GetType(c.profile), c.type);
  }
}

TEST_F(TovrinExports, ChangeSectionLeavesWhatIsNoSectionAlone) {
  const int section = Create(100, {"h"}, {20});
  const int kindOne = ZRN_PRO_Create();
  ASSERT_EQ(ZRN_PRO_Init(kindOne, ZRN_KIND_ROLLED_I), 1);
  const char* names[] = {"h"};
  const double values[] = {50};
  // Neither a profile of another kind nor an unknown handle is touched, and both calls return 0.
  EXPECT_EQ(Tovrin_ChangeSection(kindOne, 100, 1, names, values), 0);
  EXPECT_EQ(Tovrin_ChangeSection(987654, 100, 1, names, values), 0);
  EXPECT_EQ(ZRN_PRO_GetType(kindOne), ZRN_KIND_ROLLED_I);
  // The type record still holds the values of the last real operation.
  EXPECT_DOUBLE_EQ(Value(section, "h"), 20.0);

  const std::vector<Line> before = WallLines(section);
  // Type 99 is not registered: the call returns 0, and the profile keeps both its lines and its
  // type.
  EXPECT_EQ(Tovrin_ChangeSection(section, 99, 1, names, values), 0);
  EXPECT_EQ(WallLines(section).size(), before.size());
  EXPECT_EQ(Tovrin_GetType(section), 100);
}

TEST_F(TovrinExports, ChangeSectionToAnotherTypeStartsFromItsDefaults) {
  const int profile = Create(101, {"h"}, {30});
  EXPECT_DOUBLE_EQ(Value(profile, "h"), 30.0);
  ASSERT_EQ(Tovrin_ChangeSection(profile, 102, 0, nullptr, nullptr), 1);
  EXPECT_EQ(Tovrin_GetType(profile), 102);
  EXPECT_DOUBLE_EQ(Value(profile, "h"), 9.0);
  // Back to the first type: the profile is no longer of it, so its defaults again.
  ASSERT_EQ(Tovrin_ChangeSection(profile, 101, 0, nullptr, nullptr), 1);
  EXPECT_DOUBLE_EQ(Value(profile, "h"), 7.0);
  // Of its own type it keeps its parameters and takes the host's.
  const char* names[] = {"h"};
  const double values[] = {11};
  // A change with host values to the profile's own type takes the 11. A later change with no
  // values reads it back from the geometry and keeps it.
  ASSERT_EQ(Tovrin_ChangeSection(profile, 101, 1, names, values), 1);
  ASSERT_EQ(Tovrin_ChangeSection(profile, 101, 0, nullptr, nullptr), 1);
  EXPECT_DOUBLE_EQ(Value(profile, "h"), 11.0);
}

TEST_F(TovrinExports, GetValuesFillsNoMoreThanTheCount) {
  const int profile = Create(100, {"h", "H"}, {12, 5});
  int type = -5;
  int count = -5;
  ASSERT_EQ(Tovrin_GetValues(profile, &type, &count, nullptr, nullptr), 1);
  EXPECT_EQ(type, 100);
  // The count is 9: four parameters in the first chapter and five in the second.
  EXPECT_EQ(count, 9);

  const char sentinel[] = "unberührt";
  std::vector<const char*> names(9, sentinel);
  std::vector<double> values(9, -12345.0);
  count = 2;
  // With count set to 2, only the first two parameters, h and H in chapter order, are written; the
  // sentinels beyond stay as they were.
  ASSERT_EQ(Tovrin_GetValues(profile, &type, &count, names.data(), values.data()), 1);
  EXPECT_EQ(count, 2);
  EXPECT_STREQ(names[0], "h");
  EXPECT_STREQ(names[1], "H");
  EXPECT_EQ(values[0], 12.0);
  EXPECT_EQ(values[1], 5.0);
  for (size_t i = 2; i < names.size(); ++i) {
    EXPECT_EQ(names[i], sentinel);
    EXPECT_EQ(values[i], -12345.0);
  }
}

TEST_F(TovrinExports, GetValuesOfNoSectionGivesNoType) {
  const int kindOne = ZRN_PRO_Create();
  ASSERT_EQ(ZRN_PRO_Init(kindOne, ZRN_KIND_ROLLED_I), 1);
  for (int profile : {ProfileWithParams({99 * 256 + 1}), kindOne, 0}) {
    SCOPED_TRACE(profile);
    int type = 42;
    int count = 42;
    // A profile that is no section returns 0 and sets the type to -1, but leaves the count as it
    // was.
    EXPECT_EQ(Tovrin_GetValues(profile, &type, &count, nullptr, nullptr), 0);
    EXPECT_EQ(type, -1);
    EXPECT_EQ(count, 42);
  }
}

TEST_F(TovrinExports, NamesStayValidUntilExit) {
  const int profile = Create(101);
  int type = -1;
  int count = 1;
  const char* name = nullptr;
  double value = 0;
  ASSERT_EQ(Tovrin_GetValues(profile, &type, &count, &name, &value), 1);
  Create(100);
  Create(102);
  Tovrin_ChangeSection(profile, 101, 0, nullptr, nullptr);
  // The name pointer stays valid through later creates and changes, because the names live until
  // Exit.
  EXPECT_STREQ(name, "h");
}

TEST_F(TovrinExports, ExitAndTheNextCallReadTheFolderAgain) {
  const int profile = ProfileWithParams({103 * 256 + 1});
  EXPECT_EQ(Tovrin_GetType(profile), -1);
  Write("blech4.tvr", SimpleType(103, 1, 4));
  // The generator lives on: the new file is not seen yet.
  EXPECT_EQ(Tovrin_GetType(profile), -1);
  Tovrin_Exit();
  Tovrin_Exit();
  EXPECT_EQ(Tovrin_GetType(profile), 103);
  EXPECT_EQ(Tovrin_Init(), 4);
}

TEST_F(TovrinExports, NoControlGetsNoDrawing) {
  const int section = Create(100, {"h"}, {15});
  // With no control, or 0 given to print, there is nothing to draw on, and both calls return 0.
  EXPECT_EQ(Tovrin_DrawSection(section, nullptr, 1.0), 0);
  EXPECT_EQ(Tovrin_PrintSection(section, 0), 0);
}

}  // namespace
