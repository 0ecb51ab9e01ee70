// CCmdTarget and CWnd: the MFC window object over an HWND, with its message dispatch and the
// default handlers derived classes call as "the framework's handling".
#pragma once

#include "platform/base/cstring.h"
#include "platform/base/exceptions.h"
#include "platform/base/messagebox.h"
#include "platform/base/runtime_class.h"
#include "platform/ui/control_defs.h"
#include "platform/ui/message_map.h"
#include "platform/ui/winuser.h"

class CDataExchange;
class CFont;
class CMenu;
struct DISPPARAMS;
struct GUID;
struct IUnknown;

class VEX_EXPORT CCmdTarget : public CObject {
 public:
  CCmdTarget() = default;
  CCmdTarget(const CCmdTarget&) = delete;
  CCmdTarget& operator=(const CCmdTarget&) = delete;

  // Runs the handler of a command (WM_COMMAND code and id) or notification (notify != null)
  // from this object's map; FALSE when the map has none.
  virtual BOOL OnCmdMsg(UINT id, int code, NMHDR* notify, LRESULT* result);
  // An event of the control with this id; a container's event sink map (platform/ole)
  // overrides it. S_FALSE when nothing handled it.
  virtual HRESULT DispatchSinkEvent(UINT controlId, LONG dispid, const DISPPARAMS* params);

  DECLARE_MESSAGE_MAP()

 protected:
  // Looks for a Command or Notify entry in the map chain and runs it.
  BOOL DispatchCommand(::vex::ui::EntryKind kind, UINT id, int code, NMHDR* notify,
                       LRESULT* result);
  friend class CWnd;
};

class VEX_EXPORT CWnd : public CCmdTarget {
  DECLARE_DYNAMIC(CWnd)

 public:
  CWnd() = default;
  // Destroys the window if it still exists, as MFC does.
  ~CWnd() override;

  HWND m_hWnd = nullptr;
  operator HWND() const { return m_hWnd; }
  HWND GetSafeHwnd() const { return m_hWnd; }

  // The window's permanent CWnd, or a temporary one that lives as long as the window.
  static CWnd* FromHandle(HWND hwnd);
  static CWnd* FromHandlePermanent(HWND hwnd);
  BOOL Attach(HWND hwnd);
  HWND Detach();
  // Routes an existing window's messages through this object; Default() reaches the window's
  // own procedure.
  BOOL SubclassWindow(HWND hwnd);
  BOOL SubclassDlgItem(UINT id, CWnd* parent);
  HWND UnsubclassWindow();

  // Creation. A NULL class name gives the framework's default class (double clicks, arrow).
  virtual BOOL Create(LPCTSTR className, LPCTSTR windowName, DWORD style, const RECT& rect,
                      CWnd* parent, UINT id, void* context = nullptr);
  virtual BOOL CreateEx(DWORD exStyle, LPCTSTR className, LPCTSTR windowName, DWORD style,
                        const RECT& rect, CWnd* parent, UINT id, LPVOID param = nullptr);
  BOOL CreateEx(DWORD exStyle, LPCTSTR className, LPCTSTR windowName, DWORD style, int x, int y,
                int width, int height, HWND parent, HMENU menuOrId, LPVOID param = nullptr);
  virtual BOOL DestroyWindow();

  // The tree
  CWnd* GetParent() const;
  CWnd* SetParent(CWnd* newParent);
  CWnd* GetOwner() const;
  CWnd* GetTopLevelParent() const;
  CWnd* GetWindow(UINT relation) const;
  CWnd* GetDlgItem(int id) const;
  int GetDlgCtrlID() const;
  int SetDlgCtrlID(int id);
  CWnd* GetDescendantWindow(int id, BOOL deep = TRUE) const;
  BOOL IsChild(const CWnd* wnd) const;
  CWnd* GetNextDlgTabItem(CWnd* control, BOOL previous = FALSE) const;
  CWnd* GetNextDlgGroupItem(CWnd* control, BOOL previous = FALSE) const;
  void SendMessageToDescendants(UINT message, WPARAM wParam = 0, LPARAM lParam = 0,
                                BOOL deep = TRUE);

  // State
  BOOL ShowWindow(int command);
  BOOL IsWindowVisible() const;
  BOOL EnableWindow(BOOL enable = TRUE);
  BOOL IsWindowEnabled() const;
  BOOL IsIconic() const { return ::IsIconic(m_hWnd); }
  BOOL IsZoomed() const { return FALSE; }
  DWORD GetStyle() const;
  DWORD GetExStyle() const;
  BOOL ModifyStyle(DWORD remove, DWORD add, UINT flags = 0);
  BOOL ModifyStyleEx(DWORD remove, DWORD add, UINT flags = 0);

  // Geometry
  void MoveWindow(int x, int y, int width, int height, BOOL repaint = TRUE);
  void MoveWindow(LPCRECT rect, BOOL repaint = TRUE);
  BOOL SetWindowPos(const CWnd* insertAfter, int x, int y, int cx, int cy, UINT flags);
  // The place at the top of the window order, for SetWindowPos(&wndTop, ...).
  static const CWnd wndTop;
  void GetWindowRect(LPRECT rect) const;
  void GetClientRect(LPRECT rect) const;
  void ClientToScreen(LPPOINT point) const;
  void ClientToScreen(LPRECT rect) const;
  void ScreenToClient(LPPOINT point) const;
  void ScreenToClient(LPRECT rect) const;
  void MapWindowPoints(CWnd* to, LPPOINT points, UINT count) const;
  void MapWindowPoints(CWnd* to, LPRECT rect) const;
  void CenterWindow(CWnd* alternateOwner = nullptr);
  BOOL BringWindowToTop();

  // Text
  void SetWindowText(LPCTSTR text);
  int GetWindowText(LPTSTR buffer, int size) const;
  void GetWindowText(CString& text) const;
  int GetWindowTextLength() const;
  void SetDlgItemText(int id, LPCTSTR text);
  int GetDlgItemText(int id, LPTSTR buffer, int size) const;
  int GetDlgItemText(int id, CString& text) const;
  void SetDlgItemInt(int id, UINT value, BOOL isSigned = TRUE);
  UINT GetDlgItemInt(int id, BOOL* translated = nullptr, BOOL isSigned = TRUE) const;
  void CheckDlgButton(int id, UINT check);
  UINT IsDlgButtonChecked(int id) const;
  void CheckRadioButton(int firstId, int lastId, int checkId);
  int GetCheckedRadioButton(int firstId, int lastId) const;
  LRESULT SendDlgItemMessage(int id, UINT message, WPARAM wParam = 0, LPARAM lParam = 0) const;

  // Painting
  void Invalidate(BOOL erase = TRUE);
  void InvalidateRect(LPCRECT rect, BOOL erase = TRUE);
  void ValidateRect(LPCRECT rect);
  void UpdateWindow();
  BOOL RedrawWindow(LPCRECT rect = nullptr, HRGN region = nullptr,
                    UINT flags = RDW_INVALIDATE | RDW_ERASE);
  CDC* GetDC();
  CDC* GetWindowDC();
  int ReleaseDC(CDC* dc);
  CDC* BeginPaint(LPPAINTSTRUCT paint);
  void EndPaint(LPPAINTSTRUCT paint);
  // WM_SETFONT and WM_GETFONT; a window keeps a font only when its procedure does (controls,
  // dialogs), as in Windows.
  void SetFont(CFont* font, BOOL redraw = TRUE);
  CFont* GetFont() const;
  HICON SetIcon(HICON icon, BOOL big);
  HICON GetIcon(BOOL big) const;

  // Tooltips for the child controls under the pointer, their text asked for with TTN_NEEDTEXT.
  BOOL EnableToolTips(BOOL enable = TRUE);
  // The tool at point (client coordinates) filled into info; its id, -1 for none.
  virtual INT_PTR OnToolHitTest(CPoint point, struct TOOLINFO* info) const;

  // Focus, capture, timers
  CWnd* SetFocus();
  static CWnd* GetFocus();
  CWnd* SetCapture();
  static CWnd* GetCapture();
  static CWnd* GetActiveWindow();
  CWnd* SetActiveWindow();
  static CWnd* GetForegroundWindow();
  BOOL SetForegroundWindow();
  static CWnd* GetDesktopWindow();
  // The window a dialog of parent should be owned by: parent's top-level window, or for no
  // parent the application's main window; NULL when there is none.
  static CWnd* GetSafeOwner(CWnd* parent = nullptr, HWND* topLevel = nullptr);
  static CWnd* WindowFromPoint(POINT point);
  UINT_PTR SetTimer(UINT_PTR id, UINT elapse, TIMERPROC proc);
  BOOL KillTimer(UINT_PTR id);

  // Messages
  LRESULT SendMessage(UINT message, WPARAM wParam = 0, LPARAM lParam = 0) const;
  BOOL PostMessage(UINT message, WPARAM wParam = 0, LPARAM lParam = 0) const;
  static const MSG* GetCurrentMessage();
  int MessageBox(LPCTSTR text, LPCTSTR caption = nullptr, UINT type = MB_OK);

  // Controls (wnd_control.cpp). CreateControl makes this object the wrapper of a new control:
  // the window belongs to the control, this object names it and calls it with InvokeHelper,
  // which takes the arguments as COleDispatchDriver::InvokeHelper does and throws as it throws.
  BOOL CreateControl(const GUID& clsid, LPCTSTR windowName, DWORD style, const RECT& rect,
                     CWnd* parent, UINT id);
  void InvokeHelper(LONG dispid, WORD flags, unsigned short vtRet, void* pvRet,
                    const BYTE* paramInfo, ...);
  // The control object of this window (no reference added), NULL when it is no control.
  IUnknown* GetControlUnknown() const;

  // The window's own scroll bars (scrollbar.cpp)
  BOOL SetScrollInfo(int bar, LPSCROLLINFO info, BOOL redraw = TRUE);
  BOOL GetScrollInfo(int bar, LPSCROLLINFO info, UINT mask = SIF_ALL);
  int SetScrollPos(int bar, int pos, BOOL redraw = TRUE);
  int GetScrollPos(int bar) const;
  void SetScrollRange(int bar, int minPos, int maxPos, BOOL redraw = TRUE);
  void GetScrollRange(int bar, int* minPos, int* maxPos) const;
  void ShowScrollBar(UINT bar, BOOL show = TRUE);
  void EnableScrollBarCtrl(int bar, BOOL enable = TRUE);
  int GetScrollLimit(int bar);
  virtual CScrollBar* GetScrollBarCtrl(int bar) const;

  // Dialog data
  BOOL UpdateData(BOOL saveAndValidate = TRUE);
  CMenu* GetSystemMenu(BOOL revert) const;

  // Modal loops, as CDialog::DoModal runs them.
  int RunModalLoop();
  virtual BOOL ContinueModal();
  virtual void EndModalLoop(int result);

  // Dispatch
  virtual LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam);
  virtual BOOL OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result);
  virtual LRESULT DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam);
  virtual BOOL PreTranslateMessage(MSG* msg);
  virtual BOOL PreCreateWindow(CREATESTRUCT& cs);
  virtual void PreSubclassWindow();
  virtual void PostNcDestroy();
  virtual BOOL OnCommand(WPARAM wParam, LPARAM lParam);
  virtual BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result);
  // Gives a control the chance to handle its own WM_COMMAND or WM_NOTIFY (reflection).
  virtual BOOL OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result);
  virtual void DoDataExchange(CDataExchange* dx);

  DECLARE_MESSAGE_MAP()

 protected:
  // Passes the message being handled to DefWindowProc with its original parameters.
  LRESULT Default();

  // The framework's handling of each message: Default().
  int OnCreate(LPCREATESTRUCT cs);
  void OnDestroy();
  void OnNcDestroy();
  void OnClose();
  void OnSize(UINT type, int cx, int cy);
  void OnMove(int x, int y);
  void OnPaint();
  BOOL OnEraseBkgnd(CDC* dc);
  void OnNcPaint();
  BOOL OnNcActivate(BOOL active);
  HBRUSH OnCtlColor(CDC* dc, CWnd* wnd, UINT ctlColor);
  void OnTimer(UINT_PTR id);
  void OnShowWindow(BOOL show, UINT status);
  void OnEnable(BOOL enable);
  void OnSetFocus(CWnd* oldWnd);
  void OnKillFocus(CWnd* newWnd);
  void OnCaptureChanged(CWnd* wnd);
  BOOL OnSetCursor(CWnd* wnd, UINT hitTest, UINT message);
  void OnContextMenu(CWnd* wnd, CPoint point);
  UINT OnGetDlgCode();
  void OnSysCommand(UINT id, LPARAM lParam);
  HCURSOR OnQueryDragIcon();
  BOOL OnHelpInfo(HELPINFO* info);
  void OnHScroll(UINT code, UINT pos, CScrollBar* scrollBar);
  void OnVScroll(UINT code, UINT pos, CScrollBar* scrollBar);
  void OnMouseMove(UINT flags, CPoint point);
  void OnLButtonDown(UINT flags, CPoint point);
  void OnLButtonUp(UINT flags, CPoint point);
  void OnLButtonDblClk(UINT flags, CPoint point);
  void OnRButtonDown(UINT flags, CPoint point);
  void OnRButtonUp(UINT flags, CPoint point);
  void OnRButtonDblClk(UINT flags, CPoint point);
  void OnMButtonDown(UINT flags, CPoint point);
  void OnMButtonUp(UINT flags, CPoint point);
  void OnMButtonDblClk(UINT flags, CPoint point);
  void OnNcMouseMove(UINT hitTest, CPoint point);
  void OnMouseLeave();
  BOOL OnMouseWheel(UINT flags, short delta, CPoint point);
  void OnKeyDown(UINT key, UINT repeat, UINT flags);
  void OnKeyUp(UINT key, UINT repeat, UINT flags);
  void OnChar(UINT ch, UINT repeat, UINT flags);
  void OnSysKeyDown(UINT key, UINT repeat, UINT flags);
  void OnSysKeyUp(UINT key, UINT repeat, UINT flags);

  // Set while RunModalLoop runs; EndModalLoop clears it.
  bool m_modalRunning = false;
  int m_modalResult = -1;

 private:
  friend struct WndAccess;
};

// The window's procedure when a CWnd is attached: calls CWnd::WindowProc.
VEX_EXPORT LRESULT AfxWndProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
// Walks from the message's window up to its top-level window, offering the message to each
// permanent CWnd's PreTranslateMessage; TRUE when one took it.
VEX_EXPORT BOOL AfxPreTranslateMessage(MSG* msg);
// Registers a window class for CWnd::Create and returns its name (one name per combination).
VEX_EXPORT LPCTSTR AfxRegisterWndClass(UINT classStyle, HCURSOR cursor = nullptr,
                                       HBRUSH background = nullptr, HICON icon = nullptr);
