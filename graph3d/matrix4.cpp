/*
 * Implements matrix4's arithmetic on its 16 column-ordered floats. Sums, differences and scalings
 * loop straight over the array. The product and the stream output go through At(row, col), so they
 * follow the mathematical layout. The binary operators copy the left side and reuse the compound
 * ones.
 */
#include "graph3d/matrix4.h"

matrix4::matrix4(const float* elements, int mode) {
  // Mode 1 reads the input row by row. For i = 1 (row 1, column 0) it takes elements[4], so a
  // row-ordered array comes out in OpenGL order.
  for (int i = 0; i < 16; ++i) m[i] = mode == 1 ? elements[4 * (i % 4) + i / 4] : elements[i];
}

matrix4& matrix4::SetIdentity() {
  // Element (k, k) sits at index 5k, so i % 5 == 0 marks exactly 0, 5, 10 and 15.
  for (int i = 0; i < 16; ++i) m[i] = i % 5 == 0 ? 1.0f : 0.0f;
  return *this;
}

matrix4 matrix4::operator+(const matrix4& b) const {
  matrix4 r(*this);
  return r += b;
}

matrix4 matrix4::operator-(const matrix4& b) const {
  matrix4 r(*this);
  return r -= b;
}

matrix4& matrix4::operator-() {
  for (float& e : m) e = -e;
  return *this;
}

matrix4 matrix4::operator*(float s) const {
  matrix4 r(*this);
  return r *= s;
}

matrix4 matrix4::operator/(float s) const {
  matrix4 r(*this);
  return r /= s;
}

// Every element of r is written by the loops, so its undefined start does not matter.
matrix4 matrix4::operator*(const matrix4& b) const {
  matrix4 r;
  for (int row = 0; row < 4; ++row) {
    for (int col = 0; col < 4; ++col) {
      float sum = 0.0f;
      for (int i = 0; i < 4; ++i) sum += At(row, i) * b.At(i, col);
      r.At(row, col) = sum;
    }
  }
  return r;
}

matrix4& matrix4::operator+=(const matrix4& b) {
  for (int i = 0; i < 16; ++i) m[i] += b.m[i];
  return *this;
}

matrix4& matrix4::operator-=(const matrix4& b) {
  for (int i = 0; i < 16; ++i) m[i] -= b.m[i];
  return *this;
}

matrix4& matrix4::operator*=(float s) {
  for (float& e : m) e *= s;
  return *this;
}

matrix4& matrix4::operator/=(float s) {
  for (float& e : m) e /= s;
  return *this;
}

matrix4& matrix4::operator*=(const matrix4& b) {
  *this = *this * b;
  return *this;
}

// Prints one mathematical row per line, not the storage order.
std::ostream& operator<<(std::ostream& out, const matrix4& a) {
  for (int row = 0; row < 4; ++row) {
    out << "[ ";
    for (int col = 0; col < 4; ++col) out << (col ? " " : "") << a.At(row, col);
    out << " ]\n";
  }
  return out;
}
