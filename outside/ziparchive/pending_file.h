// PendingFile: a file that appears under its name only once it is complete.
#pragma once

#include <cstddef>
#include <string>

class PendingFile {
 public:
  // Throws CZipException (writeFailed) when the target's folder takes no file.
  explicit PendingFile(const std::string& target);
  // A file not committed leaves nothing.
  ~PendingFile();
  PendingFile(const PendingFile&) = delete;
  PendingFile& operator=(const PendingFile&) = delete;

  void Write(const void* data, size_t size);
  // Puts the complete file in place of whatever the target was.
  void Commit();

 private:
  std::string m_target;
  std::string m_temporary;  // the locked sibling temporary, when the file has a name while written
  int m_fd = -1;
  int m_lock = -1;
  bool m_done = false;
};

// Removes the sibling temporaries that killed writers left in folder, of whatever target: one
// look at the folder, where creating each file's own temporary would look once per file.
void RemoveStaleTemporariesIn(const std::string& folder);
