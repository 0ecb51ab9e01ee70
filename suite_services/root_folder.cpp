// KamselRootFolder and its test setter.
#include "suite_services/root_folder.h"

#include "common/Folders.h"

namespace {

// The folder is a function-local static, built on the first call. KamselRootFolder can therefore
// be used during other files' static initialisation.
CString& RootOverride() {
  static CString folder;
  return folder;
}

}  // namespace

CString KamselRootFolder() {
  return RootOverride().IsEmpty() ? GetExeParentFolder() : RootOverride();
}

// A NULL folder is stored as empty, which also returns to the host program's folder.
void KamselSetRootFolderForTest(LPCTSTR folder) { RootOverride() = folder != nullptr ? folder : ""; }
