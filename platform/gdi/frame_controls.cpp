// Frame controls and edges: DrawEdge, DrawFrameControl (buttons, check boxes, radio buttons,
// scroll arrows) in the look of a default Windows desktop, drawn with the calls of this library.
#include <algorithm>

#include "platform/gdi/device.h"

using namespace gdi;

namespace {

// Every straight line and plain fill here is a FillRect with the system colour's brush.
void Line(HDC dc, const RECT& r, int color) { FillRect(dc, &r, GetSysColorBrush(color)); }

// One ring of an edge: top and left first, then bottom and right over the corners.
void Ring(HDC dc, RECT& r, UINT flags, int topLeft, int bottomRight) {
  // Top and left stop one short so bottom and right, drawn after, own the shared corners; only the
  // sides drawn then shrink r, so a following ring lands inside.
  if (flags & BF_TOP) Line(dc, RECT{r.left, r.top, r.right - 1, r.top + 1}, topLeft);
  if (flags & BF_LEFT) Line(dc, RECT{r.left, r.top, r.left + 1, r.bottom - 1}, topLeft);
  if (flags & BF_BOTTOM) Line(dc, RECT{r.left, r.bottom - 1, r.right, r.bottom}, bottomRight);
  if (flags & BF_RIGHT) Line(dc, RECT{r.right - 1, r.top, r.right, r.bottom}, bottomRight);
  if (flags & BF_LEFT) ++r.left;
  if (flags & BF_TOP) ++r.top;
  if (flags & BF_RIGHT) --r.right;
  if (flags & BF_BOTTOM) --r.bottom;
}

// Works on a copy; only BF_ADJUST writes back what is left inside the rings. BF_MONO outranks
// BF_FLAT, and with both outer bits set the raised colours win. EDGE_RAISED with BF_RECT on a 6x6
// rect leaves 2x2 for BF_MIDDLE's fill; on 4x4 nothing is left and nothing is filled.
BOOL Edge(HDC dc, RECT* rect, UINT edge, UINT flags) {
  RECT r = *rect;
  bool mono = flags & BF_MONO, flat = flags & BF_FLAT;
  if (edge & BDR_OUTER) {
    if (mono)
      Ring(dc, r, flags, COLOR_WINDOWFRAME, COLOR_WINDOWFRAME);
    else if (flat)
      Ring(dc, r, flags, COLOR_BTNSHADOW, COLOR_BTNSHADOW);
    else if (edge & BDR_RAISEDOUTER)
      Ring(dc, r, flags, (flags & BF_SOFT) ? COLOR_BTNHIGHLIGHT : COLOR_3DLIGHT, COLOR_3DDKSHADOW);
    else
      Ring(dc, r, flags, COLOR_BTNSHADOW, COLOR_BTNHIGHLIGHT);
  }
  if (edge & BDR_INNER) {
    if (mono || flat)
      Ring(dc, r, flags, mono ? COLOR_WINDOW : COLOR_BTNFACE, mono ? COLOR_WINDOW : COLOR_BTNFACE);
    else if (edge & BDR_RAISEDINNER)
      Ring(dc, r, flags, (flags & BF_SOFT) ? COLOR_3DLIGHT : COLOR_BTNHIGHLIGHT, COLOR_BTNSHADOW);
    else
      Ring(dc, r, flags, COLOR_3DDKSHADOW, COLOR_3DLIGHT);
  }
  if ((flags & BF_MIDDLE) && r.right > r.left && r.bottom > r.top) Line(dc, r, mono ? COLOR_WINDOW : COLOR_BTNFACE);
  if (flags & BF_ADJUST) *rect = r;
  return TRUE;
}

// Largest square centred in r: 20x12 gives 12x12 starting 4 pixels in.
RECT Square(const RECT& r) {
  int side = std::min(r.right - r.left, r.bottom - r.top);
  int x = r.left + (r.right - r.left - side) / 2, y = r.top + (r.bottom - r.top - side) / 2;
  return RECT{x, y, x + side, y + side};
}

// Draws with a temporary pen and brush and puts the context's own back.
template <typename F>
void WithPenAndBrush(HDC dc, COLORREF pen, COLORREF brush, F&& draw) {
  // Width 0 is the thinnest pen. The old objects go back in before the new ones are deleted, since
  // DeleteObject refuses an object still selected.
  HPEN newPen = CreatePen(PS_SOLID, 0, pen);
  HBRUSH newBrush = CreateSolidBrush(brush);
  HGDIOBJ oldPen = SelectObject(dc, newPen);
  HGDIOBJ oldBrush = SelectObject(dc, newBrush);
  draw();
  SelectObject(dc, oldPen);
  SelectObject(dc, oldBrush);
  DeleteObject(newPen);
  DeleteObject(newBrush);
}

void CheckBox(HDC dc, const RECT& rect, UINT state) {
  RECT box = Square(rect);
  UINT flags = BF_RECT | BF_ADJUST | ((state & DFCS_FLAT) ? BF_FLAT : 0) | ((state & DFCS_MONO) ? BF_MONO : 0);
  // The sunken edge shrinks box by 2 on each side before the inside is filled, with the button
  // face when pushed or inactive.
  Edge(dc, &box, EDGE_SUNKEN, flags);
  bool grey = state & (DFCS_INACTIVE | DFCS_PUSHED);
  Line(dc, box, grey ? COLOR_BTNFACE : COLOR_WINDOW);
  if (!(state & DFCS_CHECKED)) return;
  // The tick: seven columns of three pixels, falling then rising.
  static const int drop[7] = {2, 3, 4, 3, 2, 1, 0};
  // Centres a 7x7 tick; column i covers rows drop[i] to drop[i] + 2, so column 2 reaches lowest,
  // rows 4 to 6.
  int x = box.left + (box.right - box.left - 7) / 2, y = box.top + (box.bottom - box.top - 7) / 2;
  int color = (state & DFCS_INACTIVE) ? COLOR_GRAYTEXT : COLOR_WINDOWTEXT;
  for (int i = 0; i < 7; ++i) Line(dc, RECT{x + i, y + drop[i], x + i + 1, y + drop[i] + 3}, color);
}

void RadioButton(HDC dc, const RECT& rect, UINT state) {
  RECT box = Square(rect);
  bool grey = state & (DFCS_INACTIVE | DFCS_PUSHED);
  // Each ring is two arcs split on the diagonal from top-right to bottom-left; under
  // counterclockwise arc direction the upper-left half is in upper and the lower-right in lower.
  auto ring = [&](const RECT& r, int upper, int lower) {
    WithPenAndBrush(dc, GetSysColor(upper), 0, [&] {
      Arc(dc, r.left, r.top, r.right, r.bottom, r.right, r.top, r.left, r.bottom);
    });
    WithPenAndBrush(dc, GetSysColor(lower), 0, [&] {
      Arc(dc, r.left, r.top, r.right, r.bottom, r.left, r.bottom, r.right, r.top);
    });
  };
  COLORREF inside = GetSysColor(grey ? COLOR_BTNFACE : COLOR_WINDOW);
  // The disc is drawn first, in one colour for pen and brush, so rings and dot lie over it.
  WithPenAndBrush(dc, inside, inside, [&] { Ellipse(dc, box.left, box.top, box.right, box.bottom); });
  ring(box, COLOR_BTNSHADOW, COLOR_BTNHIGHLIGHT);
  RECT inner{box.left + 1, box.top + 1, box.right - 1, box.bottom - 1};
  ring(inner, COLOR_3DDKSHADOW, COLOR_3DLIGHT);
  if (state & DFCS_CHECKED) {
    // A third of the side, at least 2: a 13-pixel box gets a 4-pixel dot 4 pixels in.
    int side = box.right - box.left, dot = std::max(2, side / 3);
    int x = box.left + (side - dot) / 2, y = box.top + (side - dot) / 2;
    COLORREF color = GetSysColor((state & DFCS_INACTIVE) ? COLOR_GRAYTEXT : COLOR_WINDOWTEXT);
    WithPenAndBrush(dc, color, color, [&] { Ellipse(dc, x, y, x + dot, y + dot); });
  }
}

void PushButton(HDC dc, RECT rect, UINT state) {
  // Checked draws sunken like pushed; BF_MIDDLE fills the face.
  bool down = state & (DFCS_PUSHED | DFCS_CHECKED);
  UINT flags = BF_RECT | BF_MIDDLE | BF_SOFT | ((state & DFCS_FLAT) ? BF_FLAT : 0) | ((state & DFCS_MONO) ? BF_MONO : 0);
  Edge(dc, &rect, down ? EDGE_SUNKEN : EDGE_RAISED, flags);
}

void ScrollArrow(HDC dc, const RECT& rect, UINT state) {
  bool pushed = state & DFCS_PUSHED;
  RECT face = rect;
  // A pushed arrow gets a single flat shadow ring and moves one pixel right and down; otherwise
  // the full raised edge is drawn.
  Edge(dc, &face, pushed ? BDR_SUNKENOUTER : EDGE_RAISED, BF_RECT | BF_MIDDLE | (pushed ? BF_FLAT : 0));
  RECT box = Square(rect);
  int side = box.right - box.left;
  int half = std::max(1, side / 4);  // half the arrow's base
  int cx = box.left + side / 2 + (pushed ? 1 : 0), cy = box.top + side / 2 + (pushed ? 1 : 0);
  POINT points[3];
  // The low four bits pick the arrow; down, the combo box and any other value draw it pointing
  // down. For a 16-pixel square half is 4, so the up arrow spans cx - 4 to cx + 4 and rises from
  // cy + 2 to cy - 3.
  switch (state & 0x000F) {
    case DFCS_SCROLLUP: points[0] = {cx - half, cy + half / 2}; points[1] = {cx + half, cy + half / 2}; points[2] = {cx, cy - half / 2 - 1}; break;
    case DFCS_SCROLLLEFT: points[0] = {cx + half / 2, cy - half}; points[1] = {cx + half / 2, cy + half}; points[2] = {cx - half / 2 - 1, cy}; break;
    case DFCS_SCROLLRIGHT: points[0] = {cx - half / 2, cy - half}; points[1] = {cx - half / 2, cy + half}; points[2] = {cx + half / 2 + 1, cy}; break;
    default: points[0] = {cx - half, cy - half / 2}; points[1] = {cx + half, cy - half / 2}; points[2] = {cx, cy + half / 2 + 1}; break;
  }
  COLORREF color = GetSysColor((state & DFCS_INACTIVE) ? COLOR_GRAYTEXT : COLOR_BTNTEXT);
  WithPenAndBrush(dc, color, color, [&] { Polygon(dc, points, 3); });
}

std::string Arguments(const RECT& r, UINT a, UINT b) {
  return FormatRect(r) + "," + std::to_string(a) + "," + std::to_string(b);
}

}  // namespace

BOOL DrawEdge(HDC handle, LPRECT rect, UINT edge, UINT flags) {
  DeviceContext* dc = FindDC(handle);
  // Unknown DCs and a null rect fail before anything is drawn.
  if (!dc || !rect) return FALSE;
  CompositeScope scope(*dc, "DrawEdge", Arguments(*rect, edge, flags));
  return Edge(handle, rect, edge, flags);
}

BOOL DrawFrameControl(HDC handle, LPRECT rect, UINT type, UINT state) {
  DeviceContext* dc = FindDC(handle);
  if (!dc || !rect) return FALSE;
  CompositeScope scope(*dc, "DrawFrameControl", Arguments(*rect, type, state));
  if (type == DFC_BUTTON) {
    // Push wins over radio; anything else, 3-state included, draws a check box.
    if (state & DFCS_BUTTONPUSH)
      PushButton(handle, *rect, state);
    else if (state & (DFCS_BUTTONRADIO | DFCS_BUTTONRADIOIMAGE))
      RadioButton(handle, *rect, state);
    else
      CheckBox(handle, *rect, state);
    return TRUE;
  }
  if (type == DFC_SCROLL) {
    ScrollArrow(handle, *rect, state);
    return TRUE;
  }
  // Captions and menus draw nothing and fail.
  Fixme("DrawFrameControl: only buttons and scroll arrows");
  return FALSE;
}
