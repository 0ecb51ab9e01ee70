// The grid's number formats from definition files: the input's first piece (up to a NUL byte)
// is the format, the second the text a person typed. Numbers at the edges are printed through
// the format, and the text is read back through it.
#include <cfloat>
#include <climits>
#include <cmath>

#include "common/GridNumberFormat.h"
#include "tests/fuzz/engine/fuzz_engine.h"

namespace {

void Run(std::string_view input) {
  const std::vector<std::string> pieces = fuzz::SplitAtNul(input);
  const CString format(pieces[0].c_str());
  const CString text(pieces.size() > 1 ? pieces[1].c_str() : "");
  for (double value : {0.0, -0.0, -1.5, 1234.5678, 1e308, -DBL_MAX, DBL_MIN, 4.9e-324, HUGE_VAL,
                       -HUGE_VAL, double{NAN}})
    FormatGridDouble(format, value);
  for (LONG value : {0, -1, 42, LONG{INT_MAX}, LONG{INT_MIN}}) FormatGridInt(format, value);
  double number = 0.0;
  LONG whole = 0;
  ScanGridDouble(text, format, number);
  ScanGridInt(text, format, whole);
  // The format read as a text too: a definition file's unit may stand where a number is typed.
  ScanGridDouble(format, text, number);
  ScanGridInt(format, text, whole);
}

}  // namespace

int main(int argc, char** argv) {
  fuzz::Target target;
  target.name = "number_format";
  target.run = Run;
  target.maxLength = 4 * 1024;
  target.tokens = {std::string(1, '\0'),
                   "%",
                   "%%",
                   "%.2lf",
                   "%lg",
                   "%ld",
                   "%*d",
                   "%n",
                   "%s",
                   "%.999999999f",
                   "%2147483647d",
                   "%-+ #0",
                   "%hhd",
                   "%lld",
                   "%Lf",
                   "%e",
                   "%x",
                   "%[",
                   "%c",
                   "[%]",
                   "1e999"};
  return fuzz::Main(argc, argv, target, FUZZ_CORPUS);
}
