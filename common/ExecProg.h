// CExecProg: starts a program and waits until it shows its main window, or also until it ends;
// a derived class may act in the waits.
#pragma once

#include "platform/base/carray.h"
#include "platform/base/cstring.h"
#include "platform/base/geometry.h"

class CExecProg {
 public:
  // rect, when given, is kept and not used.
  CExecProg(LPCTSTR commandLine, BOOL waitForEnd, DWORD waitSlice, const CRect* rect = nullptr);
  // Would close the windows of a program not waited for; none of another process is visible here.
  ~CExecProg();

  // TRUE once the program was started and the waits are over; FALSE, after the error box, when
  // it could not be started. With no window to see, it returns when the program ends.
  virtual BOOL Run();
  // After each wait slice that ended with the program still running.
  virtual void OnWaitSlice() {}
  // Once, when the program has ended.
  virtual void OnWaitEnd() {}

  int GetWindows(CArray<HWND, HWND>& windows) const;
  BOOL HasOpenWindow() const;

 private:
  static BOOL CollectWindow(HWND window, LPARAM self);

  CString m_strCommandLine;
  BOOL m_bWaitForEnd;
  DWORD m_dwWaitSlice;
  CRect m_rect;
  CArray<HWND, HWND> m_windows;
  DWORD m_dwThreadId = 0;
};
