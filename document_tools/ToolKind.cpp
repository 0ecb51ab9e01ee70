// The texts of the three tools.
#include "document_tools/ToolKind.h"

LPCTSTR ToolName(ToolKind kind) {
  switch (kind) {
    case ToolKind::Tessel:
      return "Tessel";
    case ToolKind::Quiver:
      return "Quiver";
    case ToolKind::Marrow:
      return "Marrow";
  }
  // Reached only for a value outside the three enumerators, since each case returns.
  return "";
}

LPCTSTR ToolCaption(ToolKind kind) {
  // Tessel and Quiver share every text; only Marrow has its own.
  return kind == ToolKind::Marrow ? "VX-PYLON Ergebnisanzeige (pdf)" : "Ergebnisanzeige";
}

LPCTSTR ToolMomentText(ToolKind kind) {
  // The two texts differ only in the blank before the dots.
  return kind == ToolKind::Marrow ? "Einen Moment bitte ..." : "Einen Moment bitte...";
}

LPCTSTR ToolStarteText(ToolKind kind) {
  return kind == ToolKind::Marrow ? "versuche pdf zu erzeugen...." : "Versuche...";
}
