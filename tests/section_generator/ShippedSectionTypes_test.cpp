// The section types the build lays out in root/cf/tvr: readable by others, complete, and with
// formulas that give the parameters back from the geometry they make.
#include <dirent.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <memory>
#include <numbers>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "outside/zornal/zornal.h"
#include "section_generator/Tovrinerator.h"
#include "tests/support/message_box_recorder.h"
#include "tests/support/test_files.h"
#include "tests/support/xml_check.h"

namespace {

using CTV = Tovrinerator::CTV;
using CPlate = Tovrinerator::CPlate;
using CVariable = Tovrinerator::CVariable;

// Root folder of the build's layout; the definitions and their bitmaps lie in cf/tvr below it.
const std::string kRoot = VEX_ROOT_DIR;
const std::string kFolder = kRoot + "/cf/tvr";

// Collects names ending in ".tvr", sorted so the order does not depend on readdir. A missing
// folder gives an empty list, which the count check of 8 then catches.
std::vector<std::string> DefinitionFiles() {
  std::vector<std::string> files;
  if (DIR* dir = opendir(kFolder.c_str())) {
    while (dirent* entry = readdir(dir)) {
      const std::string name = entry->d_name;
      // Requiring more than 4 characters skips a file named just ".tvr".
      if (name.size() > 4 && name.substr(name.size() - 4) == ".tvr") files.push_back(name);
    }
    closedir(dir);
  }
  std::sort(files.begin(), files.end());
  return files;
}

// One generator is shared by every test in the suite. Tests change its type records in place, so
// each one sets the values it relies on before computing.
class ShippedTypes : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    // The recorder counts message boxes only while the generator loads; that count is kept in
    // s_boxes so a test can require it to be 0.
    MessageBoxRecorder boxes;
    s_generator = new Tovrinerator(PathFromLinux(kRoot));
    s_boxes = boxes.count();
  }
  static void TearDownTestSuite() {
    delete s_generator;
    s_generator = nullptr;
  }

  // The records come out in the map's iteration order, not sorted by identifier.
  static std::vector<CTV*> Types() {
    std::vector<CTV*> types;
    int id = 0;
    CTV* record = nullptr;
    for (POSITION position = s_generator->types.GetStartPosition(); position != nullptr;) {
      s_generator->types.GetNextAssoc(position, id, record);
      types.push_back(record);
    }
    return types;
  }

  static Tovrinerator* s_generator;
  static size_t s_boxes;
};

Tovrinerator* ShippedTypes::s_generator = nullptr;
size_t ShippedTypes::s_boxes = 0;

// Values of the parameters by name; enums by their index.
using Values = std::map<std::string, double>;

void SetDefaults(CTV& type) {
  for (int i = 0; i < type.variables.GetSize(); ++i) {
    CVariable& v = type.variables[i];
    v.value = v.defaultValue;
    // Enum rows keep an index as well as a value, derived from the default by EnumIndex.
    v.enumIndex = CVariable::EnumIndex(v.defaultValue);
  }
}

// Only names present in the map change; every other parameter keeps whatever an earlier step left
// in it.
void Set(CTV& type, const Values& values) {
  for (int i = 0; i < type.variables.GetSize(); ++i) {
    CVariable& v = type.variables[i];
    const auto found = values.find(v.name.str());
    if (found == values.end()) continue;
    v.value = found->second;
    v.enumIndex = CVariable::EnumIndex(found->second);
  }
}

// Every length of the defaults scaled, and each enum on its next choice.
Values Scaled(CTV& type, double factor) {
  Values values;
  for (int i = 0; i < type.variables.GetSize(); ++i) {
    CVariable& v = type.variables[i];
    if (v.bIsChapter != 0) continue;
    if (v.type == "enum") {
      const std::string choices = v.unit.str();
      // There is one more choice than there are '|' separators: "a|b|c" gives 3, so a default
      // index of 2 wraps to 0.
      const int count = static_cast<int>(std::count(choices.begin(), choices.end(), '|')) + 1;
      values[v.name.str()] = (CVariable::EnumIndex(v.defaultValue) + 1) % count;
    } else {
      // Non-enum parameters are scaled, so lengths grow by the factor; chapter rows were skipped
      // above.
      values[v.name.str()] = v.defaultValue * factor;
    }
  }
  return values;
}

// Every parameter must appear in expected, and a missing name stops the test. Enums are compared
// by index, the rest within 1e-9 relative with an absolute floor of 1e-9: wanting 300 allows 3e-7,
// wanting 0.2 allows 1e-9.
void ExpectParameters(CTV& type, const Values& expected) {
  for (int i = 0; i < type.variables.GetSize(); ++i) {
    CVariable& v = type.variables[i];
    if (v.bIsChapter != 0) continue;
    const std::string name = v.name.str();
    ASSERT_TRUE(expected.count(name)) << name;
    const double want = expected.at(name);
    if (v.type == "enum") {
      EXPECT_EQ(v.enumIndex, static_cast<int>(want)) << name;
    } else {
      EXPECT_NEAR(v.value.GetValue(), want, 1e-9 * std::max(1.0, std::fabs(want))) << name;
    }
  }
}

// Each formula evaluates without an unknown name or any other message.
void ExpectClean(CDouble& value, const std::string& what) {
  // GetValue evaluates the formula so the parser's warnings are filled. Plain numbers and values
  // without a parser have no warnings to check.
  value.GetValue();
  if (value.m_bIsNumber || value.m_pParser == nullptr) return;
  // On failure the message shows the formula text and the first warning.
  EXPECT_EQ(value.m_pParser->warnings.GetSize(), 0)
      << what << ": " << value.m_strText.str() << ": "
      << (value.m_pParser->warnings.GetSize() > 0 ? value.m_pParser->warnings[0].text.str() : "");
}

// A plate exists when its existence value is within 1e-4 of 1; 0 or any other value means absent.
bool Exists(CPlate& plate) {
  return std::fabs(plate.values[CPlate::kBExist].GetValue() - 1.0) < 1e-4;
}

TEST(ShippedFiles, AnotherXmlReaderAcceptsEveryDefinition) {
  const std::vector<std::string> files = DefinitionFiles();
  EXPECT_EQ(files.size(), 8u);
  // Each definition must also pass an independent XML reader, not only the project's own.
  for (const std::string& name : files) EXPECT_TRUE(XmllintAccepts(kFolder + "/" + name)) << name;
}

TEST_F(ShippedTypes, EightTypesWithPictograms) {
  // Loading all definitions must not have raised a single message box.
  EXPECT_EQ(s_boxes, 0u);
  std::set<int> ids;
  for (CTV* type : Types()) {
    SCOPED_TRACE(type->protoTypeID);
    ids.insert(type->protoTypeID);
    EXPECT_EQ(type->progMask, -1);
    EXPECT_FALSE(type->name.IsEmpty());
    const std::string bitmap = ReadBytes(kFolder + "/" + type->bmpName.str());
    // A BMP file has a 54-byte header, the 14-byte file header plus the 40-byte info header, so
    // anything shorter cannot hold a picture; byte 28 is the low byte of the bits-per-pixel field.
    ASSERT_GT(bitmap.size(), 54u) << type->bmpName.str();
    EXPECT_EQ(bitmap.substr(0, 2), "BM");
    EXPECT_EQ(static_cast<unsigned char>(bitmap[28]), 24);  // bits per pixel
  }
  EXPECT_EQ(ids, (std::set<int>{10, 11, 12, 13, 14, 15, 16, 17}));
}

TEST_F(ShippedTypes, PlateNumbersRunFromOneAndEveryFormulaEvaluates) {
  for (CTV* type : Types()) {
    SCOPED_TRACE(type->protoTypeID);
    SetDefaults(*type);
    // Plate values must be computed before their formulas can be checked for warnings.
    type->ComputeGeometry();
    for (int i = 0; i < type->plates.GetSize(); ++i) {
      CPlate& plate = type->plates[i];
      // Plates are numbered 1, 2, 3 and so on in list order.
      EXPECT_EQ(plate.iNr, i + 1);
      for (int k = 0; k < CPlate::kValueCount; ++k)
        ExpectClean(plate.values[k], CPlate::kValueNames[k]);
    }
    // ComputeFromSection runs before the read-back formulas are checked, and they are then
    // evaluated in its readBackParser.
    type->ComputeFromSection();
    for (int i = 0; i < type->variables.GetSize(); ++i) {
      CVariable& v = type->variables[i];
      if (v.bIsChapter != 0) continue;
      EXPECT_FALSE(v.calcFromSection.IsEmpty()) << v.name.str();
      // Assigning the text makes the value a formula that is evaluated in readBackParser.
      CDouble formula(0.0, &type->readBackParser);
      formula = v.calcFromSection;
      ExpectClean(formula, v.name.str());
    }
    ExpectClean(type->x0, "x0");
    ExpectClean(type->y0, "y0");
    // Chains are prepared before their existence, position and include formulas are checked.
    type->PrepareDimensions();
    for (int i = 0; i < type->dims.GetSize(); ++i) {
      Tovrinerator::CDim& dim = type->dims[i];
      ExpectClean(dim.exist, dim.name.str());
      for (int k = 0; k < dim.v.GetSize(); ++k) {
        ExpectClean(dim.v[k], dim.name.str());
        ExpectClean(dim.e[k], dim.name.str());
      }
    }
  }
}

// The trigonometric functions follow the user's angle unit, so a section's geometry must not
// depend on them; and every parameter must be a name the evaluator reads as one.
TEST_F(ShippedTypes, NamesAndFormulasThatMeanTheSameEverywhere) {
  const std::regex name("[A-Za-z][A-Za-z0-9_]*");
  // Matches sin, cos, tan and cot and their arc forms, called with "(", when no letter or
  // underscore comes before them: "2*sin(" matches, "xsin(" does not.
  const std::regex angles("(^|[^A-Za-z_])a?(sin|cos|tan|cot)\\(");
  for (CTV* type : Types()) {
    SCOPED_TRACE(type->protoTypeID);
    std::vector<std::string> formulas = {type->x0.m_strText.str(), type->y0.m_strText.str()};
    for (int i = 0; i < type->variables.GetSize(); ++i) {
      CVariable& v = type->variables[i];
      if (v.bIsChapter != 0) continue;
      EXPECT_TRUE(std::regex_match(v.name.str(), name)) << v.name.str();
      formulas.push_back(v.calcFromSection.str());
    }
    for (int i = 0; i < type->plates.GetSize(); ++i) {
      for (const CString& formula : type->plates[i].formulas) formulas.push_back(formula.str());
    }
    for (const std::string& formula : formulas)
      EXPECT_FALSE(std::regex_search(formula, angles)) << formula;
  }
}

// Two rounds per type: the defaults as read, then every length scaled by 1.5 and each enum on its
// next choice. Each round computes the geometry, reads the parameters back from it, and expects
// the values it started from.
TEST_F(ShippedTypes, GeometryGivesTheParametersBack) {
  for (CTV* type : Types()) {
    SCOPED_TRACE(type->protoTypeID);
    SetDefaults(*type);
    const Values enlarged = Scaled(*type, 1.5);
    Values asRead;
    for (int i = 0; i < type->variables.GetSize(); ++i) {
      CVariable& v = type->variables[i];
      // Enums enter the map by index, since Set turns a map value into an index through EnumIndex.
      if (v.bIsChapter == 0) asRead[v.name.str()] = v.type == "enum" ? v.enumIndex : v.defaultValue;
    }
    for (const Values* values : {static_cast<const Values*>(&asRead), &enlarged}) {
      Set(*type, *values);
      type->ComputeGeometry();
      type->ComputeFromSection();
      ExpectParameters(*type, *values);
    }
  }
}

// Building a profile moves its centroid to the origin, so reading back must not depend on where
// the plates lie.
TEST_F(ShippedTypes, ReadBackIgnoresWhereTheSectionLies) {
  // Only the endpoint coordinates move, by -123.25 in x and 47.5 in y; thicknesses and the other
  // slots get a shift of 0.
  for (CTV* type : Types()) {
    SCOPED_TRACE(type->protoTypeID);
    const Values values = Scaled(*type, 1.5);
    Set(*type, values);
    type->ComputeGeometry();
    for (int i = 0; i < type->plates.GetSize(); ++i) {
      CPlate& plate = type->plates[i];
      for (int k = 0; k < CPlate::kValueCount; ++k) {
        const double shift = k == CPlate::kX1 || k == CPlate::kX2   ? -123.25
                             : k == CPlate::kY1 || k == CPlate::kY2 ? 47.5
                                                                    : 0.0;
        // Assigning a double replaces each slot's formula with a plain number, so the shifted
        // values survive until read-back.
        plate.values[k] = plate.values[k].GetValue() + shift;
      }
    }
    type->ComputeFromSection();
    ExpectParameters(*type, values);
  }
}

// With ue at 0, the box type must have exactly 4 existing plates. Plates 4 to 7 then get stale X2
// values, and ue must still read back as exactly 0.
TEST_F(ShippedTypes, AbsentOptionalPlatesReadBackAsZero) {
  CTV* box = s_generator->FindType(16);
  ASSERT_NE(box, nullptr);
  SetDefaults(*box);
  Set(*box, {{"ue", 0.0}});
  box->ComputeGeometry();
  int existing = 0;
  for (int i = 0; i < box->plates.GetSize(); ++i) existing += Exists(box->plates[i]) ? 1 : 0;
  EXPECT_EQ(existing, 4);
  // What a profile without overhangs leaves in the plates: nothing, and stale coordinates.
  for (int i = 4; i < 8; ++i) box->plates[i].values[CPlate::kX2] = 1000.0 + i;
  box->ComputeFromSection();
  for (int i = 0; i < box->variables.GetSize(); ++i) {
    if (box->variables[i].name == "ue") {
      EXPECT_EQ(box->variables[i].value.GetValue(), 0.0);
    }
  }
}

// The rectangle is the edit dialog's fallback type.
TEST_F(ShippedTypes, RectangleReadsBack) {
  CTV* rectangle = s_generator->FindType(10);
  ASSERT_NE(rectangle, nullptr);
  EXPECT_STREQ(rectangle->name, "Rechteck");
  Set(*rectangle, {{"h", 55.0}, {"b", 12.5}});
  rectangle->ComputeGeometry();
  CPlate& plate = rectangle->plates[0];
  // Exact comparison: 55 and 12.5 pass into the plate values without arithmetic that could round
  // them.
  EXPECT_EQ(plate.values[CPlate::kY2].GetValue() - plate.values[CPlate::kY1].GetValue(), 55.0);
  EXPECT_EQ(plate.values[CPlate::kD1].GetValue(), 12.5);
  rectangle->ComputeFromSection();
  ExpectParameters(*rectangle, {{"h", 55.0}, {"b", 12.5}});
}

// ---------------------------------------------------------------------------------------------
// Engineering content: areas and extents of the sections the plates make.

struct Box {
  // The box starts inverted so the first edge point sets both bounds; with no plates it stays
  // inverted.
  double minX = 1e300, minY = 1e300, maxX = -1e300, maxY = -1e300;
};

// The extent of the plates' strips, each as wide as its thickness about its line.
Box PlateExtent(CTV& type) {
  Box box;
  for (int i = 0; i < type.plates.GetSize(); ++i) {
    CPlate& p = type.plates[i];
    // Absent plates and excenter lines add no material, so they add nothing to the extent.
    if (!Exists(p) || p.bIsExcenter) continue;
    const double x1 = p.values[CPlate::kX1].GetValue(), y1 = p.values[CPlate::kY1].GetValue();
    const double x2 = p.values[CPlate::kX2].GetValue(), y2 = p.values[CPlate::kY2].GetValue();
    const double length = std::hypot(x2 - x1, y2 - y1);
    // A unit normal to the plate's line, used to offset each end by half its thickness.
    const double nx = -(y2 - y1) / length, ny = (x2 - x1) / length;
    // From (0,0) to (10,0) with both thicknesses 2, the normal is (0,1), so y spans -1 to 1 and x
    // spans 0 to 10.
    for (auto [x, y, d] : {std::tuple{x1, y1, p.values[CPlate::kD1].GetValue()},
                           std::tuple{x2, y2, p.values[CPlate::kD2].GetValue()}}) {
      for (double side : {-0.5, 0.5}) {
        box.minX = std::min(box.minX, x + side * d * nx);
        box.maxX = std::max(box.maxX, x + side * d * nx);
        box.minY = std::min(box.minY, y + side * d * ny);
        box.maxY = std::max(box.maxY, y + side * d * ny);
      }
    }
  }
  return box;
}

// The included positions of every drawn chain of one orientation, shifted by the origin.
std::pair<double, double> ChainExtent(CTV& type, int orientation, double origin) {
  // Only chains of the asked orientation whose existence value is 1 count. Each needs at least 2
  // strictly increasing positions. With no such chain, (1e300, -1e300) comes back.
  double low = 1e300, high = -1e300;
  for (int i = 0; i < type.dims.GetSize(); ++i) {
    Tovrinerator::CDim& dim = type.dims[i];
    if (dim.orientation != orientation || std::fabs(dim.exist.GetValue() - 1.0) >= 1e-4) continue;
    CArray<double> values;
    int decimals = 0;
    Tovrinerator::GetDimensionValues(dim.v, dim.e, values, decimals);
    EXPECT_GE(values.GetSize(), 2) << dim.name.str();
    for (int k = 0; k < values.GetSize(); ++k) {
      low = std::min(low, origin + values[k]);
      high = std::max(high, origin + values[k]);
      if (k > 0) {
        EXPECT_GT(values[k], values[k - 1]) << dim.name.str();
      }
    }
  }
  return {low, high};
}

TEST_F(ShippedTypes, DimensionChainsSpanTheSection) {
  for (CTV* type : Types()) {
    // Each type is checked both without and with overhangs; types without a parameter named "ue"
    // ignore the setting.
    for (double ue : {0.0, 5.0}) {
      SCOPED_TRACE(::testing::Message() << type->protoTypeID << " ue " << ue);
      SetDefaults(*type);
      Set(*type, {{"ue", ue}});
      type->ComputeGeometry();
      const Box box = PlateExtent(*type);
      type->ComputeFromSection();
      type->PrepareDimensions();
      // Orientation 0 chains measure x from x0, orientation 3 chains measure y from y0.
      const auto [left, right] = ChainExtent(*type, 0, type->x0.GetValue());
      const auto [bottom, top] = ChainExtent(*type, 3, type->y0.GetValue());
      // The polygon of the tube reaches a little beyond its true diameter.
      const double tolerance = type->protoTypeID == 17 ? 0.01 * (box.maxX - box.minX) : 1e-9;
      EXPECT_NEAR(left, box.minX, tolerance);
      EXPECT_NEAR(right, box.maxX, tolerance);
      EXPECT_NEAR(bottom, box.minY, tolerance);
      EXPECT_NEAR(top, box.maxY, tolerance);
    }
  }
}

// The section values of the built plates (without their fillets) against the textbook formulas
// of the solid section: where plates overlap at a joint, the material counts once.
TEST_F(ShippedTypes, SectionValuesOfTheDefaults) {
  using P = const Values&;
  struct Case {
    int id;
    double (*area)(P);
  };
  const Case cases[] = {
      {10, [](P p) { return p.at("h") * p.at("b"); }},
      {11, [](P p) { return 2 * p.at("b") * p.at("t") + (p.at("h") - 2 * p.at("t")) * p.at("s"); }},
      {12, [](P p) { return p.at("b") * p.at("t") + (p.at("h") - p.at("t")) * p.at("s"); }},
      {13, [](P p) { return p.at("t") * (p.at("h") + p.at("b") - p.at("t")); }},
      {14, [](P p) { return 2 * p.at("b") * p.at("t") + (p.at("h") - 2 * p.at("t")) * p.at("s"); }},
      {15, [](P p) { return 2 * p.at("b") * p.at("t") + (p.at("h") - 2 * p.at("t")) * p.at("s"); }},
      {16,
       [](P p) {
         // The flanges widen by the overhang on both sides, to b+2ue, and the two webs span the
         // height between the flanges.
         return 2 * (p.at("b") + 2 * p.at("ue")) * p.at("t") +
                2 * (p.at("h") - 2 * p.at("t")) * p.at("s");
       }},
      {17,
       [](P p) {
         const double d = p.at("D"), di = d - 2 * p.at("t");
         // The area of the annulus between the outer diameter D and the inner diameter D-2t.
         return std::numbers::pi / 4 * (d * d - di * di);
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.id);
    CTV* type = s_generator->FindType(c.id);
    ASSERT_NE(type, nullptr);
    SetDefaults(*type);
    // Factor 1 keeps the default lengths. The enum entries in this map move to their next choice,
    // but no area formula reads them, and the type itself keeps its defaults from SetDefaults.
    const Values values = Scaled(*type, 1.0);
    type->ComputeGeometry();
    const int profile = ZRN_PRO_Create();
    // The profile is built from wall lines, one per existing plate, each with its end coordinates
    // and the thickness at each end.
    ASSERT_EQ(ZRN_PRO_Init(profile, ZRN_KIND_WLINES), 1);
    for (int i = 0; i < type->plates.GetSize(); ++i) {
      CPlate& p = type->plates[i];
      if (!Exists(p)) continue;
      WLine line{};
      line.x1 = p.values[CPlate::kX1].GetValue();
      line.y1 = p.values[CPlate::kY1].GetValue();
      line.x2 = p.values[CPlate::kX2].GetValue();
      line.y2 = p.values[CPlate::kY2].GetValue();
      line.d1 = p.values[CPlate::kD1].GetValue();
      line.d2 = p.values[CPlate::kD2].GetValue();
      ASSERT_EQ(ZRN_PRO_AddWLine(profile, line), 1);
    }
    ZRN_GQS gqs{};
    ASSERT_EQ(ZRN_PRO_GetResultGqs(profile, &gqs), 1);
    const double area = c.area(values);
    // The area must agree with the formula to within 1e-4 relative.
    EXPECT_NEAR(gqs.A, area, 1e-4 * area);
    if (c.id == 17) {
      // The polygon's strips carry their own small moments: it lies within 0.2 % of the tube's
      // exact second moment, between that and the thin-walled one.
      const double d = values.at("D"), di = d - 2 * values.at("t");
      // The exact second moment of the tube, pi/64*(D^4-di^4); by symmetry it applies about both
      // axes.
      const double second = std::numbers::pi / 64 * (std::pow(d, 4) - std::pow(di, 4));
      EXPECT_NEAR(gqs.Ix, second, 2e-3 * second);
      EXPECT_NEAR(gqs.Iy, second, 2e-3 * second);
    }
  }
}

}  // namespace
