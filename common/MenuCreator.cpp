// CMenuCreator: the popup menu builder.
#include "common/MenuCreator.h"

// The path is walked one backslash-separated segment at a time, descending into the children of
// the entry found or created at each level.
void CMenuCreator::AddItem(LPCTSTR path, UINT id, BOOL separator, BOOL checked) {
  CString rest = path != nullptr ? path : "";
  // An empty or null path adds nothing.
  if (rest.IsEmpty()) return;
  Entries* level = &m_entries;
  CEntry* above = nullptr;
  for (;;) {
    const int backslash = rest.Find('\\');
    // For "a\b" the segment is "a" and rest becomes "b". A trailing backslash, as in "a\", leaves
    // rest empty, so "a" becomes the leaf.
    const CString segment = backslash < 0 ? rest : rest.Left(backslash);
    rest = backslash < 0 ? CString() : rest.Mid(backslash + 1);
    CEntry* entry = nullptr;
    // Siblings are matched by exact text, so two paths that differ only in case make separate
    // entries.
    for (const auto& existing : *level)
      if (existing->text == segment) {
        entry = existing.get();
        break;
      }
    // Id and flags are set only on a newly made entry for the last segment. Entries made along the
    // way keep 0.
    if (entry == nullptr) {
      level->push_back(std::make_unique<CEntry>(segment, above));
      entry = level->back().get();
      if (rest.IsEmpty()) {
        entry->id = id;
        entry->flags = (separator ? MF_SEPARATOR : 0) | (checked ? MF_CHECKED : 0);
      }
    }
    // A path whose entries all exist already changes nothing.
    if (rest.IsEmpty()) return;
    level = &entry->children;
    above = entry;
  }
}

HMENU CMenuCreator::BuildMenu(const Entries& entries) const {
  HMENU menu = ::CreatePopupMenu();
  for (const auto& entry : entries) {
    // Any entry with children becomes a submenu, and its own id and flags go unused.
    if (!entry->children.empty())
      ::AppendMenu(menu, MF_POPUP, reinterpret_cast<UINT_PTR>(BuildMenu(entry->children)),
                   entry->text);
    else
      ::AppendMenu(menu, entry->flags, entry->id, entry->text);
  }
  return menu;
}

UINT CMenuCreator::TrackMenu(int x, int y, CWnd* owner) const {
  HMENU menu = BuildMenu(m_entries);
  // TPM_RETURNCMD returns the chosen id instead of sending WM_COMMAND. DestroyMenu also frees the
  // submenus attached by BuildMenu.
  const UINT chosen = static_cast<UINT>(::TrackPopupMenu(menu, TPM_NONOTIFY | TPM_RETURNCMD, x, y, 0,
                                                         owner != nullptr ? owner->m_hWnd : nullptr,
                                                         nullptr));
  ::DestroyMenu(menu);
  return chosen;
}
