// The module state behind the exports: the process-wide section generator.
#pragma once

#include "section_generator/Tovrinerator.h"

// The generator, built on first use from the root folder.
Tovrinerator& TovrinGenerator();
void TovrinDeleteGenerator();

// For tests and benchmarks, not exported: the next generator reads this folder instead of the
// one above the program's folder; NULL or "" goes back to that.
void TovrinSetRootFolderForTest(LPCTSTR rootFolder);
