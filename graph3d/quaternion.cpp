/*
 * Implements quaternion arithmetic with w as the scalar part and (x, y, z) as the vector part.
 * Products use the vector form with vector3's Cross. Inverses are the conjugate divided by the
 * squared norm. Both RotationMatrix versions build the matrix through one helper. The plain
 * quaternion divides by its squared norm, so a quaternion of any length gives a rotation;
 * unitquaternion passes the fixed scale 2 and depends on having length 1.
 */
#include "graph3d/quaternion.h"

#include <cmath>

namespace {

// The source lists the textbook rotation row by row, but matrix4 stores it column by column.
// elements[1] = s(xy - wz) lands at (row 1, column 0), so the stored matrix is the transpose.
matrix4 RotationMatrixScaled(const quaternion& q, float s) {
  const float w = q.w, x = q.x, y = q.y, z = q.z;
  const float elements[16] = {
      1 - s * (y * y + z * z), s * (x * y - w * z),     s * (x * z + w * y),     0,
      s * (x * y + w * z),     1 - s * (x * x + z * z), s * (y * z - w * x),     0,
      s * (x * z - w * y),     s * (y * z + w * x),     1 - s * (x * x + y * y), 0,
      0,                       0,                       0,                       1};
  return matrix4(elements);
}

}  // namespace

quaternion quaternion::operator+(const quaternion& b) const {
  return quaternion(w + b.w, x + b.x, y + b.y, z + b.z);
}

quaternion quaternion::operator-(const quaternion& b) const {
  return quaternion(w - b.w, x - b.x, y - b.y, z - b.z);
}

quaternion quaternion::operator-() const {
  return quaternion(-w, -x, -y, -z);
}

quaternion quaternion::operator*(float s) const {
  return quaternion(w * s, x * s, y * s, z * s);
}

quaternion quaternion::operator/(float s) const {
  return quaternion(w / s, x / s, y / s, z / s);
}

quaternion quaternion::operator*(const quaternion& b) const {
  vector3 av(x, y, z), bv(b.x, b.y, b.z);
  // Scalar part w·bw − a·b; vector part w·bv + bw·av + av × bv. For i * j, a = (0,1,0,0) and b =
  // (0,0,1,0) give w = 0 and v = (1,0,0) × (0,1,0) = (0,0,1), which is k. In the other order, j *
  // i gives −k.
  vector3 v = w * bv + b.w * av + Cross(av, bv);
  return quaternion(w * b.w - (x * b.x + y * b.y + z * b.z), v.x, v.y, v.z);
}

quaternion quaternion::operator/(const quaternion& b) const {
  return *this * b.Inverse();
}

quaternion& quaternion::operator*=(const quaternion& b) {
  // The full product is taken before any field changes, so q *= q reads unchanged components.
  quaternion product = *this * b;
  w = product.w;
  x = product.x;
  y = product.y;
  z = product.z;
  return *this;
}

quaternion& quaternion::operator/=(const quaternion& b) {
  return *this *= b.Inverse();
}

bool quaternion::operator==(const quaternion& b) const {
  return w == b.w && x == b.x && y == b.y && z == b.z;
}

float quaternion::Norm2() const {
  return w * w + x * x + y * y + z * z;
}

// Returns the length from before the division.
float quaternion::Normalize() {
  float len = std::sqrt(Norm2());
  w /= len;
  x /= len;
  y /= len;
  z /= len;
  return len;
}

quaternion quaternion::Normalized() const {
  quaternion copy(*this);
  copy.Normalize();
  return copy;
}

// For i = (0,1,0,0): n = 1, giving (0,−1,0,0), and i * (0,−1,0,0) = 1.
float quaternion::Invert() {
  float n = Norm2();
  w = w / n;
  x = -x / n;
  y = -y / n;
  z = -z / n;
  return n;
}

quaternion quaternion::Inverse() const {
  quaternion copy(*this);
  copy.Invert();
  return copy;
}

matrix4 quaternion::RotationMatrix() const {
  float sum = Norm2();
  // For (2,0,0,0): Norm2 = 4 and s = 0.5, so the diagonal is 1 and the result is the identity, as
  // for (1,0,0,0). A zero quaternion gets s = 0, which also gives the identity.
  return RotationMatrixScaled(*this, sum > 0.0f ? 2.0f / sum : 0.0f);
}

// Angle π about (0,0,2): the axis scales to (0,0,1), w = cos(π/2) ≈ 0 and z = sin(π/2) = 1. The
// sine and cosine are taken in double and then narrowed.
unitquaternion::unitquaternion(float angle, const vector3& axis) {
  float half = angle * 0.5f;
  vector3 unit = axis / static_cast<float>(std::sqrt(Dot(axis, axis)));
  double s = std::sin(static_cast<double>(half));
  w = static_cast<float>(std::cos(static_cast<double>(half)));
  x = static_cast<float>(s * unit.x);
  y = static_cast<float>(s * unit.y);
  z = static_cast<float>(s * unit.z);
}

unitquaternion::unitquaternion(const quaternion& q) : quaternion(q) {
  Normalize();
}

matrix4 unitquaternion::RotationMatrix() const {
  // Scale 2 without the norm: this is correct only for length 1.
  return RotationMatrixScaled(*this, 2.0f);
}

std::ostream& operator<<(std::ostream& out, const quaternion& q) {
  return out << "< " << q.w << " , " << "[ " << q.x << " ; " << q.y << " ; " << q.z << " ]"
             << " >";
}
