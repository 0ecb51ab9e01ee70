// FindFirstFile, FindNextFile, FindClose, GetFileAttributes, SetErrorMode.
#include "platform/shell/file_find.h"

#include <dirent.h>
#include <errno.h>
#include <string.h>
#include <sys/stat.h>

#include <algorithm>
#include <memory>
#include <string>
#include <unordered_set>
#include <vector>

#include "platform/base/codepage.h"
#include "platform/shell/host_files.h"

namespace {

// All matches are read, statted and sorted when the search opens; next is the index of the entry
// FindNextFile returns.
struct FindState {
  std::vector<WIN32_FIND_DATA> entries;
  size_t next = 0;
};

// Handles are checked before use, so a stale or foreign handle fails instead of crashing.
std::unordered_set<FindState*>& OpenSearches() {
  static std::unordered_set<FindState*> searches;
  return searches;
}

// Matches wildcards by recursion: '?' takes exactly one character, '*' any run including none, and
// letters compare after CharLower1252. For "*.TXT" against "a.txt", '*' first tries "a.txt" and
// fails, then ".txt" matches.
bool MatchFrom(const char* pattern, const char* name) {
  for (; *pattern != '\0'; ++pattern) {
    if (*pattern == '*') {
      while (pattern[1] == '*') ++pattern;
      // A run of '*' acts as one, and a trailing '*' matches the rest at once.
      if (pattern[1] == '\0') return true;
      for (const char* rest = name; *rest != '\0'; ++rest) {
        if (MatchFrom(pattern + 1, rest)) return true;
      }
      // As a last try, '*' takes everything, and the rest of the pattern must match the empty end.
      return MatchFrom(pattern + 1, name + strlen(name));
    }
    if (*name == '\0') return false;
    if (*pattern != '?' && CharLower1252(*pattern) != CharLower1252(*name)) return false;
    ++name;
  }
  return *name == '\0';
}

WIN32_FIND_DATA MakeFindData(const std::string& name, const shell_host::EntryStatus& status) {
  WIN32_FIND_DATA data{};
  data.dwFileAttributes = status.attributes;
  data.ftCreationTime = status.creation;
  data.ftLastAccessTime = status.lastAccess;
  data.ftLastWriteTime = status.lastWrite;
  data.nFileSizeHigh = static_cast<DWORD>(status.size >> 32);
  data.nFileSizeLow = static_cast<DWORD>(status.size);
  // Long names are cut to fit; data was zeroed, so cFileName stays terminated.
  const size_t length = std::min(name.size(), sizeof(data.cFileName) - 1);
  memcpy(data.cFileName, name.data(), length);
  return data;
}

UINT g_errorMode = 0;

}  // namespace

bool MatchesFilePattern(LPCTSTR pattern, LPCTSTR name) {
  if (pattern == nullptr || name == nullptr) return false;
  // "*.*" matches every name, including names with no dot, which MatchFrom alone would reject.
  if (strcmp(pattern, "*.*") == 0) return true;
  return MatchFrom(pattern, name);
}

HANDLE FindFirstFile(LPCTSTR pattern, LPWIN32_FIND_DATA data) {
  if (pattern == nullptr || data == nullptr || *pattern == '\0') {
    SetLastError(ERROR_INVALID_PARAMETER);
    return INVALID_HANDLE_VALUE;
  }
  const std::string text(pattern);
  // Splits at the last backslash: "dir\*.txt" gives the folder "dir\" and the pattern "*.txt".
  // With no backslash the current folder is searched.
  const size_t cut = text.find_last_of('\\');
  const std::string folder = cut == std::string::npos ? std::string() : text.substr(0, cut + 1);
  const std::string namePattern = cut == std::string::npos ? text : text.substr(cut + 1);
  // A pattern that ends in a backslash names no file.
  if (namePattern.empty()) {
    SetLastError(ERROR_FILE_NOT_FOUND);
    return INVALID_HANDLE_VALUE;
  }
  const std::string hostFolder = folder.empty() ? std::string(".") : PathToLinux(folder.c_str());

  DIR* dir = opendir(hostFolder.c_str());
  if (dir == nullptr) {
    SetLastError(errno == ENOENT ? ERROR_PATH_NOT_FOUND : shell_host::WindowsErrorFromErrno(errno));
    return INVALID_HANDLE_VALUE;
  }
  auto state = std::make_unique<FindState>();
  // readdir also yields "." and "..", and they are kept when they match.
  while (const dirent* entry = readdir(dir)) {
    const CString name = PathFromLinux(entry->d_name);
    if (!MatchesFilePattern(namePattern.c_str(), name)) continue;
    shell_host::EntryStatus status;
    // Entries whose status cannot be read are skipped rather than failing the whole search.
    if (!shell_host::ReadEntryStatus(hostFolder + "/" + entry->d_name, name.str(), status)) continue;
    state->entries.push_back(MakeFindData(name.str(), status));
  }
  closedir(dir);
  if (state->entries.empty()) {
    SetLastError(ERROR_FILE_NOT_FOUND);
    return INVALID_HANDLE_VALUE;
  }
  std::sort(state->entries.begin(), state->entries.end(),
            [](const WIN32_FIND_DATA& a, const WIN32_FIND_DATA& b) {
              // Names are sorted without regard to case, with ties broken by byte order, so names
              // that differ only in case keep a fixed order.
              const int folded = CString(a.cFileName).CompareNoCase(b.cFileName);
              return folded != 0 ? folded < 0 : strcmp(a.cFileName, b.cFileName) < 0;
            });
  *data = state->entries[0];
  // The first entry is returned now, so the next call starts at 1.
  state->next = 1;
  FindState* handle = state.release();
  // Registered so that FindNextFile and FindClose accept the handle; the object lives until
  // FindClose deletes it.
  OpenSearches().insert(handle);
  SetLastError(ERROR_SUCCESS);
  return handle;
}

BOOL FindNextFile(HANDLE find, LPWIN32_FIND_DATA data) {
  auto* state = static_cast<FindState*>(find);
  // The handle is looked up before it is dereferenced.
  if (OpenSearches().count(state) == 0 || data == nullptr) {
    SetLastError(ERROR_INVALID_HANDLE);
    return FALSE;
  }
  if (state->next >= state->entries.size()) {
    SetLastError(ERROR_NO_MORE_FILES);
    return FALSE;
  }
  *data = state->entries[state->next++];
  return TRUE;
}

BOOL FindClose(HANDLE find) {
  auto* state = static_cast<FindState*>(find);
  // Erasing first means a second FindClose on the same handle fails instead of freeing the object
  // twice.
  if (OpenSearches().erase(state) == 0) {
    SetLastError(ERROR_INVALID_HANDLE);
    return FALSE;
  }
  delete state;
  return TRUE;
}

DWORD GetFileAttributes(LPCTSTR path) {
  if (path == nullptr || *path == '\0') {
    SetLastError(ERROR_PATH_NOT_FOUND);
    return INVALID_FILE_ATTRIBUTES;
  }
  std::string text(path);
  // "folder\" names the folder itself, as on Windows.
  while (text.size() > 1 && text.back() == '\\') text.pop_back();
  // "a\dir\" is trimmed to "a\dir" and gives the name "dir"; a lone "\" is kept.
  const size_t cut = text.find_last_of('\\');
  const std::string name = cut == std::string::npos ? text : text.substr(cut + 1);
  shell_host::EntryStatus status;
  if (!shell_host::ReadEntryStatus(PathToLinux(text.c_str()), name, status)) {
    SetLastError(shell_host::WindowsErrorFromErrno(errno));
    return INVALID_FILE_ATTRIBUTES;
  }
  return status.attributes;
}

UINT SetErrorMode(UINT mode) {
  const UINT previous = g_errorMode;
  // The mode is only stored, and the next call returns it.
  g_errorMode = mode;
  return previous;
}
