// frmMain: the start sequence of the tools, run while the status window loads.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "document_tools/CWordApp.h"
#include "document_tools/StatusWindow.h"

struct ToolStart {
  ToolKind kind = ToolKind::Tessel;
  CString programFileName;             // the running program's file name, for the usage text
  std::vector<std::string> arguments;  // argv after the program name, UTF-8
  CString currentFolder;               // inside form
};

class frmMain {
 public:
  frmMain(ToolStart start, StatusWindow& window, word::Automation& automation);
  ~frmMain();

  // Does all the work; the window stays open only when there was nothing to do.
  void Form_Load();
  bool Closed() const { return m_closed; }

 private:
  void RunWordTool(const CStrings& files);
  void RunPdfTool(const CStrings& files);
  void ProcessDocuments(LPCTSTR starte, const CStrings& files);
  void ShowError(const ToolError& error);
  void Unload();

  ToolStart m_start;
  StatusWindow& m_window;
  word::Automation& m_automation;
  std::unique_ptr<CWordApp> m_word;
  std::optional<ToolError> m_pending;
  bool m_closed = false;
};
