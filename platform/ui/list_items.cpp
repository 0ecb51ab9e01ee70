// The item list behind list boxes and combo boxes: sorted insertion and the prefix and exact
// searches of LB_FINDSTRING, LB_FINDSTRINGEXACT and their combo box twins.
#include "platform/ui/list_items.h"

#include <cstring>

namespace vex::ui {

int ListItems::Insert(int index, LPCTSTR text, bool sorted) {
  ListItem item;
  item.text = text != nullptr ? text : "";
  if (sorted) {
    // After the items that sort equal, as Windows adds them.
    index = 0;
    while (index < Count() && At(index).text.CompareNoCase(item.text) <= 0) ++index;
  } else if (index < 0) {
    index = Count();
  } else if (index > Count()) {
    return -1;
  }
  m_items.insert(m_items.begin() + index, item);
  return index;
}

bool ListItems::Erase(int index) {
  if (!Valid(index)) return false;
  m_items.erase(m_items.begin() + index);
  return true;
}

int ListItems::Find(int start, LPCTSTR text, bool exact) const {
  const int count = Count();
  if (count == 0 || text == nullptr) return -1;
  if (start < -1 || start >= count) start = -1;
  const size_t length = std::strlen(text);
  for (int n = 1; n <= count; ++n) {
    const int index = (start + n) % count;
    const CString& candidate = At(index).text;
    const bool match = exact ? candidate.CompareNoCase(text) == 0
                             : candidate.Left(static_cast<int>(length)).CompareNoCase(text) == 0;
    if (match) return index;
  }
  return -1;
}

}  // namespace vex::ui
