// CZipManager: the archives the host holds by handle through the zip exports, and which the
// support wizard builds its archive with.
#pragma once

#include <map>
#include <memory>

#include "outside/ziparchive/zip_archive.h"
#include "platform/base/cstring.h"

class CZipManager {
 public:
  CZipManager() = default;
  // Closes every archive still open, so each leaves a complete file.
  virtual ~CZipManager();
  CZipManager(const CZipManager&) = delete;
  CZipManager& operator=(const CZipManager&) = delete;

  // A handle, or 0 when the archive cannot be created or opened.
  int Create(LPCTSTR path);
  int Open(LPCTSTR path);
  // The file's bytes are taken now. storedName, when given, replaces the base name in the
  // archive (an inside path, folders divided by backslashes).
  BOOL AddFile(int handle, LPCTSTR path, LPCTSTR storedName = nullptr);
  // A failure is shown in a message box naming the entry.
  void ExtractFile(int handle, LPCTSTR folder, int index);
  // "" for an unknown handle or index.
  CString GetFileName(int handle, int index);
  int GetNumOfFiles(int handle);
  // Non-zero when the handle was live and the archive was written; 0 for an unknown handle and
  // when writing failed, which leaves the file that was there before. The handle is dead
  // afterwards either way.
  int Close(int handle);

 private:
  int Register(LPCTSTR path, CZipArchive::OpenMode mode);
  CZipArchive* Find(int handle);

  // Handles count up and are never reused, so a closed handle cannot reach a later archive.
  std::map<int, std::unique_ptr<CZipArchive>> m_archives;
  int m_nextHandle = 1;
};

// The library's one manager, built on first use and destroyed when the library is unloaded.
CZipManager& TheZipManager();
