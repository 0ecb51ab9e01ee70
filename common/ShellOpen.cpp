// OpenProgramFile, OpenDocumentFile.
#include "common/ShellOpen.h"

#include "common/Folders.h"
#include "platform/shell/processes.h"
#include "platform/shell/shell_execute.h"

namespace {

// Joins folder and name with one backslash, so a null name gives the folder plus a trailing
// backslash. The ShellExecute result is dropped, so a failed open goes unnoticed.
void OpenBelow(const CString& folder, LPCTSTR fileName) {
  CString path;
  path.Format("%s\\%s", folder.GetString(), fileName != nullptr ? fileName : "");
  ShellExecute(nullptr, "open", path, nullptr, nullptr, SW_SHOWNORMAL);
}

}  // namespace

void OpenProgramFile(LPCTSTR fileName) { OpenBelow(GetExeFolder(), fileName); }
void OpenDocumentFile(LPCTSTR fileName) { OpenBelow(GetExeParentFolder(), fileName); }
