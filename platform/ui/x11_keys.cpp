// The X11 presenter's key translation: X keysyms to Windows virtual keys.
#include "platform/ui/x11_keys.h"

// Xlib's macros (None, Bool, Status) would clash with names in our headers: it comes last.
#include <X11/keysym.h>

namespace vex::ui {
namespace {

// Keysyms to Windows virtual keys, by the key's first level, as a German Windows names them.
struct KeyName {
  unsigned long keysym;
  UINT vk;
};
constexpr KeyName kKeys[] = {
    {XK_BackSpace, VK_BACK},
    {XK_Tab, VK_TAB},
    {XK_ISO_Left_Tab, VK_TAB},
    {XK_Return, VK_RETURN},
    {XK_KP_Enter, VK_RETURN},
    {XK_Escape, VK_ESCAPE},
    {XK_space, VK_SPACE},
    {XK_Prior, VK_PRIOR},
    {XK_Next, VK_NEXT},
    {XK_End, VK_END},
    {XK_Home, VK_HOME},
    {XK_Left, VK_LEFT},
    {XK_Up, VK_UP},
    {XK_Right, VK_RIGHT},
    {XK_Down, VK_DOWN},
    {XK_KP_Prior, VK_PRIOR},
    {XK_KP_Next, VK_NEXT},
    {XK_KP_End, VK_END},
    {XK_KP_Home, VK_HOME},
    {XK_KP_Left, VK_LEFT},
    {XK_KP_Up, VK_UP},
    {XK_KP_Right, VK_RIGHT},
    {XK_KP_Down, VK_DOWN},
    {XK_Insert, VK_INSERT},
    {XK_KP_Insert, VK_INSERT},
    {XK_Delete, VK_DELETE},
    {XK_KP_Delete, VK_DELETE},
    {XK_Shift_L, VK_SHIFT},
    {XK_Shift_R, VK_SHIFT},
    {XK_Control_L, VK_CONTROL},
    {XK_Control_R, VK_CONTROL},
    {XK_Alt_L, VK_MENU},
    {XK_Alt_R, VK_MENU},
    {XK_Meta_L, VK_MENU},
    {XK_Menu, VK_APPS},
    {XK_Caps_Lock, 0x14},
    {XK_KP_Add, VK_ADD},
    {XK_KP_Subtract, VK_SUBTRACT},
    {XK_KP_Multiply, 0x6A},
    {XK_KP_Divide, 0x6F},
    {XK_KP_Decimal, 0x6E},
    {XK_KP_Separator, 0x6E},
    {XK_comma, VK_OEM_COMMA},
    {XK_period, VK_OEM_PERIOD},
    {XK_minus, VK_OEM_MINUS},
    {XK_plus, VK_OEM_PLUS},
    {XK_udiaeresis, 0xBA},
    {XK_numbersign, 0xBF},
    {XK_odiaeresis, 0xC0},
    {XK_ssharp, 0xDB},
    {XK_dead_circumflex, 0xDC},
    {XK_dead_acute, 0xDD},
    {XK_adiaeresis, 0xDE},
    {XK_less, 0xE2},
};

}  // namespace

UINT VirtualKeyOfKeysym(unsigned long keysym) {
  if (keysym >= XK_a && keysym <= XK_z) return static_cast<UINT>('A' + (keysym - XK_a));
  if (keysym >= XK_A && keysym <= XK_Z) return static_cast<UINT>(keysym);
  if (keysym >= XK_0 && keysym <= XK_9) return static_cast<UINT>(keysym);
  if (keysym >= XK_KP_0 && keysym <= XK_KP_9) return static_cast<UINT>(0x60 + (keysym - XK_KP_0));
  if (keysym >= XK_F1 && keysym <= XK_F24) return static_cast<UINT>(VK_F1 + (keysym - XK_F1));
  for (const KeyName& key : kKeys)
    if (key.keysym == keysym) return key.vk;
  return 0;
}

}  // namespace vex::ui
