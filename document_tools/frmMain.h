// frmMain: the tools' status window, which does all the work while it loads.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "document_tools/CWordApp.h"
#include "platform/ui/afxwin.h"

struct ToolStart {
  ToolKind kind = ToolKind::Tessel;
  CString programFileName;             // the running program's file name, for the usage text
  std::vector<std::string> arguments;  // argv after the program name, UTF-8
  CString currentFolder;               // inside form
};

class frmMain : public CWnd {
 public:
  enum { IDC_LBL_MOMENT = 1001, IDC_LBL_STARTE = 1002 };

  frmMain(ToolStart start, word::Automation& automation);
  ~frmMain() override;

  // Creates the window, still hidden, and runs the start sequence. The window stays only when
  // there was nothing to do; then it is shown.
  void Form_Load();
  bool Unloaded() const { return m_unloaded; }

  CStatic lblMoment;
  CStatic lblStarte;

 protected:
  afx_msg void OnDestroy();
  DECLARE_MESSAGE_MAP()

 private:
  void Prepare();
  void RunWordTool(const CStrings& files);
  void RunPdfTool(const CStrings& files);
  void ProcessDocuments(LPCTSTR starte, const CStrings& files);
  void ShowError(const ToolError& error);
  void ShowStatus();
  void Unload();

  CFont m_font;
  ToolStart m_start;
  word::Automation& m_automation;
  std::unique_ptr<CWordApp> m_word;
  std::optional<ToolError> m_pending;
  bool m_unloaded = false;
};
