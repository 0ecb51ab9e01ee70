// CQuarnelDlg: its template, the start, the selection chain of the four lists, the system menu's
// about box, help and the minimised icon. QuarnelDlgEdit.cpp writes edits back and saves.
#include "material_editor/QuarnelDlg.h"

#include "common/ShellOpen.h"
#include "outside/parlance/parlance.h"
#include "outside/rudav/rudav.h"
#include "platform/ui/window_dc.h"

namespace {

// The combo boxes have no CBS_SORT, so items keep the order they were added in, and an index in a
// list is the index in the array it was filled from.
constexpr DWORD kList = CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP;
constexpr DWORD kButton = BS_PUSHBUTTON | WS_TABSTOP;

// Positions and sizes are in dialog units of the template's 8-point font; a combo box's height
// includes its dropped-down list.
const DialogItemTemplate kMainItems[] = {
    {"STATIC", "Gewähltes Objekt:", IDC_STATIC, {10, 10, 74, 8}, SS_LEFT},
    {"COMBOBOX", "", CQuarnelDlg::IDC_KAT, {85, 10, 120, 125}, kList},
    {"COMBOBOX", "", CQuarnelDlg::IDC_UKAT, {215, 10, 135, 140}, kList},
    {"COMBOBOX", "", CQuarnelDlg::IDC_NORM, {360, 10, 150, 125}, kList},
    {"COMBOBOX", "", CQuarnelDlg::IDC_OBJEKT, {520, 10, 155, 310}, kList},
    {"BUTTON", "Geänderte Werte speichern", CQuarnelDlg::IDC_SAVE, {20, 35, 105, 14}, kButton},
    {"BUTTON", "Kopie erstellen", CQuarnelDlg::IDC_COPY, {165, 35, 95, 14}, kButton},
    {"BUTTON", "Aus Materialdatei löschen", CQuarnelDlg::IDC_DELETE, {295, 35, 105, 14}, kButton},
    {"STATIC", "Priorität:", IDC_STATIC, {20, 57, 50, 8}, SS_LEFT},
    {"EDIT",
     "",
     CQuarnelDlg::IDC_PRIORITY,
     {75, 55, 40, 12},
     ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP},
    {"MFCGridCtrl", "", CQuarnelDlg::IDC_GRID, {10, 70, 670, 240}, WS_BORDER | WS_TABSTOP},
    {"BUTTON", "Schließen", IDCANCEL, {15, 315, 50, 14}, kButton},
    {"BUTTON", "Hilfe", IDHELP, {75, 315, 50, 14}, kButton},
    {"BUTTON",
     "Protokoll der Materialdatei",
     CQuarnelDlg::IDC_PROTOCOL,
     {575, 315, 105, 14},
     kButton},
};

const DialogTemplate kMainTemplate = {
    CQuarnelDlg::IDD,
    "VX-FENU  Material Editor",
    {0, 0, 687, 334},
    DS_MODALFRAME | WS_POPUP | WS_VISIBLE | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX,
    0,
    "MS Sans Serif",
    8,
    kMainItems};
// Constructed during static initialisation, before InitInstance opens any dialog.
const DialogTemplateRegistration kMainRegistration(kMainTemplate);

const DialogItemTemplate kAboutItems[] = {
    {"STATIC", "", CQuarnelAboutDlg::IDC_ABOUT_ICON, {11, 17, 20, 20}, SS_ICON},
    {"STATIC", "Quarnel Version 1.0", IDC_STATIC, {40, 14, 119, 8}, SS_LEFT | SS_NOPREFIX},
    {"BUTTON", "OK", IDOK, {178, 12, 50, 14}, BS_DEFPUSHBUTTON | WS_GROUP | WS_TABSTOP},
};

const DialogTemplate kAboutTemplate = {CQuarnelAboutDlg::IDD,
                                       "Info über Quarnel",
                                       {0, 0, 235, 48},
                                       DS_MODALFRAME | WS_POPUP | WS_CAPTION | WS_SYSMENU,
                                       0,
                                       "MS Sans Serif",
                                       8,
                                       kAboutItems};
const DialogTemplateRegistration kAboutRegistration(kAboutTemplate);

LPCTSTR Translated(LPCTSTR text) {
  return PRL_Translate("VEX Eingabe", "fenu", "Quarnel", text);
}

HICON ProgramIcon() {
  return ::LoadIcon(AfxGetResourceHandle(), MAKEINTRESOURCE(CQuarnelDlg::IDR_MAINFRAME));
}

}  // namespace

BEGIN_MESSAGE_MAP(CQuarnelDlg, CDialog)
  ON_WM_SYSCOMMAND()
  ON_WM_PAINT()
  ON_WM_QUERYDRAGICON()
  ON_WM_HELPINFO()
  ON_CBN_SELCHANGE(IDC_KAT, OnSelchangeKat)
  ON_CBN_SELCHANGE(IDC_UKAT, OnSelchangeUkat)
  ON_CBN_SELCHANGE(IDC_NORM, OnSelchangeNorm)
  ON_CBN_SELCHANGE(IDC_OBJEKT, OnSelchangeObjekt)
  ON_BN_CLICKED(IDC_SAVE, OnSave)
  ON_BN_CLICKED(IDC_COPY, OnCopyObject)
  ON_BN_CLICKED(IDC_DELETE, OnDeleteObject)
  ON_EN_KILLFOCUS(IDC_PRIORITY, OnKillfocusPriority)
  ON_BN_CLICKED(IDC_PROTOCOL, OnProtocol)
  ON_BN_CLICKED(IDHELP, OnHelpButton)
END_MESSAGE_MAP()

CQuarnelDlg::CQuarnelDlg(CWnd* parent) : CQuarnelDlg(TheFenuHandler(), parent) {}

// The icon loaded here is destroyed in the destructor, so each dialog object owns its handle.
CQuarnelDlg::CQuarnelDlg(CFenuHandler& handler, CWnd* parent)
    : CDialog(IDD, parent), m_handler(handler) {
  m_hIcon = ProgramIcon();
}

CQuarnelDlg::~CQuarnelDlg() {
  if (m_hIcon != nullptr) DestroyIcon(m_hIcon);
}

// DDX_Control binds the controls to the members on the first exchange; after that only the
// priority text moves, in either direction.
void CQuarnelDlg::DoDataExchange(CDataExchange* dx) {
  CDialog::DoDataExchange(dx);
  DDX_Control(dx, IDC_KAT, m_katList);
  DDX_Control(dx, IDC_UKAT, m_ukatList);
  DDX_Control(dx, IDC_NORM, m_normList);
  DDX_Control(dx, IDC_OBJEKT, m_objektList);
  DDX_Control(dx, IDC_GRID, m_grid);
  DDX_Text(dx, IDC_PRIORITY, m_priorityText);
}

// On save the grid's data is taken first, so CommitGrid works on what was typed, and then
// UpdateData reads the priority edit. On load the grid is filled before the priority field.
void CQuarnelDlg::ExchangeData(BOOL save) {
  if (save) {
    m_grid.ExchangeData(TRUE);
    CommitGrid();
    UpdateData(TRUE);
  } else {
    m_grid.ExchangeData(FALSE);
    UpdateData(FALSE);
  }
}

BOOL CQuarnelDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  // Translation replaces the control texts, and the copy-button check below relies on that.
  PRL_HWNDTranslate("VEX Eingabe", "fenu", "Quarnel", m_hWnd);
  if (CMenu* menu = GetSystemMenu(FALSE)) {
    menu->AppendMenu(MF_SEPARATOR);
    menu->AppendMenu(MF_STRING, IDM_ABOUTBOX, "Inf&o über Quarnel...");
  }

  // The help file is German; another language has none to offer.
  CString copyText;
  GetDlgItem(IDC_COPY)->GetWindowText(copyText);
  if (copyText != "Kopie erstellen") GetDlgItem(IDHELP)->ShowWindow(SW_HIDE);
  SetIcon(m_hIcon, TRUE);
  SetIcon(m_hIcon, FALSE);
  GetDlgItem(IDC_PROTOCOL)->ShowWindow(m_makerMode ? SW_SHOW : SW_HIDE);

  m_grid.SetMakerMode(m_makerMode);
  m_grid.BuildGrid();

  m_handler.SetEditionFlag(m_editionFlag);
  m_handler.OpenStandardDatabase(TRUE);
  m_handler.OpenUserDatabase(TRUE);
  // The fingerprints are taken before any object is selected, because loading a CFenuObj
  // recalculates its formulas and may change the database in memory.
  RUDAV_GetFingerPrint(m_handler.GetStandardRoot(), m_standardBaseline.m_Bytes);
  RUDAV_GetFingerPrint(m_handler.GetUserRoot(), m_userBaseline.m_Bytes);

  m_handler.ListCategories(m_kats);
  FillTranslated(m_katList, m_kats);
  m_katList.SetCurSel(0);
  OnSelchangeKat();

  // A non-empty preselection disables its list, so the user cannot leave that path; a name that is
  // not found falls back to the first entry.
  m_katList.SetCurSel(PreselectIndex(m_kats, m_kat));
  OnSelchangeKat();
  if (!m_kat.IsEmpty()) m_katList.EnableWindow(FALSE);
  m_ukatList.SetCurSel(PreselectIndex(m_ukats, m_ukat));
  OnSelchangeUkat();
  if (!m_ukat.IsEmpty()) m_ukatList.EnableWindow(FALSE);
  m_normList.SetCurSel(PreselectIndex(m_norms, m_norm));
  OnSelchangeNorm();
  if (!m_norm.IsEmpty()) m_normList.EnableWindow(FALSE);
  // Object names are listed untranslated, so the list text itself is compared; the last match
  // wins, and no match keeps the first object.
  int objekt = 0;
  for (int i = 0; i < m_objektList.GetCount(); ++i) {
    if (ObjectItemText(i) == m_objekt) objekt = i;
  }
  m_objektList.SetCurSel(objekt);
  OnSelchangeObjekt();

  ExchangeData(FALSE);
  return TRUE;
}

// The last match wins. With no match the result is the first entry, and -1 for an empty list,
// which leaves the combo box without a selection. For example, {"A","B"} with "C" gives 0.
int CQuarnelDlg::PreselectIndex(const CStringArray& names, const CString& wanted) {
  int index = names.GetSize() > 0 ? 0 : -1;
  for (int i = 0; i < names.GetSize(); ++i) {
    if (names[i] == wanted) index = i;
  }
  return index;
}

// The list shows translations, while the array keeps the database names that the handler's lookups
// need.
void CQuarnelDlg::FillTranslated(CComboBox& list, const CStringArray& names) {
  for (int i = 0; i < names.GetSize(); ++i) list.AddString(Translated(names[i]));
}

CString CQuarnelDlg::ObjectItemText(int index) {
  CString text;
  if (index >= 0 && index < m_objektList.GetCount()) m_objektList.GetLBText(index, text);
  return text;
}

// ExchangeData runs while the stored indices still name the previous selection, which
// FindCurrentObject reads. Later handlers in the cascade find the lower indices already at -1, and
// for them FindCurrentObject gives an empty object.
void CQuarnelDlg::OnSelchangeKat() {
  ExchangeData(TRUE);
  m_katIndex = m_katList.GetCurSel();
  m_ukatIndex = m_normIndex = m_objektIndex = -1;
  m_ukatList.ResetContent();
  m_ukats.RemoveAll();
  if (m_katIndex >= 0) {
    m_handler.ListSubcategories(m_kats[m_katIndex], m_ukats);
    FillTranslated(m_ukatList, m_ukats);
    // On an empty list SetCurSel(0) selects nothing, so GetCurSel returns -1 in the next handler
    // and the lower lists stay empty.
    m_ukatList.SetCurSel(0);
  }
  OnSelchangeUkat();
}

void CQuarnelDlg::OnSelchangeUkat() {
  ExchangeData(TRUE);
  m_ukatIndex = m_ukatList.GetCurSel();
  m_normIndex = m_objektIndex = -1;
  m_normList.ResetContent();
  m_norms.RemoveAll();
  if (m_katIndex >= 0 && m_ukatIndex >= 0) {
    m_handler.ListNorms(m_kats[m_katIndex], m_ukats[m_ukatIndex], m_norms);
    FillTranslated(m_normList, m_norms);
    m_normList.SetCurSel(0);
  }
  OnSelchangeNorm();
}

void CQuarnelDlg::OnSelchangeNorm() {
  ExchangeData(TRUE);
  m_normIndex = m_normList.GetCurSel();
  m_objektIndex = -1;
  m_objektList.ResetContent();
  m_objekte.RemoveAll();
  if (m_katIndex >= 0 && m_ukatIndex >= 0 && m_normIndex >= 0) {
    // The names go in untranslated, in the order the handler returns them.
    m_handler.ListObjectsByPriority(m_kats[m_katIndex], m_ukats[m_ukatIndex], m_norms[m_normIndex],
                                    m_objekte);
    for (int i = 0; i < m_objekte.GetSize(); ++i) m_objektList.AddString(m_objekte[i]);
    m_objektList.SetCurSel(0);
  }
  OnSelchangeObjekt();
}

void CQuarnelDlg::OnSelchangeObjekt() {
  ExchangeData(TRUE);
  m_objektIndex = m_objektList.GetCurSel();
  // m_rowPositions maps each grid row to its place in the object's property list: if the second of
  // three properties has no Kurzname, rows 0 and 1 hold positions 0 and 2.
  m_grid.ClearEntries();
  m_rowPositions.RemoveAll();
  CFenuObj object;
  if (FindSelectedObject(object)) {
    CArray<int, int> elements;
    object.GetPropertyElements(elements);
    for (int i = 0; i < elements.GetSize(); ++i) {
      const int element = elements[i];
      if (CString(RUDAV_GetString(element, "Kurzname")).IsEmpty()) continue;
      m_grid.AddEntry(CFenuGrid::EntryFromProperty(element));
      m_rowPositions.Add(i);
    }
    m_grid.SetUserObject(object.m_isUser);
    m_priorityText.Empty();
    // A priority of -1 means none was stored, and the field is left empty.
    if (object.m_priority != -1) m_priorityText.Format("%ld", static_cast<long>(object.m_priority));
    ExchangeData(FALSE);
  }
  // The buttons are set even when nothing is selected; an empty object has no property elements,
  // so copying is disabled.
  SetButtons(object);
  ExchangeData(FALSE);
}

void CQuarnelDlg::SetButtons(const CFenuObj& object) {
  // Saving is always possible; deleting needs a loaded user object unless in maker mode, and only
  // maker mode may edit the priority.
  const BOOL loaded = object.m_propertyElements.GetSize() > 0;
  GetDlgItem(IDC_SAVE)->EnableWindow(TRUE);
  GetDlgItem(IDC_COPY)->EnableWindow(loaded);
  GetDlgItem(IDC_DELETE)->EnableWindow((loaded && object.m_isUser) || m_makerMode);
  GetDlgItem(IDC_PRIORITY)->EnableWindow(m_makerMode != 0);
}

// Reads the lists' live selections, whereas FindCurrentObject reads the stored indices. The object
// is looked up by its list text, and the other levels through the untranslated arrays.
BOOL CQuarnelDlg::FindSelectedObject(CFenuObj& object) {
  const int kat = m_katList.GetCurSel();
  const int ukat = m_ukatList.GetCurSel();
  const int norm = m_normList.GetCurSel();
  const int objekt = m_objektList.GetCurSel();
  if (kat < 0 || ukat < 0 || norm < 0 || objekt < 0) return FALSE;
  if (kat >= m_kats.GetSize() || ukat >= m_ukats.GetSize() || norm >= m_norms.GetSize())
    return FALSE;
  object = m_handler.FindObject(m_kats[kat], m_ukats[ukat], m_norms[norm], ObjectItemText(objekt));
  return TRUE;
}

CFenuObj CQuarnelDlg::FindCurrentObject() {
  if (m_katIndex < 0 || m_ukatIndex < 0 || m_normIndex < 0 || m_objektIndex < 0) return CFenuObj();
  return m_handler.FindObject(m_kats[m_katIndex], m_ukats[m_ukatIndex], m_norms[m_normIndex],
                              ObjectItemText(m_objektIndex));
}

// Windows uses the low four bits of a system command itself, so they are masked off before the
// comparison.
void CQuarnelDlg::OnSysCommand(UINT id, LPARAM lParam) {
  if ((id & 0xFFF0) == IDM_ABOUTBOX) {
    CQuarnelAboutDlg about(this);
    about.DoModal();
  } else {
    CDialog::OnSysCommand(id, lParam);
  }
}

// The window manager minimises here, so this never runs; kept for the icon a minimised dialog
// shows where a desktop draws it into the client area.
void CQuarnelDlg::OnPaint() {
  if (IsIconic()) {
    CPaintDC dc(this);
    CRect rect;
    GetClientRect(&rect);
    // Centres the icon, with the +1 rounding up: a 33-pixel client and a 32-pixel icon give 1
    // rather than 0.
    const int x = (rect.Width() - GetSystemMetrics(SM_CXICON) + 1) / 2;
    const int y = (rect.Height() - GetSystemMetrics(SM_CYICON) + 1) / 2;
    dc.DrawIcon(x, y, m_hIcon);
  } else {
    CDialog::OnPaint();
  }
}

HCURSOR CQuarnelDlg::OnQueryDragIcon() {
  return reinterpret_cast<HCURSOR>(m_hIcon);
}

// The path goes through translation, so a catalogue can point to a file in another language.
void CQuarnelDlg::OnHelpButton() {
  OpenDocumentFile(Translated("help\\Materialeditor.pdf"));
}

// F1 opens the same document, and TRUE marks the request as handled.
BOOL CQuarnelDlg::OnHelpInfo(HELPINFO*) {
  OnHelpButton();
  return TRUE;
}

CQuarnelAboutDlg::CQuarnelAboutDlg(CWnd* parent) : CDialog(IDD, parent) {}

CQuarnelAboutDlg::~CQuarnelAboutDlg() {
  if (m_hIcon != nullptr) DestroyIcon(m_hIcon);
}

BOOL CQuarnelAboutDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  m_hIcon = ProgramIcon();
  SendDlgItemMessage(IDC_ABOUT_ICON, STM_SETICON, reinterpret_cast<WPARAM>(m_hIcon), 0);
  return TRUE;
}
