// HTTP_Download.
#include "outside/wirelet/wirelet.h"

#include <curl/curl.h>
#include <errno.h>
#include <fcntl.h>
#include <stdio.h>
#include <string.h>
#include <strings.h>
#include <unistd.h>

#include <atomic>
#include <cstdint>
#include <mutex>
#include <random>
#include <string>

#include "platform/base/codepage.h"
#include "platform/base/file_descriptor.h"
#include "platform/registry/registry.h"

namespace {

// Defaults used when the registry gives no usable value: 15 s to connect, 30 s below 1 byte/s
// before a stalled transfer is dropped, 600 s in all, and 512 MiB (536870912 bytes) of body.
struct Limits {
  DWORD connectSeconds = 15;
  DWORD stallSeconds = 30;
  DWORD totalSeconds = 600;
  DWORD maxBytes = 512u * 1024u * 1024u;
};

// Only a REG_DWORD of exactly four bytes that is not zero replaces the default; a REG_SZ "20" or a
// DWORD 0 leaves limit as it was.
void ReadLimit(HKEY key, LPCTSTR name, DWORD& limit) {
  DWORD type = 0;
  DWORD value = 0;
  DWORD size = sizeof value;
  if (RegQueryValueEx(key, name, nullptr, &type, reinterpret_cast<LPBYTE>(&value), &size) ==
          ERROR_SUCCESS &&
      type == REG_DWORD && size == sizeof value && value != 0)
    limit = value;
}

// A missing key is no error: the defaults come back whole. Each value is read on its own, so one
// bad value keeps only its own default.
Limits ReadLimits() {
  Limits limits;
  HKEY key = nullptr;
  if (RegOpenKeyEx(HKEY_CURRENT_USER, "Software\\VEX\\Wirelet", 0, KEY_READ, &key) != ERROR_SUCCESS)
    return limits;
  ReadLimit(key, "ConnectTimeout", limits.connectSeconds);
  ReadLimit(key, "StallTimeout", limits.stallSeconds);
  ReadLimit(key, "TotalTimeout", limits.totalSeconds);
  ReadLimit(key, "MaxBytes", limits.maxBytes);
  RegCloseKey(key);
  return limits;
}

bool StartsWithNoCase(const std::string& text, const char* prefix) {
  const size_t length = strlen(prefix);
  return text.size() >= length && strncasecmp(text.c_str(), prefix, length) == 0;
}

// call_once makes curl_global_init run once even with callers on several threads; a failed
// initialisation is remembered, and later calls return false without trying again.
bool InitialiseCurl() {
  static std::once_flag once;
  static bool ready = false;
  std::call_once(once, [] { ready = curl_global_init(CURL_GLOBAL_DEFAULT) == CURLE_OK; });
  return ready;
}

// A new file beside the target, so the rename that publishes it stays on one file system. The
// mode goes through the umask as for any file the program creates.
int CreateUniqueBeside(const std::string& target, std::string& name) {
  static std::atomic<unsigned> counter{0};
  std::random_device seed;
  for (int attempt = 0; attempt < 100; ++attempt) {
    char suffix[48];
    snprintf(suffix, sizeof suffix, ".%d-%u-%08x.part", static_cast<int>(getpid()),
             counter.fetch_add(1), static_cast<unsigned>(seed()));
    name = target + suffix;
    // O_EXCL never opens a file that already exists, so a name clash shows as EEXIST and only that
    // error leads to another try; any other error returns -1 at once, with errno set by open.
    const int fd = open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd >= 0 || errno != EEXIST) return fd;
  }
  return -1;
}

// State shared with WriteBody through curl's write pointer: the descriptor to write to, the body
// cap, and what has gone so far.
struct Sink {
  int fd;
  uint64_t maxBytes;
  uint64_t written = 0;
  bool failed = false;
};

size_t WriteBody(char* data, size_t size, size_t count, void* user) {
  Sink& sink = *static_cast<Sink*>(user);
  const size_t length = size * count;
  // Catches bodies without a Content-Length, which CURLOPT_MAXFILESIZE_LARGE cannot reject in
  // advance; with the default cap a chunk that would take written past 536870912 stops the
  // transfer before any of it is written.
  if (sink.written + length > sink.maxBytes) {
    sink.failed = true;
    return 0;  // ends the transfer with CURLE_WRITE_ERROR
  }
  // write may take fewer bytes than asked for or be interrupted, so the loop goes on until the
  // whole chunk is down; only EINTR is retried.
  for (size_t done = 0; done < length;) {
    const ssize_t put = write(sink.fd, data + done, length - done);
    if (put < 0) {
      if (errno == EINTR) continue;
      sink.failed = true;
      return 0;
    }
    done += static_cast<size_t>(put);
  }
  sink.written += length;
  return length;
}

bool Fetch(const std::string& url, Sink& sink, const Limits& limits) {
  CURL* curl = curl_easy_init();
  if (curl == nullptr) return false;
  // A redirect may not leave the schemes we speak, and from https only to https, so a forged
  // answer cannot turn the transfer into a file read or a clear-text fetch.
  const char* redirectSchemes = StartsWithNoCase(url, "https://") ? "https" : "http,https";
  curl_easy_setopt(curl, CURLOPT_URL, url.c_str());
  curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
  curl_easy_setopt(curl, CURLOPT_REDIR_PROTOCOLS_STR, redirectSchemes);
  curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 1L);
  curl_easy_setopt(curl, CURLOPT_MAXREDIRS, 5L);
  // We live in a host's process: no signal handlers of ours, and no alarm for name lookups.
  curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
  // With FAILONERROR an answer of 400 or above ends the transfer as an error before its body
  // reaches WriteBody.
  curl_easy_setopt(curl, CURLOPT_FAILONERROR, 1L);
  curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT, static_cast<long>(limits.connectSeconds));
  curl_easy_setopt(curl, CURLOPT_LOW_SPEED_LIMIT, 1L);
  curl_easy_setopt(curl, CURLOPT_LOW_SPEED_TIME, static_cast<long>(limits.stallSeconds));
  curl_easy_setopt(curl, CURLOPT_TIMEOUT, static_cast<long>(limits.totalSeconds));
  curl_easy_setopt(curl, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(limits.maxBytes));
  curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, WriteBody);
  curl_easy_setopt(curl, CURLOPT_WRITEDATA, &sink);
  const CURLcode result = curl_easy_perform(curl);
  long status = 0;
  // The response code is that of the last answer after redirects, so the 2xx test applies to the
  // final one.
  curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &status);
  curl_easy_cleanup(curl);
  // An empty 2xx body counts as failure, so a target is never replaced by an empty file.
  return result == CURLE_OK && !sink.failed && status >= 200 && status < 300 && sink.written > 0;
}

int Download(LPCTSTR url, LPCTSTR localPath) {
  if (url == nullptr || localPath == nullptr || *localPath == '\0') return 0;
  if (!InitialiseCurl()) return 0;
  const std::string target = PathToLinux(localPath);
  std::string partial;
  // The body goes to a file beside the target, and the target itself is touched only by the rename
  // at the end.
  FileDescriptor file(CreateUniqueBeside(target, partial));
  if (file.get() < 0) return 0;
  const Limits limits = ReadLimits();
  Sink sink{file.get(), limits.maxBytes};
  const bool fetched = Fetch(Cp1252ToUtf8(url), sink, limits);
  // The descriptor is taken out of the wrapper and closed here so that the result of close counts:
  // a write error reported only at close also keeps the old file.
  const bool closed = close(file.release()) == 0;
  // rename replaces the target in one step; on any failure before it the partial file is removed
  // and the target stays as it was.
  if (fetched && closed && rename(partial.c_str(), target.c_str()) == 0) return 1;
  unlink(partial.c_str());
  return 0;
}

}  // namespace

// Any exception, such as a failed allocation, becomes 0 here, so none crosses the C boundary of
// the export.
int HTTP_Download(LPCTSTR url, LPCTSTR localPath) {
  try {
    return Download(url, localPath);
  } catch (...) {
    return 0;
  }
}
