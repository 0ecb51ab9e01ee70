// CFenuHandler: what the handler offers callers outside the editor: property queries, the import
// of objects from other documents and the start of the editor on one object.
#include <cstdlib>

#include "common/FingerPrint.h"
#include "common/ProgramLauncher.h"
#include "material_editor/FenuHandler.h"
#include "material_editor/FenuPath.h"
#include "outside/vxfenu/vxfenu.h"
#include "platform/base/messagebox.h"
#include "platform/shell/processes.h"

namespace {

// Quotes a value by the rules the started program splits its command line with, so that a
// quote or backslash inside a name cannot end the argument and add others.
CString QuotedArgument(LPCTSTR value) {
  CString quoted('"');
  int backslashes = 0;
  for (LPCTSTR p = value; *p != '\0'; ++p) {
    if (*p == '\\') {
      ++backslashes;
      continue;
    }
    // Backslashes before a quote are doubled, and the quote gets one of its own.
    const int count = *p == '"' ? backslashes * 2 + 1 : backslashes;
    for (int i = 0; i < count; ++i) quoted += '\\';
    quoted += *p;
    backslashes = 0;
  }
  // Before the closing quote, too.
  for (int i = 0; i < backslashes * 2; ++i) quoted += '\\';
  quoted += '"';
  return quoted;
}

// The file name of the element's document without folder and extension: "Lager" for
// "C:\Projekte\Lager.xml".
CString DocumentBaseName(int element) {
  CString base = RUDAV_GetCompleteFileName(RUDAV_GetDocument(element));
  base = base.Mid(base.ReverseFind('\\') + 1);
  const int dot = base.ReverseFind('.');
  return dot >= 0 ? base.Left(dot) : base;
}

bool SameFingerPrint(int a, int b) {
  CFingerPrint first;
  CFingerPrint second;
  RUDAV_GetFingerPrint(a, first.m_Bytes);
  RUDAV_GetFingerPrint(b, second.m_Bytes);
  return first == second;
}

// Every property of the stored object has an equal twin (by short name) in the element.
bool AgreesWith(const CFenuObj& stored, int element) {
  for (int i = 0; i < stored.m_propertyElements.GetSize(); ++i) {
    const int property = stored.m_propertyElements[i];
    const int twin =
        RUDAV_FindFirstChildWithAttr(element, "Kurzname", RUDAV_GetString(property, "Kurzname"));
    if (twin == 0 || !SameFingerPrint(property, twin)) return false;
  }
  return true;
}

// Yes or No on an entry of the material file; the question follows the entry's path.
bool AskAboutEntry(LPCTSTR kat, LPCTSTR ukat, LPCTSTR norm, LPCTSTR name, LPCTSTR question) {
  CString text;
  text.Format("Der Eintrag in der Materialdatei\n\n%s / %s / %s / %s\n\n", kat, ukat, norm, name);
  text += question;
  return AfxMessageBox(text, MB_YESNO | MB_ICONQUESTION) == IDYES;
}

void ShowTransferred(LPCTSTR kat, LPCTSTR ukat, LPCTSTR norm, LPCTSTR name) {
  CString text;
  text.Format("'%s / %s / %s /%s' übertragen.", kat, ukat, norm, name);
  AfxMessageBox(text);
}

}  // namespace

CString CFenuHandler::GetPropertyValue(LPCTSTR kat, LPCTSTR ukat, LPCTSTR norm, LPCTSTR objekt,
                                       LPCTSTR kurzname) {
  return FindObject(kat, ukat, norm, objekt).GetValue(kurzname);
}

BOOL CFenuHandler::HasZeroValue(LPCTSTR kat, LPCTSTR ukat, LPCTSTR norm, LPCTSTR objekt) {
  const CFenuObj object = FindObject(kat, ukat, norm, objekt);
  for (int i = 0; i < object.m_propertyElements.GetSize(); ++i) {
    if (std::atof(RUDAV_GetString(object.m_propertyElements[i], "Wert01")) == 0.0) return TRUE;
  }
  return FALSE;
}

void CFenuHandler::CopyIntoUserDatabase(LPCTSTR kat, LPCTSTR ukat, LPCTSTR norm, int element,
                                        LPCTSTR newName) {
  const int target = RUDAV_AddChildElement(EnsureNormPath(kat, ukat, norm, 1), "Objekt");
  RUDAV_CloneElementTree(element, target);
  if (newName != nullptr) RUDAV_SetString(target, "Name", newName);
  m_cacheKey.Empty();
}

void CFenuHandler::ImportObject(LPCTSTR kat, LPCTSTR ukat, LPCTSTR norm, int element, int quiet) {
  const CString normName = NormalizedNorm(norm);
  const CString name = RUDAV_GetString(element, "Name");
  const CFenuObj object = FindObject(kat, ukat, normName, name);
  // Without an open user database there is nowhere to put a copy.
  if (m_roots[1] == 0) return;

  if (object.m_values.empty()) {
    // Created before the question, so it stays in memory whatever the answer.
    CopyIntoUserDatabase(kat, ukat, normName, element, nullptr);
    if (quiet) return;
    if (!AskAboutEntry(kat, ukat, normName, name,
                       "wurde nicht gefunden! Soll dieser\nin der Benutzerdatenbank angelegt "
                       "werden?"))
      return;
    SaveDocument(m_roots[1]);
    ShowTransferred(kat, ukat, normName, name);
    return;
  }
  if (!object.m_isUser || AgreesWith(object, element) || quiet) return;

  if (!AskAboutEntry(kat, ukat, normName, name,
                     "wurde mitunterschiedlichen Werten gefunden.\nSoll eine Kopie in der "
                     "Benutzerdatenbank angelegt werden?"))
    return;
  CString newName;
  newName.Format("%s(%s)", name.GetString(), DocumentBaseName(element).GetString());
  CopyIntoUserDatabase(kat, ukat, normName, element, newName);
  // The other document now refers to the copy.
  RUDAV_SetString(element, "Name", newName);
  SaveDocument(m_roots[1]);
  ShowTransferred(kat, ukat, normName, newName);
}

void CFenuHandler::EditMaterial(LPCTSTR kat, LPCTSTR ukat, LPCTSTR norm, LPCTSTR objekt,
                                int makerMode) {
  const CString normName = NormalizedNorm(norm);
  CString name(objekt);
  MapLegacyObjectName(kat, ukat, normName, name);
  const BOOL standardWasOpen = m_roots[0] != 0;
  const BOOL userWasOpen = m_roots[1] != 0;

  CString command = "Quarnel";
  const struct {
    LPCTSTR key;
    LPCTSTR value;
  } arguments[] = {{"kat", kat}, {"ukat", ukat}, {"norm", normName}, {"objekt", name}};
  for (const auto& argument : arguments)
    command.AppendFormat(" %s=%s", argument.key, QuotedArgument(argument.value).GetString());
  if (makerMode) command += " vexMode";

  // The editor writes the databases, so nobody may hold them open meanwhile.
  OpenStandardDatabase(FALSE);
  if (m_roots[1] != 0 || m_editionFlag) {
    VXFENU_Close(m_roots[1]);
    m_roots[1] = 0;
  }
  m_cacheKey.Empty();
  RunAndWait(command, SW_SHOWNORMAL);
  OpenStandardDatabase(standardWasOpen);
  OpenUserDatabase(userWasOpen);
}
