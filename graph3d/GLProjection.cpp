#include "graph3d/GLProjection.h"

#include <cmath>

namespace {

const int kFieldCount = 11;

}  // namespace

// Single precision throughout, the constant included, so that stored records refit to the very
// same view.
void CGLProjection::Fit(float fovSetting, const float* sceneMin, const float* sceneMax) {
  m_halfX = (sceneMax[0] - sceneMin[0]) / 2.0f;
  m_halfY = (sceneMax[1] - sceneMin[1]) / 2.0f;
  m_halfZ = (sceneMax[2] - sceneMin[2]) / 2.0f;
  float planar = std::sqrt(m_halfX * m_halfX + m_halfY * m_halfY);
  m_radius = std::sqrt(planar * planar + m_halfZ * m_halfZ);
  float distance = m_radius / std::tan(fovSetting / 2.0f * 3.1415927f / 180.0f) * m_zoom;
  m_far = 4.0f * m_radius + distance;
  // The eye sits at the distance in front of the box centre, wherever the box lies in z; taking
  // the lower face instead put models high above z = 0 behind the camera.
  float centreZ = (sceneMin[2] + sceneMax[2]) / 2.0f;
  m_transZ = -distance - centreZ;
  m_fov = fovSetting;
  m_near = distance / 10.0f;
}

void CGLProjection::CopyTo(float* f) const {
  const float fields[kFieldCount] = {m_fov,    m_near,  m_far,   m_radius, m_transX, m_transY,
                                     m_transZ, m_halfX, m_halfY, m_halfZ,  m_zoom};
  for (int i = 0; i < kFieldCount; ++i) f[i] = fields[i];
}

void CGLProjection::CopyFrom(const float* f) {
  float* fields[kFieldCount] = {&m_fov,    &m_near,  &m_far,   &m_radius, &m_transX, &m_transY,
                                &m_transZ, &m_halfX, &m_halfY, &m_halfZ,  &m_zoom};
  for (int i = 0; i < kFieldCount; ++i) *fields[i] = f[i];
}
