// CPropertySheet and CPropertyPage: pages from dialog templates, shown one at a time under a
// tab strip, or as a wizard with Back, Next and Finish.
#pragma once

#include <vector>

#include "platform/ui/dialog.h"

#define PSH_WIZARD 0x00000020
#define PSH_NOAPPLYNOW 0x00000080
#define PSH_HASHELP 0x00000200
#define PSP_USETITLE 0x00000008
#define PSP_HASHELP 0x00000020
#define PSWIZB_BACK 0x00000001
#define PSWIZB_NEXT 0x00000002
#define PSWIZB_FINISH 0x00000004
#define PSWIZB_DISABLEDFINISH 0x00000008
#define PSBTN_BACK 0
#define PSBTN_NEXT 1
#define PSBTN_FINISH 2
#define PSBTN_OK 3
#define PSBTN_APPLYNOW 4
#define PSBTN_CANCEL 5
#define PSBTN_HELP 6
#define PSM_SETCURSEL (WM_USER + 101)
#define PSM_CHANGED (WM_USER + 104)
#define PSM_CANCELTOCLOSE (WM_USER + 107)
#define PSM_SETWIZBUTTONS (WM_USER + 112)
#define PSM_PRESSBUTTON (WM_USER + 113)
#define PSM_SETFINISHTEXT (WM_USER + 121)
#define ID_APPLY_NOW 0x3021
#define ID_WIZBACK 0x3023
#define ID_WIZNEXT 0x3024
#define ID_WIZFINISH 0x3025

class CPropertySheet;

struct PROPSHEETPAGE {
  DWORD dwSize;
  DWORD dwFlags;
  LPCTSTR pszTitle;
};

struct PROPSHEETHEADER {
  DWORD dwSize;
  DWORD dwFlags;
  LPCTSTR pszCaption;
  UINT nStartPage;
};

class VEX_EXPORT CPropertyPage : public CDialog {
 public:
  CPropertyPage() = default;
  explicit CPropertyPage(UINT templateId, UINT captionId = 0);

  // Tab text: m_psp.pszTitle with PSP_USETITLE, else the template's caption.
  CString GetTitle() const;
  void SetModified(BOOL changed = TRUE);
  void CancelToClose();

  // The page becomes the shown one: TRUE lets it. The framework's handling refreshes the
  // controls from the members (on every activation but the first, which OnInitDialog did).
  virtual BOOL OnSetActive();
  // The page is left: FALSE keeps it. The framework's handling reads the controls back.
  virtual BOOL OnKillActive();
  // Wizard buttons: 0 goes to the next or previous page, -1 stays, a template id goes there.
  virtual LRESULT OnWizardBack();
  virtual LRESULT OnWizardNext();
  // FALSE keeps the wizard open.
  virtual BOOL OnWizardFinish();
  virtual BOOL OnApply();
  virtual void OnReset();
  virtual BOOL OnQueryCancel();
  // OK and Cancel belong to the sheet: a page never ends itself.
  void OnOK() override;
  void OnCancel() override;
  // Keys go to the sheet's dialog handling.
  BOOL PreTranslateMessage(MSG* msg) override;

  PROPSHEETPAGE m_psp{sizeof(PROPSHEETPAGE), 0, nullptr};

 private:
  friend class CPropertySheet;
  UINT m_templateId = 0;
  bool m_firstActivation = true;
  DialogTemplate m_childTemplate{};
  CString m_strCaption;
};

class VEX_EXPORT CPropertySheet : public CDialog {
 public:
  CPropertySheet() = default;
  explicit CPropertySheet(LPCTSTR caption, CWnd* parent = nullptr, UINT selectPage = 0);
  ~CPropertySheet() override;

  void AddPage(CPropertyPage* page);
  void RemovePage(CPropertyPage* page);
  void RemovePage(int index);
  int GetPageCount() const;
  CPropertyPage* GetPage(int index) const;
  int GetPageIndex(CPropertyPage* page) const;
  CPropertyPage* GetActivePage() const;
  int GetActiveIndex() const;
  BOOL SetActivePage(int index);
  BOOL SetActivePage(CPropertyPage* page);
  void SetTitle(LPCTSTR title, UINT style = 0);

  void SetWizardMode();
  BOOL IsWizard() const;
  // PSWIZB_ flags: which of Back, Next and Finish are enabled; Finish takes Next's place.
  void SetWizardButtons(DWORD flags);
  void SetFinishText(LPCTSTR text);
  // PSBTN_ codes, as if the button were clicked.
  BOOL PressButton(int button);

  // IDOK or IDCANCEL in tab mode; ID_WIZFINISH or IDCANCEL for a wizard.
  INT_PTR DoModal() override;
  BOOL OnInitDialog() override;
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

  PROPSHEETHEADER m_psh{sizeof(PROPSHEETHEADER), 0, nullptr, 0};

 private:
  void BuildTemplate();
  bool Activate(int index);
  void Next(bool forward);
  void Finish();
  void Ok();
  void Cancel();
  CRect PageArea() const;

  std::vector<CPropertyPage*> m_pages;
  int m_active = -1;
  CString m_caption;
  CString m_finishText;
  std::vector<DialogItemTemplate> m_items;
  std::vector<CString> m_tabTexts;
  DialogTemplate m_sheetTemplate{};
};
