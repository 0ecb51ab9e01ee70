/*
 * Keeps the properties of one material object in parallel arrays with one index per entry, and
 * shows entry i in grid row i + 1 below the header row. The dialog fills the arrays through
 * EntryFromProperty and AddEntry. ExchangeData(FALSE) writes them into the cells and records in
 * m_shownValues the text each value cell shows. Edits to a value or formula cell recompute every
 * formula row in dependency order. ExchangeData(TRUE) copies the cells back, and a value cell
 * still showing its recorded text keeps the full held value. The check in column 2 decides whether
 * a row is a formula row or a plain value.
 */
#include "material_editor/FenuGrid.h"

#include <cmath>
#include <cstdio>
#include <vector>

#include "common/Double.h"
#include "common/GridNumberFormat.h"
#include "common/VEXParser.h"
#include "material_editor/FenuFormulaOrder.h"
#include "material_editor/FenuValueText.h"
#include "outside/parlance/parlance.h"
#include "outside/rudav/rudav.h"

namespace {

LPCTSTR Translate(LPCTSTR text) { return PRL_Translate("VEX Eingabe", "fenu", "Quarnel", text); }

struct ColumnSpec {
  LPCTSTR header;
  int weight;
};

// One spec per column, indexed by column number, so the table must hold exactly kColumnCount
// entries. BuildGrid translates the headers and uses the weights as relative column widths.
const ColumnSpec kColumns[CFenuGrid::kColumnCount] = {
    {"Kurzname", 15}, {"Name", 50}, {"Typ", 5},    {"Formel", 40}, {"Wert", 20}, {"Wert2", 10},
    {"Wert3", 10},    {"Wert4", 10}, {"Wert5", 10}, {"Wert6", 10},  {"Wert7", 10}, {"Wert8", 10},
    {"Wert9", 10},    {"Dim", 10},   {"Einheit", 8}, {"Knoten", 20}};

// Columns 5 to 12 hold Wert2 to Wert9, that is values[1] to values[8]. Column 14, the unit, is
// used as a literal.
const int kFlagCol = 2;
const int kFormulaCol = 3;
const int kValueCol = 4;
const int kDimensionCol = 13;
const int kLevelCol = 15;

// As the grid reads numbers: a comma is a decimal point, the leading number counts, and a text
// without one is 0.
double ReadNumber(CString text) {
  text.Replace(',', '.');
  double value = 0.0;
  // Any text that the scan rejects yields 0.0, so an empty cell reads as 0.
  if (!ScanGridDouble(text, "%lf", value)) return 0.0;
  return value;
}

}  // namespace

CFenuGrid::CFenuGrid() = default;

// Every parallel array is emptied together, so that entry indices stay aligned across them.
void CFenuGrid::ClearEntries() {
  m_shortNames.RemoveAll();
  m_names.RemoveAll();
  m_formulas.RemoveAll();
  m_formulaFlags.RemoveAll();
  for (auto& values : m_values) values.RemoveAll();
  m_dimensions.RemoveAll();
  m_units.RemoveAll();
  m_levelNames.RemoveAll();
  m_loadedValues.RemoveAll();
  m_shownValues.RemoveAll();
}

// Appends one index to each array. m_loadedValues keeps Wert01 as loaded, for StoredValueFor to
// compare against. m_shownValues is not extended here; ExchangeData(FALSE) rebuilds it.
void CFenuGrid::AddEntry(const Entry& entry) {
  m_shortNames.Add(entry.shortName);
  m_names.Add(entry.name);
  m_formulas.Add(entry.formula);
  m_formulaFlags.Add(entry.formulaFlag);
  for (int k = 0; k < kValueCount; ++k) m_values[k].Add(entry.values[k]);
  m_loadedValues.Add(entry.values[0]);
  m_dimensions.Add(entry.dimension);
  m_units.Add(entry.unit);
  m_levelNames.Add(entry.levelName);
}

CFenuGrid::Entry CFenuGrid::EntryFromProperty(int element) {
  Entry entry;
  entry.shortName = RUDAV_GetString(element, "Kurzname");
  entry.name = RUDAV_GetString(element, "Name");
  entry.formula = RUDAV_GetString(element, "Formel");
  // An entry counts as a formula row exactly when its formula text is not empty.
  entry.formulaFlag = entry.formula.IsEmpty() ? 0 : 1;
  entry.values[0] = RUDAV_GetString(element, "Wert01");
  // k = 2 builds "Wert02" into values[1], and so on up to k = 9, which builds "Wert09" into
  // values[8].
  for (int k = 2; k <= kValueCount; ++k) {
    CString attribute;
    attribute.Format("Wert0%d", k);
    entry.values[k - 1] = RUDAV_GetString(element, attribute);
  }
  entry.dimension = RUDAV_GetString(element, "Dimension");
  entry.unit = RUDAV_GetString(element, "Einheit");
  entry.levelName = RUDAV_GetString(RUDAV_GetParentElement(element), "Name");
  return entry;
}

CFenuGrid::Entry CFenuGrid::GetEntry(int index) const {
  Entry entry;
  entry.shortName = m_shortNames[index];
  entry.name = m_names[index];
  entry.formula = m_formulas[index];
  entry.formulaFlag = m_formulaFlags[index];
  for (int k = 0; k < kValueCount; ++k) entry.values[k] = m_values[k][index];
  entry.dimension = m_dimensions[index];
  entry.unit = m_units[index];
  entry.levelName = m_levelNames[index];
  return entry;
}

void CFenuGrid::BuildGrid() {
  SetupGrid(2, kColumnCount, 1, 0);
  for (int col = 0; col < kColumnCount; ++col) {
    SetHeaderText(0, col, Translate(kColumns[col].header));
    SetColumnWeight(col, kColumns[col].weight);
  }
  // The dimension column is always hidden. The level column is shown only in maker mode.
  ShowColumn(kDimensionCol, FALSE, FALSE);
  ShowColumn(kLevelCol, m_makerMode ? TRUE : FALSE, TRUE);
}

void CFenuGrid::InitRow(int row) {
  SetCellType(row, 0, ctText);
  SetCellType(row, 1, ctText);
  SetCellType(row, kFlagCol, ctCheck);
  for (int col = kFormulaCol; col < kColumnCount; ++col) SetCellType(row, col, ctText);
  for (int col = 0; col < kColumnCount; ++col) {
    if (col == kFlagCol)
      SetCheck(row, col, 0);
    else
      SetCellString(row, col, "");
    // Maker mode may edit every cell. A user object may edit only the value columns 4 to 12.
    // Anything else is read-only.
    const BOOL editable = m_makerMode || (m_userObject && col >= kValueCol && col <= 12);
    SetCellReadOnly(row, col, !editable);
  }
}

// The column is ignored, so any check change re-derives the formula and value cells from the row's
// check. A checked row edits its formula and has its value computed. An unchecked row edits its
// value directly.
void CFenuGrid::OnCheckChanged(int row, int col) {
  (void)col;
  if (!Editable()) {
    SetCellReadOnly(row, kFormulaCol, TRUE);
    SetCellReadOnly(row, kValueCol, TRUE);
  } else {
    const BOOL checked = GetCheck(row, kFlagCol) != 0;
    SetCellReadOnly(row, kFormulaCol, !checked);
    SetCellReadOnly(row, kValueCol, checked);
  }
  RedrawGrid();
}

void CFenuGrid::OnValueChanged(int row, int col, int type) {
  (void)type;
  // Row 0 is the header, and row indices past the grid are ignored.
  if (row < 1 || row >= GetRowCount()) return;
  const BOOL formulaRow = RowHasFormula(row);
  // Only an edit that feeds a computation triggers a recompute: the value of a plain row, or the
  // formula of a formula row.
  if ((col == kValueCol && !formulaRow) || (col == kFormulaCol && formulaRow))
    RecomputeFormulaRows();
}

// Formula rows may use each other's results, as the shipped concrete does (fctk005 from fctm),
// so every formula row is recomputed as loading does: the plain values first, then each formula
// after those it uses, its result becoming that row's variable; rows in a circle are formulas
// that cannot be evaluated. The row shows the result shortened and holds it in full for the
// database, or as it was loaded while that text stands for it.
void CFenuGrid::RecomputeFormulaRows() {
  CVEXParser parser;
  const int rows = GetRowCount();
  std::vector<FenuFormula> formulas;
  std::vector<int> formulaRows;
  for (int row = 1; row < rows; ++row) {
    if (RowHasFormula(row)) {
      formulas.push_back({GetCellString(row, 0), GetCellString(row, kFormulaCol)});
      formulaRows.push_back(row);
      continue;
    }
    // Plain rows become parser variables before any formula is evaluated, so every formula sees
    // them whatever their row order.
    parser.SetVariable(GetCellString(row, 0), "", "", ReadNumber(GetCellString(row, kValueCol)));
  }
  const FenuFormulaOrder order = OrderFormulas(formulas);
  for (const int i : order.order) {
    const int row = formulaRows[i];
    double result = 0.0;
    // A formula in a circle is not evaluated at all; it falls back to its leading number.
    if (order.cyclic[i]) {
      result = UnevaluatedFormulaValue(formulas[i].formula);
    } else {
      // Assigning the formula text to a CDouble bound to the parser evaluates it against the
      // variables set so far.
      CDouble value(0.0, &parser);
      value = formulas[i].formula;
      result = value.GetValue();
    }
    const CString shown = FormatFenuValue(result);
    SetCellString(row, kValueCol, shown);
    double variable = result;
    const int entry = row - 1;
    // Rows beyond the loaded entries only show the result. Their variable is then the unrounded
    // result.
    if (entry < GetEntryCount() && entry < m_shownValues.GetSize()) {
      // While the loaded text still stands for the result, StoredValueFor keeps that text. The
      // variable is read back from the held text, so later formulas see the same value that
      // loading gave them.
      m_values[0][entry] = StoredValueFor(m_loadedValues[entry], result);
      m_shownValues[entry] = shown;
      variable = ReadNumber(m_values[0][entry]);
    }
    // This variable is set only after evaluation, so formulas later in the order can use this
    // row's result.
    parser.SetVariable(formulas[i].shortName, "", "", variable);
  }
  RedrawGrid();
}

// A formula's result is shown shortened, as the recomputation shows it; a plain value as it is.
CString CFenuGrid::ShownFirstValue(int entry) const {
  const CString& held = m_values[0][entry];
  double value = 0.0;
  // A plain entry, or a held text that ReadWholeNumber does not accept, is shown exactly as held.
  if (m_formulaFlags[entry] == 0 || !ReadWholeNumber(held, value)) return held;
  return FormatFenuValue(value);
}

int CFenuGrid::ExchangeData(BOOL save) {
  const int entries = GetEntryCount();
  if (save) {
    // Stops at whichever runs out first, the entries or the rows.
    for (int i = 0; i < entries && i + 1 < GetRowCount(); ++i) {
      const int row = i + 1;
      m_shortNames[i] = GetCellString(row, 0);
      if (m_makerMode) {
        // An untouched name shows its translation; writing that back would lose the German key.
        const CString shown = GetCellString(row, 1);
        if (shown != Translate(m_names[i])) m_names[i] = shown;
      }
      m_formulaFlags[i] = GetCheck(row, kFlagCol) ? 1 : 0;
      // Unchecking a row drops its formula text.
      m_formulas[i] = m_formulaFlags[i] ? GetCellString(row, kFormulaCol) : CString();
      // The value as shown stays the value held: a computed result is shown shortened.
      CString first = GetCellString(row, kValueCol);
      // An edited cell replaces the held value, with commas turned into points. An untouched cell
      // keeps the full-precision text that the shortened display stands for.
      if (i >= m_shownValues.GetSize() || first != m_shownValues[i]) {
        first.Replace(',', '.');
        m_values[0][i] = first;
      }
      // Cells in columns 5 to 12 go to values[1] to values[8].
      for (int k = 1; k < kValueCount; ++k) m_values[k][i] = GetCellString(row, kValueCol + k);
      m_dimensions[i] = GetCellString(row, kDimensionCol);
      m_units[i] = GetCellString(row, 14);
      m_levelNames[i] = GetCellString(row, kLevelCol);
    }
    return 1;
  }

  const BOOL editable = Editable();
  // Each value column is shown only when at least one entry has text in it.
  for (int k = 0; k < kValueCount; ++k) {
    BOOL any = FALSE;
    for (int i = 0; i < entries && !any; ++i) any = !m_values[k][i].IsEmpty();
    ShowColumn(kValueCol + k, any, FALSE);
  }
  FitColumnsToWidth();
  // Shrinking to the header row first discards the cells of the previous rows before the new ones
  // are created.
  SetNumberOfRows(1);
  SetNumberOfRows(entries + 1);
  m_shownValues.RemoveAll();
  for (int i = 0; i < entries; ++i) {
    const int row = i + 1;
    const BOOL flag = m_formulaFlags[i] != 0;
    SetCellString(row, 0, m_shortNames[i]);
    SetCellString(row, 1, Translate(m_names[i]));
    SetCheck(row, kFlagCol, flag ? 1 : 0);
    SetCellString(row, kFormulaCol, flag ? m_formulas[i] : CString());
    // m_shownValues is rebuilt in entry order, so index i matches entry i and row i + 1 in
    // ExchangeData(TRUE).
    m_shownValues.Add(ShownFirstValue(i));
    SetCellString(row, kValueCol, m_shownValues[i]);
    // A formula row's value cell is always read-only. Its formula cell is editable only when the
    // grid is editable.
    SetCellReadOnly(row, kFormulaCol, !(flag && editable));
    SetCellReadOnly(row, kValueCol, flag || !editable);
    SetCellReadOnly(row, kFlagCol, !editable);
    for (int k = 1; k < kValueCount; ++k) SetCellString(row, kValueCol + k, m_values[k][i]);
    SetCellString(row, kDimensionCol, m_dimensions[i]);
    SetCellString(row, 14, m_units[i]);
    SetCellString(row, kLevelCol, m_levelNames[i]);
  }
  RedrawGrid();
  return 1;
}
