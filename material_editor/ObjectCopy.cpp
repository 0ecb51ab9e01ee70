// RunObjectCopy: the copy dialog's question, the refusal of listed names and the new Objekt.
#include "material_editor/ObjectCopy.h"

#include "material_editor/CopyDlg.h"
#include "outside/parlance/parlance.h"
#include "outside/rudav/rudav.h"
#include "platform/base/messagebox.h"

namespace {

// Exact comparison, as the path lookups compare names; an empty slot of the list makes "" taken.
bool IsListed(const CStringArray& names, const CString& name) {
  for (int i = 0; i < names.GetSize(); ++i) {
    if (names[i] == name) return true;
  }
  return false;
}

// The highest priority of the listed objects; one without a priority counts as -1.
long long HighestPriority(CFenuHandler& handler, LPCTSTR kat, LPCTSTR ukat, LPCTSTR norm,
                          const CStringArray& names) {
  long long highest = -1;
  for (int i = 0; i < names.GetSize(); ++i) {
    const CFenuObj object = handler.FindObject(kat, ukat, norm, names[i]);
    if (object.m_priority > highest) highest = object.m_priority;
  }
  return highest;
}

}  // namespace

BOOL RunObjectCopy(CWnd* owner, LPCTSTR kat, LPCTSTR ukat, LPCTSTR norm, LPCTSTR sourceName,
                   const CStringArray& listedNames, BOOL makerMode, CString* newName) {
  return RunObjectCopy(TheFenuHandler(), owner, kat, ukat, norm, sourceName, listedNames,
                       makerMode, newName);
}

BOOL RunObjectCopy(CFenuHandler& handler, CWnd* owner, LPCTSTR kat, LPCTSTR ukat, LPCTSTR norm,
                   LPCTSTR sourceName, const CStringArray& listedNames, BOOL makerMode,
                   CString* newName) {
  CCopyDlg dialog(owner);
  dialog.m_kat = kat;
  dialog.m_ukat = ukat;
  dialog.m_norm = norm;
  dialog.m_sourceName = sourceName;
  dialog.m_priority.Format("%lld", HighestPriority(handler, kat, ukat, norm, listedNames) + 1);
  dialog.m_userDatabase = makerMode ? 0 : 1;
  dialog.m_makerMode = makerMode ? 1 : 0;
  // A refused name brings the dialog back with what was entered.
  for (;;) {
    if (dialog.DoModal() != IDOK) return FALSE;
    if (!IsListed(listedNames, dialog.m_newName)) break;
    AfxMessageBox(
        PRL_Translate("VEX Eingabe", "fenu", "Quarnel", "Der angegebene Name existiert schon!"));
  }

  const int user = dialog.m_userDatabase ? 1 : 0;
  if ((user ? handler.GetUserRoot() : handler.GetStandardRoot()) == 0) {
    AfxMessageBox("Fehler beim Öffnen der Benutzer-Materialdatei!");
    return FALSE;
  }
  const int object = RUDAV_AddChildElement(handler.EnsureNormPath(kat, ukat, norm, user), "Objekt");
  const CFenuObj source = handler.FindObject(kat, ukat, norm, sourceName);
  // A user copy must not depend on levels above it that the user database lacks; a copy in the
  // standard database inherits from the standard levels as its source does.
  if (user) {
    source.CopyPropertiesTo(object);
  } else {
    RUDAV_CloneElementTree(source.m_element, object);
  }
  RUDAV_SetString(object, "Name", dialog.m_newName);
  if (dialog.m_priority.IsEmpty()) {
    RUDAV_DeleteAttr(object, "Prioritaet");
  } else {
    RUDAV_SetString(object, "Prioritaet", dialog.m_priority);
  }
  if (newName != nullptr) *newName = dialog.m_newName;
  return TRUE;
}
