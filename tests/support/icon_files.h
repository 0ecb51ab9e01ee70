// Writes ICO and CUR files in memory, for tests of icon and cursor resources.
#pragma once

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

namespace test_icons {

struct Picture {
  int width;
  int height;
  int bits;                      // 1, 4, 8, 24 or 32 (alpha)
  std::vector<uint32_t> colors;  // top-down 0xRRGGBB, width * height
  std::vector<bool> clear;       // true where the target shows through
  int hotX = 0;                  // cursors only
  int hotY = 0;
};

// A picture of one colour with the given pixels see-through.
inline Picture Plain(int size, int bits, uint32_t color, std::vector<int> clearIndexes = {}) {
  Picture p{size, size, bits, std::vector<uint32_t>(size * size, color), std::vector<bool>(size * size, false)};
  for (int i : clearIndexes) p.clear[i] = true;
  return p;
}

inline void Put16(std::string& s, uint32_t v) {
  s += static_cast<char>(v & 0xFF);
  s += static_cast<char>((v >> 8) & 0xFF);
}
inline void Put32(std::string& s, uint32_t v) {
  Put16(s, v & 0xFFFF);
  Put16(s, v >> 16);
}

// The device-independent picture as an icon file keeps it: colour rows then mask rows, both
// bottom-up, the header's height doubled.
inline std::string Dib(const Picture& p) {
  std::vector<uint32_t> palette;
  if (p.bits <= 8)
    for (uint32_t c : p.colors)
      if (std::find(palette.begin(), palette.end(), c) == palette.end()) palette.push_back(c);
  if (p.bits <= 8) palette.resize(size_t{1} << p.bits, 0);
  std::string s;
  Put32(s, 40);
  Put32(s, p.width);
  Put32(s, p.height * 2);
  Put16(s, 1);
  Put16(s, p.bits);
  for (int i = 0; i < 6; ++i) Put32(s, 0);
  for (uint32_t c : palette) Put32(s, c);
  const size_t colorStride = ((p.width * p.bits + 31) / 32) * 4, maskStride = ((p.width + 31) / 32) * 4;
  for (int row = p.height - 1; row >= 0; --row) {
    std::string line(colorStride, '\0');
    for (int x = 0; x < p.width; ++x) {
      const size_t i = row * p.width + x;
      const uint32_t c = p.colors[i];
      const uint32_t index = p.bits <= 8 ? std::find(palette.begin(), palette.end(), c) - palette.begin() : 0;
      switch (p.bits) {
        case 1: line[x / 8] |= static_cast<char>(index << (7 - x % 8)); break;
        case 4: line[x / 2] |= static_cast<char>(index << (x % 2 ? 0 : 4)); break;
        case 8: line[x] = static_cast<char>(index); break;
        default:
          line[x * (p.bits / 8)] = static_cast<char>(c & 0xFF);
          line[x * (p.bits / 8) + 1] = static_cast<char>((c >> 8) & 0xFF);
          line[x * (p.bits / 8) + 2] = static_cast<char>((c >> 16) & 0xFF);
          if (p.bits == 32) line[x * 4 + 3] = static_cast<char>(p.clear[i] ? 0 : 255);
      }
    }
    s += line;
  }
  for (int row = p.height - 1; row >= 0; --row) {
    std::string line(maskStride, '\0');
    for (int x = 0; x < p.width; ++x)
      if (p.clear[row * p.width + x]) line[x / 8] |= static_cast<char>(0x80 >> (x % 8));
    s += line;
  }
  return s;
}

// An icon file (cursor: a cursor file) with the pictures in order.
inline std::string IconFile(const std::vector<Picture>& pictures, bool cursor = false) {
  std::string head, body;
  Put16(head, 0);
  Put16(head, cursor ? 2 : 1);
  Put16(head, static_cast<uint32_t>(pictures.size()));
  size_t offset = 6 + 16 * pictures.size();
  for (const Picture& p : pictures) {
    const std::string dib = Dib(p);
    head += static_cast<char>(p.width & 0xFF);
    head += static_cast<char>(p.height & 0xFF);
    head += static_cast<char>(p.bits < 8 ? 1 << p.bits : 0);
    head += '\0';
    Put16(head, cursor ? p.hotX : 1);
    Put16(head, cursor ? p.hotY : p.bits);
    Put32(head, static_cast<uint32_t>(dib.size()));
    Put32(head, static_cast<uint32_t>(offset));
    offset += dib.size();
    body += dib;
  }
  return head + body;
}

}  // namespace test_icons
