/*
 * Turns mouse drags and key presses into a unit quaternion that the renderer multiplies onto the
 * OpenGL matrix stack. BeginDrag records the normalised cursor and the rotation at drag start.
 * Each Drag maps the previous and new cursor positions onto the ball with BallPoint, turns the
 * pair into a small rotation with BallRotation, and composes it onto the current rotation until
 * EndDrag. Drags do nothing until SetClientSize gives a non-zero size. DrawOverlay compiles the
 * rim circle into a display list of the current context, which ReleaseOutlineList or the
 * destructor frees.
 */
#include "graph3d/BallController.h"

#include <GL/gl.h>
#include <GL/glu.h>

#include <algorithm>
#include <cmath>

namespace {

const vector3 kAxisX(1.0f, 0.0f, 0.0f);
const vector3 kAxisY(0.0f, 1.0f, 0.0f);
const vector3 kAxisZ(0.0f, 0.0f, 1.0f);

// The same degree factor the view presets use, so key steps and presets agree to the last bit.
const double kRadiansPerDegree = 0.01745329251994;

// These are the Win32 virtual-key codes under their usual names; HandleKey compares the raw code
// the caller passes against them.
const int VK_ESCAPE = 27;
const int VK_PRIOR = 33;
const int VK_HOME = 36;
const int VK_LEFT = 37;
const int VK_UP = 38;
const int VK_RIGHT = 39;
const int VK_DOWN = 40;
const int VK_DELETE = 46;
const int VK_NUMPAD2 = 98;
const int VK_NUMPAD4 = 100;
const int VK_NUMPAD5 = 101;
const int VK_NUMPAD6 = 102;
const int VK_NUMPAD7 = 103;
const int VK_NUMPAD8 = 104;
const int VK_NUMPAD9 = 105;

// A zero angle about any axis is the identity rotation. The constructors, Reset, and
// Delete/Numpad5 start from it.
const unitquaternion kIdentity(0.0f, kAxisX);

}  // namespace

// Members start at kIdentity, Reset sets every field to its default, and then the radius is
// clamped to [0.1, 1.0]: 2.0 becomes 1.0 and 0.05 becomes 0.1.
CBallController::CBallController(float radius) : m_currentQuat(kIdentity), m_downQuat(kIdentity) {
  Reset();
  m_radius = std::clamp(radius, 0.1f, 1.0f);
}

CBallController::CBallController(float radius, const unitquaternion& rotation)
    : CBallController(radius) {
  // Only the current rotation takes the given value. The drag-start rotation stays at identity, so
  // Escape before any drag returns to identity.
  m_currentQuat = rotation;
}

CBallController::~CBallController() {
  if (m_outlineList != 0) glDeleteLists(m_outlineList, 1);
}

// Reset zeroes m_outlineList, so this object compiles its own outline with the copied radius on
// its next DrawOverlay. The drag state is not copied.
CBallController& CBallController::operator=(const CBallController& other) {
  if (this == &other) return *this;
  Reset();
  m_currentQuat = other.m_currentQuat;
  m_downQuat = other.m_downQuat;
  m_radius = other.m_radius;
  m_clientWidth = other.m_clientWidth;
  m_clientHeight = other.m_clientHeight;
  std::copy(other.m_outlineColor, other.m_outlineColor + 3, m_outlineColor);
  return *this;
}

void CBallController::Reset() {
  m_currentQuat = kIdentity;
  m_downQuat = kIdentity;
  m_bDragging = false;
  m_bShowOutline = false;
  m_bSphereMode = true;
  m_lastX = m_lastY = 0.0f;
  m_radius = 0.6f;
  m_outlineColor[0] = 0.0f;
  m_outlineColor[1] = 0.5f;
  m_outlineColor[2] = 1.0f;
  m_outlineList = 0;
  m_clientWidth = m_clientHeight = 0.0f;
  m_keyStep = 5;
}

void CBallController::SetRotation(const quaternion& rotation) {
  m_currentQuat.w = rotation.w;
  m_currentQuat.x = rotation.x;
  m_currentQuat.y = rotation.y;
  m_currentQuat.z = rotation.z;
}

void CBallController::SetOutlineColor(COLORREF color) {
  // COLORREF keeps red in the low byte, so 0x0000FF gives (1, 0, 0) and 0xFF0000 gives (0, 0, 1).
  m_outlineColor[0] = static_cast<float>(color & 255) / 255.0f;
  m_outlineColor[1] = static_cast<float>((color >> 8) & 255) / 255.0f;
  m_outlineColor[2] = static_cast<float>((color >> 16) & 255) / 255.0f;
}

void CBallController::SetOutlineColorRGB(float r, float g, float b) {
  m_outlineColor[0] = std::clamp(r, 0.0f, 1.0f);
  m_outlineColor[1] = std::clamp(g, 0.0f, 1.0f);
  m_outlineColor[2] = std::clamp(b, 0.0f, 1.0f);
}

void CBallController::SetClientSize(float width, float height) {
  m_clientWidth = width;
  m_clientHeight = height;
}

void CBallController::Normalized(POINT p, float& nx, float& ny) const {
  // Example: with a 200 by 100 client, the point (150, 25) gives nx = (300 − 200)/200 = 0.5 and ny
  // = (100 − 50)/100 = 0.5. The y sign flips because window rows grow downwards.
  nx = (2.0f * static_cast<float>(p.x) - m_clientWidth) / m_clientWidth;
  ny = (m_clientHeight - 2.0f * static_cast<float>(p.y)) / m_clientHeight;
}

// Without a client area every position would normalise to infinity or NaN, and the NaN rotation
// would reach the host through the projection record.
void CBallController::BeginDrag(POINT p) {
  if (!HasClientArea()) return;
  Normalized(p, m_lastX, m_lastY);
  // Stored so that Escape can return to the rotation the drag started from.
  m_downQuat = m_currentQuat;
  m_bDragging = true;
  m_bShowOutline = m_bSphereMode;
}

void CBallController::Drag(POINT p) {
  if (!m_bDragging || !HasClientArea()) return;
  float nx, ny;
  Normalized(p, nx, ny);
  // Each call composes only the rotation from the previous point to this one, then makes this
  // point the previous one. A long drag is therefore the product of many small steps.
  vector3 from = BallPoint(m_lastX, m_lastY, m_radius, m_bSphereMode);
  vector3 to = BallPoint(nx, ny, m_radius, m_bSphereMode);
  m_currentQuat *= BallRotation(from, to, m_radius, m_bSphereMode);
  m_lastX = nx;
  m_lastY = ny;
}

void CBallController::EndDrag(POINT) {
  m_bDragging = false;
  m_lastX = m_lastY = 0.0f;
  m_bShowOutline = false;
}

void CBallController::RotateAbout(const vector3& axis, int degrees) {
  // With the default step of 5 this is 5 × 0.01745329251994 ≈ 0.0873 radians about the axis,
  // composed the same way a drag step is.
  m_currentQuat *= unitquaternion(static_cast<float>(degrees * kRadiansPerDegree), axis);
}

void CBallController::HandleKey(int virtualKey) {
  // Codes below 9 or above 105 (Numpad9) are dropped before the switch; the switch's default case
  // covers the rest.
  if (virtualKey < 9 || virtualKey > 105) return;
  switch (virtualKey) {
    case VK_ESCAPE:
      // Cancels a drag by returning to the drag-start rotation. Outside a drag it returns to the
      // rotation held when the last drag began, or identity if none has.
      m_currentQuat = m_downQuat;
      m_bDragging = false;
      m_lastX = m_lastY = 0.0f;
      m_bShowOutline = false;
      break;
    case VK_PRIOR:
    case VK_NUMPAD9:
      RotateAbout(kAxisZ, m_keyStep);
      break;
    case VK_HOME:
    case VK_NUMPAD7:
      RotateAbout(kAxisZ, -m_keyStep);
      break;
    case VK_LEFT:
    case VK_NUMPAD4:
      RotateAbout(kAxisY, -m_keyStep);
      break;
    case VK_UP:
    case VK_NUMPAD8:
      RotateAbout(kAxisX, m_keyStep);
      break;
    case VK_RIGHT:
    case VK_NUMPAD6:
      RotateAbout(kAxisY, m_keyStep);
      break;
    case VK_DOWN:
    case VK_NUMPAD2:
      RotateAbout(kAxisX, -m_keyStep);
      break;
    case VK_DELETE:
    case VK_NUMPAD5:
      // Resets only the current rotation; m_downQuat keeps its value.
      m_currentQuat = kIdentity;
      break;
    default:
      break;
  }
}

vector3 CBallController::BallPoint(float x, float y, float radius, bool sphereMode) {
  float r2 = radius * radius;
  float d2 = x * x + y * y;
  if (sphereMode) {
    if (d2 > r2) {
      // Just inside the rim, so that a drag outside the circle still turns about the view axis.
      float scale = static_cast<float>((radius - 0.05) / std::sqrt(d2));
      return vector3(x * scale, y * scale, 0.0f);
    }
    // Example: (0.3, 0.4) with radius 0.6 gives z = sqrt(0.36 − 0.25) ≈ 0.332.
    return vector3(x, y, std::sqrt(r2 - d2));
  }
  // The two pieces meet where d² = r²/2. There the sphere gives z = r/√2 and the sheet r²/(2d)
  // also gives r/√2, so for r = 0.6 both are about 0.424.
  if (r2 * 0.5f > d2) return vector3(x, y, std::sqrt(r2 - d2));
  return vector3(x, y, r2 / (2.0f * std::sqrt(d2)));
}

quaternion CBallController::BallRotation(const vector3& p, const vector3& q, float radius,
                                         bool sphereMode) {
  vector3 axis = Cross(q, p);
  if (sphereMode) {
    // With θ the angle between p and q, Dot gives |p||q|cos θ and the cross product has length
    // |p||q|sin θ. After Normalize the scalar part is cos θ and the vector part has length sin θ.
    quaternion rotation(static_cast<float>(Dot(p, q)), axis.x, axis.y, axis.z);
    rotation.Normalize();
    return rotation;
  }
  // Equal or opposite points give a zero cross product, so the x axis stands in to keep the axis
  // usable.
  axis.IfZeroUse(kAxisX);
  vector3 diff = p - q;
  // Turns the chord into an angle on a ball of this radius. Radius 0.6 and |p − q| = 0.6 give t =
  // 0.5 and 2·asin(0.5) = π/3. The clamp keeps asin defined when sheet points lie more than a
  // diameter apart.
  float t = static_cast<float>(std::sqrt(Dot(diff, diff))) / (2.0f * radius);
  t = std::clamp(t, -1.0f, 1.0f);
  return unitquaternion(2.0f * std::asin(t), axis);
}

void CBallController::MultRotation() const {
  glMultMatrixf(m_currentQuat.RotationMatrix().m);
}

void CBallController::MultInverseRotation() const {
  // For a unit quaternion the conjugate is the inverse, so this undoes MultRotation.
  unitquaternion conjugate(m_currentQuat);
  conjugate.x = -conjugate.x;
  conjugate.y = -conjugate.y;
  conjugate.z = -conjugate.z;
  glMultMatrixf(conjugate.RotationMatrix().m);
}

void CBallController::ReleaseOutlineList(bool contextCurrent) {
  // Without the context current only the number is forgotten. Either way the list number becomes
  // 0, so the destructor deletes nothing afterwards.
  if (m_outlineList != 0 && contextCurrent) glDeleteLists(m_outlineList, 1);
  m_outlineList = 0;
}

void CBallController::DrawOverlay() {
  // The identity projection and model-view put the disk in normalised device coordinates, the same
  // ±1 space Normalized maps the cursor into. A circle of m_radius therefore marks the ball's rim.
  glMatrixMode(GL_PROJECTION);
  glPushMatrix();
  glLoadIdentity();
  glMatrixMode(GL_MODELVIEW);
  glPushMatrix();
  glLoadIdentity();

  // Compiled once with the radius current at that time, and built even while the outline is
  // hidden.
  if (m_outlineList == 0) {
    GLUquadricObj* quadric = gluNewQuadric();
    gluQuadricDrawStyle(quadric, GLU_LINE);
    gluQuadricNormals(quadric, GLU_NONE);
    m_outlineList = glGenLists(1);
    glNewList(m_outlineList, GL_COMPILE);
    gluDisk(quadric, m_radius, m_radius, 128, 1);
    glEndList();
    gluDeleteQuadric(quadric);
  }

  // The pushed bits bring back lighting, depth test and colour after the overlay, leaving the
  // scene's state as it was.
  glPushAttrib(GL_CURRENT_BIT | GL_POLYGON_STIPPLE_BIT | GL_PIXEL_MODE_BIT | GL_LIGHTING_BIT |
               GL_DEPTH_BUFFER_BIT | GL_ACCUM_BUFFER_BIT | GL_VIEWPORT_BIT | GL_ENABLE_BIT);
  glDisable(GL_LIGHTING);
  glDisable(GL_DEPTH_TEST);
  if (m_bShowOutline) {
    glColor3fv(m_outlineColor);
    glCallList(m_outlineList);
  }
  glPopAttrib();

  // Pops in the reverse order of the pushes and leaves model-view as the current matrix mode.
  glPopMatrix();
  glMatrixMode(GL_PROJECTION);
  glPopMatrix();
  glMatrixMode(GL_MODELVIEW);
}
