// CFileSystem: folder listings, path texts and file operations on top of the file calls.
#pragma once

#include "platform/base/afx.h"
#include "platform/shell/cfile.h"
#include "platform/shell/file_find.h"
#include "platform/ui/combobox.h"
#include "platform/ui/listbox.h"

class CFileSystem : public CObject {
 public:
  // Attribute masks are FILE_ATTRIBUTE_* bits; an entry matches when its attributes are 0, the
  // mask is 0, or the two share a bit.
  static constexpr DWORD kFilesMask = 167;  // read-only, hidden, system, archive and normal
  static constexpr DWORD kFoldersMask = FILE_ATTRIBUTE_DIRECTORY;

  CFileSystem() = default;
  ~CFileSystem() override;
  CFileSystem(const CFileSystem&) = delete;
  CFileSystem& operator=(const CFileSystem&) = delete;

  // Listings are new lists the caller deletes, never NULL. Entries come sorted by name without
  // regard to case, "." and ".." left out; each is the pattern's folder part (up to its last
  // backslash, empty for a bare pattern) followed by the name.
  CStringList* ListFiles(LPCTSTR pattern, DWORD attributeMask);
  // A non-empty pattern starts a new search, an empty one continues the open one. NULL at the end.
  CString* FindNextEntry(LPCTSTR pattern, DWORD attributeMask);
  // One step of that search: FALSE at the end, name "" for an entry that does not match the mask.
  BOOL FindEntry(CString& name, LPCTSTR pattern, DWORD attributeMask);
  CStringList* ListFolders(LPCTSTR folder, BOOL fullPaths);
  // With recursive, also every subfolder's matches, depth first, after the folder's own; appended
  // to list when given.
  CStringList* ListFilesRecursive(LPCTSTR pattern, DWORD attributeMask, BOOL recursive,
                                  CStringList* list = nullptr);

  BOOL CopyFiles(LPCTSTR pattern, LPCTSTR targetFolder, BOOL continueOnError, DWORD attributeMask);
  // Copies the files of source and, recursively, its subfolders into target; the current folder
  // is not touched.
  BOOL CopyFolder(LPCTSTR target, LPCTSTR source);
  BOOL CopyFileIfExists(LPCTSTR source, LPCTSTR target);
  BOOL DeleteFile(LPCTSTR path);
  BOOL DeleteFiles(LPCTSTR pattern, DWORD attributeMask);
  // A symbolic link is removed as a link: its target is never entered.
  BOOL DeleteFolder(LPCTSTR folder, BOOL withContents);
  BOOL CompareFiles(LPCTSTR pathA, LPCTSTR pathB, int blockSize);
  BOOL CompareFolders(LPCTSTR patternA, LPCTSTR patternB, BOOL recursive, BOOL compareContents,
                      DWORD attributeMask);
  // Bytes of the matching files.
  LONGLONG FolderSize(LPCTSTR folder, LPCTSTR pattern, BOOL recursive);

  BOOL Exists(LPCTSTR path);
  BOOL HasStatus(LPCTSTR path);
  BOOL GetStatus(LPCTSTR path, CFileStatus& status);
  BOOL GetCreationTime(LPCTSTR path, CTime& time);
  BOOL GetLastAccessTime(LPCTSTR path, CTime& time);
  BOOL GetModificationTime(LPCTSTR path, CTime& time);
  BOOL GetSize(LPCTSTR path, ULONGLONG& size);
  BOOL GetAttributes(LPCTSTR path, BYTE& attributes);
  BOOL SetModificationTime(LPCTSTR path, const CTime& time);
  // TRUE for equal texts without touching the file; FALSE when oldName is missing or newName
  // exists. byStatus tests existence by file status instead of attributes.
  BOOL Rename(LPCTSTR oldName, LPCTSTR newName, BOOL byStatus = FALSE);

  BOOL CreateFolder(LPCTSTR path);
  BOOL CreatePath(LPCTSTR path);
  BOOL FolderExists(LPCTSTR folder);
  // FALSE when a file of our own can be created in folder; no existing file is touched.
  BOOL IsWriteProtected(LPCTSTR folder);
  BOOL SetCurrentFolder(LPCTSTR folder);

  // One root, "\": no drive letter can be made current.
  BOOL SetCurrentDrive(char letter);
  CString GetCurrentDrive();
  // The absolute form of folder, "" when it cannot be entered; the current folder stays.
  CString GetFullFolder(LPCTSTR folder);
  CString GetFullPath(LPCTSTR path);
  CStringList* ListDrives();
  BOOL IsDrive(LPCTSTR path);
  int GetDriveType(LPCTSTR path);
  // Bytes, -1 on failure.
  LONGLONG GetDiskSize(LPCTSTR path);
  LONGLONG GetDiskFree(LPCTSTR path);
  CString GetVolumeName(LPCTSTR root);

  static CString GetDrive(LPCTSTR path);
  static CString Combine(LPCTSTR folder, LPCTSTR name);
  static CString GetFolder(LPCTSTR path, BOOL keepDrive);
  static CString GetFileName(LPCTSTR path);
  // Lower case, of the file name only; "" when its dot is first, last or missing.
  static CString GetExtension(LPCTSTR path);
  static CString GetTitle(LPCTSTR path);
  // A leading "." of extension is dropped; a path without extension gets a dot and it.
  static CString ChangeExtension(LPCTSTR path, LPCTSTR extension);
  static void SortList(CStringList* list, BOOL caseSensitive);
  // Appends every string of list, in order, as the box's own add would.
  static void FillComboBox(CComboBox* combo, const CStringList* list);
  static void FillListBox(CListBox* listBox, const CStringList* list);

 private:
  void CloseSearch();
  BOOL StartOrContinue(LPCTSTR pattern);
  static bool MaskMatches(DWORD attributes, DWORD attributeMask);

  WIN32_FIND_DATA m_findData{};
  HANDLE m_hFind = INVALID_HANDLE_VALUE;
};
