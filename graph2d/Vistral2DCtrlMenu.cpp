// CVistral2DCtrl: the context menu of a right click, with the control's view commands and the
// entries the container defines.
#include <algorithm>
#include <vector>

#include "graph2d/Drawable.h"
#include "platform/ui/menu.h"

namespace {

// Ids of the control's own items. A container entry with one of these ids is handled by
// OnContextMenuChoice as the control's command and never fires ContextMenu.
constexpr LONG kPanCommand = 10001;
constexpr LONG kZoomCommand = 10002;
constexpr LONG kFitCommand = 10003;
constexpr LONG kScriptCommand = 10004;
constexpr LONG kDwgCommand = 10005;
// The id that makes a container entry a separator.
constexpr LONG kSeparator = 2048;

// Doubles the position and adds 1 for items, so a separator sorts just before an item at the same
// position. If item 7 is the highest, it has key 15, a separator placed after it gets position 8
// and key 16, and an item with id 8 gets key 17.
LONGLONG MenuKey(LONGLONG position, BOOL separator) { return position * 2 + (separator ? 0 : 1); }

UINT ItemFlags(const CVistral2DCtrl::menuItem& item) {
  UINT flags = MF_STRING;
  if (!item.enabled) flags |= MF_GRAYED | MF_DISABLED;
  if (item.checked) flags |= MF_CHECKED;
  return flags;
}

// Two or more parts mark an entry that belongs in a submenu.
int PartCount(const CString& text) {
  CStringArray parts;
  CVistral2DCtrl::SplitMenuPath(text, '\\', parts);
  return static_cast<int>(parts.GetSize());
}

}  // namespace

// ---- Entries -----------------------------------------------------------------------------

void CVistral2DCtrl::DefineContextMenu(LPCTSTR menuStr, LONG menuID, BOOL bEnabled, BOOL bChecked) {
  menuItem item;
  item.text = menuStr != nullptr ? menuStr : "";
  item.id = menuID;
  item.enabled = bEnabled;
  item.checked = bChecked;
  // Items are keyed by their id, so defining an id again replaces the earlier entry.
  const BOOL separator = menuID == kSeparator;
  LONGLONG position = menuID;
  if (separator && !m_ContextMenu.IsEmpty()) {
    // Right after the highest item so far; 64 bits, so the largest id has a successor.
    BOOL anyItem = FALSE;
    LONGLONG highest = 0;
    LONGLONG key = 0;
    menuItem entry;
    for (POSITION pos = m_ContextMenu.GetStartPosition(); pos != nullptr;) {
      m_ContextMenu.GetNextAssoc(pos, key, entry);
      if (entry.id == kSeparator) continue;
      highest = anyItem ? std::max<LONGLONG>(highest, entry.id) : entry.id;
      anyItem = TRUE;
    }
    // Two separators defined with no new higher item between them get the same key, and the second
    // replaces the first. With no items at all, the position stays 2048.
    position = anyItem ? highest + 1 : kSeparator;
  }
  m_ContextMenu.SetAt(MenuKey(position, separator), item);
}

void CVistral2DCtrl::ClearContextMenu() { m_ContextMenu.RemoveAll(); }

void CVistral2DCtrl::SplitMenuPath(const CString& text, char separator, CStringArray& parts) {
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

// ---- Menu --------------------------------------------------------------------------------

void CVistral2DCtrl::BuildContextMenu(CMenu& menu) {
  // The control's own commands always come first, and the script entry appears only while
  // scripting is on.
  menu.AppendMenu(MF_STRING | (m_bPanMode ? MF_CHECKED : 0), kPanCommand, "Ausschnitt verschieben");
  menu.AppendMenu(MF_STRING | (m_bZoomMode ? MF_CHECKED : 0), kZoomCommand, "Ausschnitt zoomen");
  menu.AppendMenu(MF_STRING, kFitCommand, "Formatfüllend zeichnen");
  if (m_bScripting) menu.AppendMenu(MF_STRING, kScriptCommand, "Als Script speichern");

  // Ascending keys, however sparse: the menu never costs more than its entries.
  std::vector<std::pair<LONGLONG, menuItem>> entries;
  LONGLONG key = 0;
  menuItem item;
  for (POSITION pos = m_ContextMenu.GetStartPosition(); pos != nullptr;) {
    m_ContextMenu.GetNextAssoc(pos, key, item);
    entries.emplace_back(key, item);
  }
  std::sort(entries.begin(), entries.end(),
            [](const auto& a, const auto& b) { return a.first < b.first; });
  // The separator before the container's entries appears only if the container defined any.
  if (entries.empty()) return;
  menu.AppendMenu(MF_SEPARATOR);

  const size_t count = entries.size();
  for (size_t i = 0; i < count; ++i) {
    const menuItem& entry = entries[i].second;
    if (entry.id == kSeparator) {
      menu.AppendMenu(MF_SEPARATOR);
      continue;
    }
    if (entry.id == 0 || entry.text.IsEmpty()) continue;
    CStringArray parts;
    SplitMenuPath(entry.text, '\\', parts);
    // A text without a path becomes a plain item showing its full text.
    if (parts.GetSize() < 2) {
      menu.AppendMenu(ItemFlags(entry), static_cast<UINT>(entry.id), entry.text);
      continue;
    }
    // A run of entries with a path (entries without text lie within it and are passed over);
    // consecutive entries of one name share a submenu. Only two levels exist.
    size_t end = i;
    while (end < count && (entries[end].second.text.IsEmpty() || PartCount(entries[end].second.text) >= 2)) ++end;
    // Submenus are created lazily. When the first part's name changes, the finished popup is
    // appended. Names that recur after another name make a second popup, and any parts beyond the
    // second are dropped.
    HMENU submenu = nullptr;
    CString name;
    for (size_t j = i; j < end; ++j) {
      const menuItem& step = entries[j].second;
      SplitMenuPath(step.text, '\\', parts);
      if (parts.GetSize() < 2) continue;
      if (submenu != nullptr && name != parts[0]) {
        menu.AppendMenu(MF_POPUP, reinterpret_cast<UINT_PTR>(submenu), name);
        submenu = nullptr;
      }
      if (submenu == nullptr) submenu = ::CreatePopupMenu();
      name = parts[0];
      ::AppendMenu(submenu, ItemFlags(step), static_cast<UINT>(step.id), parts[1]);
    }
    if (submenu != nullptr) menu.AppendMenu(MF_POPUP, reinterpret_cast<UINT_PTR>(submenu), name);
    // Resumes the outer loop at end, because its ++i follows.
    i = end - 1;
  }
}

void CVistral2DCtrl::OnContextMenu(CWnd*, CPoint point) {
  // Without pan and zoom enabled, no menu shows, the container's entries included.
  if (!m_bPanZoom) return;
  // From the keyboard (-1, -1): at the control's upper-left corner, as Windows programs do.
  if (point == CPoint(-1, -1)) {
    point = CPoint(0, 0);
    ClientToScreen(&point);
  }
  CMenu menu;
  menu.CreatePopupMenu();
  BuildContextMenu(menu);
  // Set before UpdateCursor, so ChooseCursor shows the standard cursor while the menu is up.
  m_bMenuOpen = TRUE;
  UpdateCursor();
  // TPM_RETURNCMD returns the chosen id here instead of posting WM_COMMAND, so the choice is
  // handled synchronously after the menu is gone.
  const LONG choice =
      static_cast<LONG>(menu.TrackPopupMenu(TPM_LEFTALIGN | TPM_RETURNCMD | TPM_NONOTIFY, point.x, point.y, this));
  m_bMenuOpen = FALSE;
  menu.DestroyMenu();
  OnContextMenuChoice(choice);
}

void CVistral2DCtrl::OnContextMenuChoice(LONG choice) {
  // Pan and zoom exclude each other: choosing one switches the other off and toggles itself. Fit
  // leaves both off and passes SetZoomArea an empty area.
  switch (choice) {
    case kPanCommand:
      m_bZoomMode = FALSE;
      m_bPanMode = !m_bPanMode;
      break;
    case kZoomCommand:
      m_bPanMode = FALSE;
      m_bZoomMode = !m_bZoomMode;
      break;
    case kFitCommand:
      m_bPanMode = FALSE;
      m_bZoomMode = FALSE;
      SetZoomArea(0, 0, 0, 0);
      break;
    case kScriptCommand: m_Script.Save("test.script.txt"); break;
    case kDwgCommand: ExportDWG(); break;
    default: FireContextMenu(choice); break;
  }
}
