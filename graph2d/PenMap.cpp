/*
 * Hands out pens and brushes by a key joining type and colour. The first request for a pair
 * creates the object with new and stores it, and later requests for the same pair return that same
 * pointer. RemoveAll deletes every stored object and empties both maps; the destructor relies on
 * it.
 */
#include "graph2d/PenMap.h"

CPenMap::CPenMap() {
  m_Pens.InitHashTable(17);
  m_Brushes.InitHashTable(17);
}

CPen* CPenMap::GetPen(LONG type, COLORREF colour) {
  CPen* pen = nullptr;
  if (m_Pens.Lookup(Key(type, colour), pen)) return pen;
  int style = PS_SOLID;
  int width = 0;
  // Type 0 and any unlisted type keep PS_SOLID with width 0, a one-pixel pen; type 5, for example,
  // gives a solid pen 4 wide.
  switch (type) {
    case 1: width = 2; break;
    case 2: style = PS_DASH; break;
    case 3: style = PS_DOT; break;
    case 5: width = 4; break;
    default: break;
  }
  pen = new CPen(style, width, colour);
  m_Pens.SetAt(Key(type, colour), pen);
  return pen;
}

CBrush* CPenMap::GetBrush(LONG type, COLORREF colour) {
  CBrush* brush = nullptr;
  if (m_Brushes.Lookup(Key(type, colour), brush)) return brush;
  switch (type) {
    case 0: brush = new CBrush(colour); break;
    case 1: brush = new CBrush(HS_BDIAGONAL, colour); break;
    case 2: brush = new CBrush(HS_CROSS, colour); break;
    // An unlisted type stores a NULL entry as well. The next request for that pair then finds it
    // and returns NULL without reaching the switch again.
    default: brush = nullptr; break;
  }
  m_Brushes.SetAt(Key(type, colour), brush);
  return brush;
}

void CPenMap::RemoveAll() {
  ULONGLONG key = 0;
  CPen* pen = nullptr;
  // Each stored pointer is deleted before the map is emptied; a stored NULL brush makes delete do
  // nothing.
  for (POSITION pos = m_Pens.GetStartPosition(); pos != nullptr;) {
    m_Pens.GetNextAssoc(pos, key, pen);
    delete pen;
  }
  m_Pens.RemoveAll();
  CBrush* brush = nullptr;
  for (POSITION pos = m_Brushes.GetStartPosition(); pos != nullptr;) {
    m_Brushes.GetNextAssoc(pos, key, brush);
    delete brush;
  }
  m_Brushes.RemoveAll();
}
