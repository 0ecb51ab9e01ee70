// The window functions of the Windows API: classes, creation and destruction, the window tree,
// geometry, text, visibility, focus, capture, the message queue, timers, cursors and metrics.
// Errors are reported as Windows reports them: 0, FALSE or NULL, with GetLastError set.
#pragma once

#include "platform/base/cstring.h"
#include "platform/ui/winuser_defs.h"

#define ERROR_INVALID_WINDOW_HANDLE 1400L
#define ERROR_CANNOT_FIND_WND_CLASS 1407L
#define ERROR_CLASS_ALREADY_EXISTS 1410L
#define ERROR_INVALID_MENU_HANDLE 1401L

// Window classes. The system classes "BUTTON", "STATIC" and "#32770" (dialogs) always exist.
VEX_EXPORT BOOL RegisterClass(const WNDCLASS* windowClass);
VEX_EXPORT BOOL GetClassInfo(HINSTANCE instance, LPCTSTR className, WNDCLASS* windowClass);
VEX_EXPORT int GetClassName(HWND hwnd, LPTSTR buffer, int size);

// Creation and destruction
VEX_EXPORT HWND CreateWindowEx(DWORD exStyle, LPCTSTR className, LPCTSTR windowName, DWORD style,
                               int x, int y, int width, int height, HWND parent, HMENU menuOrId,
                               HINSTANCE instance, LPVOID param);
VEX_EXPORT BOOL DestroyWindow(HWND hwnd);
VEX_EXPORT BOOL IsWindow(HWND hwnd);
VEX_EXPORT LRESULT DefWindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
VEX_EXPORT LRESULT CallWindowProc(WNDPROC proc, HWND hwnd, UINT message, WPARAM wParam,
                                  LPARAM lParam);

// The window tree
VEX_EXPORT HWND GetParent(HWND hwnd);  // the owner for a popup, as in Windows
VEX_EXPORT HWND SetParent(HWND hwnd, HWND newParent);
VEX_EXPORT HWND GetWindow(HWND hwnd, UINT relation);
VEX_EXPORT HWND GetDlgItem(HWND dialog, int id);
VEX_EXPORT int GetDlgCtrlID(HWND hwnd);
VEX_EXPORT BOOL IsChild(HWND parent, HWND hwnd);
VEX_EXPORT HWND GetTopLevelWindow(HWND hwnd);
VEX_EXPORT HWND GetDesktopWindow();
VEX_EXPORT HWND WindowFromPoint(POINT screenPoint);
VEX_EXPORT LONG_PTR GetWindowLongPtr(HWND hwnd, int index);
VEX_EXPORT LONG_PTR SetWindowLongPtr(HWND hwnd, int index, LONG_PTR value);
#define GetWindowLong GetWindowLongPtr
#define SetWindowLong SetWindowLongPtr

// Visibility and state
VEX_EXPORT BOOL ShowWindow(HWND hwnd, int command);
VEX_EXPORT BOOL IsWindowVisible(HWND hwnd);  // the window and all its parents
VEX_EXPORT BOOL EnableWindow(HWND hwnd, BOOL enable);
VEX_EXPORT BOOL IsWindowEnabled(HWND hwnd);
// Minimising belongs to the window manager here, so no window is ever shown as an icon.
VEX_EXPORT BOOL IsIconic(HWND hwnd);

// Geometry
VEX_EXPORT BOOL MoveWindow(HWND hwnd, int x, int y, int width, int height, BOOL repaint);
VEX_EXPORT BOOL SetWindowPos(HWND hwnd, HWND insertAfter, int x, int y, int cx, int cy, UINT flags);
VEX_EXPORT BOOL GetWindowRect(HWND hwnd, LPRECT rect);  // screen coordinates
VEX_EXPORT BOOL GetClientRect(HWND hwnd, LPRECT rect);
VEX_EXPORT BOOL ClientToScreen(HWND hwnd, LPPOINT point);
VEX_EXPORT BOOL ScreenToClient(HWND hwnd, LPPOINT point);
VEX_EXPORT int MapWindowPoints(HWND from, HWND to, LPPOINT points, UINT count);
VEX_EXPORT BOOL AdjustWindowRectEx(LPRECT rect, DWORD style, BOOL menu, DWORD exStyle);

// Text
VEX_EXPORT BOOL SetWindowText(HWND hwnd, LPCTSTR text);
VEX_EXPORT int GetWindowText(HWND hwnd, LPTSTR buffer, int size);
VEX_EXPORT int GetWindowTextLength(HWND hwnd);
VEX_EXPORT BOOL SetDlgItemText(HWND dialog, int id, LPCTSTR text);
VEX_EXPORT UINT GetDlgItemText(HWND dialog, int id, LPTSTR buffer, int size);
VEX_EXPORT BOOL SetDlgItemInt(HWND dialog, int id, UINT value, BOOL isSigned);
VEX_EXPORT UINT GetDlgItemInt(HWND dialog, int id, BOOL* translated, BOOL isSigned);
VEX_EXPORT LRESULT SendDlgItemMessage(HWND dialog, int id, UINT message, WPARAM wParam,
                                      LPARAM lParam);

// Painting: the update region is kept as its bounding rectangle.
VEX_EXPORT BOOL InvalidateRect(HWND hwnd, const RECT* rect, BOOL erase);
VEX_EXPORT BOOL ValidateRect(HWND hwnd, const RECT* rect);
VEX_EXPORT BOOL GetUpdateRect(HWND hwnd, LPRECT rect, BOOL erase);
VEX_EXPORT BOOL UpdateWindow(HWND hwnd);
VEX_EXPORT BOOL RedrawWindow(HWND hwnd, const RECT* rect, HRGN region, UINT flags);
VEX_EXPORT HDC BeginPaint(HWND hwnd, LPPAINTSTRUCT paint);
VEX_EXPORT BOOL EndPaint(HWND hwnd, const PAINTSTRUCT* paint);
VEX_EXPORT HDC GetDC(HWND hwnd);
VEX_EXPORT HDC GetWindowDC(HWND hwnd);
VEX_EXPORT int ReleaseDC(HWND hwnd, HDC hdc);

// Focus, activation, capture, keyboard state
VEX_EXPORT HWND SetFocus(HWND hwnd);
VEX_EXPORT HWND GetFocus();
VEX_EXPORT HWND GetActiveWindow();
VEX_EXPORT HWND SetActiveWindow(HWND hwnd);
VEX_EXPORT HWND GetForegroundWindow();
VEX_EXPORT BOOL SetForegroundWindow(HWND hwnd);
VEX_EXPORT HWND SetCapture(HWND hwnd);
VEX_EXPORT BOOL ReleaseCapture();
VEX_EXPORT HWND GetCapture();
VEX_EXPORT SHORT GetKeyState(int virtualKey);  // high bit: down; low bit: toggled
VEX_EXPORT SHORT GetAsyncKeyState(int virtualKey);
VEX_EXPORT BOOL GetCursorPos(LPPOINT point);
VEX_EXPORT BOOL SetCursorPos(int x, int y);
VEX_EXPORT UINT GetDoubleClickTime();
// TME_LEAVE: one WM_MOUSELEAVE when the pointer leaves the window.
VEX_EXPORT BOOL TrackMouseEvent(TRACKMOUSEEVENT* track);

// Messages
VEX_EXPORT LRESULT SendMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
VEX_EXPORT BOOL PostMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
VEX_EXPORT void PostQuitMessage(int exitCode);
// Blocks until a message comes; FALSE for WM_QUIT. When no message can ever come (a headless
// presenter with nothing waiting), it gives a WM_QUIT with exit code 0 rather than wait for
// ever, so message loops end.
VEX_EXPORT BOOL GetMessage(LPMSG msg, HWND hwnd, UINT filterMin, UINT filterMax);
VEX_EXPORT BOOL PeekMessage(LPMSG msg, HWND hwnd, UINT filterMin, UINT filterMax, UINT remove);
VEX_EXPORT BOOL TranslateMessage(const MSG* msg);
VEX_EXPORT LRESULT DispatchMessage(const MSG* msg);
VEX_EXPORT BOOL IsDialogMessage(HWND dialog, LPMSG msg);
VEX_EXPORT DWORD GetMessageTime();
VEX_EXPORT DWORD GetMessagePos();
VEX_EXPORT UINT RegisterWindowMessage(LPCTSTR name);
// Pre-translates, translates and dispatches every message that is waiting, then returns; the
// number of messages handled. Stops early at WM_QUIT, which stays in the queue.
VEX_EXPORT int PumpWaitingMessages();

// Timers: the presenter's clock drives them (the virtual clock when headless).
VEX_EXPORT UINT_PTR SetTimer(HWND hwnd, UINT_PTR id, UINT elapse, TIMERPROC proc);
VEX_EXPORT BOOL KillTimer(HWND hwnd, UINT_PTR id);

// Cursors: standard cursors by IDC_*, the current cursor lives in the presenter.
VEX_EXPORT HCURSOR LoadCursor(HINSTANCE instance, LPCTSTR name);
VEX_EXPORT HCURSOR SetCursor(HCURSOR cursor);
VEX_EXPORT HCURSOR GetCursor();
VEX_EXPORT HICON LoadIcon(HINSTANCE instance, LPCTSTR name);

// Metrics of a classic Windows desktop at 96 dots per inch, 1280 x 1024.
VEX_EXPORT int GetSystemMetrics(int index);

// Dialogs
// The procedure of the dialog class "#32770": dialog font, default button, focus restoring.
VEX_EXPORT LRESULT DefDlgProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
VEX_EXPORT BOOL EndDialog(HWND dialog, INT_PTR result);
VEX_EXPORT LONG GetDialogBaseUnits();
VEX_EXPORT BOOL MapDialogRect(HWND dialog, LPRECT rect);
VEX_EXPORT HWND GetNextDlgTabItem(HWND dialog, HWND control, BOOL previous);
VEX_EXPORT HWND GetNextDlgGroupItem(HWND dialog, HWND control, BOOL previous);
VEX_EXPORT BOOL CheckDlgButton(HWND dialog, int id, UINT check);
VEX_EXPORT UINT IsDlgButtonChecked(HWND dialog, int id);
VEX_EXPORT BOOL CheckRadioButton(HWND dialog, int firstId, int lastId, int checkId);
