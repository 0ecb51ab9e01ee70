// CBrowseForFolder: the shell's folder selection dialog for derived classes, which react to the
// dialog coming up (OnInit) and to each new selection (OnSelChanged).
#pragma once

#include "platform/ui/afxwin.h"
#include "platform/ui/folder_browser.h"

class CBrowseForFolder {
 public:
  CBrowseForFolder(HWND owner = nullptr, LPCITEMIDLIST root = nullptr, LPCTSTR title = nullptr);
  // A title string that cannot be loaded leaves the title empty.
  CBrowseForFolder(HWND owner, LPCITEMIDLIST root, UINT titleId);
  virtual ~CBrowseForFolder();

  // Shows the dialog. A chosen folder gives TRUE and becomes the selected folder, "" when the
  // shell cannot give its path; Cancel gives FALSE and keeps the selected folder.
  BOOL SelectFolder();

  // While no dialog is open; ignored while one is. The root item list stays the caller's.
  void SetOwner(HWND owner);
  void SetRoot(LPCITEMIDLIST root);
  void SetFlags(UINT flags);
  void SetTitle(LPCTSTR title);
  void SetTitle(UINT titleId);

  // While the dialog is open (from OnInit or OnSelChanged); ignored outside it.
  void EnableOK(BOOL enable) const;
  void SetSelection(LPCITEMIDLIST item) const;
  void SetSelection(const CString& path) const;
  void SetStatusText(const CString& text) const;

  CString GetSelectedFolder() const { return m_strSelected; }
  CString GetDisplayName() const { return m_szDisplayName; }
  CString GetTitle() const { return m_strTitle; }

  // A new item list of an existing path, freed with the shell allocator; NULL, after the box
  // "Fehler beim Erzeugen der ItemIDList", when there is none.
  static LPITEMIDLIST GetItemIdListFromPath(const CString& path);

 protected:
  // Both do nothing here.
  virtual void OnInit() const;
  virtual void OnSelChanged(LPCITEMIDLIST item) const;

  HWND m_hwnd = nullptr;  // the open dialog, NULL outside SelectFolder

 private:
  static int BrowseCallbackProc(HWND hwnd, UINT message, LPARAM lParam, LPARAM data);
  void Init(HWND owner, LPCITEMIDLIST root);

  BROWSEINFO m_bi{};
  char m_szDisplayName[MAX_PATH] = {};
  CString m_strTitle;
  CString m_strSelected;
};
