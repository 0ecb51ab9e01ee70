// The built-in functions of CExprEvaluator: three process-wide tables by number of arguments.
#pragma once

#include <string>

struct ExprFunction {
  int arity = 1;
  double (*one)(double) = nullptr;
  double (*two)(double, double) = nullptr;
  double (*three)(double, double, double) = nullptr;

  double Call(const double* arguments) const;
};

// Looks in the one-argument table, then the two-argument table, then the special table; names
// are case-sensitive. Null when no table holds the name.
const ExprFunction* FindExprFunction(const std::string& name);

// int() of the formulas: truncation toward zero; NaN and values outside the 32-bit range give
// -2147483648.
int TruncateToInt(double value);
