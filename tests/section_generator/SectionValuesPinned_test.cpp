// The section values of every shipped type at its defaults, and of every type with a database
// chapter built from each profile of the standard database as the pick gives it, held against
// the values these sections had before overlapping plates were joined and fillets checked: a
// section that was valid then keeps its values to the last bit.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "common/VEXParser.h"
#include "outside/rudav/rudav.h"
#include "outside/zornal/zornal.h"
#include "outside/zornal/zornal_testing.h"
#include "section_generator/Tovrin.h"
#include "section_generator/TovrinModule.h"

namespace {

using CVariable = Tovrinerator::CVariable;

struct Row {
  std::string name;
  int kind = 0;
  zornal::ShapeDims dims;
};

void CollectRows(int element, std::vector<Row>& rows) {
  for (int f = RUDAV_FindFirstChild(element, "folder"); f; f = RUDAV_FindNextChild(f, "folder"))
    CollectRows(f, rows);
  for (int p = RUDAV_FindFirstChild(element, "profile"); p; p = RUDAV_FindNextChild(p, "profile")) {
    rows.push_back({RUDAV_GetString(p, "name"), RUDAV_GetInt(p, "kind"),
                    {RUDAV_GetDouble(p, "h"), RUDAV_GetDouble(p, "b"), RUDAV_GetDouble(p, "s"),
                     RUDAV_GetDouble(p, "t"), RUDAV_GetDouble(p, "r"), RUDAV_GetDouble(p, "r2"),
                     RUDAV_GetDouble(p, "D")}});
  }
}

// The variables a database chapter's assign formulas read, as the edit dialog defines them
// from a picked profile.
void DefinePicked(const Row& row, CVEXParser& parser) {
  const int profile = ZRN_PRO_Create();
  ASSERT_TRUE(zornal::SetShapeForTest(profile, row.kind, row.dims));
  ZRN_SQS sqs{};
  ZRN_PRO_GetResultSqs(profile, &sqs);
  double largest = 0.0, smallest = 1e4;
  for (int i = 0; i < ZRN_PRO_GetnTqe(profile, 0); ++i) {
    ZRN_TQE tqe{};
    ZRN_PRO_GetResultTqe(profile, 0, i, &tqe);
    for (double radius : {tqe.r11, tqe.r21, tqe.r12, tqe.r22}) {
      largest = std::max(largest, radius);
      if (radius > 1e-4 && radius < smallest) smallest = radius;
    }
  }
  parser.SetVariable("db_b", "", "cm", std::max(sqs.flange1Width, sqs.flange2Width));
  parser.SetVariable("db_t", "", "cm", std::max(sqs.flange1Thickness, sqs.flange2Thickness));
  parser.SetVariable("db_H", "", "cm", sqs.webHeight + sqs.flange1Thickness + sqs.flange2Thickness);
  parser.SetVariable("db_s", "", "cm", sqs.webThickness);
  parser.SetVariable("db_ir", "", "cm", largest);
  parser.SetVariable("db_ir_min", "", "cm", smallest);
}

// "type name status A xS yS Ix Iy Ixy I1 I2 alpha xM yM", every number in full.
std::string ValuesLine(int type, const std::string& name, const std::vector<std::string>& names,
                       const std::vector<double>& values) {
  std::vector<const char*> texts;
  for (const std::string& n : names) texts.push_back(n.c_str());
  const int profile = Tovrin_CreateSection(type, static_cast<int>(texts.size()), texts.data(),
                                           values.data());
  ZRN_GQS g{};
  ZRN_PRO_GetResultGqs(profile, &g);
  char line[512];
  std::snprintf(line, sizeof line,
                "%d\t%s\t%d %.17g %.17g %.17g %.17g %.17g %.17g %.17g %.17g %.17g %.17g %.17g",
                type, name.c_str(), g.status, g.A, g.xS, g.yS, g.Ix, g.Iy, g.Ixy, g.I1, g.I2,
                g.alpha, g.xM, g.yM);
  return line;
}

std::vector<std::string> CurrentLines() {
  std::vector<std::string> lines;
  std::vector<int> ids(static_cast<size_t>(Tovrin_GetNumOfSectionTypeIDs(-1)));
  Tovrin_GetSectionTypeIDs(-1, ids.data());
  std::sort(ids.begin(), ids.end());
  std::vector<Row> rows;
  const int doc = RUDAV_OpenDoc(PathFromLinux(std::string(VEX_ROOT_DIR) + "/profil.lmd"));
  EXPECT_NE(doc, 0);
  CollectRows(RUDAV_GetRootElement(doc), rows);
  RUDAV_CloseDoc(doc);
  EXPECT_GT(rows.size(), 100u);
  for (int id : ids) {
    lines.push_back(ValuesLine(id, "defaults", {}, {}));
    Tovrinerator::CTV* type = TovrinGenerator().FindType(id);
    for (int i = 0; i < type->variables.GetSize(); ++i) {
      const CVariable& chapter = type->variables[i];
      if (chapter.bIsChapter == 0 || chapter.bDatabase == 0) continue;
      for (const Row& row : rows) {
        if (row.kind != chapter.validID) continue;
        CVEXParser parser;
        DefinePicked(row, parser);
        std::vector<std::string> names;
        std::vector<double> values;
        for (INT_PTR k = 0; k < chapter.assignVariables.GetSize(); ++k) {
          double value = 0.0;
          EXPECT_TRUE(parser.Evaluate(chapter.assignFormulas[k], &value)) << row.name;
          names.push_back(chapter.assignVariables[k].str());
          values.push_back(value);
        }
        lines.push_back(ValuesLine(id, row.name, names, values));
      }
    }
  }
  return lines;
}

class SectionValuesPinned : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    Tovrin_Exit();
    TovrinSetRootFolderForTest(PathFromLinux(VEX_ROOT_DIR));
  }
  static void TearDownTestSuite() {
    Tovrin_Exit();
    TovrinSetRootFolderForTest(nullptr);
  }
};

TEST_F(SectionValuesPinned, ValidSectionsKeepTheirValuesToTheLastBit) {
  const char* data = std::getenv("VEX_TEST_DATA");
  const std::string path = std::string(data != nullptr ? data : "") + "/zornal/pinned_sections.txt";
  const std::vector<std::string> current = CurrentLines();
  // VEX_WRITE_PINNED=1 writes the table anew, for a change that means to move these values.
  if (std::getenv("VEX_WRITE_PINNED") != nullptr) {
    std::ofstream out(path);
    out << "# type, profile picked (or defaults), status A xS yS Ix Iy Ixy I1 I2 alpha xM yM\n";
    for (const std::string& line : current) out << line << "\n";
  }
  std::ifstream in(path);
  ASSERT_TRUE(in.good()) << path;
  std::vector<std::string> pinned;
  std::string line;
  while (std::getline(in, line)) {
    if (!line.empty() && line[0] != '#') pinned.push_back(line);
  }
  ASSERT_EQ(current.size(), pinned.size());
  for (size_t i = 0; i < current.size(); ++i) EXPECT_EQ(current[i], pinned[i]);
}

}  // namespace
