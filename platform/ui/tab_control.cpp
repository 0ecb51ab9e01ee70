// The tab strip "SysTabControl32" of property sheets: tabs in a row, a click or Ctrl+Tab
// chooses one, asking the parent first (TCN_SELCHANGING) and telling it after (TCN_SELCHANGE).
#include "platform/ui/tab_control.h"

#include <algorithm>
#include <vector>

#include "platform/gdi/gdi.h"
#include "platform/ui/control_support.h"

namespace vex::ui {
namespace {

constexpr int kTabHeight = 20;
constexpr int kTabPadding = 12;

struct TabState {
  std::vector<CString> texts;
  int current = -1;
};

// Tabs run left to right from x = 2, each as wide as its text plus kTabPadding, so a tab's left
// edge is the sum of the widths of the tabs before it. With text widths 30 and 40, tab 0 spans
// 2..44 and tab 1 spans 44..96, from y = 2 to kTabHeight. index must be in range.
CRect TabRect(HWND tabs, const TabState& state, int index) {
  int x = 2;
  for (int i = 0; i < index; ++i)
    x += TextWidth(tabs, state.texts[static_cast<size_t>(i)],
                   state.texts[static_cast<size_t>(i)].GetLength()) +
         kTabPadding;
  const CString& text = state.texts[static_cast<size_t>(index)];
  return CRect(x, 2, x + TextWidth(tabs, text, text.GetLength()) + kTabPadding, kTabHeight);
}

// Nothing happens for an index out of range or already current, so arrow keys stop at either end.
// A nonzero answer to TCN_SELCHANGING keeps the old tab. current changes before TCN_SELCHANGE, so
// the parent's TabGetCurSel in that handler already sees the new tab.
void Choose(HWND tabs, TabState& state, int index) {
  if (index < 0 || index >= static_cast<int>(state.texts.size()) || index == state.current) return;
  NMHDR hdr{};
  if (NotifyParent(tabs, hdr, TCN_SELCHANGING) != 0) return;
  state.current = index;
  InvalidateRect(tabs, nullptr, TRUE);
  NotifyParent(tabs, hdr, TCN_SELCHANGE);
}

void Paint(HWND tabs, TabState& state, HDC dc, const CRect& client) {
  // The strip only: the body's inside is the page's, which lies under the strip in the z-order
  // and may have painted before it.
  const CRect strip(client.left, client.top, client.right, kTabHeight);
  FillRect(dc, &strip, GetSysColorBrush(COLOR_BTNFACE));
  CRect body(client.left, kTabHeight, client.right, client.bottom);
  DrawEdge(dc, &body, EDGE_RAISED, BF_RECT | BF_SOFT);
  FontScope font(tabs, dc);
  SetBkMode(dc, TRANSPARENT);
  SetTextColor(dc, GetSysColor(COLOR_BTNTEXT));
  for (int i = 0; i < static_cast<int>(state.texts.size()); ++i) {
    CRect tab = TabRect(tabs, state, i);
    // The chosen tab grows by 2 left, top and right and by 1 below, so it stands above the others
    // and covers the body's top edge under it.
    if (i == state.current) tab.InflateRect(2, 2, 2, 1);
    DrawEdge(dc, &tab, EDGE_RAISED, BF_LEFT | BF_TOP | BF_RIGHT | BF_SOFT);
    DrawText(dc, state.texts[static_cast<size_t>(i)], -1, &tab,
             DT_SINGLELINE | DT_CENTER | DT_VCENTER);
  }
}

LRESULT TabProc(HWND tabs, UINT message, WPARAM wParam, LPARAM lParam) {
  WindowRecord* window = Find(tabs);
  if (window == nullptr) return 0;
  // The tab texts and the current index are kept per window, outside the window record.
  TabState& state = StateOf<TabState>(tabs);
  if (HandlePaint(tabs, message, wParam,
                  [&](HDC dc, const CRect& client) { Paint(tabs, state, dc, client); }))
    return 0;
  switch (message) {
    // Asking for the arrow keys lets the dialog pass VK_LEFT and VK_RIGHT on to WM_KEYDOWN here.
    case WM_GETDLGCODE:
      return DLGC_WANTARROWS;
    case WM_SETFONT:
      window->font = reinterpret_cast<HFONT>(wParam);
      return 0;
    case WM_GETFONT:
      return reinterpret_cast<LRESULT>(window->font);
    // Nothing is erased: Paint fills the strip itself, and the body's inside belongs to the page.
    case WM_ERASEBKGND:
      return TRUE;
    case WM_LBUTTONDOWN: {
      const CPoint point(GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam));
      // Tabs touch but PtInRect leaves out the right edge, so a point falls in one tab at most.
      for (int i = 0; i < static_cast<int>(state.texts.size()); ++i)
        if (TabRect(tabs, state, i).PtInRect(point)) {
          SetFocus(tabs);
          Choose(tabs, state, i);
        }
      return 0;
    }
    case WM_KEYDOWN:
      // With no tab chosen (-1), VK_RIGHT chooses tab 0 and VK_LEFT asks for -2, which Choose
      // ignores.
      if (wParam == VK_LEFT) Choose(tabs, state, state.current - 1);
      if (wParam == VK_RIGHT) Choose(tabs, state, state.current + 1);
      return 0;
    case WM_NCHITTEST: {
      // Only the tabs take clicks; the body lets them through to the page.
      CPoint point(GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam));
      ScreenToClient(tabs, &point);
      return point.y < kTabHeight ? HTCLIENT : HTTRANSPARENT;
    }
    default:
      break;
  }
  return DefWindowProc(tabs, message, wParam, lParam);
}

}  // namespace

void RegisterTabControlClass() {
  AddClass(WNDCLASS{CS_DBLCLKS | CS_PARENTDC, TabProc, 0, 0, nullptr, nullptr,
                    LoadCursor(nullptr, IDC_ARROW), nullptr, nullptr, TAB_CONTROL_CLASS},
           true);
}

void TabInsertItem(HWND tabs, int index, LPCTSTR text) {
  if (Find(tabs) == nullptr) return;
  TabState& state = StateOf<TabState>(tabs);
  // The index is clamped, so a negative index inserts in front and one past the end appends.
  index = std::clamp(index, 0, static_cast<int>(state.texts.size()));
  state.texts.insert(state.texts.begin() + index, CString(text != nullptr ? text : ""));
  // current moves with its tab: with current 1, an insert at 0 makes it 2.
  if (state.current >= index) ++state.current;
  InvalidateRect(tabs, nullptr, TRUE);
}

void TabDeleteItem(HWND tabs, int index) {
  if (Find(tabs) == nullptr) return;
  TabState& state = StateOf<TabState>(tabs);
  if (index < 0 || index >= static_cast<int>(state.texts.size())) return;
  state.texts.erase(state.texts.begin() + index);
  // Deleting the chosen tab leaves none chosen, and the parent is not told.
  if (state.current == index)
    state.current = -1;
  else if (state.current > index)
    --state.current;
  InvalidateRect(tabs, nullptr, TRUE);
}

int TabGetCurSel(HWND tabs) {
  return Find(tabs) != nullptr ? StateOf<TabState>(tabs).current : -1;
}

// The index is stored as given, and no TCN_ notification goes to the parent.
void TabSetCurSel(HWND tabs, int index) {
  if (Find(tabs) == nullptr) return;
  StateOf<TabState>(tabs).current = index;
  InvalidateRect(tabs, nullptr, TRUE);
}

// The rect shrinks by 4 on each side and by kTabHeight + 4 at the top: 0,0,300,200 becomes
// 4,24,296,196.
void TabAdjustRect(HWND, RECT* rect) {
  rect->left += 4;
  rect->top += kTabHeight + 4;
  rect->right -= 4;
  rect->bottom -= 4;
}

}  // namespace vex::ui
