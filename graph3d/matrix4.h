// matrix4: 16 floats in OpenGL order, column by column: element (r, c) sits at index 4c + r.
#pragma once

#include <ostream>

class matrix4 {
 public:
  // Leaves the elements undefined, as OpenGL code expects of a scratch matrix.
  matrix4() {}
  // Copies the 16 floats, or transposes them when mode is 1.
  explicit matrix4(const float* elements, int mode = 0);

  float& operator[](int i) { return m[i]; }
  float operator[](int i) const { return m[i]; }
  float& At(int row, int col) { return m[4 * col + row]; }
  float At(int row, int col) const { return m[4 * col + row]; }

  matrix4& SetIdentity();

  matrix4 operator+(const matrix4& b) const;
  matrix4 operator-(const matrix4& b) const;
  // Negates this matrix itself and returns it; there is no negated copy.
  matrix4& operator-();
  matrix4 operator*(float s) const;
  matrix4 operator/(float s) const;
  // Column convention: (a * b)(r, c) = sum over i of a(r, i) * b(i, c).
  matrix4 operator*(const matrix4& b) const;

  matrix4& operator+=(const matrix4& b);
  matrix4& operator-=(const matrix4& b);
  matrix4& operator*=(float s);
  matrix4& operator/=(float s);
  matrix4& operator*=(const matrix4& b);

  float m[16];
};

inline matrix4 operator*(float s, const matrix4& a) {
  return a * s;
}

std::ostream& operator<<(std::ostream& out, const matrix4& a);
