// CWinApp, the module states (AfxModuleOf, AfxGetModuleState, AfxSetModuleState, AfxGetApp,
// AfxGetMainWnd, AfxGetInstanceHandle, AfxGetResourceHandle), AfxWinMain, the command line and
// string resources.
#include "platform/ui/app.h"

#include <dlfcn.h>
#include <link.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <map>
#include <memory>
#include <vector>

#include "platform/shell/known_folders.h"
#include "platform/ui/presenter_choice.h"
#include "platform/ui/window_stacking.h"
#include "platform/ui/window_table.h"

namespace {

// One AFX_MODULE_STATE per module handle, made on first request and kept for the process's life.
// current is the state set by AfxSetModuleState; null stands for the program's own state.
struct ModuleStates {
  std::map<HINSTANCE, std::unique_ptr<AFX_MODULE_STATE>> states;
  AFX_MODULE_STATE* current = nullptr;
  int argc = 0;
  char** argv = nullptr;
  // A CWinApp takes its buffer pointer at construction, before AfxWinMain fills it, so AfxWinMain
  // takes the pointer again afterwards.
  CString commandLine;
};

ModuleStates& States() {
  static ModuleStates states;
  return states;
}

// Returning 1 stops dl_iterate_phdr after this first object. The lowest PT_LOAD address, bias plus
// p_vaddr, is the result.
int FindProgram(dl_phdr_info* info, size_t, void* data) {
  // The first object the loader reports is the program; its lowest segment is where it lies.
  uintptr_t lowest = UINTPTR_MAX;
  for (int i = 0; i < info->dlpi_phnum; ++i)
    if (info->dlpi_phdr[i].p_type == PT_LOAD)
      lowest = std::min<uintptr_t>(lowest, info->dlpi_addr + info->dlpi_phdr[i].p_vaddr);
  *static_cast<uintptr_t*>(data) = lowest;
  return 1;
}

HINSTANCE ProgramModule() {
  // Computed once, on the first call, and then reused.
  static const HINSTANCE program = [] {
    uintptr_t base = 0;
    dl_iterate_phdr(FindProgram, &base);
    return reinterpret_cast<HINSTANCE>(base);
  }();
  return program;
}

// Runs a library's InitInstance the first time its state becomes current. The program's own state
// is skipped, since AfxWinMain calls its InitInstance. The flag is set before the call, so a
// throwing InitInstance is not retried.
void InitialiseLibrary(AFX_MODULE_STATE* state) {
  if (state == nullptr || state->m_bInitialised || state->m_pCurrentWinApp == nullptr) return;
  if (state->m_hCurrentInstanceHandle == ProgramModule()) return;
  state->m_bInitialised = true;
  try {
    state->m_pCurrentWinApp->InitInstance();
  } catch (...) {
    // The exception is reported and swallowed, so AfxSetModuleState still returns normally.
    std::fprintf(stderr, "InitInstance of a library failed with an exception\n");
  }
}

struct StringTable {
  HINSTANCE module;
  std::span<const StringTableEntry> entries;
};

// Never destroyed: modules unregister from their own destructors, which may run at exit after
// this library's.
std::vector<StringTable>& StringTables() {
  static auto* tables = new std::vector<StringTable>;
  return *tables;
}

// With anyModule, the first entry with the id in registration order wins, whatever its module.
const StringTableEntry* FindString(HINSTANCE module, UINT id, bool anyModule) {
  for (const StringTable& table : StringTables()) {
    if (!anyModule && table.module != module) continue;
    for (const StringTableEntry& entry : table.entries)
      if (entry.id == id) return &entry;
  }
  return nullptr;
}

}  // namespace

// dli_fbase is the base of the object holding address, which is the handle every other lookup keys
// on. A null address, or one outside any object, maps to the program.
HINSTANCE AfxModuleOf(const void* address) {
  Dl_info info{};
  if (address != nullptr && dladdr(address, &info) != 0 && info.dli_fbase != nullptr)
    return static_cast<HINSTANCE>(info.dli_fbase);
  return ProgramModule();
}

namespace {

// Names each loaded object by its first PT_LOAD segment, and returns 0 so that every object is
// visited.
int CollectModule(dl_phdr_info* info, size_t, void* data) {
  for (int i = 0; i < info->dlpi_phnum; ++i) {
    if (info->dlpi_phdr[i].p_type != PT_LOAD) continue;
    // Any address inside the object names it as AfxModuleOf names it.
    static_cast<std::vector<HINSTANCE>*>(data)->push_back(
        AfxModuleOf(reinterpret_cast<const void*>(info->dlpi_addr + info->dlpi_phdr[i].p_vaddr)));
    break;
  }
  return 0;
}

}  // namespace

// Recovers a handle from a 32-bit value by comparing it with the low 32 bits of each loaded
// module's handle. No match, or more than one, gives NULL. Duplicates are removed first, so one
// module reported twice counts once.
HINSTANCE AfxModuleFromLong(LONG handle) {
  if (handle == 0) return nullptr;
  std::vector<HINSTANCE> modules;
  dl_iterate_phdr(CollectModule, &modules);
  std::sort(modules.begin(), modules.end());
  modules.erase(std::unique(modules.begin(), modules.end()), modules.end());
  HINSTANCE found = nullptr;
  int matches = 0;
  for (HINSTANCE module : modules)
    if (static_cast<uint32_t>(reinterpret_cast<uintptr_t>(module)) ==
        static_cast<uint32_t>(handle)) {
      found = module;
      ++matches;
    }
  return matches == 1 ? found : nullptr;
}

// A new state starts with both the instance and the resource handle set to the module. The
// unique_ptr keeps the returned pointer valid as the map grows.
AFX_MODULE_STATE* AfxModuleStateOf(HINSTANCE module) {
  auto& states = States().states;
  auto it = states.find(module);
  if (it == states.end()) {
    auto state = std::make_unique<AFX_MODULE_STATE>();
    state->m_hCurrentInstanceHandle = module;
    state->m_hCurrentResourceHandle = module;
    it = states.emplace(module, std::move(state)).first;
  }
  return it->second.get();
}

AFX_MODULE_STATE* AfxGetAppModuleState() {
  return AfxModuleStateOf(ProgramModule());
}

AFX_MODULE_STATE* AfxGetModuleState() {
  ModuleStates& states = States();
  return states.current != nullptr ? states.current : AfxGetAppModuleState();
}

// Making a library's state current can run its InitInstance. Passing null returns to the program's
// state.
AFX_MODULE_STATE* AfxSetModuleState(AFX_MODULE_STATE* state) {
  AFX_MODULE_STATE* previous = AfxGetModuleState();
  States().current = state;
  InitialiseLibrary(state);
  return previous;
}

CWinApp* AfxGetApp() {
  return AfxGetModuleState()->m_pCurrentWinApp;
}

CWnd* AfxGetMainWnd() {
  CWinApp* app = AfxGetApp();
  return app != nullptr ? app->m_pMainWnd : nullptr;
}

HINSTANCE AfxGetInstanceHandle() {
  return AfxGetModuleState()->m_hCurrentInstanceHandle;
}

HINSTANCE AfxGetResourceHandle() {
  return AfxGetModuleState()->m_hCurrentResourceHandle;
}

void AfxSetResourceHandle(HINSTANCE module) {
  AfxGetModuleState()->m_hCurrentResourceHandle = module;
}

void AfxEnableControlContainer() {}

CWnd* CWnd::GetSafeOwner(CWnd* parent, HWND* topLevel) {
  HWND owner = parent != nullptr ? parent->m_hWnd : nullptr;
  if (owner == nullptr) {
    CWnd* main = AfxGetMainWnd();
    owner = ::GetTopLevelWindow(main != nullptr ? main->m_hWnd : nullptr);
    // The main window's last active popup, as MFC takes it: a box opened while a modal dialog
    // runs belongs to the dialog, not to the main window the dialog disabled.
    if (const HWND popup = vex::ui::ActivationTarget(owner)) owner = popup;
  }
  // Applied again so that an owner given as a child window is replaced by its top-level window.
  owner = ::GetTopLevelWindow(owner);
  if (topLevel != nullptr) *topLevel = owner;
  return FromHandle(owner);
}

// CCommandLineInfo and CWinApp

void CCommandLineInfo::ParseParam(LPCTSTR, BOOL, BOOL) {}

// The module is found from this object's own address, so a CWinApp defined in a library registers
// with that library's state. A later CWinApp in the same module replaces the earlier one.
CWinApp::CWinApp(LPCTSTR appName) {
  if (appName != nullptr) m_appName = appName;
  AFX_MODULE_STATE* state = AfxModuleStateOf(AfxModuleOf(this));
  state->m_pCurrentWinApp = this;
  state->m_bInitialised = false;
  m_hInstance = state->m_hCurrentInstanceHandle;
  m_pszAppName = appName != nullptr ? m_appName.GetString() : nullptr;
  m_lpCmdLine = States().commandLine.GetBuffer();
}

// Clears this app from every state that still points to it, so AfxGetApp does not return a
// destroyed object.
CWinApp::~CWinApp() {
  for (auto& [module, state] : States().states)
    if (state->m_pCurrentWinApp == this) state->m_pCurrentWinApp = nullptr;
}

BOOL CWinApp::InitInstance() {
  return TRUE;
}

int CWinApp::ExitInstance() {
  return m_exitCode;
}

BOOL CWinApp::PreTranslateMessage(MSG* msg) {
  return AfxPreTranslateMessage(msg);
}

void CWinApp::EnableModeless(BOOL) {}

// The loop ends when GetMessage returns zero. That message's wParam becomes the exit code, which
// ExitInstance returns.
int CWinApp::Run() {
  MSG msg;
  while (::GetMessage(&msg, nullptr, 0, 0)) {
    if (!PreTranslateMessage(&msg)) {
      ::TranslateMessage(&msg);
      ::DispatchMessage(&msg);
    }
  }
  m_exitCode = static_cast<int>(msg.wParam);
  return ExitInstance();
}

// argv[0] is skipped. Example: "-v" reaches ParseParam as "v" with the flag set, and the last
// parameter comes with its last argument TRUE.
void CWinApp::ParseCommandLine(CCommandLineInfo& info) {
  const ModuleStates& states = States();
  for (int i = 1; i < states.argc; ++i) {
    LPCTSTR param = states.argv[i];
    const bool flag = param[0] == '-' || param[0] == '/';
    info.ParseParam(flag ? param + 1 : param, flag, i + 1 == states.argc);
  }
}

void CWinApp::SetRegistryKey(LPCTSTR key) {
  m_registryKey = key;
  m_pszRegistryKey = m_registryKey.GetString();
  // The profile name defaults to the app name only when none was set before.
  if (m_pszProfileName == nullptr) m_pszProfileName = m_pszAppName;
}

HCURSOR CWinApp::LoadCursor(LPCTSTR name) const { return ::LoadCursor(AfxGetResourceHandle(), name); }
HCURSOR CWinApp::LoadCursor(UINT id) const { return LoadCursor(MAKEINTRESOURCE(id)); }
HCURSOR CWinApp::LoadStandardCursor(LPCTSTR name) const { return ::LoadCursor(nullptr, name); }
HICON CWinApp::LoadIcon(LPCTSTR name) const { return ::LoadIcon(AfxGetResourceHandle(), name); }
HICON CWinApp::LoadIcon(UINT id) const { return LoadIcon(MAKEINTRESOURCE(id)); }
HICON CWinApp::LoadStandardIcon(LPCTSTR name) const { return ::LoadIcon(nullptr, name); }

int AfxWinMain(int argc, char** argv) {
  ModuleStates& states = States();
  states.argc = argc;
  states.argv = argv;
  // The command line after the program's name, each parameter with blanks quoted again.
  states.commandLine.Empty();
  for (int i = 1; i < argc; ++i) {
    if (i > 1) states.commandLine += ' ';
    // Only parameters holding a blank, and empty ones, are quoted. Example: {"prog", "a b", ""}
    // gives `"a b" ""`.
    const bool quote = std::strchr(argv[i], ' ') != nullptr || argv[i][0] == '\0';
    if (quote) states.commandLine += '"';
    states.commandLine += argv[i];
    if (quote) states.commandLine += '"';
  }
  AFX_MODULE_STATE* state = AfxGetAppModuleState();
  CWinApp* app = state->m_pCurrentWinApp;
  // With no CWinApp registered for the program, the result is -1.
  if (app == nullptr) return -1;
  if (!vex::ui::ChooseProgramPresenter(argc > 0 ? argv[0] : nullptr)) return 1;
  // Once the presenter is chosen, so a person at the display sees it.
  ReportUnreachableProgramFolders();
  app->m_lpCmdLine = states.commandLine.GetBuffer();
  try {
    state->m_bInitialised = true;
    // When InitInstance returns FALSE, the message loop never runs and ExitInstance gives the
    // code.
    if (!app->InitInstance()) return app->ExitInstance();
    return app->Run();
  } catch (...) {
    std::fprintf(stderr, "The application ended with an exception\n");
    return -1;
  }
}

int AfxGetArgCount() {
  return States().argc;
}

char** AfxGetArgs() {
  return States().argv;
}

// String resources

void RegisterStringTable(std::span<const StringTableEntry> table) {
  // The owning module is the one whose image holds the table's data, so a table belongs to the
  // module it is defined in.
  StringTables().push_back(StringTable{AfxModuleOf(table.data()), table});
}

void UnregisterStringTable(std::span<const StringTableEntry> table) {
  std::erase_if(StringTables(), [&](const StringTable& registered) {
    // Tables are matched by data pointer only.
    return registered.entries.data() == table.data();
  });
}

int LoadString(HINSTANCE module, UINT id, LPTSTR buffer, int size) {
  const StringTableEntry* entry = FindString(module, id, false);
  if (entry == nullptr) {
    SetLastError(ERROR_RESOURCE_NAME_NOT_FOUND);
    if (buffer != nullptr && size > 0) buffer[0] = '\0';
    return 0;
  }
  return vex::ui::CopyToBuffer(entry->text, buffer, size);
}

BOOL AfxLoadString(UINT id, CString& text) {
  // Falls back to any module's table when the current resource module has no string with this id.
  const StringTableEntry* entry = FindString(AfxGetResourceHandle(), id, false);
  if (entry == nullptr) entry = FindString(nullptr, id, true);
  if (entry == nullptr) {
    text.Empty();
    return FALSE;
  }
  text = entry->text;
  return TRUE;
}

namespace {

// CString::LoadString lives below the window stand-in and reaches the string tables this way.
const bool kStringLoaderInstalled = [] {
  // Runs during static initialisation, so the loader is installed before main starts.
  AfxSetStringLoader(&AfxLoadString);
  return true;
}();

}  // namespace
