// Reading picture files into pixels. Kept free of Windows types: the image library's header
// declares its own.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace gdi {

// Reads the file (BMP and whatever else the image library knows) into top-down 0x00RRGGBB
// pixels at its own size. False when it cannot be read.
bool DecodeImageFile(const std::string& linuxPath, std::vector<uint32_t>& pixels, int& outWidth,
                     int& outHeight);

}  // namespace gdi
