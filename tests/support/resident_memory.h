// The test program's resident memory, for tests that hold what a repeated action keeps.
#pragma once

#include <cstdio>
#include <cstdlib>
#include <cstring>

// In kB, from /proc; -1 when it cannot be read.
inline long ResidentKb() {
  FILE* status = std::fopen("/proc/self/status", "r");
  if (status == nullptr) return -1;
  char line[256];
  long kb = -1;
  while (std::fgets(line, sizeof line, status) != nullptr)
    if (std::strncmp(line, "VmRSS:", 6) == 0) kb = std::atol(line + 6);
  std::fclose(status);
  return kb;
}
