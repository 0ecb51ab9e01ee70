/*
 * Checks how CVistral3DCtrl fits its projection to the scene box. It covers a fresh control, a fit
 * after Redraw, and the 15-float record from GetProjData and SetProjData. It also covers the
 * rotation presets that ResetView sets on the ball controller. A polyline is drawn first, then a
 * zoom is set, then Redraw fits the camera. The tests read the result back through GetProjection.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "graph3d/Vistral3DCtrl.h"

namespace {

// zoom is the input set before the fit. The other fields are the expected fit results.
struct FitRow {
  float zoom;
  float tx, ty, radius, nearPlane, farPlane, tz;
};

// The translations and the radius must match closely, while near, far and transZ may differ by up
// to 1e-3. The field of view must stay at 10 in every case.
void ExpectFit(const CGLProjection& p, const FitRow& row) {
  EXPECT_FLOAT_EQ(p.m_transX, row.tx);
  EXPECT_FLOAT_EQ(p.m_transY, row.ty);
  EXPECT_FLOAT_EQ(p.m_radius, row.radius);
  EXPECT_NEAR(p.m_near, row.nearPlane, 1e-3f);
  EXPECT_NEAR(p.m_far, row.farPlane, 1e-3f);
  EXPECT_NEAR(p.m_transZ, row.tz, 1e-3f);
  EXPECT_EQ(p.m_fov, 10.0f);
}

// Adds a polyline of two points, packed as six floats x,y,z.
void DrawLine(CVistral3DCtrl& ctrl, float x1, float y1, float z1, float x2, float y2, float z2) {
  float points[6] = {x1, y1, z1, x2, y2, z2};
  ctrl.DrawPolylinePtr(2, points);
}

}  // namespace

TEST(Projection, ConstructionValues) {
  CVistral3DCtrl ctrl;
  float f[15];
  ctrl.GetProjData(f);
  // These are the first 11 entries of the record of a control that has never fitted anything.
  // Entries 11 to 14 hold the rotation and are checked elsewhere.
  const float expected[11] = {10, 0.1f, 10, 0, 0, 0, -4, 0, 0, 0, 1};
  for (int i = 0; i < 11; ++i) EXPECT_EQ(f[i], expected[i]) << i;
  EXPECT_EQ(ctrl.GetProjDataLength(), 15);
  EXPECT_EQ(ctrl.GetFovSetting(), 10.0f);
  EXPECT_EQ(ctrl.GetAspectRatio(), 1.0f);
}

TEST(Projection, FitOfOnePolyline) {
  // This is the camera distance at which a sphere of radius 1 fills half of the 10° field, since
  // 1/tan(5°) ≈ 11.43. The line from (0,0,0) to (2,0,0) has its centre at (1,0,0) and radius 1,
  // which gives transX −1. At zoom 0.5 the distance is halved, and with it near and transZ.
  const double distance = 1.0 / std::tan(5.0 * 3.14159265358979 / 180.0);
  const FitRow rows[] = {
      {1.0f, -1, 0, 1, float(distance / 10), float(4 + distance), float(-distance)},
      {0.5f, -1, 0, 1, float(distance / 20), float(4 + distance / 2), float(-distance / 2)},
  };
  for (const FitRow& row : rows) {
    SCOPED_TRACE(row.zoom);
    CVistral3DCtrl ctrl;
    DrawLine(ctrl, 0, 0, 0, 2, 0, 0);
    ctrl.GetProjection().m_zoom = row.zoom;
    ctrl.Redraw();
    ExpectFit(ctrl.GetProjection(), row);
  }
}

// An empty scene has a box from 1e10 to −1e10 on each axis. Its centre is the origin, and half its
// diagonal is √3·1e10 ≈ 1.7320508e10. transZ must still be finite.
TEST(Projection, EmptySceneCentresOnTheOrigin) {
  CVistral3DCtrl ctrl;
  ctrl.Redraw();
  const CGLProjection& p = ctrl.GetProjection();
  EXPECT_EQ(p.m_transX, 0.0f);
  EXPECT_EQ(p.m_transY, 0.0f);
  EXPECT_NEAR(p.m_radius, 1.7320508e10f, 1e4f);
  EXPECT_TRUE(std::isfinite(p.m_transZ));
}

// The camera stands the fitted distance in front of the box centre, wherever the box lies in z.
TEST(Projection, BoxHighAboveZeroStaysInFrontOfTheCamera) {
  CVistral3DCtrl ctrl;
  // The box runs from (0,0,100) to (6,8,110), so its centre lies at z = 105 and its radius is
  // √200/2 ≈ 7.07.
  DrawLine(ctrl, 0, 0, 100, 6, 8, 110);
  ctrl.Redraw();
  const CGLProjection& p = ctrl.GetProjection();
  // At zoom 1, near is the fitted distance divided by 10, so the distance is read back from near.
  float distance = p.m_near * 10.0f;
  EXPECT_NEAR(p.m_transZ, -distance - 105.0f, 1e-3f);
  // Eye depth of the box centre after the model-view and projection translations.
  EXPECT_NEAR(105.0f + p.m_transZ, -distance, 1e-3f);
}

// Sets a zoom of 3 and a pan of 7 first. A record of all zeros must then reset the zoom to 1 and
// give the same fit as the zoom-1 row above.
TEST(Projection, AllZeroRecordAsksForAFreshFit) {
  CVistral3DCtrl ctrl;
  DrawLine(ctrl, 0, 0, 0, 2, 0, 0);
  ctrl.GetProjection().m_zoom = 3.0f;
  ctrl.GetProjection().m_transX = 7.0f;
  float zeros[15] = {};
  ctrl.SetProjData(zeros);
  const double distance = 1.0 / std::tan(5.0 * 3.14159265358979 / 180.0);
  EXPECT_EQ(ctrl.GetProjection().m_zoom, 1.0f);
  ExpectFit(ctrl.GetProjection(),
            {1.0f, -1, 0, 1, float(distance / 10), float(4 + distance), float(-distance)});
}

TEST(Projection, RecordRoundTripKeepsPanZoomAndRotationAndRefitsTheRest) {
  CVistral3DCtrl source;
  DrawLine(source, 0, 0, 0, 2, 0, 0);
  source.GetProjection().m_zoom = 0.5f;
  source.Redraw();
  source.GetProjection().m_transX = 3.0f;
  // Key 33 turns the view, so the record carries a rotation that is not the preset.
  source.GetBallController().HandleKey(33);
  float record[15];
  source.GetProjData(record);
  const unitquaternion& rotation = source.GetBallController().GetRotation();
  // Record entries 11 to 14 hold the rotation as x, y, z and w.
  EXPECT_EQ(record[11], rotation.x);
  EXPECT_EQ(record[12], rotation.y);
  EXPECT_EQ(record[13], rotation.z);
  EXPECT_EQ(record[14], rotation.w);

  CVistral3DCtrl target;
  // Turns the target first, so that the check below can show SetProjData leaves the drag-start
  // rotation untouched.
  target.GetBallController().HandleKey(38);
  unitquaternion dragStart = target.GetBallController().GetDragStartRotation();
  DrawLine(target, 0, 0, 0, 2, 0, 0);
  float copy[15];
  std::copy(record, record + 15, copy);
  // Stale derived fields must not survive the refit.
  copy[1] = copy[2] = copy[3] = copy[6] = 99.0f;
  target.SetProjData(copy);
  EXPECT_EQ(target.GetBallController().GetRotation(), rotation);
  EXPECT_EQ(target.GetBallController().GetDragStartRotation(), dragStart);
  // SetProjData with a record that is not all zero does not refit. The stale near value of 99 is
  // kept as it was given.
  EXPECT_EQ(target.GetProjection().m_near, 99.0f);

  // After an explicit refit, all 15 entries equal the source's. The pan of 3, the zoom of 0.5 and
  // the rotation survive, and the overwritten fields are computed again.
  CVistral3DCtrl::ComputeProjection(&target.GetProjection(), target.GetFovSetting(),
                                    target.GetSceneMin(), target.GetSceneMax());
  float refitted[15];
  target.GetProjData(refitted);
  for (int i = 0; i < 15; ++i) EXPECT_EQ(refitted[i], record[i]) << i;
}

// The non-isometric views are quarter turns about x or y, with w = cos 45° ≈ 0.7071068. Axis 2
// gives the same quaternions as axis 0 for the plain views and for the forward isometric view.
TEST(Projection, ResetViewPresets) {
  const struct {
    long axis;
    BOOL iso, reverse;
    float w, x, y, z;
  } rows[] = {
      {0, FALSE, FALSE, 0.7071068f, 0.7071068f, 0, 0},
      {0, FALSE, TRUE, 0.7071068f, -0.7071068f, 0, 0},
      {0, TRUE, FALSE, 0.8739067f, 0.4550193f, 0.1209224f, 0.1209224f},
      {0, TRUE, TRUE, 0.4304593f, 0.5609855f, -0.7010574f, 0.0922960f},
      {1, FALSE, FALSE, 0.7071068f, 0, 0.7071068f, 0},
      {1, FALSE, TRUE, 0.7071068f, 0, -0.7071068f, 0},
      {1, TRUE, FALSE, 0.8739067f, 0.1209224f, 0.4550193f, 0.1209224f},
      {1, TRUE, TRUE, 0.5341956f, -0.1727050f, -0.8006680f, 0.2091380f},
      {2, FALSE, FALSE, 0.7071068f, 0.7071068f, 0, 0},
      {2, FALSE, TRUE, 0.7071068f, -0.7071068f, 0, 0},
      {2, TRUE, FALSE, 0.8739067f, 0.4550193f, 0.1209224f, 0.1209224f},
      {2, TRUE, TRUE, 0.5341956f, -0.8006680f, 0.2091380f, -0.1727050f},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(testing::Message() << row.axis << "," << row.iso << "," << row.reverse);
    CVistral3DCtrl ctrl;
    ctrl.ResetView(row.axis, row.iso, row.reverse);
    const unitquaternion& q = ctrl.GetBallController().GetRotation();
    EXPECT_NEAR(q.w, row.w, 1e-6f);
    EXPECT_NEAR(q.x, row.x, 1e-6f);
    EXPECT_NEAR(q.y, row.y, 1e-6f);
    EXPECT_NEAR(q.z, row.z, 1e-6f);
  }
}

// Axes 3 and −1 leave an earlier rotation exactly as it was.
TEST(Projection, ResetViewWithUnknownAxisChangesNothing) {
  CVistral3DCtrl ctrl;
  ctrl.GetBallController().HandleKey(38);
  unitquaternion before = ctrl.GetBallController().GetRotation();
  for (long axis : {3L, -1L}) {
    ctrl.ResetView(axis, TRUE, FALSE);
    EXPECT_EQ(ctrl.GetBallController().GetRotation(), before);
  }
}

// A new control starts at the rotation of ResetView(0, TRUE, FALSE), whatever key was pressed on
// the other control. Its ball radius is 0.8.
TEST(Projection, ControlStartsInTheIsometricPreset) {
  CVistral3DCtrl fresh, reset;
  reset.GetBallController().HandleKey(46);
  reset.ResetView(0, TRUE, FALSE);
  EXPECT_EQ(fresh.GetBallController().GetRotation(), reset.GetBallController().GetRotation());
  EXPECT_EQ(fresh.GetBallController().GetRadius(), 0.8f);
}
