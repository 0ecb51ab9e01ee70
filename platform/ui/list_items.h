// Internal: the items of a list box or a combo box, with their data and selection marks, and
// the searches both controls answer the same way.
#pragma once

#include <vector>

#include "platform/base/cstring.h"
#include "platform/base/types.h"

namespace vex::ui {

struct ListItem {
  CString text;
  ULONG_PTR data = 0;
  bool selected = false;  // multiple-selection list boxes
};

class ListItems {
 public:
  int Count() const { return static_cast<int>(m_items.size()); }
  bool Valid(int index) const { return index >= 0 && index < Count(); }
  ListItem& At(int index) { return m_items[static_cast<size_t>(index)]; }
  const ListItem& At(int index) const { return m_items[static_cast<size_t>(index)]; }

  // Where the item went: sorted in place when sorted, else at index (-1: at the end); -1
  // when index lies past the end.
  int Insert(int index, LPCTSTR text, bool sorted);
  bool Erase(int index);
  void Clear() { m_items.clear(); }

  // The first item after start (-1: from the top) whose text begins with text, or equals it
  // with exact, without regard to case, wrapping round; -1 for none.
  int Find(int start, LPCTSTR text, bool exact) const;

 private:
  std::vector<ListItem> m_items;
};

}  // namespace vex::ui
