// Internal: how the window system looks, in one place. The classic Windows look, drawn with
// the system colours of the drawing device: window frames and captions, static text, buttons
// and popup menus. Controls paint through these, so one look serves them all.
#pragma once

#include "platform/ui/winuser.h"

namespace vex::ui::classic {

// The frame, edges and caption a window's styles give it; window is the whole window in window
// coordinates (0, 0 at its corner). The client area is left alone. A close button that does
// nothing (SC_CLOSE greyed in the system menu) shows its cross embossed grey.
void DrawNonClient(HDC dc, const CRect& window, DWORD style, DWORD exStyle, LPCTSTR caption,
                   bool active, bool closeEnabled = true);

// Push button states, combined.
enum PushButtonState : UINT {
  kPushDefault = 1,   // the dialog's default button: a black frame around it
  kPushPressed = 2,   // held down: sunken, the text one pixel to the lower right
  kPushFocused = 4,   // the focus rectangle inside
  kPushDisabled = 8,  // embossed grey text
  kPushChecked = 16,  // a push-like check box that is checked: sunken, the face lighter
  kPushMultiline = 32,  // the text wraps at word ends
};
// A picture in place of a push button's text: a bitmap or an icon, centred.
struct ButtonPicture {
  HBITMAP bitmap = nullptr;
  HICON icon = nullptr;
};
// A push button over rect with text in the font selected into dc, or its picture.
void DrawPushButton(HDC dc, const CRect& rect, LPCTSTR text, UINT state,
                    ButtonPicture picture = {});
// A bitmap or icon centred in rect, or at its corner when it does not fit.
void DrawPicture(HDC dc, const CRect& rect, ButtonPicture picture, bool centre);
// A check box or radio button (style: the BS_ kind and BS_LEFTTEXT), check the BST_ check state.
void DrawCheckButton(HDC dc, const CRect& rect, LPCTSTR text, DWORD style, UINT check, bool pushed,
                     bool focused, bool enabled);
void DrawGroupBox(HDC dc, const CRect& rect, LPCTSTR text, bool enabled);
// A static control of style (SS_ kinds: text, frames, rectangles, etched lines); the text
// colour and background are the caller's (WM_CTLCOLORSTATIC).
void DrawStatic(HDC dc, const CRect& rect, LPCTSTR text, DWORD style, bool enabled);
// Text with its '&' mnemonic; disabled text is embossed grey, as Windows greys it.
void DrawControlText(HDC dc, CRect rect, LPCTSTR text, UINT format, bool enabled);

// Popup menus: the size of the popup window for menu, and its drawing; highlighted is the
// position of the item under the pointer, -1 for none.
HFONT MenuFont();
CSize MeasurePopupMenu(HDC dc, HMENU menu);
void DrawPopupMenu(HDC dc, const CRect& rect, HMENU menu, int highlighted);
// The position of the item at point (popup window coordinates), -1 for none or a separator.
int PopupMenuItemAt(HDC dc, HMENU menu, CPoint point);

}  // namespace vex::ui::classic
