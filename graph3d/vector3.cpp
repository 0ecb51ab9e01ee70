/*
 * Implements vector3's length, normalisation and product helpers. Dot and the free Normalize work
 * in double before results narrow to float. UnitSum and IfZeroUse replace near-zero vectors with a
 * fixed fallback, by a squared-length or per-component threshold.
 */
#include "graph3d/vector3.h"

#include <cmath>

float vector3::Normalize() {
  float len = static_cast<float>(std::sqrt(Dot(*this, *this)));
  x /= len;
  y /= len;
  z /= len;
  return len;
}

vector3 vector3::Normalized() const {
  vector3 copy(*this);
  copy.Normalize();
  return copy;
}

void vector3::IfZeroUse(const vector3& fallback) {
  const float tiny = 1e-7f;
  // Each component must be below 1e-7 on its own.
  if (std::fabs(x) < tiny && std::fabs(y) < tiny && std::fabs(z) < tiny) *this = fallback;
}

double Dot(const vector3& a, const vector3& b) {
  // Each float widens before multiplying, so products and sum keep double precision.
  return static_cast<double>(a.x) * b.x + static_cast<double>(a.y) * b.y +
         static_cast<double>(a.z) * b.z;
}

vector3 Cross(const vector3& a, const vector3& b) {
  return vector3(a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x);
}

vector3 UnitSum(const vector3& a, const vector3& b) {
  vector3 sum = a + b;
  // The threshold is on the squared length, about 0.0032 in length. (1,0,0) + (−1,0,0) gives Z.
  if (Dot(sum, sum) < 1e-5) return vector3(0.0f, 0.0f, 1.0f);
  return sum.Normalized();
}

void Normalize(float* v) {
  double len = std::sqrt(static_cast<double>(v[0]) * v[0] + static_cast<double>(v[1]) * v[1] +
                         static_cast<double>(v[2]) * v[2]);
  // A zero length would divide to NaN; the vector is left as it was instead.
  if (len == 0.0) return;
  for (int i = 0; i < 3; ++i) v[i] = static_cast<float>(v[i] / len);
}

std::ostream& operator<<(std::ostream& out, const vector3& v) {
  return out << "[ " << v.x << " ; " << v.y << " ; " << v.z << " ]";
}
