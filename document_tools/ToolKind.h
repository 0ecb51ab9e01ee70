// Which of the three document tools a build is, and the texts that tell them apart.
#pragma once

#include "platform/base/types.h"

enum class ToolKind { Tessel, Quiver, Marrow };

// The tool's own name: the title of its error messages.
LPCTSTR ToolName(ToolKind kind);
// The status window's caption and the first texts of its two labels.
LPCTSTR ToolCaption(ToolKind kind);
LPCTSTR ToolMomentText(ToolKind kind);
LPCTSTR ToolStarteText(ToolKind kind);
