// Long and deeply nested texts, for the tests of damaged and hostile input.
#pragma once

#include <cstddef>
#include <string>

// part, times times over.
inline std::string Repeated(const std::string& part, size_t times) {
  std::string text;
  text.reserve(part.size() * times);
  for (size_t i = 0; i < times; ++i) text += part;
  return text;
}
