// Values flowing between a section type's parameters, its plates and its dimension chains
// through the type's two parsers.
#include <algorithm>
#include <cmath>

#include "section_generator/Tovrinerator.h"

namespace {

// A 24-sided ring on radius R * cd with thickness t * ct has the area and second moment of the
// round tube of mean radius R and thickness t, so the pipe formulas use them.
void DefineCorrections(CVEXParser& parser) {
  parser.SetVariable("cd", "diameter correction", "", 1.005703);
  parser.SetVariable("ct", "thickness correction", "", 0.997148);
}

bool IsOne(double value) {
  return std::fabs(value - 1.0) < 1e-4;
}

}  // namespace

void Tovrinerator::CTV::DefineParameters() {
  geometryParser.RemoveAllVariables();
  for (int i = 0; i < variables.GetSize(); ++i) {
    CVariable& variable = variables[i];
    if (variable.bIsChapter != 0) continue;
    if (variable.type == "enum") variable.value = variable.enumIndex;
    // Every parameter is a length to the formulas, whatever its own unit text says.
    geometryParser.SetVariable(variable.name, variable.desc, "cm", variable.value.GetValue());
  }
  DefineCorrections(geometryParser);
}

void Tovrinerator::CTV::ComputeGeometry() {
  DefineParameters();
  for (int i = 0; i < plates.GetSize(); ++i) {
    CPlate& plate = plates[i];
    for (int k = 0; k < CPlate::kValueCount; ++k) plate.values[k].m_pParser = &geometryParser;
    plate.AssignFormulas();
  }
}

void Tovrinerator::CTV::PrepareDimensions() {
  DefineParameters();
  for (int i = 0; i < dims.GetSize(); ++i) {
    CDim& dim = dims[i];
    dim.exist.m_pParser = &geometryParser;
    for (int k = 0; k < dim.e.GetSize(); ++k) dim.e[k].m_pParser = &geometryParser;
    for (int k = 0; k < dim.v.GetSize(); ++k) dim.v[k].m_pParser = &geometryParser;
  }
}

void Tovrinerator::CTV::ComputeFromSection() {
  readBackParser.RemoveAllVariables();
  for (int i = 0; i < plates.GetSize(); ++i) plates[i].DefinePlateVariables(readBackParser);
  DefineCorrections(readBackParser);
  for (int i = 0; i < variables.GetSize(); ++i) {
    CVariable& variable = variables[i];
    if (variable.bIsChapter != 0) continue;
    variable.value.m_pParser = &readBackParser;
    variable.value = variable.calcFromSection;
    variable.value = variable.value.GetValue();
    if (variable.type == "enum") variable.enumIndex = CVariable::EnumIndex(variable.value.m_dValue);
  }
  x0.m_pParser = &readBackParser;
  y0.m_pParser = &readBackParser;
}

void Tovrinerator::CTV::SetDefaults() {
  for (int i = 0; i < variables.GetSize(); ++i) {
    CVariable& variable = variables[i];
    variable.value = variable.defaultValue;
    if (variable.type == "enum") variable.enumIndex = CVariable::EnumIndex(variable.defaultValue);
  }
}

void Tovrinerator::CTV::SetHostValues(int n, const char* const* names, const double* values) {
  if (names == nullptr || values == nullptr) return;
  for (int k = 0; k < n; ++k) {
    if (names[k] == nullptr) continue;
    for (int i = 0; i < variables.GetSize(); ++i) {
      CVariable& variable = variables[i];
      if (variable.name != names[k]) continue;
      variable.value = values[k];
      if (variable.type != "enum") continue;
      // A host's choice beyond the list would build a section that no choice describes, and
      // the dialog could show none of them.
      variable.enumIndex =
          std::clamp(CVariable::EnumIndex(values[k]), 0, variable.ChoiceCount() - 1);
      variable.value = variable.enumIndex;
    }
  }
}

void Tovrinerator::CPlate::DefinePlateVariables(CVEXParser& parser) {
  for (int k = 0; k < kValueCount; ++k) {
    CString variable;
    variable.Format("P%d_%s", iNr, kValueNames[k]);
    parser.SetVariable(variable, "", "cm", values[k].GetValue());
  }
}

void Tovrinerator::CPlate::AssignFormulas() {
  for (int k = 0; k < kValueCount; ++k) values[k] = formulas[k];
}

void Tovrinerator::GetDimensionValues(CArray<CDouble>& v, CArray<CDouble>& e,
                                      CArray<double>& values, int& decimals) {
  values.RemoveAll();
  for (int i = 0; i < v.GetSize(); ++i) {
    if (IsOne(e[i].GetValue())) values.Add(v[i].GetValue());
  }
  // Two decimals only when a difference does not round to itself at one.
  decimals = 1;
  for (int i = 0; i + 1 < values.GetSize(); ++i) {
    const double a = std::fabs(values[i + 1] - values[i]);
    if (std::fabs(std::trunc(a * 10.0 + 0.5) / 10.0 - a) > 1e-4) decimals = 2;
  }
}
