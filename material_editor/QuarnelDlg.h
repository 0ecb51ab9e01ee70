// CQuarnelDlg: the material editor's one window. Four lists choose category, subcategory, norm
// and object; the grid shows and edits the object's properties; buttons save, copy, delete, write
// the protocol and open the help. Every change stays in memory until it is saved.
#pragma once

#include "common/FingerPrint.h"
#include "material_editor/FenuGrid.h"
#include "material_editor/FenuHandler.h"
#include "platform/ui/afxwin.h"

class CQuarnelDlg : public CDialog {
 public:
  enum {
    IDD = 102,
    IDR_MAINFRAME = 128,  // the program icon
    IDC_KAT = 1000,
    IDC_UKAT = 1001,
    IDC_NORM = 1002,
    IDC_OBJEKT = 1003,
    IDC_GRID = 1004,
    IDC_COPY = 1007,
    IDC_SAVE = 1010,
    IDC_DELETE = 1011,
    IDC_PRIORITY = 1012,
    IDC_PROTOCOL = 1019,
    IDM_ABOUTBOX = 16,  // the about item of the system menu
  };

  // On the process's handler, as the program runs it.
  explicit CQuarnelDlg(CWnd* parent = nullptr);
  CQuarnelDlg(CFenuHandler& handler, CWnd* parent);
  ~CQuarnelDlg() override;

  // Cells to arrays to database elements, then the priority text (save); or the other way.
  void ExchangeData(BOOL save);

  // Preselection and modes, from the command line.
  CString m_kat;
  CString m_ukat;
  CString m_norm;
  CString m_objekt;
  int m_makerMode = 0;
  int m_editionFlag = 0;

 protected:
  BOOL OnInitDialog() override;
  void DoDataExchange(CDataExchange* dx) override;
  // Enter must not end the editor.
  void OnOK() override {}
  // "Schließen", the close box and Escape: asks about unsaved changes first.
  void OnCancel() override;

  afx_msg void OnSysCommand(UINT id, LPARAM lParam);
  afx_msg void OnPaint();
  afx_msg HCURSOR OnQueryDragIcon();
  afx_msg BOOL OnHelpInfo(HELPINFO* info);
  afx_msg void OnSelchangeKat();
  afx_msg void OnSelchangeUkat();
  afx_msg void OnSelchangeNorm();
  afx_msg void OnSelchangeObjekt();
  afx_msg void OnSave();
  afx_msg void OnCopyObject();
  afx_msg void OnDeleteObject();
  afx_msg void OnKillfocusPriority();
  afx_msg void OnProtocol();
  afx_msg void OnHelpButton();
  DECLARE_MESSAGE_MAP()

 private:
  // Writes the grid's arrays back into the property elements the rows were loaded from.
  void CommitGrid();
  // The object the four current indices name; empty when one of them is -1.
  CFenuObj FindCurrentObject();
  // The object the four lists' selections name; FALSE when a list has none.
  BOOL FindSelectedObject(CFenuObj& object);
  void SetButtons(const CFenuObj& object);
  // The last position of wanted in names, else 0; -1 for no names.
  static int PreselectIndex(const CStringArray& names, const CString& wanted);
  void FillTranslated(CComboBox& list, const CStringArray& names);
  // Saves the database of root; on failure says so and keeps the old baseline. An unopened
  // database has nothing to save.
  BOOL SaveDatabase(int root, CFingerPrint& baseline);
  // Asks whether to save a changed database; FALSE when the dialog must stay open.
  BOOL AskToSave(int root, CFingerPrint& baseline, LPCTSTR question);
  CString ObjectItemText(int index);

  CFenuHandler& m_handler;
  CComboBox m_katList;
  CComboBox m_ukatList;
  CComboBox m_normList;
  CComboBox m_objektList;
  CString m_priorityText;
  CStringArray m_kats;
  CStringArray m_ukats;
  CStringArray m_norms;
  CStringArray m_objekte;
  int m_katIndex = -1;
  int m_ukatIndex = -1;
  int m_normIndex = -1;
  int m_objektIndex = -1;
  // For each grid row, the position in the object's property elements it was loaded from, so
  // that a short name emptied meanwhile cannot shift the later rows.
  CArray<int, int> m_rowPositions;
  HICON m_hIcon = nullptr;
  CFenuGrid m_grid;
  CFingerPrint m_standardBaseline;
  CFingerPrint m_userBaseline;
};

// The about box of the system menu: program icon, name and version.
class CQuarnelAboutDlg : public CDialog {
 public:
  enum { IDD = 100, IDC_ABOUT_ICON = 1100 };
  explicit CQuarnelAboutDlg(CWnd* parent = nullptr);
  ~CQuarnelAboutDlg() override;

 protected:
  BOOL OnInitDialog() override;

 private:
  HICON m_hIcon = nullptr;
};
