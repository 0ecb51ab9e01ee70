// CWinApp, the module states of the libraries and the program (AfxGetApp, AfxGetInstanceHandle,
// AfxGetResourceHandle, AFX_MANAGE_STATE), the command line, and string resources.
//
// A module is a shared library or the program; its instance handle is its load address, as on
// Windows. Each module has a module state holding its application object and resource
// handle; an export switches to its library's state with AFX_MANAGE_STATE(
// AfxGetStaticModuleState()), and the first switch into a library runs its InitInstance.
#pragma once

#include <span>

#include "platform/base/cstring.h"
#include "platform/ui/wnd.h"

class CWinApp;

struct VEX_EXPORT AFX_MODULE_STATE {
  HINSTANCE m_hCurrentInstanceHandle = nullptr;
  HINSTANCE m_hCurrentResourceHandle = nullptr;
  CWinApp* m_pCurrentWinApp = nullptr;
  bool m_bInitialised = false;  // the application's InitInstance ran
};

// The module whose code or data lies at address; the program's module when none does.
VEX_EXPORT HINSTANCE AfxModuleOf(const void* address);
VEX_EXPORT AFX_MODULE_STATE* AfxModuleStateOf(HINSTANCE module);
// The loaded module whose instance handle, cut to 32 bits as a dispatch interface's long carries
// it, is handle; NULL for 0 and for a value no loaded module (or more than one) matches.
VEX_EXPORT HINSTANCE AfxModuleFromLong(LONG handle);
// The state in force: the program's until an export switches.
VEX_EXPORT AFX_MODULE_STATE* AfxGetModuleState();
VEX_EXPORT AFX_MODULE_STATE* AfxGetAppModuleState();
// Sets the state in force and returns the one before; runs a library application's
// InitInstance the first time its state comes into force.
VEX_EXPORT AFX_MODULE_STATE* AfxSetModuleState(AFX_MODULE_STATE* state);

// The state of the module this is compiled into: every library has its own copy of this inline
// function (hidden visibility), so the anchor lies in the caller's module.
inline AFX_MODULE_STATE* AfxGetStaticModuleState() {
  static const char anchor = 0;
  return AfxModuleStateOf(AfxModuleOf(&anchor));
}

class VEX_EXPORT AFX_MAINTAIN_STATE2 {
 public:
  explicit AFX_MAINTAIN_STATE2(AFX_MODULE_STATE* state) : m_previous(AfxSetModuleState(state)) {}
  ~AFX_MAINTAIN_STATE2() { AfxSetModuleState(m_previous); }
  AFX_MAINTAIN_STATE2(const AFX_MAINTAIN_STATE2&) = delete;
  AFX_MAINTAIN_STATE2& operator=(const AFX_MAINTAIN_STATE2&) = delete;

 private:
  AFX_MODULE_STATE* m_previous;
};
#define AFX_MANAGE_STATE(state) AFX_MAINTAIN_STATE2 vexManagedState_(state)

VEX_EXPORT CWinApp* AfxGetApp();
VEX_EXPORT CWnd* AfxGetMainWnd();
VEX_EXPORT HINSTANCE AfxGetInstanceHandle();
VEX_EXPORT HINSTANCE AfxGetResourceHandle();
VEX_EXPORT void AfxSetResourceHandle(HINSTANCE module);
// Hosting controls in dialogs is always possible here; the call is kept for the code that
// makes it.
VEX_EXPORT void AfxEnableControlContainer();

// One parameter of the command line; flags are the parameters starting with '-' or '/',
// handed over without that character.
class VEX_EXPORT CCommandLineInfo : public CObject {
 public:
  virtual void ParseParam(LPCTSTR param, BOOL flag, BOOL last);
};

class VEX_EXPORT CWinApp : public CCmdTarget {
 public:
  // The object belongs to the module it is defined in; constructing it makes it that
  // module's application.
  explicit CWinApp(LPCTSTR appName = nullptr);
  ~CWinApp() override;

  virtual BOOL InitInstance();
  virtual int ExitInstance();
  // The main message loop: until WM_QUIT, or until no message can come; then ExitInstance.
  virtual int Run();
  virtual BOOL PreTranslateMessage(MSG* msg);
  // Modeless windows are those of a main frame window; the programs here have none, so there is
  // nothing to switch. Kept for callers that block on an outside program.
  virtual void EnableModeless(BOOL enable);

  void ParseCommandLine(CCommandLineInfo& info);
  void SetRegistryKey(LPCTSTR key);

  HCURSOR LoadCursor(LPCTSTR name) const;
  HCURSOR LoadCursor(UINT id) const;
  HCURSOR LoadStandardCursor(LPCTSTR name) const;
  HICON LoadIcon(LPCTSTR name) const;
  HICON LoadIcon(UINT id) const;
  HICON LoadStandardIcon(LPCTSTR name) const;

  CWnd* m_pMainWnd = nullptr;
  HINSTANCE m_hInstance = nullptr;
  LPTSTR m_lpCmdLine = nullptr;
  LPCTSTR m_pszAppName = nullptr;
  LPCTSTR m_pszRegistryKey = nullptr;
  LPCTSTR m_pszProfileName = nullptr;

 private:
  CString m_appName;
  CString m_registryKey;
  int m_exitCode = 0;
};

// The program's start: records the command line, runs the application's InitInstance and, when
// it returns TRUE, its Run; returns the exit code. A program's main calls it.
VEX_EXPORT int AfxWinMain(int argc, char** argv);
// The arguments AfxWinMain was given (argv[0] is the program).
VEX_EXPORT int AfxGetArgCount();
VEX_EXPORT char** AfxGetArgs();

// String resources, registered per module as dialog templates are.
struct StringTableEntry {
  UINT id;
  LPCTSTR text;
};
VEX_EXPORT void RegisterStringTable(std::span<const StringTableEntry> table);
// A module that goes away takes its strings along, so no lookup reads its freed memory.
VEX_EXPORT void UnregisterStringTable(std::span<const StringTableEntry> table);
struct VEX_EXPORT StringTableRegistration {
  explicit StringTableRegistration(std::span<const StringTableEntry> table) : m_table(table) {
    RegisterStringTable(table);
  }
  ~StringTableRegistration() { UnregisterStringTable(m_table); }
  StringTableRegistration(const StringTableRegistration&) = delete;
  StringTableRegistration& operator=(const StringTableRegistration&) = delete;

 private:
  std::span<const StringTableEntry> m_table;
};
// Copies string id of module into buffer (cut to size - 1) and returns its length, 0 when the
// module has no such string.
VEX_EXPORT int LoadString(HINSTANCE module, UINT id, LPTSTR buffer, int size);
// The string from the resource handle in force, then from any module.
VEX_EXPORT BOOL AfxLoadString(UINT id, CString& text);
