// Internal: the tab strip of property sheets, the common control "SysTabControl32", with the
// few calls the sheet makes and the TCN_ notifications it answers.
#pragma once

#include "platform/ui/winuser.h"

#define TAB_CONTROL_CLASS "SysTabControl32"
#define TCN_SELCHANGE (0u - 551u)
#define TCN_SELCHANGING (0u - 552u)

namespace vex::ui {

void TabInsertItem(HWND tabs, int index, LPCTSTR text);
void TabDeleteItem(HWND tabs, int index);
int TabGetCurSel(HWND tabs);
void TabSetCurSel(HWND tabs, int index);
// The display area below the tabs, in the coordinates rect is given in.
void TabAdjustRect(HWND tabs, RECT* rect);

}  // namespace vex::ui
