// CZipManager.
#include "suite_services/zip_manager.h"

#include "platform/base/messagebox.h"

// Close removes the entry it closes, so begin() moves on each time and the loop ends once the map
// is empty.
CZipManager::~CZipManager() {
  while (!m_archives.empty()) Close(m_archives.begin()->first);
}

// A handle is taken only after Open succeeds, so failures use up no number. For example, a success
// gives 1, a failure returns 0, and the next success gives 2. If Open throws, the unique_ptr frees
// the archive.
int CZipManager::Register(LPCTSTR path, CZipArchive::OpenMode mode) {
  try {
    auto archive = std::make_unique<CZipArchive>();
    archive->Open(path, mode);
    const int handle = m_nextHandle++;
    m_archives.emplace(handle, std::move(archive));
    return handle;
  } catch (...) {
    return 0;
  }
}

// Null for a handle that was never issued or is already closed; every public method except Close
// starts from here.
CZipArchive* CZipManager::Find(int handle) {
  const auto found = m_archives.find(handle);
  return found == m_archives.end() ? nullptr : found->second.get();
}

int CZipManager::Create(LPCTSTR path) {
  return Register(path, CZipArchive::create);
}

int CZipManager::Open(LPCTSTR path) {
  return Register(path, CZipArchive::open);
}

BOOL CZipManager::AddFile(int handle, LPCTSTR path, LPCTSTR storedName) {
  CZipArchive* archive = Find(handle);
  if (archive == nullptr) return FALSE;
  try {
    archive->AddNewFile(path, -1, storedName);
    return TRUE;
  } catch (...) {
    return FALSE;
  }
}

// Directory entries are skipped without a message.
void CZipManager::ExtractFile(int handle, LPCTSTR folder, int index) {
  CZipArchive* archive = Find(handle);
  if (archive == nullptr) return;
  try {
    if (!archive->IsDirectory(index)) archive->ExtractFile(index, folder);
  } catch (...) {
    // An index outside the archive has no name to show.
    CString message;
    // GetFileName catches its own failures and gives "", so this message never throws and may show
    // an empty name.
    message.Format("Fehler beim extrahieren der Datei '%s'",
                   GetFileName(handle, index).GetString());
    AfxMessageBox(message);
  }
}

CString CZipManager::GetFileName(int handle, int index) {
  CZipArchive* archive = Find(handle);
  if (archive == nullptr) return CString();
  try {
    return archive->GetFileName(index);
  } catch (...) {
    return CString();
  }
}

int CZipManager::GetNumOfFiles(int handle) {
  CZipArchive* archive = Find(handle);
  if (archive == nullptr) return 0;
  try {
    return archive->GetCount();
  } catch (...) {
    return 0;
  }
}

int CZipManager::Close(int handle) {
  const auto found = m_archives.find(handle);
  if (found == m_archives.end()) return 0;
  // The entry is taken out of the map before Close runs, so the handle is dead even when Close
  // throws. The archive object is freed when this function returns.
  std::unique_ptr<CZipArchive> archive = std::move(found->second);
  m_archives.erase(found);
  try {
    archive->Close();
  } catch (...) {
    // The handle is gone all the same, and the file that was there before stays; the caller
    // learns that nothing was written.
    return 0;
  }
  return 1;
}

// A function-local static, constructed on the first call.
CZipManager& TheZipManager() {
  static CZipManager manager;
  return manager;
}
