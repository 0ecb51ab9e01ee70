// The maker's update server: its address, downloads from it, and its version list.
#pragma once

#include "platform/base/cstring.h"

// The string "UpdateServer" of "Software\VEX\Kamsel", HKEY_CURRENT_USER before
// HKEY_LOCAL_MACHINE, without a trailing "/"; "" when neither has it.
CString UpdateServerAddress();

// HTTP_Download of the address followed by path (which starts with "/") into target. FALSE at
// once, without any network access, when no address is set.
BOOL DownloadFromUpdateServer(LPCTSTR path, LPCTSTR target);

// The server's "versions.dat", fetched into a new file of the temporary folder that only this
// object reads, and opened; the file is closed and removed when the object goes. Root() is 0
// when no list arrived or it does not parse.
class CServerVersionList {
 public:
  CServerVersionList();
  ~CServerVersionList();
  CServerVersionList(const CServerVersionList&) = delete;
  CServerVersionList& operator=(const CServerVersionList&) = delete;

  int Root() const { return m_root; }

 private:
  CString m_strPath;
  int m_doc = 0;
  int m_root = 0;
};
