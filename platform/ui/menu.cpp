// CreatePopupMenu, CreateMenu, DestroyMenu, IsMenu, AppendMenu, InsertMenu, ModifyMenu,
// DeleteMenu, RemoveMenu, CheckMenuItem, EnableMenuItem, GetMenuItemCount, GetMenuItemID,
// GetMenuState, GetMenuString, GetSubMenu, TrackPopupMenu, GetSystemMenu, the menu hook and
// CMenu.
#include "platform/ui/menu.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <unordered_map>
#include <vector>

#include "platform/ui/presenter.h"
#include "platform/ui/window_table.h"
#include "platform/ui/wnd.h"

namespace {

// flags keeps only the bits MakeItem allows. submenu is set only for MF_POPUP items, and id only
// for the others.
struct MenuItem {
  UINT flags = 0;
  UINT id = 0;
  HMENU submenu = nullptr;
  CString text;
};

// permanent is a CMenu attached with Attach and not owned by the record; temporary is a wrapper
// that FromHandle creates and the record owns.
struct MenuRecord {
  std::vector<MenuItem> items;
  CMenu* permanent = nullptr;
  std::unique_ptr<CMenu> temporary;
};

// Maps each handle to its record. Handles are counter values rather than addresses, and the hook,
// when set, replaces the presenter in TrackPopupMenu.
struct MenuTable {
  std::unordered_map<HMENU, std::unique_ptr<MenuRecord>> menus;
  uintptr_t nextHandle = 0x20000;
  MenuHook hook;
};

MenuTable& Menus() {
  // Built on first use, so menus can be created during static initialisation elsewhere.
  static MenuTable table;
  return table;
}

MenuRecord* FindMenu(HMENU menu) {
  const auto it = Menus().menus.find(menu);
  if (it == Menus().menus.end()) {
    // Every unknown handle leaves ERROR_INVALID_MENU_HANDLE as the last error.
    SetLastError(ERROR_INVALID_MENU_HANDLE);
    return nullptr;
  }
  return it->second.get();
}

HMENU NewMenu() {
  MenuTable& table = Menus();
  const HMENU handle = reinterpret_cast<HMENU>(table.nextHandle);
  // Each new menu gets a value 4 above the previous one, so the handles of live menus stay
  // distinct and are never null.
  table.nextHandle += 4;
  table.menus.emplace(handle, std::make_unique<MenuRecord>());
  return handle;
}

// The item an MF_BYCOMMAND id names, searched through submenus as Windows does.
MenuItem* ItemByCommand(HMENU menu, UINT id) {
  MenuRecord* record = FindMenu(menu);
  if (record == nullptr) return nullptr;
  // Items on this level are checked before any submenu, so an id here wins over the same id deeper
  // down. Separators and popup items never match.
  for (MenuItem& item : record->items) {
    if (item.submenu == nullptr && (item.flags & MF_SEPARATOR) == 0 && item.id == id)
      return &item;
  }
  for (MenuItem& item : record->items) {
    if (item.submenu == nullptr) continue;
    if (MenuItem* found = ItemByCommand(item.submenu, id)) return found;
  }
  return nullptr;
}

MenuItem* ItemAt(HMENU menu, UINT position, UINT flags) {
  // Without MF_BYPOSITION the position is a command id and the search reaches into submenus; by
  // position only this level is indexed.
  if ((flags & MF_BYPOSITION) == 0) return ItemByCommand(menu, position);
  MenuRecord* record = FindMenu(menu);
  if (record == nullptr || position >= record->items.size()) return nullptr;
  return &record->items[position];
}

MenuItem MakeItem(UINT flags, UINT_PTR idOrSubmenu, LPCTSTR text) {
  MenuItem item;
  item.flags = flags & (MF_GRAYED | MF_DISABLED | MF_CHECKED | MF_POPUP | MF_SEPARATOR |
                        MF_MENUBREAK | MF_MENUBARBREAK | MF_DEFAULT | MF_OWNERDRAW | MF_BITMAP);
  // For MF_POPUP the id argument carries the submenu handle, so AppendMenu(m, MF_POPUP,
  // (UINT_PTR)sub, "&File") stores sub and leaves id 0.
  if ((flags & MF_POPUP) != 0)
    item.submenu = reinterpret_cast<HMENU>(idOrSubmenu);
  else
    item.id = static_cast<UINT>(idOrSubmenu);
  // Only string items keep text; separators, bitmaps and owner-drawn items have none.
  if ((flags & (MF_SEPARATOR | MF_BITMAP | MF_OWNERDRAW)) == 0) item.text = text;
  return item;
}

// Item text as a person reads it: without '&' marks and the accelerator after a tab.
CString ShownText(const CString& text) {
  CString shown;
  const int tab = text.Find('\t');
  const CString label = tab >= 0 ? text.Left(tab) : text;
  for (int i = 0; i < label.GetLength(); ++i) {
    // A '&' is dropped and the next character kept, so "Save && Quit" reads "Save & Quit" and
    // "&File\tCtrl+F" reads "File"; a trailing '&' stays.
    if (label[i] == '&' && i + 1 < label.GetLength()) ++i;
    shown += label[i];
  }
  return shown;
}

// parts[index] may match the shown text or the raw text. The last part must name a command item
// and earlier parts must name popups. deep lets the first part be found in any nested submenu,
// while later parts must follow directly.
UINT FindByParts(HMENU menu, const std::vector<CString>& parts, size_t index, bool deep) {
  MenuRecord* record = FindMenu(menu);
  if (record == nullptr) return 0;
  const bool last = index + 1 == parts.size();
  for (const MenuItem& item : record->items) {
    if (ShownText(item.text) != parts[index] && item.text != parts[index]) continue;
    if (last && item.submenu == nullptr && (item.flags & MF_SEPARATOR) == 0) return item.id;
    if (!last && item.submenu != nullptr) {
      // Once one part has matched, the rest must match level by level, hence deep is false below
      // it.
      if (const UINT id = FindByParts(item.submenu, parts, index + 1, false)) return id;
    }
  }
  // Only after this level fails does the search try each submenu as a new starting point.
  if (!deep) return 0;
  for (const MenuItem& item : record->items) {
    if (item.submenu == nullptr) continue;
    if (const UINT id = FindByParts(item.submenu, parts, index, true)) return id;
  }
  return 0;
}

bool Choosable(HMENU menu, UINT id) {
  const MenuItem* item = ItemByCommand(menu, id);
  // An id that no longer exists, or names a grayed or disabled item, cannot be chosen.
  return item != nullptr && (item->flags & (MF_GRAYED | MF_DISABLED)) == 0;
}

}  // namespace

HMENU CreatePopupMenu() {
  // Menu bars and popups are the same kind of record here.
  return NewMenu();
}

HMENU CreateMenu() {
  return NewMenu();
}

BOOL DestroyMenu(HMENU menu) {
  MenuTable& table = Menus();
  const auto it = table.menus.find(menu);
  if (it == table.menus.end()) {
    SetLastError(ERROR_INVALID_MENU_HANDLE);
    return FALSE;
  }
  // The record is taken out of the table before its submenus are destroyed, so a submenu chain
  // that leads back to it stops at the count check.
  std::unique_ptr<MenuRecord> record = std::move(it->second);
  table.menus.erase(it);
  // Wrappers still pointing at this handle are cleared so they do not destroy it again.
  if (record->permanent != nullptr) record->permanent->m_hMenu = nullptr;
  if (record->temporary) record->temporary->m_hMenu = nullptr;
  // Submenus already destroyed elsewhere are skipped by the count check.
  for (const MenuItem& item : record->items)
    if (item.submenu != nullptr && table.menus.count(item.submenu) != 0) DestroyMenu(item.submenu);
  return TRUE;
}

BOOL IsMenu(HMENU menu) {
  return Menus().menus.count(menu) != 0;
}

BOOL AppendMenu(HMENU menu, UINT flags, UINT_PTR idOrSubmenu, LPCTSTR text) {
  MenuRecord* record = FindMenu(menu);
  if (record == nullptr) return FALSE;
  record->items.push_back(MakeItem(flags, idOrSubmenu, text));
  return TRUE;
}

BOOL InsertMenu(HMENU menu, UINT position, UINT flags, UINT_PTR idOrSubmenu, LPCTSTR text) {
  MenuRecord* record = FindMenu(menu);
  if (record == nullptr) return FALSE;
  // A position past the end, or a command id not found, appends the item.
  auto where = record->items.end();
  if ((flags & MF_BYPOSITION) != 0) {
    if (position < record->items.size()) where = record->items.begin() + position;
  } else {
    where = std::find_if(record->items.begin(), record->items.end(),
                         [&](const MenuItem& item) { return item.id == position; });
  }
  record->items.insert(where, MakeItem(flags, idOrSubmenu, text));
  return TRUE;
}

BOOL ModifyMenu(HMENU menu, UINT position, UINT flags, UINT_PTR idOrSubmenu, LPCTSTR text) {
  MenuItem* item = ItemAt(menu, position, flags);
  if (item == nullptr) return FALSE;
  *item = MakeItem(flags, idOrSubmenu, text);
  return TRUE;
}

namespace {

BOOL TakeOut(HMENU menu, UINT position, UINT flags, bool destroySubmenu) {
  MenuRecord* record = FindMenu(menu);
  if (record == nullptr) return FALSE;
  for (size_t i = 0; i < record->items.size(); ++i) {
    const MenuItem& item = record->items[i];
    // By command only this level's non-popup items match, unlike ItemAt, which searches submenus.
    const bool match = (flags & MF_BYPOSITION) != 0 ? i == position
                                                    : item.submenu == nullptr && item.id == position;
    if (!match) continue;
    // The handle is copied before the erase, since the reference to the item is invalid
    // afterwards.
    const HMENU submenu = item.submenu;
    record->items.erase(record->items.begin() + static_cast<std::ptrdiff_t>(i));
    // DeleteMenu destroys a removed popup's submenu; RemoveMenu leaves the handle alive for the
    // caller.
    if (destroySubmenu && submenu != nullptr) DestroyMenu(submenu);
    return TRUE;
  }
  return FALSE;
}

}  // namespace

BOOL DeleteMenu(HMENU menu, UINT position, UINT flags) {
  return TakeOut(menu, position, flags, true);
}

BOOL RemoveMenu(HMENU menu, UINT position, UINT flags) {
  return TakeOut(menu, position, flags, false);
}

DWORD CheckMenuItem(HMENU menu, UINT item, UINT flags) {
  MenuItem* found = ItemAt(menu, item, flags);
  if (found == nullptr) return static_cast<DWORD>(-1);
  // Returns the previous MF_CHECKED bit, or -1 cast to DWORD when the item is not found; only that
  // bit changes.
  const DWORD previous = found->flags & MF_CHECKED;
  found->flags = (found->flags & ~static_cast<UINT>(MF_CHECKED)) | (flags & MF_CHECKED);
  return previous;
}

UINT EnableMenuItem(HMENU menu, UINT item, UINT flags) {
  MenuItem* found = ItemAt(menu, item, flags);
  if (found == nullptr) return static_cast<UINT>(-1);
  const UINT mask = MF_GRAYED | MF_DISABLED;
  const UINT previous = found->flags & mask;
  // Only the grayed and disabled bits are replaced; the previous pair is returned.
  found->flags = (found->flags & ~mask) | (flags & mask);
  return previous;
}

int GetMenuItemCount(HMENU menu) {
  const MenuRecord* record = FindMenu(menu);
  return record != nullptr ? static_cast<int>(record->items.size()) : -1;
}

UINT GetMenuItemID(HMENU menu, int position) {
  const MenuItem* item = ItemAt(menu, static_cast<UINT>(position), MF_BYPOSITION);
  // A popup item has no command id and reports -1 like a missing one.
  if (item == nullptr || item->submenu != nullptr) return static_cast<UINT>(-1);
  return item->id;
}

UINT GetMenuState(HMENU menu, UINT item, UINT flags) {
  const MenuItem* found = ItemAt(menu, item, flags);
  if (found == nullptr) return static_cast<UINT>(-1);
  if (found->submenu != nullptr) {
    // A popup's state carries its item count in the high byte.
    return (static_cast<UINT>(GetMenuItemCount(found->submenu)) << 8) | (found->flags & 0xFF);
  }
  return found->flags;
}

int GetMenuString(HMENU menu, UINT item, LPTSTR buffer, int size, UINT flags) {
  const MenuItem* found = ItemAt(menu, item, flags);
  if (found == nullptr) return 0;
  // A null buffer or a size of zero asks only for the length, without the terminator.
  if (buffer == nullptr || size <= 0) return found->text.GetLength();
  return vex::ui::CopyToBuffer(found->text, buffer, size);
}

HMENU GetSubMenu(HMENU menu, int position) {
  const MenuItem* item = ItemAt(menu, static_cast<UINT>(position), MF_BYPOSITION);
  return item != nullptr ? item->submenu : nullptr;
}

UINT FindMenuItemByText(HMENU menu, LPCTSTR path) {
  if (path == nullptr) return 0;
  std::vector<CString> parts;
  const CString whole(path);
  int start = 0;
  // Splits at each backslash, so "File\\Save As" yields "File" and "Save As"; a path with no
  // backslash is one part. Returns 0 when nothing matches.
  for (int slash = whole.Find('\\'); slash >= 0; slash = whole.Find('\\', start)) {
    parts.push_back(whole.Mid(start, slash - start));
    start = slash + 1;
  }
  parts.push_back(whole.Mid(start));
  return FindByParts(menu, parts, 0, true);
}

MenuHook SetMenuHook(MenuHook hook) {
  // Returns the old hook, so a caller can restore it later.
  MenuHook previous = std::move(Menus().hook);
  Menus().hook = std::move(hook);
  return previous;
}

BOOL TrackPopupMenu(HMENU menu, UINT flags, int x, int y, int, HWND owner, const RECT*) {
  if (FindMenu(menu) == nullptr) return FALSE;
  if (!IsWindow(owner)) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return FALSE;
  }
  if ((flags & TPM_NONOTIFY) == 0)
    SendMessage(owner, WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(menu), 0);
  // A copy, so a hook that replaces itself while choosing stays alive until it returns.
  const MenuHook hook = Menus().hook;
  // The window may be null; the choice comes from the hook or the presenter either way.
  const HWND shown = vex::ui::ShowPopupMenuWindow(menu, POINT{x, y}, flags);
  UINT chosen = 0;
  if (hook)
    chosen = hook(MenuHookCall{menu, owner, POINT{x, y}, flags, shown});
  else
    chosen = vex::ui::ThePresenter().ChooseMenuItem(menu, owner, POINT{x, y});
  if (shown != nullptr) DestroyWindow(shown);
  // The chosen id is checked against the menu as it stands after the choice, so items disabled
  // meanwhile yield 0.
  if (chosen != 0 && !Choosable(menu, chosen)) chosen = 0;
  // With TPM_RETURNCMD the id itself is returned and no WM_COMMAND is sent.
  if ((flags & TPM_RETURNCMD) != 0) return static_cast<BOOL>(chosen);
  // Posted, not sent, so the owner handles the command after this call returns.
  if (chosen != 0 && (flags & TPM_NONOTIFY) == 0) PostMessage(owner, WM_COMMAND, chosen, 0);
  return chosen != 0;
}

HMENU GetSystemMenu(HWND hwnd, BOOL revert) {
  vex::ui::WindowRecord* window = vex::ui::Lookup(hwnd);
  if (window == nullptr) return nullptr;
  // Reverting destroys the cached menu; the next call without revert builds a fresh one.
  if (revert) {
    if (window->systemMenu != nullptr) DestroyMenu(window->systemMenu);
    window->systemMenu = nullptr;
    return nullptr;
  }
  // The menu is built once per window and cached in its record, so changes to it persist.
  if (window->systemMenu != nullptr) return window->systemMenu;
  // The German texts of the system menu, with the items the window's styles allow.
  const DWORD style = window->style;
  const HMENU menu = CreatePopupMenu();
  if ((style & (WS_MINIMIZEBOX | WS_MAXIMIZEBOX)) != 0)
    AppendMenu(menu, MF_STRING | MF_GRAYED, SC_RESTORE, "&Wiederherstellen");
  AppendMenu(menu, MF_STRING, SC_MOVE, "&Verschieben");
  if ((style & WS_THICKFRAME) != 0) AppendMenu(menu, MF_STRING, SC_SIZE, "&Größe ändern");
  if ((style & WS_MINIMIZEBOX) != 0) AppendMenu(menu, MF_STRING, SC_MINIMIZE, "Mi&nimieren");
  if ((style & WS_MAXIMIZEBOX) != 0) AppendMenu(menu, MF_STRING, SC_MAXIMIZE, "Ma&ximieren");
  AppendMenu(menu, MF_SEPARATOR, 0, nullptr);
  AppendMenu(menu, MF_STRING, SC_CLOSE, "&Schließen\tAlt+F4");
  window->systemMenu = menu;
  return menu;
}

// CMenu

CMenu::~CMenu() {
  if (m_hMenu != nullptr) {
    MenuRecord* record = FindMenu(m_hMenu);
    // Only the CMenu attached as permanent owner destroys the menu; temporary wrappers and
    // detached objects leave it alive.
    if (record != nullptr && record->permanent == this) ::DestroyMenu(m_hMenu);
  }
}

CMenu* CMenu::FromHandle(HMENU menu) {
  const auto it = Menus().menus.find(menu);
  if (it == Menus().menus.end()) return nullptr;
  MenuRecord& record = *it->second;
  // An attached CMenu is returned in preference to a wrapper. A wrapper is created once and lives
  // until the menu is destroyed, so the pointer stays valid that long.
  if (record.permanent != nullptr) return record.permanent;
  if (!record.temporary) {
    record.temporary = std::make_unique<CMenu>();
    record.temporary->m_hMenu = menu;
  }
  return record.temporary.get();
}

BOOL CMenu::Attach(HMENU menu) {
  MenuRecord* record = FindMenu(menu);
  // Fails for unknown handles and for an object already holding a menu.
  if (record == nullptr || m_hMenu != nullptr) return FALSE;
  m_hMenu = menu;
  record->permanent = this;
  return TRUE;
}

HMENU CMenu::Detach() {
  const HMENU menu = m_hMenu;
  const auto it = Menus().menus.find(menu);
  // Clears ownership only if this object holds it, so a wrapper's Detach leaves the owner in
  // place.
  if (it != Menus().menus.end() && it->second->permanent == this) it->second->permanent = nullptr;
  m_hMenu = nullptr;
  return menu;
}

BOOL CMenu::CreatePopupMenu() {
  return Attach(::CreatePopupMenu());
}

BOOL CMenu::CreateMenu() {
  return Attach(::CreateMenu());
}

BOOL CMenu::DestroyMenu() {
  if (m_hMenu == nullptr) return FALSE;
  // Detaching first stops the owner link from pointing at this object while the menu is destroyed.
  return ::DestroyMenu(Detach());
}

BOOL CMenu::AppendMenu(UINT flags, UINT_PTR idOrSubmenu, LPCTSTR text) {
  return ::AppendMenu(m_hMenu, flags, idOrSubmenu, text);
}

BOOL CMenu::InsertMenu(UINT position, UINT flags, UINT_PTR idOrSubmenu, LPCTSTR text) {
  return ::InsertMenu(m_hMenu, position, flags, idOrSubmenu, text);
}

BOOL CMenu::ModifyMenu(UINT position, UINT flags, UINT_PTR idOrSubmenu, LPCTSTR text) {
  return ::ModifyMenu(m_hMenu, position, flags, idOrSubmenu, text);
}

BOOL CMenu::DeleteMenu(UINT position, UINT flags) {
  return ::DeleteMenu(m_hMenu, position, flags);
}

BOOL CMenu::RemoveMenu(UINT position, UINT flags) {
  return ::RemoveMenu(m_hMenu, position, flags);
}

UINT CMenu::CheckMenuItem(UINT item, UINT flags) {
  return ::CheckMenuItem(m_hMenu, item, flags);
}

UINT CMenu::EnableMenuItem(UINT item, UINT flags) {
  return ::EnableMenuItem(m_hMenu, item, flags);
}

UINT CMenu::GetMenuItemCount() const {
  return static_cast<UINT>(::GetMenuItemCount(m_hMenu));
}

UINT CMenu::GetMenuItemID(int position) const {
  return ::GetMenuItemID(m_hMenu, position);
}

UINT CMenu::GetMenuState(UINT item, UINT flags) const {
  return ::GetMenuState(m_hMenu, item, flags);
}

int CMenu::GetMenuString(UINT item, LPTSTR buffer, int size, UINT flags) const {
  return ::GetMenuString(m_hMenu, item, buffer, size, flags);
}

int CMenu::GetMenuString(UINT item, CString& text, UINT flags) const {
  // Asks for the length first, then copies into a buffer with room for the terminator; for a
  // missing item both calls yield 0 and the text is empty.
  const int length = ::GetMenuString(m_hMenu, item, nullptr, 0, flags);
  const int copied = ::GetMenuString(m_hMenu, item, text.GetBufferSetLength(length), length + 1,
                                     flags);
  text.ReleaseBuffer(copied);
  return copied;
}

CMenu* CMenu::GetSubMenu(int position) const {
  // For an item without a submenu the null handle is not in the table, so the result is null.
  return FromHandle(::GetSubMenu(m_hMenu, position));
}

BOOL CMenu::TrackPopupMenu(UINT flags, int x, int y, CWnd* owner, LPCRECT rect) {
  return ::TrackPopupMenu(m_hMenu, flags, x, y, 0, owner != nullptr ? owner->m_hWnd : nullptr,
                          rect);
}
