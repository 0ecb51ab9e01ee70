// Plane vectors for the section calculation and the outline.
#pragma once

#include <cmath>

namespace zornal {

struct Vec2 {
  double x = 0;
  double y = 0;
};

inline Vec2 operator+(Vec2 a, Vec2 b) {
  return {a.x + b.x, a.y + b.y};
}
inline Vec2 operator-(Vec2 a, Vec2 b) {
  return {a.x - b.x, a.y - b.y};
}
inline Vec2 operator*(Vec2 a, double k) {
  return {a.x * k, a.y * k};
}
inline double Dot(Vec2 a, Vec2 b) {
  return a.x * b.x + a.y * b.y;
}
inline double Cross(Vec2 a, Vec2 b) {
  return a.x * b.y - a.y * b.x;
}
inline double Length(Vec2 a) {
  return std::hypot(a.x, a.y);
}
// The normal on the left of a direction, the side 1 of a wall line.
inline Vec2 LeftNormal(Vec2 d) {
  return {-d.y, d.x};
}

}  // namespace zornal
