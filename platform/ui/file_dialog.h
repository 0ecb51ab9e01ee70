// CFileDialog: the open and save dialogs, our own dialog over the real file system (paths
// Windows-style inside, converted at the edge), answerable by the modal hook.
#pragma once

#include <string>
#include <vector>

#include "platform/base/clist.h"
#include "platform/ui/dialog.h"

#define OFN_READONLY 0x00000001
#define OFN_OVERWRITEPROMPT 0x00000002
#define OFN_HIDEREADONLY 0x00000004
#define OFN_NOCHANGEDIR 0x00000008
#define OFN_ALLOWMULTISELECT 0x00000200
#define OFN_PATHMUSTEXIST 0x00000800
#define OFN_FILEMUSTEXIST 0x00001000
#define OFN_CREATEPROMPT 0x00002000
#define OFN_NOREADONLYRETURN 0x00008000
#define OFN_EXPLORER 0x00080000
#define OFN_ENABLESIZING 0x00800000

// Control ids of the dialog, as the Windows dialog numbers them.
#define IDC_FILE_NAME 0x480
#define IDC_FILE_TYPES 0x470
#define IDC_FILE_LIST 0x460
#define IDC_FILE_FOLDER 0x443
#define IDC_FILE_READONLY 0x410

struct OPENFILENAME {
  DWORD lStructSize;
  HWND hwndOwner;
  HINSTANCE hInstance;
  LPCTSTR lpstrFilter;  // pairs of description and pattern, each NUL-ended, a second NUL at the end
  LPTSTR lpstrCustomFilter;
  DWORD nMaxCustFilter;
  DWORD nFilterIndex;  // 1-based
  LPTSTR lpstrFile;
  DWORD nMaxFile;
  LPTSTR lpstrFileTitle;
  DWORD nMaxFileTitle;
  LPCTSTR lpstrInitialDir;
  LPCTSTR lpstrTitle;
  DWORD Flags;
  WORD nFileOffset;
  WORD nFileExtension;
  LPCTSTR lpstrDefExt;
};

class VEX_EXPORT CFileDialog : public CDialog {
 public:
  // filter in the MFC form "Text (*.txt)|*.txt||".
  explicit CFileDialog(BOOL openFileDialog, LPCTSTR defaultExt = nullptr,
                       LPCTSTR fileName = nullptr,
                       DWORD flags = OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT,
                       LPCTSTR filter = nullptr, CWnd* parent = nullptr);

  INT_PTR DoModal() override;
  BOOL OnInitDialog() override;
  void OnOK() override;
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;

  CString GetPathName() const;
  CString GetFileName() const;
  CString GetFileExt() const;
  CString GetFileTitle() const;
  CString GetFolderPath() const;
  BOOL GetReadOnlyPref() const;
  // The chosen files of a multiple selection, one after the other: all of them, also when
  // they do not fit into m_ofn.lpstrFile, as the explorer dialog hands them back.
  POSITION GetStartPosition() const;
  CString GetNextPathName(POSITION& position) const;

  OPENFILENAME m_ofn{};

 private:
  void Fill();
  void ShowFolder(const CString& folder);
  CString Pattern() const;
  bool Accept(const CString& folder, const std::vector<CString>& names);

  BOOL m_open;
  std::string m_filter;  // the filter with NULs in place of the bars
  CString m_defaultExt;
  CString m_title;
  CString m_folder;
  char m_fileName[260] = {};
  std::vector<CString> m_chosen;
  DialogTemplate m_dialogTemplate{};
};
