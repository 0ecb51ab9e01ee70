// CMenuCreator: collects menu items given as backslash paths ("Variablen\Profil\h"), keeps them
// as a tree in the order their first path came, and shows the tree as a popup menu with
// submenus, returning the chosen command. Built afresh for each context menu.
#pragma once

#include <memory>
#include <vector>

#include "platform/ui/afxwin.h"

class CMenuCreator {
 public:
  // One path segment: a leaf item, or a submenu when it has children.
  class CEntry {
   public:
    CEntry(const CString& text, CEntry* parent) : text(text), parent(parent) {}

    CString text;  // a tab starts the right-aligned column of the line
    DWORD flags = 0;  // a leaf's MF_SEPARATOR and MF_CHECKED
    DWORD id = 0;
    std::vector<std::unique_ptr<CEntry>> children;
    CEntry* parent;  // not owned; NULL at the top level
  };
  using Entries = std::vector<std::unique_ptr<CEntry>>;

  CMenuCreator() = default;
  virtual ~CMenuCreator() = default;
  CMenuCreator(const CMenuCreator&) = delete;
  CMenuCreator& operator=(const CMenuCreator&) = delete;

  // An entry already there is never changed: the first id and flags of a path stay, and a path
  // below a leaf turns the leaf into a submenu.
  void AddItem(LPCTSTR path, UINT id, BOOL separator, BOOL checked);
  void RemoveAll() { m_entries.clear(); }
  BOOL IsEmpty() const { return m_entries.empty(); }
  // A new popup menu of entries; the caller destroys it.
  HMENU BuildMenu(const Entries& entries) const;
  // The chosen command id at (x, y) in screen coordinates, 0 when the menu was dismissed.
  UINT TrackMenu(int x, int y, CWnd* owner) const;

 private:
  Entries m_entries;
};
