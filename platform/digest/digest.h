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
