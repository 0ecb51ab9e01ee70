// CVistral2DCtrl: the switches of the interaction, picking, the mouse, the cursors and the
// tooltips.
#include <algorithm>
#include <vector>

#include "graph2d/Drawable.h"
#include "graph2d/Vistral2DIds.h"
#include "platform/ole/class_factory.h"
#include "platform/ui/winuser.h"

namespace {

// OnTimer acts only on this id.
constexpr UINT_PTR kToolTipTimer = 1;
// No rest point: OnTimer shows no tip and SetToolTipText's anchor is not a real position.
const CPoint kUnset(-1, -1);

}  // namespace

// ---- Switches ----------------------------------------------------------------------------

void CVistral2DCtrl::EnablePanZoom(BOOL b) {
  // Switching ends any pan in progress, whichever way it goes.
  m_bPanZoom = b;
  m_bPanning = FALSE;
}

// Ends an entity drag without firing EndDragging.
void CVistral2DCtrl::EnableDragging(BOOL b) {
  m_bDragging = b;
  m_bEntityDragging = FALSE;
}

void CVistral2DCtrl::EnableMouseMoveEvent(BOOL bEnable) {
  m_bMouseMoveEvent = bEnable;
}

// This indexes m_Cursors directly in ChooseCursor, so the range check keeps it within the four
// slots.
void CVistral2DCtrl::SetStandardCursor(LONG nCursor) {
  // The table has four entries; another index leaves the cursor as it was.
  if (nCursor >= 0 && nCursor <= 3) m_StandardCursor = nCursor;
}

// Slots 0 and 1 are system cursors and slots 2 and 3 come from this module's resources. The
// cursors stored by SetUID index the same table.
void CVistral2DCtrl::LoadCursors() {
  m_Cursors[0] = ::LoadCursor(nullptr, IDC_ARROW);
  m_Cursors[1] = ::LoadCursor(nullptr, IDC_CROSS);
  const HINSTANCE module = VexOleThisModule();
  m_Cursors[2] = ::LoadCursor(module, MAKEINTRESOURCE(vistral2d::IDC_CURSOR2));
  m_Cursors[3] = ::LoadCursor(module, MAKEINTRESOURCE(vistral2d::IDC_CURSOR3));
  m_ZoomCursor = ::LoadCursor(module, MAKEINTRESOURCE(vistral2d::IDC_ZOOM));
  m_PanCursor = ::LoadCursor(nullptr, IDC_SIZEALL);
}

// ---- Picking and cursors -----------------------------------------------------------------

LONG CVistral2DCtrl::Pick(double x, double y) const {
  // Hidden pick-only entries and deleted ones answer as well.
  LONG uid = 0;
  // Keeps the largest nonzero UID among the entries hit. If entries of UID 5 and 9 both hit, 9 is
  // returned, and 0 is returned when nothing is hit.
  for (int i = 0; i < m_DisplayList.GetSize(); ++i) {
    CDrawable* entry = m_DisplayList[i];
    if (entry->m_UID != 0 && entry->m_UID > uid && entry->HitTest(x, y)) uid = entry->m_UID;
  }
  return uid;
}

LONG CVistral2DCtrl::HoverCursorAt(double x, double y) const {
  // Ascending UIDs, the last hit winning: where several hit, the largest UID's cursor shows.
  std::vector<LONG> uids;
  LONG uid = 0;
  LONG cursor = 0;
  // Only UIDs that were given a cursor take part; other entries never change the cursor.
  for (POSITION pos = m_UIDCursors.GetStartPosition(); pos != nullptr;) {
    m_UIDCursors.GetNextAssoc(pos, uid, cursor);
    uids.push_back(uid);
  }
  std::sort(uids.begin(), uids.end());
  LONG hover = 0;
  for (LONG each : uids) {
    const CArray<CDrawable*, CDrawable*>* entries = GetUIDEntries(each);
    if (entries == nullptr) continue;
    for (int i = 0; i < entries->GetSize(); ++i)
      if ((*entries)[i]->HitTest(x, y)) {
        // The break ends only this UID's entries, so a larger UID hit later overrides hover.
        m_UIDCursors.Lookup(each, hover);
        break;
      }
  }
  return hover;
}

HCURSOR CVistral2DCtrl::ChooseCursor() const {
  // While the menu is open, only the standard cursor shows. Otherwise pan wins over zoom, and zoom
  // wins over a hover cursor.
  if (!m_bMenuOpen) {
    if (m_bPanMode) return m_PanCursor;
    if (m_bZoomMode) return m_ZoomCursor;
    if (m_HoverCursor >= 1 && m_HoverCursor <= 3) return m_Cursors[m_HoverCursor];
  }
  return m_Cursors[m_StandardCursor];
}

void CVistral2DCtrl::UpdateCursor() {
  ::SetCursor(ChooseCursor());
}

// Returning TRUE keeps the default handling from resetting the cursor afterwards.
BOOL CVistral2DCtrl::OnSetCursor(CWnd*, UINT, UINT) {
  UpdateCursor();
  return TRUE;
}

// ---- Buttons and wheel -------------------------------------------------------------------

void CVistral2DCtrl::OnLButtonDown(UINT nFlags, CPoint point) {
  COleControl::OnLButtonDown(nFlags, point);
  // A press on the frame outside the viewport starts no drag of any kind.
  if (!IsInViewport(point)) {
    UpdateCursor();
    return;
  }
  if (m_bZoomMode) {
    m_LastDragPoint = point;
    m_bZoomDrag = TRUE;
  } else if (!m_bPanMode) {
    // The screen point goes to world coordinates for Pick and to user coordinates for the events.
    // UIDClicked receives 0 when no entry is hit.
    double wx = 0, wy = 0;
    ScreenToWorld(point.x, point.y, &wx, &wy);
    double px = wx, py = wy;
    WorldToUser(px, py);
    FirePointPicked(px, py);
    const LONG uid = Pick(wx, wy);
    FireUIDClicked(uid, px, py, (nFlags & MK_CONTROL) != 0, (nFlags & MK_SHIFT) != 0);
    // The container may have chosen the zoom mode meanwhile.
    if (m_bZoomMode) {
      m_LastDragPoint = point;
      m_bZoomDrag = TRUE;
    }
  }
  // Tested apart from the branches above, so a pan mode the container switched on during the
  // events starts panning too.
  if (m_bPanMode) {
    m_LastDragPoint = point;
    m_bPanning = TRUE;
  }
  // Independent of the modes, so an entity drag can run together with a pan or a zoom drag.
  if (m_bDragging) {
    m_LastDragPoint = point;
    m_bEntityDragging = TRUE;
  }
  UpdateCursor();
}

void CVistral2DCtrl::OnLButtonUp(UINT nFlags, CPoint point) {
  // EndDragging fires only for a drag that was running, and releasing the button ends all three
  // drag states.
  if (m_bEntityDragging) FireEndDragging();
  m_bZoomDrag = FALSE;
  m_bPanning = FALSE;
  m_bEntityDragging = FALSE;
  COleControl::OnLButtonUp(nFlags, point);
  UpdateCursor();
}

void CVistral2DCtrl::OnMButtonDown(UINT nFlags, CPoint point) {
  // The middle button pans without pan mode, as long as pan and zoom are enabled. The focus is
  // taken so that later wheel messages reach the control.
  if (m_bPanZoom && IsInViewport(point)) {
    m_LastDragPoint = point;
    m_bPanning = TRUE;
    SetFocus();
  }
  COleControl::OnMButtonDown(nFlags, point);
  UpdateCursor();
}

void CVistral2DCtrl::OnMButtonUp(UINT nFlags, CPoint point) {
  m_bPanning = FALSE;
  COleControl::OnMButtonUp(nFlags, point);
  UpdateCursor();
}

void CVistral2DCtrl::OnMButtonDblClk(UINT nFlags, CPoint point) {
  MiddleDoubleClick(point);
  COleControl::OnMButtonDblClk(nFlags, point);
}

BOOL CVistral2DCtrl::OnMouseWheel(UINT nFlags, short zDelta, CPoint pt) {
  // The message carries a screen point.
  CPoint client = pt;
  ScreenToClient(&client);
  WheelZoom(zDelta, client);
  return COleControl::OnMouseWheel(nFlags, zDelta, pt);
}

// ---- Moves -------------------------------------------------------------------------------

void CVistral2DCtrl::OnMouseMove(UINT nFlags, CPoint point) {
  // Reset on every move and recomputed only at the end, so no hover cursor shows during a drag or
  // outside the viewport.
  m_HoverCursor = 0;
  if (!IsInViewport(point)) {
    // Only the pan stops here; a zoom drag or an entity drag keeps running while the pointer is
    // outside.
    m_bPanning = FALSE;
    // Leaving the viewport hides the tip here too, as leaving the window does.
    m_ToolTip.Hide();
    m_LastMousePos = kUnset;
    COleControl::OnMouseMove(nFlags, point);
    return;
  }
  // Only a real change of position hides the tip and restarts the rest clock; repeated messages at
  // one point do not.
  if (m_bToolTips && point != m_LastMousePos) {
    m_ToolTip.Hide();
    m_LastMousePos = point;
    // The time of the message, the tick count it was sent at: the presenter's clock, which
    // headless is the virtual one.
    m_RestClock = GetMessageTime();
  }
  if (m_bPanZoom || m_bDragging) {
    if (m_bPanning) PanStep(point);
    if (m_bZoomDrag) ZoomDragStep(point);
  }
  if (m_bEntityDragging) {
    // The move from the last point to this one is converted to world and then to user direction,
    // and the last point then advances, so each event reports only the increment since the
    // previous one.
    double x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    ScreenToWorld(m_LastDragPoint.x, m_LastDragPoint.y, &x0, &y0);
    ScreenToWorld(point.x, point.y, &x1, &y1);
    double dx = x1 - x0, dy = y1 - y0;
    WorldToUserDirection(dx, dy);
    FireMouseDragged(dx, dy);
    m_LastDragPoint = point;
  }
  // While any drag runs, neither MouseMoved nor a hover cursor is produced.
  if (m_bZoomDrag || m_bPanning || m_bEntityDragging) {
    COleControl::OnMouseMove(nFlags, point);
    return;
  }
  double wx = 0, wy = 0;
  ScreenToWorld(point.x, point.y, &wx, &wy);
  if (m_bMouseMoveEvent) {
    double px = wx, py = wy;
    WorldToUser(px, py);
    FireMouseMoved(px, py);
  }
  // Computed in world coordinates, like Pick.
  m_HoverCursor = HoverCursorAt(wx, wy);
  COleControl::OnMouseMove(nFlags, point);
}

void CVistral2DCtrl::OnKillFocus(CWnd* pNewWnd) {
  COleControl::OnKillFocus(pNewWnd);
  // The drag ends without EndDragging; panning and a zoom drag are left as they are.
  m_bEntityDragging = FALSE;
  m_ToolTip.Hide();
  m_LastMousePos = kUnset;
}

void CVistral2DCtrl::OnNcMouseMove(UINT nHitTest, CPoint point) {
  // WM_NCMOUSEMOVE carries a screen point.
  CPoint client = point;
  ScreenToClient(&client);
  if (!IsInViewport(client)) {
    m_ToolTip.Hide();
    m_LastMousePos = kUnset;
  }
  COleControl::OnNcMouseMove(nHitTest, point);
}

// ---- Tooltips ----------------------------------------------------------------------------

void CVistral2DCtrl::EnableToolTips(BOOL bEnable, LONG iMilliSec) {
  m_bToolTips = bEnable;
  if (bEnable) {
    m_ToolTipRestTime = iMilliSec;
    // Timer 1 replaces a running one. A negative time would make a period of weeks: no timer,
    // and the running one goes as it would be replaced.
    if (iMilliSec >= 0 && m_hWnd != nullptr) {
      // The timer ticks at a third of the rest time, so with 900 ms it ticks every 300 ms, and the
      // tip is asked for on the first tick after 900 ms of rest. Without a window, no timer is
      // started.
      m_ToolTipTimer = SetTimer(kToolTipTimer, static_cast<UINT>(iMilliSec / 3), nullptr);
    } else if (m_ToolTipTimer != 0) {
      KillTimer(m_ToolTipTimer);
      m_ToolTipTimer = 0;
    }
    // No tip until the mouse moves again.
    m_LastMousePos = kUnset;
  } else if (m_ToolTipTimer != 0) {
    KillTimer(m_ToolTipTimer);
    m_ToolTipTimer = 0;
  }
}

void CVistral2DCtrl::SetToolTipText(LPCTSTR sToolTipText) {
  // Null or empty text only hides the tip.
  if (sToolTipText == nullptr || *sToolTipText == '\0') {
    m_ToolTip.Hide();
    return;
  }
  m_ToolTip.SetText(sToolTipText);
  CPoint anchor = m_LastMousePos;
  // The anchor is the last rest point in client coordinates, turned into screen coordinates when a
  // window exists.
  if (m_hWnd != nullptr) ClientToScreen(&anchor);
  m_ToolTip.ShowAt(anchor);
}

void CVistral2DCtrl::OnTimer(UINT_PTR nIDEvent) {
  if (nIDEvent == kToolTipTimer && m_LastMousePos != kUnset) {
    // Milliseconds, not whole seconds: a rest time of 1000 ms would otherwise wait 2000.
    const DWORD elapsed = GetMessageTime() - m_RestClock;
    // Because the rest clock is not reset, every later tick asks again for as long as the pointer
    // rests.
    if (static_cast<LONG>(elapsed) > m_ToolTipRestTime) {
      double wx = 0, wy = 0;
      ScreenToWorld(m_LastMousePos.x, m_LastMousePos.y, &wx, &wy);
      const LONG uid = Pick(wx, wy);
      // Pick needs world coordinates, so the conversion to user coordinates comes after it.
      WorldToUser(wx, wy);
      FireNeedToolTipText(uid, wx, wy);
    }
  }
  COleControl::OnTimer(nIDEvent);
}

// ---- Window ------------------------------------------------------------------------------

int CVistral2DCtrl::OnCreate(LPCREATESTRUCT cs) {
  if (COleControl::OnCreate(cs) == -1) return -1;
  // The tip is created only once the control's own window exists.
  m_ToolTip.CreateTip(this);
  return 0;
}

void CVistral2DCtrl::OnDestroy() {
  // The tip window goes before the base class tears down the control's window.
  if (m_ToolTip.m_hWnd != nullptr) m_ToolTip.DestroyWindow();
  COleControl::OnDestroy();
}
