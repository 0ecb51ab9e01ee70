// UpdateServerAddress, DownloadFromUpdateServer, CServerVersionList.
#include "suite_services/update_server.h"

#include <string>

#include "common/Folders.h"
#include "outside/rudav/rudav.h"
#include "outside/wirelet/wirelet.h"
#include "platform/shell/files.h"
#include "suite_services/kamsel_settings.h"

namespace {

constexpr char kVersionListPath[] = "/ftp2023/onlineupdate/versions.dat";

}  // namespace

CString UpdateServerAddress() {
  CString address = KamselSetting("UpdateServer");
  if (address.IsEmpty()) return address;
  if (address[address.GetLength() - 1] == '/') address.Delete(address.GetLength() - 1);
  return address;
}

BOOL DownloadFromUpdateServer(LPCTSTR path, LPCTSTR target) {
  const CString address = UpdateServerAddress();
  if (address.IsEmpty()) return FALSE;
  return HTTP_Download(address + path, target) != 0;
}

CServerVersionList::CServerVersionList() {
  CString folder = GetTempFolder();
  if (folder.IsEmpty()) return;
  // A name of our own: a "versions.dat" left in a shared temporary folder, stale or another
  // user's, is never read for the server's list.
  std::string name(static_cast<size_t>(folder.GetLength()) + MAX_PATH, '\0');
  if (GetTempFileName(folder, "ver", 0, name.data()) == 0) return;
  m_strPath = name.c_str();
  if (!DownloadFromUpdateServer(kVersionListPath, m_strPath)) return;
  m_doc = RUDAV_OpenDoc(m_strPath);
  m_root = RUDAV_GetRootElement(m_doc);
}

CServerVersionList::~CServerVersionList() {
  if (m_doc != 0) RUDAV_CloseDoc(m_doc);
  if (!m_strPath.IsEmpty()) DeleteFile(m_strPath);
}
