// MD5FromFile, MD5FromString.
#include "suite_services/md5_digest.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "platform/digest/digest.h"
#include "platform/shell/crt_files.h"

namespace {

constexpr size_t kBlockBytes = 1024;

char* HexText(const std::vector<BYTE>& digest) {
  if (digest.empty()) return nullptr;
  auto* text = static_cast<char*>(std::malloc(digest.size() * 2 + 1));
  if (text == nullptr) return nullptr;
  // Each byte writes two hex digits plus a terminator, which the next byte overwrites. For the
  // 16-byte MD5 digest the malloc takes 33 bytes, and the last terminator lands at index 32.
  for (size_t i = 0; i < digest.size(); ++i) std::snprintf(text + 2 * i, 3, "%02x", digest[i]);
  return text;
}

}  // namespace

char* MD5FromFile(LPCTSTR path) {
  try {
    if (path == nullptr) return nullptr;
    FILE* file = _tfopen(path, "rb");
    if (file == nullptr) return nullptr;
    DigestStream digest(DigestAlgorithm::Md5);
    BYTE block[kBlockBytes];
    bool whole = true;
    for (;;) {
      const size_t count = std::fread(block, 1, sizeof block, file);
      // A failed Update only marks the digest as incomplete; reading still goes on to the end of
      // the file.
      if (count > 0 && !digest.Update(block, count)) whole = false;
      // A short read means end of file or an error, and ferror below tells the two apart. A file
      // of exactly 2048 bytes needs a third read that returns 0.
      if (count < sizeof block) break;
    }
    // Linux opens a folder for reading and fails only on the first read.
    if (std::ferror(file) != 0) whole = false;
    std::fclose(file);
    return whole ? HexText(digest.Finish()) : nullptr;
  } catch (...) {
    return nullptr;
  }
}

char* MD5FromString(LPCTSTR text) {
  try {
    if (text == nullptr) return nullptr;
    return HexText(DigestBuffer(DigestAlgorithm::Md5, text, std::strlen(text)));
  } catch (...) {
    return nullptr;
  }
}
