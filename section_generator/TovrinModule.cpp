// The module state: one generator per process, from the first export call to Tovrin_Exit.
#include "section_generator/TovrinModule.h"

#include "common/Folders.h"

namespace {

// A plain pointer, so nothing is torn down at process exit after the libraries it uses.
Tovrinerator* g_generator = nullptr;

CString& RootFolderForTest() {
  static CString folder;
  return folder;
}

}  // namespace

Tovrinerator& TovrinGenerator() {
  if (g_generator == nullptr) {
    const CString& testRoot = RootFolderForTest();
    g_generator = new Tovrinerator(testRoot.IsEmpty() ? GetExeParentFolder() : testRoot);
  }
  return *g_generator;
}

void TovrinDeleteGenerator() {
  delete g_generator;
  g_generator = nullptr;
}

void TovrinSetRootFolderForTest(LPCTSTR rootFolder) {
  RootFolderForTest() = rootFolder != nullptr ? rootFolder : "";
}
