// CStrings.
#include "document_tools/CStrings.h"

#include "platform/base/exceptions.h"

// Later items move down by one, so each position after index then names the file that followed it.
void CStrings::Remove(int index) {
  if (index < 0 || index >= Count()) AfxThrowInvalidArgException();
  m_items.erase(m_items.begin() + index);
}

const CString& CStrings::Item(int index) const {
  if (index < 0 || index >= Count()) AfxThrowInvalidArgException();
  return m_items[static_cast<size_t>(index)];
}
