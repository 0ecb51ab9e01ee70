// Popup menus: the HMENU functions (CreatePopupMenu, AppendMenu, InsertMenu, CheckMenuItem,
// EnableMenuItem, GetMenuItemCount, GetMenuItemID, GetMenuState, GetMenuString, GetSubMenu,
// TrackPopupMenu, GetSystemMenu), MFC's CMenu over them, and the menu hook that chooses the
// item of the next TrackPopupMenu in place of a person.
#pragma once

#include <functional>

#include "platform/base/cstring.h"
#include "platform/base/exceptions.h"
#include "platform/ui/winuser.h"

VEX_EXPORT HMENU CreatePopupMenu();
VEX_EXPORT HMENU CreateMenu();
VEX_EXPORT BOOL DestroyMenu(HMENU menu);  // destroys its submenus too
VEX_EXPORT BOOL IsMenu(HMENU menu);
VEX_EXPORT BOOL AppendMenu(HMENU menu, UINT flags, UINT_PTR idOrSubmenu, LPCTSTR text);
VEX_EXPORT BOOL InsertMenu(HMENU menu, UINT position, UINT flags, UINT_PTR idOrSubmenu,
                           LPCTSTR text);
VEX_EXPORT BOOL ModifyMenu(HMENU menu, UINT position, UINT flags, UINT_PTR idOrSubmenu,
                           LPCTSTR text);
VEX_EXPORT BOOL DeleteMenu(HMENU menu, UINT position, UINT flags);  // destroys a submenu
VEX_EXPORT BOOL RemoveMenu(HMENU menu, UINT position, UINT flags);  // keeps a submenu
// The previous check or enable state, or (UINT)-1 when the item does not exist.
VEX_EXPORT DWORD CheckMenuItem(HMENU menu, UINT item, UINT flags);
VEX_EXPORT UINT EnableMenuItem(HMENU menu, UINT item, UINT flags);
VEX_EXPORT int GetMenuItemCount(HMENU menu);
VEX_EXPORT UINT GetMenuItemID(HMENU menu, int position);  // -1 for a submenu
VEX_EXPORT UINT GetMenuState(HMENU menu, UINT item, UINT flags);
VEX_EXPORT int GetMenuString(HMENU menu, UINT item, LPTSTR buffer, int size, UINT flags);
VEX_EXPORT HMENU GetSubMenu(HMENU menu, int position);
// With TPM_RETURNCMD the chosen id (0 when dismissed), and no WM_COMMAND. Otherwise TRUE when
// an item was chosen, and its WM_COMMAND is posted to owner unless TPM_NONOTIFY is given.
VEX_EXPORT BOOL TrackPopupMenu(HMENU menu, UINT flags, int x, int y, int reserved, HWND owner,
                               const RECT* rect);
// The window's copy of the system menu, made on first use; revert throws the copy away.
VEX_EXPORT HMENU GetSystemMenu(HWND hwnd, BOOL revert);

// What the menu hook is shown: the menu as it stands, where it opens and for whom.
struct MenuHookCall {
  HMENU menu;
  HWND owner;
  POINT position;
  UINT flags;
  HWND window;  // the popup window showing the menu, for a look at it
};
// Returns the chosen command id, 0 to dismiss the menu. A greyed or disabled item, or an id
// that is not in the menu, dismisses it, since a person cannot choose it.
using MenuHook = std::function<UINT(const MenuHookCall& call)>;
// Installs hook (an empty one removes it) and returns the one installed before.
VEX_EXPORT MenuHook SetMenuHook(MenuHook hook);

// The id of the item whose text is path, searched through the submenus; the parts of path are
// separated by a backslash ("Export\\DXF"), '&' in item texts is ignored. 0 when not found.
VEX_EXPORT UINT FindMenuItemByText(HMENU menu, LPCTSTR path);

class VEX_EXPORT CMenu : public CObject {
 public:
  CMenu() = default;
  ~CMenu() override;  // destroys an attached menu, as MFC does
  CMenu(const CMenu&) = delete;
  CMenu& operator=(const CMenu&) = delete;

  HMENU m_hMenu = nullptr;
  operator HMENU() const { return m_hMenu; }
  HMENU GetSafeHmenu() const { return m_hMenu; }

  // A CMenu for a menu handle, kept until the menu is destroyed.
  static CMenu* FromHandle(HMENU menu);
  BOOL Attach(HMENU menu);
  HMENU Detach();

  BOOL CreatePopupMenu();
  BOOL CreateMenu();
  BOOL DestroyMenu();
  BOOL AppendMenu(UINT flags, UINT_PTR idOrSubmenu = 0, LPCTSTR text = nullptr);
  BOOL InsertMenu(UINT position, UINT flags, UINT_PTR idOrSubmenu = 0, LPCTSTR text = nullptr);
  BOOL ModifyMenu(UINT position, UINT flags, UINT_PTR idOrSubmenu = 0, LPCTSTR text = nullptr);
  BOOL DeleteMenu(UINT position, UINT flags);
  BOOL RemoveMenu(UINT position, UINT flags);
  UINT CheckMenuItem(UINT item, UINT flags);
  UINT EnableMenuItem(UINT item, UINT flags);
  UINT GetMenuItemCount() const;
  UINT GetMenuItemID(int position) const;
  UINT GetMenuState(UINT item, UINT flags) const;
  int GetMenuString(UINT item, LPTSTR buffer, int size, UINT flags) const;
  int GetMenuString(UINT item, CString& text, UINT flags) const;
  CMenu* GetSubMenu(int position) const;
  BOOL TrackPopupMenu(UINT flags, int x, int y, class CWnd* owner, LPCRECT rect = nullptr);
};
