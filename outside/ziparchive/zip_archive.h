// CZipArchive: one zip archive file, created new or opened for reading and adding. Failures are
// thrown as CZipException, which the suite's zip interface catches at its edge.
#pragma once

#include <memory>

#include "platform/base/cstring.h"
#include "platform/base/exceptions.h"

class VEX_EXPORT CZipException : public CException {
 public:
  enum Cause {
    generic,
    badArchive,    // not a zip file, or a damaged one
    fileNotFound,  // the archive or the file to add is missing or unreadable
    badIndex,      // no entry with that index
    unsafeName,    // the stored name leaves the destination folder
    badCrc,        // the data does not match its checksum
    writeFailed,   // the archive or an extracted file could not be written
    closed,        // the archive is not open
  };
  CZipException(Cause cause, const CString& detail) : m_cause(cause), m_detail(detail) {}
  LPCTSTR MessageText() const override { return m_detail; }

  Cause m_cause;
  CString m_detail;
};

class VEX_EXPORT CZipArchive {
 public:
  enum OpenMode {
    create,  // a new, empty archive; an existing file is replaced when the archive is closed
    open,    // an existing archive, for reading and adding
  };

  CZipArchive();
  // An archive still open is closed; a failure then is swallowed.
  ~CZipArchive();
  CZipArchive(const CZipArchive&) = delete;
  CZipArchive& operator=(const CZipArchive&) = delete;

  // path is an inside path (backslashes, Windows-1252). Something there that is not a regular
  // file is refused, never opened or replaced. Opening and closing remove what writers of the
  // archive that were killed left beside it.
  void Open(LPCTSTR path, OpenMode mode);
  BOOL IsOpen() const;

  // Stores the file under its base name, or under storedName (an inside path relative to the
  // archive) when one is given, deflated at level (zlib's default when -1). The file's bytes
  // are taken now, deflated into one unnamed spool file per archive: a file that cannot be read
  // or is not a regular file fails here, one that changes or goes before the archive is closed
  // is stored as it was, and no descriptor is held per entry. An archive whose file holds bytes
  // outside its entries, their directory and the end record with its comment (a self-extractor's
  // program, data between the entries or after the end, the rest of one read as empty) takes no
  // entry (badArchive): writing it anew would lose them. It stays as it is.
  void AddNewFile(LPCTSTR path, int level = -1, LPCTSTR storedName = nullptr);

  int GetCount() const;
  // The stored name in Windows-1252 with "\" between folders; characters Windows-1252 lacks
  // become "_", as they could not be part of a file name there.
  CString GetFileName(int index) const;
  BOOL IsDirectory(int index) const;

  // Writes entry index below folder (an inside path), keeping its stored folders and creating
  // them. A name that would leave folder is refused, and so is an entry whose size (as the
  // archive's directory declares it) would leave less than 64 MiB free there, or whose data
  // turn out larger than declared. A directory entry creates its folder. The file appears only
  // once its data has been read and checked. Entries added since opening extract too.
  void ExtractFile(int index, LPCTSTR folder);

  // Writes the archive under a temporary name and renames it into place, so a failure leaves
  // the file that was there before; an archive opened and given no entry is not written at all.
  // An opened archive whose file was replaced or changed since (another writer closed it) is not
  // written over (writeFailed). The archive is closed afterwards even when writing failed.
  void Close();

 private:
  struct Impl;
  std::unique_ptr<Impl> m_impl;
};
