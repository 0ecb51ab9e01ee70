// CQuarnelApp: the material editor program. It reads the command line and runs the main dialog
// until it closes.
#pragma once

#include "material_editor/QuarnelDlg.h"
#include "platform/ui/afxwin.h"

// Every parameter of the command line, flag or not, in Windows-1252.
class CFenuCmdLineInfo : public CCommandLineInfo {
 public:
  // A parameter that is valid UTF-8 (typed in a shell) is converted; any other already is
  // Windows-1252, as a host program passes it on.
  void ParseParam(LPCTSTR param, BOOL flag, BOOL last) override;

  CStringArray m_params;
};

class CQuarnelApp : public CWinApp {
 public:
  BOOL InitInstance() override;

  // "vexmode" and "Kestrel64" (any case) set the modes; kat=, ukat=, norm= and objekt= (keys in
  // any case) the preselection, a later one replacing an earlier; anything else is ignored.
  static void ApplyParameters(const CStringArray& params, CQuarnelDlg& dialog);
};
