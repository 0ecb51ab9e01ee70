// A popup menu as one line, for comparing menus the menu hook is shown: "text=id" per item,
// "text{...}" per submenu, "-" per separator, "*" after a checked item.
#pragma once

#include <string>

#include "platform/ui/menu.h"

inline std::string MenuText(HMENU menu) {
  std::string text;
  for (int pos = 0; pos < GetMenuItemCount(menu); ++pos) {
    if (pos > 0) text += ",";
    const UINT state = GetMenuState(menu, pos, MF_BYPOSITION);
    if (state & MF_SEPARATOR) {
      text += "-";
      continue;
    }
    char label[128] = {};
    GetMenuString(menu, pos, label, sizeof label, MF_BYPOSITION);
    text += label;
    if (HMENU sub = GetSubMenu(menu, pos)) {
      text += "{" + MenuText(sub) + "}";
      continue;
    }
    text += "=" + std::to_string(GetMenuItemID(menu, pos));
    if (state & MF_CHECKED) text += "*";
  }
  return text;
}
