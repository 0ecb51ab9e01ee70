// CToolTipCtrl: the common control "tooltips_class32". Tools are windows or rectangles of a
// window; mouse messages relayed to the control (RelayEvent, or TTF_SUBCLASS tools, or a
// window's EnableToolTips) start the initial delay on the window timers, then the tip shows
// its text, asking the tool's window with TTN_NEEDTEXT for LPSTR_TEXTCALLBACK.
#pragma once

#include "platform/ui/control_defs.h"
#include "platform/ui/wnd.h"

#define TTM_GETDELAYTIME (WM_USER + 21)
#define TTF_NOTBUTTON 0x0200

class VEX_EXPORT CToolTipCtrl : public CWnd {
 public:
  BOOL Create(CWnd* parent, DWORD style = 0);

  // Without a rectangle and id the tool is the window itself (TTF_IDISHWND); otherwise the
  // rectangle of wnd's client area, known by id.
  BOOL AddTool(CWnd* wnd, LPCTSTR text = LPSTR_TEXTCALLBACK, LPCRECT rectTool = nullptr,
               UINT_PTR idTool = 0);
  BOOL AddTool(CWnd* wnd, UINT idText, LPCRECT rectTool = nullptr, UINT_PTR idTool = 0);
  void DelTool(CWnd* wnd, UINT_PTR idTool = 0);
  void UpdateTipText(LPCTSTR text, CWnd* wnd, UINT_PTR idTool = 0);
  void UpdateTipText(UINT idText, CWnd* wnd, UINT_PTR idTool = 0);
  void GetText(CString& text, CWnd* wnd, UINT_PTR idTool = 0) const;
  void SetToolRect(CWnd* wnd, UINT_PTR idTool, LPCRECT rect);
  void RelayEvent(LPMSG msg);
  void Activate(BOOL activate);
  void SetDelayTime(UINT delay);
  void SetDelayTime(DWORD duration, int time);
  int GetDelayTime(DWORD duration) const;
  int SetMaxTipWidth(int width);
  int GetToolCount() const;
  void Pop();

 private:
  void FillInToolInfo(TOOLINFO& info, CWnd* wnd, UINT_PTR idTool) const;
};
