// A popup menu as one line, for comparing menus the menu hook is shown: "text=id" per item,
// "text{...}" per submenu, "-" per separator, "*" after a checked item.
#pragma once

#include <string>

#include "platform/base/restrict_alarm.h"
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
      VEX_RESTRICT_ALARM_OFF
      text += "{" + MenuText(sub) + "}";
      VEX_RESTRICT_ALARM_ON
      continue;
    }
    VEX_RESTRICT_ALARM_OFF
    text += "=" + std::to_string(GetMenuItemID(menu, pos));
    VEX_RESTRICT_ALARM_ON
    if (state & MF_CHECKED) text += "*";
  }
  return text;
}
