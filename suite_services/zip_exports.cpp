// ZIP_CREATE, ZIP_OPEN, ZIP_ADDFILE, ZIP_EXTRACTFILE, ZIP_GETFILENAME, ZIP_GETNUMOFFILES,
// ZIP_CLOSE: the host's handle interface to the library's zip manager.
#include "suite_services/zip_exports.h"

#include <cstring>

#include "suite_services/zip_manager.h"

int ZIP_CREATE(const char* path) {
  try {
    // Each export catches every exception so that none crosses into the host; failures come back
    // as 0, which the header gives as the no-archive handle, or as false.
    return TheZipManager().Create(path);
  } catch (...) {
    return 0;
  }
}

int ZIP_OPEN(const char* path) {
  try {
    return TheZipManager().Open(path);
  } catch (...) {
    return 0;
  }
}

bool ZIP_ADDFILE(int handle, const char* path) {
  try {
    return TheZipManager().AddFile(handle, path) != FALSE;
  } catch (...) {
    return false;
  }
}

void ZIP_EXTRACTFILE(int handle, const char* folder, int index) {
  try {
    TheZipManager().ExtractFile(handle, folder, index);
  } catch (...) {
  }
}

const char* ZIP_GETFILENAME(int handle, int index) {
  static char name[MAX_PATH];
  // Cleared first so that a failure returns "" instead of the name from an earlier call.
  name[0] = '\0';
  try {
    const CString stored = TheZipManager().GetFileName(handle, index);
    strncpy(name, stored, MAX_PATH - 1);
    // strncpy writes no terminator when the name has MAX_PATH - 1 characters or more; this line
    // cuts it to that length.
    name[MAX_PATH - 1] = '\0';
  } catch (...) {
    name[0] = '\0';
  }
  return name;
}

int ZIP_GETNUMOFFILES(int handle) {
  try {
    return TheZipManager().GetNumOfFiles(handle);
  } catch (...) {
    return 0;
  }
}

int ZIP_CLOSE(int handle) {
  try {
    return TheZipManager().Close(handle);
  } catch (...) {
    return 0;
  }
}
