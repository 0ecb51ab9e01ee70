// CFenuHandler::WriteProtocol and RunProtocolExport.
#include "material_editor/MaterialProtocol.h"

#include <cstdio>

#include "outside/parlance/parlance.h"
#include "outside/rudav/rudav.h"
#include "platform/base/messagebox.h"
#include "platform/shell/crt_files.h"
#include "platform/shell/files.h"
#include "platform/ui/file_dialog.h"

namespace {

LPCTSTR Translated(LPCTSTR text) {
  return PRL_Translate("VEX Eingabe", "fenu", "Quarnel", text);
}

// One line per Eigenschaft child; the widths count bytes, as on Windows, so a unit with "²"
// takes as many columns as it has characters.
void AppendPropertyLines(CString& protocol, int element, LPCTSTR indent) {
  for (int property = RUDAV_FindFirstChild(element, "Eigenschaft"); property != 0;
       property = RUDAV_FindNextChild(property, "Eigenschaft")) {
    // Each attribute text lives only until the next call, so they are kept first.
    const CString kurzname = RUDAV_GetString(property, "Kurzname");
    const CString unit = RUDAV_GetString(property, "Einheit");
    const CString value = RUDAV_GetString(property, "Wert01");
    const CString name = RUDAV_GetString(property, "Name");
    protocol.AppendFormat("%s%-15s\t[%10s]\t= %-15s\t%s\n", indent, kurzname.GetString(),
                          unit.GetString(), value.GetString(), Translated(name));
  }
}

// The file is written as the Windows text mode writes it: every line feed as CR LF. It goes to a
// temporary file beside the target first, so a failed write leaves an older protocol whole.
BOOL WriteTextFile(LPCTSTR path, const CString& text) {
  CString bytes = text;
  bytes.Replace("\n", "\r\n");
  const CString temporary = CString(path) + ".part";
  FILE* file = _tfopen(temporary, "wb");
  if (file == nullptr) return FALSE;
  const size_t length = static_cast<size_t>(bytes.GetLength());
  const bool written = std::fwrite(bytes.GetString(), 1, length, file) == length;
  const bool closed = std::fclose(file) == 0;
  if (!written || !closed || !MoveFileEx(temporary, path, MOVEFILE_REPLACE_EXISTING)) {
    DeleteFile(temporary);
    return FALSE;
  }
  return TRUE;
}

}  // namespace

BOOL CFenuHandler::WriteProtocol(LPCTSTR path) {
  // Levels above the objects show the standard database's properties only; objects are found
  // as everywhere else, so a user object shows its own.
  CString protocol;
  CStringArray categories;
  ListCategories(categories);
  for (int c = 0; c < categories.GetSize(); ++c) {
    const CString kat = categories[c];
    protocol.AppendFormat("\nKategorie: %s\n", Translated(kat));
    AppendPropertyLines(protocol, FindCategoryElement(kat, 0), "\t");
    CStringArray subcategories;
    ListSubcategories(kat, subcategories);
    for (int u = 0; u < subcategories.GetSize(); ++u) {
      const CString ukat = subcategories[u];
      protocol.AppendFormat("\n\tUnterkategorie: %s\n", Translated(ukat));
      AppendPropertyLines(protocol, FindSubcategoryElement(kat, ukat, 0), "\t\t");
      CStringArray norms;
      ListNorms(kat, ukat, norms);
      for (int n = 0; n < norms.GetSize(); ++n) {
        const CString norm = norms[n];
        protocol.AppendFormat("\n\t\tNorm: %s\n", Translated(norm));
        AppendPropertyLines(protocol, FindNormElement(kat, ukat, norm, 0), "\t\t\t");
        CStringArray objects;
        ListObjectsByPriority(kat, ukat, norm, objects);
        for (int o = 0; o < objects.GetSize(); ++o) {
          protocol.AppendFormat("\n\t\t\tObjekt: %s\n", objects[o].GetString());
          const CFenuObj object = FindObject(kat, ukat, norm, objects[o]);
          AppendPropertyLines(protocol, object.m_element, "\t\t\t\t");
        }
      }
    }
  }
  return WriteTextFile(path, protocol);
}

void RunProtocolExport(CWnd* owner) {
  RunProtocolExport(TheFenuHandler(), owner);
}

void RunProtocolExport(CFenuHandler& handler, CWnd* owner) {
  CFileDialog dialog(FALSE, "txt", "material.txt", OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT,
                     "Textdateien (*.txt)|*.txt|Alle Dateien (*.*)|*.*||", owner);
  dialog.m_ofn.lpstrTitle = "Speichern als ASCII-Text";
  if (dialog.DoModal() != IDOK) return;
  const CString path = dialog.GetPathName();
  if (handler.WriteProtocol(path)) return;
  // The path goes in where the translation has its place holder; a translation is never used as
  // a format, so a stray conversion in a catalogue cannot read past the arguments.
  CString text = Translated("Die Datei '%s' kann nicht angelegt werden!");
  const int at = text.Find("%s");
  if (at >= 0) text = text.Left(at) + path + text.Mid(at + 2);
  AfxMessageBox(text, MB_ICONERROR);
}
