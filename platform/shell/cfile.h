// CFile: file status, remove and rename, and reading a file.
#pragma once

#include "platform/base/cstring.h"
#include "platform/base/exceptions.h"
#include "platform/shell/ctime.h"

struct CFileStatus {
  CTime m_ctime;  // creation, or the last write where the file system keeps no creation time
  CTime m_mtime;
  CTime m_atime;
  ULONGLONG m_size = 0;
  BYTE m_attribute = 0;  // the FILE_ATTRIBUTE_* bits that fit a byte
  CString m_strFullName;
};

class VEX_EXPORT CFile {
 public:
  enum OpenFlags : UINT {
    modeRead = 0x0000,
    shareCompat = 0x0000,
    shareExclusive = 0x0010,
    shareDenyWrite = 0x0020,
    shareDenyRead = 0x0030,
    shareDenyNone = 0x0040,
    typeBinary = 0x8000,
  };

  CFile() = default;
  ~CFile();
  CFile(const CFile&) = delete;
  CFile& operator=(const CFile&) = delete;

  // Only reading is offered: the share modes have no counterpart here and are accepted as given.
  // On failure error, when given, gets the cause and the Windows code.
  BOOL Open(LPCTSTR fileName, UINT openFlags, CFileException* error = nullptr);
  // Throws CFileException on a read error; 0 at the end of the file.
  UINT Read(void* buffer, UINT count);
  ULONGLONG GetLength() const;
  void Close();
  void Abort();

  static BOOL GetStatus(LPCTSTR fileName, CFileStatus& status);
  // Sets the access and modification times and the read-only bit; a zero time is left alone.
  // Throws CFileException on failure.
  static void SetStatus(LPCTSTR fileName, const CFileStatus& status);
  // Both throw CFileException; Rename never replaces an existing file.
  static void Remove(LPCTSTR fileName);
  static void Rename(LPCTSTR oldName, LPCTSTR newName);

 private:
  int m_fd = -1;
};
