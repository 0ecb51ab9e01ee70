// CVistral2DCtrl: the display list, the UID index and cursor map, and the current attributes.
#include <algorithm>

#include "graph2d/Drawable.h"

// Stamps the entry with the UID from the last SetUID call and files it under that UID. It then
// appends it to the display list, whose order is the order OnDraw paints in and Pick walks.
void CVistral2DCtrl::AddDrawable(CDrawable* entry) {
  entry->m_UID = m_CurrentUID;
  AddToUIDIndex(entry);
  m_DisplayList.Add(entry);
}

// The reference binds to the map slot, so looking up an unseen UID creates an empty slot that the
// new array fills. Arrays grow by 256 and are freed in DeleteDrawing, while the drawables they
// point to belong to the display list.
void CVistral2DCtrl::AddToUIDIndex(CDrawable* entry) {
  CArray<CDrawable*, CDrawable*>*& entries = m_UIDIndex[entry->m_UID];
  if (entries == nullptr) {
    entries = new CArray<CDrawable*, CDrawable*>;
    entries->SetSize(0, 256);
  }
  entries->Add(entry);
}

// Returns nullptr for a UID with no entries; every caller then returns without invalidating.
const CArray<CVistral2DCtrl::CDrawable*, CVistral2DCtrl::CDrawable*>* CVistral2DCtrl::GetUIDEntries(LONG UID) const {
  CArray<CDrawable*, CDrawable*>* entries = nullptr;
  return m_UIDIndex.Lookup(UID, entries) ? entries : nullptr;
}

// Works from the inverted box that DeleteDrawing sets, so the first point sets both bounds: after
// a reset, (3, 4) gives minX = min(1e10, 3) = 3 and maxX = max(-1e10, 3) = 3.
void CVistral2DCtrl::GrowDataBox(double x, double y) {
  m_DataBox.minX = std::min(m_DataBox.minX, x);
  m_DataBox.maxX = std::max(m_DataBox.maxX, x);
  m_DataBox.minY = std::min(m_DataBox.minY, y);
  m_DataBox.maxY = std::max(m_DataBox.maxY, y);
}

// The attributes become a display-list entry of the current UID, so painting meets them in order
// and SelectEntity can later recolour them. The m_Current fields only mirror the latest call.
void CVistral2DCtrl::SetAttributes(LONG rgbColor, LONG penType, LONG brushType, BOOL bSelectable) {
  Record("SetAttributes\n\trgbColor=%X\n\tpenType=%d\n\tbrushType=%d\n\tbSelectable=%d\n\n",
         static_cast<unsigned>(rgbColor), penType, brushType, bSelectable);
  AddDrawable(new CDAttributes(static_cast<COLORREF>(rgbColor), penType, brushType, bSelectable));
  m_CurrentColor = static_cast<COLORREF>(rgbColor);
  m_CurrentPenType = penType;
  m_CurrentBrushType = brushType;
  m_bCurrentSelectable = bSelectable;
}

// The UID stays current for every later drawable until the next call. A cursor outside 1 to 3
// leaves any cursor stored earlier for that UID in place.
void CVistral2DCtrl::SetUID(LONG UID, LONG nCursor) {
  Record("SetUID\n\tuid=%d\n\tnCursor=%d\n\n", UID, nCursor);
  m_CurrentUID = UID;
  // The cursor table has four entries; another index stores no cursor.
  if (nCursor >= 1 && nCursor <= 3) m_UIDCursors.SetAt(UID, nCursor);
}

// Entries are only flagged and stay in the list and index until DeleteDrawing. OnDraw skips them,
// but Pick still reports them.
void CVistral2DCtrl::DeleteUID(LONG nUID) {
  const CArray<CDrawable*, CDrawable*>* entries = GetUIDEntries(nUID);
  if (entries == nullptr) return;
  for (int i = 0; i < entries->GetSize(); ++i) (*entries)[i]->m_bDeleted = TRUE;
  InvalidateControl();
}

void CVistral2DCtrl::MoveEntity(LONG UID, double dx, double dy) {
  const CArray<CDrawable*, CDrawable*>* entries = GetUIDEntries(UID);
  if (entries == nullptr) return;
  for (int i = 0; i < entries->GetSize(); ++i) (*entries)[i]->Move(dx, dy);
  InvalidateControl();
}

// Only the UID's attribute entries that were set selectable take the new colour, pen and brush.
// Shapes and unselectable attributes are left as they were.
void CVistral2DCtrl::SelectEntity(LONG UID, LONG rgbColor, LONG penType, LONG brushType) {
  const CArray<CDrawable*, CDrawable*>* entries = GetUIDEntries(UID);
  if (entries == nullptr) return;
  for (int i = 0; i < entries->GetSize(); ++i) {
    CDrawable* entry = (*entries)[i];
    if (entry->m_Kind != CDrawable::Attributes) continue;
    auto* attributes = static_cast<CDAttributes*>(entry);
    if (!attributes->m_bSelectable) continue;
    attributes->m_Color = static_cast<COLORREF>(rgbColor);
    attributes->m_PenType = penType;
    attributes->m_BrushType = brushType;
  }
  InvalidateControl();
}

void CVistral2DCtrl::DeleteDrawing() {
  LONG uid = 0;
  CArray<CDrawable*, CDrawable*>* entries = nullptr;
  // Only the index arrays are freed here; the drawables they point to are released with the
  // display list below.
  for (POSITION pos = m_UIDIndex.GetStartPosition(); pos != nullptr;) {
    m_UIDIndex.GetNextAssoc(pos, uid, entries);
    delete entries;
  }
  m_UIDIndex.RemoveAll();
  m_UIDCursors.RemoveAll();

  // While m_nExports is above zero, the entries move to m_ExportRetired instead of being deleted,
  // so pointers taken before stay allocated.
  if (m_nExports > 0)
    m_ExportRetired.Append(m_DisplayList);
  else
    for (int i = 0; i < m_DisplayList.GetSize(); ++i) delete m_DisplayList[i];
  m_DisplayList.RemoveAll();

  m_PenMap.RemoveAll();

  m_PMMarkerType = 0;
  m_PMMarkerX = 0;
  m_PMMarkerY = 0;

  // An inverted box, so the next GrowDataBox point becomes both its minimum and its maximum.
  m_DataBox = CWorldBox{1e10, 1e10, -1e10, -1e10};
  m_bPanMode = FALSE;
  m_bZoomMode = FALSE;

  if (m_bScripting) m_Script.Clear();

  m_bFitRequest = TRUE;
  // Container menu entries do not survive a new drawing.
  ClearContextMenu();
}
