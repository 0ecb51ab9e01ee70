// Values between parameters, plates and dimension chains of a section type.
#include <gtest/gtest.h>

#include <vector>

#include "section_generator/Tovrinerator.h"

namespace {

using CTV = Tovrinerator::CTV;
using CPlate = Tovrinerator::CPlate;
using CVariable = Tovrinerator::CVariable;

// Default and current value both start at the given number, and the enum index comes from
// CVariable::EnumIndex of that same number, so an enum parameter's index follows the value passed
// in.
CVariable Parameter(const char* name, double value, const char* calcFromSection = "",
                    const char* type = "double", const char* unit = "cm") {
  CVariable variable;
  variable.type = type;
  variable.name = name;
  variable.desc = name;
  variable.unit = unit;
  variable.calcFromSection = calcFromSection;
  variable.defaultValue = value;
  variable.value = value;
  variable.enumIndex = CVariable::EnumIndex(value);
  return variable;
}

// A chapter carries only the flag and a description, and it gives the geometry parser no variable:
// one chapter and three parameters give five parser variables, the three parameters plus cd and
// ct.
CVariable Chapter(const char* desc) {
  CVariable chapter;
  chapter.bIsChapter = 1;
  chapter.desc = desc;
  return chapter;
}

// Formulas x1, y1, x2, y2, ... in value order; the rest stay empty.
CPlate Plate(int iNr, std::vector<const char*> formulas) {
  // With {"0", "0", "0", "H/2"}, only the fourth slot holds a formula, which the tests read back
  // as kY2.
  CPlate plate;
  plate.iNr = iNr;
  for (size_t k = 0; k < formulas.size(); ++k) plate.formulas[k] = formulas[k];
  return plate;
}

// Searches by name and returns the first variable that matches. A missing name records a non-fatal
// failure and hands back the first variable, so the test keeps running.
CVariable& Find(CTV& type, const char* name) {
  for (int i = 0; i < type.variables.GetSize(); ++i) {
    if (type.variables[i].name == name) return type.variables[i];
  }
  ADD_FAILURE() << "no variable " << name;
  return type.variables[0];
}

// Copies the parser's whole variable table through GetVariables and returns the value of the first
// entry with the given name, filling in its unit when asked. A missing name fails the test and
// yields 0.
double Variable(const CVEXParser& parser, const char* name, CString* unit = nullptr) {
  CStringArray names, descriptions, units;
  CArray<double> values;
  parser.GetVariables(names, descriptions, units, values);
  for (int i = 0; i < names.GetSize(); ++i) {
    if (names[i] != name) continue;
    if (unit != nullptr) *unit = units[i];
    return values[i];
  }
  ADD_FAILURE() << "no variable " << name;
  return 0;
}

// The return value of GetVariables is taken as the number of variables the parser holds.
int VariableCount(const CVEXParser& parser) {
  CStringArray names, descriptions, units;
  CArray<double> values;
  return parser.GetVariables(names, descriptions, units, values);
}

// A changed parameter reaches the plates only when ComputeGeometry runs again: H = 30 gives y2 =
// 15, and H = 50 then gives 25.
TEST(ComputeGeometry, PlateFormulasFollowTheParameters) {
  CTV type;
  type.variables.Add(Chapter("Abmessungen"));
  type.variables.Add(Parameter("H", 30));
  type.plates.Add(Plate(1, {"0", "0", "0", "H/2"}));
  type.ComputeGeometry();
  EXPECT_EQ(type.plates[0].values[CPlate::kY2].GetValue(), 15.0);

  Find(type, "H").value = 50.0;
  type.ComputeGeometry();
  EXPECT_EQ(type.plates[0].values[CPlate::kY2].GetValue(), 25.0);
}

// A plain literal keeps m_bIsNumber, while anything else stays a formula evaluated over the
// parameters and cd and ct. With t = 2, t>0 gives 1 and 2.5*t gives 5; once t is 0, t>0 gives 0.
TEST(ComputeGeometry, NumbersStayNumbersAndFormulasStayFormulas) {
  CTV type;
  type.variables.Add(Parameter("t", 2));
  type.plates.Add(Plate(1, {"1", "t>0", "2*cd", "4*ct", "2.5*t"}));
  type.ComputeGeometry();
  CPlate& plate = type.plates[0];
  EXPECT_TRUE(plate.values[CPlate::kX1].m_bIsNumber);
  EXPECT_EQ(plate.values[CPlate::kX1].GetValue(), 1.0);
  EXPECT_FALSE(plate.values[CPlate::kY1].m_bIsNumber);
  EXPECT_EQ(plate.values[CPlate::kY1].GetValue(), 1.0);
  EXPECT_DOUBLE_EQ(plate.values[CPlate::kX2].GetValue(), 2.011406);
  EXPECT_DOUBLE_EQ(plate.values[CPlate::kY2].GetValue(), 3.988592);
  EXPECT_FALSE(plate.values[CPlate::kD1].m_bIsNumber);
  EXPECT_EQ(plate.values[CPlate::kD1].GetValue(), 5.0);

  // plate is a reference into type.plates, so it sees the recomputed values without being looked
  // up again.
  Find(type, "t").value = 0.0;
  type.ComputeGeometry();
  EXPECT_EQ(plate.values[CPlate::kY1].GetValue(), 0.0);
}

// Every non-chapter parameter enters the geometry parser in cm, whatever its declared unit or
// type, and cd and ct enter with no unit. The enum passes its index, here 2 from 1.6, and its own
// value is set to that index too.
TEST(ComputeGeometry, EveryParameterIsALengthAndEnumsPassTheirIndex) {
  CTV type;
  type.variables.Add(Chapter("Kapitel"));
  type.variables.Add(Parameter("a", 3, "", "double", "mm"));
  type.variables.Add(Parameter("Lage", 1.6, "", "enum", "oben|unten|mitte"));
  type.variables.Add(Parameter("n", 4, "", "text", ""));
  type.ComputeGeometry();

  EXPECT_EQ(VariableCount(type.geometryParser), 5);
  struct Row {
    const char* name;
    double value;
    const char* unit;
  };
  for (const Row& row : {Row{"a", 3, "cm"}, Row{"Lage", 2, "cm"}, Row{"n", 4, "cm"},
                         Row{"cd", 1.005703, ""}, Row{"ct", 0.997148, ""}}) {
    CString unit;
    EXPECT_EQ(Variable(type.geometryParser, row.name, &unit), row.value) << row.name;
    EXPECT_STREQ(unit, row.unit) << row.name;
  }
  EXPECT_EQ(Find(type, "Lage").value.GetValue(), 2.0);
}

// Each parameter's calcFromSection is evaluated over plate variables named P<nr>_<field> together
// with cd and ct. x = P3_x1 = 30 comes from the later plate 3, and y = P3_y1 + P1_y1 = 40 + 2 =
// 42.
TEST(ComputeFromSection, PlateVariablesGiveTheParametersBack) {
  CTV type;
  type.variables.Add(Parameter("x", 0, "P3_x1"));
  type.variables.Add(Parameter("y", 0, "P3_y1+P1_y1"));
  type.variables.Add(Parameter("k", 0, "ct"));
  type.plates.Add(Plate(1, {"1", "2"}));
  type.plates.Add(Plate(3, {"10", "20"}));
  // The later plate with the same number overwrites the earlier one's variables.
  type.plates.Add(Plate(3, {"30", "40"}));
  type.ComputeGeometry();
  type.ComputeFromSection();

  // 3 plates' worth of names minus the overwritten ones, and cd, ct.
  EXPECT_EQ(VariableCount(type.readBackParser), 2 * CPlate::kValueCount + 2);
  CString unit;
  EXPECT_EQ(Variable(type.readBackParser, "P3_x1", &unit), 30.0);
  EXPECT_STREQ(unit, "cm");
  EXPECT_EQ(Variable(type.readBackParser, "P1_bExist"), 0.0);
  EXPECT_EQ(Find(type, "x").value.GetValue(), 30.0);
  EXPECT_EQ(Find(type, "y").value.GetValue(), 42.0);
  EXPECT_EQ(Find(type, "k").value.GetValue(), 0.997148);
  // The parameters are numbers now, no longer tied to the plate values.
  for (int i = 0; i < type.variables.GetSize(); ++i)
    EXPECT_TRUE(type.variables[i].value.m_bIsNumber) << i;
}

// An enum index computed from the section rounds half up: 2.4 gives 2, 2.5 gives 3, 0.49 gives 0,
// and P1_x1 = 1.2 gives 1.
TEST(ComputeFromSection, EnumIndexRoundsHalfUp) {
  struct Case {
    const char* formula;
    int index;
  };
  for (const Case& c : {Case{"2.4", 2}, Case{"2.5", 3}, Case{"0.49", 0}, Case{"P1_x1", 1}}) {
    CTV type;
    type.variables.Add(Parameter("Lage", 0, c.formula, "enum", "a|b|c|d"));
    type.plates.Add(Plate(1, {"1.2"}));
    type.ComputeGeometry();
    type.ComputeFromSection();
    EXPECT_EQ(type.variables[0].enumIndex, c.index) << c.formula;
  }
}

// The origin formulas are evaluated in the read-back parser, so they can use plate variables. The
// plate is added before its parameter, yet x1 = x = 5, so P2_x1-1 gives 4.
TEST(ComputeFromSection, OriginFollowsThePlates) {
  CTV type;
  type.plates.Add(Plate(2, {"x", "7"}));
  type.variables.Add(Parameter("x", 5));
  type.x0 = CString("P2_x1-1");
  type.y0 = CString("P2_y1");
  type.ComputeGeometry();
  type.ComputeFromSection();
  EXPECT_EQ(type.x0.GetValue(), 4.0);
  EXPECT_EQ(type.y0.GetValue(), 7.0);
}

// PrepareDimensions binds a chain's exist flag and its v and e entries to the geometry parser.
// With b = 12, b>10 gives 1, b/2 gives 6 and b>100 gives 0. cd is present even though
// ComputeGeometry never ran.
TEST(PrepareDimensions, ChainsEvaluateOverTheParameters) {
  CTV type;
  type.variables.Add(Parameter("b", 12));
  Tovrinerator::CDim chain;
  chain.exist = CString("b>10");
  chain.v.Add(CDouble(CString("0")));
  chain.v.Add(CDouble(CString("b/2")));
  chain.e.Add(CDouble(1.0));
  chain.e.Add(CDouble(CString("b>100")));
  type.dims.Add(chain);
  type.PrepareDimensions();
  Tovrinerator::CDim& bound = type.dims[0];
  EXPECT_EQ(bound.exist.GetValue(), 1.0);
  EXPECT_EQ(bound.v[1].GetValue(), 6.0);
  EXPECT_EQ(bound.e[1].GetValue(), 0.0);
  EXPECT_EQ(Variable(type.geometryParser, "cd"), 1.005703);
}

// AssignFormulas re-reads the formulas but keeps a parser already set on a value, so a*2 evaluates
// to 8 over the local parser where a = 4. A literal is still stored as a number.
TEST(AssignFormulas, KeepsTheBinding) {
  CVEXParser parser;
  parser.SetVariable("a", "", "cm", 4);
  CPlate plate = Plate(1, {"a*2", "3"});
  plate.values[CPlate::kX1].m_pParser = &parser;
  plate.AssignFormulas();
  EXPECT_EQ(plate.values[CPlate::kX1].m_pParser, &parser);
  EXPECT_EQ(plate.values[CPlate::kX1].GetValue(), 8.0);
  EXPECT_TRUE(plate.values[CPlate::kY1].m_bIsNumber);
}

// A copy takes over the records but starts with empty parsers. Its plate values and origin still
// point at the source's parsers, so height follows the source (H = 40 gives 20) until the copy's
// own ComputeGeometry rebinds it and uses its own H = 30, giving 15. Assignment also leaves the
// parsers empty.
TEST(CTVCopy, ParsersStartEmptyAndValuesKeepTheSourceUntilRebound) {
  CTV source;
  source.protoTypeID = 12;
  source.progMask = 3;
  source.name = "T";
  source.bmpName = "t.bmp";
  source.variables.Add(Parameter("H", 30, "P1_y2*2"));
  source.plates.Add(Plate(1, {"0", "0", "0", "H/2"}));
  source.ComputeGeometry();
  source.ComputeFromSection();

  CTV copy(source);
  EXPECT_EQ(copy.protoTypeID, 12);
  EXPECT_EQ(copy.progMask, 3);
  EXPECT_STREQ(copy.name, "T");
  EXPECT_STREQ(copy.bmpName, "t.bmp");
  EXPECT_EQ(VariableCount(copy.geometryParser), 0);
  EXPECT_EQ(VariableCount(copy.readBackParser), 0);
  CDouble& height = copy.plates[0].values[CPlate::kY2];
  EXPECT_EQ(height.m_pParser, &source.geometryParser);
  EXPECT_EQ(copy.x0.m_pParser, &source.readBackParser);

  Find(source, "H").value = 40.0;
  source.ComputeGeometry();
  EXPECT_EQ(height.GetValue(), 20.0);

  copy.ComputeGeometry();
  EXPECT_EQ(height.m_pParser, &copy.geometryParser);
  EXPECT_EQ(height.GetValue(), 15.0);

  CTV assigned;
  assigned.ComputeGeometry();
  assigned = source;
  EXPECT_EQ(VariableCount(assigned.geometryParser), 0);
  EXPECT_EQ(assigned.variables.GetSize(), 1);
}

// Reset sets protoTypeID and progMask to -1 and empties the arrays and the geometry parser.
// CPlate::Reset sets iNr to -1 and clears flags, text and formulas, and CVariable::Reset clears
// name, enum index and assignVariables.
TEST(Reset, RecordsReturnToTheirInitialState) {
  CTV type;
  type.protoTypeID = 5;
  type.variables.Add(Parameter("H", 3));
  type.plates.Add(Plate(4, {"1"}));
  type.ComputeGeometry();
  type.Reset();
  EXPECT_EQ(type.protoTypeID, -1);
  EXPECT_EQ(type.progMask, -1);
  EXPECT_EQ(type.variables.GetSize(), 0);
  EXPECT_EQ(type.plates.GetSize(), 0);
  EXPECT_EQ(VariableCount(type.geometryParser), 0);

  CPlate plate = Plate(4, {"1", "2"});
  plate.desc = "Steg";
  plate.bIsExcenter = 1;
  plate.Reset();
  EXPECT_EQ(plate.iNr, -1);
  EXPECT_EQ(plate.bIsExcenter, 0);
  EXPECT_STREQ(plate.desc, "");
  EXPECT_STREQ(plate.formulas[0], "");

  CVariable variable = Parameter("Lage", 2, "x", "enum", "a|b|c");
  variable.assignVariables.Add("Lage");
  variable.Reset();
  EXPECT_STREQ(variable.name, "");
  EXPECT_EQ(variable.enumIndex, 0);
  EXPECT_EQ(variable.assignVariables.GetSize(), 0);
}

// ---------------------------------------------------------------------------------------------
// Dimension chains

CArray<CDouble> Numbers(std::vector<double> values) {
  // Each position becomes a plain-number CDouble, so the chains need no parser.
  CArray<CDouble> result;
  for (double value : values) result.Add(CDouble(value));
  return result;
}

TEST(GetDimensionValues, PositionsAndDecimals) {
  struct Case {
    std::vector<double> v;
    std::vector<double> e;
    std::vector<double> values;
    int decimals;
  };
  const Case cases[] = {
      {{0, 10, 20}, {1, 0.99995, 0.9998}, {0, 10}, 1},
      {{0, 10, 20}, {0, 1.00009, 1}, {10, 20}, 1},
      // A difference that rounds to itself at one decimal needs no second one.
      {{0, 10, 20.5}, {1, 1, 1}, {0, 10, 20.5}, 1},
      {{0, 10.1, 20.2}, {1, 1, 1}, {0, 10.1, 20.2}, 1},
      {{0, 10.25}, {1, 1}, {0, 10.25}, 2},
      {{20.2, 0}, {1, 1}, {20.2, 0}, 1},
      {{0, 3.33, 5}, {1, 1, 1}, {0, 3.33, 5}, 2},
      {{5}, {1}, {5}, 1},
      {{}, {}, {}, 1},
      // e may be longer than v.
      {{0, 1.15}, {1, 1, 0}, {0, 1.15}, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c.v));
    CArray<CDouble> v = Numbers(c.v), e = Numbers(c.e);
    CArray<double> values;
    // This value is not in the expected results, so it shows that the output is replaced, not
    // appended to.
    values.Add(99.0);
    int decimals = 0;
    Tovrinerator::GetDimensionValues(v, e, values, decimals);
    ASSERT_EQ(values.GetSize(), static_cast<int>(c.values.size()));
    for (int i = 0; i < values.GetSize(); ++i) EXPECT_EQ(values[i], c.values[i]);
    EXPECT_EQ(decimals, c.decimals);
  }
}

// A flag array shorter than the positions throws CInvalidArgException, while a longer one is
// accepted.
TEST(GetDimensionValues, ShortFlagArrayIsAnError) {
  CArray<CDouble> v = Numbers({0, 1, 2}), e = Numbers({1, 1});
  CArray<double> values;
  int decimals = 0;
  EXPECT_THROW(Tovrinerator::GetDimensionValues(v, e, values, decimals), CInvalidArgException);
}

}  // namespace
