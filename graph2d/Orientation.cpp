#include "graph2d/Orientation.h"

#include <cmath>

namespace {

// Half a unit in the last place of 1.
const double kEpsilon = 0x1p-53;
// Beyond this bound the rounded determinant has the sign of the exact one.
const double kFilterBound = (3.0 + 16.0 * kEpsilon) * kEpsilon;

// a + b as the rounded sum and the part rounding lost.
void TwoSum(double a, double b, double& sum, double& lost) {
  sum = a + b;
  const double bPart = sum - a;
  const double aPart = sum - bPart;
  lost = (a - aPart) + (b - bPart);
}

// Adds a value to an exact sum kept as parts of increasing magnitude that do not overlap; the
// largest part comes last and carries the sign of the whole.
void AddExactly(double* parts, int& count, double value) {
  int kept = 0;
  for (int i = 0; i < count; ++i) {
    double lost = 0;
    TwoSum(value, parts[i], value, lost);
    if (lost != 0) parts[kept++] = lost;
  }
  if (value != 0) parts[kept++] = value;
  count = kept;
}

// a b added exactly: the rounded product and what rounding lost, which fma gives exactly.
void AddProduct(double* parts, int& count, double a, double b) {
  const double product = a * b;
  AddExactly(parts, count, std::fma(a, b, -product));
  AddExactly(parts, count, product);
}

}  // namespace

int OrientationSign(double ax, double ay, double bx, double by, double px, double py) {
  const double left = (bx - ax) * (py - ay);
  const double right = (by - ay) * (px - ax);
  const double det = left - right;
  if (!std::isfinite(det)) return det > 0 ? 1 : det < 0 ? -1 : 0;
  const double bound = kFilterBound * (std::fabs(left) + std::fabs(right));
  if (det > bound) return 1;
  if (-det > bound) return -1;
  // Near the line: the determinant multiplied out, bx py - bx ay - ax py - by px + by ax + ay px
  // (the ax ay terms cancel), summed without rounding.
  double parts[12];
  int count = 0;
  AddProduct(parts, count, bx, py);
  AddProduct(parts, count, -bx, ay);
  AddProduct(parts, count, -ax, py);
  AddProduct(parts, count, -by, px);
  AddProduct(parts, count, by, ax);
  AddProduct(parts, count, ay, px);
  if (count == 0) return 0;
  return parts[count - 1] > 0 ? 1 : -1;
}
