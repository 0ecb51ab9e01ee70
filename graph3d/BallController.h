// CBallController: the trackball that turns mouse drags and keys into the scene rotation.
#pragma once

#include "graph3d/quaternion.h"
#include "graph3d/vector3.h"
#include "platform/base/geometry.h"
#include "platform/base/types.h"

class CBallController {
 public:
  explicit CBallController(float radius);
  CBallController(float radius, const unitquaternion& rotation);
  // Owns a display list of the OpenGL context; two owners would delete it twice.
  CBallController(const CBallController&) = delete;
  virtual ~CBallController();
  CBallController& operator=(const CBallController& other);

  void Reset();
  void SetRotation(const quaternion& rotation);
  void SetOutlineColor(COLORREF color);
  void SetOutlineColorRGB(float r, float g, float b);
  // The renderer writes the client size before every frame.
  void SetClientSize(float width, float height);

  void BeginDrag(POINT p);
  void Drag(POINT p);
  void EndDrag(POINT p);
  void HandleKey(int virtualKey);

  // These need the control's OpenGL context to be current.
  void MultRotation() const;
  void MultInverseRotation() const;
  void DrawOverlay();
  // The owner frees the outline list while its own context is current, or only forgets the
  // number once that context is gone (which freed the list), so that the destructor never
  // deletes a list of whatever other context happens to be current.
  void ReleaseOutlineList(bool contextCurrent);

  const unitquaternion& GetRotation() const { return m_currentQuat; }
  const unitquaternion& GetDragStartRotation() const { return m_downQuat; }
  float GetRadius() const { return m_radius; }
  bool IsDragging() const { return m_bDragging; }
  bool IsOutlineShown() const { return m_bShowOutline; }
  const float* GetOutlineColor() const { return m_outlineColor; }

  // The point on the ball under a normalised view position: a sphere, or otherwise a sphere
  // blended into a hyperbolic sheet.
  static vector3 BallPoint(float x, float y, float radius, bool sphereMode);
  // The rotation that takes the ball point p to the ball point q.
  static quaternion BallRotation(const vector3& p, const vector3& q, float radius,
                                 bool sphereMode);

 private:
  // Centre (0, 0), edges at +-1, y upwards.
  void Normalized(POINT p, float& nx, float& ny) const;
  bool HasClientArea() const { return m_clientWidth != 0.0f && m_clientHeight != 0.0f; }
  void RotateAbout(const vector3& axis, int degrees);

  unitquaternion m_currentQuat;
  unitquaternion m_downQuat;
  float m_radius = 0.6f;
  float m_clientWidth = 0.0f;
  float m_clientHeight = 0.0f;
  float m_lastX = 0.0f;
  float m_lastY = 0.0f;
  bool m_bDragging = false;
  bool m_bSphereMode = true;
  bool m_bShowOutline = false;
  float m_outlineColor[3] = {0.0f, 0.5f, 1.0f};
  unsigned int m_outlineList = 0;
  int m_keyStep = 5;
};
