// SHBrowseForFolder, SHGetPathFromIDList, SHGetMalloc, SHGetDesktopFolder: the folder selection
// dialog, our own dialog over the real file system, answerable by the modal hook, and the item
// lists it hands out.
//
// An item list here is one item holding a folder's inside-form path (backslashes,
// Windows-1252) with its NUL, then the empty item that ends every list. Lists come from the
// shell allocator, whose blocks live on the C heap, so IMalloc::Free and CoTaskMemFree free
// them alike.
#pragma once

#include <cstddef>

#include "platform/base/types.h"

typedef char16_t WCHAR;
typedef WCHAR* LPWSTR;

#pragma pack(push, 1)
struct SHITEMID {
  USHORT cb;  // the item's size with this field; 0 ends the list
  BYTE abID[1];
};
struct ITEMIDLIST {
  SHITEMID mkid;
};
#pragma pack(pop)
typedef ITEMIDLIST* LPITEMIDLIST;
typedef const ITEMIDLIST* LPCITEMIDLIST;

typedef int (*BFFCALLBACK)(HWND hwnd, UINT message, LPARAM lParam, LPARAM data);

struct BROWSEINFO {
  HWND hwndOwner;
  LPCITEMIDLIST pidlRoot;  // NULL: the whole file system, "\"
  LPTSTR pszDisplayName;   // MAX_PATH characters: the chosen folder's name
  LPCTSTR lpszTitle;       // the text above the folders
  UINT ulFlags;
  BFFCALLBACK lpfn;
  LPARAM lParam;           // handed to lpfn as its last argument
  int iImage;
};
typedef BROWSEINFO* LPBROWSEINFO;

// Only folders are ever offered, so the flags that ask for files or computers change nothing;
// BIF_STATUSTEXT shows the status line.
#define BIF_RETURNONLYFSDIRS 0x0001u
#define BIF_DONTGOBELOWDOMAIN 0x0002u
#define BIF_STATUSTEXT 0x0004u
#define BIF_RETURNFSANCESTORS 0x0008u
#define BIF_EDITBOX 0x0010u
#define BIF_VALIDATE 0x0020u
#define BIF_NEWDIALOGSTYLE 0x0040u
#define BIF_BROWSEINCLUDEFILES 0x4000u

// To the callback: the dialog is up (lParam 0); the selection changed (lParam the new item
// list, valid during the call only).
#define BFFM_INITIALIZED 1
#define BFFM_SELCHANGED 2
// To the dialog: the status text (lParam, text); OK enabled (lParam non-zero) or greyed; select
// a folder by path (wParam TRUE, lParam text) or by item list (wParam FALSE).
#define BFFM_SETSTATUSTEXT (0x0400 + 100)
#define BFFM_ENABLEOK (0x0400 + 101)
#define BFFM_SETSELECTION (0x0400 + 102)

// Control ids of the dialog.
#define IDC_BROWSE_TITLE 0x3742
#define IDC_BROWSE_STATUS 0x3743
#define IDC_BROWSE_FOLDERS 0x3741
#define IDC_BROWSE_PATH 0x3744

// The shell allocator. Alloc gives NULL for lack of memory; GetSize -1 for NULL.
struct IMalloc {
  virtual ULONG AddRef() = 0;
  virtual ULONG Release() = 0;
  virtual void* Alloc(size_t bytes) = 0;
  virtual void* Realloc(void* block, size_t bytes) = 0;
  virtual void Free(void* block) = 0;
  virtual size_t GetSize(void* block) = 0;
  virtual int DidAlloc(void* block) = 0;
  virtual void HeapMinimize() = 0;

 protected:
  ~IMalloc() = default;
};
typedef IMalloc* LPMALLOC;

// The desktop folder: ParseDisplayName turns an existing inside-form path into a new item list
// (freed by the caller with the shell allocator); a path that does not exist gives
// 0x80070002 and a NULL list, and so does a relative path. eaten gets the characters taken,
// attributes is left alone.
struct IShellFolder {
  virtual ULONG AddRef() = 0;
  virtual ULONG Release() = 0;
  virtual HRESULT ParseDisplayName(HWND owner, void* bindContext, LPWSTR displayName,
                                   ULONG* eaten, LPITEMIDLIST* list, ULONG* attributes) = 0;

 protected:
  ~IShellFolder() = default;
};
typedef IShellFolder* LPSHELLFOLDER;

VEX_EXPORT HRESULT SHGetMalloc(LPMALLOC* allocator);
VEX_EXPORT HRESULT SHGetDesktopFolder(IShellFolder** folder);

// Runs the dialog modally over the owner. The callback hears BFFM_INITIALIZED once the dialog
// is up, then BFFM_SELCHANGED for each new selection. OK gives the selected folder as a new
// item list (the caller frees it with the shell allocator) and its name in pszDisplayName;
// Cancel gives NULL.
VEX_EXPORT LPITEMIDLIST SHBrowseForFolder(LPBROWSEINFO info);

// The list's path into path (MAX_PATH characters). FALSE, with path "", for a NULL list or a
// path of MAX_PATH characters or more, as Windows fails for it.
VEX_EXPORT BOOL SHGetPathFromIDList(LPCITEMIDLIST list, LPTSTR path);
