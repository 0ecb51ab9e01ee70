/*
 * Checks the trackball that turns pointer drags and keys into a rotation quaternion. The static
 * BallPoint lifts a normalised 2D point onto a ball of the given radius, either a plain sphere or
 * a sphere joined to a hyperbolic sheet. BallRotation gives the turn between two such points. A
 * controller needs its client size set first; then BeginDrag, Drag and EndDrag move the rotation
 * away from the one held at the drag start, while HandleKey turns in fixed steps or resets. Radius
 * clamping, outline colour and assignment are checked last.
 */
#include "graph3d/BallController.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

const vector3 kX(1.0f, 0.0f, 0.0f);

// Compares each component to within 1e-6 and prints the whole quaternion on failure.
void ExpectQuaternionNear(const quaternion& actual, float w, float x, float y, float z) {
  EXPECT_NEAR(actual.w, w, 1e-6f) << actual;
  EXPECT_NEAR(actual.x, x, 1e-6f) << actual;
  EXPECT_NEAR(actual.y, y, 1e-6f) << actual;
  EXPECT_NEAR(actual.z, z, 1e-6f) << actual;
}

void ExpectIdentity(const quaternion& q) {
  ExpectQuaternionNear(q, 1.0f, 0.0f, 0.0f, 0.0f);
}

// The control's trackball on a 200 x 200 client area.
class BallControllerTest : public ::testing::Test {
 protected:
  // Radius 0.8 on a 200 x 200 area: a pixel offset from the centre (100, 100), divided by 100,
  // gives the normalised point, so 40 pixels right is x 0.4.
  BallControllerTest() : ball(0.8f) { ball.SetClientSize(200.0f, 200.0f); }

  CBallController ball;
};

}  // namespace

// On the sphere z = sqrt(r^2 - d^2), which gives 0.64 - 0.16 = 0.48 under the root at x 0.4 and r
// itself at the centre. On the sheet z = r^2 / (2 d), which is 0.64 / 1.4 at x 0.7. Sphere and
// sheet meet at d = r / sqrt(2), about 0.566, so x 0.5 still takes the sphere value sqrt(0.64 -
// 0.25).
TEST(BallMapping, PointOnTheBall) {
  struct Case {
    const char* name;
    float x, y;
    bool sphere;
    float ex, ey, ez;
  } cases[] = {
      {"sphere, far outside lands on the rim", 3.0f, 0.0f, true, 0.75f, 0.0f, 0.0f},
      {"sphere, centre", 0.0f, 0.0f, true, 0.0f, 0.0f, 0.8f},
      {"sphere, inside", 0.4f, 0.0f, true, 0.4f, 0.0f, std::sqrt(0.48f)},
      {"hyperbolic sheet", 0.7f, 0.0f, false, 0.7f, 0.0f, 0.64f / 1.4f},
      {"hyperbolic, still on the sphere", 0.5f, 0.0f, false, 0.5f, 0.0f, std::sqrt(0.39f)},
  };
  for (const Case& c : cases) {
    vector3 p = CBallController::BallPoint(c.x, c.y, 0.8f, c.sphere);
    EXPECT_NEAR(p.x, c.ex, 1e-6f) << c.name;
    EXPECT_NEAR(p.y, c.ey, 1e-6f) << c.name;
    EXPECT_NEAR(p.z, c.ez, 1e-6f) << c.name;
  }
}

TEST(BallMapping, IdenticalPointsGiveNoRotationInBothModes) {
  for (bool sphere : {true, false}) {
    vector3 p = CBallController::BallPoint(0.3f, -0.2f, 0.8f, sphere);
    ExpectIdentity(CBallController::BallRotation(p, p, 0.8f, sphere));
  }
}

TEST(BallMapping, HyperbolicRotationTurnsByTheChordAngle) {
  vector3 p = CBallController::BallPoint(0.0f, 0.0f, 0.8f, false);
  vector3 q = CBallController::BallPoint(0.4f, 0.0f, 0.8f, false);
  // Both points lie on the sphere, 30 degrees apart: t = |p - q| / 2r = sin 15 degrees, so the
  // sheet turns by those 30 degrees about -Y, where the sphere mode turns by twice as much.
  ExpectQuaternionNear(CBallController::BallRotation(p, q, 0.8f, false), 0.9659258f, 0.0f,
                       -0.2588190f, 0.0f);
}

TEST_F(BallControllerTest, DragTurnsByTwiceTheAngleBetweenBallPoints) {
  ExpectIdentity(ball.GetRotation());
  ball.BeginDrag(CPoint(100, 100));
  EXPECT_TRUE(ball.IsOutlineShown());
  ball.Drag(CPoint(140, 100));
  ExpectQuaternionNear(ball.GetRotation(), 0.8660254f, 0.0f, -0.5f, 0.0f);
  // EndDrag keeps the rotation reached and only ends the drag state and the outline.
  ball.EndDrag(CPoint(140, 100));
  EXPECT_FALSE(ball.IsDragging());
  EXPECT_FALSE(ball.IsOutlineShown());
  ExpectQuaternionNear(ball.GetRotation(), 0.8660254f, 0.0f, -0.5f, 0.0f);
  // Without a drag, moves do nothing.
  ball.Drag(CPoint(10, 10));
  ExpectQuaternionNear(ball.GetRotation(), 0.8660254f, 0.0f, -0.5f, 0.0f);
}

// Each size with no width or no height must leave the identity with no NaN or infinite component.
TEST(BallController, DragWithoutClientAreaLeavesRotationUnchanged) {
  const struct {
    float width, height;
  } sizes[] = {{0.0f, 0.0f}, {0.0f, 200.0f}, {200.0f, 0.0f}};
  for (const auto& size : sizes) {
    CBallController ball(0.8f);
    ball.SetClientSize(size.width, size.height);
    ball.BeginDrag(CPoint(100, 100));
    ball.Drag(CPoint(140, 120));
    const unitquaternion& q = ball.GetRotation();
    EXPECT_TRUE(std::isfinite(q.w) && std::isfinite(q.x) && std::isfinite(q.y) &&
                std::isfinite(q.z));
    ExpectIdentity(q);
  }
}

TEST_F(BallControllerTest, ClientAreaLostDuringDragStopsRotating) {
  ball.BeginDrag(CPoint(100, 100));
  ball.SetClientSize(0.0f, 0.0f);
  ball.Drag(CPoint(140, 100));
  ExpectIdentity(ball.GetRotation());
}

TEST_F(BallControllerTest, KeysTurnByFiveDegreeSteps) {
  for (int i = 0; i < 6; ++i) ball.HandleKey(33);
  ExpectQuaternionNear(ball.GetRotation(), 0.9659258f, 0.0f, 0.0f, 0.2588190f);
}

// These are Windows virtual-key codes. PageUp (33) and Home (36) turn about ±Z, and the arrows 37
// to 40 turn about ±Y and ±X. The keypad digits 9, 7, 4, 8, 6 and 2 (105, 103, 100, 104, 102, 98)
// act like the key in their place. Backspace, keypad * and A leave the identity. Each 5 degree
// step shows as a half angle of 2.5 in the quaternion.
TEST_F(BallControllerTest, KeyTable) {
  const float c = std::cos(2.5f * 3.14159265f / 180.0f), s = std::sin(2.5f * 3.14159265f / 180.0f);
  const struct {
    int key;
    float w, x, y, z;
  } cases[] = {
      {33, c, 0, 0, s},  {105, c, 0, 0, s},  {36, c, 0, 0, -s}, {103, c, 0, 0, -s},
      {37, c, 0, -s, 0}, {100, c, 0, -s, 0}, {38, c, s, 0, 0},  {104, c, s, 0, 0},
      {39, c, 0, s, 0},  {102, c, 0, s, 0},  {40, c, -s, 0, 0}, {98, c, -s, 0, 0},
      {8, 1, 0, 0, 0},   {106, 1, 0, 0, 0},  {65, 1, 0, 0, 0},
  };
  for (const auto& k : cases) {
    CBallController fresh(0.8f);
    fresh.HandleKey(k.key);
    SCOPED_TRACE(k.key);
    ExpectQuaternionNear(fresh.GetRotation(), k.w, k.x, k.y, k.z);
  }
}

// Delete (46) and keypad 5 (101) reset to the identity, not to the rotation held before.
TEST_F(BallControllerTest, DeleteAndNumericFiveRestoreIdentity) {
  for (int key : {46, 101}) {
    ball.HandleKey(38);
    ball.HandleKey(39);
    ball.HandleKey(key);
    ExpectIdentity(ball.GetRotation());
  }
}

// Escape (27) returns to the rotation at BeginDrag, here one Up step rather than the identity. It
// also ends the drag, so later moves are ignored.
TEST_F(BallControllerTest, EscapeRestoresDragStartAndEndsDrag) {
  ball.HandleKey(38);
  unitquaternion start = ball.GetRotation();
  ball.BeginDrag(CPoint(100, 100));
  ball.Drag(CPoint(140, 130));
  ASSERT_NE(ball.GetRotation(), start);
  ball.HandleKey(27);
  EXPECT_EQ(ball.GetRotation(), start);
  EXPECT_FALSE(ball.IsDragging());
  EXPECT_FALSE(ball.IsOutlineShown());
  ball.Drag(CPoint(60, 40));
  EXPECT_EQ(ball.GetRotation(), start);
}

// The radius is clamped to the range 0.1 to 1. A given start rotation becomes the current one,
// while the drag-start rotation stays the identity.
TEST(BallController, ConstructionClampsRadiusAndKeepsRotation) {
  EXPECT_EQ(CBallController(1.5f).GetRadius(), 1.0f);
  EXPECT_EQ(CBallController(0.05f).GetRadius(), 0.1f);
  EXPECT_EQ(CBallController(0.8f).GetRadius(), 0.8f);

  unitquaternion rotation(0.5f, kX);
  CBallController ball(0.8f, rotation);
  EXPECT_EQ(ball.GetRotation(), rotation);
  ExpectIdentity(ball.GetDragStartRotation());
}

// The returned pointer is read again after each setter, so it refers to the stored colour.
// SetOutlineColor takes a COLORREF with red in the low byte: 0x82 = 130, 0x50 = 80 and 0x1E = 30,
// each divided by 255. SetOutlineColorRGB clamps each component to the range 0 to 1.
TEST(BallController, OutlineColour) {
  CBallController ball(0.8f);
  const float* rgb = ball.GetOutlineColor();
  EXPECT_EQ(rgb[0], 0.0f);
  EXPECT_EQ(rgb[1], 0.5f);
  EXPECT_EQ(rgb[2], 1.0f);

  ball.SetOutlineColor(0x1E5082);
  EXPECT_FLOAT_EQ(rgb[0], 130.0f / 255.0f);
  EXPECT_FLOAT_EQ(rgb[1], 80.0f / 255.0f);
  EXPECT_FLOAT_EQ(rgb[2], 30.0f / 255.0f);

  ball.SetOutlineColorRGB(-0.5f, 0.25f, 3.0f);
  EXPECT_EQ(rgb[0], 0.0f);
  EXPECT_EQ(rgb[1], 0.25f);
  EXPECT_EQ(rgb[2], 1.0f);
}

// The target takes over the source's rotation, drag start, radius and colour, but it is not in a
// drag even though the source is.
TEST(BallController, AssignmentCopiesRotationsRadiusAndColour) {
  CBallController source(0.9f, unitquaternion(0.5f, kX));
  source.SetClientSize(200.0f, 200.0f);
  source.BeginDrag(CPoint(100, 100));
  source.SetOutlineColor(0x1E5082);

  CBallController target(0.3f);
  target = source;
  EXPECT_EQ(target.GetRotation(), source.GetRotation());
  EXPECT_EQ(target.GetDragStartRotation(), source.GetDragStartRotation());
  EXPECT_EQ(target.GetRadius(), 0.9f);
  EXPECT_EQ(target.GetOutlineColor()[0], source.GetOutlineColor()[0]);
  // The drag itself is not copied.
  EXPECT_FALSE(target.IsDragging());
}
