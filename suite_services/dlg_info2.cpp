// CDlgInfo2: set-up, layout and the four buttons of the about box.
#include "suite_services/dlg_info2.h"

#include <algorithm>

#include "common/Folders.h"
#include "outside/parlance/parlance.h"
#include "platform/shell/files.h"
#include "platform/shell/shell_execute.h"
#include "suite_services/Kamsel.h"
#include "suite_services/about_info.h"
#include "suite_services/about_resource.h"
#include "suite_services/font_cache.h"
#include "suite_services/kamsel_settings.h"
#include "suite_services/root_folder.h"
#include "suite_services/setup_info.h"
#include "suite_services/update_server.h"

namespace {

// Looks the text up in the about box's own section of the translation tables, the same section
// that OnInitDialog uses for the window's texts.
LPCTSTR Translate(LPCTSTR text) { return PRL_Translate("VEX Eingabe", "kamsel", "DlgInfo", text); }

// A control's size as the template made it.
CSize SizeOf(CWnd* control) {
  CRect rect;
  if (control != nullptr) control->GetWindowRect(&rect);
  return rect.Size();
}

// Returns everything after the last backslash, or the whole string when there is none; a path
// ending in a backslash gives "", which OnNewest refuses.
CString FileNameOf(const CString& path) { return path.Mid(path.ReverseFind('\\') + 1); }

}  // namespace

BEGIN_MESSAGE_MAP(CDlgInfo2, CBkDialogST)
  ON_WM_SIZE()
  ON_BN_CLICKED(IDC_INFO_WEB, OnWeb)
  ON_BN_CLICKED(IDC_INFO_MAIL, OnMail)
  ON_BN_CLICKED(IDC_INFO_DOCUMENT, OnDocument)
  ON_BN_CLICKED(IDC_INFO_NEWEST, OnNewest)
END_MESSAGE_MAP()

CDlgInfo2::CDlgInfo2(CWnd* parent) : CBkDialogST(IDD_DLGINFO2, parent) {}

void CDlgInfo2::DoDataExchange(CDataExchange* dx) {
  CBkDialogST::DoDataExchange(dx);
  DDX_Control(dx, IDC_INFO_WEB, m_btnWeb);
  DDX_Control(dx, IDC_INFO_DOCUMENT, m_btnDocument);
  DDX_Control(dx, IDC_INFO_NEWEST, m_btnNewest);
  DDX_Control(dx, IDC_INFO_MAIL, m_btnMail);
  DDX_Text(dx, IDC_INFO_TITLE, m_strTitle);
  DDX_Text(dx, IDC_INFO_DESCRIPTION, m_strDescription);
}

BOOL CDlgInfo2::OnInitDialog() {
  CBkDialogST::OnInitDialog();
  PRL_HWNDTranslate("VEX Eingabe", "kamsel", "DlgInfo", m_hWnd);
  // AboutNames starts from the name and title that were set before DoModal; its results replace
  // them only further down.
  const CAboutNames names = AboutNames(m_strName, m_strTitle, KamselRootFolder());
  SetBitmap(names.nBitmap);
  SetMode(BKDLGST_MODE_CENTER);
  if (CWnd* title = GetDlgItem(IDC_INFO_TITLE)) g_fontCache.MakeDoubleHeight(title->m_hWnd);
  if (CWnd* description = GetDlgItem(IDC_INFO_DESCRIPTION))
    g_fontCache.MakeBold(description->m_hWnd);

  // The first Layout runs here, once the controls exist, so RegisterControls reads their template
  // sizes before any resize has moved them.
  Layout();

  if (!names.bShowTitle) {
    if (CWnd* title = GetDlgItem(IDC_INFO_TITLE)) title->ShowWindow(SW_HIDE);
  }

  m_strName = names.strName;
  m_strTitle = names.strTitle;
  m_strDocument = names.strDocument;

  // One check governs both buttons: the newest description is fetched under the document's file
  // name, so without a readable document neither button is offered.
  const int show = AboutDocumentReadable(m_strDocument) ? SW_SHOW : SW_HIDE;
  m_btnDocument.ShowWindow(show);
  m_btnNewest.ShowWindow(show);

  // The strings changed after the base class's own exchange, so they are pushed to the statics
  // again.
  UpdateData(FALSE);
  SetWindowText(m_strTitle);
  return TRUE;
}

void CDlgInfo2::RegisterControls() {
  struct Entry {
    int id;
    int left, top, right, bottom;
  };
  const CSize address = SizeOf(GetDlgItem(IDC_INFO_ADDRESS));
  const CSize title = SizeOf(GetDlgItem(IDC_INFO_TITLE));
  // Ids the template lacks are skipped; the last four numbers are pixel offsets built from the
  // controls' own sizes.
  auto add = [this](int id, int l, int t, int r, int b, int lo, int to, int ro, int bo) {
    if (CWnd* control = GetDlgItem(id)) m_resize.Add(control->m_hWnd, l, t, r, b, lo, to, ro, bo);
  };
  const CSize contact = SizeOf(GetDlgItem(IDC_INFO_CONTACT));
  add(IDC_INFO_CONTACT, 75, 97, 85, 97, 0, -contact.cy, contact.cx, 0);
  add(IDC_INFO_ADDRESS, 75, 50, 75, 50, 0, -address.cy, address.cx, 0);
  const CSize copyright = SizeOf(GetDlgItem(IDC_INFO_COPYRIGHT));
  add(IDC_INFO_COPYRIGHT, 75, 50, 75, 50, 0, -address.cy - copyright.cy, copyright.cx,
      -address.cy);
  add(IDC_INFO_TITLE, 75, 2, 70, 2, 0, 0, title.cx, title.cy);
  const CSize description = SizeOf(GetDlgItem(IDC_INFO_DESCRIPTION));
  add(IDC_INFO_DESCRIPTION, 75, 2, 70, 2, 0, title.cy, description.cx, title.cy + description.cy);

  // The buttons share the widest one's width and stack below the address's middle line.
  const int buttons[] = {IDC_INFO_WEB, IDC_INFO_MAIL, IDC_INFO_DOCUMENT, IDC_INFO_NEWEST};
  int widest = 0;
  for (const int id : buttons) widest = std::max(widest, static_cast<int>(SizeOf(GetDlgItem(id)).cx));
  int top = 0;
  int above = 0;
  for (const int id : buttons) {
    const int height = SizeOf(GetDlgItem(id)).cy;
    // Each button after the first moves down by 1.25 times the height of the one before,
    // truncated: four buttons 24 high get tops 0, 30, 60 and 90.
    if (id != IDC_INFO_WEB) top = static_cast<int>(top + 1.25 * above);
    add(id, 75, 50, 75, 50, 0, top, widest, top + height);
    above = height;
  }
  // Set only once every control is added, so registration happens once and OnSize never lays out
  // before it.
  m_bRegistered = TRUE;
}

void CDlgInfo2::Layout() {
  if (!m_bRegistered) RegisterControls();
  CRect client;
  GetClientRect(&client);
  m_resize.Resize(client);
  Invalidate();
}

void CDlgInfo2::OnSize(UINT type, int cx, int cy) {
  CBkDialogST::OnSize(type, cx, cy);
  // Sizes before OnInitDialog come while the controls are not yet there.
  if (m_bRegistered) Layout();
}

BOOL CDlgInfo2::PreTranslateMessage(MSG* msg) {
  if (msg->message == WM_KEYDOWN && msg->wParam == VK_F1) {
    // Shows the installation data modally and returns TRUE so F1 goes no further; every other
    // message takes the base class's route.
    CSetupInfo info(this);
    info.DoModal();
    return TRUE;
  }
  return CBkDialogST::PreTranslateMessage(msg);
}

void CDlgInfo2::OnWeb() {
  ShellExecute(m_hWnd, "open", WebPageAddress(), nullptr, nullptr, SW_SHOWNORMAL);
}

void CDlgInfo2::OnMail() {
  // The backslash is added only when it is missing: "C:\Work" and "C:\Work\" both give
  // "C:\Work\Archiv.zip".
  CString zipPath = GetCurrentFolder();
  if (zipPath.IsEmpty() || zipPath[zipPath.GetLength() - 1] != '\\') zipPath += '\\';
  zipPath += "Archiv.zip";
  WIZARD_ZIPMAIL(zipPath, m_strName);
}

void CDlgInfo2::OnDocument() {
  ShellExecute(m_hWnd, "open", m_strDocument, nullptr, nullptr, SW_SHOWNORMAL);
}

void CDlgInfo2::OnNewest() {
  // Into a folder of this call's own: a file that was already under that name in the shared
  // temporary folder, stale or planted, is never the one opened.
  const CString file = FileNameOf(m_strDocument);
  CString folder;
  BOOL loaded = FALSE;
  CString target;
  // Nothing is tried without a file name or a private folder; the name is encoded before it goes
  // into the server path.
  if (!file.IsEmpty() && CreatePrivateFolder(GetTempFolder(), "vex", folder)) {
    target = folder + "\\" + file;
    CString address;
    address.Format("/ftp%ld/onlineupdate/%s", 2023L, static_cast<LPCTSTR>(EncodeAddressSegment(file)));
    loaded = DownloadFromUpdateServer(address, target);
    if (!loaded) {
      DeleteFile(target);
      RemoveDirectory(folder);
    }
  }
  // Every failure, whether no name, no folder or no download, ends in the same message.
  if (loaded)
    ShellExecute(m_hWnd, "open", target, nullptr, nullptr, SW_SHOWNORMAL);
  else
    AfxMessageBox(Translate("Die neueste Versionsbeschreibung konnte nicht geladen werden."),
                  MB_OK | MB_ICONEXCLAMATION);
}
