// Message maps written the way MFC code writes them: DECLARE_MESSAGE_MAP in the class,
// BEGIN_MESSAGE_MAP ... END_MESSAGE_MAP in the source, one ON_... entry per handled message,
// each calling its handler with the arguments MFC unpacks for it.
//
// An entry is a match (message, notification code, id range) and a small function that
// unpacks the parameters and calls the member; the map links to its base class's map, and
// dispatch walks from the most derived map to CCmdTarget's.
#pragma once

#include "platform/ui/winuser.h"

// Marks message handlers in class declarations, as MFC code does.
#define afx_msg

class CCmdTarget;
class CWnd;
class CDC;
class CScrollBar;

namespace vex::ui {

enum class EntryKind {
  End,
  Message,         // a window message
  Registered,      // a message number held in a variable (RegisterWindowMessage)
  Command,         // WM_COMMAND with a notification code and a control or command id range
  Notify,          // WM_NOTIFY with a code and an id range
  ReflectCommand,  // WM_COMMAND of this control, handled by the control itself
  ReflectNotify,   // WM_NOTIFY of this control, handled by the control itself
  OleVerb,         // a verb of a control: message is the name's string id, code a standard verb
};

// For Message entries: (message, wParam, lParam). For Command entries message is the id and
// wParam the code; for Notify entries message is the id and lParam the NMHDR.
using MessageThunk = BOOL (*)(CCmdTarget* target, UINT message, WPARAM wParam, LPARAM lParam,
                              LRESULT* result);

struct MessageMapEntry {
  EntryKind kind;
  UINT message;
  UINT code;
  UINT firstId;
  UINT lastId;
  const UINT* registered;
  MessageThunk thunk;
};

struct MessageMap {
  const MessageMap* (*base)();
  const MessageMapEntry* entries;
};

// The device context wrapper of a paint or erase message, from the drawing device.
VEX_EXPORT CDC* DcFromHandle(HDC hdc);
// The CWnd of a window, a temporary one when the window has none (CWnd::FromHandle).
VEX_EXPORT CWnd* WndFromHandle(HWND hwnd);

}  // namespace vex::ui

#define DECLARE_MESSAGE_MAP()                                         \
 protected:                                                           \
  static const ::vex::ui::MessageMap* GetThisMessageMap();            \
  virtual const ::vex::ui::MessageMap* GetMessageMap() const;

#define BEGIN_MESSAGE_MAP(theClass, baseClass)                        \
  const ::vex::ui::MessageMap* theClass::GetMessageMap() const {      \
    return GetThisMessageMap();                                       \
  }                                                                   \
  const ::vex::ui::MessageMap* theClass::GetThisMessageMap() {        \
    using ThisClass = theClass;                                       \
    using TheBaseClass = baseClass;                                   \
    static const ::vex::ui::MessageMapEntry entries[] = {

#define END_MESSAGE_MAP()                                                              \
  {::vex::ui::EntryKind::End, 0, 0, 0, 0, nullptr, nullptr}                            \
  }                                                                                    \
  ;                                                                                    \
  static const ::vex::ui::MessageMap map = {&TheBaseClass::GetThisMessageMap, entries}; \
  return &map;                                                                         \
  }

// The thunk body sees self (ThisClass*), wParam, lParam and result (LRESULT*).
#define VEX_MAP_ENTRY(kind, message, code, first, last, registered, body)                    \
  {::vex::ui::EntryKind::kind, static_cast<UINT>(message), static_cast<UINT>(code),          \
   static_cast<UINT>(first), static_cast<UINT>(last), registered,                            \
   [](CCmdTarget* target, UINT id, WPARAM wParam, LPARAM lParam, LRESULT* result) -> BOOL { \
     ThisClass* self = static_cast<ThisClass*>(target);                                      \
     (void)self;                                                                             \
     (void)id;                                                                               \
     (void)wParam;                                                                           \
     (void)lParam;                                                                           \
     (void)result;                                                                           \
     body;                                                                                   \
     return TRUE;                                                                            \
   }},

#define VEX_ON_MSG(message, body) VEX_MAP_ENTRY(Message, message, 0, 0, 0, nullptr, body)
#define VEX_POINT_LPARAM CPoint(GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam))
#define VEX_MOUSE_ENTRY(message, handler) \
  VEX_ON_MSG(message, self->handler(static_cast<UINT>(wParam), VEX_POINT_LPARAM))
#define VEX_KEY_ENTRY(message, handler)                                                   \
  VEX_ON_MSG(message, self->handler(static_cast<UINT>(wParam), LOWORD(lParam), HIWORD(lParam)))
#define VEX_HWND_PARAM(p) (::vex::ui::WndFromHandle(reinterpret_cast<HWND>(p)))

// Window messages
#define ON_WM_CREATE() \
  VEX_ON_MSG(WM_CREATE, *result = self->OnCreate(reinterpret_cast<LPCREATESTRUCT>(lParam)))
#define ON_WM_DESTROY() VEX_ON_MSG(WM_DESTROY, self->OnDestroy())
#define ON_WM_NCDESTROY() VEX_ON_MSG(WM_NCDESTROY, self->OnNcDestroy())
#define ON_WM_CLOSE() VEX_ON_MSG(WM_CLOSE, self->OnClose())
#define ON_WM_SIZE()                                                              \
  VEX_ON_MSG(WM_SIZE, self->OnSize(static_cast<UINT>(wParam), GET_X_LPARAM(lParam), \
                                   GET_Y_LPARAM(lParam)))
#define ON_WM_MOVE() VEX_ON_MSG(WM_MOVE, self->OnMove(GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)))
#define ON_WM_PAINT() VEX_ON_MSG(WM_PAINT, self->OnPaint())
#define ON_WM_ERASEBKGND()                    \
  VEX_ON_MSG(WM_ERASEBKGND, *result = self->OnEraseBkgnd( \
                                ::vex::ui::DcFromHandle(reinterpret_cast<HDC>(wParam))))
#define ON_WM_NCPAINT() VEX_ON_MSG(WM_NCPAINT, self->OnNcPaint())
#define ON_WM_NCACTIVATE() \
  VEX_ON_MSG(WM_NCACTIVATE, *result = self->OnNcActivate(static_cast<BOOL>(wParam)))
// Every WM_CTLCOLOR... message, with its kind (CTLCOLOR_STATIC, ...) as the third argument.
#define VEX_CTLCOLOR_ENTRY(message)                                                           \
  VEX_ON_MSG(message, *result = reinterpret_cast<LRESULT>(self->OnCtlColor(                   \
                          ::vex::ui::DcFromHandle(reinterpret_cast<HDC>(wParam)),            \
                          VEX_HWND_PARAM(lParam), (message) - WM_CTLCOLORMSGBOX)))
#define ON_WM_CTLCOLOR()                                                                        \
  VEX_CTLCOLOR_ENTRY(WM_CTLCOLORMSGBOX) VEX_CTLCOLOR_ENTRY(WM_CTLCOLOREDIT)                     \
  VEX_CTLCOLOR_ENTRY(WM_CTLCOLORLISTBOX) VEX_CTLCOLOR_ENTRY(WM_CTLCOLORBTN)                     \
  VEX_CTLCOLOR_ENTRY(WM_CTLCOLORDLG) VEX_CTLCOLOR_ENTRY(WM_CTLCOLORSCROLLBAR)                   \
  VEX_CTLCOLOR_ENTRY(WM_CTLCOLORSTATIC)
#define ON_WM_TIMER() VEX_ON_MSG(WM_TIMER, self->OnTimer(static_cast<UINT_PTR>(wParam)))
#define ON_WM_SHOWWINDOW() \
  VEX_ON_MSG(WM_SHOWWINDOW, self->OnShowWindow(static_cast<BOOL>(wParam), static_cast<UINT>(lParam)))
#define ON_WM_ENABLE() VEX_ON_MSG(WM_ENABLE, self->OnEnable(static_cast<BOOL>(wParam)))
#define ON_WM_SETFOCUS() VEX_ON_MSG(WM_SETFOCUS, self->OnSetFocus(VEX_HWND_PARAM(wParam)))
#define ON_WM_KILLFOCUS() VEX_ON_MSG(WM_KILLFOCUS, self->OnKillFocus(VEX_HWND_PARAM(wParam)))
#define ON_WM_CAPTURECHANGED() \
  VEX_ON_MSG(WM_CAPTURECHANGED, self->OnCaptureChanged(VEX_HWND_PARAM(lParam)))
#define ON_WM_SETCURSOR()                                                                   \
  VEX_ON_MSG(WM_SETCURSOR, *result = self->OnSetCursor(VEX_HWND_PARAM(wParam), LOWORD(lParam), \
                                                      HIWORD(lParam)))
#define ON_WM_CONTEXTMENU() \
  VEX_ON_MSG(WM_CONTEXTMENU, self->OnContextMenu(VEX_HWND_PARAM(wParam), VEX_POINT_LPARAM))
#define ON_WM_GETDLGCODE() VEX_ON_MSG(WM_GETDLGCODE, *result = self->OnGetDlgCode())
#define ON_WM_SYSCOMMAND() \
  VEX_ON_MSG(WM_SYSCOMMAND, self->OnSysCommand(static_cast<UINT>(wParam), lParam))
#define ON_WM_HELPINFO() \
  VEX_ON_MSG(WM_HELP, *result = self->OnHelpInfo(reinterpret_cast<HELPINFO*>(lParam)))
#define ON_WM_QUERYDRAGICON() \
  VEX_ON_MSG(WM_QUERYDRAGICON, *result = reinterpret_cast<LRESULT>(self->OnQueryDragIcon()))
// The scroll bar control's object: its own CScrollBar, or the CScrollBar that stands in for it.
#define VEX_SCROLL_ENTRY(message, handler)                                           \
  VEX_ON_MSG(message, self->handler(LOWORD(wParam),                                  \
                                    static_cast<UINT>(static_cast<short>(HIWORD(wParam))), \
                                    reinterpret_cast<CScrollBar*>(VEX_HWND_PARAM(lParam))))
#define ON_WM_HSCROLL() VEX_SCROLL_ENTRY(WM_HSCROLL, OnHScroll)
#define ON_WM_VSCROLL() VEX_SCROLL_ENTRY(WM_VSCROLL, OnVScroll)

// Mouse and keyboard
#define ON_WM_MOUSEMOVE() VEX_MOUSE_ENTRY(WM_MOUSEMOVE, OnMouseMove)
#define ON_WM_LBUTTONDOWN() VEX_MOUSE_ENTRY(WM_LBUTTONDOWN, OnLButtonDown)
#define ON_WM_LBUTTONUP() VEX_MOUSE_ENTRY(WM_LBUTTONUP, OnLButtonUp)
#define ON_WM_LBUTTONDBLCLK() VEX_MOUSE_ENTRY(WM_LBUTTONDBLCLK, OnLButtonDblClk)
#define ON_WM_RBUTTONDOWN() VEX_MOUSE_ENTRY(WM_RBUTTONDOWN, OnRButtonDown)
#define ON_WM_RBUTTONUP() VEX_MOUSE_ENTRY(WM_RBUTTONUP, OnRButtonUp)
#define ON_WM_RBUTTONDBLCLK() VEX_MOUSE_ENTRY(WM_RBUTTONDBLCLK, OnRButtonDblClk)
#define ON_WM_MBUTTONDOWN() VEX_MOUSE_ENTRY(WM_MBUTTONDOWN, OnMButtonDown)
#define ON_WM_MBUTTONUP() VEX_MOUSE_ENTRY(WM_MBUTTONUP, OnMButtonUp)
#define ON_WM_MBUTTONDBLCLK() VEX_MOUSE_ENTRY(WM_MBUTTONDBLCLK, OnMButtonDblClk)
#define ON_WM_NCMOUSEMOVE() VEX_MOUSE_ENTRY(WM_NCMOUSEMOVE, OnNcMouseMove)
#define ON_WM_MOUSELEAVE() VEX_ON_MSG(WM_MOUSELEAVE, self->OnMouseLeave())
#define ON_WM_MOUSEWHEEL()                                                                   \
  VEX_ON_MSG(WM_MOUSEWHEEL, *result = self->OnMouseWheel(GET_KEYSTATE_WPARAM(wParam),        \
                                                         GET_WHEEL_DELTA_WPARAM(wParam), \
                                                         VEX_POINT_LPARAM))
#define ON_WM_KEYDOWN() VEX_KEY_ENTRY(WM_KEYDOWN, OnKeyDown)
#define ON_WM_KEYUP() VEX_KEY_ENTRY(WM_KEYUP, OnKeyUp)
#define ON_WM_CHAR() VEX_KEY_ENTRY(WM_CHAR, OnChar)
#define ON_WM_SYSKEYDOWN() VEX_KEY_ENTRY(WM_SYSKEYDOWN, OnSysKeyDown)
#define ON_WM_SYSKEYUP() VEX_KEY_ENTRY(WM_SYSKEYUP, OnSysKeyUp)

// Any message: LRESULT handler(WPARAM, LPARAM)
#define ON_MESSAGE(message, handler) VEX_ON_MSG(message, *result = self->handler(wParam, lParam))
#define ON_REGISTERED_MESSAGE(variable, handler)                               \
  VEX_MAP_ENTRY(Registered, 0, 0, 0, 0, &variable, *result = self->handler(wParam, lParam))

// Commands and control notifications
#define ON_COMMAND(id, handler) VEX_MAP_ENTRY(Command, 0, 0, id, id, nullptr, self->handler())
#define ON_COMMAND_RANGE(first, last, handler) \
  VEX_MAP_ENTRY(Command, 0, 0, first, last, nullptr, self->handler(id))
#define ON_CONTROL(code, id, handler) VEX_MAP_ENTRY(Command, 0, code, id, id, nullptr, self->handler())
#define ON_CONTROL_RANGE(code, first, last, handler) \
  VEX_MAP_ENTRY(Command, 0, code, first, last, nullptr, self->handler(id))
#define ON_BN_CLICKED(id, handler) ON_CONTROL(BN_CLICKED, id, handler)
#define ON_BN_DOUBLECLICKED(id, handler) ON_CONTROL(BN_DOUBLECLICKED, id, handler)
#define ON_BN_SETFOCUS(id, handler) ON_CONTROL(BN_SETFOCUS, id, handler)
#define ON_BN_KILLFOCUS(id, handler) ON_CONTROL(BN_KILLFOCUS, id, handler)
#define ON_CBN_SELCHANGE(id, handler) ON_CONTROL(CBN_SELCHANGE, id, handler)
#define ON_CBN_DBLCLK(id, handler) ON_CONTROL(CBN_DBLCLK, id, handler)
#define ON_CBN_SETFOCUS(id, handler) ON_CONTROL(CBN_SETFOCUS, id, handler)
#define ON_CBN_KILLFOCUS(id, handler) ON_CONTROL(CBN_KILLFOCUS, id, handler)
#define ON_CBN_EDITCHANGE(id, handler) ON_CONTROL(CBN_EDITCHANGE, id, handler)
#define ON_CBN_DROPDOWN(id, handler) ON_CONTROL(CBN_DROPDOWN, id, handler)
#define ON_CBN_CLOSEUP(id, handler) ON_CONTROL(CBN_CLOSEUP, id, handler)
#define ON_CBN_SELENDOK(id, handler) ON_CONTROL(CBN_SELENDOK, id, handler)
#define ON_LBN_SELCHANGE(id, handler) ON_CONTROL(LBN_SELCHANGE, id, handler)
#define ON_LBN_DBLCLK(id, handler) ON_CONTROL(LBN_DBLCLK, id, handler)
#define ON_EN_CHANGE(id, handler) ON_CONTROL(EN_CHANGE, id, handler)
#define ON_EN_UPDATE(id, handler) ON_CONTROL(EN_UPDATE, id, handler)
#define ON_EN_SETFOCUS(id, handler) ON_CONTROL(EN_SETFOCUS, id, handler)
#define ON_EN_KILLFOCUS(id, handler) ON_CONTROL(EN_KILLFOCUS, id, handler)
#define ON_STN_CLICKED(id, handler) ON_CONTROL(STN_CLICKED, id, handler)
#define ON_STN_DBLCLK(id, handler) ON_CONTROL(STN_DBLCLK, id, handler)

// void handler(NMHDR*, LRESULT*); the range form gets the id first.
#define ON_NOTIFY(code, id, handler)                                                  \
  VEX_MAP_ENTRY(Notify, 0, code, id, id, nullptr,                                    \
                self->handler(reinterpret_cast<NMHDR*>(lParam), result))
#define ON_NOTIFY_RANGE(code, first, last, handler)                                   \
  VEX_MAP_ENTRY(Notify, 0, code, first, last, nullptr,                               \
                self->handler(id, reinterpret_cast<NMHDR*>(lParam), result))

// BOOL handler(UINT id, NMHDR*, LRESULT*): FALSE lets others handle the notification too.
#define ON_NOTIFY_EX(code, id, handler)                                                          \
  VEX_MAP_ENTRY(Notify, 0, code, id, id, nullptr,                                               \
                return self->handler(id, reinterpret_cast<NMHDR*>(lParam), result))
#define ON_NOTIFY_EX_RANGE(code, first, last, handler)                                           \
  VEX_MAP_ENTRY(Notify, 0, code, first, last, nullptr,                                          \
                return self->handler(id, reinterpret_cast<NMHDR*>(lParam), result))

// A control handling its own notifications before its parent sees them.
#define ON_CONTROL_REFLECT(code, handler) \
  VEX_MAP_ENTRY(ReflectCommand, 0, code, 0, 0, nullptr, self->handler())
#define ON_NOTIFY_REFLECT(code, handler)                     \
  VEX_MAP_ENTRY(ReflectNotify, 0, code, 0, 0, nullptr,      \
                self->handler(reinterpret_cast<NMHDR*>(lParam), result))
