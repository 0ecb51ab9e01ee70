// GetExeFolder, GetExeParentFolder, the shell folders, the data folders with their fallback,
// GetTempFolder and GetCurrentFolder.
#include "common/Folders.h"

#include <string>

#include "platform/base/messagebox.h"
#include "platform/shell/file_find.h"
#include "platform/shell/file_paths.h"
#include "platform/shell/known_folders.h"

namespace {

CString CutAtLastBackslash(const CString& path) {
  // A path without a backslash gives an empty string: C:\a\b.exe gives C:\a, and b.exe gives an
  // empty string.
  const int cut = path.ReverseFind('\\');
  return cut < 0 ? CString() : path.Left(cut);
}

CString WithoutTrailingBackslash(CString path) {
  if (!path.IsEmpty() && path[path.GetLength() - 1] == '\\') path.Delete(path.GetLength() - 1);
  return path;
}

// For the calls that return the size they need when the buffer is too small: no path is cut.
template <class Query>
bool ReadGrowing(Query query, CString& result) {
  DWORD size = MAX_PATH;
  for (int round = 0; round < 8; ++round) {
    std::string buffer(size, '\0');
    const DWORD length = query(size, buffer.data());
    if (length == 0) return false;
    // A length below the buffer size means the text fitted, without its terminator; otherwise the
    // length is taken as the size needed. After eight rounds the read gives up.
    if (length < size) {
      result = CString(buffer.data(), static_cast<int>(length));
      return true;
    }
    size = length + 1;
  }
  return false;
}

CString ShellFolder(int csidl) { return WithoutTrailingBackslash(ShellFolderPath(csidl)); }

bool EntryExists(const CString& path) {
  WIN32_FIND_DATA data;
  const HANDLE find = FindFirstFile(path, &data);
  // FindFirstFile without a wildcard finds the entry itself, so a file of that name counts as well
  // as a folder.
  if (find == INVALID_HANDLE_VALUE) return false;
  FindClose(find);
  return true;
}

CString DataFolderOrRoot(int csidl, LPCTSTR suffix) {
  CString folder = ShellFolder(csidl);
  // The suffix is added only to a folder longer than four characters, so an empty shell lookup
  // does not become a bare suffix. When the result does not exist, the folder above the
  // executable's folder is used.
  if (folder.GetLength() > 4) folder += suffix;
  return EntryExists(folder) ? folder : GetExeParentFolder();
}

}  // namespace

CString GetExeFolder() {
  // GetModuleFileName cuts instead of asking for more room, so grow until it stops cutting.
  CString path;
  const bool read = ReadGrowing(
      [](DWORD size, LPTSTR buffer) {
        const DWORD length = GetModuleFileName(nullptr, buffer, size);
        // A cut name comes back as the full buffer size, so the lambda reports twice that as
        // needed: a buffer of 260 leads to one of 521 in the next round.
        return length >= size ? size * 2 : length;
      },
      path);
  return read ? CutAtLastBackslash(path) : CString();
}

CString GetExeParentFolder() { return CutAtLastBackslash(GetExeFolder()); }

CString GetAppDataFolder() { return ShellFolder(CSIDL_APPDATA); }
CString GetCommonAppDataFolder() { return ShellFolder(CSIDL_COMMON_APPDATA); }
CString GetCommonDocumentsFolder() { return ShellFolder(CSIDL_COMMON_DOCUMENTS); }
CString GetProgramFilesFolder() { return ShellFolder(CSIDL_PROGRAM_FILESX86); }

CString GetUserDataFolder() { return DataFolderOrRoot(CSIDL_APPDATA, "\\local\\vex"); }
CString GetCommonDataFolder() { return DataFolderOrRoot(CSIDL_COMMON_APPDATA, "\\vex"); }
CString GetProductDataFolder() {
  return DataFolderOrRoot(CSIDL_COMMON_APPDATA, "\\Orvane\\Kestrel Gantry");
}

CString GetTempFolder() {
  CString folder;
  if (!ReadGrowing([](DWORD size, LPTSTR buffer) { return GetTempPath(size, buffer); }, folder)) {
    // On failure a message box is shown and the result is empty.
    MessageBox(nullptr, "GetTempPath() failed!", nullptr, MB_OK);
    return CString();
  }
  return WithoutTrailingBackslash(folder);
}

CString GetCurrentFolder() {
  CString folder;
  if (!ReadGrowing([](DWORD size, LPTSTR buffer) { return GetCurrentDirectory(size, buffer); }, folder))
    return CString("\\");
  return WithoutTrailingBackslash(folder);
}
