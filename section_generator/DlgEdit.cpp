// CDlgEdit: its template, the type buttons, the grid of the current type's parameters, the
// redrawn section, the pick from the standard profile database and the store in the user one.
#include "section_generator/DlgEdit.h"

#include <algorithm>

#include "common/Registry.h"
#include "outside/gridctrl/grid_ctrl.h"
#include "outside/parlance/parlance.h"
#include "outside/zornal/zornal.h"
#include "platform/ui/dialog_template.h"
#include "section_generator/TovrinModule.h"

namespace {

using CTV = Tovrinerator::CTV;
using CVariable = Tovrinerator::CVariable;

// Both the template's caption and the test in OnInitDialog for an untranslated user interface use
// this text.
constexpr char kCaption[] = "Parametrisierte Querschnitte";
constexpr LONG kErrorColour = 0x0000FF;

// Every text is looked up under the same three fixed keys, so identical strings translate alike
// throughout the dialog.
LPCTSTR Translate(LPCTSTR text) {
  return PRL_Translate("VEX Eingabe", "Tovrin", "DlgEdit", text);
}

// Pushed-in look with a bitmap face: a checked type button appears pressed, and SelectType keeps
// exactly one checked.
constexpr DWORD kTypeButtonStyle = BS_AUTOCHECKBOX | BS_PUSHLIKE | BS_BITMAP | WS_TABSTOP;

// Two rows of twelve, filled column by column, except where buttons were added later.
const DialogItemTemplate kItems[] = {
    {"BUTTON", "Check1", 1010, {10, 10, 40, 30}, kTypeButtonStyle},
    {"BUTTON", "Check1", 1011, {10, 45, 40, 30}, kTypeButtonStyle},
    {"BUTTON", "Check1", 1012, {55, 10, 40, 30}, kTypeButtonStyle},
    {"BUTTON", "Check1", 1013, {55, 45, 40, 30}, kTypeButtonStyle},
    {"BUTTON", "Check1", 1014, {100, 10, 40, 30}, kTypeButtonStyle},
    {"BUTTON", "Check1", 1015, {100, 45, 40, 30}, kTypeButtonStyle},
    {"BUTTON", "Check1", 1016, {145, 10, 40, 30}, kTypeButtonStyle},
    {"BUTTON", "Check1", 1017, {145, 45, 40, 30}, kTypeButtonStyle},
    {"BUTTON", "Check1", 1018, {190, 10, 40, 30}, kTypeButtonStyle},
    {"BUTTON", "Check1", 1019, {190, 45, 40, 30}, kTypeButtonStyle},
    {"BUTTON", "Check1", 1020, {235, 10, 40, 30}, kTypeButtonStyle},
    {"BUTTON", "Check1", 1021, {235, 45, 40, 30}, kTypeButtonStyle},
    {"BUTTON", "Check1", 1022, {280, 10, 40, 30}, kTypeButtonStyle},
    {"BUTTON", "Check1", 1023, {280, 45, 40, 30}, kTypeButtonStyle},
    {"BUTTON", "Check1", 1027, {325, 10, 40, 30}, kTypeButtonStyle},
    {"BUTTON", "Check1", 1028, {325, 45, 40, 30}, kTypeButtonStyle},
    {"BUTTON", "Check1", 1024, {370, 10, 40, 30}, kTypeButtonStyle},
    {"BUTTON", "Check1", 1026, {370, 45, 40, 30}, kTypeButtonStyle},
    {"BUTTON", "Check1", 1029, {415, 10, 40, 30}, kTypeButtonStyle},
    {"BUTTON", "Check1", 1030, {415, 45, 40, 30}, kTypeButtonStyle},
    {"BUTTON", "Check1", 1032, {460, 10, 40, 30}, kTypeButtonStyle},
    {"BUTTON", "Check1", 1033, {460, 45, 40, 30}, kTypeButtonStyle},
    {"BUTTON", "Check1", 1031, {505, 10, 40, 30}, kTypeButtonStyle},
    {"BUTTON", "Check1", 1025, {505, 45, 40, 30}, kTypeButtonStyle},
    {"BUTTON", "Parameter", IDC_STATIC, {5, 80, 215, 340}, BS_GROUPBOX},
    {GRIDCTRL_CLASSNAME, "", CDlgEdit::IDC_GRID, {10, 90, 205, 325}, WS_TABSTOP},
    {"BUTTON", "", IDC_STATIC, {225, 80, 380, 340}, BS_GROUPBOX},
    {"{ACFAC474-4C4B-4533-BF4D-45F99363B503}", "", CDlgEdit::IDC_GRAPHICS, {230, 90, 370, 325}, 0},
    {"BUTTON", "OK", IDOK, {555, 10, 50, 14}, BS_DEFPUSHBUTTON | WS_TABSTOP},
    {"BUTTON", "Abbrechen", IDCANCEL, {555, 30, 50, 14}, BS_PUSHBUTTON | WS_TABSTOP},
    {"BUTTON",
     "Speichern in Benutzer- datenbank",
     CDlgEdit::IDC_SAVE_USER,
     {555, 50, 50, 30},
     BS_PUSHBUTTON | BS_MULTILINE | WS_TABSTOP},
};
// Dialog units 612 by 424, modal frame with caption and system menu, MS Sans Serif 8.
const DialogTemplate kTemplate = {CDlgEdit::IDD,
                                  kCaption,
                                  {0, 0, 612, 424},
                                  DS_MODALFRAME | WS_POPUP | WS_CAPTION | WS_SYSMENU,
                                  0,
                                  "MS Sans Serif",
                                  8,
                                  kItems};
// Built during static initialisation from kTemplate, whose id is CDlgEdit::IDD, the id the
// constructor passes to CDialog.
const DialogTemplateRegistration kRegistration(kTemplate);

// Splits text at each separator; what remains after a split is trimmed of blanks.
void SplitText(CString text, TCHAR separator, CStringArray& parts) {
  // The separator is searched again in what remains after each cut. For example, "I|U|T" yields
  // "I", "U" and "T". Text without a separator yields one part.
  parts.RemoveAll();
  for (int at = text.Find(separator); at >= 0; at = text.Find(separator)) {
    parts.Add(text.Left(at));
    text = text.Mid(at + 1);
    text.Trim();
  }
  parts.Add(text);
}

// The unit goes into a display format: its own percent signs must stay text.
CString FormatWithUnit(const CString& unit) {
  // For example, unit "cm" gives "%.2lf [cm]". Unit "%" is doubled to "%%", gives "%.2lf [%%]",
  // and the value 12.5 then shows as "12.50 [%]".
  CString escaped(unit);
  escaped.Replace("%", "%%");
  CString format;
  format.Format("%%.2lf [%s]", static_cast<LPCTSTR>(escaped));
  return format;
}

// The button text of a database chapter, translated once for the process.
CString& PickButtonText() {
  // Static, so the address handed to AddButtonHeaderRow stays valid for as long as any grid uses
  // it.
  static CString text = Translate("Profilauswahl");
  return text;
}

// The section values a chapter's assign formulas read, from a picked profile.
void DefineDatabaseValues(int profile, const ZRN_SQS& sqs, CVEXParser& parser) {
  // Radii of 1e-4 or less are ignored for the smallest. If none is larger, db_ir_min stays 1e4 and
  // db_ir stays 0.
  double largest = 0.0;
  double smallest = 1e4;
  const int items = ZRN_PRO_GetnTqe(profile, 0);
  for (int i = 0; i < items; ++i) {
    ZRN_TQE tqe{};
    // Items whose result cannot be read are skipped and do not count toward either radius.
    if (ZRN_PRO_GetResultTqe(profile, 0, i, &tqe) == 0) continue;
    for (double radius : {tqe.r11, tqe.r21, tqe.r12, tqe.r22}) {
      if (radius > largest) largest = radius;
      if (radius > 1e-4 && radius < smallest) smallest = radius;
    }
  }
  // Width and thickness take the larger flange. The height adds both flange thicknesses to the
  // web, so 20 + 1 + 1.5 gives 22.5.
  parser.SetVariable("db_b", "", "cm", std::max(sqs.flange1Width, sqs.flange2Width));
  parser.SetVariable("db_t", "", "cm", std::max(sqs.flange1Thickness, sqs.flange2Thickness));
  parser.SetVariable("db_H", "", "cm", sqs.webHeight + sqs.flange1Thickness + sqs.flange2Thickness);
  parser.SetVariable("db_s", "", "cm", sqs.webThickness);
  parser.SetVariable("db_ir", "", "cm", largest);
  parser.SetVariable("db_ir_min", "", "cm", smallest);
}

// A section whose values cannot be calculated has no outline to draw: the user reads why
// instead of an empty picture. False when the values are there.
bool DrawCalculationError(CVistral2D& control, int profile) {
  // Only the three statuses below produce text. Any other status returns false and the outline is
  // drawn as usual.
  ZRN_GQS gqs{};
  ZRN_PRO_GetResultGqs(profile, &gqs);
  LPCTSTR text = nullptr;
  if (gqs.status == ZRN_STATUS_NOT_FINITE) {
    text = "Querschnittswerte nicht berechenbar: die Abmessungen sind zu groß";
  } else if (gqs.status == ZRN_STATUS_FILLET_TOO_LARGE) {
    text = "Querschnittswerte nicht berechenbar: eine Ausrundung passt nicht in ihre Ecke";
  } else if (gqs.status == ZRN_STATUS_NO_AREA) {
    text = "Querschnittswerte nicht berechenbar: der Querschnitt hat keine Fläche";
  }
  if (text == nullptr) return false;
  control.SetAttributes(kErrorColour, 0, 3, FALSE);
  // The message is drawn at the drawing's origin.
  control.DrawTextWH(0.0, 0.0, 0.0, 1.0, Translate(text));
  return true;
}

}  // namespace

// Clicks on any button from kFirstTypeButton through kFirstTypeButton + kMaxTypes - 1 reach
// OnTypeButton with the control id.
BEGIN_MESSAGE_MAP(CDlgEdit, CDialog)
ON_CONTROL_RANGE(BN_CLICKED, kFirstTypeButton, kFirstTypeButton + kMaxTypes - 1, OnTypeButton)
ON_BN_CLICKED(IDC_SAVE_USER, OnSaveUserDatabase)
END_MESSAGE_MAP()

CDlgEdit::CDlgEdit(CWnd* parent) : CDialog(IDD, parent) {
  // The grid is given its dialog before either of them has a window.
  m_grid.m_pDlg = this;
}

// Only slots OnInitDialog filled hold bitmaps. The buttons keep using them until the dialog is
// gone, so they are deleted here.
CDlgEdit::~CDlgEdit() {
  for (HBITMAP& picture : m_pictures) {
    if (picture != nullptr) ::DeleteObject(picture);
    picture = nullptr;
  }
}

void CDlgEdit::DoDataExchange(CDataExchange* dx) {
  CDialog::DoDataExchange(dx);
  // m_typeButtons[0] is bound to the fifth button and m_typeButtons[4] to the first.
  for (int i = 0; i < 5; ++i) DDX_Control(dx, kFirstTypeButton + 4 - i, m_typeButtons[i]);
  DDX_Control(dx, IDC_GRAPHICS, m_vistral2D);
  DDX_Control(dx, IDC_GRID, m_grid);
}

// Type 10 comes first. Otherwise the first id in typeIds the generator knows is used, and nullptr
// if none is known.
CTV* CDlgEdit::FallbackType(Tovrinerator& generator, const CArray<int, int>& typeIds) {
  if (CTV* record = generator.FindType(10)) return record;
  for (INT_PTR i = 0; i < typeIds.GetSize(); ++i) {
    if (CTV* record = generator.FindType(typeIds[i])) return record;
  }
  return nullptr;
}

// Ids beyond kMaxTypes get no button. Buttons without a known type or a loadable picture stay
// blank but visible.
BOOL CDlgEdit::OnInitDialog() {
  CDialog::OnInitDialog();
  PRL_HWNDTranslate("VEX Eingabe", "Tovrin", "DlgEdit", m_hWnd);
  Tovrinerator& generator = TovrinGenerator();
  const int offered =
      static_cast<int>(m_typeIds.GetSize() < kMaxTypes ? m_typeIds.GetSize() : kMaxTypes);

  for (int i = 0; i < offered; ++i) {
    CTV* record = generator.FindType(m_typeIds[i]);
    HWND button = ::GetDlgItem(m_hWnd, kFirstTypeButton + i);
    if (record == nullptr || button == nullptr) continue;
    CRect size;
    ::GetWindowRect(button, &size);
    // The picture is loaded scaled to the button's size in pixels and kept in m_pictures, so the
    // destructor can delete it.
    const CString file = generator.rootFolder + "\\cf\\tvr\\" + record->bmpName;
    auto picture = static_cast<HBITMAP>(
        ::LoadImage(nullptr, file, IMAGE_BITMAP, size.Width(), size.Height(), LR_LOADFROMFILE));
    if (picture == nullptr) continue;
    m_pictures[i] = picture;
    ::SendMessage(button, BM_SETIMAGE, IMAGE_BITMAP, reinterpret_cast<LPARAM>(picture));
  }

  // A profile of a known type first loads its values into the type's variables. Otherwise a
  // fallback type starts with its own values.
  m_pCurrentType = generator.FindType(generator.GetSectionType(m_profile));
  if (m_pCurrentType != nullptr) {
    m_pCurrentType->ReadFromProfile(m_profile);
    m_pCurrentType->ComputeFromSection();
  } else {
    m_pCurrentType = FallbackType(generator, m_typeIds);
  }
  FillGrid();

  for (int i = offered; i < kMaxTypes; ++i) {
    if (HWND button = ::GetDlgItem(m_hWnd, kFirstTypeButton + i)) ::ShowWindow(button, SW_HIDE);
  }
  // Storing in the user database is offered in the German user interface only.
  CString caption;
  GetWindowText(caption);
  // After PRL_HWNDTranslate, any caption other than kCaption means another language is shown.
  if (caption != kCaption) ::ShowWindow(::GetDlgItem(m_hWnd, IDC_SAVE_USER), SW_HIDE);
  for (int i = 0; i < offered; ++i) {
    if (m_pCurrentType != nullptr && m_typeIds[i] == m_pCurrentType->protoTypeID)
      CheckDlgButton(kFirstTypeButton + i, BST_CHECKED);
  }
  // Reads the freshly filled grid back into the variables, rebuilds m_profile and draws it.
  Refresh(1);
  return TRUE;
}

void CDlgEdit::OnTypeButton(UINT id) {
  // The index is the offset from the first type button, so the template ids must stay consecutive.
  SelectType(static_cast<int>(id) - kFirstTypeButton);
}

// The clicked button ends up the only one checked, even when its type is unknown. In that case the
// fallback type, or the unchanged current type, is shown instead.
void CDlgEdit::SelectType(int i) {
  for (int k = 0; k < kMaxTypes; ++k)
    CheckDlgButton(kFirstTypeButton + k, k == i ? BST_CHECKED : BST_UNCHECKED);
  Tovrinerator& generator = TovrinGenerator();
  CTV* record = i >= 0 && i < m_typeIds.GetSize() ? generator.FindType(m_typeIds[i]) : nullptr;
  if (record == nullptr) record = FallbackType(generator, m_typeIds);
  if (record != nullptr) m_pCurrentType = record;
  FillGrid();
  Refresh(1);
}

// Only chapters, "double" and "enum" variables get a row. m_rowVariables maps each row, in order,
// to its index in variables.
void CDlgEdit::FillGrid() {
  m_grid.RemoveAllRows();
  m_rowVariables.RemoveAll();
  const int count =
      m_pCurrentType != nullptr ? static_cast<int>(m_pCurrentType->variables.GetSize()) : 0;
  for (int i = 0; i < count; ++i) {
    CVariable& variable = m_pCurrentType->variables[i];
    const CString label = Translate(variable.desc);
    if (variable.bIsChapter != 0 && variable.bDatabase != 0) {
      // The rows keep addresses of variable.value and enumIndex, so the current type's variables
      // must not be resized while the grid shows them.
      m_grid.AddButtonHeaderRow(label, &PickButtonText());
    } else if (variable.bIsChapter != 0) {
      m_grid.AddHeaderRow(label);
    } else if (variable.type == "double") {
      m_grid.AddFormulaRow(label, &variable.value, FormatWithUnit(variable.unit));
    } else if (variable.type == "enum") {
      CStringArray choices;
      // An enum's unit holds its choices separated by '|', and each choice is translated on its
      // own.
      SplitText(variable.unit, '|', choices);
      for (INT_PTR k = 0; k < choices.GetSize(); ++k) choices[k] = Translate(choices[k]);
      m_grid.AddChoiceRow(label, &variable.enumIndex, choices);
    } else {
      continue;
    }
    m_rowVariables.Add(i);
  }
  m_grid.BuildGrid();
  // Loads the variables' values into the new rows. Sizing and repainting wait until the grid has a
  // window.
  m_grid.ExchangeData(0);
  if (m_grid.m_hWnd != nullptr) {
    m_grid.FitColumnsToWidth();
    m_grid.Invalidate();
  }
}

// apply 0 only pushes members to the controls. Any other value reads the controls and grid into
// the variables, recomputes geometry, rebuilds m_profile and redraws. Always returns 1.
int CDlgEdit::Refresh(int apply) {
  if (apply == 0) {
    UpdateData(FALSE);
    return 1;
  }
  UpdateData(TRUE);
  m_grid.ExchangeData(1);
  if (m_pCurrentType != nullptr) {
    m_pCurrentType->ComputeGeometry();
    m_pCurrentType->BuildProfile(m_profile);
  }
  if (m_vistral2D.m_hWnd != nullptr) {
    m_vistral2D.DeleteDrawing();
    // Without values there is no outline, and the chains would measure the overflowing
    // parameters: the drawing says why instead.
    if (!DrawCalculationError(m_vistral2D, m_profile))
      TovrinGenerator().DrawSection(m_profile, &m_vistral2D, 1.0);
    m_vistral2D.Redraw();
  }
  return 1;
}

// The picker runs before row is checked, so a bad row still shows the database dialog.
void CDlgEdit::OnPickDatabaseProfile(int row) {
  Tovrinerator& generator = TovrinGenerator();
  const int db = ZRN_DB_Open(generator.rootFolder + "\\profil.lmd", 0);
  // The interface has no way to delete a profile: the picked one stays.
  const int picked = ZRN_PRO_Create();
  char folder[64] = "\\";
  ZRN_DB_ProjectDialog(db, picked, folder, 0, ZRN_DB_PICK);
  ZRN_DB_Close(db);

  // row indexes m_rowVariables, so it must be one of the rows FillGrid added.
  if (m_pCurrentType == nullptr || row < 0 || row >= m_rowVariables.GetSize()) return;
  const CVariable& chapter = m_pCurrentType->variables[m_rowVariables[row]];
  if (chapter.bIsChapter == 0 || chapter.bDatabase == 0) return;

  ZRN_SQS sqs{};
  ZRN_PRO_Calculate(picked);
  ZRN_PRO_GetResultSqs(picked, &sqs);
  // The profile must calculate and be of the kind the chapter names in validID; otherwise nothing
  // changes.
  if (sqs.status != ZRN_STATUS_VALID || sqs.kind != chapter.validID) {
    AfxMessageBox(Translate("Das gewählte Profil hat nicht den erforderlichen Typ"));
    return;
  }
  CVEXParser parser;
  DefineDatabaseValues(picked, sqs, parser);
  for (INT_PTR i = 0; i < m_pCurrentType->variables.GetSize(); ++i) {
    CVariable& variable = m_pCurrentType->variables[i];
    if (variable.bIsChapter != 0) continue;
    // Each assign formula is evaluated with the db_ values defined above. Only variables named in
    // assignVariables whose formula evaluates are changed.
    for (INT_PTR k = 0; k < chapter.assignVariables.GetSize(); ++k) {
      double value = 0.0;
      if (chapter.assignVariables[k] == variable.name &&
          parser.Evaluate(chapter.assignFormulas[k], &value)) {
        variable.value = value;
      }
    }
  }
  // Refresh(0) and FillGrid show the new values. The final Refresh(1) reads them back and redraws
  // from them.
  m_pCurrentType->ComputeGeometry();
  Refresh(0);
  FillGrid();
  Refresh(1);
}

void CDlgEdit::OnSaveUserDatabase() {
  // Brings the grid's values into m_profile before it is stored.
  Refresh(1);
  CString path;
  CRegistry registry;
  if (registry.Connect(HKEY_CURRENT_USER) &&
      (registry.Open("software\\VEX\\BaseDesk", KEY_ALL_ACCESS) ||
       registry.Create("software\\VEX\\BaseDesk"))) {
    registry.GetStringValue("userProfil", path);
  }
  // With no key, an unreadable value or an empty path, the user database is the one in the
  // generator's root folder.
  if (path.IsEmpty()) path = TovrinGenerator().rootFolder + "\\userProfil.lmd";
  const int db = ZRN_DB_Open(path, 0);
  char folder[64] = "\\Eigene Profile";
  // The store dialog opens in the "\Eigene Profile" folder. The database is saved and closed
  // afterwards, whatever the user chose.
  ZRN_DB_ProjectDialog(db, m_profile, folder, 0, ZRN_DB_STORE);
  ZRN_DB_Save(db, 0);
  ZRN_DB_Close(db);
}
