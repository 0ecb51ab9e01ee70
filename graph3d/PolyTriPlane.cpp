#include "graph3d/PolyTriPlane.h"

#include <cmath>

namespace {

// The rounded determinant's relative error bound, (3 + 16 eps) eps for eps = 2^-53.
const double kErrorBound = 3.3306690738754716e-16;

// a + b as a rounded sum and the part the rounding dropped.
void TwoSum(double a, double b, double& sum, double& error) {
  sum = a + b;
  const double bVirtual = sum - a;
  const double aVirtual = sum - bVirtual;
  error = (a - aVirtual) + (b - bVirtual);
}

// Sign of the exact sum of the terms: each term joins the expansion, whose components stay
// non-overlapping and ordered by magnitude, so the largest non-zero one carries the sign.
int ExactSumSign(const double* terms, int count) {
  double expansion[12];
  int size = 0;
  for (int t = 0; t < count; ++t) {
    double carry = terms[t];
    for (int i = 0; i < size; ++i) TwoSum(carry, expansion[i], carry, expansion[i]);
    expansion[size++] = carry;
  }
  for (int i = size - 1; i >= 0; --i)
    if (expansion[i] != 0.0) return expansion[i] > 0.0 ? 1 : -1;
  return 0;
}

int ExactOrientation(double ax, double ay, double bx, double by, double cx, double cy) {
  // ax by - ax cy - cx by - ay bx + ay cx + cy bx, each product split into its rounded value
  // and the rest, both exact through the fused multiply-add.
  const double factors[6][2] = {{ax, by}, {-ax, cy}, {-cx, by}, {-ay, bx}, {ay, cx}, {cy, bx}};
  double terms[12];
  for (int k = 0; k < 6; ++k) {
    const double product = factors[k][0] * factors[k][1];
    terms[2 * k] = product;
    terms[2 * k + 1] = std::fma(factors[k][0], factors[k][1], -product);
  }
  return ExactSumSign(terms, 12);
}

}  // namespace

void PlaneBasis(const double w[3], double u[3], double v[3]) {
  int axis = 0;
  for (int i = 1; i < 3; ++i)
    if (std::fabs(w[i]) < std::fabs(w[axis])) axis = i;
  for (int i = 0; i < 3; ++i) u[i] = -w[axis] * w[i];
  u[axis] += 1.0;
  const double length = std::sqrt(u[0] * u[0] + u[1] * u[1] + u[2] * u[2]);
  for (int i = 0; i < 3; ++i) u[i] /= length;
  v[0] = w[1] * u[2] - w[2] * u[1];
  v[1] = w[2] * u[0] - w[0] * u[2];
  v[2] = w[0] * u[1] - w[1] * u[0];
}

int PlaneOrientation(double ax, double ay, double bx, double by, double cx, double cy) {
  const double left = (ax - cx) * (by - cy);
  const double right = (ay - cy) * (bx - cx);
  const double det = left - right;
  const double bound = kErrorBound * (std::fabs(left) + std::fabs(right));
  if (det > bound) return 1;
  if (-det > bound) return -1;
  return ExactOrientation(ax, ay, bx, by, cx, cy);
}
