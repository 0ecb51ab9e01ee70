// CPenMap: the 2D control's cache of pens and brushes by type and colour; it owns them all.
#pragma once

#include "platform/base/afx.h"
#include "platform/gdi/afxgdi.h"

class CPenMap {
 public:
  CPenMap();
  CPenMap(const CPenMap&) = delete;
  CPenMap& operator=(const CPenMap&) = delete;
  ~CPenMap() { RemoveAll(); }

  // Pen types: 0 solid, 1 solid width 2, 2 dashed, 3 dotted, 5 solid width 4; any other type a
  // plain solid pen.
  CPen* GetPen(LONG type, COLORREF colour);
  // Brush types: 0 solid, 1 descending hatch, 2 cross hatch; any other type has no brush
  // (NULL), remembered like the others.
  CBrush* GetBrush(LONG type, COLORREF colour);
  void RemoveAll();

  int GetPenCount() const { return m_Pens.GetCount(); }
  int GetBrushCount() const { return m_Brushes.GetCount(); }

 private:
  // Type and colour side by side, so no colour can fetch another type's object.
  static ULONGLONG Key(LONG type, COLORREF colour) {
    return (static_cast<ULONGLONG>(static_cast<DWORD>(type)) << 32) | colour;
  }

  CMap<ULONGLONG, ULONGLONG, CPen*, CPen*> m_Pens;
  CMap<ULONGLONG, ULONGLONG, CBrush*, CBrush*> m_Brushes;
};
