// CCurrentDirGuard: puts the current directory back when it goes out of scope.
#pragma once

#include "platform/base/cstring.h"

class CCurrentDirGuard {
 public:
  CCurrentDirGuard();
  ~CCurrentDirGuard();
  CCurrentDirGuard(const CCurrentDirGuard&) = delete;
  CCurrentDirGuard& operator=(const CCurrentDirGuard&) = delete;

 private:
  CString m_strDirectory;
};
