// CFenuObj: loading, values, and the recalculation of formula properties.
#include "material_editor/FenuObj.h"

#include <cstdlib>
#include <vector>

#include "common/Double.h"
#include "common/VEXParser.h"
#include "material_editor/FenuFormulaOrder.h"
#include "material_editor/FenuValueText.h"
#include "outside/rudav/rudav.h"
#include "platform/base/messagebox.h"

namespace {

// Uses std::atof: the text's leading number, or 0 when it starts with none. Commas are not
// converted here.
double ReadNumber(const CString& text) {
  return std::atof(text);
}

}  // namespace

CFenuObj::CFenuObj() = default;

// An element of 0 gives an object with no properties and priority -1. Recalc then has nothing to
// change and writes nothing.
CFenuObj::CFenuObj(int element, int isUser) : m_isUser(isUser) {
  Load(element);
  Recalc();
}

// The members are default-initialised first, then operator= overwrites each of them.
CFenuObj::CFenuObj(const CFenuObj& other) {
  *this = other;
}

CFenuObj& CFenuObj::operator=(const CFenuObj& other) {
  if (this == &other) return *this;
  m_values = other.m_values;
  m_formulas = other.m_formulas;
  // Only the element handles are copied; the database elements themselves are shared with the
  // source object.
  m_propertyElements.Copy(other.m_propertyElements);
  m_externalNames.Copy(other.m_externalNames);
  m_externalValues.Copy(other.m_externalValues);
  m_isUser = other.m_isUser;
  m_element = other.m_element;
  m_priority = other.m_priority;
  return *this;
}

CFenuObj::~CFenuObj() = default;

void CFenuObj::Load(int element) {
  m_element = element;
  // The priority stays -1 unless the element has a non-empty "Prioritaet".
  m_priority = -1;
  if (element == 0) return;
  // Levels nearer the root come later and overwrite, so a norm's value wins over the object's.
  for (int level = element; level != 0; level = RUDAV_GetParentElement(level)) {
    for (int property = RUDAV_FindFirstChild(level, "Eigenschaft"); property != 0;
         property = RUDAV_FindNextChild(property, "Eigenschaft")) {
      const CString kurzname = RUDAV_GetString(property, "Kurzname");
      // The last level read wins for the value. A formula, however, is kept from any level that
      // has one, so an outer level without a formula keeps an inner level's formula for that name.
      m_values[kurzname] = RUDAV_GetString(property, "Wert01");
      const CString formula = RUDAV_GetString(property, "Formel");
      if (!formula.IsEmpty()) m_formulas[kurzname] = formula;
      // Every level's element is collected, duplicates of a name included, so WriteBack sets each
      // of them.
      m_propertyElements.Add(property);
    }
  }
  const CString priority = RUDAV_GetString(element, "Prioritaet");
  if (!priority.IsEmpty()) m_priority = std::atoi(priority);
}

CString CFenuObj::GetValue(LPCTSTR kurzname) const {
  const auto found = m_values.find(kurzname);
  return found != m_values.end() ? found->second : CString();
}

void CFenuObj::SetValue(LPCTSTR kurzname, LPCTSTR text) {
  m_values[kurzname] = text;
}

// Reads the database elements, not m_values, and appends to the arrays without clearing them. A
// name repeated across levels appears once per element.
int CFenuObj::GetNamesAndValues(CStringArray& names, CStringArray& values) const {
  for (int i = 0; i < m_propertyElements.GetSize(); ++i) {
    names.Add(RUDAV_GetString(m_propertyElements[i], "Kurzname"));
    values.Add(RUDAV_GetString(m_propertyElements[i], "Wert01"));
  }
  return m_propertyElements.GetSize();
}

void CFenuObj::GetPropertyElements(CArray<int, int>& elements) const {
  elements.Copy(m_propertyElements);
}

void CFenuObj::CopyPropertiesTo(int target) const {
  for (int i = 0; i < m_propertyElements.GetSize(); ++i)
    RUDAV_CloneElementTree(m_propertyElements[i], RUDAV_AddChildElement(target, "Eigenschaft"));
}

void CFenuObj::Recalc() {
  CVEXParser parser;
  CDouble number(0.0, &parser);
  // External names are set first, and each one is also passed as the second argument.
  for (int i = 0; i < m_externalNames.GetSize(); ++i)
    parser.SetVariable(m_externalNames[i], m_externalNames[i], "", m_externalValues[i]);
  for (const auto& [kurzname, text] : m_values) {
    // Values that have a formula are left out here. Each becomes a variable only once its formula
    // has run, in dependency order.
    if (m_formulas.find(kurzname) == m_formulas.end())
      parser.SetVariable(kurzname, "", "", ReadNumber(text));
  }
  // Each formula after those whose results it uses, so a chain of any depth gets its values;
  // formulas in a circle are taken as formulas that cannot be evaluated. Results are held
  // against the texts as loaded, so a result those texts stand for is no change.
  std::vector<FenuFormula> formulas;
  for (const auto& [kurzname, formula] : m_formulas) {
    if (!formula.IsEmpty()) formulas.push_back({kurzname, formula});
  }
  const FenuFormulaOrder order = OrderFormulas(formulas);
  // Taken before the loop, so StoredValueFor compares with the loaded texts and not with results
  // already recalculated.
  const std::map<CString, CString> loaded = m_values;
  for (const int i : order.order) {
    const FenuFormula& f = formulas[i];
    double result = 0.0;
    if (order.cyclic[i]) {
      result = UnevaluatedFormulaValue(f.formula);
    } else {
      number = f.formula;
      result = number.GetValue();
    }
    const auto stored = loaded.find(f.shortName);
    // A formula with no loaded text gets a freshly formatted value. The variable is then read back
    // from the stored text, so later formulas see what is stored.
    const CString text = stored != loaded.end() ? StoredValueFor(stored->second, result)
                                                : FormatStoredValue(result);
    m_values[f.shortName] = text;
    parser.SetVariable(f.shortName, "", "", ReadNumber(text));
  }
  // Unchanged results leave the database untouched, so loading does not make it look edited.
  if (m_values != loaded) WriteBack();
}

void CFenuObj::RecalcWithExternalVars(const CStringArray& names,
                                      const CArray<double, double>& values) {
  // On mismatch the previous externals and values stay, and nothing is recalculated.
  if (names.GetSize() != values.GetSize()) {
    AfxMessageBox("CFenuObj::RecalcWithExternalVars Anzahl Namen ungleich Anzahl Werte!!");
    return;
  }
  m_externalNames.Copy(names);
  m_externalValues.Copy(values);
  Recalc();
}

// Each collected element receives the value for its Kurzname. Formel is written only where
// m_formulas has that name. Returns the element count.
int CFenuObj::WriteBack() {
  for (int i = 0; i < m_propertyElements.GetSize(); ++i) {
    const int property = m_propertyElements[i];
    const CString kurzname = RUDAV_GetString(property, "Kurzname");
    const auto value = m_values.find(kurzname);
    if (value != m_values.end()) RUDAV_SetString(property, "Wert01", value->second);
    const auto formula = m_formulas.find(kurzname);
    if (formula != m_formulas.end()) RUDAV_SetString(property, "Formel", formula->second);
  }
  return m_propertyElements.GetSize();
}
