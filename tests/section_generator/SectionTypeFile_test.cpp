// Reading section definition files into type records, and writing rows and plates back.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "outside/rudav/rudav.h"
#include "section_generator/Tovrinerator.h"
#include "tests/support/temp_env.h"

namespace {

using CTV = Tovrinerator::CTV;
using CPlate = Tovrinerator::CPlate;
using CVariable = Tovrinerator::CVariable;

// When VEX_TEST_DATA is unset the path starts at "/section_generator/", so the open in SetUp fails
// and the fixture stops at its assertion.
std::string DataFile(const std::string& name) {
  const char* data = std::getenv("VEX_TEST_DATA");
  return std::string(data != nullptr ? data : "") + "/section_generator/" + name;
}

// Each test gets its own record read from rich.tvr. The document is closed before the test body
// runs, so every expected value comes from what ReadDefinition stored in the record.
class RichFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    const int doc = RUDAV_OpenDoc(PathFromLinux(DataFile("rich.tvr")));
    // A handle of 0 means the open failed; asserting here keeps ReadDefinition from running on no
    // document.
    ASSERT_NE(doc, 0);
    m_record.ReadDefinition(RUDAV_GetRootElement(doc));
    RUDAV_CloseDoc(doc);
  }
  CTV& record() { return m_record; }

 private:
  CTV m_record;
};

TEST_F(RichFixture, RootAttributes) {
  EXPECT_EQ(record().protoTypeID, 42);
  EXPECT_EQ(record().progMask, 5);
  // The non-ASCII name checks that umlauts come through reading unchanged.
  EXPECT_STREQ(record().name, "Prüfträger");
  EXPECT_STREQ(record().bmpName, "pruef.bmp");
}

// Chapter headers and parameters share one list in file order, and a header carries a description
// only. An enum row's index follows its default: 1.6 gives 2 here, and 2.5 gives 3 in the
// write-back test.
TEST_F(RichFixture, ChaptersAndRowsInFileOrder) {
  struct Row {
    const char* desc;
    int bIsChapter;
    const char* type;
    const char* name;
    const char* unit;
    const char* calcFromSection;
    double defaultValue;
    int enumIndex;
  };
  const Row rows[] = {
      {"Aus Datenbank", 1, "", "", "", "", 0, 0},
      {"Höhe", 0, "double", "h", "mm", "P1_y2-P1_y1", 30, 0},
      // A header row inside a chapter reads its description and nothing else.
      {"Unterkapitel", 1, "", "", "", "", 0, 0},
      {"Lage", 0, "enum", "Lage", "oben|unten|mitte", "2", 1.6, 2},
      {"Hinweis", 0, "text", "info", "", "7", 7, 0},
      {"Ohne Datenbank", 1, "", "", "", "", 0, 0},
      {"Dicke", 0, "double", "t", "cm", "P1_d1", 2, 0},
      {"", 0, "", "", "", "", 0, 0},
  };
  // The size is asserted first so rows[i] stays in range for every variable read.
  ASSERT_EQ(record().variables.GetSize(), static_cast<int>(std::size(rows)));
  for (int i = 0; i < record().variables.GetSize(); ++i) {
    SCOPED_TRACE(i);
    CVariable& v = record().variables[i];
    EXPECT_STREQ(v.desc, rows[i].desc);
    EXPECT_EQ(v.bIsChapter, rows[i].bIsChapter);
    EXPECT_STREQ(v.type, rows[i].type);
    EXPECT_STREQ(v.name, rows[i].name);
    EXPECT_STREQ(v.unit, rows[i].unit);
    EXPECT_STREQ(v.calcFromSection, rows[i].calcFromSection);
    EXPECT_EQ(v.defaultValue, rows[i].defaultValue);
    // Right after reading, each value holds its default as a number, for headers too, where it is
    // 0.
    EXPECT_EQ(v.value.GetValue(), rows[i].defaultValue);
    EXPECT_TRUE(v.value.m_bIsNumber);
    EXPECT_EQ(v.enumIndex, rows[i].enumIndex);
  }
}

// Chapter 0 offers a database pick: assignVariables and assignFormulas pair up by index, so h
// takes db_H and t takes db_s*2.
TEST_F(RichFixture, DatabaseChapters) {
  CVariable& picked = record().variables[0];
  EXPECT_EQ(picked.bDatabase, 2);
  EXPECT_EQ(picked.validID, 3);
  ASSERT_EQ(picked.assignVariables.GetSize(), 2);
  ASSERT_EQ(picked.assignFormulas.GetSize(), 2);
  EXPECT_STREQ(picked.assignVariables[0], "h");
  EXPECT_STREQ(picked.assignFormulas[0], "db_H");
  EXPECT_STREQ(picked.assignVariables[1], "t");
  EXPECT_STREQ(picked.assignFormulas[1], "db_s*2");

  // bDatabase without a "database" child offers no pick.
  CVariable& plain = record().variables[5];
  // Chapter 5 reads as no pick at all: no flag, no valid identifier, no assignments.
  EXPECT_EQ(plain.bDatabase, 0);
  EXPECT_EQ(plain.validID, 0);
  EXPECT_EQ(plain.assignVariables.GetSize(), 0);
}

// Plates come first in the list, then excenter elements. Plate numbers 1, 0 and 255 are kept as
// read. Every formula slot holds its text, an empty slot reads as "", and no slot is evaluated
// while reading, so all values stay 0.
TEST_F(RichFixture, PlatesThenExcenterElementsAndOnlyByteSizedNumbers) {
  struct Expected {
    const char* desc;
    int iNr;
    int bIsExcenter;
    const char* formulas[CPlate::kValueCount];
  };
  const Expected plates[] = {
      {"Steg", 1, 0, {"0", "0", "0", "h", "t", "t/2", "0", "0", "0", "0", "t>0"}},
      {"", 0, 0, {"", "", "", "", "", "", "", "", "", "", ""}},
      {"letzte Platte", 255, 0, {"5", "", "", "", "", "", "", "", "", "", ""}},
      // The element name orders; only the attribute makes an excenter line.
      {"Exzenter ohne Kennung", 9, 0, {"0", "0", "1", "1", "t", "t", "1", "2", "3", "4", "1"}},
      {"Schwerachse", 4, 1, {"0", "h/2", "10", "h/2", "", "", "", "", "", "", ""}},
  };
  ASSERT_EQ(record().plates.GetSize(), static_cast<int>(std::size(plates)));
  for (int i = 0; i < record().plates.GetSize(); ++i) {
    SCOPED_TRACE(i);
    CPlate& plate = record().plates[i];
    EXPECT_STREQ(plate.desc, plates[i].desc);
    EXPECT_EQ(plate.iNr, plates[i].iNr);
    EXPECT_EQ(plate.bIsExcenter, plates[i].bIsExcenter);
    for (int k = 0; k < CPlate::kValueCount; ++k) {
      // Each formula mismatch is reported with the name of its slot.
      EXPECT_STREQ(plate.formulas[k], plates[i].formulas[k]) << CPlate::kValueNames[k];
      EXPECT_EQ(plate.values[k].GetValue(), 0.0);
    }
  }
}

// x0 keeps its formula as text, while y0 reads as the number 0. Exactly two dimension chains are
// read.
TEST_F(RichFixture, OnlyTheFirstDimensioningCounts) {
  EXPECT_FALSE(record().x0.m_bIsNumber);
  EXPECT_STREQ(record().x0.m_strText, "P1_x1-P1_d1/2");
  EXPECT_TRUE(record().y0.m_bIsNumber);
  EXPECT_EQ(record().y0.GetValue(), 0.0);
  ASSERT_EQ(record().dims.GetSize(), 2);

  Tovrinerator::CDim& chain = record().dims[0];
  EXPECT_STREQ(chain.name, "Höhen");
  EXPECT_EQ(chain.orientation, 3);
  EXPECT_TRUE(chain.exist.m_bIsNumber);
  EXPECT_EQ(chain.exist.GetValue(), 1.0);
  // v2 is missing, so v3 is never reached.
  ASSERT_EQ(chain.v.GetSize(), 2);
  // Positions and their include flags stay paired, so a chain's two arrays always have the same
  // length.
  ASSERT_EQ(chain.e.GetSize(), 2);
  for (int k = 0; k < 2; ++k) EXPECT_FALSE(chain.v[k].m_bIsNumber) << k;
  EXPECT_STREQ(chain.v[0].m_strText, "0");
  EXPECT_STREQ(chain.v[1].m_strText, "h");
  EXPECT_FALSE(chain.e[0].m_bIsNumber);
  EXPECT_STREQ(chain.e[0].m_strText, "t>0");
  // A missing e includes its position.
  EXPECT_TRUE(chain.e[1].m_bIsNumber);
  EXPECT_EQ(chain.e[1].GetValue(), 1.0);

  // A dimensioning with no attributes gives an empty name, orientation 0 and no positions.
  Tovrinerator::CDim& bare = record().dims[1];
  EXPECT_STREQ(bare.name, "");
  EXPECT_EQ(bare.orientation, 0);
  EXPECT_EQ(bare.v.GetSize(), 0);
  EXPECT_EQ(bare.e.GetSize(), 0);
}

// With root handle 0, ReadDefinition reads nothing, so protoTypeID and progMask keep their initial
// -1 and the list stays empty.
TEST(SectionTypeFile, NoRootKeepsTheInitialIdentifierAndMask) {
  CTV record;
  record.ReadDefinition(0);
  EXPECT_EQ(record.protoTypeID, -1);
  EXPECT_EQ(record.progMask, -1);
  EXPECT_EQ(record.variables.GetSize(), 0);
}

// TempEnvTest supplies root(), the scratch folder the document is written to.
class WriteBackTest : public TempEnvTest {};

// The header's name is set but reads back as "", so a chapter row writes only its flag and
// description. The enum's index is not set before writing; it reads back as 3, derived from the
// default 2.5.
TEST_F(WriteBackTest, RowsAndPlatesReadBackAsWritten) {
  const CString path = PathFromLinux(root() + "/written.tvr");
  const int doc = RUDAV_CreateDoc(path);
  ASSERT_NE(doc, 0);
  const int rootElement = RUDAV_GetRootElement(doc);

  CVariable parameter;
  parameter.type = "enum";
  parameter.desc = "Ausführung";
  parameter.name = "Art";
  parameter.unit = "a|b|c";
  parameter.calcFromSection = "P2_x1>0";
  parameter.defaultValue = 2.5;
  CVariable header;
  header.bIsChapter = 1;
  header.desc = "Kapitel";
  header.name = "nicht geschrieben";
  CPlate plate;
  plate.desc = "Gurt";
  plate.iNr = 17;
  plate.bIsExcenter = 1;
  // Every slot gets a distinct formula, "a0*2" through the last index, so a slot written to the
  // wrong place shows up by name.
  for (int k = 0; k < CPlate::kValueCount; ++k) plate.formulas[k].Format("a%d*2", k);

  parameter.WriteVariable(RUDAV_AddChildElement(rootElement, "var"));
  header.WriteVariable(RUDAV_AddChildElement(rootElement, "var"));
  plate.WritePlate(RUDAV_AddChildElement(rootElement, "plate"));
  // RUDAV_SaveDoc returns nonzero on success. Closing the document after saving lets the reread
  // open the file fresh.
  ASSERT_NE(RUDAV_SaveDoc(doc), 0);
  RUDAV_CloseDoc(doc);

  const int reread = RUDAV_OpenDoc(path);
  ASSERT_NE(reread, 0);
  const int first = RUDAV_FindFirstChild(RUDAV_GetRootElement(reread), "var");
  CVariable parameterBack, headerBack;
  parameterBack.ReadVariable(first);
  // The header is the second "var" child, so this depends on the write order above.
  headerBack.ReadVariable(RUDAV_FindNextChild(first, "var"));
  CPlate plateBack;
  plateBack.ReadPlate(RUDAV_FindFirstChild(RUDAV_GetRootElement(reread), "plate"));
  RUDAV_CloseDoc(reread);

  EXPECT_STREQ(parameterBack.type, "enum");
  EXPECT_STREQ(parameterBack.desc, "Ausführung");
  EXPECT_STREQ(parameterBack.name, "Art");
  EXPECT_STREQ(parameterBack.unit, "a|b|c");
  EXPECT_STREQ(parameterBack.calcFromSection, "P2_x1>0");
  EXPECT_EQ(parameterBack.defaultValue, 2.5);
  EXPECT_EQ(parameterBack.enumIndex, 3);
  EXPECT_EQ(headerBack.bIsChapter, 1);
  EXPECT_STREQ(headerBack.desc, "Kapitel");
  EXPECT_STREQ(headerBack.name, "");
  EXPECT_STREQ(plateBack.desc, "Gurt");
  EXPECT_EQ(plateBack.iNr, 17);
  EXPECT_EQ(plateBack.bIsExcenter, 1);
  for (int k = 0; k < CPlate::kValueCount; ++k)
    EXPECT_STREQ(plateBack.formulas[k], plate.formulas[k]) << CPlate::kValueNames[k];
}

}  // namespace
