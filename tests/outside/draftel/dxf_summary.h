// What ezdxf reads from a DXF file, through dxf_summary.py: one fact per line.
#pragma once

#include <cmath>
#include <string>
#include <vector>

#include "tests/support/test_files.h"

struct DxfSummary {
  int exitCode = -1;
  std::string output;
  std::vector<std::string> lines;
  // The lines that start with prefix (an entity type, "layer ").
  std::vector<std::string> Starting(const std::string& prefix) const {
    std::vector<std::string> found;
    for (const std::string& line : lines)
      if (line.compare(0, prefix.size(), prefix) == 0) found.push_back(line);
    return found;
  }
  // The number after "name=" in line, NaN when it is missing.
  static double Value(const std::string& line, const std::string& name) {
    const size_t at = line.find(" " + name + "=");
    if (at == std::string::npos) return std::nan("");
    return std::stod(line.substr(at + name.size() + 2));
  }
};

inline bool StartsWith(const std::string& text, const std::string& prefix) {
  return text.compare(0, prefix.size(), prefix) == 0;
}

// The system's own Python, which carries the ezdxf package.
inline DxfSummary ReadDxf(const std::string& linuxPath, const std::string& script) {
  DxfSummary summary;
  const CommandResult run = RunCommand({"/usr/bin/python3", script, linuxPath});
  summary.exitCode = run.exitCode;
  summary.output = run.output;
  size_t start = 0;
  while (start < run.output.size()) {
    const size_t end = run.output.find('\n', start);
    summary.lines.push_back(run.output.substr(start, end == std::string::npos ? std::string::npos : end - start));
    if (end == std::string::npos) break;
    start = end + 1;
  }
  return summary;
}
