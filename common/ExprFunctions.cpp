// The function tables of CExprEvaluator, its angle unit and its random generator.
#include "common/ExprFunctions.h"

#include <climits>
#include <cmath>
#include <cstdlib>
#include <ctime>
#include <map>

#include "common/ExprEvaluator.h"
#include "common/Registry.h"

namespace {

using Table = std::map<std::string, ExprFunction>;

// Unlike CExprEvaluator::Fail, this adds nothing to m_messages; only the exception carries the
// text.
[[noreturn]] void DomainError(const char* text) {
  throw CExprEvaluatorException(text);
}

double ToRadians(double x) {
  // Each call asks for the unit, which is read once per process. Any unit other than kDegrees or
  // kGon, including an unknown registry value, leaves the angle as radians.
  switch (CExprEvaluator::GetAngleUnit()) {
    case CExprEvaluator::kDegrees:
      return x * 0.017453292519943295;
    case CExprEvaluator::kGon:
      return x * 0.015707963267948967;
    default:
      return x;
  }
}

double FromRadians(double x) {
  // Converts the results of the inverse functions into the set unit: with degrees set, asin(1)
  // gives 90.
  switch (CExprEvaluator::GetAngleUnit()) {
    case CExprEvaluator::kDegrees:
      return x * 57.29577951308232;
    case CExprEvaluator::kGon:
      return x * 63.66197723675813;
    default:
      return x;
  }
}

ExprFunction One(double (*function)(double)) {
  // Only the pointer that matches the arity is set; ExprFunction::Call picks it by arity.
  return ExprFunction{1, function, nullptr, nullptr};
}
ExprFunction Two(double (*function)(double, double)) {
  return ExprFunction{2, nullptr, function, nullptr};
}
ExprFunction Three(double (*function)(double, double, double)) {
  return ExprFunction{3, nullptr, nullptr, function};
}

const Table& OneArgumentTable() {
  static const Table table = {
      {"abs", One([](double x) { return std::fabs(x); })},
      {"acos", One([](double x) {
         // A NaN passes this test, since fabs(NaN) > 1 is false, and std::acos then returns NaN.
         if (std::fabs(x) > 1.0) DomainError("Fehler in acos");
         return FromRadians(std::acos(x));
       })},
      {"asin", One([](double x) {
         if (std::fabs(x) > 1.0) DomainError("Fehler in asin");
         return FromRadians(std::asin(x));
       })},
      {"atan", One([](double x) { return FromRadians(std::atan(x)); })},
      {"acot", One([](double x) { return FromRadians(1.5707963267948966 - std::atan(x)); })},
      {"arcosh", One([](double x) { return std::log(x + std::sqrt(x * x - 1.0)); })},
      {"arsinh", One([](double x) { return std::log(x + std::sqrt(x * x + 1.0)); })},
      {"artanh", One([](double x) { return 0.5 * std::log((1.0 + x) / (1.0 - x)); })},
      {"arcoth", One([](double x) { return 0.5 * std::log((x + 1.0) / (x - 1.0)); })},
      {"ceil", One([](double x) { return std::ceil(x); })},
      {"cos", One([](double x) { return std::cos(ToRadians(x)); })},
      {"cosh", One([](double x) { return std::cosh(x); })},
      {"cot", One([](double x) { return 1.0 / std::tan(ToRadians(x)); })},
      {"coth", One([](double x) { return 1.0 / std::tanh(x); })},
      {"exp", One([](double x) { return std::exp(x); })},
      {"floor", One([](double x) { return std::floor(x); })},
      {"log", One([](double x) {
         // Only negative input fails; log(0) passes and gives minus infinity.
         if (x < 0.0) DomainError("Fehler in log");
         return std::log(x);
       })},
      {"log10", One([](double x) {
         if (x < 0.0) DomainError("Fehler in log10");
         return std::log10(x);
       })},
      {"sin", One([](double x) { return std::sin(ToRadians(x)); })},
      {"sinh", One([](double x) { return std::sinh(x); })},
      {"tan", One([](double x) { return std::tan(ToRadians(x)); })},
      {"tanh", One([](double x) { return std::tanh(x); })},
      {"sqrt", One([](double x) {
         if (x < 0.0) DomainError("Fehler in sqrt");
         return std::sqrt(x);
       })},
      {"int", One([](double x) { return static_cast<double>(TruncateToInt(x)); })},
      {"rand", One([](double x) {
         // The argument is truncated first: rand(6.7) draws modulo 6, giving 0 to 5.
         return static_cast<double>(CExprEvaluator::RandInt(TruncateToInt(x)));
       })},
      {"percent", One([](double x) {
         return static_cast<double>(CExprEvaluator::PercentInt(TruncateToInt(x)));
       })},
      {"rad", One([](double x) { return x * 3.141592653589793 / 180.0; })},
      {"grad", One([](double x) { return x * 180.0 / 3.141592653589793; })},
  };
  return table;
}

const Table& TwoArgumentTable() {
  static const Table table = {
      {"min", Two([](double x, double y) { return x > y ? y : x; })},
      {"max", Two([](double x, double y) { return y > x ? y : x; })},
      {"mod", Two([](double x, double y) {
         // std::fmod keeps the sign of x: mod(-7; 3) is -1.
         if (y == 0.0) DomainError("Divide by zero in mod");
         return std::fmod(x, y);
       })},
      {"pow", Two([](double x, double y) { return std::pow(x, y); })},
      {"roll", Two([](double x, double y) {
         // Both arguments are truncated first: roll(2; 6) sums two dice of 1 to 6, giving 2 to 12.
         return static_cast<double>(CExprEvaluator::RollInt(TruncateToInt(x), TruncateToInt(y)));
       })},
  };
  return table;
}

// Every fourth year is a leap year here, so the difference of two day numbers is the number of
// days between the dates from March 1900 to February 2100.
double DayNumber(double day, double month, double year) {
  // January and February count as months 13 and 14 of the year before: ndate(1; 3; 1900) is 73049
  // and ndate(1; 1; 1901) is 73355, 306 days later.
  double shifted = month > 2 ? year : year - 1;
  double k = month > 2 ? 1.0 : 13.0;
  return static_cast<double>(TruncateToInt(shifted * 365.25)) -
         static_cast<double>(TruncateToInt((month + k) * -30.6)) + day - 621049.0;
}

const Table& SpecialTable() {
  // CallFunction evaluates all three arguments of "if" before the call, so both branches take
  // effect: assignments in either branch happen, and if(1; 2; sqrt(-1)) still fails.
  static const Table table = {
      // A NaN condition counts as true: it is not equal to 0.
      {"if", Three([](double x, double y, double z) { return x != 0.0 ? y : z; })},
      {"ndate", Three(DayNumber)},
  };
  return table;
}

int ReadAngleUnit() {
  try {
    CRegistry registry;
    CString text;
    // When the key or the value cannot be read, text stays empty, strtol gives 0 and the unit is
    // kRadians.
    if (registry.Connect(HKEY_CURRENT_USER) &&
        registry.Open("Software\\VEX\\pylon2005", KEY_ALL_ACCESS))
      registry.GetStringValue("angleUnit", text);
    registry.Close();
    long value = std::strtol(text, nullptr, 10);
    // strtol returns a long, which may be wider than int. Out-of-range values and text without
    // digits both give 0.
    return value >= INT_MIN && value <= INT_MAX ? static_cast<int>(value) : 0;
  } catch (...) {
    return CExprEvaluator::kRadians;
  }
}

// The generator the C standard gives as its example: 15 bits per draw, the same sequence on
// every platform for one seed.
struct Generator {
  // Seeded with the current time once per process, so the sequences differ between runs.
  Generator() : state(static_cast<uint32_t>(std::time(nullptr))) {}
  int Next() {
    state = state * 1103515245u + 12345u;
    return static_cast<int>((state >> 16) & 0x7FFF);
  }
  uint32_t state;
};

}  // namespace

double ExprFunction::Call(const double* arguments) const {
  // The caller supplies three slots; arity 3 falls to the default case.
  switch (arity) {
    case 1:
      return one(arguments[0]);
    case 2:
      return two(arguments[0], arguments[1]);
    default:
      return three(arguments[0], arguments[1], arguments[2]);
  }
}

const ExprFunction* FindExprFunction(const std::string& name) {
  // Each table is built on its first use. No name appears in two tables, so the search order
  // affects only the cost.
  for (const Table* table : {&OneArgumentTable(), &TwoArgumentTable(), &SpecialTable()}) {
    auto it = table->find(name);
    if (it != table->end()) return &it->second;
  }
  return nullptr;
}

int TruncateToInt(double value) {
  // Explicit, since converting a NaN or an out-of-range double to int is undefined.
  if (!(value > -2147483649.0 && value < 2147483648.0)) return INT_MIN;
  return static_cast<int>(value);
}

int CExprEvaluator::GetAngleUnit() {
  static const int unit = ReadAngleUnit();
  return unit;
}

int CExprEvaluator::Draw() {
  // One generator serves every evaluator in the process, so the draws of separate evaluations come
  // from one sequence.
  static Generator generator;
  return generator.Next();
}

int CExprEvaluator::RandInt(int n) {
  // Draw gives at most 32767, so for n above 32768 the upper results never occur.
  return n > 0 ? Draw() % n : 0;
}

int CExprEvaluator::PercentInt(int n) {
  if (n < 1) return 0;
  // From 100 on, the result is 1 without a draw, so no value of the generator is used up.
  if (n >= 100) return 1;
  return Draw() % 100 > 100 - n ? 1 : 0;
}

int CExprEvaluator::RollInt(int n, int m) {
  if (n < 1) return 0;
  if (m < 1) return n;
  // In 64 bits: many dice with many faces would overflow an int.
  long long sum = 0;
  // Each die adds 1 plus a draw modulo m, so a single die gives 1 to m.
  for (int i = 0; i < n; ++i) sum += 1 + Draw() % m;
  return sum > INT_MAX ? INT_MAX : static_cast<int>(sum);
}
