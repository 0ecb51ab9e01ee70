// CGLProjection: the perspective camera fitted to the scene box, as the host stores it.
#pragma once

class CGLProjection {
 public:
  CGLProjection() = default;
  virtual ~CGLProjection() = default;

  // The fit: half extents, radius, camera distance from the field of view and the zoom, and the
  // clipping range; translations x and y stay as they are.
  void Fit(float fovSetting, const float* sceneMin, const float* sceneMax);

  // The first 11 floats of the exchange record, in field order.
  void CopyTo(float* f) const;
  void CopyFrom(const float* f);

  float m_fov = 10.0f;
  float m_near = 0.1f;
  float m_far = 10.0f;
  float m_radius = 0.0f;
  float m_transX = 0.0f;
  float m_transY = 0.0f;
  float m_transZ = -4.0f;
  float m_halfX = 0.0f;
  float m_halfY = 0.0f;
  float m_halfZ = 0.0f;
  float m_zoom = 1.0f;
};
