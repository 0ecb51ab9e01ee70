// EntrySpool: the entries added to an open archive, deflated at once into one unnamed file,
// until the archive is written.
#pragma once

#include <sys/types.h>

#include <cstdint>
#include <functional>
#include <string>

struct zip;
struct zip_source;

// Where one added entry's deflated bytes lie in the spool.
struct SpooledEntry {
  uint64_t offset = 0;
  uint64_t packedSize = 0;
  uint64_t size = 0;
  uint32_t crc = 0;
  int level = 0;
  time_t mtime = 0;
};

class EntrySpool {
 public:
  // The spool is made beside the archive in folder at the first entry (the temporary folder
  // when that folder takes no unnamed file).
  explicit EntrySpool(const std::string& folder) : m_folder(folder) {}
  ~EntrySpool();
  EntrySpool(const EntrySpool&) = delete;
  EntrySpool& operator=(const EntrySpool&) = delete;

  // Deflates the whole of the regular file open at fd at level. Throws CZipException
  // (fileNotFound when fd cannot be read, writeFailed when the spool cannot take the bytes);
  // the spool is then as it was.
  SpooledEntry Add(int fd, int level, time_t mtime, const std::string& name);

  // Gives back the room of the entry added last, when the archive did not take it.
  void Drop(const SpooledEntry& entry);

  // A libzip source of the entry's deflated bytes, which libzip writes as they are. The spool
  // must outlive it.
  zip_source* Source(zip* archive, const SpooledEntry& entry) const;

  // Inflates the entry into sink, piece by piece, and compares its checksum at the end.
  void Inflate(const SpooledEntry& entry, const std::string& name,
               const std::function<void(const char*, size_t)>& sink) const;

 private:
  std::string m_folder;
  int m_fd = -1;
  uint64_t m_end = 0;
};
