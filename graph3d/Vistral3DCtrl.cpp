/*
 * Turns the container's drawing calls into display-list elements. Each builder maps the caller's
 * points through the current user coordinate system, unless it is a world builder. AddStamped then
 * tags the element with the UID and selection colour of the last SetUID, and AddDrawable appends
 * it and records its position under that UID. SetUID, SetAttributes and the UCS calls therefore
 * affect only elements added after them. DeleteGraphic frees the elements, the index and the other
 * per-scene state together.
 */
#include "graph3d/Vistral3DCtrl.h"

#include <algorithm>
#include <vector>

#include "graph3d/DAttributes.h"
#include "graph3d/DPolyline.h"
#include "graph3d/DText2D.h"
#include "graph3d/DText3D.h"
#include "graph3d/Drawable.h"
#include "graph3d/Vistral3DIds.h"
#include "outside/orvgeometry/orvGeomPoint3d.h"
#include "outside/orvgeometry/orvGeomVector3d.h"
#include "platform/gdi/surface.h"

namespace {

// The empty box has its minimum above its maximum, so the first point sets both ends: a first x of
// 3 turns min 1e10 and max -1e10 into 3 and 3.
const float kEmptyBoxMin = 1e10f;
const float kEmptyBoxMax = -1e10f;
// These bits lie above the three colour bytes of a COLORREF; SetAttributes reads them as flags and
// strips them before storing the colour.
const COLORREF kTransparentBit = 1u << 24;
const COLORREF kTranslucentBit = 1u << 25;

}  // namespace

CVistral3DCtrl::CVistral3DCtrl()
    : m_UIDIndex(10), m_BallController(0.8f, PresetRotation(0, TRUE, FALSE)) {
  InitializeIIDs(&vistral3d::kDispatchIid, &vistral3d::kEventsIid);
  m_UIDIndex.InitHashTable(17);
  // The scene box starts empty, so the first element that widens it sets its extent.
  ClearSceneBox();
  // Each control initialises the image library its exports convert through.
  GdiInitialiseImageLibrary(FALSE);
}

CVistral3DCtrl::~CVistral3DCtrl() {
  // The window goes first, while the members its messages use are alive.
  if (m_hWnd != nullptr) DestroyWindow();
  // Frees the elements, index and runs without touching the view.
  DeleteGraphic(FALSE, FALSE, FALSE);
  // A window is destroyed before its control; a control used without one tears down here.
  if (m_pDC != nullptr || m_hRC != nullptr) TeardownOpenGL();
}

void CVistral3DCtrl::ClearSceneBox() {
  std::fill(m_SceneMin, m_SceneMin + 3, kEmptyBoxMin);
  std::fill(m_SceneMax, m_SceneMax + 3, kEmptyBoxMax);
}

int CVistral3DCtrl::AddDrawable(CDrawable* element) {
  int position = m_DisplayList.Add(element);
  // Elements with UID 0 stay out of the index and cannot be found by UID.
  if (element->m_UID != 0) {
    // A reference to the map slot, so that a new array for an unseen UID is stored in the map
    // itself.
    CArray<long, long>*& positions = m_UIDIndex[element->m_UID];
    if (positions == nullptr) positions = new CArray<long, long>;
    // Positions are appended in the order elements are added, so each UID's array is ascending.
    positions->Add(position);
  }
  return position;
}

int CVistral3DCtrl::AddStamped(CDrawable* element) {
  // The UID and selection colour come from the last SetUID, 0 and 0 before any.
  element->m_UID = m_CurrentUID;
  element->m_rgbSelected = static_cast<COLORREF>(m_CurrentSelColor);
  return AddDrawable(element);
}

const CArray<long, long>* CVistral3DCtrl::GetUIDPositions(long UID) const {
  CArray<long, long>* positions = nullptr;
  return m_UIDIndex.Lookup(UID, positions) ? positions : nullptr;
}

void CVistral3DCtrl::ExtendSceneBox(const CDPolyline* polyline) {
  // The point values hold three floats per point, hence the division.
  ExtendSceneBox(polyline->m_Points.GetData(), polyline->GetPointValueCount() / 3);
}

void CVistral3DCtrl::ExtendSceneBox(const float* points, int count) {
  // i % 3 picks the axis; points (1,2,3) and (4,0,5) give min (1,0,3) and max (4,2,5).
  for (int i = 0; i < 3 * count; ++i) {
    m_SceneMin[i % 3] = std::min(m_SceneMin[i % 3], points[i]);
    m_SceneMax[i % 3] = std::max(m_SceneMax[i % 3], points[i]);
  }
}

void CVistral3DCtrl::MapThroughUCS(float* point) const {
  // The point goes through the double-precision geometry type and is narrowed back to float.
  orvGeomPoint3d mapped(point[0], point[1], point[2]);
  mapped.transformBy(m_UCS);
  point[0] = static_cast<float>(mapped.x);
  point[1] = static_cast<float>(mapped.y);
  point[2] = static_cast<float>(mapped.z);
}

// Pointers come from the container; a missing array is taken as nothing to draw.
void CVistral3DCtrl::DrawPolylinePtr(short num, float* farray) {
  // Fewer than two points make no line.
  if (num < 2 || farray == nullptr) return;
  // The mapping works on a copy, so the caller's array keeps its user coordinates.
  std::vector<float> points(farray, farray + 3 * num);
  for (int i = 0; i < num; ++i) MapThroughUCS(points.data() + 3 * i);
  AddWorldPolyline(num, points.data(), TRUE);
}

void CVistral3DCtrl::AddWorldPolyline(int num, const float* points, BOOL bWidenBox) {
  if (num < 2 || points == nullptr) return;
  CDPolyline* polyline = new CDPolyline;
  polyline->m_Points.SetSize(3 * num);
  std::copy(points, points + 3 * num, polyline->m_Points.GetData());
  // One contour holding every point.
  polyline->m_nContours = 1;
  polyline->m_ContourSizes.Add(num);
  AddStamped(polyline);
  if (bWidenBox) ExtendSceneBox(polyline);
}

void CVistral3DCtrl::DrawText2DPtr(float* pos, LPCTSTR str) {
  if (pos == nullptr) return;
  // Unlike the polyline path, the caller's array is overwritten with the mapped point.
  MapThroughUCS(pos);
  CDText2D* text = new CDText2D;
  text->m_Text = str;
  text->m_x = pos[0];
  text->m_y = pos[1];
  text->m_z = pos[2];
  AddStamped(text);
}

void CVistral3DCtrl::AddText3D(float* pos, LPCTSTR str, BOOL bDepthTest) {
  if (pos == nullptr) return;
  MapThroughUCS(pos);
  AddWorldText3D(pos, str, bDepthTest);
}

void CVistral3DCtrl::AddWorldText3D(const float* pos, LPCTSTR str, BOOL bDepthTest) {
  CDText3D* text = new CDText3D;
  text->m_x = pos[0];
  text->m_y = pos[1];
  text->m_z = pos[2];
  // The text is split into separate lines stored on the element.
  CDText3D::SplitLines(CString(str), text->m_Lines);
  text->m_bDepthTest = bDepthTest;
  AddStamped(text);
}

void CVistral3DCtrl::DrawText3DPtr(float* pos, LPCTSTR str) {
  AddText3D(pos, str, TRUE);
}

void CVistral3DCtrl::DrawText3D2Ptr(float* pos, LPCTSTR str, BOOL bDepthTest) {
  AddText3D(pos, str, bDepthTest);
}

void CVistral3DCtrl::DrawTitle(short iPosition, LPCTSTR sText) {
  CDText2D* title = new CDText2D;
  // Any position other than 2 is taken as 1.
  title->m_TitlePosition = iPosition == 2 ? 2 : 1;
  title->m_Text = sText;
  AddStamped(title);
}

void CVistral3DCtrl::SetAttributes(LONG rgbColor, BOOL bReflectiv, LPCTSTR sFont, short iHeight,
                                   float fHeight) {
  m_CurrentColor = rgbColor;
  m_bCurrentReflectiv = bReflectiv;
  CDAttributes* attributes = new CDAttributes;
  COLORREF color = static_cast<COLORREF>(rgbColor);
  // If both flags are set, the translucent test runs second, so the mode ends as 1. For example,
  // 0x030000FF gives mode 1 and colour 0xFF.
  if (color & kTransparentBit) {
    attributes->m_TransparencyMode = 2;
    color &= ~kTransparentBit;
  }
  if (color & kTranslucentBit) {
    attributes->m_TransparencyMode = 1;
    color &= ~kTranslucentBit;
  }
  attributes->m_Color = color;
  attributes->m_bReflectiv = bReflectiv;
  attributes->m_FontName = sFont;
  attributes->m_BitmapFontHeight = iHeight;
  attributes->m_OutlineTextHeight = fHeight;
  AddStamped(attributes);
}

void CVistral3DCtrl::SetUID(LONG UID, LONG rgbSelected) {
  m_CurrentUID = UID;
  m_CurrentSelColor = rgbSelected;
}

orvGeomMatrix3d CVistral3DCtrl::BuildUCS(const float* p, const float* vx, const float* vy,
                                         const float* vz, BOOL bNormalize) {
  // The axes are taken as given unless bNormalize asks for unit length.
  orvGeomVector3d axes[3] = {{vx[0], vx[1], vx[2]}, {vy[0], vy[1], vy[2]}, {vz[0], vz[1], vz[2]}};
  if (bNormalize) {
    for (orvGeomVector3d& axis : axes) axis.normalize();
  }
  orvGeomMatrix3d matrix;
  matrix.setCoordSystem(orvGeomPoint3d(p[0], p[1], p[2]), axes[0], axes[1], axes[2]);
  return matrix;
}

void CVistral3DCtrl::SetUCSPtr(float* p, float* vx, float* vy, float* vz, BOOL bNormalize) {
  // Any null pointer leaves the current system unchanged.
  if (p == nullptr || vx == nullptr || vy == nullptr || vz == nullptr) return;
  m_UCS = BuildUCS(p, vx, vy, vz, bNormalize);
}

// The new system is nested in the current one: its matrix acts on local points first.
void CVistral3DCtrl::AddUCSPtr(float* p, float* vx, float* vy, float* vz, BOOL bNormalize) {
  if (p == nullptr || vx == nullptr || vy == nullptr || vz == nullptr) return;
  m_UCS = m_UCS * BuildUCS(p, vx, vy, vz, bNormalize);
}

void CVistral3DCtrl::DeleteGraphic(BOOL bResetView, BOOL bIsoView, BOOL bReverseZ) {
  // The list owns its elements, so they are deleted before the pointers are dropped.
  for (int i = 0; i < m_DisplayList.GetSize(); ++i) delete m_DisplayList[i];
  m_DisplayList.RemoveAll();

  POSITION pos = m_UIDIndex.GetStartPosition();
  while (pos != nullptr) {
    long UID;
    CArray<long, long>* positions;
    m_UIDIndex.GetNextAssoc(pos, UID, positions);
    // Each UID's position array was allocated by AddDrawable and is freed here.
    delete positions;
  }
  m_UIDIndex.RemoveAll();
  // The element under the cursor is gone with the list: a press before the next move must not
  // report it.
  m_UIDUnderCursor = 0;
  DeleteProfiles();

  m_ContextMenu.RemoveAll();
  ClearSceneBox();
  // The box is already empty when ResetView runs.
  if (bResetView) ResetView(2, bIsoView, bReverseZ);
  DeleteFonts();
  DeleteCompiledRuns();
}
