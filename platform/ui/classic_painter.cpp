// The classic Windows look: raised frames, a caption bar with its close button, push buttons
// with a black frame for the default one, embossed grey text for disabled controls, popup
// menus with a raised edge and a highlight bar. Colours come from GetSysColor.
#include "platform/ui/classic_painter.h"

#include <algorithm>
#include <vector>

#include "platform/gdi/gdi.h"
#include "platform/ui/menu.h"
#include "platform/ui/window_table.h"

namespace vex::ui::classic {
namespace {

constexpr int kMenuBorder = 3;   // raised edge and one pixel of menu colour
constexpr int kMenuGutter = 17;  // room for the check mark left and the arrow right
// Height of a separator line; the etched line sits in its middle.
constexpr int kMenuSeparator = 9;
constexpr int kMenuAccelGap = 20;  // between the longest text and the longest accelerator
// Side of the square check or radio box, in pixels.
constexpr int kCheckBox = 13;

// Saves the text colour and background mode a painter changes.
class TextScope {
 public:
  // Transparent mode lets text draw over whatever fill lies beneath it; the destructor restores
  // both the saved colour and the saved mode.
  explicit TextScope(HDC dc) : m_dc(dc), m_color(GetTextColor(dc)), m_mode(GetBkMode(dc)) {
    SetBkMode(dc, TRANSPARENT);
  }
  ~TextScope() {
    SetTextColor(m_dc, m_color);
    SetBkMode(m_dc, m_mode);
  }
  TextScope(const TextScope&) = delete;
  TextScope& operator=(const TextScope&) = delete;

 private:
  HDC m_dc;
  COLORREF m_color;
  int m_mode;
};

class FontScope {
 public:
  // A null font leaves the DC as it is and makes the destructor do nothing, so callers need no
  // check of their own.
  FontScope(HDC dc, HFONT font)
      : m_dc(dc), m_saved(font != nullptr ? SelectObject(dc, font) : nullptr) {}
  ~FontScope() {
    if (m_saved != nullptr) SelectObject(m_dc, m_saved);
  }
  FontScope(const FontScope&) = delete;
  FontScope& operator=(const FontScope&) = delete;

 private:
  HDC m_dc;
  HGDIOBJ m_saved;
};

void Fill(HDC dc, const CRect& rect, int colorIndex) {
  // Brushes from GetSysColorBrush are system-owned, so neither Fill nor Frame deletes them.
  FillRect(dc, &rect, GetSysColorBrush(colorIndex));
}

void Frame(HDC dc, const CRect& rect, int colorIndex) {
  FrameRect(dc, &rect, GetSysColorBrush(colorIndex));
}

void Line(HDC dc, int x1, int y1, int x2, int y2, COLORREF color) {
  // One pen per call, selected out again before it is deleted. LineTo stops short of its end
  // point, so (x2, y2) itself is not drawn.
  HPEN pen = CreatePen(PS_SOLID, 1, color);
  HGDIOBJ saved = SelectObject(dc, pen);
  MoveToEx(dc, x1, y1, nullptr);
  LineTo(dc, x2, y2);
  SelectObject(dc, saved);
  DeleteObject(pen);
}

HFONT ShellFont(int weight) {
  // A negative height asks for 11 units of character height rather than of cell height.
  return CreateFont(-11, 0, 0, 0, weight, FALSE, FALSE, FALSE, DEFAULT_CHARSET, OUT_DEFAULT_PRECIS,
                    CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH | FF_DONTCARE,
                    "MS Shell Dlg");
}

HFONT CaptionFont() {
  // Created on the first call and kept for the rest of the process; every caption shares it.
  static const HFONT font = ShellFont(FW_BOLD);
  return font;
}

// Linear blend per channel, with step running from 0 (all a) to steps (all b). Example: from 200
// to 0 at step 1 of 3 gives 200 + (-200 * 1) / 3 = 134. std::max keeps a steps of 0 from dividing
// by zero.
COLORREF Mix(COLORREF a, COLORREF b, int step, int steps) {
  auto channel = [&](int shift) {
    const int from = (a >> shift) & 0xFF;
    const int to = (b >> shift) & 0xFF;
    return static_cast<COLORREF>(from + (to - from) * step / std::max(steps, 1)) << shift;
  };
  // Only the low three bytes are mixed, so the result's top byte is 0.
  return channel(0) | channel(8) | channel(16);
}

// The caption bar: a gradient from the caption colour to its gradient partner, left to right.
void DrawCaptionBar(HDC dc, const CRect& bar, bool active) {
  const COLORREF from = GetSysColor(active ? COLOR_ACTIVECAPTION : COLOR_INACTIVECAPTION);
  const COLORREF to =
      GetSysColor(active ? COLOR_GRADIENTACTIVECAPTION : COLOR_GRADIENTINACTIVECAPTION);
  for (int x = bar.left; x < bar.right; ++x) {
    // Step x - left out of Width() - 1 gives exactly from at the first column and exactly to at
    // the last; with a width of 101, column 50 is the halfway colour. A bar one pixel wide divides
    // by 1 and gets from.
    HBRUSH brush = CreateSolidBrush(Mix(from, to, x - bar.left, bar.Width() - 1));
    const CRect column(x, bar.top, x + 1, bar.bottom);
    FillRect(dc, &column, brush);
    DeleteObject(brush);
  }
}

void DrawCloseButton(HDC dc, CRect button, bool enabled) {
  DrawFrameControl(dc, &button, DFC_BUTTON, DFCS_BUTTONPUSH);
  // The cross: two strokes of two pixels, 8 x 7 in the middle of the button; disabled, grey over
  // a highlight one pixel to the lower right, as disabled text is embossed.
  const int left = button.left + (button.Width() - 8) / 2;
  // The two offsets centre the cross; an odd leftover pixel goes below and to the right.
  const int top = button.top + (button.Height() - 7) / 2;
  auto cross = [&](int offset, COLORREF ink) {
    for (int dx = 0; dx < 2; ++dx) {
      // Because LineTo skips its end point, the falling stroke covers rows top to top + 6. The dx
      // loop doubles each stroke sideways, giving 8 columns.
      Line(dc, left + dx + offset, top + offset, left + dx + 7 + offset, top + 7 + offset, ink);
      Line(dc, left + dx + offset, top + 6 + offset, left + dx + 7 + offset, top - 1 + offset, ink);
    }
  };
  if (enabled) {
    cross(0, GetSysColor(COLOR_BTNTEXT));
    return;
  }
  // The highlight is drawn first and the grey second, so the grey covers it everywhere except one
  // pixel down and to the right.
  cross(1, GetSysColor(COLOR_BTNHIGHLIGHT));
  cross(0, GetSysColor(COLOR_GRAYTEXT));
}

// One menu item as measured for drawing; state holds the MF_ flags with MF_POPUP set for submenu
// items.
struct MenuLine {
  UINT state;
  CString text;   // before the tab
  CString accel;  // after it
  int height;
};

std::vector<MenuLine> MenuLines(HDC dc, HMENU menu) {
  TEXTMETRIC metrics{};
  GetTextMetrics(dc, &metrics);
  // Item height is the larger of the system menu height less 2 and the text height plus 4.
  // Example: tmHeight 13 and SM_CYMENU 20 give 18.
  const int itemHeight =
      std::max(GetSystemMetrics(SM_CYMENU) - 2, static_cast<int>(metrics.tmHeight) + 4);
  std::vector<MenuLine> lines;
  // GetMenuItemCount can return -1 for a failed call; clamping to 0 yields an empty list.
  const int count = std::max(GetMenuItemCount(menu), 0);
  for (int i = 0; i < count; ++i) {
    MenuLine line;
    line.state = GetMenuState(menu, static_cast<UINT>(i), MF_BYPOSITION);
    // Keeps only the low byte of flags and adds MF_POPUP, so later MF_POPUP tests see every
    // submenu whatever the upper bits held.
    if (GetSubMenu(menu, i) != nullptr) line.state = (line.state & 0xFF) | MF_POPUP;
    char buffer[256] = {};
    // Text longer than 255 characters is cut.
    GetMenuString(menu, static_cast<UINT>(i), buffer, sizeof buffer, MF_BYPOSITION);
    line.text = buffer;
    // The split happens at the first tab: "Open\tCtrl+O" becomes text "Open" and accel "Ctrl+O".
    const int tab = line.text.Find('\t');
    if (tab >= 0) {
      line.accel = line.text.Mid(tab + 1);
      line.text = line.text.Left(tab);
    }
    line.height = (line.state & MF_SEPARATOR) != 0 ? kMenuSeparator : itemHeight;
    lines.push_back(line);
  }
  return lines;
}

// DT_CALCRECT grows the empty rectangle to the single-line extent of the text without drawing
// anything.
CSize TextSize(HDC dc, const CString& text) {
  CRect rect(0, 0, 0, 0);
  DrawText(dc, text, text.GetLength(), &rect, DT_SINGLELINE | DT_CALCRECT);
  return rect.Size();
}

// A tick inside a centred 7 x 7 cell: a short falling stroke and a long rising one, each repeated
// on three rows to make it three pixels thick.
void DrawCheckMark(HDC dc, const CRect& cell, COLORREF color) {
  const int x = cell.left + (cell.Width() - 7) / 2;
  const int y = cell.top + (cell.Height() - 7) / 2;
  for (int dy = 0; dy < 3; ++dy) {
    Line(dc, x, y + 2 + dy, x + 3, y + 5 + dy, color);
    Line(dc, x + 2, y + 4 + dy, x + 7, y - 1 + dy, color);
  }
}

void DrawSubmenuArrow(HDC dc, const CRect& cell, COLORREF color) {
  const int x = cell.left + (cell.Width() - 4) / 2;
  const int y = cell.top + (cell.Height() - 7) / 2;
  // Four vertical lines, each 2 pixels shorter than the one before, form a right-pointing triangle
  // 4 wide and 7 high.
  for (int i = 0; i < 4; ++i) Line(dc, x + i, y + i, x + i, y + 7 - i, color);
}

}  // namespace

void DrawNonClient(HDC dc, const CRect& window, DWORD style, DWORD exStyle, LPCTSTR caption,
                   bool active, bool closeEnabled) {
  const NonClientMetrics nc = NonClientOf(style, exStyle);
  // The client edge is 2 pixels and the static edge 1. They are taken off nc.frameX, so outer is
  // what remains for the window frame itself.
  const int edges =
      ((exStyle & WS_EX_CLIENTEDGE) != 0 ? 2 : 0) + ((exStyle & WS_EX_STATICEDGE) != 0 ? 1 : 0);
  int outer = nc.frameX - edges;
  CRect rect = window;
  // A frame of 1 is a thin line. A frame of 2 or more is a raised edge with one face-coloured ring
  // for each further pixel; for example, 4 gives the edge plus two rings. A frame of 0 or less
  // draws nothing.
  if (outer == 1) {
    Frame(dc, rect, COLOR_WINDOWFRAME);
    rect.DeflateRect(1, 1);
  } else if (outer >= 2) {
    DrawEdge(dc, &rect, EDGE_RAISED, BF_RECT | BF_ADJUST);
    for (outer -= 2; outer > 0; --outer) {
      Frame(dc, rect, COLOR_BTNFACE);
      rect.DeflateRect(1, 1);
    }
  }
  if (nc.caption > 0) {
    // The bar stops one pixel short of the caption height, and that last row is filled with the
    // face colour as a divider.
    const CRect bar(rect.left, rect.top, rect.right, rect.top + nc.caption - 1);
    DrawCaptionBar(dc, bar, active);
    Fill(dc, CRect(rect.left, bar.bottom, rect.right, bar.bottom + 1), COLOR_BTNFACE);
    CRect text(bar.left + 3, bar.top, bar.right - 2, bar.bottom);
    if ((style & WS_SYSMENU) != 0) {
      // The close button sits 2 pixels in from the bar's right edge and top, SM_CXSIZE - 2 wide
      // and SM_CYSIZE - 4 high; the title text stops 2 pixels before it.
      const CRect close(bar.right - 2 - (GetSystemMetrics(SM_CXSIZE) - 2), bar.top + 2,
                        bar.right - 2, bar.top + 2 + GetSystemMetrics(SM_CYSIZE) - 4);
      DrawCloseButton(dc, close, closeEnabled);
      text.right = close.left - 2;
    }
    // Both scopes end with this block, so the caption font and colour do not reach the edges drawn
    // below.
    FontScope font(dc, CaptionFont());
    TextScope scope(dc);
    SetTextColor(dc, GetSysColor(active ? COLOR_CAPTIONTEXT : COLOR_INACTIVECAPTIONTEXT));
    const CString title = caption != nullptr ? caption : "";
    DrawText(dc, title, title.GetLength(), &text,
             DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX | DT_END_ELLIPSIS);
    // Moving the top past the caption puts any client or static edge below the caption.
    rect.top += nc.caption;
  }
  // The client edge is drawn outside the static edge, as both use BF_ADJUST to move rect inward.
  if ((exStyle & WS_EX_CLIENTEDGE) != 0) DrawEdge(dc, &rect, EDGE_SUNKEN, BF_RECT | BF_ADJUST);
  if ((exStyle & WS_EX_STATICEDGE) != 0) DrawEdge(dc, &rect, BDR_SUNKENOUTER, BF_RECT | BF_ADJUST);
}

void DrawControlText(HDC dc, CRect rect, LPCTSTR text, UINT format, bool enabled) {
  // A null or empty text draws nothing and leaves the DC untouched.
  if (text == nullptr || *text == '\0') return;
  TextScope scope(dc);
  const int length = static_cast<int>(std::char_traits<char>::length(text));
  // For disabled text, a highlight copy is drawn one pixel down and to the right, then the text in
  // the shadow colour on top. Enabled text keeps the colour the caller selected. TextScope puts
  // the caller's colour back either way.
  if (!enabled) {
    CRect shadow = rect;
    shadow.OffsetRect(1, 1);
    SetTextColor(dc, GetSysColor(COLOR_BTNHIGHLIGHT));
    DrawText(dc, text, length, &shadow, format);
    SetTextColor(dc, GetSysColor(COLOR_BTNSHADOW));
  }
  DrawText(dc, text, length, &rect, format);
}

// The system's icons, drawn as the classic 32 x 32 pictures: a red disc with a white cross,
// a yellow triangle with '!', white discs with a blue '?' or 'i', a window.
void DrawStandardIcon(HDC dc, CPoint at, int id) {
  // The black pen outlines every shape, and the white brush fills any shape drawn before a
  // coloured brush is chosen.
  HGDIOBJ oldPen = SelectObject(dc, GetStockObject(BLACK_PEN));
  HGDIOBJ oldBrush = SelectObject(dc, GetStockObject(WHITE_BRUSH));
  // Brushes are selected as they are made; pens when the caller says.
  auto brush = [&](COLORREF colour) {
    HGDIOBJ made = CreateSolidBrush(colour);
    SelectObject(dc, made);
    return made;
  };
  auto pen = [](COLORREF colour, int width) -> HGDIOBJ { return CreatePen(PS_SOLID, width, colour); };
  // Collects every pen, brush and font made here. They are deleted only after the original pen and
  // brush are selected back, so none is still selected when it goes.
  std::vector<HGDIOBJ> made;
  switch (id) {
    case 32513: {  // IDI_HAND
      made.push_back(brush(RGB(255, 0, 0)));
      made.push_back(pen(RGB(128, 0, 0), 1));
      // Index 1, because the red brush was pushed first.
      SelectObject(dc, made[1]);
      Ellipse(dc, at.x + 1, at.y + 1, at.x + 31, at.y + 31);
      made.push_back(pen(RGB(255, 255, 255), 4));
      SelectObject(dc, made[2]);
      MoveToEx(dc, at.x + 10, at.y + 10, nullptr);
      LineTo(dc, at.x + 22, at.y + 22);
      MoveToEx(dc, at.x + 22, at.y + 10, nullptr);
      LineTo(dc, at.x + 10, at.y + 22);
      break;
    }
    case 32515: {  // IDI_EXCLAMATION
      made.push_back(brush(RGB(255, 255, 0)));
      const POINT triangle[] = {{at.x + 16, at.y + 1}, {at.x + 31, at.y + 29}, {at.x + 1, at.y + 29}};
      Polygon(dc, triangle, 3);
      // A stock brush is not put into made, as it is never deleted.
      SelectObject(dc, GetStockObject(BLACK_BRUSH));
      Rectangle(dc, at.x + 14, at.y + 9, at.x + 18, at.y + 21);
      Rectangle(dc, at.x + 14, at.y + 23, at.x + 18, at.y + 27);
      break;
    }
    case 32514:    // IDI_QUESTION
    case 32516: {  // IDI_ASTERISK
      made.push_back(pen(RGB(0, 0, 128), 1));
      // The brush is still the white one from the start, so the disc is white with a dark blue
      // outline.
      SelectObject(dc, made[0]);
      Ellipse(dc, at.x + 1, at.y + 1, at.x + 31, at.y + 31);
      made.push_back(CreateFont(-24, 0, 0, 0, FW_BOLD, FALSE, FALSE, FALSE, DEFAULT_CHARSET, 0, 0,
                                0, 0, "Times New Roman"));
      HGDIOBJ oldFont = SelectObject(dc, made[1]);
      // Colour, mode and font are restored one by one in this branch, since they are not selected
      // through made.
      const COLORREF oldColour = SetTextColor(dc, RGB(0, 0, 255));
      const int oldMode = SetBkMode(dc, TRANSPARENT);
      CRect box(at.x, at.y + 2, at.x + 32, at.y + 32);
      DrawText(dc, id == 32514 ? "?" : "i", 1, &box, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
      SetBkMode(dc, oldMode);
      SetTextColor(dc, oldColour);
      SelectObject(dc, oldFont);
      break;
    }
    default: {  // IDI_APPLICATION, IDI_WINLOGO
      // The white window body comes first, then a blue strip over its top 5 pixels.
      Rectangle(dc, at.x + 2, at.y + 4, at.x + 30, at.y + 28);
      made.push_back(brush(RGB(0, 0, 128)));
      Rectangle(dc, at.x + 2, at.y + 4, at.x + 30, at.y + 9);
      break;
    }
  }
  SelectObject(dc, oldPen);
  SelectObject(dc, oldBrush);
  for (HGDIOBJ object : made) DeleteObject(object);
}

void DrawPicture(HDC dc, const CRect& rect, ButtonPicture picture, bool centre) {
  CSize size;
  // A handle that StandardIconId maps to a standard id is drawn as that picture at 32 x 32 and
  // never through the handle itself.
  if (const int standard = StandardIconId(picture.icon); standard != 0) {
    CPoint at = rect.TopLeft();
    if (centre) at += CPoint(std::max(0, (rect.Width() - 32) / 2), std::max(0, (rect.Height() - 32) / 2));
    DrawStandardIcon(dc, at, standard);
    return;
  }
  BITMAP bitmap{};
  ICONINFO icon{};
  // A bitmap takes precedence over an icon. An icon's size is taken as the system icon size, not
  // its own, and the bitmaps GetIconInfo hands back are released at once.
  if (picture.bitmap != nullptr && GetObject(picture.bitmap, sizeof bitmap, &bitmap) != 0) {
    size = CSize(bitmap.bmWidth, bitmap.bmHeight);
  } else if (picture.icon != nullptr && GetIconInfo(picture.icon, &icon)) {
    size = CSize(GetSystemMetrics(SM_CXICON), GetSystemMetrics(SM_CYICON));
    if (icon.hbmColor != nullptr) DeleteObject(icon.hbmColor);
    if (icon.hbmMask != nullptr) DeleteObject(icon.hbmMask);
  } else {
    return;
  }
  CPoint at = rect.TopLeft();
  if (centre) {
    // Centring clamps at 0, so a picture larger than rect stays at its top-left corner.
    at.x += std::max(0, (rect.Width() - size.cx) / 2);
    at.y += std::max(0, (rect.Height() - size.cy) / 2);
  }
  if (picture.bitmap != nullptr) {
    HDC memory = CreateCompatibleDC(dc);
    HGDIOBJ saved = SelectObject(memory, picture.bitmap);
    // The blit is cut at rect's right and bottom; for example, a 32-wide bitmap in a 20-wide rect
    // copies 20 columns. Icons are not cut.
    BitBlt(dc, at.x, at.y, std::min<int>(size.cx, rect.right - at.x),
           std::min<int>(size.cy, rect.bottom - at.y), memory, 0, 0, SRCCOPY);
    SelectObject(memory, saved);
    DeleteDC(memory);
  } else {
    DrawIconEx(dc, at.x, at.y, picture.icon, size.cx, size.cy, 0, nullptr, DI_NORMAL);
  }
}

void DrawPushButton(HDC dc, const CRect& rect, LPCTSTR text, UINT state, ButtonPicture picture) {
  CRect face = rect;
  // The default button gets a one-pixel black frame, which shrinks the face inside it.
  if ((state & kPushDefault) != 0) {
    Frame(dc, face, COLOR_WINDOWFRAME);
    face.DeflateRect(1, 1);
  }
  const bool sunken = (state & (kPushPressed | kPushChecked)) != 0;
  // A pressed button is a flat shadow frame around a face fill. A checked one is a sunken edge
  // over the light 3D colour. Any other is a raised push frame.
  if ((state & kPushPressed) != 0) {
    Frame(dc, face, COLOR_BTNSHADOW);
    Fill(dc, CRect(face.left + 1, face.top + 1, face.right - 1, face.bottom - 1), COLOR_BTNFACE);
  } else if ((state & kPushChecked) != 0) {
    CRect edge = face;
    DrawEdge(dc, &edge, EDGE_SUNKEN, BF_RECT | BF_ADJUST);
    Fill(dc, edge, COLOR_3DLIGHT);
  } else {
    CRect edge = face;
    DrawFrameControl(dc, &edge, DFC_BUTTON, DFCS_BUTTONPUSH);
  }
  CRect label = face;
  label.DeflateRect(2, 2);
  // Sunken states shift the label one pixel down and to the right, so the content appears to move
  // with the face.
  if (sunken) label.OffsetRect(1, 1);
  if (picture.bitmap != nullptr || picture.icon != nullptr) {
    label.DeflateRect(1, 1);
    DrawPicture(dc, label, picture, true);
  } else if ((state & kPushMultiline) != 0) {
    // Wrapped text centred as a block: measure first, then place.
    CRect measure = label;
    DrawText(dc, text, -1, &measure, DT_CENTER | DT_WORDBREAK | DT_CALCRECT);
    // DT_VCENTER only centres single lines, so the wrapped block is measured first and its top
    // moved. Example: a 40-high label with 26 of text moves down by 7.
    label.top += std::max(0, (label.Height() - measure.Height()) / 2);
    const COLORREF saved = SetTextColor(dc, GetSysColor(COLOR_BTNTEXT));
    DrawControlText(dc, label, text, DT_CENTER | DT_WORDBREAK, (state & kPushDisabled) == 0);
    SetTextColor(dc, saved);
  } else {
    const COLORREF saved = SetTextColor(dc, GetSysColor(COLOR_BTNTEXT));
    DrawControlText(dc, label, text, DT_CENTER | DT_VCENTER | DT_SINGLELINE,
                    (state & kPushDisabled) == 0);
    SetTextColor(dc, saved);
  }
  if ((state & kPushFocused) != 0) {
    CRect focus = face;
    // The focus rectangle lies 3 pixels inside the face and is drawn last, over the label.
    focus.DeflateRect(3, 3);
    DrawFocusRect(dc, &focus);
  }
}

void DrawCheckButton(HDC dc, const CRect& rect, LPCTSTR text, DWORD style, UINT check, bool pushed,
                     bool focused, bool enabled) {
  const UINT kind = style & BS_TYPEMASK;
  const bool radio = kind == BS_RADIOBUTTON || kind == BS_AUTORADIOBUTTON;
  const bool leftText = (style & BS_LEFTTEXT) != 0;
  // The 13-pixel box is centred vertically; BS_LEFTTEXT moves it to the right edge and the label
  // to its left, with a 4-pixel gap either way.
  const int top = rect.top + (rect.Height() - kCheckBox) / 2;
  CRect box(leftText ? rect.right - kCheckBox : rect.left, top,
            leftText ? rect.right : rect.left + kCheckBox, top + kCheckBox);
  UINT frameState = radio ? DFCS_BUTTONRADIO : DFCS_BUTTONCHECK;
  if ((check & (BST_CHECKED | BST_INDETERMINATE)) != 0) frameState |= DFCS_CHECKED;
  if (pushed) frameState |= DFCS_PUSHED;
  // The third state is a grey tick on the face colour, as Windows shows "neither".
  if (!enabled || (!radio && (check & BST_INDETERMINATE) != 0)) frameState |= DFCS_INACTIVE;
  DrawFrameControl(dc, &box, DFC_BUTTON, frameState);

  CRect label(leftText ? rect.left : box.right + 4, rect.top, leftText ? box.left - 4 : rect.right,
              rect.bottom);
  const UINT format = (style & BS_MULTILINE) != 0 ? DT_WORDBREAK : (DT_SINGLELINE | DT_VCENTER);
  const COLORREF saved = SetTextColor(dc, GetSysColor(COLOR_BTNTEXT));
  DrawControlText(dc, label, text, format, enabled);
  SetTextColor(dc, saved);
  if (focused && text != nullptr && *text != '\0') {
    CRect extent = label;
    // For single-line text, the focus rectangle is the text's measured extent, centred as the
    // label is. It grows by one pixel on each side and is cut to rect.
    DrawText(dc, text, -1, &extent, format | DT_CALCRECT);
    extent.OffsetRect(0, (format & DT_VCENTER) != 0 ? (label.Height() - extent.Height()) / 2 : 0);
    extent.InflateRect(1, 1);
    extent &= rect;
    DrawFocusRect(dc, &extent);
  }
}

void DrawGroupBox(HDC dc, const CRect& rect, LPCTSTR text, bool enabled) {
  TEXTMETRIC metrics{};
  GetTextMetrics(dc, &metrics);
  CRect frame = rect;
  // The etched frame begins half a text height down, so its top line runs through the middle of
  // the label. Example: tmHeight 14 puts it 7 pixels below rect.top.
  frame.top += metrics.tmHeight / 2;
  DrawEdge(dc, &frame, EDGE_ETCHED, BF_RECT);
  if (text == nullptr || *text == '\0') return;
  const CSize size = TextSize(dc, text);
  const CRect label(rect.left + 8, rect.top, rect.left + 8 + size.cx + 2, rect.top + size.cy);
  // The face-coloured fill, 2 pixels wider than the text, erases the line behind the label before
  // the text goes on it.
  Fill(dc, label, COLOR_BTNFACE);
  const COLORREF saved = SetTextColor(dc, GetSysColor(COLOR_BTNTEXT));
  DrawControlText(dc, CRect(label.left + 1, label.top, label.right, label.bottom), text,
                  DT_SINGLELINE | DT_LEFT | DT_TOP, enabled);
  SetTextColor(dc, saved);
}

void DrawStatic(HDC dc, const CRect& rect, LPCTSTR text, DWORD style, bool enabled) {
  CRect area = rect;
  // Shapes are drawn and return at once; only the text styles reach the second switch.
  switch (style & SS_TYPEMASK) {
    case SS_BLACKRECT:
      Fill(dc, area, COLOR_WINDOWFRAME);
      return;
    case SS_GRAYRECT:
      Fill(dc, area, COLOR_BTNSHADOW);
      return;
    case SS_WHITERECT:
      Fill(dc, area, COLOR_BTNHIGHLIGHT);
      return;
    case SS_BLACKFRAME:
      Frame(dc, area, COLOR_WINDOWFRAME);
      return;
    case SS_GRAYFRAME:
      Frame(dc, area, COLOR_BTNSHADOW);
      return;
    case SS_WHITEFRAME:
      Frame(dc, area, COLOR_BTNHIGHLIGHT);
      return;
    case SS_ETCHEDHORZ:
      DrawEdge(dc, &area, EDGE_ETCHED, BF_TOP);
      return;
    case SS_ETCHEDVERT:
      DrawEdge(dc, &area, EDGE_ETCHED, BF_LEFT);
      return;
    case SS_ETCHEDFRAME:
      DrawEdge(dc, &area, EDGE_ETCHED, BF_RECT);
      return;
    default:
      break;
  }
  UINT format = DT_EXPANDTABS;
  switch (style & SS_TYPEMASK) {
    case SS_CENTER:
      format |= DT_CENTER | DT_WORDBREAK;
      break;
    case SS_RIGHT:
      format |= DT_RIGHT | DT_WORDBREAK;
      break;
    case SS_SIMPLE:
    case SS_LEFTNOWORDWRAP:
      format |= DT_SINGLELINE;
      break;
    case SS_LEFT:
      format |= DT_WORDBREAK;
      break;
    default:
      return;  // icons, bitmaps and owner drawing are no text
  }
  if ((style & SS_NOPREFIX) != 0) format |= DT_NOPREFIX;
  if ((style & SS_CENTERIMAGE) != 0)
    format = (format & ~static_cast<UINT>(DT_WORDBREAK)) | DT_SINGLELINE | DT_VCENTER;
  DrawControlText(dc, area, text, format, enabled);
}

HFONT MenuFont() {
  // Shared by measuring, drawing and hit testing, which must agree on text height and widths.
  static const HFONT font = ShellFont(FW_NORMAL);
  return font;
}

CSize MeasurePopupMenu(HDC dc, HMENU menu) {
  FontScope font(dc, MenuFont());
  int textWidth = 0;
  int accelWidth = 0;
  int height = 0;
  for (const MenuLine& line : MenuLines(dc, menu)) {
    height += line.height;
    if ((line.state & MF_SEPARATOR) != 0) continue;
    textWidth = std::max(textWidth, static_cast<int>(TextSize(dc, line.text).cx));
    if (!line.accel.IsEmpty())
      accelWidth = std::max(accelWidth, static_cast<int>(TextSize(dc, line.accel).cx));
  }
  // Width is a gutter, the widest text, the gap and the widest accelerator when any item has one,
  // another gutter, and the border on both sides. Example: text 60 and accelerator 40 give 17 + 60
  // + 20 + 40 + 17 + 6 = 160.
  const int width =
      kMenuGutter + textWidth + (accelWidth > 0 ? kMenuAccelGap + accelWidth : 0) + kMenuGutter;
  // Height is the sum of the item heights plus both borders; three 18-pixel items and one
  // separator give 63 + 6 = 69.
  return CSize(width + 2 * kMenuBorder, height + 2 * kMenuBorder);
}

void DrawPopupMenu(HDC dc, const CRect& rect, HMENU menu, int highlighted) {
  FontScope font(dc, MenuFont());
  TextScope scope(dc);
  CRect inner = rect;
  DrawEdge(dc, &inner, EDGE_RAISED, BF_RECT | BF_ADJUST);
  Fill(dc, inner, COLOR_MENU);
  // Items start one border in from rect. The raised edge takes two of those pixels, and the
  // menu-colour fill covers the third.
  int y = rect.top + kMenuBorder;
  const int left = rect.left + kMenuBorder;
  const int right = rect.right - kMenuBorder;
  const std::vector<MenuLine> lines = MenuLines(dc, menu);
  for (size_t i = 0; i < lines.size(); ++i) {
    const MenuLine& line = lines[i];
    const CRect item(left, y, right, y + line.height);
    y += line.height;
    if ((line.state & MF_SEPARATOR) != 0) {
      CRect etch(item.left, item.top + item.Height() / 2 - 1, item.right,
                 item.top + item.Height() / 2 + 1);
      DrawEdge(dc, &etch, EDGE_ETCHED, BF_TOP);
      continue;
    }
    const bool grey = (line.state & (MF_GRAYED | MF_DISABLED)) != 0;
    // highlighted is a position counting separators too; a value that matches no item lights
    // nothing.
    const bool lit = static_cast<int>(i) == highlighted;
    if (lit) Fill(dc, item, COLOR_HIGHLIGHT);
    const COLORREF ink =
        GetSysColor(lit ? (grey ? COLOR_GRAYTEXT : COLOR_HIGHLIGHTTEXT) : COLOR_MENUTEXT);
    SetTextColor(dc, ink);
    const CRect text(item.left + kMenuGutter, item.top, item.right - kMenuGutter, item.bottom);
    const UINT format = DT_SINGLELINE | DT_VCENTER;
    const bool embossed = grey && !lit;
    DrawControlText(dc, text, line.text, format | DT_LEFT, !embossed);
    // The accelerator shares the text rectangle, aligned right, so it ends at the right gutter.
    if (!line.accel.IsEmpty()) DrawControlText(dc, text, line.accel, format | DT_RIGHT, !embossed);
    const COLORREF mark = grey ? GetSysColor(COLOR_GRAYTEXT) : ink;
    if ((line.state & MF_CHECKED) != 0)
      DrawCheckMark(dc, CRect(item.left, item.top, item.left + kMenuGutter, item.bottom), mark);
    if ((line.state & MF_POPUP) != 0)
      DrawSubmenuArrow(dc, CRect(item.right - kMenuGutter, item.top, item.right, item.bottom),
                       mark);
  }
}

int PopupMenuItemAt(HDC dc, HMENU menu, CPoint point) {
  FontScope font(dc, MenuFont());
  // The point is measured from the menu's own top-left corner, not from the rectangle it was drawn
  // in. Only y is tested, so any x inside the band finds the item.
  int y = kMenuBorder;
  const std::vector<MenuLine> lines = MenuLines(dc, menu);
  for (size_t i = 0; i < lines.size(); ++i) {
    if (point.y >= y && point.y < y + lines[i].height)
      return (lines[i].state & MF_SEPARATOR) != 0 ? -1 : static_cast<int>(i);
    y += lines[i].height;
  }
  return -1;
}

}  // namespace vex::ui::classic
