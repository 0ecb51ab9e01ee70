// Formula texts through the front end every formula takes, and straight into the evaluator.
// The pieces of an input (split at NUL bytes) run one after another on one parser, so an
// assignment in one is a variable of the next.
#include "common/ExprEvaluator.h"
#include "common/VEXParser.h"
#include "tests/fuzz/engine/fuzz_engine.h"

namespace {

void Run(std::string_view input) {
  const std::vector<std::string> pieces = fuzz::SplitAtNul(input);
  CVEXParser parent;
  parent.SetVariable("Profil\\h", "Höhe", "cm", 30.0);
  CVEXParser parser;
  parser.parent = &parent;
  parser.SetVariable("b", "Breite", "cm", 15.0);
  for (const std::string& piece : pieces) {
    double result = 0.0;
    parser.Evaluate(piece.c_str(), &result);
    CExprEvaluator evaluator(piece.c_str());
    try {
      evaluator.Evaluate();
    } catch (const CExprEvaluatorException&) {
      // The evaluator's documented way to refuse a text.
    }
  }
}

}  // namespace

int main(int argc, char** argv) {
  fuzz::Target target;
  target.name = "formula";
  target.run = Run;
  target.maxLength = 16 * 1024;
  target.tokens = {"(",      ")",     ".GT.",  ".AND.", ".OR.", ".NOT.", "sqrt(", "sin(",
                   "atan2(", "rand(", "pow(",  "max(",  "if(",  ",",     ";",     "=",
                   "+=",     "/=",    "^",     "!",     "<=",   "==",    "&&",    "||",
                   "pi",     "e",     "1e308", "h",     "b",    " ",     "--",    "0."};
  return fuzz::Main(argc, argv, target, FUZZ_CORPUS);
}
