// DigestBuffer, DigestFile, DigestStream: MD5 and SHA-256 over OpenSSL's EVP interface.
#include "platform/digest/digest.h"

#include <fcntl.h>
#include <openssl/evp.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <memory>
#include <string>

#include "platform/base/codepage.h"
#include "platform/base/file_descriptor.h"

namespace {

// Any value other than Sha256 selects MD5.
const EVP_MD* MethodOf(DigestAlgorithm algorithm) {
  return algorithm == DigestAlgorithm::Sha256 ? EVP_sha256() : EVP_md5();
}

struct ContextFree {
  void operator()(EVP_MD_CTX* context) const { EVP_MD_CTX_free(context); }
};
using Context = std::unique_ptr<EVP_MD_CTX, ContextFree>;

// The context is null when allocation or initialisation fails, and each caller turns that into an
// empty result.
Context Begin(DigestAlgorithm algorithm) {
  Context context(EVP_MD_CTX_new());
  if (context && EVP_DigestInit_ex(context.get(), MethodOf(algorithm), nullptr) != 1)
    context.reset();
  return context;
}

// The buffer is sized for the largest digest OpenSSL knows, then cut to the length it reports: 16
// bytes for MD5, 32 for SHA-256. An empty vector signals failure.
std::vector<BYTE> Finish(EVP_MD_CTX* context) {
  std::vector<BYTE> digest(EVP_MAX_MD_SIZE);
  unsigned int length = 0;
  if (EVP_DigestFinal_ex(context, digest.data(), &length) != 1) return {};
  digest.resize(length);
  return digest;
}

}  // namespace

size_t DigestSize(DigestAlgorithm algorithm) {
  return static_cast<size_t>(EVP_MD_get_size(MethodOf(algorithm)));
}

std::vector<BYTE> DigestBuffer(DigestAlgorithm algorithm, const void* data, size_t size) {
  Context context = Begin(algorithm);
  if (!context) return {};
  // A zero size skips the update, so data may be null for an empty buffer; the result is then the
  // digest of no bytes.
  if (size > 0 && EVP_DigestUpdate(context.get(), data, size) != 1) return {};
  return Finish(context.get());
}

std::vector<BYTE> DigestFile(DigestAlgorithm algorithm, LPCTSTR insidePath) {
  const std::string path = PathToLinux(insidePath);
  // A path that converts to an empty string gives an empty result without touching the file
  // system.
  if (path.empty()) return {};
  FileDescriptor file(open(path.c_str(), O_RDONLY | O_CLOEXEC));
  struct stat info {};
  // Only regular files are hashed; a folder, a device or a missing file gives an empty vector.
  if (file.get() < 0 || fstat(file.get(), &info) != 0 || !S_ISREG(info.st_mode)) return {};

  Context context = Begin(algorithm);
  if (!context) return {};
  // Reads in 64 KiB blocks until read returns 0, retrying when a signal interrupts. Any other read
  // error discards the partial digest.
  std::vector<char> block(64 * 1024);
  for (;;) {
    const ssize_t count = read(file.get(), block.data(), block.size());
    if (count == 0) break;
    if (count < 0) {
      if (errno == EINTR) continue;
      return {};
    }
    if (EVP_DigestUpdate(context.get(), block.data(), static_cast<size_t>(count)) != 1) return {};
  }
  return Finish(context.get());
}

// m_context holds the raw EVP context and is null when Begin failed; each member checks it first.
DigestStream::DigestStream(DigestAlgorithm algorithm) : m_context(Begin(algorithm).release()) {}

// EVP_MD_CTX_free does nothing on null, which covers a stream that already finished or failed.
DigestStream::~DigestStream() { EVP_MD_CTX_free(static_cast<EVP_MD_CTX*>(m_context)); }

bool DigestStream::Update(const void* data, size_t size) {
  auto* context = static_cast<EVP_MD_CTX*>(m_context);
  if (context == nullptr) return false;
  // A failed update frees the context, so each later Update and Finish on this stream fails.
  if (size > 0 && EVP_DigestUpdate(context, data, size) != 1) {
    EVP_MD_CTX_free(context);
    m_context = nullptr;
    return false;
  }
  return true;
}

std::vector<BYTE> DigestStream::Finish() {
  auto* context = static_cast<EVP_MD_CTX*>(m_context);
  if (context == nullptr) return {};
  // ::Finish picks the file-scope helper, not this member.
  std::vector<BYTE> digest = ::Finish(context);
  // After Finish the stream is spent: a second Finish returns an empty vector and Update returns
  // false.
  EVP_MD_CTX_free(context);
  m_context = nullptr;
  return digest;
}
