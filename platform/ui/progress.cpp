// The common control "msctls_progress32" and CProgressCtrl: range, position, step, and the
// bar painted in blocks of the highlight colour (smooth with PBS_SMOOTH).
#include "platform/ui/progress.h"

#include <algorithm>

#include "platform/gdi/gdi.h"
#include "platform/ui/control_support.h"

namespace vex::ui {
namespace {

// Per-window state. The defaults give a range of 0 to 100, a step of 10 and an empty bar.
struct ProgressState {
  int lower = 0;
  int upper = 100;
  int pos = 0;
  int step = 10;
};

// Sets the position, clamped into the range, and returns the old one, which becomes the answer of
// PBM_SETPOS, PBM_DELTAPOS and PBM_STEPIT. std::clamp needs its low bound not above its high one,
// so when the upper end lies below the lower end the position is pinned to the lower end. It
// repaints only when the position changes.
int Move(HWND hwnd, ProgressState& state, int pos) {
  const int previous = state.pos;
  state.pos = std::clamp(pos, state.lower, std::max(state.lower, state.upper));
  if (state.pos != previous) InvalidateRect(hwnd, nullptr, TRUE);
  return previous;
}

void Paint(HWND hwnd, const ProgressState& state, HDC dc, const CRect& client) {
  CRect inside = client;
  DrawEdge(dc, &inside, BDR_SUNKENOUTER, BF_RECT | BF_ADJUST);
  FillRect(dc, &inside, GetSysColorBrush(COLOR_BTNFACE));
  const int range = state.upper - state.lower;
  // An empty or inverted range shows only the sunken edge and the face colour.
  if (range <= 0) return;
  inside.DeflateRect(1, 1);
  // The position is scaled over the range in 64-bit arithmetic. For example, an inner width of 200
  // pixels, a range of 0 to 100 and position 30 give 60 filled pixels.
  const int filled =
      static_cast<int>(static_cast<long long>(inside.Width()) * (state.pos - state.lower) / range);
  if ((Find(hwnd)->style & PBS_SMOOTH) != 0) {
    const CRect bar(inside.left, inside.top, inside.left + filled, inside.bottom);
    FillRect(dc, &bar, GetSysColorBrush(COLOR_HIGHLIGHT));
    return;
  }
  // Blocks two thirds as wide as the bar is high, with a gap of two pixels.
  const int block = std::max(2, inside.Height() * 2 / 3);
  // Blocks start every block + 2 pixels from the left edge, and the last one is cut at the inner
  // right edge. A bar 12 pixels high gives blocks 8 wide, one every 10 pixels. The last block may
  // reach past filled.
  for (int x = inside.left; x < inside.left + filled; x += block + 2) {
    const CRect piece(x, inside.top, std::min(x + block, inside.right), inside.bottom);
    FillRect(dc, &piece, GetSysColorBrush(COLOR_HIGHLIGHT));
  }
}

LRESULT ProgressProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  if (Find(hwnd) == nullptr) return 0;
  ProgressState& state = StateOf<ProgressState>(hwnd);
  if (HandlePaint(hwnd, message, wParam,
                  [&](HDC dc, const CRect& client) { Paint(hwnd, state, dc, client); }))
    return 0;
  switch (message) {
    // Paint fills the whole client area itself, so background erasing is skipped.
    case WM_ERASEBKGND:
      return TRUE;
    // The hit test reports transparent, so mouse input goes to the window underneath.
    case WM_NCHITTEST:
      return HTTRANSPARENT;
    case PBM_SETRANGE:
    case PBM_SETRANGE32: {
      // The old range is packed into two 16-bit halves, which is the form PBM_SETRANGE returns.
      const LRESULT previous = MAKELRESULT(state.lower, state.upper);
      if (message == PBM_SETRANGE) {
        state.lower = LOWORD(lParam);
        state.upper = HIWORD(lParam);
      } else {
        state.lower = static_cast<int>(wParam);
        state.upper = static_cast<int>(lParam);
      }
      // Re-clamps the position into the new range. The full invalidation follows because the scale
      // changes even when the position stays the same.
      Move(hwnd, state, state.pos);
      InvalidateRect(hwnd, nullptr, TRUE);
      return previous;
    }
    case PBM_GETRANGE: {
      if (lParam != 0) *reinterpret_cast<PBRANGE*>(lParam) = PBRANGE{state.lower, state.upper};
      // A nonzero wParam asks for the lower end; zero asks for the upper end.
      return wParam != 0 ? state.lower : state.upper;
    }
    case PBM_SETPOS:
      return Move(hwnd, state, static_cast<int>(wParam));
    case PBM_GETPOS:
      return state.pos;
    case PBM_DELTAPOS:
      return Move(hwnd, state, state.pos + static_cast<int>(wParam));
    case PBM_SETSTEP: {
      const int previous = state.step;
      state.step = static_cast<int>(wParam);
      return previous;
    }
    case PBM_STEPIT: {
      int next = state.pos + state.step;
      const int range = state.upper - state.lower;
      // Stepping past an end wraps by the range. With 0 to 100, position 95 and step 10, next is
      // 105, which becomes 5. With step -10 from position 5, next is -5, which becomes 95.
      if (range > 0 && next > state.upper) next = state.lower + (next - state.lower) % range;
      if (range > 0 && next < state.lower) next = state.upper - (state.lower - next) % range;
      return Move(hwnd, state, next);
    }
    default:
      break;
  }
  return DefWindowProc(hwnd, message, wParam, lParam);
}

}  // namespace

void RegisterProgressClass() {
  // The horizontal and vertical redraw styles repaint the whole bar on resize, since its fill
  // scales with the width.
  AddClass(WNDCLASS{CS_HREDRAW | CS_VREDRAW, ProgressProc, 0, 0, nullptr, nullptr,
                    LoadCursor(nullptr, IDC_ARROW), nullptr, nullptr, PROGRESS_CLASS},
           true);
}

}  // namespace vex::ui

// CProgressCtrl

BOOL CProgressCtrl::Create(DWORD style, const RECT& rect, CWnd* parent, UINT id) {
  return CWnd::Create(PROGRESS_CLASS, nullptr, style, rect, parent, id);
}

// Both 16-bit ends travel packed in lParam.
void CProgressCtrl::SetRange(short lower, short upper) {
  ::SendMessage(m_hWnd, PBM_SETRANGE, 0, MAKELPARAM(lower, upper));
}

void CProgressCtrl::SetRange32(int lower, int upper) {
  ::SendMessage(m_hWnd, PBM_SETRANGE32, static_cast<WPARAM>(lower), upper);
}

void CProgressCtrl::GetRange(int& lower, int& upper) const {
  // Zeroed first, so both ends read 0 if the message fills nothing in.
  PBRANGE range{0, 0};
  ::SendMessage(m_hWnd, PBM_GETRANGE, FALSE, reinterpret_cast<LPARAM>(&range));
  lower = range.iLow;
  upper = range.iHigh;
}

int CProgressCtrl::SetPos(int pos) {
  return static_cast<int>(::SendMessage(m_hWnd, PBM_SETPOS, static_cast<WPARAM>(pos), 0));
}

int CProgressCtrl::GetPos() const {
  return static_cast<int>(::SendMessage(m_hWnd, PBM_GETPOS, 0, 0));
}

int CProgressCtrl::OffsetPos(int delta) {
  return static_cast<int>(::SendMessage(m_hWnd, PBM_DELTAPOS, static_cast<WPARAM>(delta), 0));
}

int CProgressCtrl::SetStep(int step) {
  return static_cast<int>(::SendMessage(m_hWnd, PBM_SETSTEP, static_cast<WPARAM>(step), 0));
}

int CProgressCtrl::StepIt() {
  return static_cast<int>(::SendMessage(m_hWnd, PBM_STEPIT, 0, 0));
}
