// The root folder the library works below: the folder above the host program's folder.
#pragma once

#include "platform/base/cstring.h"

// Without a trailing backslash.
CString KamselRootFolder();

// Tests only, and not exported: makes KamselRootFolder give folder (inside form); an empty
// folder returns to the host program's.
void KamselSetRootFolderForTest(LPCTSTR folder);
