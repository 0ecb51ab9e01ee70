// CVistral3DCtrl: projection record, fit and view presets.
#include "graph3d/Vistral3DCtrl.h"

namespace {

// Length of the float array exchanged by GetProjData and SetProjData. A host sizes its buffer from
// GetProjDataLength, and positions 11 to 14 hold the trackball rotation, so the buffer must hold
// at least 15 floats.
const long kProjDataLength = 15;

// The presets are written down in single-precision radians, except the right angles, which are
// computed in double like the trackball's key steps and then stored as float.
const float k90 = static_cast<float>(90 * 0.01745329251994);
const float k30 = 0.5235988f;
const float k50 = 0.8726646f;
const float k60 = 1.0471976f;
const float k45 = 0.7853982f;
const float k10 = 0.1745329f;
const float k115 = 2.0117431f;

// Picks the unit vector a turn rotates about: UnitAxis maps X, Y and Z to (1,0,0), (0,1,0) and
// (0,0,1).
enum Axis { X, Y, Z };

// A rotation by angle radians about one axis. An angle of 0 gives the identity whatever the axis,
// which is how presets with fewer real turns fill out their three entries.
struct Turn {
  float angle;
  Axis axis;
};

// One row of the preset table, keyed by the three ResetView arguments. FindPreset matches
// verticalAxis exactly but compares the two BOOLs only by truth, so any nonzero value counts as
// TRUE.
struct Preset {
  long verticalAxis;
  BOOL isoView;
  BOOL reverse;
  // Multiplied left to right; a turn by 0 is the identity.
  Turn turns[3];
};

// Twelve rows: vertical axes 0, 1 and 2, each with all four combinations of isoView and reverse.
// Each key appears once, so the first match FindPreset finds is the only one.
const Preset kPresets[] = {
    {0, FALSE, FALSE, {{k90, X}, {0, Y}, {0, Z}}},
    {0, FALSE, TRUE, {{-k90, X}, {0, X}, {0, X}}},
    {0, TRUE, FALSE, {{k30, Y}, {k50, X}, {k30, Z}}},
    {0, TRUE, TRUE, {{k45, X}, {k60, Z}, {-k90, Y}}},
    {1, FALSE, FALSE, {{k90, Y}, {0, X}, {0, X}}},
    {1, FALSE, TRUE, {{-k90, Y}, {0, X}, {0, X}}},
    {1, TRUE, FALSE, {{k30, Z}, {k50, Y}, {k30, X}}},
    {1, TRUE, TRUE, {{-k115, Y}, {k30, Z}, {k10, X}}},
    {2, FALSE, FALSE, {{k90, X}, {0, X}, {0, X}}},
    {2, FALSE, TRUE, {{-k90, X}, {0, X}, {0, X}}},
    {2, TRUE, FALSE, {{k30, Y}, {k50, X}, {k30, Z}}},
    {2, TRUE, TRUE, {{-k115, X}, {k30, Y}, {k10, Z}}},
};

// Linear search of the table. It returns nullptr for any vertical axis other than 0, 1 or 2, which
// PresetRotation and ResetView both treat as having no preset.
const Preset* FindPreset(long iVerticalAxis, BOOL bIsoView, BOOL bReverse) {
  for (const Preset& preset : kPresets) {
    if (preset.verticalAxis == iVerticalAxis && (preset.isoView != FALSE) == (bIsoView != FALSE) &&
        (preset.reverse != FALSE) == (bReverse != FALSE)) {
      return &preset;
    }
  }
  return nullptr;
}

vector3 UnitAxis(Axis axis) {
  return vector3(axis == X ? 1.0f : 0.0f, axis == Y ? 1.0f : 0.0f, axis == Z ? 1.0f : 0.0f);
}

}  // namespace

// Starts from a turn by 0 about X, the identity, and multiplies the preset's turns onto it in
// table order. For example, axis 2, not iso, not reversed gives a quarter turn about X followed by
// two identity turns. With no matching preset the identity itself is returned.
unitquaternion CVistral3DCtrl::PresetRotation(long iVerticalAxis, BOOL bIsoView, BOOL bReverse) {
  unitquaternion rotation(0.0f, UnitAxis(X));
  const Preset* preset = FindPreset(iVerticalAxis, bIsoView, bReverse);
  if (preset == nullptr) return rotation;
  for (const Turn& turn : preset->turns) rotation *= unitquaternion(turn.angle, UnitAxis(turn.axis));
  return rotation;
}

void CVistral3DCtrl::ComputeProjection(CGLProjection* projection, float fov,
                                       const float* sceneMin, const float* sceneMax) {
  projection->Fit(fov, sceneMin, sceneMax);
}

// Centres x and y on the scene box before fitting. For example, x from -2 to 6 gives m_transX =
// -2, which moves the midpoint 2 to the origin. z is not centred here. The invalidation asks for a
// repaint with the new projection.
void CVistral3DCtrl::Redraw() {
  m_Projection.m_transX = -(m_SceneMin[0] + m_SceneMax[0]) / 2.0f;
  m_Projection.m_transY = -(m_SceneMin[1] + m_SceneMax[1]) / 2.0f;
  ComputeProjection(&m_Projection, m_fFovSetting, m_SceneMin, m_SceneMax);
  InvalidateControl(nullptr, TRUE);
}

LONG CVistral3DCtrl::GetProjDataLength() {
  return kProjDataLength;
}

// A null buffer is ignored. Otherwise the projection's CopyTo fills the front of the buffer, and
// positions 11 to 14 are then set to the rotation as x, y, z, w.
void CVistral3DCtrl::GetProjData(float* f) {
  if (f == nullptr) return;
  m_Projection.CopyTo(f);
  const unitquaternion& rotation = m_BallController.GetRotation();
  f[11] = rotation.x;
  f[12] = rotation.y;
  f[13] = rotation.z;
  f[14] = rotation.w;
}

// All zeros is how a host asks for a fresh fit; it has no stored view yet.
void CVistral3DCtrl::SetProjData(float* f) {
  if (f == nullptr) return;
  bool allZero = true;
  // The request counts as a fresh fit only when every one of the kProjDataLength values is exactly
  // zero.
  for (long i = 0; i < kProjDataLength; ++i) allZero = allZero && f[i] == 0.0f;
  // Resets zoom to 1, then recentres and refits from the scene bounds; the trackball rotation is
  // left as it was.
  if (allZero) {
    m_Projection.m_zoom = 1.0f;
    Redraw();
    return;
  }
  m_Projection.CopyFrom(f);
  // Passes f[14] (written from rotation.w) first, then f[11] to f[13] (written from x, y, z).
  m_BallController.SetRotation(quaternion(f[14], f[11], f[12], f[13]));
}

// An unknown combination leaves the view untouched. The preset is checked first because
// PresetRotation would otherwise return the identity, and the view would be reset to it. Nothing
// is redrawn here.
void CVistral3DCtrl::ResetView(LONG iVerticalAxis, BOOL bIsoView, BOOL bReverse) {
  if (FindPreset(iVerticalAxis, bIsoView, bReverse) == nullptr) return;
  m_BallController.SetRotation(PresetRotation(iVerticalAxis, bIsoView, bReverse));
}
