// CStrings: the ordered file list of a run.
#pragma once

#include <vector>

#include "platform/base/cstring.h"

class CStrings {
 public:
  void Add(const CString& item) { m_items.push_back(item); }
  // Positions count from 0; a position outside the list throws CInvalidArgException.
  void Remove(int index);
  const CString& Item(int index) const;
  int Count() const { return static_cast<int>(m_items.size()); }

  std::vector<CString>::const_iterator begin() const { return m_items.begin(); }
  std::vector<CString>::const_iterator end() const { return m_items.end(); }

 private:
  std::vector<CString> m_items;
};
