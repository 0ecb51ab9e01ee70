// Walking a material database by the "Name" attribute, which path lookups match whatever the
// element's tag is.
#pragma once

#include "outside/rudav/rudav.h"
#include "platform/base/afx.h"

// The norm "DIN 1045-I" is the same as "DIN 1045-1": old documents spell it with a letter.
inline CString NormalizedNorm(LPCTSTR norm) {
  CString copy(norm);
  if (copy == "DIN 1045-I") copy.SetAt(9, '1');
  return copy;
}

// Calls visit(child) for every child of parent whose "Name" is name, in document order.
template <class Visit>
void ForEachChildNamed(int parent, LPCTSTR name, Visit visit) {
  for (int child = RUDAV_FindFirstChildWithAttr(parent, "Name", name); child != 0;
       child = RUDAV_FindNextChildWithAttr(child, "Name", name))
    visit(child);
}

// Calls visit(normElement) for every element on the path kat, ukat, norm below root.
template <class Visit>
void ForEachNormElement(int root, LPCTSTR kat, LPCTSTR ukat, LPCTSTR norm, Visit visit) {
  ForEachChildNamed(root, kat, [&](int category) {
    ForEachChildNamed(category, ukat,
                      [&](int subcategory) { ForEachChildNamed(subcategory, norm, visit); });
  });
}
