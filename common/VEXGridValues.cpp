// CVEXGridCtrl: cell type records, formats, and the typed values and exchange helpers on them.
#include <algorithm>

#include "common/GridCellButton.h"
#include "common/GridNumberFormat.h"
#include "common/VEXGridCellRadio.h"
#include "common/VEXGridCellRich.h"
#include "common/VEXGridCtrl.h"
#include "outside/gridctrl/grid_cell_check.h"
#include "outside/gridctrl/grid_cell_combo.h"

namespace {

// SetCellAlignment ORs one of DT_LEFT, DT_CENTER or DT_RIGHT into this value, so every alignment
// keeps the same flags.
constexpr DWORD kAlignedFormat = 0x8824;  // single line, centred vertically, no prefix, ellipsis
// ApplyCellClass applies this only when a cell first becomes a button, and a later
// SetCellAlignment call replaces it completely.
constexpr DWORD kButtonFormat = DT_CENTER | DT_VCENTER | DT_SINGLELINE;  // 37
// Check and radio cells get this grey background when their class first changes; the grey is not
// reapplied if the type is set again.
constexpr COLORREF kReadOnlyBack = RGB(0xE0, 0xE0, 0xE0);

// Maps a type to the cell class the grid must hold. Combo and combo-list share CGridCellCombo and
// differ only in the style ApplyCellClass gives them. Text, int, double, formula and every other
// type not listed keep the plain CGridCell.
CRuntimeClass* CellClassOf(int type) {
  switch (type) {
    case CVEXGridCtrl::ctCheck: return RUNTIME_CLASS(CGridCellCheck);
    case CVEXGridCtrl::ctCombo:
    case CVEXGridCtrl::ctComboList: return RUNTIME_CLASS(CGridCellCombo);
    case CVEXGridCtrl::ctButton: return RUNTIME_CLASS(CGridCellButton);
    case CVEXGridCtrl::ctRadio: return RUNTIME_CLASS(CVEXGridCellRadio);
    case CVEXGridCtrl::ctRich: return RUNTIME_CLASS(CVEXGridCellRich);
    default: return RUNTIME_CLASS(CGridCell);
  }
}

// Any value outside 0..10, or exactly 8, is rejected. SetCellType then returns the cell's current
// type and changes nothing, so SetCellType(r, c, 8) or (r, c, 11) is a no-op.
bool IsKnownType(int type) { return type >= 0 && type <= 10 && type != 8; }

// The parameter is taken by value, so the caller's text is untouched; "1,5" becomes "1.5" before
// scanning.
CString WithPoints(CString text) {
  text.Replace(',', '.');
  return text;
}

}  // namespace

// Records

CVEXGridCtrl::cellInfo* CVEXGridCtrl::FindInfo(int row, int col) const {
  // Only typed cells have a record, because SetCellType erases it for ctText; a null result
  // therefore means a text cell.
  const auto found = m_cellInfos.find({row, col});
  return found != m_cellInfos.end() ? found->second.get() : nullptr;
}

CVEXGridCtrl::cellInfo* CVEXGridCtrl::InfoOfType(
    int row, int col, std::initializer_list<preDefCellType> types) const {
  // Null is returned both when there is no record and when the record's type is not in the list,
  // so every typed getter and setter treats a cell of another type as absent.
  cellInfo* info = FindInfo(row, col);
  if (info == nullptr || std::find(types.begin(), types.end(), info->type) == types.end())
    return nullptr;
  return info;
}

// Types and formats

// Check, radio and button cells start read-only so the grid opens no text editor on them; the
// look they get here is given only when the class changes, so a colour set later stays.
void CVEXGridCtrl::ApplyCellClass(int row, int col, preDefCellType type) {
  // The class is replaced only when it differs, so setting the same type again keeps the cell
  // object and its current look.
  CRuntimeClass* wanted = CellClassOf(type);
  if (GetCell(row, col)->GetRuntimeClass() != wanted) {
    SetCellClass(row, col, wanted);
    if (type == ctCheck || type == ctRadio) {
      SetItemState(row, col, GetItemState(row, col) | GCS_READONLY);
      SetItemBkColour(row, col, kReadOnlyBack);
    } else if (type == ctButton) {
      SetItemState(row, col, GetItemState(row, col) | GCS_READONLY);
      // A new button cell gets centred single-line text and the default background in place of any
      // grey it had.
      SetItemFormat(row, col, kButtonFormat);
      SetItemBkColour(row, col, CLR_DEFAULT);
    }
  }
  // The style is set on every call, not only on a class change: ctCombo and ctComboList share one
  // class, so switching between them changes the class of nothing and only this line tells them
  // apart.
  if (auto* combo = dynamic_cast<CGridCellCombo*>(GetCell(row, col)))
    combo->SetStyle(type == ctCombo ? CBS_DROPDOWN : CBS_DROPDOWNLIST);
}

int CVEXGridCtrl::SetCellType(int row, int col, int type) {
  // An invalid cell or unknown type reports the current type, so callers can compare the result
  // with the type they asked for.
  if (!IsValid(row, col) || !IsKnownType(type)) return GetCellType(row, col);
  const auto cellType = static_cast<preDefCellType>(type);
  // The class is applied before the record is touched, so ctText also restores a plain CGridCell.
  ApplyCellClass(row, col, cellType);
  if (cellType == ctText) {
    // Dropping the record discards formats, factor and formula; typing the cell again later starts
    // from fresh defaults.
    m_cellInfos.erase({row, col});
    return ctText;
  }
  auto& slot = m_cellInfos[{row, col}];
  // An existing record is reused, so formats and the formula holder survive a change between typed
  // types; for example, double to formula keeps a custom "%.3lf" output format.
  if (!slot) slot = std::make_unique<cellInfo>(row, col, cellType);
  cellInfo& info = *slot;
  info.type = cellType;
  // Int cells always get "%ld" formats, overwriting whatever formats were set before.
  if (cellType == ctInt) {
    info.inputFormat = "%ld";
    info.outputFormat = "%ld";
  }
  if (cellType == ctFormula && !info.formula) info.formula = std::make_unique<CDouble>();
  // Double and formula cells only fill formats that are empty, so formats set through
  // SetCellFormat survive re-typing.
  if (cellType == ctDouble || cellType == ctFormula) {
    if (info.outputFormat.IsEmpty()) info.outputFormat = "%lg";
    if (info.inputFormat.IsEmpty()) info.inputFormat = "%lf";
  }
  return info.type;
}

int CVEXGridCtrl::GetCellType(int row, int col) const {
  const cellInfo* info = FindInfo(row, col);
  return info != nullptr ? info->type : ctText;
}

void CVEXGridCtrl::SetCellFormat(int row, int col, LPCTSTR inputFormat, LPCTSTR outputFormat,
                                 double factor) {
  // Only int, double and formula cells take formats; any other cell ignores the call. For double
  // cells the factor multiplies on write and divides on read: with factor 100, SetCellDouble(0.25)
  // shows 25 and GetCellDouble reads 0.25 back.
  cellInfo* info = InfoOfType(row, col, {ctInt, ctDouble, ctFormula});
  if (info == nullptr) return;
  info->inputFormat = inputFormat;
  info->outputFormat = outputFormat;
  info->factor = factor;
}

void CVEXGridCtrl::SetCellTypeAndFormat(int row, int col, int type, LPCTSTR outputFormat) {
  SetCellType(row, col, type);
  // A null or empty format leaves the current formats alone. Otherwise the input format becomes
  // "%lf" and the factor is reset to 1.0.
  if (outputFormat != nullptr && *outputFormat != '\0')
    SetCellFormat(row, col, "%lf", outputFormat, 1.0);
  // Alignment follows the type the cell actually has now, so a rejected type aligns the cell by
  // its old type.
  const int now = GetCellType(row, col);
  // Text-like cells align left; numbers, checks, radios and buttons get index 1, which is centred.
  const bool left = now == ctText || now == ctCombo || now == ctComboList || now == ctRich;
  SetCellAlignment(row, col, left ? 0 : 1);
}

void CVEXGridCtrl::SetCellAlignment(int row, int col, int alignment) {
  static const DWORD kAlignments[] = {DT_LEFT, DT_CENTER, DT_RIGHT};
  // Indices outside 0..2 are ignored. A valid one replaces the whole item format, including the
  // button format from ApplyCellClass.
  if (alignment < 0 || alignment > 2) return;
  SetItemFormat(row, col, kAlignments[alignment] | kAlignedFormat);
}

// Numbers. The formats are read by GridNumberFormat, never handed to printf as they stand.

int CVEXGridCtrl::ReadInt(const cellInfo& info) {
  LONG value = 0;
  // A failed scan yields 0, the same as a stored 0. Ints are not scaled by the factor.
  if (!ScanGridInt(WithPoints(GetItemText(info.row, info.col)), info.inputFormat, value)) return 0;
  return value;
}

double CVEXGridCtrl::ReadDouble(const cellInfo& info) {
  double value = 0.0;
  if (!ScanGridDouble(WithPoints(GetItemText(info.row, info.col)), info.inputFormat, value))
    return 0.0;
  // Dividing undoes the multiplication in SetCellDouble, so a round trip returns the value that
  // was set.
  return value / info.factor;
}

void CVEXGridCtrl::WriteFormula(cellInfo& info, const CDouble& value) {
  if (!info.formula) info.formula = std::make_unique<CDouble>();
  *info.formula = value;
  // The displayed text is the formula's value through the output format, with no factor applied.
  SetItemText(info.row, info.col, FormatGridDouble(info.outputFormat, info.formula->GetValue()));
  // Values whose CDouble is not flagged as a number are shown underlined; numbers have their
  // underline cleared.
  SetUnderline(info.row, info.col, !info.formula->m_bIsNumber);
}

void CVEXGridCtrl::SetUnderline(int row, int col, BOOL underline) {
  // Copying the effective font keeps face and size, so only the underline changes; with no font, a
  // zeroed LOGFONT carrying just the underline flag is used.
  const LOGFONT* effective = GetItemFont(row, col);
  LOGFONT font{};
  if (effective != nullptr) font = *effective;
  font.lfUnderline = underline ? 1 : 0;
  SetItemFont(row, col, &font);
}

// Values

CString CVEXGridCtrl::GetCellString(int row, int col) {
  // Any edit in progress is ended before the cell is read.
  EndEditing();
  // Only text cells, which have no record, return their text; every typed cell returns an empty
  // string.
  return FindInfo(row, col) != nullptr ? CString() : GetItemText(row, col);
}

CString CVEXGridCtrl::SetCellString(int row, int col, LPCTSTR text) {
  const CString previous = GetCellString(row, col);
  // The text is written whatever the cell's type, while the returned previous value is empty for
  // typed cells.
  SetItemText(row, col, text);
  return previous;
}

int CVEXGridCtrl::GetCellInt(int row, int col) {
  EndEditing();
  const cellInfo* info = InfoOfType(row, col, {ctInt});
  return info != nullptr ? ReadInt(*info) : 0;
}

int CVEXGridCtrl::SetCellInt(int row, int col, int value) {
  // The previous value is read first, so the returned value is the one before the write; for a
  // non-int cell it is 0 and nothing is written.
  const int previous = GetCellInt(row, col);
  if (const cellInfo* info = InfoOfType(row, col, {ctInt}))
    SetItemText(row, col, FormatGridInt(info->outputFormat, value));
  return previous;
}

double CVEXGridCtrl::GetCellDouble(int row, int col) {
  EndEditing();
  const cellInfo* info = InfoOfType(row, col, {ctDouble});
  return info != nullptr ? ReadDouble(*info) : 0.0;
}

double CVEXGridCtrl::SetCellDouble(int row, int col, double value) {
  const double previous = GetCellDouble(row, col);
  if (const cellInfo* info = InfoOfType(row, col, {ctDouble}))
    SetItemText(row, col, FormatGridDouble(info->outputFormat, value * info->factor));
  return previous;
}

CDouble CVEXGridCtrl::GetCellCDouble(int row, int col) {
  EndEditing();
  const cellInfo* info = InfoOfType(row, col, {ctFormula});
  // A non-formula cell yields a default-constructed CDouble.
  if (info == nullptr) return CDouble();
  if (info->formula) return *info->formula;
  double value = 0.0;
  // A failed scan is ignored here, leaving 0.0.
  ScanGridDouble(WithPoints(GetItemText(row, col)), info->inputFormat, value);
  return CDouble(value);
}

CDouble CVEXGridCtrl::SetCellCDouble(int row, int col, const CDouble& value) {
  const CDouble previous = GetCellCDouble(row, col);
  // WriteFormula sets both the text and the underline mark.
  if (cellInfo* info = InfoOfType(row, col, {ctFormula})) WriteFormula(*info, value);
  return previous;
}

int CVEXGridCtrl::GetCheck(int row, int col) {
  EndEditing();
  auto* cell = dynamic_cast<CGridCellCheck*>(GetCell(row, col));
  // The cell's class and its record must both say check; if either does not, the result is 0.
  return cell != nullptr && InfoOfType(row, col, {ctCheck}) != nullptr ? cell->GetCheck() : 0;
}

int CVEXGridCtrl::SetCheck(int row, int col, int checked) {
  const int previous = GetCheck(row, col);
  auto* cell = dynamic_cast<CGridCellCheck*>(GetCell(row, col));
  // The check is written only when class and record agree.
  if (cell != nullptr && InfoOfType(row, col, {ctCheck}) != nullptr) cell->SetCheck(checked);
  return previous;
}

int CVEXGridCtrl::GetRadio(int row, int col) {
  EndEditing();
  auto* cell = dynamic_cast<CVEXGridCellRadio*>(GetCell(row, col));
  // Like GetCheck, this needs both the radio class and a ctRadio record.
  return cell != nullptr && InfoOfType(row, col, {ctRadio}) != nullptr ? cell->GetCheck() : 0;
}

int CVEXGridCtrl::SetRadio(int row, int col, int checked) {
  const int previous = GetRadio(row, col);
  auto* cell = dynamic_cast<CVEXGridCellRadio*>(GetCell(row, col));
  if (cell != nullptr && InfoOfType(row, col, {ctRadio}) != nullptr) cell->SetCheck(checked);
  return previous;
}

namespace {

// Returns null for any cell that is not a combo, including a missing cell pointer if dynamic_cast
// receives null.
CGridCellCombo* ComboOf(CGridCell* cell) { return dynamic_cast<CGridCellCombo*>(cell); }

}  // namespace

// With equal options the last one counts.
int CVEXGridCtrl::GetComboIndex(int row, int col) {
  EndEditing();
  CGridCellCombo* combo = ComboOf(GetCell(row, col));
  if (combo == nullptr || InfoOfType(row, col, {ctCombo, ctComboList}) == nullptr) return -1;
  const CStringArray& options = combo->GetOptions();
  // The option text must match exactly; free text typed into a ctCombo cell that matches no option
  // gives -1.
  const CString text = GetItemText(row, col);
  for (INT_PTR i = options.GetSize() - 1; i >= 0; --i)
    if (options[i] == text) return static_cast<int>(i);
  return -1;
}

int CVEXGridCtrl::SetComboIndex(int row, int col, int index) {
  const int previous = GetComboIndex(row, col);
  CGridCellCombo* combo = ComboOf(GetCell(row, col));
  if (combo == nullptr || InfoOfType(row, col, {ctCombo, ctComboList}) == nullptr) return previous;
  // An in-range index writes that option's text and -1 clears the cell; any other index leaves the
  // text alone. For example, index 5 with three options changes nothing.
  if (index >= 0 && index < combo->GetOptions().GetSize())
    SetItemText(row, col, combo->GetOptions()[index]);
  else if (index == -1)
    SetItemText(row, col, "");
  return previous;
}

CString CVEXGridCtrl::GetComboText(int row, int col) {
  EndEditing();
  if (InfoOfType(row, col, {ctCombo, ctComboList}) == nullptr) return CString();
  return GetItemText(row, col);
}

CString CVEXGridCtrl::SetComboText(int row, int col, LPCTSTR text) {
  const CString previous = GetComboText(row, col);
  // The text is not checked against the options, even for ctComboList.
  if (InfoOfType(row, col, {ctCombo, ctComboList}) != nullptr) SetItemText(row, col, text);
  return previous;
}

void CVEXGridCtrl::SetComboOptions(int row, int col, const CStringArray& options) {
  CGridCellCombo* combo = ComboOf(GetCell(row, col));
  if (combo != nullptr && InfoOfType(row, col, {ctCombo, ctComboList}) != nullptr)
    combo->SetOptions(options);
}

void CVEXGridCtrl::GetComboOptions(int row, int col, CStringArray& options) {
  CGridCellCombo* combo = ComboOf(GetCell(row, col));
  if (combo != nullptr && InfoOfType(row, col, {ctCombo, ctComboList}) != nullptr)
    options.Copy(combo->GetOptions());
}

CString CVEXGridCtrl::GetButtonText(int row, int col) {
  EndEditing();
  return InfoOfType(row, col, {ctButton}) != nullptr ? GetItemText(row, col) : CString();
}

CString CVEXGridCtrl::SetButtonText(int row, int col, LPCTSTR text) {
  const CString previous = GetButtonText(row, col);
  if (InfoOfType(row, col, {ctButton}) != nullptr) SetItemText(row, col, text);
  return previous;
}

CString CVEXGridCtrl::GetRichText(int row, int col) {
  EndEditing();
  return InfoOfType(row, col, {ctRich}) != nullptr ? GetItemText(row, col) : CString();
}

CString CVEXGridCtrl::SetRichText(int row, int col, LPCTSTR text) {
  const CString previous = GetRichText(row, col);
  // Unlike the other setters, this first turns the cell into a rich cell; the text is written only
  // if that type change took effect.
  if (SetCellType(row, col, ctRich) == ctRich) SetItemText(row, col, text);
  return previous;
}

CDouble CVEXGridCtrl::GetCellCDoubleOr(int row, int col, const CDouble& defaultValue) {
  // A cell the user cannot change yields the default without being read.
  return IsCellEditable(row, col) ? GetCellCDouble(row, col) : defaultValue;
}

// Exchange helpers

namespace {

// A cell the user cannot change leaves the dialog's variable as it is.
template <typename T, typename Getter>
T ReadIfEditable(BOOL skip, T& value, Getter get) {
  // Either way the variable's current value is returned, so callers get the value in effect.
  if (!skip) value = get();
  return value;
}

}  // namespace

int CVEXGridCtrl::ReadCellInt(int row, int col, int& value, BOOL editableOnly) {
  // The read is skipped only when editableOnly is set and the cell is locked; with editableOnly
  // FALSE every cell is read.
  return ReadIfEditable(editableOnly && !IsCellEditable(row, col), value,
                        [&] { return GetCellInt(row, col); });
}

double CVEXGridCtrl::ReadCellDouble(int row, int col, double& value, BOOL editableOnly) {
  return ReadIfEditable(editableOnly && !IsCellEditable(row, col), value,
                        [&] { return GetCellDouble(row, col); });
}

CDouble CVEXGridCtrl::ReadCellCDouble(int row, int col, CDouble& value, BOOL editableOnly) {
  return ReadIfEditable(editableOnly && !IsCellEditable(row, col), value,
                        [&] { return GetCellCDouble(row, col); });
}

int CVEXGridCtrl::ReadCheck(int row, int col, int& value, BOOL editableOnly) {
  return ReadIfEditable(editableOnly && !IsCellEditable(row, col), value,
                        [&] { return GetCheck(row, col); });
}

int CVEXGridCtrl::ReadRadio(int row, int col, int& value, BOOL editableOnly) {
  return ReadIfEditable(editableOnly && !IsCellEditable(row, col), value,
                        [&] { return GetRadio(row, col); });
}

int CVEXGridCtrl::ReadComboIndex(int row, int col, int& value, BOOL editableOnly) {
  return ReadIfEditable(editableOnly && !IsCellEditable(row, col), value,
                        [&] { return GetComboIndex(row, col); });
}

CString CVEXGridCtrl::ReadComboText(int row, int col, CString& value, BOOL editableOnly) {
  return ReadIfEditable(editableOnly && !IsCellEditable(row, col), value,
                        [&] { return GetComboText(row, col); });
}

CString CVEXGridCtrl::ReadCellString(int row, int col, CString& value, BOOL editableOnly) {
  return ReadIfEditable(editableOnly && !IsCellEditable(row, col), value,
                        [&] { return GetCellString(row, col); });
}

namespace {

// What a write does to a cell the user cannot change: a text is emptied, a switch is left.
enum class Locked { Emptied, Left };

template <typename Setter>
void WriteIfEditable(CVEXGridCtrl& grid, int row, int col, BOOL editableOnly, Locked locked,
                     Setter set) {
  // A locked cell given Locked::Left is not touched at all.
  if (!editableOnly || grid.IsCellEditable(row, col))
    set();
  else if (locked == Locked::Emptied)
    grid.SetItemText(row, col, "");
}

}  // namespace

void CVEXGridCtrl::WriteCellInt(int row, int col, int value, BOOL editableOnly) {
  // A locked int cell has its text emptied and does not keep its old number.
  WriteIfEditable(*this, row, col, editableOnly, Locked::Emptied,
                  [&] { SetCellInt(row, col, value); });
}

void CVEXGridCtrl::WriteCellDouble(int row, int col, double value, BOOL editableOnly) {
  WriteIfEditable(*this, row, col, editableOnly, Locked::Emptied,
                  [&] { SetCellDouble(row, col, value); });
}

void CVEXGridCtrl::WriteCellCDouble(int row, int col, const CDouble& value, BOOL editableOnly) {
  WriteIfEditable(*this, row, col, editableOnly, Locked::Emptied,
                  [&] { SetCellCDouble(row, col, value); });
}

void CVEXGridCtrl::WriteCheck(int row, int col, int value, BOOL editableOnly) {
  // A locked check keeps its state.
  WriteIfEditable(*this, row, col, editableOnly, Locked::Left, [&] { SetCheck(row, col, value); });
}

void CVEXGridCtrl::WriteRadio(int row, int col, int value, BOOL editableOnly) {
  WriteIfEditable(*this, row, col, editableOnly, Locked::Left, [&] { SetRadio(row, col, value); });
}

void CVEXGridCtrl::WriteComboIndex(int row, int col, int value, BOOL editableOnly) {
  WriteIfEditable(*this, row, col, editableOnly, Locked::Left,
                  [&] { SetComboIndex(row, col, value); });
}

void CVEXGridCtrl::WriteComboText(int row, int col, LPCTSTR value, BOOL editableOnly) {
  WriteIfEditable(*this, row, col, editableOnly, Locked::Emptied,
                  [&] { SetComboText(row, col, value); });
}

void CVEXGridCtrl::WriteCellString(int row, int col, LPCTSTR value, BOOL editableOnly) {
  WriteIfEditable(*this, row, col, editableOnly, Locked::Emptied,
                  [&] { SetCellString(row, col, value); });
}

BOOL CVEXGridCtrl::CellDiffers(int row, int col, int value, BOOL editableOnly) {
  int copy = value;
  // The getter is chosen by the cell's type, and every type not listed is read as an int.
  switch (GetCellType(row, col)) {
    case ctCheck: ReadCheck(row, col, copy, editableOnly); break;
    case ctCombo:
    case ctComboList: ReadComboIndex(row, col, copy, editableOnly); break;
    case ctRadio: ReadRadio(row, col, copy, editableOnly); break;
    default: ReadCellInt(row, col, copy, editableOnly); break;
  }
  // The copy starts equal to value, so a skipped read counts as no difference.
  return copy != value;
}

BOOL CVEXGridCtrl::CellDiffers(int row, int col, const CDouble& value, BOOL editableOnly) {
  CDouble copy(value);
  ReadCellCDouble(row, col, copy, editableOnly);
  // Comparison uses the CDouble inequality operator on the copy that was read back.
  return copy != value;
}

BOOL CVEXGridCtrl::CellDiffers(int row, int col, const CString& value, BOOL editableOnly) {
  CString copy(value);
  ReadCellString(row, col, copy, editableOnly);
  // For typed cells GetCellString returns an empty string, so only an empty value compares equal.
  return copy != value;
}
