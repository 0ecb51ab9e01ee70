// Opening a file of the installation with the program the desktop associates with it.
#pragma once

#include "platform/base/types.h"

// fileName is relative to the program's folder; failures are ignored.
void OpenProgramFile(LPCTSTR fileName);
// fileName is relative to the root folder; failures are ignored.
void OpenDocumentFile(LPCTSTR fileName);
