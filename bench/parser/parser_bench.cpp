// One section formula over 10 variables: CVEXParser::Evaluate, which lists and sorts its
// variables, normalises the text and parses while it computes, beside muParser parsing and
// evaluating the same text on every call. Both report evaluations per second.
#include <benchmark/benchmark.h>
#include <muParser.h>

#include <cstdio>
#include <cstdlib>

#include "common/VEXParser.h"

namespace {

const char kFormula[] = "(h - 2*tf)*cd/2 + (b - tw)*ct/2 - r*(1 - sqrt(2)/2) + s*t/u";

struct SectionVariable {
  const char* fullName;
  const char* description;
  const char* unit;
  double value;
};

const SectionVariable kVariables[] = {
    {"Profil\\h", "Höhe", "cm", 30.0},
    {"Profil\\b", "Breite", "cm", 15.0},
    {"Profil\\Steg\\tw", "Stegdicke", "cm", 0.71},
    {"Profil\\Flansch\\tf", "Flanschdicke", "cm", 1.07},
    {"Profil\\Ausrundung\\r", "Radius", "cm", 1.5},
    {"Profil\\Schwerpunkt\\cd", "Abstand unten", "cm", 14.2},
    {"Profil\\Schwerpunkt\\ct", "Abstand oben", "cm", 15.8},
    {"Profil\\Schubmittelpunkt\\s", "Abstand", "cm", 2.25},
    {"Profil\\Blech\\t", "Dicke", "cm", 0.8},
    {"Profil\\Blech\\u", "Umfang", "cm", 3.4},
};
constexpr int kVariableCount = sizeof(kVariables) / sizeof(kVariables[0]);

void FillParser(CVEXParser& parser) {
  for (const SectionVariable& variable : kVariables)
    parser.SetVariable(variable.fullName, variable.description, variable.unit, variable.value);
}

// The short names bound to their own copies of the values.
struct MuParserSetup {
  mu::Parser parser;
  double values[kVariableCount];

  MuParserSetup() {
    for (int i = 0; i < kVariableCount; ++i) {
      const CString full(kVariables[i].fullName);
      values[i] = kVariables[i].value;
      parser.DefineVar(full.Mid(full.ReverseFind('\\') + 1).GetString(), &values[i]);
    }
  }
};

// Both sides must give the same number before either is timed.
void CheckSameValue() {
  static const bool checked = [] {
    CVEXParser parser;
    FillParser(parser);
    double ours = 0.0;
    const BOOL ok = parser.Evaluate(kFormula, &ours);
    MuParserSetup reference;
    reference.parser.SetExpr(kFormula);
    const double theirs = reference.parser.Eval();
    if (!ok || parser.warnings.GetSize() != 0 || ours != theirs) {
      std::fprintf(stderr, "parser_bench: CVEXParser gives %.17g (ok %d), muParser %.17g\n", ours,
                   ok, theirs);
      std::abort();
    }
    return true;
  }();
  (void)checked;
}

void BM_CVEXParserEvaluate(benchmark::State& state) {
  CheckSameValue();
  CVEXParser parser;
  FillParser(parser);
  double value = 0.0;
  for (auto _ : state) {
    parser.Evaluate(kFormula, &value);
    benchmark::DoNotOptimize(value);
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_CVEXParserEvaluate);

void BM_MuParserParseEval(benchmark::State& state) {
  CheckSameValue();
  MuParserSetup setup;
  double value = 0.0;
  for (auto _ : state) {
    setup.parser.SetExpr(kFormula);
    value = setup.parser.Eval();
    benchmark::DoNotOptimize(value);
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_MuParserParseEval);

}  // namespace
