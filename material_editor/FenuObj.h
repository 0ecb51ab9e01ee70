// CFenuObj: one material object of a material database, with the properties it inherits from
// the levels above it and its formula results.
#pragma once

#include <map>

#include "platform/base/afx.h"

class CFenuObj {
 public:
  // An empty object: no element, priority 1.
  CFenuObj();
  // Loads the Objekt element (0 gives an empty object) and recalculates its formulas, which may
  // write changed results into the database in memory.
  CFenuObj(int element, int isUser);
  CFenuObj(const CFenuObj& other);
  CFenuObj& operator=(const CFenuObj& other);
  virtual ~CFenuObj();

  // The value text of the short name; empty when the object has no such property.
  CString GetValue(LPCTSTR kurzname) const;
  void SetValue(LPCTSTR kurzname, LPCTSTR text);
  // Short name and "Wert01" of every property element, own ones first; returns the count.
  int GetNamesAndValues(CStringArray& names, CStringArray& values) const;
  void GetPropertyElements(CArray<int, int>& elements) const;
  // Adds an Eigenschaft child to target for every property element, own and inherited, in
  // order, so that a copy made there stands on its own.
  void CopyPropertiesTo(int target) const;

  // Evaluates each formula after those it uses and writes the results back when any changed.
  void Recalc();
  // Recalculates with the caller's variables visible to the formulas; names and values must pair.
  void RecalcWithExternalVars(const CStringArray& names, const CArray<double, double>& values);
  // Writes "Wert01" and "Formel" of every property element from the maps; returns the number of
  // property elements.
  int WriteBack();

  std::map<CString, CString> m_values;    // short name to "Wert01"
  std::map<CString, CString> m_formulas;  // short name to a non-empty "Formel"
  CArray<int, int> m_propertyElements;    // own Eigenschaft elements, then each level above
  CStringArray m_externalNames;
  CArray<double, double> m_externalValues;
  int m_isUser = 0;
  int m_element = 0;
  int m_priority = 1;  // "Prioritaet", -1 when a loaded object has none

 private:
  void Load(int element);
};
