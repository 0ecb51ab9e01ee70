// CFileSystem.
#include "section_generator/FileSystem.h"

#include <algorithm>
#include <memory>
#include <new>
#include <string>
#include <vector>

#include "platform/shell/drives.h"
#include "platform/shell/file_paths.h"
#include "platform/shell/files.h"

namespace {

// Growth block handed to each new CStringList; it sets how many entries the list allocates at a
// time, not a limit on its length.
constexpr int kListBlock = 10;
// Bytes read from each file per step when CompareFolders compares contents.
constexpr int kCompareBlock = 10240;

// Adopts a list returned by a listing call, so it is deleted on every return path, including the
// early ones.
std::unique_ptr<CStringList> Owned(CStringList* list) { return std::unique_ptr<CStringList>(list); }

// Turns the throwing CFile call into a BOOL result: TRUE when it returned, FALSE when it threw a
// CFileException.
BOOL Attempt(void (*operation)(LPCTSTR, LPCTSTR), LPCTSTR first, LPCTSTR second) {
  try {
    operation(first, second);
    return TRUE;
  } catch (const CFileException&) {
    return FALSE;
  }
}

// A path that cannot be read is not a link, so callers go on to treat it as a plain folder or
// file.
bool IsLink(LPCTSTR path) {
  const DWORD attributes = GetFileAttributes(path);
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0;
}

// The member pointer picks which CFileStatus field is copied out; value is left as it was when the
// status cannot be read.
template <class Field>
BOOL StatusField(LPCTSTR path, Field CFileStatus::*field, Field& value) {
  CFileStatus status;
  if (!CFile::GetStatus(path, status)) return FALSE;
  value = status.*field;
  return TRUE;
}

// Multiplied in 64 bits: a disk passes 2 GiB long before its cluster counts overflow.
LONGLONG DiskBytes(LPCTSTR path, bool freeOnly) {
  // Example: 8 sectors per cluster, 512 bytes per sector and 1,000,000 clusters give 4,096,000,000
  // bytes; the first factor is cast to 64 bits so the whole product is.
  DWORD sectorsPerCluster = 0, bytesPerSector = 0, freeClusters = 0, totalClusters = 0;
  if (!GetDiskFreeSpace(path, &sectorsPerCluster, &bytesPerSector, &freeClusters, &totalClusters)) return -1;
  return static_cast<LONGLONG>(sectorsPerCluster) * bytesPerSector * (freeOnly ? freeClusters : totalClusters);
}

// Length above 1 keeps a bare "\" root whole; "C:\dir\" becomes "C:\dir", and only one backslash
// is removed.
CString WithoutTrailingBackslash(CString path) {
  if (path.GetLength() > 1 && path[path.GetLength() - 1] == '\\') path.Delete(path.GetLength() - 1);
  return path;
}

}  // namespace

// Closes any search a caller left open, so no find handle outlives the object.
CFileSystem::~CFileSystem() { CloseSearch(); }

// Safe to call twice: the handle is reset, so a later call sees no search.
void CFileSystem::CloseSearch() {
  if (m_hFind != INVALID_HANDLE_VALUE) FindClose(m_hFind);
  m_hFind = INVALID_HANDLE_VALUE;
}

// Attributes of 0 or a mask of 0 match anything; otherwise one shared bit is enough, so a file
// with only the archive bit fails kFoldersMask.
bool CFileSystem::MaskMatches(DWORD attributes, DWORD attributeMask) {
  return attributes == 0 || attributeMask == 0 || (attributes & attributeMask) != 0;
}

// ---------------------------------------------------------------------------------------------
// Listings

BOOL CFileSystem::StartOrContinue(LPCTSTR pattern) {
  // A new pattern always drops the open search first; the error mode is lowered only around
  // FindFirstFile so the system shows no error box for a drive that cannot be read, and the
  // caller's mode is put back.
  if (pattern != nullptr && *pattern != '\0') {
    CloseSearch();
    const UINT previous = SetErrorMode(SEM_FAILCRITICALERRORS | SEM_NOOPENFILEERRORBOX);
    m_hFind = FindFirstFile(pattern, &m_findData);
    SetErrorMode(previous);
    return m_hFind != INVALID_HANDLE_VALUE;
  }
  // Continuing with no open search is simply the end.
  if (m_hFind == INVALID_HANDLE_VALUE) return FALSE;
  // At the end of the entries the handle is closed here, so callers need not close it themselves.
  if (FindNextFile(m_hFind, &m_findData)) return TRUE;
  CloseSearch();
  return FALSE;
}

// The name is emptied for an entry outside the mask rather than stopping, so one call still moves
// the search on by exactly one entry.
BOOL CFileSystem::FindEntry(CString& name, LPCTSTR pattern, DWORD attributeMask) {
  if (!StartOrContinue(pattern)) return FALSE;
  name = MaskMatches(m_findData.dwFileAttributes, attributeMask) ? CString(m_findData.cFileName) : CString();
  return TRUE;
}

// Skips non-matching entries by continuing with an empty pattern; the returned string is new and
// belongs to the caller.
CString* CFileSystem::FindNextEntry(LPCTSTR pattern, DWORD attributeMask) {
  CString name;
  if (!FindEntry(name, pattern, attributeMask)) return nullptr;
  while (name.IsEmpty()) {
    if (!FindEntry(name, "", attributeMask)) return nullptr;
  }
  return new CString(name);
}

CStringList* CFileSystem::ListFiles(LPCTSTR pattern, DWORD attributeMask) {
  auto list = std::make_unique<CStringList>(kListBlock);
  // An empty pattern would continue whatever search is open.
  if (pattern == nullptr || *pattern == '\0') return list.release();
  // Each name is prefixed with the pattern's folder text as given, so a relative pattern yields
  // relative paths.
  const CString folder = GetFolder(pattern, TRUE);
  for (std::unique_ptr<CString> name(FindNextEntry(pattern, attributeMask)); name != nullptr;
       name.reset(FindNextEntry("", attributeMask))) {
    if (*name != "." && *name != "..") list->AddTail(folder + *name);
  }
  // Closes the search even when the first FindFirstFile failed and the loop never ran.
  CloseSearch();
  return list.release();
}

CStringList* CFileSystem::ListFolders(LPCTSTR folder, BOOL fullPaths) {
  const CString base(folder);
  // The mask lets through entries with the directory bit or no attributes; the attribute test
  // below keeps only real folders.
  auto entries = Owned(ListFiles(Combine(base, "*.*"), kFoldersMask));
  auto list = std::make_unique<CStringList>(kListBlock);
  for (POSITION position = entries->GetHeadPosition(); position != nullptr;) {
    const CString& path = entries->GetNext(position);
    // Attributes are read again from the full path, since the listing only holds names.
    const DWORD attributes = GetFileAttributes(path);
    if (attributes == INVALID_FILE_ATTRIBUTES || (attributes & FILE_ATTRIBUTE_DIRECTORY) == 0) continue;
    list->AddTail(fullPaths ? path : GetFileName(path));
  }
  return list.release();
}

CStringList* CFileSystem::ListFilesRecursive(LPCTSTR pattern, DWORD attributeMask, BOOL recursive,
                                             CStringList* list) {
  // When the caller gives no list, the one created here is returned and the caller deletes it; a
  // given list is filled and returned as is.
  if (list == nullptr) list = new CStringList(kListBlock);
  auto own = Owned(ListFiles(pattern, attributeMask));
  // Appends copies of every string of the folder's own matches before any subfolder's.
  list->AddTail(own.get());
  if (!recursive || pattern == nullptr) return list;
  // Only the name part of the pattern is reused below each subfolder; for "C:\a\*.txt" a subfolder
  // C:\a\b is searched with "C:\a\b\*.txt".
  const CString namePattern = GetFileName(pattern);
  auto folders = Owned(ListFolders(GetFolder(pattern, TRUE), TRUE));
  for (POSITION position = folders->GetHeadPosition(); position != nullptr;) {
    const CString& folder = folders->GetNext(position);
    // A linked folder may lead back up the tree; it is listed but not entered.
    if (IsLink(folder)) continue;
    ListFilesRecursive(Combine(folder, namePattern), attributeMask, TRUE, list);
  }
  return list;
}

// ---------------------------------------------------------------------------------------------
// Copying, deleting and comparing

BOOL CFileSystem::CopyFiles(LPCTSTR pattern, LPCTSTR targetFolder, BOOL continueOnError,
                            DWORD attributeMask) {
  // Sources are taken from the listing, so only files matching both pattern and mask are copied;
  // existing target files are overwritten.
  auto files = Owned(ListFiles(pattern, attributeMask));
  BOOL result = TRUE;
  for (POSITION position = files->GetHeadPosition(); position != nullptr;) {
    const CString& source = files->GetNext(position);
    // Target name is the source's file name placed in targetFolder; the first failure stops the
    // loop unless continueOnError is set.
    if (!Exists(source) || !::CopyFile(source, Combine(targetFolder, GetFileName(source)), FALSE)) {
      result = FALSE;
      if (!continueOnError) break;
    }
  }
  return result;
}

BOOL CFileSystem::CopyFolder(LPCTSTR target, LPCTSTR source) {
  // Full paths instead of entering source: the current folder belongs to the whole process, and a
  // relative target would otherwise be taken below source.
  const CString from = WithoutTrailingBackslash(GetFullPath(source));
  const CString to = WithoutTrailingBackslash(GetFullPath(target));
  // A path that cannot be made absolute stops the copy before anything is written.
  if (from.IsEmpty() || to.IsEmpty()) return FALSE;
  // Copying files goes on past errors, and the returned result comes from this call.
  const BOOL result = CopyFiles(Combine(from, "*.*"), to, TRUE, kFilesMask);
  auto folders = Owned(ListFolders(from, FALSE));
  for (POSITION position = folders->GetHeadPosition(); position != nullptr;) {
    const CString& name = folders->GetNext(position);
    // Linked subfolders are skipped so a link back up the tree cannot make the copy endless.
    if (IsLink(Combine(from, name))) continue;
    // The subfolder is created before its files are copied into it.
    CreateFolder(Combine(to, name));
    CopyFolder(Combine(to, name), Combine(from, name));
  }
  return result;
}

BOOL CFileSystem::CopyFileIfExists(LPCTSTR source, LPCTSTR target) {
  // The status check keeps CopyFile from running on a missing source; an existing target is
  // overwritten.
  return HasStatus(source) && ::CopyFile(source, target, FALSE);
}

// CFile::Remove throws on failure; the exception is turned into FALSE.
BOOL CFileSystem::DeleteFile(LPCTSTR path) {
  try {
    CFile::Remove(path);
    return TRUE;
  } catch (const CFileException&) {
    return FALSE;
  }
}

BOOL CFileSystem::DeleteFiles(LPCTSTR pattern, DWORD attributeMask) {
  auto files = Owned(ListFiles(pattern, attributeMask));
  BOOL result = TRUE;
  for (POSITION position = files->GetHeadPosition(); position != nullptr;) {
    // Goes on after a failure, so every matching file is tried; the result is FALSE if any one
    // failed.
    if (!DeleteFile(files->GetNext(position))) result = FALSE;
  }
  return result;
}

BOOL CFileSystem::DeleteFolder(LPCTSTR folder, BOOL withContents) {
  // A link is removed as a folder entry only, whatever withContents says.
  if (IsLink(folder)) return RemoveDirectory(folder);
  if (withContents) {
    // Subfolders go first and files next, so the folder is empty when RemoveDirectory runs;
    // without withContents only an already empty folder can be removed.
    auto folders = Owned(ListFolders(folder, TRUE));
    for (POSITION position = folders->GetHeadPosition(); position != nullptr;)
      DeleteFolder(folders->GetNext(position), TRUE);
    DeleteFiles(Combine(folder, "*.*"), kFilesMask);
  }
  return RemoveDirectory(folder);
}

BOOL CFileSystem::CompareFiles(LPCTSTR pathA, LPCTSTR pathB, int blockSize) {
  // A size of zero or less would make the loop read nothing forever, so it returns FALSE first.
  if (blockSize <= 0) return FALSE;
  std::vector<char> blockA;
  std::vector<char> blockB;
  try {
    // Allocation failure for a large blockSize is reported as FALSE instead of leaving by
    // exception.
    blockA.resize(static_cast<size_t>(blockSize));
    blockB.resize(static_cast<size_t>(blockSize));
  } catch (const std::bad_alloc&) {
    return FALSE;
  }
  CFile fileA;
  CFile fileB;
  // Both files are opened for reading while others may keep writing; either one failing to open
  // gives FALSE.
  if (!fileA.Open(pathA, CFile::modeRead | CFile::shareDenyNone) ||
      !fileB.Open(pathB, CFile::modeRead | CFile::shareDenyNone))
    return FALSE;
  try {
    // Different lengths decide at once without reading any data.
    if (fileA.GetLength() != fileB.GetLength()) return FALSE;
    for (;;) {
      const UINT gotA = fileA.Read(blockA.data(), static_cast<UINT>(blockSize));
      const UINT gotB = fileB.Read(blockB.data(), static_cast<UINT>(blockSize));
      // Only the bytes actually read are compared, so a short last block is still checked exactly.
      if (gotA != gotB || !std::equal(blockA.begin(), blockA.begin() + gotA, blockB.begin())) return FALSE;
      // Both reads returning 0 means every block so far matched.
      if (gotA == 0) return TRUE;
    }
  } catch (const CFileException&) {
    return FALSE;
  }
}

BOOL CFileSystem::CompareFolders(LPCTSTR patternA, LPCTSTR patternB, BOOL recursive,
                                 BOOL compareContents, DWORD attributeMask) {
  if (patternA == nullptr || patternB == nullptr) return FALSE;
  // Identical pattern texts count as equal without listing anything.
  if (CString(patternA) == patternB) return TRUE;
  const CString folderA = GetFolder(patternA, TRUE);
  const CString folderB = GetFolder(patternB, TRUE);
  // Strips the pattern's folder from each path so both trees give comparable names, e.g.
  // "C:\a\x\f.txt" under "C:\a\" becomes "x\f.txt".
  auto relative = [&](LPCTSTR pattern, const CString& folder) {
    auto found = Owned(ListFilesRecursive(pattern, attributeMask, recursive));
    for (POSITION position = found->GetHeadPosition(); position != nullptr;) {
      CString& path = found->GetNext(position);
      path = path.Mid(folder.GetLength());
    }
    // Case-sensitive sort puts both lists in the same order, so names can be compared pair by
    // pair.
    SortList(found.get(), TRUE);
    return found;
  };
  auto listA = relative(patternA, folderA);
  auto listB = relative(patternB, folderB);
  if (listA->GetCount() != listB->GetCount()) return FALSE;
  for (POSITION a = listA->GetHeadPosition(), b = listB->GetHeadPosition(); a != nullptr;) {
    const CString& nameA = listA->GetNext(a);
    const CString& nameB = listB->GetNext(b);
    if (nameA != nameB) return FALSE;
    // Names are joined back to each side's own folder to read the two files.
    if (compareContents && !CompareFiles(folderA + nameA, folderB + nameB, kCompareBlock)) return FALSE;
  }
  return TRUE;
}

LONGLONG CFileSystem::FolderSize(LPCTSTR folder, LPCTSTR pattern, BOOL recursive) {
  auto files = Owned(ListFilesRecursive(Combine(folder, pattern), kFilesMask, recursive));
  LONGLONG total = 0;
  for (POSITION position = files->GetHeadPosition(); position != nullptr;) {
    ULONGLONG size = 0;
    // Files whose size cannot be read add nothing instead of failing the total.
    if (GetSize(files->GetNext(position), size)) total += static_cast<LONGLONG>(size);
  }
  return total;
}

// ---------------------------------------------------------------------------------------------
// Status

BOOL CFileSystem::Exists(LPCTSTR path) { return GetFileAttributes(path) != INVALID_FILE_ATTRIBUTES; }

BOOL CFileSystem::HasStatus(LPCTSTR path) {
  CFileStatus status;
  return GetStatus(path, status);
}

// File status is obtained without opening the file; FALSE when it cannot be read.
BOOL CFileSystem::GetStatus(LPCTSTR path, CFileStatus& status) { return CFile::GetStatus(path, status); }

BOOL CFileSystem::GetCreationTime(LPCTSTR path, CTime& time) { return StatusField(path, &CFileStatus::m_ctime, time); }
BOOL CFileSystem::GetLastAccessTime(LPCTSTR path, CTime& time) { return StatusField(path, &CFileStatus::m_atime, time); }
BOOL CFileSystem::GetModificationTime(LPCTSTR path, CTime& time) { return StatusField(path, &CFileStatus::m_mtime, time); }
BOOL CFileSystem::GetSize(LPCTSTR path, ULONGLONG& size) { return StatusField(path, &CFileStatus::m_size, size); }
BOOL CFileSystem::GetAttributes(LPCTSTR path, BYTE& attributes) {
  return StatusField(path, &CFileStatus::m_attribute, attributes);
}

// Reads the full status first, since SetStatus writes every field back and only the modification
// time should change.
BOOL CFileSystem::SetModificationTime(LPCTSTR path, const CTime& time) {
  CFileStatus status;
  if (!GetStatus(path, status)) return FALSE;
  status.m_mtime = time;
  try {
    CFile::SetStatus(path, status);
    return TRUE;
  } catch (const CFileException&) {
    return FALSE;
  }
}

BOOL CFileSystem::Rename(LPCTSTR oldName, LPCTSTR newName, BOOL byStatus) {
  if (oldName == nullptr || newName == nullptr) return FALSE;
  // Test as header states; existence is checked next so the rename never overwrites a file.
  if (CString(oldName) == newName) return TRUE;
  const BOOL oldExists = byStatus ? HasStatus(oldName) : Exists(oldName);
  const BOOL newExists = byStatus ? HasStatus(newName) : Exists(newName);
  if (!oldExists || newExists) return FALSE;
  return Attempt(&CFile::Rename, oldName, newName);
}

// ---------------------------------------------------------------------------------------------
// Folders and drives

BOOL CFileSystem::CreateFolder(LPCTSTR path) {
  // Default security; the TRUE field makes the folder handle inheritable.
  SECURITY_ATTRIBUTES attributes{sizeof attributes, nullptr, TRUE};
  return CreateDirectory(path, &attributes);
}

BOOL CFileSystem::CreatePath(LPCTSTR path) {
  CString full(path);
  if (full.IsEmpty()) return FALSE;
  // A trailing backslash is added so the last level is reached by the loop too.
  if (full[full.GetLength() - 1] != '\\') full += '\\';
  BOOL result = FALSE;
  // Creates each prefix up to a backslash in turn: "C:\a\b" tries "C:\a" and "C:\a\b"; the result
  // is that of the deepest level alone.
  for (int end = full.Find('\\'); end >= 0; end = full.Find('\\', end + 1)) {
    const CString level = full.Left(end);
    // An empty prefix (a leading backslash) and a bare drive like "C:" are not folders to create.
    if (level.IsEmpty() || level[level.GetLength() - 1] == ':') continue;
    result = CreateFolder(level);
  }
  return result;
}

BOOL CFileSystem::FolderExists(LPCTSTR folder) {
  WIN32_FIND_DATA data;
  // Any entry found by a search inside the folder counts as the folder existing.
  const HANDLE find = FindFirstFile(CString(folder) + "\\*.*", &data);
  if (find == INVALID_HANDLE_VALUE) return FALSE;
  FindClose(find);
  return TRUE;
}

BOOL CFileSystem::IsWriteProtected(LPCTSTR folder) {
  if (folder == nullptr) return TRUE;
  // A new file of a unique name, so no file of the user's is ever replaced or removed.
  std::string name(static_cast<size_t>(CString(folder).GetLength()) + MAX_PATH, '\0');
  // With a unique number of 0 the call both chooses a free name and creates the file, so failure
  // here means nothing can be written.
  if (GetTempFileName(folder, "vex", 0, name.data()) == 0) return TRUE;
  // The test file is removed again; failing to remove it also counts as protected.
  return DeleteFile(name.c_str()) ? FALSE : TRUE;
}

BOOL CFileSystem::SetCurrentFolder(LPCTSTR folder) {
  // Trailing backslash is dropped before the call, except for a bare "\".
  return SetCurrentDirectory(WithoutTrailingBackslash(CString(folder)));
}

// Always fails with ERROR_INVALID_PARAMETER, whatever letter is passed.
BOOL CFileSystem::SetCurrentDrive(char) {
  SetLastError(ERROR_INVALID_PARAMETER);
  return FALSE;
}

CString CFileSystem::GetCurrentDrive() { return CString("\\"); }

CString CFileSystem::GetFullFolder(LPCTSTR folder) {
  // Null or empty means the current folder; the result is "" unless the path names an existing
  // folder.
  const CString full = WithoutTrailingBackslash(GetFullPath(folder == nullptr || *folder == '\0' ? "." : folder));
  const DWORD attributes = GetFileAttributes(full);
  if (full.IsEmpty() || attributes == INVALID_FILE_ATTRIBUTES || (attributes & FILE_ATTRIBUTE_DIRECTORY) == 0)
    return CString();
  return full;
}

CString CFileSystem::GetFullPath(LPCTSTR path) {
  if (path == nullptr || *path == '\0') return CString();
  // GetFullPathName returns the needed size with terminator when the buffer is short and the
  // length without it on success; e.g. a 300-character result first returns 301, then 300 in a 301
  // buffer.
  for (DWORD size = MAX_PATH;;) {
    std::string buffer(size, '\0');
    const DWORD length = GetFullPathName(path, size, buffer.data(), nullptr);
    if (length == 0) return CString();
    if (length < size) return CString(buffer.data(), static_cast<int>(length));
    size = length;
  }
}

CStringList* CFileSystem::ListDrives() {
  auto* list = new CStringList(kListBlock);
  list->AddTail(CString("\\"));
  return list;
}

// Lower case before the lookup, so only a text equal to the one listed root matches.
BOOL CFileSystem::IsDrive(LPCTSTR path) {
  CString lower(path);
  lower.MakeLower();
  auto drives = Owned(ListDrives());
  return drives->Find(lower) != nullptr;
}

int CFileSystem::GetDriveType(LPCTSTR path) { return static_cast<int>(::GetDriveType(path)); }

LONGLONG CFileSystem::GetDiskSize(LPCTSTR path) { return DiskBytes(path, false); }
LONGLONG CFileSystem::GetDiskFree(LPCTSTR path) { return DiskBytes(path, true); }

CString CFileSystem::GetVolumeName(LPCTSTR root) {
  char name[MAX_PATH + 1] = "";
  // Only the volume name is asked for; the other outputs are skipped.
  if (!GetVolumeInformation(root, name, sizeof name, nullptr, nullptr, nullptr, nullptr, 0)) return CString();
  return CString(name);
}

// ---------------------------------------------------------------------------------------------
// Path texts

CString CFileSystem::GetDrive(LPCTSTR path) {
  const CString text(path);
  // "C:\x" gives "C:\", "C:x" gives "C:", a path without a colon gives "".
  const int rooted = text.Find(":\\");
  if (rooted >= 0) return text.Left(rooted + 2);
  const int colon = text.Find(':');
  return colon >= 0 ? text.Left(colon + 1) : CString();
}

CString CFileSystem::Combine(LPCTSTR folder, LPCTSTR name) {
  CString result(folder);
  // A backslash is put between the parts unless folder already ends with one; an empty folder
  // leaves name alone.
  if (!result.IsEmpty() && result[result.GetLength() - 1] != '\\') result += '\\';
  return result + name;
}

CString CFileSystem::GetFolder(LPCTSTR path, BOOL keepDrive) {
  const CString text(path);
  // Everything up to and including the last backslash; "C:\a\b.txt" gives "C:\a\", a bare name
  // gives "".
  CString folder = text.Left(text.ReverseFind('\\') + 1);
  // Dropping the drive cuts through the first colon: "C:\a\" becomes "\a\"; without a colon the
  // text stays.
  if (!keepDrive) folder = folder.Mid(folder.Find(':') + 1);
  return folder;
}

CString CFileSystem::GetFileName(LPCTSTR path) {
  const CString text(path);
  return text.Mid(text.ReverseFind('\\') + 1);
}

CString CFileSystem::GetExtension(LPCTSTR path) {
  const CString name = GetFileName(path);
  const int dot = name.ReverseFind('.');
  // ".profile" and "name." give "", "a.TAR.GZ" gives "gz".
  if (dot <= 0 || dot == name.GetLength() - 1) return CString();
  CString extension = name.Mid(dot + 1);
  return extension.MakeLower();
}

CString CFileSystem::GetTitle(LPCTSTR path) {
  const CString name = GetFileName(path);
  const int extension = GetExtension(path).GetLength();
  // The dot before the extension is removed too: "b.txt" has extension length 3, so Left(5 - 3 -
  // 1) gives "b".
  return extension == 0 ? name : name.Left(name.GetLength() - extension - 1);
}

CString CFileSystem::ChangeExtension(LPCTSTR path, LPCTSTR extension) {
  const CString text(path);
  CString added(extension);
  if (!added.IsEmpty() && added[0] == '.') added.Delete(0);
  const int old = GetExtension(path).GetLength();
  // The old extension is cut after its dot, which is kept: "a.txt" with ".dat" becomes "a." plus
  // "dat".
  if (old > 0) return text.Left(text.GetLength() - old) + added;
  // A path ending in a dot already has one, so "a." with "dat" gives "a.dat"; an empty extension
  // leaves the path unchanged.
  if (added.IsEmpty() || (!text.IsEmpty() && text[text.GetLength() - 1] == '.')) return text + added;
  return text + "." + added;
}

void CFileSystem::SortList(CStringList* list, BOOL caseSensitive) {
  if (list == nullptr) return;
  std::vector<CString> items;
  for (POSITION position = list->GetHeadPosition(); position != nullptr;) items.push_back(list->GetNext(position));
  // Stable sort keeps entries that compare equal in their original order, which matters for the
  // case-insensitive compare.
  std::stable_sort(items.begin(), items.end(), [caseSensitive](const CString& a, const CString& b) {
    return (caseSensitive ? a.Compare(b) : a.CompareNoCase(b)) < 0;
  });
  // The sorted copies replace the list's contents, keeping the same list object.
  list->RemoveAll();
  for (const CString& item : items) list->AddTail(item);
}

void CFileSystem::FillComboBox(CComboBox* combo, const CStringList* list) {
  if (combo == nullptr || list == nullptr) return;
  for (POSITION position = list->GetHeadPosition(); position != nullptr;)
    combo->SendMessage(CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(static_cast<LPCTSTR>(list->GetNext(position))));
}

void CFileSystem::FillListBox(CListBox* listBox, const CStringList* list) {
  if (listBox == nullptr || list == nullptr) return;
  for (POSITION position = list->GetHeadPosition(); position != nullptr;)
    listBox->SendMessage(LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(static_cast<LPCTSTR>(list->GetNext(position))));
}
