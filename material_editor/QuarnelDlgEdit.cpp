// CQuarnelDlg: writing the grid back, priority, delete, copy, protocol, save and close.
#include <cerrno>
#include <climits>
#include <cstdlib>

#include "material_editor/MaterialProtocol.h"
#include "material_editor/ObjectCopy.h"
#include "material_editor/QuarnelDlg.h"
#include "outside/parlance/parlance.h"
#include "outside/rudav/rudav.h"

namespace {

LPCTSTR Translated(LPCTSTR text) {
  return PRL_Translate("VEX Eingabe", "fenu", "Quarnel", text);
}

// The first "%s" of a message replaced by text. The message may come from a catalogue, so it is
// never used as a format.
CString WithText(LPCTSTR message, LPCTSTR text) {
  CString result(message);
  const int at = result.Find("%s");
  if (at >= 0) result = result.Left(at) + text + result.Mid(at + 2);
  return result;
}

// Writes the attribute only when its text changes, so that an unchanged row leaves the document,
// and its fingerprint, as it was (a missing attribute reads as empty).
void SetIfChanged(int element, LPCTSTR attribute, const CString& text) {
  if (text != RUDAV_GetString(element, attribute)) RUDAV_SetString(element, attribute, text);
}

// A priority as typed: leading blanks, then a whole number. FALSE when there is none or it does
// not fit.
BOOL ReadPriority(const CString& text, int& value) {
  const char* start = text.GetString();
  char* end = nullptr;
  errno = 0;
  const long read = std::strtol(start, &end, 10);
  if (end == start || errno == ERANGE || read < INT_MIN || read > INT_MAX) return FALSE;
  value = static_cast<int>(read);
  return TRUE;
}

}  // namespace

void CQuarnelDlg::CommitGrid() {
  if (m_katIndex < 0 || m_ukatIndex < 0 || m_normIndex < 0 || m_objektIndex < 0) return;
  CArray<int, int> elements;
  FindCurrentObject().GetPropertyElements(elements);
  const int rows = m_grid.GetEntryCount() < m_rowPositions.GetSize() ? m_grid.GetEntryCount()
                                                                     : m_rowPositions.GetSize();
  for (int row = 0; row < rows; ++row) {
    const int position = m_rowPositions[row];
    if (position >= elements.GetSize()) break;
    const int element = elements[position];
    const CFenuGrid::Entry entry = m_grid.GetEntry(row);
    SetIfChanged(element, "Kurzname", entry.shortName);
    SetIfChanged(element, "Name", entry.name);
    if (!entry.formula.IsEmpty()) {
      SetIfChanged(element, "Formel", entry.formula);
    } else {
      RUDAV_DeleteAttr(element, "Formel");
    }
    SetIfChanged(element, "Wert01", entry.values[0]);
    for (int k = 2; k <= CFenuGrid::kValueCount; ++k) {
      CString attribute;
      attribute.Format("Wert0%d", k);
      // An emptied cell removes the value; an empty or missing one stays as it is.
      if (!entry.values[k - 1].IsEmpty()) {
        SetIfChanged(element, attribute, entry.values[k - 1]);
      } else if (*RUDAV_GetString(element, attribute) != '\0') {
        RUDAV_DeleteAttr(element, attribute);
      }
    }
    SetIfChanged(element, "Dimension", entry.dimension);
    SetIfChanged(element, "Einheit", entry.unit);
  }
}

void CQuarnelDlg::OnKillfocusPriority() {
  ExchangeData(TRUE);
  int priority = -1;
  if (!ReadPriority(m_priorityText, priority) || priority == -1) return;
  CFenuObj object;
  if (!FindSelectedObject(object) || object.m_element == 0) return;
  RUDAV_SetInt(object.m_element, "Prioritaet", priority);
  // The cached copy still holds the old priority, which the next load would show and a later
  // edit of the field would write back.
  m_handler.ClearCache();
}

void CQuarnelDlg::OnDeleteObject() {
  ExchangeData(TRUE);
  CFenuObj object;
  if (!FindSelectedObject(object)) return;
  // Outside maker mode only the user's own objects may go.
  if ((!object.m_isUser && !m_makerMode) || object.m_element == 0) return;
  const CString name = ObjectItemText(m_objektList.GetCurSel());
  const CString question =
      WithText(Translated("Sind Sie sicher, dass sie das Objekt '%s' löschen wollen?"), name);
  if (AfxMessageBox(question, MB_YESNO | MB_ICONQUESTION) != IDYES) return;
  RUDAV_DeleteElement(object.m_element);
  // A later copy under the same name must not find the deleted object in the cache.
  m_handler.ClearCache();
  m_objektIndex = -1;
  OnSelchangeNorm();
}

void CQuarnelDlg::OnCopyObject() {
  ExchangeData(TRUE);
  if (m_katIndex < 0 || m_ukatIndex < 0 || m_normIndex < 0 || m_objektList.GetCurSel() < 0) return;
  const CString kat = m_kats[m_katIndex];
  const CString ukat = m_ukats[m_ukatIndex];
  const CString norm = m_norms[m_normIndex];
  const CString source = ObjectItemText(m_objektList.GetCurSel());
  CStringArray listed;
  for (int i = 0; i < m_objektList.GetCount(); ++i) listed.Add(ObjectItemText(i));
  CString newName;
  if (!RunObjectCopy(m_handler, this, kat, ukat, norm, source, listed, m_makerMode, &newName))
    return;
  OnSelchangeNorm();
  int found = -1;
  for (int i = 0; i < m_objektList.GetCount(); ++i) {
    if (ObjectItemText(i) == newName) found = i;
  }
  m_objektList.SetCurSel(found);
  OnSelchangeObjekt();
}

void CQuarnelDlg::OnProtocol() {
  RunProtocolExport(m_handler, this);
}

BOOL CQuarnelDlg::SaveDatabase(int root, CFingerPrint& baseline) {
  if (root == 0) return TRUE;
  if (!m_handler.SaveDocument(root)) {
    const CString path = RUDAV_GetCompleteFileName(RUDAV_GetDocument(root));
    AfxMessageBox(WithText(Translated("Fehler beim Speichern der Materialdatei '%s'!"), path),
                  MB_OK | MB_ICONERROR);
    return FALSE;
  }
  RUDAV_GetFingerPrint(root, baseline.m_Bytes);
  return TRUE;
}

void CQuarnelDlg::OnSave() {
  ExchangeData(TRUE);
  if (m_makerMode) {
    SaveDatabase(m_handler.GetStandardRoot(), m_standardBaseline);
  } else {
    // Unsaved outside maker mode; what loading recalculated there is no longer asked about.
    RUDAV_GetFingerPrint(m_handler.GetStandardRoot(), m_standardBaseline.m_Bytes);
  }
  SaveDatabase(m_handler.GetUserRoot(), m_userBaseline);
}

BOOL CQuarnelDlg::AskToSave(int root, CFingerPrint& baseline, LPCTSTR question) {
  CFingerPrint now;
  RUDAV_GetFingerPrint(root, now.m_Bytes);
  if (now == baseline) return TRUE;
  switch (AfxMessageBox(Translated(question), MB_YESNOCANCEL | MB_ICONQUESTION)) {
    case IDCANCEL:
      return FALSE;
    case IDYES:
      // A failed save keeps the dialog, so that the changes are not lost.
      return SaveDatabase(root, baseline);
    default:
      return TRUE;
  }
}

void CQuarnelDlg::OnCancel() {
  ExchangeData(TRUE);
  if (!AskToSave(m_handler.GetStandardRoot(), m_standardBaseline,
                 "Die VEX - Materialdatei wurde verändert,\nSollen die Änderungen gespeichert "
                 "werden?"))
    return;
  if (!AskToSave(m_handler.GetUserRoot(), m_userBaseline,
                 "Die Benutzer - Materialdatei wurde verändert,\nSollen die Änderungen "
                 "gespeichert werden?"))
    return;
  m_handler.OpenStandardDatabase(FALSE);
  m_handler.OpenUserDatabase(FALSE);
  CDialog::OnCancel();
}
