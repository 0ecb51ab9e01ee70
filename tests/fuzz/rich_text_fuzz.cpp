// Rich text: the input as an RTF document into the rich edit's reader, and as the grid's markup
// turned into the document the rich cells stream in, which is read the same way. What was read
// is pasted into the middle of the first text, as a paste would.
#include "common/VEXGridCellRich.h"
#include "platform/ui/rich_text.h"
#include "tests/fuzz/engine/fuzz_engine.h"

namespace {

void Run(std::string_view input) {
  const vex::ui::CharFormat base;
  vex::ui::RichText read = vex::ui::ReadRtf(input, base);
  read.PlainText();
  const CString text(std::string(input).c_str());
  const CString document = CVEXGridCellRich::ComposeRtfDocument(
      CVEXGridCellRich::RtfFromMarkup(text), "Symbol", RGB(0, 0, 255), CLR_DEFAULT, 0);
  const vex::ui::RichText cell = vex::ui::ReadRtf(document.GetString(), base);
  const int middle = static_cast<int>(read.chars.size() / 2);
  read.Replace(middle, middle + 1 < static_cast<int>(read.chars.size()) ? middle + 1 : middle,
               cell);
  read.PlainText();
}

}  // namespace

int main(int argc, char** argv) {
  fuzz::Target target;
  target.name = "rich_text";
  target.run = Run;
  target.tokens = {"{",
                   "}",
                   "\\rtf1",
                   "{\\rtf1\\ansi ",
                   "\\fonttbl",
                   "{\\f0 Arial;}",
                   "\\colortbl;\\red255\\green0\\blue0;",
                   "\\f99999",
                   "\\cf",
                   "\\fs",
                   "\\fs-2147483648",
                   "\\'e4",
                   "\\'",
                   "\\par",
                   "\\qc",
                   "\\super",
                   "\\sub",
                   "\\nosupersub",
                   "\\b0",
                   "\\*",
                   "\\u8364?",
                   "\\super ",
                   "\\super0 ",
                   "\\sub ",
                   "\\greek ",
                   "\\greek0",
                   "\\cfred ",
                   "\\cfdefault",
                   "\\arial ",
                   "\\times ",
                   "\\"};
  return fuzz::Main(argc, argv, target, FUZZ_CORPUS);
}
