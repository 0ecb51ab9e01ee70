// WIZARD_ADDFILE, WIZARD_ZIPMAIL: the host queues its project files and starts the support
// request wizard with them.
#include <string>

#include "common/CurrentDirGuard.h"
#include "platform/shell/file_paths.h"
#include "platform/ui/app.h"
#include "suite_services/Kamsel.h"
#include "suite_services/zip_mail_wiz.h"

namespace {

// Filled by WIZARD_ADDFILE, handed to the next wizard and emptied by it; freed when the library
// is unloaded.
CStringArray& FileQueue() {
  static CStringArray queue;
  return queue;
}

// The current folder in the inside form; the root reads "\".
CString CurrentFolder() {
  const DWORD needed = GetCurrentDirectory(0, nullptr);
  if (needed == 0) return CString();
  std::string buffer(needed, '\0');
  const DWORD length = GetCurrentDirectory(needed, buffer.data());
  return length > 0 && length < needed ? CString(buffer.data(), static_cast<int>(length))
                                       : CString();
}

// A bare name lies in the current folder; a name with a backslash stays as given.
CString ZipPathFor(const CString& zipName) {
  if (zipName.Find('\\') >= 0) return zipName;
  CString path = CurrentFolder();
  if (path.IsEmpty() || path[path.GetLength() - 1] != '\\') path += '\\';
  return path + zipName;
}

}  // namespace

void WIZARD_ADDFILE(const char* path) {
  try {
    FileQueue().Add(path != nullptr ? path : "");
  } catch (...) {
  }
}

void WIZARD_ZIPMAIL(const char* zipName, const char* title) {
  try {
    // Kept whole, whatever its length, and put back whatever the dialogs did to it.
    CCurrentDirGuard currentFolder;
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    CZipMailWiz wizard("Zip & Mail Assistent");
    wizard.m_files.Copy(FileQueue());
    FileQueue().RemoveAll();
    wizard.m_strZipPath = ZipPathFor(zipName != nullptr ? zipName : "");
    wizard.m_strTitle = title != nullptr ? title : "";
    wizard.AddPage(&wizard.m_wiz3);
    wizard.AddPage(&wizard.m_wiz1);
    wizard.AddPage(&wizard.m_wiz2);
    wizard.SetWizardMode();
    wizard.DoModal();
  } catch (...) {
  }
}
