// CZipMailWiz1 and CZipMailWiz2: the archive page and the file page, which packs the archive
// and sends the mail.
#include <vector>

#include "platform/base/messagebox.h"
#include "platform/shell/files.h"
#include "platform/ui/control_defs.h"
#include "platform/ui/ddx.h"
#include "platform/ui/file_dialog.h"
#include "suite_services/Kamsel.h"
#include "suite_services/mapi_mail.h"
#include "suite_services/zip_mail_resource.h"
#include "suite_services/zip_mail_wiz.h"
#include "suite_services/zip_manager.h"

namespace {

constexpr char kOutboxHint[] =
    "Hinweis: Bei einigen Outlook-Versionen wird die nun generierte eMail\n"
    "zunächst im Ordner 'Postausgang' gespeichert, bis Sie die Funktion\n"
    "'Senden und Empfangen' aufrufen.";
constexpr char kMailProgramFailed[] =
    "Fehler beim Aufruf des Mailprogramms!\n\n"
    "Stellen Sie sicher, dass Ihr Mailprogramm die\n"
    "Schnittstelle MAPI ('Messaging Application Programming Interface')\n"
    "unterstützt. Andernfalls können Sie die e-mail manuell erstellen und\n"
    "die Datei 'archiv.zip' als Anlage einfügen.";

CString ListText(HWND list, int index) {
  const int length = static_cast<int>(::SendMessage(list, LB_GETTEXTLEN, index, 0));
  if (length <= 0) return CString();
  std::vector<char> text(static_cast<size_t>(length) + 1);
  ::SendMessage(list, LB_GETTEXT, index, reinterpret_cast<LPARAM>(text.data()));
  return text.data();
}

}  // namespace

// CZipMailWiz1

BEGIN_MESSAGE_MAP(CZipMailWiz1, CPropertyPage)
ON_BN_CLICKED(IDC_ZIPMAIL_CHANGE, OnChangePath)
END_MESSAGE_MAP()

CZipMailWiz1::CZipMailWiz1(CZipMailWiz* sheet) : CPropertyPage(IDD_ZIPMAIL_WIZ1), m_pSheet(sheet) {}

void CZipMailWiz1::DoDataExchange(CDataExchange* dx) {
  CPropertyPage::DoDataExchange(dx);
  DDX_Text(dx, IDC_ZIPMAIL_PATH, m_strZipPath);
  DDX_Check(dx, IDC_ZIPMAIL_DELETE, m_bDeleteAfterSend);
}

BOOL CZipMailWiz1::OnInitDialog() {
  m_strZipPath = m_pSheet->m_strZipPath;
  CPropertyPage::OnInitDialog();
  InitZipMailPage(*this);
  return TRUE;
}

BOOL CZipMailWiz1::OnSetActive() {
  m_pSheet->SetWizardButtons(PSWIZB_BACK | PSWIZB_NEXT);
  return CPropertyPage::OnSetActive();
}

void CZipMailWiz1::OnChangePath() {
  // What the user typed counts as the path to start from.
  GetDlgItemText(IDC_ZIPMAIL_PATH, m_strZipPath);
  // Asks before an existing file is chosen: the archive would replace it, and with the delete
  // flag remove it after sending.
  CFileDialog dialog(FALSE, nullptr, m_strZipPath,
                     OFN_HIDEREADONLY | OFN_NOCHANGEDIR | OFN_OVERWRITEPROMPT,
                     "ZIP-Archive (*.zip)|*.zip||", this);
  if (dialog.DoModal() != IDOK) return;
  m_strZipPath = dialog.GetPathName();
  SetDlgItemText(IDC_ZIPMAIL_PATH, m_strZipPath);
}

LRESULT CZipMailWiz1::OnWizardNext() {
  if (!UpdateData(TRUE)) return -1;
  m_pSheet->m_strZipPath = m_strZipPath;
  m_pSheet->m_bDeleteAfterSend = m_bDeleteAfterSend;
  return CPropertyPage::OnWizardNext();
}

// CZipMailWiz2

BEGIN_MESSAGE_MAP(CZipMailWiz2, CPropertyPage)
ON_BN_CLICKED(IDC_ZIPMAIL_ADD, OnAddFiles)
ON_BN_CLICKED(IDC_ZIPMAIL_REMOVE, OnRemoveFiles)
END_MESSAGE_MAP()

CZipMailWiz2::CZipMailWiz2(CZipMailWiz* sheet) : CPropertyPage(IDD_ZIPMAIL_WIZ2), m_pSheet(sheet) {}

BOOL CZipMailWiz2::OnInitDialog() {
  CPropertyPage::OnInitDialog();
  InitZipMailPage(*this);
  for (int i = 0; i < m_pSheet->m_files.GetSize(); ++i)
    SendDlgItemMessage(IDC_ZIPMAIL_FILES, LB_ADDSTRING, 0,
                       reinterpret_cast<LPARAM>(m_pSheet->m_files[i].GetString()));
  return TRUE;
}

BOOL CZipMailWiz2::OnSetActive() {
  m_pSheet->SetWizardButtons(PSWIZB_BACK | PSWIZB_FINISH);
  return CPropertyPage::OnSetActive();
}

void CZipMailWiz2::OnAddFiles() {
  // The dialog's own buffer size; names beyond it still come back one by one.
  char names[4096] = {};
  CFileDialog dialog(TRUE, nullptr, nullptr,
                     OFN_ALLOWMULTISELECT | OFN_EXPLORER | OFN_FILEMUSTEXIST | OFN_NOCHANGEDIR,
                     nullptr, this);
  dialog.m_ofn.lpstrFile = names;
  dialog.m_ofn.nMaxFile = sizeof names;
  if (dialog.DoModal() != IDOK) return;
  for (POSITION at = dialog.GetStartPosition(); at != nullptr;) {
    const CString path = dialog.GetNextPathName(at);
    SendDlgItemMessage(IDC_ZIPMAIL_FILES, LB_ADDSTRING, 0,
                       reinterpret_cast<LPARAM>(path.GetString()));
  }
}

void CZipMailWiz2::OnRemoveFiles() {
  const HWND list = GetDlgItem(IDC_ZIPMAIL_FILES)->m_hWnd;
  const int count = static_cast<int>(::SendMessage(list, LB_GETSELCOUNT, 0, 0));
  if (count <= 0) return;
  std::vector<int> selected(static_cast<size_t>(count));
  ::SendMessage(list, LB_GETSELITEMS, count, reinterpret_cast<LPARAM>(selected.data()));
  // From the highest index down, so the indices still to go stay valid.
  for (auto it = selected.rbegin(); it != selected.rend(); ++it)
    ::SendMessage(list, LB_DELETESTRING, *it, 0);
}

void CZipMailWiz2::BuildArchive() {
  const HWND list = GetDlgItem(IDC_ZIPMAIL_FILES)->m_hWnd;
  const int count = static_cast<int>(::SendMessage(list, LB_GETCOUNT, 0, 0));
  if (count <= 0) {
    m_pSheet->m_strZipPath.Empty();
    return;
  }
  CZipManager& zips = TheZipManager();
  const int archive = zips.Create(m_pSheet->m_strZipPath);
  m_pSheet->m_files.RemoveAll();
  for (int i = 0; i < count; ++i) m_pSheet->m_files.Add(ListText(list, i));
  for (int i = 0; i < count; ++i) zips.AddFile(archive, m_pSheet->m_files[i]);
  zips.Close(archive);
}

LRESULT CZipMailWiz2::OnWizardBack() {
  BuildArchive();
  return CPropertyPage::OnWizardBack();
}

BOOL CZipMailWiz2::OnWizardFinish() {
  AfxMessageBox(ZIPMAIL_TRANSLATE(kOutboxHint), MB_OK | MB_ICONINFORMATION);
  BuildArchive();
  UpdateData(TRUE);
  SendMail();
  return CPropertyPage::OnWizardFinish();
}

void CZipMailWiz2::SendMail() {
  const CString& zipPath = m_pSheet->m_strZipPath;
  CString subject = m_pSheet->m_strSubject;
  const int customer = GWAWI();
  if (customer != 0)
    subject.Format("%s, WAWI=%ld", m_pSheet->m_strSubject.GetString(), static_cast<long>(customer));
  BOOL sent = FALSE;
  try {
    CMapiMail mail;
    mail.AddRecipient(m_pSheet->m_strRecipient);
    mail.m_subject = subject;
    mail.m_noteText = m_pSheet->m_strBody;
    if (!zipPath.IsEmpty()) mail.AddAttachment(zipPath);
    sent = mail.Send(0);
  } catch (...) {
    sent = FALSE;
  }
  // The archive goes only once the mail program has it; otherwise the user is told to attach
  // it by hand, so it must stay.
  if (!sent) {
    AfxMessageBox(ZIPMAIL_TRANSLATE(kMailProgramFailed), MB_OK | MB_ICONSTOP);
    return;
  }
  if (m_pSheet->m_bDeleteAfterSend != 0 && !zipPath.IsEmpty()) DeleteFile(zipPath);
}
