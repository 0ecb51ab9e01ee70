// MD5 and SHA-256 digests of buffers and files.
#pragma once

#include <cstddef>
#include <vector>

#include "platform/base/export.h"
#include "platform/base/types.h"

enum class DigestAlgorithm { Md5, Sha256 };

// 16 for MD5, 32 for SHA-256.
VEX_EXPORT size_t DigestSize(DigestAlgorithm algorithm);

// The digest bytes; empty only when the crypto library fails.
VEX_EXPORT std::vector<BYTE> DigestBuffer(DigestAlgorithm algorithm, const void* data, size_t size);

// Reads the file in blocks, so its size does not matter. The path is in inside form
// (backslashes, Windows-1252). Empty when the file cannot be opened or read.
VEX_EXPORT std::vector<BYTE> DigestFile(DigestAlgorithm algorithm, LPCTSTR insidePath);

// A digest fed piece by piece, for callers that read their data themselves.
class VEX_EXPORT DigestStream {
 public:
  explicit DigestStream(DigestAlgorithm algorithm);
  ~DigestStream();
  DigestStream(const DigestStream&) = delete;
  DigestStream& operator=(const DigestStream&) = delete;

  // false once the crypto library has failed; the stream then stays failed.
  bool Update(const void* data, size_t size);
  // The digest bytes; empty after a failure. The stream is used up.
  std::vector<BYTE> Finish();

 private:
  void* m_context;
};
