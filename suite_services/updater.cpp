// DownloadCheckedUpdater, InstallationPath.
#include "suite_services/updater.h"

#include <cstdio>
#include <cstdlib>

#include "outside/rudav/rudav.h"
#include "platform/digest/digest.h"
#include "platform/shell/cfile.h"
#include "platform/shell/files.h"
#include "suite_services/root_folder.h"
#include "suite_services/update_server.h"

const char kUpdaterDownloadError[] =
    "Fehler beim Zugriff auf den ORVANE - Server oder beim Schreiben im Installationsordner.\n"
    "Bitte überprüfen Sie Ihre Internetverbindung, bzw. Ihre Benutzerrechte\n"
    "und starten Sie diesen Vorgang erneut.\n\n"
    "Hinweis: Wählen Sie über das Kontextmenü 'Als Administrator ausführen'!";

namespace {

struct UpdaterEntry {
  ULONGLONG size = 0;
  CString sha256;
};

// Each call builds its own CServerVersionList, so the list is fetched anew; the first "updater"
// element whose "file" equals fileName decides, and later ones with the same name are never looked
// at.
BOOL FindUpdaterEntry(LPCTSTR fileName, UpdaterEntry& entry) {
  CServerVersionList list;
  for (int updater = RUDAV_FindFirstChild(list.Root(), "updater"); updater != 0;
       updater = RUDAV_FindNextChild(updater, "updater")) {
    if (CString(RUDAV_GetString(updater, "file")) != fileName) continue;
    const CString size = RUDAV_GetString(updater, "size");
    char* end = nullptr;
    entry.size = strtoull(size, &end, 10);
    entry.sha256 = RUDAV_GetString(updater, "sha256");
    entry.sha256.MakeLower();
    // TRUE only for a size made of digits alone ("1234" passes, "1234kb" or "" do not) and a
    // 64-character digest; the lowercasing lets the digest compare equal to HexDigest's "%02x"
    // text.
    return !size.IsEmpty() && *end == '\0' && entry.sha256.GetLength() == 64;
  }
  return FALSE;
}

CString HexDigest(LPCTSTR path) {
  CString hex;
  for (BYTE byte : DigestFile(DigestAlgorithm::Sha256, path)) hex.AppendFormat("%02x", byte);
  return hex;
}

BOOL MatchesEntry(LPCTSTR path, const UpdaterEntry& entry) {
  CFileStatus status;
  return CFile::GetStatus(path, status) && status.m_size == entry.size &&
         HexDigest(path) == entry.sha256;
}

}  // namespace

BOOL DownloadCheckedUpdater(LPCTSTR serverPath, LPCTSTR targetFile) {
  const CString path(serverPath);
  // The part after the last "/": "/a/b/Up.exe" gives "Up.exe", while a path ending in "/" gives ""
  // and fails at once.
  const CString fileName = path.Mid(path.ReverseFind('/') + 1);
  UpdaterEntry entry;
  if (fileName.IsEmpty() || !FindUpdaterEntry(fileName, entry)) return FALSE;
  const CString download = CString(targetFile) + ".download";
  // The file is fetched beside the target and checked there; the && chain moves it over targetFile
  // only after size and digest match, so a broken download never replaces the updater already in
  // place.
  const BOOL placed = DownloadFromUpdateServer(serverPath, download) &&
                      MatchesEntry(download, entry) &&
                      MoveFileEx(download, targetFile, MOVEFILE_REPLACE_EXISTING);
  if (!placed) {
    DeleteFile(download);
    return FALSE;
  }
  return MarkExecutable(targetFile);
}

CString InstallationPath(LPCTSTR relative) {
  CString path = KamselRootFolder();
  if (path.IsEmpty() || path[path.GetLength() - 1] != '\\') path += '\\';
  return path + relative;
}
