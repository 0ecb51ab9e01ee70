// quaternion and unitquaternion: the rotations of the trackball and the view presets.
#pragma once

#include <ostream>

#include "graph3d/matrix4.h"
#include "graph3d/vector3.h"

class quaternion {
 public:
  quaternion() = default;
  quaternion(float ww, float xx, float yy, float zz) : w(ww), x(xx), y(yy), z(zz) {}
  quaternion(const quaternion& other) = default;
  virtual ~quaternion() = default;

  quaternion& operator=(const quaternion& other) = default;

  quaternion operator+(const quaternion& b) const;
  quaternion operator-(const quaternion& b) const;
  quaternion operator-() const;
  quaternion operator*(float s) const;
  quaternion operator/(float s) const;
  quaternion operator*(const quaternion& b) const;
  // a * Inverse(b)
  quaternion operator/(const quaternion& b) const;
  quaternion& operator*=(const quaternion& b);
  quaternion& operator/=(const quaternion& b);
  bool operator==(const quaternion& b) const;
  bool operator!=(const quaternion& b) const { return !(*this == b); }

  float Norm2() const;
  float Normalize();
  quaternion Normalized() const;
  // In place; returns the squared norm it divided by.
  float Invert();
  quaternion Inverse() const;

  // Laid out for OpenGL, this is the rotation by the conjugate; the renderer relies on it.
  virtual matrix4 RotationMatrix() const;

  float w = 1.0f;
  float x = 0.0f;
  float y = 0.0f;
  float z = 0.0f;
};

inline quaternion operator*(float s, const quaternion& q) {
  return q * s;
}

class unitquaternion : public quaternion {
 public:
  // Angle in radians about the axis, which need not have length 1.
  unitquaternion(float angle, const vector3& axis);
  explicit unitquaternion(const quaternion& q);
  unitquaternion(const unitquaternion& other) = default;
  unitquaternion& operator=(const unitquaternion& other) = default;

  // Trusts the quaternion to be of length 1.
  matrix4 RotationMatrix() const override;
};

std::ostream& operator<<(std::ostream& out, const quaternion& q);
