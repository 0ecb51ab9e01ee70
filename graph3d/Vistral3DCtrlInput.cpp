// CVistral3DCtrl: the mouse, the cursor, picking and the selection set.
#include <GL/gl.h>
#include <GL/glu.h>

#include <vector>

#include "graph3d/DAttributes.h"
#include "graph3d/Drawable.h"
#include "graph3d/Vistral3DCtrl.h"
#include "graph3d/Vistral3DIds.h"
#include "platform/ui/app.h"

namespace {

// Stored raw in m_InputMode, and SetInputMode accepts any LONG; with a value outside these
// UpdateCursor leaves the cursor unchanged and OnLButtonDown does nothing of its own.
enum InputMode {
  MODE_ROTATE = 0,
  MODE_PAN = 1,
  MODE_ZOOM = 2,
  MODE_SELECT = 3,
  MODE_MULTISELECT = 4,
  MODE_REPORT = 5
};

// Pushed as the base name, so a hit drawn before any glLoadName carries it and is ignored; a UID
// equal to it could not be told from no hit.
const GLuint kNoName = 0xFFFFFFFF;
// Each record takes at least four words, so 512 words hold at least 128 hits before the buffer
// must grow.
const int kFirstPickBuffer = 512;

// The name of the nearest hit, kNoName for none. Records are (name count, zmin, zmax, names);
// the depths compare as unsigned and the first record wins a tie.
GLuint NearestName(const std::vector<GLuint>& buffer, int hits) {
  GLuint best = kNoName;
  GLuint bestDepth = 0;
  size_t at = 0;
  // Stops early if a record would run past the buffer, so a short or inconsistent buffer is never
  // read beyond its end.
  for (int i = 0; i < hits && at + 3 <= buffer.size(); ++i) {
    const GLuint names = buffer[at];
    const GLuint zmin = buffer[at + 1];
    if (names > 0 && at + 3 + names <= buffer.size()) {
      // The last name is the innermost; with the one-deep name stack PickAt uses, it is the
      // element's UID.
      const GLuint name = buffer[at + 3 + names - 1];
      // Example: records (1, 500, 600, 7) and (1, 300, 400, 9) give 9, the smaller zmin; with
      // equal zmin 7 is kept because the test is strict.
      if (name != kNoName && (best == kNoName || zmin < bestDepth)) {
        best = name;
        bestDepth = zmin;
      }
    }
    at += 3 + names;
  }
  return best;
}

bool IsStateElement(int kind) {
  return kind == DRAWABLE_ATTRIBUTES || kind == DRAWABLE_DIMPARAMS;
}

}  // namespace

void CVistral3DCtrl::ResetInput() {
  m_InputMode = MODE_ROTATE;
  m_bRotating = m_bPanning = m_bZooming = FALSE;
  m_bMenuOpen = FALSE;
  m_UIDUnderCursor = 0;
}

// Returns the mode it replaces, so a caller can restore it.
LONG CVistral3DCtrl::SetInputMode(LONG iMode) {
  const LONG previous = m_InputMode;
  m_InputMode = iMode;
  // What lay under the cursor was found for the mode left; the next move finds it anew.
  if (iMode != previous) m_UIDUnderCursor = 0;
  return previous;
}

// ---- Selection set --------------------------------------------------------------------------

void CVistral3DCtrl::MarkSelected(BOOL flag) {
  // Marks every display-list position of each UID in the set; a UID with no index entry is
  // skipped.
  for (int i = 0; i < m_SelectionSet.GetSize(); ++i) {
    CArray<long, long>* positions = nullptr;
    if (!m_UIDIndex.Lookup(m_SelectionSet[i], positions) || positions == nullptr) continue;
    for (int j = 0; j < positions->GetSize(); ++j) m_DisplayList[(*positions)[j]]->m_bSelected = flag;
  }
}

// Built in the UID map's iteration order, and each UID counts as selected by its first position
// alone.
void CVistral3DCtrl::RebuildSelectionSet() {
  m_SelectionSet.RemoveAll();
  POSITION pos = m_UIDIndex.GetStartPosition();
  while (pos != nullptr) {
    long UID = 0;
    CArray<long, long>* positions = nullptr;
    m_UIDIndex.GetNextAssoc(pos, UID, positions);
    if (positions != nullptr && positions->GetSize() > 0 &&
        m_DisplayList[(*positions)[0]]->m_bSelected) {
      m_SelectionSet.Add(UID);
    }
  }
}

// Meant for two calls: with null it rebuilds the set and returns the count, then an array of at
// least that size receives the UIDs; with an array the set is copied as it stands, without a
// rebuild.
LONG CVistral3DCtrl::GetSelectionSet(LONG* selSet) {
  if (selSet == nullptr) {
    RebuildSelectionSet();
    return static_cast<LONG>(m_SelectionSet.GetSize());
  }
  for (int i = 0; i < m_SelectionSet.GetSize(); ++i) selSet[i] = m_SelectionSet[i];
  return static_cast<LONG>(m_SelectionSet.GetSize());
}

void CVistral3DCtrl::SetSelectionSet(LONG num, LONG* selSet) {
  // Old marks are cleared through the old set before it is replaced; duplicates and unknown UIDs
  // stay in the set as given, the unknown ones marking nothing.
  MarkSelected(FALSE);
  m_SelectionSet.RemoveAll();
  if (selSet != nullptr) {
    for (LONG i = 0; i < num; ++i) m_SelectionSet.Add(selSet[i]);
  }
  MarkSelected(TRUE);
  InvalidateControl();
}

// ---- Picking --------------------------------------------------------------------------------

long CVistral3DCtrl::PickAt(CPoint point, BOOL hover) {
  // Without a current context nothing is picked and 0 is returned, though a repaint is still
  // requested.
  if (!MakeContextCurrent()) {
    InvalidateControl();
    return 0;
  }
  GLint viewport[4] = {};
  glGetIntegerv(GL_VIEWPORT, viewport);
  const CGLProjection& p = m_Projection;
  // The model is rotated about the scene centre: x and y midway between m_SceneMin and m_SceneMax,
  // z from GetSceneCentreZ.
  const float cx = (m_SceneMin[0] + m_SceneMax[0]) / 2.0f;
  const float cy = (m_SceneMin[1] + m_SceneMax[1]) / 2.0f;
  const float cz = GetSceneCentreZ();

  // A full buffer makes the render mode report overflow; a larger one holds every record.
  std::vector<GLuint> buffer(kFirstPickBuffer);
  int hits = -1;
  // glRenderMode returns -1 when the records overflowed; the whole scene is then drawn again into
  // a buffer twice as large, 512, 1024, 2048 words and so on.
  while (hits < 0) {
    glSelectBuffer(static_cast<GLsizei>(buffer.size()), buffer.data());
    glRenderMode(GL_SELECT);
    glInitNames();
    glPushName(kNoName);

    glMatrixMode(GL_PROJECTION);
    glPushMatrix();
    glLoadIdentity();
    // Centred on the clicked pixel, not its corner, so that a one-pixel line through it is hit.
    gluPickMatrix(point.x + 0.5, viewport[3] - point.y - 0.5, 1.0, 1.0, viewport);
    gluPerspective(p.m_fov, m_fAspect, p.m_near, p.m_far);
    glTranslatef(p.m_transX, p.m_transY, p.m_transZ);
    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
    glLoadIdentity();
    glTranslatef(cx, cy, cz);
    m_BallController.MultRotation();
    glTranslatef(-cx, -cy, -cz);
    glColor3f(1.0f, 0.0f, 0.0f);
    m_pWalkAttributes = nullptr;

    // State elements are drawn whatever their UID, so that every element is tested with the
    // heights and fonts in force where it stands; they emit no geometry, so they need no name.
    for (int i = 0; i < m_DisplayList.GetSize(); ++i) {
      CDrawable* element = m_DisplayList[i];
      const int kind = element->GetKind();
      if (IsStateElement(kind)) {
        if (kind == DRAWABLE_ATTRIBUTES) m_pWalkAttributes = static_cast<CDAttributes*>(element);
        element->Draw(this);
        continue;
      }
      // Elements with UID 0 and 2D text are never tested, so they can never be picked.
      if (element->m_UID == 0 || kind == DRAWABLE_TEXT2D) continue;
      glLoadName(static_cast<GLuint>(element->m_UID));
      element->Draw(this);
    }

    glMatrixMode(GL_PROJECTION);
    glPopMatrix();
    glMatrixMode(GL_MODELVIEW);
    glPopMatrix();
    glFlush();
    hits = glRenderMode(GL_RENDER);
    m_pWalkAttributes = nullptr;
    if (hits < 0) buffer.resize(buffer.size() * 2);
  }

  const GLuint name = NearestName(buffer, hits);
  const long picked = name == kNoName ? 0 : static_cast<long>(name);
  // A hover pick only records the UID under the cursor; a click toggles every display-list
  // position sharing the UID and then rebuilds the set from the marks.
  if (hover) {
    m_UIDUnderCursor = picked;
  } else if (picked != 0) {
    CArray<long, long>* positions = nullptr;
    if (m_UIDIndex.Lookup(picked, positions) && positions != nullptr) {
      for (int j = 0; j < positions->GetSize(); ++j) {
        CDrawable* element = m_DisplayList[(*positions)[j]];
        element->m_bSelected = !element->m_bSelected;
      }
    }
    RebuildSelectionSet();
  }
  ReleaseContext();
  InvalidateControl();
  return picked;
}

// ---- Mouse ----------------------------------------------------------------------------------

void CVistral3DCtrl::SelectionClick(UINT flags, CPoint point) {
  CArray<long, long> before;
  before.Copy(m_SelectionSet);
  // Except Ctrl in multi-select, a click starts a fresh selection: the set is rebuilt first
  // because MarkSelected walks it, then rebuilt again so it ends empty.
  if (!(m_InputMode == MODE_MULTISELECT && (flags & MK_CONTROL))) {
    RebuildSelectionSet();
    MarkSelected(FALSE);
    RebuildSelectionSet();
  }
  PickAt(point, FALSE);
  // Compared element by element in order, so the same UIDs in another order also fire the event.
  bool changed = before.GetSize() != m_SelectionSet.GetSize();
  for (int i = 0; !changed && i < before.GetSize(); ++i)
    changed = before[i] != m_SelectionSet[i];
  if (changed) FireSelectionSetChanged();
}

void CVistral3DCtrl::OnLButtonDown(UINT flags, CPoint point) {
  const bool selecting = m_InputMode == MODE_SELECT || m_InputMode == MODE_MULTISELECT;
  bool rotation = false;
  // Rotate and report modes rotate on every left press, and Shift turns a select-mode press into
  // rotation; without a current context no rotation starts.
  if ((m_InputMode == MODE_ROTATE || m_InputMode == MODE_REPORT ||
       (selecting && (flags & MK_SHIFT))) &&
      MakeContextCurrent()) {
    m_LastMouse = point;
    m_bRotating = TRUE;
    m_BallController.BeginDrag(point);
    if (m_hWnd != nullptr) SetCapture();
    ReleaseContext();
    InvalidateControl();
    rotation = true;
  }
  switch (m_InputMode) {
    case MODE_PAN:
      m_bPanning = TRUE;
      m_LastMouse = point;
      break;
    case MODE_ZOOM:
      m_bZooming = TRUE;
      m_LastMouse = point;
      break;
    case MODE_SELECT:
    case MODE_MULTISELECT:
      if (!rotation) SelectionClick(flags, point);
      break;
    case MODE_REPORT:
      // Report mode both starts a rotation and fires the UID the last hover pick found, if any.
      if (m_UIDUnderCursor != 0) FireUIDClicked(m_UIDUnderCursor);
      break;
    default:
      break;
  }
  COleControl::OnLButtonDown(flags, point);
}

void CVistral3DCtrl::OnLButtonUp(UINT flags, CPoint point) {
  if (m_bRotating && MakeContextCurrent()) {
    m_BallController.EndDrag(point);
    if (m_hWnd != nullptr && ::GetCapture() == m_hWnd) ::ReleaseCapture();
    ReleaseContext();
    InvalidateControl();
    m_bRotating = FALSE;
  }
  m_bPanning = FALSE;
  m_bZooming = FALSE;
  COleControl::OnLButtonUp(flags, point);
}

void CVistral3DCtrl::OnLButtonDblClk(UINT flags, CPoint point) {
  if (m_InputMode == MODE_ZOOM) {
    m_Projection.m_zoom = 1.0f;
    Redraw();
  }
  COleControl::OnLButtonDblClk(flags, point);
}

void CVistral3DCtrl::OnMButtonDown(UINT flags, CPoint point) {
  // The middle button pans in any mode unless a rotation or zoom drag is already running.
  if (!m_bRotating && !m_bZooming) {
    m_bPanning = TRUE;
    m_LastMouse = point;
  }
  COleControl::OnMButtonDown(flags, point);
}

void CVistral3DCtrl::OnMButtonUp(UINT flags, CPoint point) {
  m_bPanning = FALSE;
  COleControl::OnMButtonUp(flags, point);
}

void CVistral3DCtrl::OnMButtonDblClk(UINT flags, CPoint point) {
  if (!m_bRotating && !m_bPanning && !m_bZooming) {
    m_Projection.m_zoom = 1.0f;
    Redraw();
  }
  COleControl::OnMButtonDblClk(flags, point);
}

void CVistral3DCtrl::OnMouseMove(UINT flags, CPoint point) {
  if (MakeContextCurrent()) {
    // Pan and zoom are scaled by the last painted size; pan needs both sides nonzero, zoom only
    // the height.
    const float width = static_cast<float>(m_LastPaintRect.Width());
    const float height = static_cast<float>(m_LastPaintRect.Height());
    if (m_bRotating) {
      m_BallController.Drag(point);
      if (m_hWnd != nullptr && ::GetCapture() == m_hWnd) InvalidateControl();
    }
    if (m_bPanning && width > 0 && height > 0) {
      const float z = m_Projection.m_zoom;
      const float r = m_Projection.m_radius;
      // Example: width 400, dx 100, zoom 1, aspect 1, radius 5 moves x by 2 * 1 * 1 * 5 * 100 /
      // 400 = 2.5; y uses last minus current because screen y grows downward.
      m_Projection.m_transX += 2.0f * z * m_fAspect * r * (point.x - m_LastMouse.x) / width;
      m_Projection.m_transY += (m_LastMouse.y - point.y) * r * 2.0f * z / height;
      ComputeProjection(&m_Projection, m_fFovSetting, m_SceneMin, m_SceneMax);
      m_LastMouse = point;
      InvalidateControl();
    }
    if (m_bZooming && height > 0) {
      // Moving up 40 pixels in a 400-pixel view multiplies zoom by 0.9, moving down 40 by 1.1.
      m_Projection.m_zoom *= 1.0f - (m_LastMouse.y - point.y) / height;
      ComputeProjection(&m_Projection, m_fFovSetting, m_SceneMin, m_SceneMax);
      m_LastMouse = point;
      InvalidateControl();
    }
    // The UID under the cursor comes from the pick alone; the selection set is the user's.
    if (m_InputMode == MODE_REPORT) PickAt(point, TRUE);
    ReleaseContext();
    UpdateCursor();
  }
  COleControl::OnMouseMove(flags, point);
}

BOOL CVistral3DCtrl::OnMouseWheel(UINT flags, short delta, CPoint point) {
  if (!m_bRotating && !m_bPanning && !m_bZooming) {
    // Only when no drag runs; a positive delta multiplies zoom by 0.9, zero or negative by 1.1,
    // one step per message whatever the delta's size.
    m_Projection.m_zoom *= delta > 0 ? 0.9f : 1.1f;
    ComputeProjection(&m_Projection, m_fFovSetting, m_SceneMin, m_SceneMax);
    InvalidateControl();
  }
  return COleControl::OnMouseWheel(flags, delta, point);
}

void CVistral3DCtrl::UpdateCursor() {
  UINT id = 0;
  switch (m_InputMode) {
    case MODE_ROTATE:
      id = vistral3d::IDC_ROTATE;
      break;
    case MODE_PAN:
      id = vistral3d::IDC_PAN;
      break;
    case MODE_ZOOM:
      id = vistral3d::IDC_ZOOM;
      break;
    case MODE_SELECT:
    case MODE_MULTISELECT:
      id = vistral3d::IDC_SELECT;
      break;
    case MODE_REPORT:
      id = m_UIDUnderCursor != 0 ? vistral3d::IDC_PICKED : vistral3d::IDC_ROTATE;
      break;
    default:
      return;
  }
  m_CursorId = id;
  ::SetCursor(::LoadCursor(AfxGetResourceHandle(), MAKEINTRESOURCE(id)));
}

BOOL CVistral3DCtrl::OnSetCursor(CWnd* wnd, UINT hitTest, UINT message) {
  // While the context menu is tracked the default handling sets the cursor; otherwise returning
  // TRUE stops Windows from replacing the one UpdateCursor set.
  if (m_bMenuOpen) return COleControl::OnSetCursor(wnd, hitTest, message);
  UpdateCursor();
  return TRUE;
}
