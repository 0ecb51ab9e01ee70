// CExecProg.
#include "common/ExecProg.h"

#include "common/ProgramStart.h"
#include "platform/base/systime.h"

namespace {

constexpr DWORD kWindowPollPause = 250;

}  // namespace

CExecProg::CExecProg(LPCTSTR commandLine, BOOL waitForEnd, DWORD waitSlice, const CRect* rect)
    : m_strCommandLine(commandLine), m_bWaitForEnd(waitForEnd), m_dwWaitSlice(waitSlice) {
  if (rect != nullptr) m_rect = *rect;
}

// FIXME: closing the program's windows needs them visible; EnumThreadWindows finds none of another
// process here, so the list stays empty and there is nothing to close.
CExecProg::~CExecProg() = default;

BOOL CExecProg::CollectWindow(HWND window, LPARAM self) {
  reinterpret_cast<CExecProg*>(self)->m_windows.Add(window);
  return TRUE;
}

BOOL CExecProg::Run() {
  PROCESS_INFORMATION process{};
  if (!CreateProgramProcess(m_strCommandLine, SW_SHOWNORMAL, process)) {
    ReportStartFailure();
    return FALSE;
  }
  m_dwThreadId = process.dwThreadId;
  // A titled top-level window of the program would end this loop as well; with none to see,
  // only the program's end does.
  for (BOOL done = FALSE; !done;) {
    done = WaitForSingleObject(process.hProcess, 1) != WAIT_TIMEOUT;
    if (done) break;
    Sleep(kWindowPollPause);
    EnumThreadWindows(m_dwThreadId, &CExecProg::CollectWindow, reinterpret_cast<LPARAM>(this));
  }
  if (m_bWaitForEnd) {
    while (WaitForSingleObject(process.hProcess, m_dwWaitSlice) == WAIT_TIMEOUT) OnWaitSlice();
    OnWaitEnd();
  }
  CloseHandle(process.hThread);
  CloseHandle(process.hProcess);
  return TRUE;
}

int CExecProg::GetWindows(CArray<HWND, HWND>& windows) const {
  windows.RemoveAll();
  for (int i = 0; i < m_windows.GetSize(); ++i) windows.Add(m_windows[i]);
  return static_cast<int>(windows.GetSize());
}

// FIXME: "still exists" needs IsWindow; no window of another process is ever listed here.
BOOL CExecProg::HasOpenWindow() const { return m_windows.GetSize() > 0; }
