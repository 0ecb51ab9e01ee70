// vx_rtf_table, vx_rtf_row, vx_rtf_write, vx_rtf_table_end and the RTF document they write into.
#include <errno.h>
#include <fcntl.h>
#include <stdio.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "outside/rubrel/rubrel.h"
#include "platform/base/codepage.h"
#include "platform/base/file_descriptor.h"

namespace {

constexpr double kTwipsPerCm = 567.0;
// Word refuses a row wider than this many twips; it also keeps the sums far from overflow.
constexpr double kMaxTwips = 31680.0;

// The grid writes an empty first cell before it sets the row's flag, so a row is held until its
// last cell arrives.
struct PendingTable {
  bool open = false;
  std::vector<long> boundaries;  // one \cellx per column
  int rowFlag = 0;
  std::vector<std::string> cells;
};

struct RtfDocument {
  bool open = false;
  std::string path;  // Linux form
  std::string body;
  bool endsWithRow = false;
};

struct RtfState {
  std::vector<std::string> log;
  RtfDocument document;
  PendingTable table;
};

RtfState& State() {
  static RtfState state;
  return state;
}

// Raw bytes above 0x7F are lost on some readers; the escaped form is read by all.
std::string EscapeHighBytes(const std::string& text) {
  std::string out;
  out.reserve(text.size());
  for (unsigned char ch : text) {
    if (ch > 0x7F) {
      char escaped[8];
      snprintf(escaped, sizeof escaped, "\\'%02x", ch);
      out += escaped;
    } else {
      out += static_cast<char>(ch);
    }
  }
  return out;
}

// Cumulative cell boundaries in twips; each at least one twip right of the one before, because
// a reader merges cells of zero width.
std::vector<long> CellBoundaries(int n, const double* widths) {
  std::vector<long> boundaries;
  double sum = 0;
  long previous = 0;
  for (int i = 0; i < n; ++i) {
    const double width = widths == nullptr ? 0 : widths[i];
    if (std::isfinite(width) && width > 0) sum = std::min(sum + width * kTwipsPerCm, kMaxTwips);
    const long boundary = std::max(std::lround(sum), previous + 1);
    boundaries.push_back(boundary);
    previous = boundary;
  }
  return boundaries;
}

void EmitRow(RtfState& state) {
  PendingTable& table = state.table;
  std::string row = "\\trowd\\trgaph70\\trleft0";
  if (table.rowFlag == 1) row += "\\trhdr";
  row += "\n";
  for (long boundary : table.boundaries)
    row +=
        "\\clbrdrt\\brdrs\\brdrw10\\clbrdrl\\brdrs\\brdrw10\\clbrdrb\\brdrs\\brdrw10"
        "\\clbrdrr\\brdrs\\brdrw10\\cellx" +
        std::to_string(boundary) + "\n";
  // \plain falls back to 12 pt, so the document's size is set again in every cell.
  for (const std::string& cell : table.cells)
    row += "\\pard\\intbl\\plain\\fs20 " + cell + "\\cell\n";
  row += "\\row\n";
  table.cells.clear();
  table.rowFlag = 0;
  if (state.document.open) {
    state.document.body += row;
    state.document.endsWithRow = true;
  }
}

void AddCell(RtfState& state, const std::string& text) {
  PendingTable& table = state.table;
  if (table.boundaries.empty()) return;
  table.cells.push_back(text);
  if (table.cells.size() == table.boundaries.size()) EmitRow(state);
}

void EndTable(RtfState& state) {
  PendingTable& table = state.table;
  if (!table.cells.empty()) {
    while (table.cells.size() < table.boundaries.size()) table.cells.emplace_back();
    EmitRow(state);
  }
  table = PendingTable();
}

std::string FormatWidths(int n, const double* widths) {
  std::string text = "{";
  for (int i = 0; i < n && widths != nullptr; ++i) {
    char number[32];
    snprintf(number, sizeof number, "%s%g", i == 0 ? "" : ", ", widths[i]);
    text += number;
  }
  return text + "}";
}

mode_t CurrentUmask() {
  const mode_t mask = umask(0);
  umask(mask);
  return mask;
}

// Written beside the target and renamed into place, so a failed write leaves no half document.
bool WriteFileReplacing(const std::string& target, const std::string& bytes) {
  if (target.empty()) return false;
  std::string temporary = target + ".XXXXXX";
  FileDescriptor file(mkstemp(temporary.data()));
  if (file.get() < 0) return false;
  fchmod(file.get(), 0666 & ~CurrentUmask());
  bool written = true;
  for (size_t done = 0; done < bytes.size() && written;) {
    const ssize_t put = write(file.get(), bytes.data() + done, bytes.size() - done);
    if (put > 0)
      done += static_cast<size_t>(put);
    else if (put < 0 && errno != EINTR)
      written = false;
  }
  written = close(file.release()) == 0 && written;
  if (written && rename(temporary.c_str(), target.c_str()) == 0) return true;
  unlink(temporary.c_str());
  return false;
}

std::string DocumentText(const RtfDocument& document) {
  std::string text =
      "{\\rtf1\\ansi\\ansicpg1252\\deff0{\\fonttbl{\\f0\\fswiss\\fcharset0 Arial;}}\n"
      "\\pard\\plain\\fs20\n";
  text += document.body;
  // A document must not end inside a table: readers add a paragraph of their own or fail.
  if (document.endsWithRow) text += "\\pard\\plain\\fs20\\par\n";
  return text + "}\n";
}

}  // namespace

void vx_rtf_table(int n, double* widths) {
  try {
    RtfState& state = State();
    state.log.push_back("vx_rtf_table(" + std::to_string(n) + ", " + FormatWidths(n, widths) + ")");
    if (state.table.open) EndTable(state);
    state.table.open = true;
    if (n > 0) state.table.boundaries = CellBoundaries(n, widths);
  } catch (...) {
  }
}

void vx_rtf_row(int flag) {
  try {
    RtfState& state = State();
    state.log.push_back("vx_rtf_row(" + std::to_string(flag) + ")");
    state.table.rowFlag = flag;
  } catch (...) {
  }
}

void vx_rtf_write(const char* text) {
  try {
    RtfState& state = State();
    const std::string rtf = text == nullptr ? "" : text;
    state.log.push_back("vx_rtf_write(" + rtf + ")");
    if (state.table.open) {
      AddCell(state, EscapeHighBytes(rtf));
    } else if (state.document.open) {
      state.document.body += "\\pard\\plain\\fs20 " + EscapeHighBytes(rtf) + "\\par\n";
      state.document.endsWithRow = false;
    }
  } catch (...) {
  }
}

void vx_rtf_table_end(void) {
  try {
    RtfState& state = State();
    state.log.push_back("vx_rtf_table_end()");
    EndTable(state);
  } catch (...) {
  }
}

namespace rubrel {

void BeginRtfDocument(LPCTSTR path) {
  try {
    RtfState& state = State();
    state.table = PendingTable();
    state.document = RtfDocument();
    state.document.open = true;
    state.document.path = PathToLinux(path);
  } catch (...) {
  }
}

bool EndRtfDocument() {
  try {
    RtfState& state = State();
    if (!state.document.open) return false;
    EndTable(state);
    const RtfDocument document = std::move(state.document);
    state.document = RtfDocument();
    return WriteFileReplacing(document.path, DocumentText(document));
  } catch (...) {
    return false;
  }
}

std::vector<std::string> RtfCallLog() {
  return State().log;
}

void ClearRtfCallLog() {
  State().log.clear();
}

}  // namespace rubrel
