// The data-folder exports: SetProgramDataDir2Registry, the three copies of a user's file into
// the common data folder, and the move of the project templates with their settings.
//
// Older installations kept user files in the installation folder, which later Windows versions
// redirect into a per-user "VirtualStore"; both copies are moved, once per user. Keys are only
// opened, never created: a key that does not open reads as empty values and takes no writes.
#include <cstring>

#include "common/Folders.h"
#include "common/Registry.h"
#include "suite_services/Kamsel.h"
#include "platform/shell/file_find.h"
#include "platform/shell/files.h"
#include "platform/shell/known_folders.h"

namespace {

constexpr char kStartKey[] = "software\\VEX\\INI\\start";
constexpr char kBaseDeskKey[] = "software\\VEX\\BaseDesk";
constexpr char kTemplatesKey[] = "software\\VEX\\Pylon2005\\Vorlagen";
constexpr char kVirtualStore[] = "\\VirtualStore\\Program Files (x86)\\vex";
constexpr char kUserTemplates[] = "\\Vorlagen\\Anwendervorlagen";
// Template values longer than this are left as they are.
constexpr DWORD kTemplateValueBytes = 260;

// A key opened with all access; reads of a key that did not open give the defaults.
class SettingsKey {
 public:
  explicit SettingsKey(LPCTSTR name) {
    m_open = m_registry.Connect(HKEY_CURRENT_USER) && m_registry.Open(name, KEY_ALL_ACCESS);
  }
  bool IsOpen() const { return m_open; }
  CString GetString(LPCTSTR name) { return m_open ? m_registry.GetString(name) : CString(); }
  BOOL SetString(LPCTSTR name, LPCTSTR value) {
    return m_open && m_registry.SetStringValue(name, value);
  }
  int GetFlag(LPCTSTR name) { return m_open ? m_registry.GetInt(name) : 0; }
  BOOL SetFlag(LPCTSTR name) { return m_open && m_registry.SetInt(name, 1); }
  CRegistry& Registry() { return m_registry; }

 private:
  CRegistry m_registry;
  bool m_open = false;
};

CString FolderPart(const CString& path) {
  const int cut = path.ReverseFind('\\');
  return cut < 0 ? CString() : path.Left(cut);
}

CString NamePart(const CString& path) { return path.Mid(path.ReverseFind('\\') + 1); }

// A folder and the installation folder are on one root when either is too short to name one,
// or when they begin alike: "\opt\vex\daten" and "\opt\vex" agree in "\opt", "D:\Daten" and
// "C:\Programme" do not.
bool IsSameRoot(CString folder, CString installFolder) {
  folder.MakeLower();
  installFolder.MakeLower();
  if (folder.GetLength() < 5 || installFolder.GetLength() < 5) return true;
  return folder.Left(4) == installFolder.Left(4);
}

CString WithoutTrailingBackslash(CString path) {
  if (path.GetLength() > 1 && path[path.GetLength() - 1] == '\\') path.Delete(path.GetLength() - 1);
  return path;
}

// The redirected copy of the installation folder; rarely present, as Linux redirects nothing.
CString VirtualStoreFolder() {
  const CString local = WithoutTrailingBackslash(ShellFolderPath(CSIDL_LOCAL_APPDATA));
  return local.IsEmpty() ? CString() : local + kVirtualStore;
}

// "ProgramDataDir", or the common data folder + "\VEX" while that is empty; "" when neither is
// known.
CString TargetFolder(SettingsKey& start) {
  const CString stored = start.GetString("ProgramDataDir");
  if (!stored.IsEmpty()) return stored;
  const CString common = GetCommonAppDataFolder();
  return common.IsEmpty() ? CString() : common + "\\VEX";
}

BOOL CopyToProgramData(LPCTSTR keyName, LPCTSTR pathValue, LPCTSTR flagValue) {
  SettingsKey key(keyName);
  if (key.GetFlag(flagValue) == 1) return FALSE;
  // Set before copying, so a copy that fails is not tried again on every start.
  key.SetFlag(flagValue);

  const CString source = key.GetString(pathValue);
  if (source.IsEmpty()) return FALSE;
  const CString name = NamePart(source);
  SettingsKey baseDesk(kBaseDeskKey);
  if (!IsSameRoot(FolderPart(source), baseDesk.GetString("VEXInstallDir"))) return FALSE;

  SettingsKey start(kStartKey);
  const CString target = TargetFolder(start);
  if (target.IsEmpty()) return FALSE;
  // The folder may not exist yet on a fresh installation; without it nothing could be copied.
  CreateDirectory(target, nullptr);
  const CString targetFile = target + "\\" + name;
  const BOOL copied = CopyFile(source, targetFile, FALSE);
  // The redirected twin is the newer one where it exists, so it goes over the original.
  const CString twinFolder = VirtualStoreFolder();
  const BOOL twinCopied = !twinFolder.IsEmpty() && CopyFile(twinFolder + "\\" + name, targetFile, FALSE);
  return copied || twinCopied;
}

// Copies every "*.csx" of the folder into target, overwriting.
void CopyTemplates(const CString& folder, const CString& target) {
  WIN32_FIND_DATA data;
  const HANDLE find = FindFirstFile(folder + "\\*.csx", &data);
  if (find == INVALID_HANDLE_VALUE) return;
  do {
    if ((data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0) continue;
    CopyFile(folder + "\\" + data.cFileName, target + "\\" + data.cFileName, FALSE);
  } while (FindNextFile(find, &data));
  FindClose(find);
}

bool FileExists(const CString& path) {
  const DWORD attributes = GetFileAttributes(path);
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) == 0;
}

// Points the template settings at the moved files. Only values whose file now lies in the
// project template folder change: a template elsewhere below the installation keeps its path,
// as nothing was copied for it.
void PointTemplatesTo(const CString& projectFolder, const CString& installFolder) {
  SettingsKey templates(kTemplatesKey);
  if (!templates.IsOpen()) return;
  CRegistry& registry = templates.Registry();
  for (DWORD index = 0;; ++index) {
    CString name;
    DWORD type = 0;
    BYTE data[kTemplateValueBytes + 1] = {};
    DWORD size = kTemplateValueBytes;
    if (!registry.EnumerateValues(index, name, type, data, size)) {
      if (registry.GetErrorCode() == ERROR_MORE_DATA) continue;  // too long: left alone
      break;
    }
    if (type != REG_SZ) continue;
    const CString path(reinterpret_cast<const char*>(data));
    if (path.IsEmpty() || !IsSameRoot(FolderPart(path), installFolder)) continue;
    const CString moved = projectFolder + "\\" + NamePart(path);
    if (!FileExists(moved)) continue;
    registry.SetStringValue(name, moved);
  }
}

}  // namespace

BOOL SetProgramDataDir2Registry() {
  try {
    const CString common = GetCommonAppDataFolder();
    if (common.IsEmpty()) return FALSE;
    SettingsKey start(kStartKey);
    return start.SetString("ProgramDataDir", common + "\\VEX");
  } catch (...) {
    return FALSE;
  }
}

BOOL CopyStandardVorlage2ProgramData() {
  try {
    return CopyToProgramData("software\\VEX\\INI\\Start", "Vorlage", "userVorlageKopiert");
  } catch (...) {
    return FALSE;
  }
}

BOOL CopyUserMaterial2ProgramData() {
  try {
    return CopyToProgramData(kBaseDeskKey, "usermatdoc", "userFenuKopiert");
  } catch (...) {
    return FALSE;
  }
}

BOOL CopyUserProfil2ProgramData() {
  try {
    return CopyToProgramData(kBaseDeskKey, "userProfil", "userProfilKopiert");
  } catch (...) {
    return FALSE;
  }
}

int CopyUserProjektVorlage2ProgramData() { return 0; }

BOOL CopyVorbelegungFiles2ProgramData() {
  try {
    SettingsKey start(kStartKey);
    if (!start.GetString("VorlagenDir").IsEmpty()) return FALSE;
    SettingsKey baseDesk(kBaseDeskKey);
    const CString install = baseDesk.GetString("VEXInstallDir");
    if (install.IsEmpty()) return FALSE;

    const CString target = TargetFolder(start);
    if (target.IsEmpty()) return FALSE;
    const CString projectFolder = target + kUserTemplates + "\\Projektvorlage";
    for (const CString& folder : {target, target + "\\Vorlagen", target + kUserTemplates, projectFolder})
      CreateDirectory(folder, nullptr);

    CopyTemplates(install + kUserTemplates, projectFolder);
    const CString twinFolder = VirtualStoreFolder();
    if (!twinFolder.IsEmpty()) CopyTemplates(twinFolder + kUserTemplates, projectFolder);

    PointTemplatesTo(projectFolder, install);
    start.SetString("VorlagenDir", target + "\\Vorlagen");
    return TRUE;
  } catch (...) {
    return FALSE;
  }
}
