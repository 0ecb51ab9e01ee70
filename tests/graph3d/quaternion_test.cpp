/*
 * Checks the quaternion types against the conventions the renderer relies on: the half-angle
 * construction from an angle and an axis, inverse and division, normalisation, and the rotation
 * matrix. That matrix turns by the conjugate, is stored in column order, and composes in reverse
 * order of the quaternion product. A last test pins matrix4's transposing constructor and its
 * column-order product.
 */
#include "graph3d/quaternion.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>

namespace {

// The unit axis used for the quarter and zero turns.
const vector3 kZ(0.0f, 0.0f, 1.0f);

// The quaternion itself is streamed on failure, so each message shows all four components.
void ExpectQuaternionNear(const quaternion& actual, float w, float x, float y, float z,
                          float tolerance = 1e-6f) {
  EXPECT_NEAR(actual.w, w, tolerance) << actual;
  EXPECT_NEAR(actual.x, x, tolerance) << actual;
  EXPECT_NEAR(actual.y, y, tolerance) << actual;
  EXPECT_NEAR(actual.z, z, tolerance) << actual;
}

// OpenGL applies a column-ordered matrix to a column vector.
vector3 Apply(const matrix4& m, const vector3& v) {
  // At(row, column) reads column-ordered storage, so element [row + 4 * column] is used.
  return vector3(m.At(0, 0) * v.x + m.At(0, 1) * v.y + m.At(0, 2) * v.z,
                 m.At(1, 0) * v.x + m.At(1, 1) * v.y + m.At(1, 2) * v.z,
                 m.At(2, 0) * v.x + m.At(2, 1) * v.y + m.At(2, 2) * v.z);
}

}  // namespace

TEST(Quaternion, QuarterTurnAboutZ) {
  // A quarter turn stores the half angle: w = cos(pi/4) and z = sin(pi/4), about 0.7071068.
  unitquaternion q(1.5707964f, kZ);
  ExpectQuaternionNear(q, 0.7071068f, 0.0f, 0.0f, 0.7071068f);

  matrix4 m = q.RotationMatrix();
  // m[1] is At(1, 0) and m[4] is At(0, 1). Their signs are those of the transpose of the usual
  // counter-clockwise rotation.
  EXPECT_NEAR(m[1], -1.0f, 1e-6f);
  EXPECT_NEAR(m[4], 1.0f, 1e-6f);
  // The matrix turns by the conjugate: (1, 0, 0) goes to (0, -1, 0).
  vector3 v = Apply(m, vector3(1, 0, 0));
  EXPECT_NEAR(v.x, 0.0f, 1e-6f);
  EXPECT_NEAR(v.y, -1.0f, 1e-6f);
  EXPECT_NEAR(v.z, 0.0f, 1e-6f);
}

TEST(Quaternion, ProductWithInverseIsIdentity) {
  quaternion q(0.5f, -1.0f, 2.0f, 0.25f);
  // Both the product with the inverse and division by itself must give (1, 0, 0, 0).
  ExpectQuaternionNear(q * q.Inverse(), 1.0f, 0.0f, 0.0f, 0.0f);
  quaternion r = q;
  r /= q;
  ExpectQuaternionNear(r, 1.0f, 0.0f, 0.0f, 0.0f);
}

TEST(Quaternion, ZeroQuaternionGivesIdentityMatrix) {
  // The zero quaternion has no direction. Its matrix must equal the identity exactly rather than
  // divide by a zero norm.
  matrix4 m = quaternion(0, 0, 0, 0).RotationMatrix();
  matrix4 identity;
  identity.SetIdentity();
  for (int i = 0; i < 16; ++i) EXPECT_EQ(m[i], identity[i]) << i;
}

TEST(Quaternion, UnitQuaternionFromQuaternionNormalises) {
  // (2, 0, 0, 0) normalises to the identity rotation (1, 0, 0, 0).
  ExpectQuaternionNear(unitquaternion(quaternion(2.0f, 0.0f, 0.0f, 0.0f)), 1.0f, 0.0f, 0.0f, 0.0f);
}

TEST(Quaternion, GeneralMatrixScalesByTheNormWhereTheUnitMatrixDoesNot) {
  // (0, 0, 0, 2): a half turn about Z at twice the length.
  quaternion general(0.0f, 0.0f, 0.0f, 2.0f);
  // The general matrix divides by the squared norm: 1 - 2 * z^2 / |q|^2 = 1 - 2 * 4 / 4 = -1.
  EXPECT_NEAR(general.RotationMatrix()[0], -1.0f, 1e-6f);

  // Built as the zero turn (1, 0, 0, 0), then overwritten to (0, 0, 0, 2), which is no longer of
  // unit length.
  unitquaternion unit(0.0f, kZ);
  unit.w = 0.0f;
  unit.z = 2.0f;
  const quaternion& asBase = unit;
  // Even through a quaternion reference, the unit form is used, so without the division it gives 1
  // - 2 * 4 = -7.
  EXPECT_NEAR(asBase.RotationMatrix()[0], 1.0f - 2.0f * 4.0f, 1e-6f);
}

// Pins the product formula, the matrix layout and the conjugate convention together.
TEST(Quaternion, RotationMatrixOfProductIsReversedMatrixProduct) {
  // A fixed seed keeps these eight random pairs the same on every run.
  std::mt19937 random(1234);
  std::uniform_real_distribution<float> component(-1.0f, 1.0f);
  for (int i = 0; i < 8; ++i) {
    unitquaternion a(quaternion(component(random), component(random), component(random),
                                component(random)));
    unitquaternion b(quaternion(component(random), component(random), component(random),
                                component(random)));
    // The matrix of a * b equals Mb * Ma, the reverse order, which fits matrices that turn by the
    // conjugate.
    matrix4 expected = b.RotationMatrix() * a.RotationMatrix();
    matrix4 actual = unitquaternion(a * b).RotationMatrix();
    for (int e = 0; e < 16; ++e) EXPECT_NEAR(actual[e], expected[e], 1e-5f) << "element " << e;
  }
}

TEST(Matrix4, TransposingConstructorAndProductUseColumnOrder) {
  float rowMajor[16];
  for (int i = 0; i < 16; ++i) rowMajor[i] = static_cast<float>(i);
  // The second argument 1 makes the constructor transpose the row-major input into column order.
  matrix4 m(rowMajor, 1);
  // Row 0 column 1 was element 1 of the row-major input.
  EXPECT_EQ(m.At(0, 1), 1.0f);
  EXPECT_EQ(m[4], 1.0f);

  // A translation times a scaling: the column convention scales first.
  matrix4 translate, scale;
  translate.SetIdentity();
  translate.At(0, 3) = 5.0f;
  scale.SetIdentity();
  scale.At(0, 0) = 2.0f;
  // T * S applies S first: At(0, 0) is 2, and the translation stays 5. With S first in the product
  // it would be 10.
  matrix4 product = translate * scale;
  EXPECT_EQ(product.At(0, 0), 2.0f);
  EXPECT_EQ(product.At(0, 3), 5.0f);
  // *= multiplies on the right, as * does, so the translation stays 5.
  translate *= scale;
  EXPECT_EQ(translate.At(0, 3), 5.0f);
}
