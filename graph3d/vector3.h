// vector3: the single-precision three-component vector of the trackball and view presets.
#pragma once

#include <ostream>

class vector3 {
 public:
  vector3() = default;
  vector3(float xx, float yy, float zz) : x(xx), y(yy), z(zz) {}

  vector3 operator+(const vector3& b) const { return vector3(x + b.x, y + b.y, z + b.z); }
  vector3 operator-(const vector3& b) const { return vector3(x - b.x, y - b.y, z - b.z); }
  vector3 operator-() const { return vector3(-x, -y, -z); }
  vector3 operator*(float s) const { return vector3(x * s, y * s, z * s); }
  vector3 operator/(float s) const { return vector3(x / s, y / s, z / s); }

  // Divides by the length and returns it; a zero vector gives NaNs, callers guard first.
  float Normalize();
  vector3 Normalized() const;
  // The trackball's zero rotation axis falls back to X through this.
  void IfZeroUse(const vector3& fallback);

  float x = 0.0f;
  float y = 0.0f;
  float z = 0.0f;
};

inline vector3 operator*(float s, const vector3& v) {
  return v * s;
}

// Summed in double precision.
double Dot(const vector3& a, const vector3& b);
vector3 Cross(const vector3& a, const vector3& b);
// (a + b) at length 1, or Z when the sum is (nearly) zero.
vector3 UnitSum(const vector3& a, const vector3& b);
// Scales three floats to length 1 in place; a zero vector stays.
void Normalize(float* v);

std::ostream& operator<<(std::ostream& out, const vector3& v);
