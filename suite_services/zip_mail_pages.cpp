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

constexpr char kFilesLeftOut[] =
    "Folgende Dateien konnten nicht in das Zip-Archiv aufgenommen werden:\n\n%s\n\n"
    "Stellen Sie sicher, dass die Dateien vorhanden und lesbar sind,\n"
    "und fügen Sie sie gegebenenfalls manuell als Anlage ein.";

// One file of the archive: its path and the name it is stored under ("" for its base name).
struct ArchiveFile {
  CString path;
  CString stored;
};

std::vector<CString> Folders(const CString& path) {
  std::vector<CString> parts;
  int start = 0;
  for (int slash; (slash = path.Find('\\', start)) >= 0; start = slash + 1)
    parts.push_back(path.Mid(start, slash - start));
  return parts;
}

CString BaseName(const CString& path) {
  return path.Mid(path.ReverseFind('\\') + 1);
}

// The files of the list in their order, each path once. Files that share a base name (without
// regard to case, as Windows compares names) are stored under their path below the folder they
// have in common, so that none takes the place of another.
std::vector<ArchiveFile> ArchiveFiles(const CStringArray& paths) {
  std::vector<ArchiveFile> files;
  for (int i = 0; i < paths.GetSize(); ++i) {
    bool listed = false;
    for (const ArchiveFile& file : files) listed = listed || file.path == paths[i];
    if (!listed) files.push_back({paths[i], CString()});
  }
  for (ArchiveFile& file : files) {
    std::vector<CString> common;
    bool shared = false;
    for (const ArchiveFile& other : files) {
      if (&other == &file || BaseName(other.path).CompareNoCase(BaseName(file.path)) != 0) continue;
      const std::vector<CString> folders = Folders(other.path);
      if (!shared) common = Folders(file.path);
      shared = true;
      size_t same = 0;
      while (same < common.size() && same < folders.size() && common[same] == folders[same]) ++same;
      common.resize(same);
    }
    if (!shared) continue;
    const std::vector<CString> folders = Folders(file.path);
    for (size_t i = common.size(); i < folders.size(); ++i) file.stored += folders[i] + "\\";
    file.stored += BaseName(file.path);
  }
  return files;
}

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
  const std::vector<ArchiveFile> files = ArchiveFiles(m_pSheet->m_files);
  std::vector<CString> leftOut;
  for (const ArchiveFile& file : files)
    if (!zips.AddFile(archive, file.path,
                      file.stored.IsEmpty() ? nullptr : file.stored.GetString()))
      leftOut.push_back(file.path);
  // An archive that could not be written holds none of them.
  if (zips.Close(archive) == 0) {
    leftOut.clear();
    for (const ArchiveFile& file : files) leftOut.push_back(file.path);
  }
  if (leftOut.empty()) return;
  // The user learns of it before the mail goes, and can still attach them by hand.
  CString names;
  for (const CString& path : leftOut) names += (names.IsEmpty() ? "" : "\n") + path;
  CString message;
  message.Format(ZIPMAIL_TRANSLATE(kFilesLeftOut), names.GetString());
  AfxMessageBox(message, MB_OK | MB_ICONWARNING);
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
