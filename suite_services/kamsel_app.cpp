// CKamselApp and the library's one application object.
#include "suite_services/kamsel_app.h"

#include "platform/ui/richedit.h"

CKamselApp::CKamselApp() : CWinApp("Kamsel") {}

BOOL CKamselApp::InitInstance() {
  // The explanation dialog's text field is a rich edit.
  AfxInitRichEdit();
  // The profile name counts only while the key is set; nothing reads the profile afterwards.
  const LPCTSTR appName = m_pszAppName;
  m_pszProfileName = "Installationen";
  SetRegistryKey("VEX");
  m_pszProfileName = appName;
  return CWinApp::InitInstance();
}

CKamselApp theApp;
