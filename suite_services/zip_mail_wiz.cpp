// CZipMailWiz, CZipMailWiz3 and CDlgMsgInput: the sheet, the message page and its dialog.
#include "suite_services/zip_mail_wiz.h"

#include "platform/ui/ddx.h"
#include "suite_services/font_cache.h"
#include "suite_services/kamsel_settings.h"
#include "suite_services/zip_mail_resource.h"

// Every page of the wizard is expected to call this from its own OnInitDialog, after the base
// class has run, so that the controls it looks up already exist.
void InitZipMailPage(CPropertyPage& page) {
  // The same group, module and section as ZIPMAIL_TRANSLATE, so the page's controls and the
  // strings translated in code come from one place.
  PRL_HWNDTranslate("VEX Eingabe", "kamsel", "ZipMail", page.m_hWnd);
  // GetDlgItem gives null when the page has no such control, so a page without a title or picture
  // is simply left as it is.
  if (CWnd* title = page.GetDlgItem(IDC_ZIPMAIL_TITLE)) SetBoldFont(title->m_hWnd);
  if (CWnd* picture = page.GetDlgItem(IDC_ZIPMAIL_PICTURE))
    LoadDialogBitmap(picture->m_hWnd, IDC_ZIPMAIL_PICTURE, IDB_ZIPMAIL);
}

// CZipMailWiz

CZipMailWiz::CZipMailWiz(LPCTSTR caption, CWnd* parent)
    : CPropertySheet(caption, parent), m_wiz1(this), m_wiz2(this), m_wiz3(this) {}

// The base runs first so the sheet's window is set up before its texts are translated; the base's
// result is handed back unchanged.
BOOL CZipMailWiz::OnInitDialog() {
  const BOOL result = CPropertySheet::OnInitDialog();
  PRL_HWNDTranslate("VEX Eingabe", "kamsel", "ZipMail", m_hWnd);
  return result;
}

// CZipMailWiz3

BEGIN_MESSAGE_MAP(CZipMailWiz3, CPropertyPage)
ON_BN_CLICKED(IDC_ZIPMAIL_EXPLAIN, OnExplain)
END_MESSAGE_MAP()

CZipMailWiz3::CZipMailWiz3(CZipMailWiz* sheet)
    : CPropertyPage(IDD_ZIPMAIL_WIZ3),
      m_strSubject("Serviceanfrage "),
      m_strRecipient(ZIPMAIL_TRANSLATE(SupportAddress())),
      m_pSheet(sheet) {}

// Only recipient and subject are tied to controls; the body is edited in CDlgMsgInput and kept in
// m_strBody. The direction follows the UpdateData call that triggered the exchange.
void CZipMailWiz3::DoDataExchange(CDataExchange* dx) {
  CPropertyPage::DoDataExchange(dx);
  DDX_Text(dx, IDC_ZIPMAIL_RECIPIENT, m_strRecipient);
  DDX_Text(dx, IDC_ZIPMAIL_SUBJECT, m_strSubject);
}

BOOL CZipMailWiz3::OnInitDialog() {
  CPropertyPage::OnInitDialog();
  InitZipMailPage(*this);
  // The subject becomes the translated prefix followed by the sheet's title. The sheet's
  // m_strTitle must therefore be set before the page is first shown.
  m_strSubject = CString(ZIPMAIL_TRANSLATE(m_strSubject)) + m_pSheet->m_strTitle;
  const CString& title = m_pSheet->m_strTitle;
  // The translated support address from the constructor stays unless one of these titles matches.
  // The first comparison ignores case; Find is case-sensitive and also matches the text inside a
  // longer title.
  if (title.CompareNoCase("pylon 2005") == 0 || title.Find("Kestrel Gantry") >= 0)
    m_strRecipient = SupportAddress();
  // Last, so that it wins over the wider test above.
  if (title.Find("Kestrel Gantry Expert") >= 0) m_strRecipient = SalesAddress();
  const CString service = ServiceAddress();
  // The service address is added as a second choice in the recipient combo box. The text in the
  // edit part comes from m_strRecipient.
  SendDlgItemMessage(IDC_ZIPMAIL_RECIPIENT, CB_ADDSTRING, 0,
                     reinterpret_cast<LPARAM>(service.GetString()));
  // This pushes the subject and recipient chosen above into the controls. Without it, the dialog
  // would show the values that stood before OnInitDialog changed them.
  UpdateData(FALSE);
  return TRUE;
}

BOOL CZipMailWiz3::OnSetActive() {
  // This page comes first in the sheet, so only Next is offered.
  m_pSheet->SetWizardButtons(PSWIZB_NEXT);
  return CPropertyPage::OnSetActive();
}

// The dialog opens with the current body. Cancel leaves the body as it was, and the sheet is
// updated in both cases.
void CZipMailWiz3::OnExplain() {
  CDlgMsgInput dialog(this);
  dialog.m_strText = m_strBody;
  if (dialog.DoModal() == IDOK) m_strBody = dialog.m_strText;
  m_pSheet->m_strBody = m_strBody;
}

LRESULT CZipMailWiz3::OnWizardNext() {
  // If a control fails validation, -1 keeps the wizard on this page and the sheet is not touched.
  if (!UpdateData(TRUE)) return -1;
  // Recipient and subject reach the sheet only here; the body reaches it in OnExplain.
  m_pSheet->m_strRecipient = m_strRecipient;
  m_pSheet->m_strSubject = m_strSubject;
  return CPropertyPage::OnWizardNext();
}

// CDlgMsgInput

CDlgMsgInput::CDlgMsgInput(CWnd* parent) : CDialog(IDD_MSG_INPUT, parent) {}

// The text set before DoModal fills the edit control when the dialog opens, and is read back into
// m_strText when OK is pressed.
void CDlgMsgInput::DoDataExchange(CDataExchange* dx) {
  CDialog::DoDataExchange(dx);
  DDX_Text(dx, IDC_MSG_TEXT, m_strText);
}
