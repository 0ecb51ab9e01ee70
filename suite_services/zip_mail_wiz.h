// The support request wizard: CZipMailWiz collects recipient, subject and explanation, the
// files to send and the archive to pack them into, then hands the mail to the mail program.
// Its pages come in the order CZipMailWiz3, CZipMailWiz1, CZipMailWiz2.
#pragma once

#include "outside/parlance/parlance.h"
#include "platform/base/carray.h"
#include "platform/ui/afxwin.h"
#include "platform/ui/property_sheet.h"

class CZipMailWiz;

// "Willkommen": where the archive goes, and whether it is deleted once the mail is handed over.
class CZipMailWiz1 : public CPropertyPage {
 public:
  explicit CZipMailWiz1(CZipMailWiz* sheet);

  BOOL OnInitDialog() override;
  BOOL OnSetActive() override;
  LRESULT OnWizardNext() override;

  CString m_strZipPath;
  int m_bDeleteAfterSend = 1;

 protected:
  void DoDataExchange(CDataExchange* dx) override;
  afx_msg void OnChangePath();
  DECLARE_MESSAGE_MAP()

 private:
  CZipMailWiz* m_pSheet;
};

// "Auswahl der Dateien": the files to send; packs them and sends the mail.
class CZipMailWiz2 : public CPropertyPage {
 public:
  explicit CZipMailWiz2(CZipMailWiz* sheet);

  BOOL OnInitDialog() override;
  BOOL OnSetActive() override;
  LRESULT OnWizardBack() override;
  BOOL OnWizardFinish() override;

 protected:
  afx_msg void OnAddFiles();
  afx_msg void OnRemoveFiles();
  DECLARE_MESSAGE_MAP()

 private:
  // Packs the listed files into the sheet's archive; no archive, and no path, for none. Files
  // that could not go in are named to the user.
  void BuildArchive();
  void SendMail();

  CZipMailWiz* m_pSheet;
};

// "Nachricht eingeben": recipient, subject and the explanation.
class CZipMailWiz3 : public CPropertyPage {
 public:
  explicit CZipMailWiz3(CZipMailWiz* sheet);

  BOOL OnInitDialog() override;
  BOOL OnSetActive() override;
  LRESULT OnWizardNext() override;

  CString m_strSubject;
  CString m_strRecipient;
  CString m_strBody;

 protected:
  void DoDataExchange(CDataExchange* dx) override;
  afx_msg void OnExplain();
  DECLARE_MESSAGE_MAP()

 private:
  CZipMailWiz* m_pSheet;
};

class CZipMailWiz : public CPropertySheet {
 public:
  explicit CZipMailWiz(LPCTSTR caption, CWnd* parent = nullptr);

  BOOL OnInitDialog() override;

  CString m_strZipPath;
  CString m_strTitle;
  CString m_strRecipient;
  CString m_strSubject;
  CString m_strBody;
  CStringArray m_files;
  int m_bDeleteAfterSend = 1;
  CZipMailWiz1 m_wiz1;
  CZipMailWiz2 m_wiz2;
  CZipMailWiz3 m_wiz3;
};

// The explanation text of a support request.
class CDlgMsgInput : public CDialog {
 public:
  explicit CDlgMsgInput(CWnd* parent = nullptr);

  CString m_strText;

 protected:
  void DoDataExchange(CDataExchange* dx) override;
};

// What every page does when it is made: its texts translated, its title in the bold font, its
// picture loaded at the size of its picture control.
void InitZipMailPage(CPropertyPage& page);

// The localisation group, module and section of the wizard's texts.
#define ZIPMAIL_TRANSLATE(text) PRL_Translate("VEX Eingabe", "kamsel", "ZipMail", text)
