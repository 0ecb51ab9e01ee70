// CVistral3DCtrl: the context menu, with the built-in view commands and the container's
// entries, and what a choice does.
#include <algorithm>
#include <vector>

#include "graph3d/Vistral3DCtrl.h"
#include "outside/parlance/parlance.h"
#include "platform/ui/menu.h"

namespace {

const long kSeparatorId = 2048;

struct BuiltIn {
  UINT id;
  const char* text;
  LONG mode;  // the input mode it sets and is checked by; -1 for none
};

const BuiltIn kBuiltIns[] = {
    {10001, "Ansicht drehen (3D-Orbit)", 0},
    {10002, "Ansicht zoomen", 2},
    {10003, "Ansicht verschieben", 1},
    {0, nullptr, -1},
    {10004, "Bild speichern unter...", -1},
};

UINT ItemFlags(const CVistral3DCtrl::menuItem& item) {
  UINT flags = MF_STRING;
  if (!item.enabled) flags |= MF_GRAYED | MF_DISABLED;
  if (item.checked) flags |= MF_CHECKED;
  return flags;
}

bool JoinsSubmenu(const CVistral3DCtrl::menuItem& item) {
  if (item.text.IsEmpty()) return true;
  CStringArray parts;
  CVistral3DCtrl::SplitMenuPath(item.text, '\\', parts);
  return parts.GetSize() >= 2;
}

}  // namespace

void CVistral3DCtrl::DefineContextMenu(LPCTSTR menuStr, LONG menuID, BOOL bEnabled,
                                       BOOL bChecked) {
  menuItem item;
  item.text = menuStr != nullptr ? menuStr : "";
  item.id = menuID;
  item.enabled = bEnabled;
  item.checked = bChecked;
  int key = menuID;
  if (menuID == kSeparatorId && !m_ContextMenu.IsEmpty()) {
    // Right after the highest entry so far, so that it separates what comes later.
    bool any = false;
    int highest = 0;
    for (POSITION pos = m_ContextMenu.GetStartPosition(); pos != nullptr;) {
      int stored = 0;
      menuItem entry;
      m_ContextMenu.GetNextAssoc(pos, stored, entry);
      if (entry.id == kSeparatorId) continue;
      if (!any || entry.id > highest) highest = entry.id;
      any = true;
    }
    key = any ? highest + 1 : kSeparatorId;
  }
  m_ContextMenu.SetAt(key, item);
}

void CVistral3DCtrl::SplitMenuPath(const CString& text, TCHAR separator, CStringArray& parts) {
  parts.RemoveAll();
  CString rest = text;
  while (!rest.IsEmpty()) {
    const int at = rest.Find(separator);
    if (at >= 0) {
      parts.Add(rest.Left(at));
      rest = rest.Mid(at + 1);
    } else {
      parts.Add(rest);
      rest.Empty();
    }
    rest.Trim();
  }
}

int CVistral3DCtrl::CountMenuPathParts(const CString& text, TCHAR separator) {
  CStringArray parts;
  SplitMenuPath(text, separator, parts);
  return static_cast<int>(parts.GetSize());
}

// The container's ids are walked in ascending order rather than used as array indexes, so any
// id the container picks, negative or huge, gives the same menu without a large allocation.
HMENU CVistral3DCtrl::BuildContextMenu() {
  CMenu menu;
  menu.CreatePopupMenu();
  for (const BuiltIn& builtIn : kBuiltIns) {
    if (builtIn.text == nullptr) {
      menu.AppendMenu(MF_SEPARATOR);
      continue;
    }
    const UINT check = builtIn.mode >= 0 && builtIn.mode == m_InputMode ? MF_CHECKED : 0;
    menu.AppendMenu(MF_STRING | check, builtIn.id,
                    PRL_Translate("VEX Eingabe", "vistral", "vistral3d", builtIn.text));
  }

  std::vector<int> keys;
  for (POSITION pos = m_ContextMenu.GetStartPosition(); pos != nullptr;) {
    int key = 0;
    menuItem entry;
    m_ContextMenu.GetNextAssoc(pos, key, entry);
    keys.push_back(key);
  }
  std::sort(keys.begin(), keys.end());
  std::vector<menuItem> entries;
  for (int key : keys) entries.push_back(m_ContextMenu.PLookup(key)->value);
  if (!entries.empty()) menu.AppendMenu(MF_SEPARATOR);

  CStringArray parts;
  for (size_t i = 0; i < entries.size();) {
    const menuItem& entry = entries[i];
    if (entry.id == kSeparatorId) {
      menu.AppendMenu(MF_SEPARATOR);
      ++i;
      continue;
    }
    if (entry.id == 0 || entry.text.IsEmpty()) {
      ++i;
      continue;
    }
    SplitMenuPath(entry.text, '\\', parts);
    if (parts.GetSize() < 2) {
      menu.AppendMenu(ItemFlags(entry), static_cast<UINT_PTR>(entry.id), entry.text);
      ++i;
      continue;
    }
    // A run of entries with paths, each title's items in a submenu of their own; a title
    // coming back after another starts a new submenu.
    HMENU submenu = ::CreatePopupMenu();
    CString title;
    bool titled = false;
    for (; i < entries.size() && JoinsSubmenu(entries[i]); ++i) {
      if (entries[i].text.IsEmpty()) continue;
      SplitMenuPath(entries[i].text, '\\', parts);
      if (titled && parts[0] != title) {
        menu.AppendMenu(MF_POPUP, reinterpret_cast<UINT_PTR>(submenu), title);
        submenu = ::CreatePopupMenu();
      }
      title = parts[0];
      titled = true;
      ::AppendMenu(submenu, ItemFlags(entries[i]), static_cast<UINT_PTR>(entries[i].id), parts[1]);
    }
    menu.AppendMenu(MF_POPUP, reinterpret_cast<UINT_PTR>(submenu), title);
  }
  return menu.Detach();
}

void CVistral3DCtrl::OnContextMenu(CWnd*, CPoint point) {
  // From the keyboard (-1, -1): at the control's upper-left corner, as Windows programs do.
  if (point == CPoint(-1, -1)) {
    point = CPoint(0, 0);
    ClientToScreen(&point);
  }
  HMENU menu = BuildContextMenu();
  m_bMenuOpen = TRUE;
  const UINT chosen = static_cast<UINT>(::TrackPopupMenu(
      menu, TPM_LEFTALIGN | TPM_RIGHTBUTTON | TPM_RETURNCMD | TPM_NONOTIFY, point.x, point.y, 0,
      m_hWnd, nullptr));
  m_bMenuOpen = FALSE;
  ::DestroyMenu(menu);
  switch (chosen) {
    case 10001: m_InputMode = 0; break;
    case 10002: m_InputMode = 2; break;
    case 10003: m_InputMode = 1; break;
    case 10004: SaveImageAs(""); break;
    default: FireContextMenu(static_cast<LONG>(chosen)); break;
  }
}
