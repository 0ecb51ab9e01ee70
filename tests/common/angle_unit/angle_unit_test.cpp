// The angle unit of the trigonometric functions, from "angleUnit" under
// HKEY_CURRENT_USER\Software\VEX\pylon2005. ctest runs each case in its own process.
#include <gtest/gtest.h>

#include <cmath>

#include "common/ExprEvaluator.h"
#include "common/Registry.h"
#include "tests/support/temp_env.h"

namespace {

double Eval(const char* text) {
  return CExprEvaluator(text).Evaluate();
}

class AngleUnit : public TempEnvTest {
 protected:
  void SetUp() override {
    // The unit is kept for the whole process: a second case here would see the first one's.
    static bool used = false;
    if (used) GTEST_SKIP() << "each case needs a process of its own";
    used = true;
  }

  static void WriteSetting(const char* text) {
    CRegistry registry;
    ASSERT_TRUE(registry.Connect(HKEY_CURRENT_USER));
    ASSERT_TRUE(registry.Create("Software\\VEX\\pylon2005"));
    ASSERT_TRUE(registry.SetStringValue("angleUnit", text));
  }

  static void ExpectRadians() {
    EXPECT_EQ(CExprEvaluator::kRadians, CExprEvaluator::GetAngleUnit());
    EXPECT_DOUBLE_EQ(std::sin(1.0), Eval("sin(1)"));
    EXPECT_DOUBLE_EQ(1.5707963267948966, Eval("acos(0)"));
    EXPECT_DOUBLE_EQ(0.7853981633974483, Eval("atan(1)"));
  }
};

}  // namespace

TEST_F(AngleUnit, Degrees) {
  WriteSetting("1");
  EXPECT_DOUBLE_EQ(1, Eval("sin(90)"));
  EXPECT_DOUBLE_EQ(90, Eval("acos(0)"));
  EXPECT_DOUBLE_EQ(-1, Eval("cos(180)"));
  EXPECT_DOUBLE_EQ(1, Eval("tan(45)"));
  EXPECT_DOUBLE_EQ(1, Eval("cot(45)"));
  EXPECT_DOUBLE_EQ(30, Eval("asin(0.5)"));
  EXPECT_DOUBLE_EQ(45, Eval("atan(1)"));
  EXPECT_DOUBLE_EQ(90, Eval("acot(0)"));
  // rad and grad convert whatever the unit.
  EXPECT_DOUBLE_EQ(3.141592653589793, Eval("rad(180)"));
  EXPECT_DOUBLE_EQ(1, Eval("sinh(0) + 1"));
}

TEST_F(AngleUnit, Gon) {
  WriteSetting("2");
  EXPECT_DOUBLE_EQ(1, Eval("sin(100)"));
  EXPECT_DOUBLE_EQ(100, Eval("acos(0)"));
  EXPECT_DOUBLE_EQ(50, Eval("atan(1)"));
}

TEST_F(AngleUnit, MissingKey) {
  ExpectRadians();
}

TEST_F(AngleUnit, NotANumber) {
  WriteSetting("abc");
  ExpectRadians();
}

TEST_F(AngleUnit, FixedAfterFirstUse) {
  WriteSetting("1");
  EXPECT_DOUBLE_EQ(1, Eval("sin(90)"));
  WriteSetting("0");
  EXPECT_DOUBLE_EQ(1, Eval("sin(90)"));
  EXPECT_EQ(CExprEvaluator::kDegrees, CExprEvaluator::GetAngleUnit());
}
