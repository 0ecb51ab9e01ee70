// Oracles for what a crash does not show: a file left damaged or a saved file that does not come
// back. A driver calls them after the parser; a breach ends the process like a crash, so the
// engine keeps the input as a finding.
#pragma once

#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "tests/support/test_files.h"

namespace fuzz {

[[noreturn]] inline void Breach(const char* what) {
  fprintf(stderr, "fuzz: %s\n", what);
  abort();
}

// A file the program only read, or refused, is left byte for byte.
inline void ExpectUnchanged(const std::string& path, std::string_view bytes, const char* what) {
  if (ReadBytes(path) != bytes) Breach(what);
}

}  // namespace fuzz
