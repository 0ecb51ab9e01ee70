// The test API: a person's input through the input queue, the virtual clock, scripted hooks.
#include "platform/ui/test_api.h"

#include "platform/gdi/surface.h"
#include "platform/ui/presenter.h"
#include "platform/ui/window_table.h"

namespace vex::ui::test {
namespace {

CPoint ToScreen(HWND hwnd, CPoint point) {
  ClientToScreen(hwnd, &point);
  return point;
}

// Pumping right after queueing lets every call finish the messages its input causes before it
// returns.
void Send(const RawInput& input) {
  QueueInput(input);
  PumpWaitingMessages();
}

void MoveToScreen(CPoint screen) {
  // An unchanged position sends nothing, so repeated points make no extra WM_MOUSEMOVE.
  if (Input().cursorPos == screen) return;
  Send(RawInput{RawInput::Kind::Move, screen});
}

void Button(HWND hwnd, CPoint point, MouseButton button, RawInput::Kind kind) {
  const CPoint screen = ToScreen(hwnd, point);
  // The pointer moves there first, so the window under it sees a move before the press, as with a
  // real mouse.
  MoveToScreen(screen);
  RawInput input{kind, screen};
  input.button = static_cast<int>(button);
  Send(input);
}

void Key(UINT key, bool down) {
  RawInput input{down ? RawInput::Kind::KeyDown : RawInput::Kind::KeyUp};
  input.key = key;
  Send(input);
}

// The key that types ch, and whether Shift is needed; 0 when no key of its own types it.
UINT KeyFor(char ch, bool* shift) {
  *shift = false;
  // Virtual key codes of letters are the upper-case letters, so 'a' is key 'A' without Shift and
  // 'A' is the same key with Shift.
  if (ch >= 'a' && ch <= 'z') return static_cast<UINT>(ch - 'a' + 'A');
  if (ch >= 'A' && ch <= 'Z') {
    *shift = true;
    return static_cast<UINT>(ch);
  }
  // Digits '0' to '9' are their own virtual key codes.
  if (ch >= '0' && ch <= '9') return static_cast<UINT>(ch);
  switch (ch) {
    case ' ': return VK_SPACE;
    case '\r':
    case '\n': return VK_RETURN;
    case '\t': return VK_TAB;
    case '\b': return VK_BACK;
    case ',': return VK_OEM_COMMA;
    case '.': return VK_OEM_PERIOD;
    case '-': return VK_OEM_MINUS;
    case '+': return VK_OEM_PLUS;
    default: return 0;
  }
}

}  // namespace

void MoveTo(HWND hwnd, CPoint point) {
  MoveToScreen(ToScreen(hwnd, point));
}

void PressAt(HWND hwnd, CPoint point, MouseButton button) {
  Button(hwnd, point, button, RawInput::Kind::ButtonDown);
}

void ReleaseAt(HWND hwnd, CPoint point, MouseButton button) {
  Button(hwnd, point, button, RawInput::Kind::ButtonUp);
}

// The screen point is taken once: a click that moves the window does not move the release.
void ClickAtScreen(CPoint screen, MouseButton button) {
  MoveToScreen(screen);
  RawInput input{RawInput::Kind::ButtonDown, screen};
  input.button = static_cast<int>(button);
  Send(input);
  // The same input is sent again with only the kind changed, so the release carries the press's
  // button and screen point.
  input.kind = RawInput::Kind::ButtonUp;
  Send(input);
}

void ClickAt(HWND hwnd, CPoint point, MouseButton button) {
  ClickAtScreen(ToScreen(hwnd, point), button);
}

void ClickAt(HWND hwnd, CPoint point, MouseButton button, std::initializer_list<UINT> held) {
  // The keys go down before the move and the press and come up after the release, when keys goes
  // out of scope.
  HeldKeys keys(held);
  ClickAtScreen(ToScreen(hwnd, point), button);
}

void DoubleClickAt(HWND hwnd, CPoint point, MouseButton button) {
  // Both clicks use one screen point, worked out once.
  const CPoint screen = ToScreen(hwnd, point);
  ClickAtScreen(screen, button);
  ClickAtScreen(screen, button);
}

void DragFromTo(HWND hwnd, CPoint from, CPoint to, MouseButton button, int steps) {
  const CPoint start = ToScreen(hwnd, from);
  const CPoint end = ToScreen(hwnd, to);
  MoveToScreen(start);
  RawInput input{RawInput::Kind::ButtonDown, start};
  input.button = static_cast<int>(button);
  Send(input);
  // A step count below 1 counts as 1. Point i is start + (end - start) * i / steps with integer
  // division: 0 to 10 in 4 steps moves to 2, 5, 7 and 10, so the last move always lands on end.
  if (steps < 1) steps = 1;
  for (int i = 1; i <= steps; ++i)
    MoveToScreen(CPoint(start.x + (end.x - start.x) * i / steps,
                        start.y + (end.y - start.y) * i / steps));
  input.kind = RawInput::Kind::ButtonUp;
  input.screen = end;
  Send(input);
}

void Wheel(HWND hwnd, CPoint point, int notches) {
  const CPoint screen = ToScreen(hwnd, point);
  MoveToScreen(screen);
  RawInput input{RawInput::Kind::Wheel, screen};
  // Two notches give a delta of 240 and -1 gives -120.
  input.delta = notches * WHEEL_DELTA;
  Send(input);
}

void TypeText(LPCTSTR text) {
  for (; text != nullptr && *text != '\0'; ++text) {
    bool shift = false;
    const UINT key = KeyFor(*text, &shift);
    if (key == 0) {
      RawInput input{RawInput::Kind::Char};
      // The character goes through BYTE, so a value above 127 does not turn negative.
      input.key = static_cast<BYTE>(*text);
      Send(input);
      continue;
    }
    PressKey(key, shift ? std::initializer_list<UINT>{VK_SHIFT} : std::initializer_list<UINT>{});
  }
}

void PressKey(UINT virtualKey, std::initializer_list<UINT> held) {
  HeldKeys keys(held);
  Key(virtualKey, true);
  Key(virtualKey, false);
}

HeldKeys::HeldKeys(std::initializer_list<UINT> keys) : m_keys(keys) {
  for (UINT key : m_keys) Key(key, true);
}

HeldKeys::~HeldKeys() {
  // Keys come up in reverse order: {VK_CONTROL, VK_SHIFT} goes down Ctrl, Shift and comes up
  // Shift, Ctrl.
  for (auto it = m_keys.rbegin(); it != m_keys.rend(); ++it) Key(*it, false);
}

void ClickControl(HWND dialog, int id) {
  HWND control = GetDlgItem(dialog, id);
  // An id with no control clicks nothing.
  if (control == nullptr) return;
  CRect client;
  GetClientRect(control, &client);
  ClickAt(control, client.CenterPoint());
}

void AdvanceClock(DWORD milliseconds) {
  HeadlessPresenter& presenter = TheHeadlessPresenter();
  // The target is fixed before the first pump, so time spent on pending messages does not lengthen
  // the advance.
  const DWORD target = presenter.Now() + milliseconds;
  PumpWaitingMessages();
  DWORD due = 0;
  // The signed differences keep DWORD wraparound working: with now 0xFFFFFF00 and 0x200 ms, the
  // target is 0x100, and a timer due at 0x50 still fires. The clock only moves forward. The loop
  // stops when a pump handles nothing, so a due timer that posts nothing cannot spin it.
  while (NextTimerDue(&due) && static_cast<int32_t>(target - due) >= 0) {
    if (static_cast<int32_t>(due - presenter.Now()) > 0) presenter.SetClock(due);
    if (PumpWaitingMessages() == 0) break;
  }
  // With now 1000, an advance of 500 and timers due at 1200 and 1400, the clock stops at 1200 and
  // then 1400, and ends at 1500.
  presenter.SetClock(target);
  PumpWaitingMessages();
}

DWORD ClockNow() {
  return ThePresenter().Now();
}

HCURSOR CurrentCursor() {
  return GetCursor();
}

namespace {

void PaintPending(HWND hwnd) {
  // RDW_UPDATENOW with RDW_ALLCHILDREN paints the whole top-level tree now, so the surface holds
  // what is pending before it is copied.
  RedrawWindow(GetTopLevelWindow(hwnd), nullptr, nullptr, RDW_UPDATENOW | RDW_ALLCHILDREN);
}

}  // namespace

BOOL SaveWindowAsPng(HWND hwnd, LPCTSTR path) {
  if (!IsWindow(hwnd) || path == nullptr) return FALSE;
  PaintPending(hwnd);
  HBITMAP image = CopyWindowImage(hwnd);
  if (image == nullptr) return FALSE;
  const BOOL saved = GdiSaveBitmapAsPng(image, path);
  DeleteObject(image);
  return saved;
}

COLORREF PixelAt(HWND hwnd, CPoint point) {
  CRect client;
  if (!IsWindow(hwnd) || !GetClientRect(hwnd, &client) || !client.PtInRect(point))
    return CLR_INVALID;
  PaintPending(hwnd);
  // From the picture of the window, so children and clipping styles count as on screen.
  HBITMAP image = CopyWindowImage(hwnd);
  if (image == nullptr) return CLR_INVALID;
  CRect window;
  GetWindowRect(hwnd, &window);
  // The image starts at the window's corner, not its client corner. With the window at (100,100),
  // its client origin at (104,124) and point (10,10), the pixel read is (14,34).
  const CPoint at = point + (ClientOrigin(hwnd) - window.TopLeft());
  HDC hdc = CreateCompatibleDC(nullptr);
  HGDIOBJ saved = SelectObject(hdc, image);
  const COLORREF color = GetPixel(hdc, at.x, at.y);
  SelectObject(hdc, saved);
  DeleteDC(hdc);
  DeleteObject(image);
  return color;
}

void ResetDesktop() {
  while (!TopLevelWindows().empty()) {
    const HWND top = TopLevelWindows().front();
    DestroyWindow(top);
    // The window is erased here as well, so each pass removes it from the list whatever
    // DestroyWindow does.
    std::erase(TopLevelWindows(), top);
  }
  MSG msg;
  // Messages left in the queue are drained and dropped.
  while (PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE)) {
  }
  InputState& input = Input();
  input = InputState{};
  SetModalHook(nullptr);
  SetMenuHook(nullptr);
}

size_t WindowStateEntries() {
  return CountWindowStates();
}

ModalScript::ModalScript() {
  m_previous = SetModalHook([this](CDialog& dialog) {
    ++m_runs;
    if (m_steps.empty()) return;
    // The step is taken off the queue before it runs, so a step that opens a nested DoModal gets
    // the next step.
    auto step = std::move(m_steps.front());
    m_steps.pop_front();
    step(dialog);
  });
}

ModalScript::~ModalScript() {
  // Putting the previous hook back lets scripts nest, the inner one ruling while it lives.
  SetModalHook(std::move(m_previous));
}

MenuScript::MenuScript() {
  m_previous = SetMenuHook([this](const MenuHookCall& call) -> UINT {
    m_shown.push_back(call.menu);
    // With no choice left the answer is 0, the same as Dismiss.
    if (m_choices.empty()) return 0;
    const Choice choice = m_choices.front();
    m_choices.pop_front();
    return choice.text.IsEmpty() ? choice.id : FindMenuItemByText(call.menu, choice.text);
  });
}

MenuScript::~MenuScript() {
  SetMenuHook(std::move(m_previous));
}

void MenuScript::Choose(LPCTSTR text) {
  // An empty text is read as an id choice, so Choose("") dismisses the menu like ChooseId(0).
  m_choices.push_back(Choice{CString(text), 0});
}

void MenuScript::ChooseId(UINT id) {
  m_choices.push_back(Choice{CString(), id});
}

}  // namespace vex::ui::test
