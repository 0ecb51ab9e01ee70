// CCmdTarget and CWnd: message dispatch through the message maps, creation, destruction and
// the thin wrappers over the window functions.
#include "platform/ui/wnd.h"

#include <algorithm>
#include <cstdio>
#include <list>

#include "platform/ui/ddx.h"
#include "platform/ui/menu.h"
#include "platform/ui/presenter.h"
#include "platform/ui/scrollbar.h"
#include "platform/ui/window_table.h"

using vex::ui::EntryKind;
using vex::ui::MessageMap;
using vex::ui::MessageMapEntry;

namespace {

// The message CWnd::WindowProc is handling, for Default().
MSG& CurrentMessage() {
  // One slot per thread. WindowProc saves it, sets it and restores it around each handler. A
  // message sent from inside a handler therefore sees its own values, and a Default called after
  // that nested send still replays the outer message.
  thread_local MSG current{};
  return current;
}

// Searches the most derived map first, then each base map through its base function, and returns
// the first entry of the given kind that matches. A derived class's entry therefore shadows a base
// class's entry for the same message. Message entries compare the message and Registered entries
// compare the variable they point to. Command and Notify entries compare the code and an inclusive
// id range, so firstId 100 and lastId 105 match id 103. Reflect entries compare only the code, and
// OleVerb entries never match.
const MessageMapEntry* FindEntry(const MessageMap* map, EntryKind kind, UINT message, UINT code,
                                 UINT id) {
  // The chain ends at a map whose base is null, as CCmdTarget's is. Each entries array must end
  // with an End entry, or the inner loop runs past it.
  for (; map != nullptr; map = map->base != nullptr ? map->base() : nullptr) {
    for (const MessageMapEntry* entry = map->entries; entry->kind != EntryKind::End; ++entry) {
      if (entry->kind != kind) continue;
      switch (kind) {
        case EntryKind::Message:
          if (entry->message == message) return entry;
          break;
        case EntryKind::Registered:
          // The registered number is read through the pointer at each lookup, so an entry sees a
          // value that was stored after the map was built.
          if (entry->registered != nullptr && *entry->registered == message) return entry;
          break;
        case EntryKind::Command:
        case EntryKind::Notify:
          if (entry->code == code && id >= entry->firstId && id <= entry->lastId) return entry;
          break;
        case EntryKind::ReflectCommand:
        case EntryKind::ReflectNotify:
          if (entry->code == code) return entry;
          break;
        case EntryKind::OleVerb:
        case EntryKind::End:
          break;
      }
    }
  }
  return nullptr;
}

}  // namespace

namespace vex::ui {

// Gives vex::ui code the same object CWnd::FromHandle gives. That may be a temporary object owned
// by the window's record.
CWnd* WndFromHandle(HWND hwnd) {
  return CWnd::FromHandle(hwnd);
}

}  // namespace vex::ui

// Code asks a window object whether it is of a control's class (IsKindOf) as MFC code does.
IMPLEMENT_DYNAMIC(CWnd, CObject)

// CCmdTarget

const MessageMap* CCmdTarget::GetThisMessageMap() {
  // The sentinel alone, with a null base: every map chain ends here.
  static const MessageMapEntry entries[] = {{EntryKind::End, 0, 0, 0, 0, nullptr, nullptr}};
  static const MessageMap map = {nullptr, entries};
  return &map;
}

const MessageMap* CCmdTarget::GetMessageMap() const {
  return GetThisMessageMap();
}

// A non-null notify selects Notify entries and a null one selects Command entries, so a WM_NOTIFY
// never reaches an ON_COMMAND-style entry.
BOOL CCmdTarget::OnCmdMsg(UINT id, int code, NMHDR* notify, LRESULT* result) {
  return DispatchCommand(notify != nullptr ? EntryKind::Notify : EntryKind::Command, id, code,
                         notify, result);
}

// Passes message 0 because command kinds match on code and id only. The thunk gets the id in the
// message slot, the code as wParam and the NMHDR pointer as lParam. A caller that wants no result
// still gets a valid place for the thunk to write to.
BOOL CCmdTarget::DispatchCommand(EntryKind kind, UINT id, int code, NMHDR* notify,
                                 LRESULT* result) {
  const MessageMapEntry* entry =
      FindEntry(GetMessageMap(), kind, 0, static_cast<UINT>(code), id);
  if (entry == nullptr) return FALSE;
  LRESULT ignored = 0;
  return entry->thunk(this, id, static_cast<WPARAM>(code), reinterpret_cast<LPARAM>(notify),
                      result != nullptr ? result : &ignored);
}

// CWnd

BEGIN_MESSAGE_MAP(CWnd, CCmdTarget)
  ON_WM_NCDESTROY()
END_MESSAGE_MAP()

CWnd::~CWnd() {
  // Destroys the window only when this object is its permanent one. Detached objects and temporary
  // objects leave the window alive.
  vex::ui::WindowRecord* window = vex::ui::Find(m_hWnd);
  if (window != nullptr && window->permanent == this) ::DestroyWindow(m_hWnd);
}

// Returns the attached object when there is one. Otherwise it makes a temporary object once and
// keeps it in the record, so the object lives until RemoveWindow drops the record. A null or dead
// handle gives null. Callers must not keep the pointer past the window's destruction.
CWnd* CWnd::FromHandle(HWND hwnd) {
  vex::ui::WindowRecord* window = vex::ui::Find(hwnd);
  if (window == nullptr) return nullptr;
  if (window->permanent != nullptr) return window->permanent;
  if (!window->temporary) {
    // A scroll bar control's stand-in object is a CScrollBar, so the scroll handlers' pointer
    // to it is one.
    const bool scrollBar = window->windowClass != nullptr &&
                           window->windowClass->name.CompareNoCase("SCROLLBAR") == 0;
    window->temporary = scrollBar ? std::make_unique<CScrollBar>() : std::make_unique<CWnd>();
    // The handle is set directly, not through Attach, so permanent stays null. FromHandlePermanent
    // and AfxWndProc still see the window as having no object, and message maps never run for a
    // temporary object.
    window->temporary->m_hWnd = hwnd;
  }
  return window->temporary.get();
}

// Never creates anything: null for a dead handle or for a window without an attached object.
CWnd* CWnd::FromHandlePermanent(HWND hwnd) {
  const vex::ui::WindowRecord* window = vex::ui::Find(hwnd);
  return window != nullptr ? window->permanent : nullptr;
}

// Fails when the handle is dead (Lookup sets ERROR_INVALID_WINDOW_HANDLE), when this object
// already holds a window, or when the window already has a permanent object. Each window and each
// object is linked at most once.
BOOL CWnd::Attach(HWND hwnd) {
  vex::ui::WindowRecord* window = vex::ui::Lookup(hwnd);
  if (window == nullptr || m_hWnd != nullptr || window->permanent != nullptr) return FALSE;
  vex::ui::AttachObject(*window, this);
  return TRUE;
}

// Clears the record's link only if it points at this object, so a window since attached to another
// object keeps that one. Returns the old handle, null when there was none; the window itself
// survives.
HWND CWnd::Detach() {
  const HWND hwnd = m_hWnd;
  vex::ui::WindowRecord* window = vex::ui::Find(hwnd);
  if (window != nullptr && window->permanent == this) window->permanent = nullptr;
  m_hWnd = nullptr;
  return hwnd;
}

// A control first goes through the wrapper path. Only the plain Attach path calls
// PreSubclassWindow.
BOOL CWnd::SubclassWindow(HWND hwnd) {
  if (vex::ui::AttachControlWrapper(*this, hwnd)) return TRUE;
  if (!Attach(hwnd)) return FALSE;
  PreSubclassWindow();
  return TRUE;
}

// A null parent or an id with no child gives FALSE.
BOOL CWnd::SubclassDlgItem(UINT id, CWnd* parent) {
  if (parent == nullptr) return FALSE;
  HWND control = ::GetDlgItem(parent->m_hWnd, static_cast<int>(id));
  return control != nullptr && SubclassWindow(control);
}

// Only breaks the link; nothing about the window's procedure is changed here.
HWND CWnd::UnsubclassWindow() {
  return Detach();
}

// WS_CHILD is always added, the extended style is 0 and the last argument is ignored.
BOOL CWnd::Create(LPCTSTR className, LPCTSTR windowName, DWORD style, const RECT& rect,
                  CWnd* parent, UINT id, void*) {
  return CreateEx(0, className, windowName, style | WS_CHILD, rect, parent, id);
}

BOOL CWnd::CreateEx(DWORD exStyle, LPCTSTR className, LPCTSTR windowName, DWORD style,
                    const RECT& rect, CWnd* parent, UINT id, LPVOID param) {
  // A child is WS_CHILD without WS_POPUP. With both bits set, the id is dropped and null goes in
  // the menu slot. A child's id travels in the HMENU argument. The rectangle {10,20,110,70}
  // becomes x 10, y 20, width 100, height 50.
  const bool child = (style & (WS_CHILD | WS_POPUP)) == WS_CHILD;
  HMENU menuOrId = child ? reinterpret_cast<HMENU>(static_cast<UINT_PTR>(id)) : nullptr;
  return CreateEx(exStyle, className, windowName, style, rect.left, rect.top,
                  rect.right - rect.left, rect.bottom - rect.top,
                  parent != nullptr ? parent->m_hWnd : nullptr, menuOrId, param);
}

BOOL CWnd::CreateEx(DWORD exStyle, LPCTSTR className, LPCTSTR windowName, DWORD style, int x,
                    int y, int width, int height, HWND parent, HMENU menuOrId, LPVOID param) {
  // The fields are given in CREATESTRUCT's member order, from lpCreateParams to dwExStyle, and
  // hInstance is left null.
  CREATESTRUCT cs{param, nullptr, menuOrId, parent, height, width, y, x,
                  static_cast<LONG>(style), windowName, className, exStyle};
  // When PreCreateWindow refuses, PostNcDestroy still runs, so an object that frees itself there
  // is freed even though no window was made.
  if (!PreCreateWindow(cs)) {
    PostNcDestroy();
    return FALSE;
  }
  // CreateWindowEx attaches the pending object before the window's first message. The slot is
  // cleared after the call, whether or not creation succeeded, so a later CreateWindowEx does not
  // pick up this object.
  vex::ui::PendingAttach() = this;
  const HWND hwnd = ::CreateWindowEx(cs.dwExStyle, cs.lpszClass, cs.lpszName,
                                     static_cast<DWORD>(cs.style), cs.x, cs.y, cs.cx, cs.cy,
                                     cs.hwndParent, cs.hMenu, cs.hInstance, cs.lpCreateParams);
  vex::ui::PendingAttach() = nullptr;
  return hwnd != nullptr;
}

BOOL CWnd::PreCreateWindow(CREATESTRUCT& cs) {
  // Same style and cursor give the same registered class name, so the default class is registered
  // once and its procedure is DefWindowProc.
  if (cs.lpszClass == nullptr)
    cs.lpszClass = AfxRegisterWndClass(CS_DBLCLKS, ::LoadCursor(nullptr, IDC_ARROW));
  return TRUE;
}

BOOL CWnd::DestroyWindow() {
  // FALSE without a window; otherwise the API's own result.
  if (m_hWnd == nullptr) return FALSE;
  return ::DestroyWindow(m_hWnd);
}

void CWnd::PreSubclassWindow() {}

void CWnd::PostNcDestroy() {}

// Dispatch

LRESULT CWnd::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  // Keeps the previous message to restore at the end. The restore goes through the thread's slot,
  // not through this object, so it still works if the handler deleted the object.
  MSG& current = CurrentMessage();
  const MSG saved = current;
  current = MSG{m_hWnd, message, wParam, lParam, 0, {0, 0}};
  LRESULT result = 0;
  // A handler may destroy and delete this object; nothing here touches it after the handler.
  if (!OnWndMsg(message, wParam, lParam, &result)) result = DefWindowProc(message, wParam, lParam);
  CurrentMessage() = saved;
  return result;
}

// The routing order is: WM_COMMAND to OnCommand, WM_NOTIFY to OnNotify, then message entries, then
// registered entries, then WM_DRAWITEM reflection. FALSE makes WindowProc hand the message to
// DefWindowProc. The result is set to 0 before the thunk, so a handler that leaves it untouched
// answers 0.
BOOL CWnd::OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) {
  LRESULT local = 0;
  if (result == nullptr) result = &local;
  if (message == WM_COMMAND) {
    // An unhandled command returns FALSE, so the class procedure still receives the WM_COMMAND.
    if (!OnCommand(wParam, lParam)) return FALSE;
    *result = 0;
    return TRUE;
  }
  if (message == WM_NOTIFY) return OnNotify(wParam, lParam, result);
  const MessageMap* map = GetMessageMap();
  const MessageMapEntry* entry = FindEntry(map, EntryKind::Message, message, 0, 0);
  if (entry == nullptr) entry = FindEntry(map, EntryKind::Registered, message, 0, 0);
  // Only a permanent object of another window is asked. CWnd's own OnChildNotify answers FALSE for
  // WM_DRAWITEM.
  if (entry == nullptr && message == WM_DRAWITEM && lParam != 0) {
    // Unhandled, the item's drawing goes back to the control, as MFC reflects it.
    CWnd* child =
        FromHandlePermanent(reinterpret_cast<const DRAWITEMSTRUCT*>(lParam)->hwndItem);
    return child != nullptr && child != this &&
           child->OnChildNotify(message, wParam, lParam, result);
  }
  if (entry == nullptr) return FALSE;
  *result = 0;
  return entry->thunk(this, message, wParam, lParam, result);
}

BOOL CWnd::OnCommand(WPARAM wParam, LPARAM lParam) {
  // wParam 0x00010064 gives id 100 and code 1.
  const UINT id = LOWORD(wParam);
  int code = HIWORD(wParam);
  const HWND control = reinterpret_cast<HWND>(lParam);
  // A control's notification is offered first to the control's own object for reflection. If that
  // object takes it, the parent's map is not searched.
  if (control != nullptr) {
    CWnd* child = FromHandlePermanent(control);
    LRESULT ignored = 0;
    if (child != nullptr && child != this &&
        child->OnChildNotify(WM_COMMAND, wParam, lParam, &ignored))
      return TRUE;
  } else {
    // An accelerator's HIWORD of 1 becomes 0 here, so it reaches the same ON_COMMAND entry as the
    // menu item with that id.
    code = 0;  // menus and accelerators are commands alike
  }
  return OnCmdMsg(id, code, nullptr, nullptr);
}

BOOL CWnd::OnNotify(WPARAM, LPARAM lParam, LRESULT* result) {
  NMHDR* notify = reinterpret_cast<NMHDR*>(lParam);
  // A null NMHDR gives FALSE, so the class procedure gets the message.
  if (notify == nullptr) return FALSE;
  CWnd* child = FromHandlePermanent(notify->hwndFrom);
  if (child != nullptr && child != this &&
      child->OnChildNotify(WM_NOTIFY, notify->idFrom, lParam, result))
    return TRUE;
  // The id is the sender's control id, as MFC takes it: a tooltip's notifications carry the
  // tool in idFrom but come from a window with id 0.
  const bool fromWindow = notify->hwndFrom != m_hWnd && ::IsWindow(notify->hwndFrom);
  const UINT id = fromWindow ? static_cast<UINT>(::GetDlgCtrlID(notify->hwndFrom))
                             : static_cast<UINT>(notify->idFrom);
  return OnCmdMsg(id, static_cast<int>(notify->code), notify, result);
}

// Runs on the child's object and looks up reflect entries in the child's map by notification code
// alone. The thunk gets the control id in the message slot. For WM_NOTIFY, lParam must point at an
// NMHDR. Any other message gives FALSE.
BOOL CWnd::OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) {
  LRESULT ignored = 0;
  if (result == nullptr) result = &ignored;
  if (message == WM_COMMAND) {
    const MessageMapEntry* entry =
        FindEntry(GetMessageMap(), EntryKind::ReflectCommand, 0, HIWORD(wParam), 0);
    return entry != nullptr && entry->thunk(this, LOWORD(wParam), wParam, lParam, result);
  }
  if (message == WM_NOTIFY) {
    const NMHDR* notify = reinterpret_cast<const NMHDR*>(lParam);
    const MessageMapEntry* entry =
        FindEntry(GetMessageMap(), EntryKind::ReflectNotify, 0, notify->code, 0);
    return entry != nullptr &&
           entry->thunk(this, static_cast<UINT>(notify->idFrom), wParam, lParam, result);
  }
  return FALSE;
}

// Calls the procedure kept in the record, which is the class procedure under an attached object.
// After the record is gone, for example when a handler destroyed the window, it answers 0.
LRESULT CWnd::DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  const vex::ui::WindowRecord* window = vex::ui::Find(m_hWnd);
  if (window == nullptr) return 0;
  return ::CallWindowProc(window->proc, m_hWnd, message, wParam, lParam);
}

LRESULT CWnd::Default() {
  // Copies the message before the call. Default replays the original wParam and lParam, not any
  // values a handler cracked or changed.
  const MSG current = CurrentMessage();
  return DefWindowProc(current.message, current.wParam, current.lParam);
}

const MSG* CWnd::GetCurrentMessage() {
  // The pointer is to the thread's slot, whose contents change as each message is handled; copy it
  // to keep it.
  return &CurrentMessage();
}

BOOL CWnd::PreTranslateMessage(MSG*) {
  // FALSE lets AfxPreTranslateMessage go on to the parent.
  return FALSE;
}

void CWnd::DoDataExchange(CDataExchange*) {}

BOOL CWnd::UpdateData(BOOL saveAndValidate) {
  // Only a CUserException, as DDX and DDV validation throw, becomes FALSE. Any other exception
  // leaves UpdateData.
  CDataExchange dx(this, saveAndValidate);
  try {
    DoDataExchange(&dx);
  } catch (const CUserException&) {
    return FALSE;
  }
  return TRUE;
}

// Modal loops

int CWnd::RunModalLoop() {
  // Runs only while m_modalRunning is true; this function never sets it. A handler that calls
  // EndModalLoop stops the loop after its message. Each message goes through
  // AfxPreTranslateMessage before TranslateMessage and DispatchMessage.
  while (ContinueModal()) {
    MSG msg;
    if (::PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE)) {
      if (msg.message == WM_QUIT) {
        // The quit belongs to the outer loop; the modal loop ends without a result.
        ::PostQuitMessage(static_cast<int>(msg.wParam));
        EndModalLoop(-1);
        break;
      }
      if (!AfxPreTranslateMessage(&msg)) {
        ::TranslateMessage(&msg);
        ::DispatchMessage(&msg);
      }
      // Every waiting message is handled before the loop waits.
      continue;
    }
    DWORD due = 0;
    // With no timer running, the wait lasts until input comes.
    if (!vex::ui::NextTimerDue(&due)) due = INFINITE;
    // Nobody can answer (headless, no hook): the dialog ends as if cancelled.
    if (!vex::ui::ThePresenter().WaitForInput(due)) EndModalLoop(IDCANCEL);
  }
  return m_modalResult;
}

BOOL CWnd::ContinueModal() {
  return m_modalRunning;
}

void CWnd::EndModalLoop(int result) {
  m_modalResult = result;
  m_modalRunning = false;
}

// The framework's handlers

int CWnd::OnCreate(LPCREATESTRUCT) { return static_cast<int>(Default()); }
// Like every handler in this list, it hands the current message back to the class procedure
// through Default. An override that calls the base handler passes on the original parameters, not
// its cracked arguments.
void CWnd::OnDestroy() { Default(); }
void CWnd::OnNcDestroy() {
  Default();
  // The object lets go of the window before PostNcDestroy, which may delete it.
  Detach();
  PostNcDestroy();
}
void CWnd::OnClose() { Default(); }
void CWnd::OnSize(UINT, int, int) { Default(); }
void CWnd::OnMove(int, int) { Default(); }
void CWnd::OnPaint() { Default(); }
BOOL CWnd::OnEraseBkgnd(CDC*) { return static_cast<BOOL>(Default()); }
void CWnd::OnTimer(UINT_PTR) { Default(); }
void CWnd::OnShowWindow(BOOL, UINT) { Default(); }
void CWnd::OnEnable(BOOL) { Default(); }
void CWnd::OnSetFocus(CWnd*) { Default(); }
void CWnd::OnKillFocus(CWnd*) { Default(); }
void CWnd::OnCaptureChanged(CWnd*) { Default(); }
BOOL CWnd::OnSetCursor(CWnd*, UINT, UINT) { return static_cast<BOOL>(Default()); }
void CWnd::OnContextMenu(CWnd*, CPoint) { Default(); }
UINT CWnd::OnGetDlgCode() { return static_cast<UINT>(Default()); }
void CWnd::OnSysCommand(UINT, LPARAM) { Default(); }
HCURSOR CWnd::OnQueryDragIcon() { return reinterpret_cast<HCURSOR>(Default()); }
BOOL CWnd::OnHelpInfo(HELPINFO*) { return static_cast<BOOL>(Default()); }
void CWnd::OnHScroll(UINT, UINT, CScrollBar*) { Default(); }
void CWnd::OnVScroll(UINT, UINT, CScrollBar*) { Default(); }
void CWnd::OnMouseMove(UINT, CPoint) { Default(); }
void CWnd::OnLButtonDown(UINT, CPoint) { Default(); }
void CWnd::OnLButtonUp(UINT, CPoint) { Default(); }
void CWnd::OnLButtonDblClk(UINT, CPoint) { Default(); }
void CWnd::OnRButtonDown(UINT, CPoint) { Default(); }
void CWnd::OnRButtonUp(UINT, CPoint) { Default(); }
void CWnd::OnRButtonDblClk(UINT, CPoint) { Default(); }
void CWnd::OnMButtonDown(UINT, CPoint) { Default(); }
void CWnd::OnMButtonUp(UINT, CPoint) { Default(); }
void CWnd::OnMButtonDblClk(UINT, CPoint) { Default(); }
void CWnd::OnNcMouseMove(UINT, CPoint) { Default(); }
void CWnd::OnMouseLeave() { Default(); }
BOOL CWnd::OnMouseWheel(UINT, short, CPoint) {
  // Reached from a window's own wheel handler: the window has taken the wheel.
  vex::ui::WheelTaken taken;
  // The guard lives until Default returns, so the wheel counts as taken for the whole default
  // chain.
  return static_cast<BOOL>(Default());
}
void CWnd::OnKeyDown(UINT, UINT, UINT) { Default(); }
void CWnd::OnKeyUp(UINT, UINT, UINT) { Default(); }
void CWnd::OnChar(UINT, UINT, UINT) { Default(); }
void CWnd::OnSysKeyDown(UINT, UINT, UINT) { Default(); }
void CWnd::OnSysKeyUp(UINT, UINT, UINT) { Default(); }

// The tree

CWnd* CWnd::GetParent() const { return FromHandle(::GetParent(m_hWnd)); }

CWnd* CWnd::SetParent(CWnd* newParent) {
  return FromHandle(::SetParent(m_hWnd, newParent != nullptr ? newParent->m_hWnd : nullptr));
}

// A top-level window has only an owner and a child has only a parent, so one of the two is used. A
// dead window, or one with neither, gives null.
CWnd* CWnd::GetOwner() const {
  const vex::ui::WindowRecord* window = vex::ui::Find(m_hWnd);
  if (window == nullptr) return nullptr;
  return FromHandle(window->owner != nullptr ? window->owner : window->parent);
}

CWnd* CWnd::GetTopLevelParent() const { return FromHandle(::GetTopLevelWindow(m_hWnd)); }
CWnd* CWnd::GetWindow(UINT relation) const { return FromHandle(::GetWindow(m_hWnd, relation)); }
CWnd* CWnd::GetDlgItem(int id) const { return FromHandle(::GetDlgItem(m_hWnd, id)); }
int CWnd::GetDlgCtrlID() const { return ::GetDlgCtrlID(m_hWnd); }

int CWnd::SetDlgCtrlID(int id) {
  return static_cast<int>(::SetWindowLongPtr(m_hWnd, GWL_ID, id));
}

// Checks all direct children first, then, when deep, searches each child's subtree in z-order. A
// child with the id near the top is therefore found before a deeper one. The object may be a
// temporary one.
CWnd* CWnd::GetDescendantWindow(int id, BOOL deep) const {
  const vex::ui::WindowRecord* window = vex::ui::Find(m_hWnd);
  if (window == nullptr) return nullptr;
  for (HWND child : window->children)
    if (::GetDlgCtrlID(child) == id) return FromHandle(child);
  if (!deep) return nullptr;
  for (HWND child : window->children)
    if (CWnd* found = FromHandle(child)->GetDescendantWindow(id, TRUE)) return found;
  return nullptr;
}

BOOL CWnd::IsChild(const CWnd* wnd) const {
  return wnd != nullptr && ::IsChild(m_hWnd, wnd->m_hWnd);
}

CWnd* CWnd::GetNextDlgTabItem(CWnd* control, BOOL previous) const {
  return FromHandle(::GetNextDlgTabItem(m_hWnd, control != nullptr ? control->m_hWnd : nullptr,
                                        previous));
}

CWnd* CWnd::GetNextDlgGroupItem(CWnd* control, BOOL previous) const {
  return FromHandle(::GetNextDlgGroupItem(m_hWnd, control != nullptr ? control->m_hWnd : nullptr,
                                          previous));
}

// Works on a copy of the children because a handler may create or destroy children while the
// message is sent. A child destroyed by the message is not descended into. This window itself gets
// nothing.
void CWnd::SendMessageToDescendants(UINT message, WPARAM wParam, LPARAM lParam, BOOL deep) {
  const vex::ui::WindowRecord* window = vex::ui::Find(m_hWnd);
  if (window == nullptr) return;
  for (HWND child : std::vector<HWND>(window->children)) {
    ::SendMessage(child, message, wParam, lParam);
    if (deep && ::IsWindow(child)) FromHandle(child)->SendMessageToDescendants(message, wParam,
                                                                              lParam, TRUE);
  }
}

// State and geometry

BOOL CWnd::ShowWindow(int command) { return ::ShowWindow(m_hWnd, command); }
BOOL CWnd::IsWindowVisible() const { return ::IsWindowVisible(m_hWnd); }
BOOL CWnd::EnableWindow(BOOL enable) { return ::EnableWindow(m_hWnd, enable); }
BOOL CWnd::IsWindowEnabled() const { return ::IsWindowEnabled(m_hWnd); }
DWORD CWnd::GetStyle() const { return static_cast<DWORD>(::GetWindowLongPtr(m_hWnd, GWL_STYLE)); }

DWORD CWnd::GetExStyle() const {
  return static_cast<DWORD>(::GetWindowLongPtr(m_hWnd, GWL_EXSTYLE));
}

namespace {

// ModifyStyle and ModifyStyleEx: FALSE when nothing changes; flags go to SetWindowPos.
BOOL ChangeStyle(HWND hwnd, int index, DWORD remove, DWORD add, UINT flags) {
  if (!::IsWindow(hwnd)) return FALSE;
  const DWORD style = static_cast<DWORD>(::GetWindowLongPtr(hwnd, index));
  const DWORD changed = (style & ~remove) | add;
  if (changed == style) return FALSE;
  ::SetWindowLongPtr(hwnd, index, static_cast<LONG_PTR>(changed));
  if (flags != 0)
    ::SetWindowPos(hwnd, nullptr, 0, 0, 0, 0,
                   flags | SWP_NOSIZE | SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
  return TRUE;
}

}  // namespace

BOOL CWnd::ModifyStyle(DWORD remove, DWORD add, UINT flags) {
  return ChangeStyle(m_hWnd, GWL_STYLE, remove, add, flags);
}

BOOL CWnd::ModifyStyleEx(DWORD remove, DWORD add, UINT flags) {
  return ChangeStyle(m_hWnd, GWL_EXSTYLE, remove, add, flags);
}

void CWnd::MoveWindow(int x, int y, int width, int height, BOOL repaint) {
  ::MoveWindow(m_hWnd, x, y, width, height, repaint);
}

void CWnd::MoveWindow(LPCRECT rect, BOOL repaint) {
  ::MoveWindow(m_hWnd, rect->left, rect->top, rect->right - rect->left, rect->bottom - rect->top,
               repaint);
}

// Its handle is null, so passing it to SetWindowPos gives null as insertAfter, the same as passing
// no object.
const CWnd CWnd::wndTop;

BOOL CWnd::SetWindowPos(const CWnd* insertAfter, int x, int y, int cx, int cy, UINT flags) {
  return ::SetWindowPos(m_hWnd, insertAfter != nullptr ? insertAfter->m_hWnd : nullptr, x, y, cx,
                        cy, flags);
}

void CWnd::GetWindowRect(LPRECT rect) const { ::GetWindowRect(m_hWnd, rect); }
void CWnd::GetClientRect(LPRECT rect) const { ::GetClientRect(m_hWnd, rect); }
void CWnd::ClientToScreen(LPPOINT point) const { ::ClientToScreen(m_hWnd, point); }
void CWnd::ScreenToClient(LPPOINT point) const { ::ScreenToClient(m_hWnd, point); }

// A RECT holds left/top and right/bottom as two POINTs in a row, so each corner is converted in
// place.
void CWnd::ClientToScreen(LPRECT rect) const {
  ::ClientToScreen(m_hWnd, reinterpret_cast<LPPOINT>(&rect->left));
  ::ClientToScreen(m_hWnd, reinterpret_cast<LPPOINT>(&rect->right));
}

void CWnd::ScreenToClient(LPRECT rect) const {
  ::ScreenToClient(m_hWnd, reinterpret_cast<LPPOINT>(&rect->left));
  ::ScreenToClient(m_hWnd, reinterpret_cast<LPPOINT>(&rect->right));
}

void CWnd::MapWindowPoints(CWnd* to, LPPOINT points, UINT count) const {
  ::MapWindowPoints(m_hWnd, to != nullptr ? to->m_hWnd : nullptr, points, count);
}

void CWnd::MapWindowPoints(CWnd* to, LPRECT rect) const {
  ::MapWindowPoints(m_hWnd, to != nullptr ? to->m_hWnd : nullptr, reinterpret_cast<LPPOINT>(rect),
                    2);
}

// The window is centred on the alternate owner, else its parent, else its owner. A child centres
// in its parent's client area, or on another window's rectangle mapped into that area. A top-level
// window centres on the visible target's screen rectangle, else on the screen. A 400-wide window
// on a 1280-wide area gets x 440.
void CWnd::CenterWindow(CWnd* alternateOwner) {
  const vex::ui::WindowRecord* window = vex::ui::Find(m_hWnd);
  if (window == nullptr) return;
  CRect area(0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN));
  HWND center = alternateOwner != nullptr ? alternateOwner->m_hWnd
                                          : (window->parent != nullptr ? window->parent
                                                                       : window->owner);
  if (window->parent != nullptr) {
    ::GetClientRect(window->parent, &area);
    if (center != window->parent && ::IsWindow(center)) {
      ::GetWindowRect(center, &area);
      ::ScreenToClient(window->parent, reinterpret_cast<LPPOINT>(&area.left));
      ::ScreenToClient(window->parent, reinterpret_cast<LPPOINT>(&area.right));
    }
  } else if (::IsWindowVisible(center)) {
    ::GetWindowRect(center, &area);
  }
  // Only the width and height are used, so the record's coordinate space does not matter here.
  const CRect rect = window->rect;
  int x = area.left + (area.Width() - rect.Width()) / 2;
  int y = area.top + (area.Height() - rect.Height()) / 2;
  if (window->parent == nullptr) {
    // A top-level window stays on the screen.
    x = std::clamp(x, 0, std::max(0, GetSystemMetrics(SM_CXSCREEN) - rect.Width()));
    y = std::clamp(y, 0, std::max(0, GetSystemMetrics(SM_CYSCREEN) - rect.Height()));
  }
  ::SetWindowPos(m_hWnd, nullptr, x, y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

BOOL CWnd::BringWindowToTop() {
  // Activation is not suppressed, unlike CenterWindow's move.
  return ::SetWindowPos(m_hWnd, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
}

// Text

void CWnd::SetWindowText(LPCTSTR text) { ::SetWindowText(m_hWnd, text); }
int CWnd::GetWindowText(LPTSTR buffer, int size) const { return ::GetWindowText(m_hWnd, buffer, size); }
int CWnd::GetWindowTextLength() const { return ::GetWindowTextLength(m_hWnd); }

void CWnd::GetWindowText(CString& text) const {
  const int length = ::GetWindowTextLength(m_hWnd);
  // For a length of 5 the buffer holds 5 characters plus the terminator, so the size is 6.
  // ReleaseBuffer takes the count actually copied, so the CString's length is right even if the
  // text shrank in between.
  const int copied = ::GetWindowText(m_hWnd, text.GetBufferSetLength(length), length + 1);
  text.ReleaseBuffer(copied);
}

void CWnd::SetDlgItemText(int id, LPCTSTR text) { ::SetDlgItemText(m_hWnd, id, text); }

int CWnd::GetDlgItemText(int id, LPTSTR buffer, int size) const {
  return static_cast<int>(::GetDlgItemText(m_hWnd, id, buffer, size));
}

int CWnd::GetDlgItemText(int id, CString& text) const {
  // Emptied first, so a missing item leaves an empty string and returns 0.
  text.Empty();
  HWND item = ::GetDlgItem(m_hWnd, id);
  if (item == nullptr) return 0;
  FromHandle(item)->GetWindowText(text);
  return text.GetLength();
}

void CWnd::SetDlgItemInt(int id, UINT value, BOOL isSigned) {
  ::SetDlgItemInt(m_hWnd, id, value, isSigned);
}

UINT CWnd::GetDlgItemInt(int id, BOOL* translated, BOOL isSigned) const {
  return ::GetDlgItemInt(m_hWnd, id, translated, isSigned);
}

void CWnd::CheckDlgButton(int id, UINT check) { ::CheckDlgButton(m_hWnd, id, check); }
UINT CWnd::IsDlgButtonChecked(int id) const { return ::IsDlgButtonChecked(m_hWnd, id); }

void CWnd::CheckRadioButton(int firstId, int lastId, int checkId) {
  ::CheckRadioButton(m_hWnd, firstId, lastId, checkId);
}

int CWnd::GetCheckedRadioButton(int firstId, int lastId) const {
  // Returns the first checked id in the inclusive range, 0 when none is checked or when firstId
  // exceeds lastId.
  for (int id = firstId; id <= lastId; ++id)
    if (::IsDlgButtonChecked(m_hWnd, id) == BST_CHECKED) return id;
  return 0;
}

LRESULT CWnd::SendDlgItemMessage(int id, UINT message, WPARAM wParam, LPARAM lParam) const {
  return ::SendDlgItemMessage(m_hWnd, id, message, wParam, lParam);
}

// Painting

void CWnd::Invalidate(BOOL erase) { ::InvalidateRect(m_hWnd, nullptr, erase); }
void CWnd::InvalidateRect(LPCRECT rect, BOOL erase) { ::InvalidateRect(m_hWnd, rect, erase); }
void CWnd::ValidateRect(LPCRECT rect) { ::ValidateRect(m_hWnd, rect); }
void CWnd::UpdateWindow() { ::UpdateWindow(m_hWnd); }

BOOL CWnd::RedrawWindow(LPCRECT rect, HRGN region, UINT flags) {
  return ::RedrawWindow(m_hWnd, rect, region, flags);
}

HICON CWnd::SetIcon(HICON icon, BOOL big) {
  // The previous icon is whatever the window's WM_SETICON handling answers.
  return reinterpret_cast<HICON>(::SendMessage(m_hWnd, WM_SETICON, big ? ICON_BIG : ICON_SMALL,
                                               reinterpret_cast<LPARAM>(icon)));
}

HICON CWnd::GetIcon(BOOL big) const {
  return reinterpret_cast<HICON>(::SendMessage(m_hWnd, WM_GETICON, big ? ICON_BIG : ICON_SMALL, 0));
}

// Focus, capture, timers, messages

CWnd* CWnd::SetFocus() { return FromHandle(::SetFocus(m_hWnd)); }
CWnd* CWnd::GetFocus() { return FromHandle(::GetFocus()); }
CWnd* CWnd::SetCapture() { return FromHandle(::SetCapture(m_hWnd)); }
CWnd* CWnd::GetCapture() { return FromHandle(::GetCapture()); }
CWnd* CWnd::GetActiveWindow() { return FromHandle(::GetActiveWindow()); }
CWnd* CWnd::SetActiveWindow() { return FromHandle(::SetActiveWindow(m_hWnd)); }
CWnd* CWnd::GetForegroundWindow() { return FromHandle(::GetForegroundWindow()); }
BOOL CWnd::SetForegroundWindow() { return ::SetForegroundWindow(m_hWnd); }
CWnd* CWnd::WindowFromPoint(POINT point) { return FromHandle(::WindowFromPoint(point)); }

CWnd* CWnd::GetDesktopWindow() {
  // The desktop has no record; one object stands for it.
  static CWnd desktop;
  // The handle is read again on each call; the one object is shared by every caller.
  desktop.m_hWnd = ::GetDesktopWindow();
  return &desktop;
}

UINT_PTR CWnd::SetTimer(UINT_PTR id, UINT elapse, TIMERPROC proc) {
  return ::SetTimer(m_hWnd, id, elapse, proc);
}

BOOL CWnd::KillTimer(UINT_PTR id) { return ::KillTimer(m_hWnd, id); }

LRESULT CWnd::SendMessage(UINT message, WPARAM wParam, LPARAM lParam) const {
  return ::SendMessage(m_hWnd, message, wParam, lParam);
}

BOOL CWnd::PostMessage(UINT message, WPARAM wParam, LPARAM lParam) const {
  return ::PostMessage(m_hWnd, message, wParam, lParam);
}

int CWnd::MessageBox(LPCTSTR text, LPCTSTR caption, UINT type) {
  // A null caption is replaced by the application's name.
  return ::MessageBox(m_hWnd, text, caption != nullptr ? caption : AfxGetAppName(), type);
}

CMenu* CWnd::GetSystemMenu(BOOL revert) const {
  return CMenu::FromHandle(::GetSystemMenu(m_hWnd, revert));
}

// Free functions

LRESULT AfxWndProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  // Only an attached object dispatches through message maps. A window with none, or with only a
  // temporary object, gets the API's DefWindowProc.
  CWnd* wnd = CWnd::FromHandlePermanent(hwnd);
  if (wnd == nullptr) return ::DefWindowProc(hwnd, message, wParam, lParam);
  return wnd->WindowProc(message, wParam, lParam);
}

BOOL AfxPreTranslateMessage(MSG* msg) {
  if (msg == nullptr) return FALSE;
  // Tooltips see the message first, whatever any window does with it afterwards.
  vex::ui::FilterToolTipMessage(*msg);
  // Walks from the target up through parents only, not owners. The first attached object whose
  // PreTranslateMessage returns TRUE consumes the message. The walk stops at a top-level window or
  // a dead handle.
  for (HWND hwnd = msg->hwnd; hwnd != nullptr;) {
    const vex::ui::WindowRecord* window = vex::ui::Find(hwnd);
    if (window == nullptr) break;
    // The parent is read before the call, so the walk can go on even if the handler destroys this
    // window.
    const HWND parent = window->parent;
    if (window->permanent != nullptr && window->permanent->PreTranslateMessage(msg)) return TRUE;
    hwnd = parent;
  }
  return FALSE;
}

// The name is built from the style and the three handle values, so the same arguments always map
// to the same class. It is cut to fit the 96-byte buffer.
LPCTSTR AfxRegisterWndClass(UINT classStyle, HCURSOR cursor, HBRUSH background, HICON icon) {
  char buffer[96];
  std::snprintf(buffer, sizeof buffer, "Afx:%x:%p:%p:%p", classStyle, static_cast<void*>(cursor),
                static_cast<void*>(background), static_cast<void*>(icon));
  const CString name(buffer);
  // Names live for the process, as registered classes do.
  static std::list<CString> names;
  for (const CString& known : names)
    if (known == name) return known;
  WNDCLASS windowClass{classStyle, ::DefWindowProc, 0, 0, nullptr, icon, cursor, background,
                       nullptr, name};
  // Fails, and returns null, when RegisterClass refuses, for example because a class of that name
  // was registered without going through this list.
  if (!::RegisterClass(&windowClass)) return nullptr;
  names.push_back(name);
  return names.back();
}
