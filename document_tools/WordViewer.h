// Starting the word viewer with the documents when no office is there.
#pragma once

#include "document_tools/CStrings.h"
#include "document_tools/ToolError.h"

// The error number StartWordViewer throws when the viewer did not start.
constexpr long kWordViewerNotStarted = static_cast<long>(0x80888ACCu - 0x100000000ll);

// Runs "<common folder>\WordView\WordView.exe" with each file, in host form, quoted.
void StartWordViewer(const CStrings& files);
