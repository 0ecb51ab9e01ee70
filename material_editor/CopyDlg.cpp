// CCopyDlg: its template and the exchange of the texts with its controls.
#include "material_editor/CopyDlg.h"

#include "outside/parlance/parlance.h"

namespace {

// The read-only edits show the object being copied. DoDataExchange still reads them back on OK, so
// they return the values they were given.
constexpr DWORD kReadOnlyEdit = ES_AUTOHSCROLL | ES_READONLY | WS_BORDER | WS_TABSTOP;
constexpr DWORD kEdit = ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP;

// Each control identifier here must equal the one DoDataExchange uses, or the data exchange finds
// no control.
const DialogItemTemplate kCopyItems[] = {
    {"STATIC", "Zu kopierendes Objekt:", IDC_STATIC, {10, 10, 95, 8}, SS_LEFT},
    {"EDIT", "", CCopyDlg::IDC_COPY_KAT, {110, 10, 70, 12}, kReadOnlyEdit},
    {"EDIT", "", CCopyDlg::IDC_COPY_UKAT, {185, 10, 70, 12}, kReadOnlyEdit},
    {"EDIT", "", CCopyDlg::IDC_COPY_NORM, {260, 10, 65, 12}, kReadOnlyEdit},
    {"EDIT", "", CCopyDlg::IDC_COPY_SOURCE, {330, 10, 65, 12}, kReadOnlyEdit},
    {"STATIC", "Neuer Name:", IDC_STATIC, {10, 35, 95, 8}, SS_LEFT},
    {"EDIT", "", CCopyDlg::IDC_COPY_NEWNAME, {110, 35, 70, 12}, kEdit},
    {"BUTTON",
     "Erzeugen in der Benutzer Datenbank",
     CCopyDlg::IDC_COPY_USERDB,
     {190, 35, 160, 8},
     BS_AUTOCHECKBOX | WS_TABSTOP},
    {"STATIC", "Priorität:", IDC_STATIC, {10, 50, 95, 8}, SS_LEFT},
    {"EDIT", "", CCopyDlg::IDC_COPY_PRIORITY, {110, 50, 70, 12}, kEdit},
    {"BUTTON", "OK", IDOK, {290, 55, 50, 14}, BS_DEFPUSHBUTTON | WS_TABSTOP},
    {"BUTTON", "Abbrechen", IDCANCEL, {345, 55, 50, 14}, BS_PUSHBUTTON | WS_TABSTOP},
};

// The template is keyed by IDD, the identifier the constructor hands to CDialog, so the dialog is
// built from it.
const DialogTemplate kCopyTemplate = {CCopyDlg::IDD,
                                      "Neuer Eintrag",
                                      {0, 0, 402, 71},
                                      DS_MODALFRAME | WS_POPUP | WS_CAPTION | WS_SYSMENU,
                                      0,
                                      "MS Sans Serif",
                                      8,
                                      kCopyItems};
// This is a namespace-scope object, so the registration happens during static initialization,
// before any CCopyDlg is created.
const DialogTemplateRegistration kCopyRegistration(kCopyTemplate);

}  // namespace

CCopyDlg::CCopyDlg(CWnd* parent) : CDialog(IDD, parent) {}

BOOL CCopyDlg::OnInitDialog() {
  PRL_HWNDTranslate("VEX Eingabe", "fenu", "CCopytDlg", m_hWnd);
  // Only the maker may write the standard database or place the copy in the list.
  if (!m_makerMode) {
    // These values are set before CDialog::OnInitDialog, whose data exchange copies them into the
    // controls. Hidden controls still take part in the exchange, so on OK m_userDatabase comes
    // back as 1 and m_priority comes back empty.
    m_userDatabase = 1;
    m_priority.Empty();
    GetDlgItem(IDC_COPY_USERDB)->ShowWindow(SW_HIDE);
    GetDlgItem(IDC_COPY_PRIORITY)->ShowWindow(SW_HIDE);
  }
  CDialog::OnInitDialog();
  // Returning TRUE lets the system put the focus on the first tab stop.
  return TRUE;
}

void CCopyDlg::DoDataExchange(CDataExchange* dx) {
  CDialog::DoDataExchange(dx);
  DDX_Text(dx, IDC_COPY_KAT, m_kat);
  DDX_Text(dx, IDC_COPY_UKAT, m_ukat);
  DDX_Text(dx, IDC_COPY_NORM, m_norm);
  DDX_Text(dx, IDC_COPY_SOURCE, m_sourceName);
  DDX_Text(dx, IDC_COPY_NEWNAME, m_newName);
  // DDX_Check exchanges an int, 0 or 1 for this two-state check box.
  DDX_Check(dx, IDC_COPY_USERDB, m_userDatabase);
  DDX_Text(dx, IDC_COPY_PRIORITY, m_priority);
}
