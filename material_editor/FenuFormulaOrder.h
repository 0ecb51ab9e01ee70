// The order in which formula properties are evaluated: each after the formulas whose results it
// uses, however deep the chain, so that loading and the grid agree.
#pragma once

#include <vector>

#include "platform/base/afx.h"

struct FenuFormula {
  CString shortName;
  CString formula;
};

struct FenuFormulaOrder {
  std::vector<int> order;    // indices into the formulas, each after the ones it uses
  std::vector<bool> cyclic;  // per formula: it uses its own result through a chain of formulas
};

// Formulas that use one another in a circle have no order among themselves: they stand where
// their circle stands, flagged, to be taken as formulas that cannot be evaluated.
FenuFormulaOrder OrderFormulas(const std::vector<FenuFormula>& formulas);

// The value a formula is left with when it cannot be evaluated: its leading number, else 0.
double UnevaluatedFormulaValue(const CString& formula);
