// A container's session: fill the scene, fetch the record a renderer applies, turn the view.
#include <gtest/gtest.h>

#include <cmath>

#include "graph3d/Vistral3DCtrl.h"

TEST(Scene, FillFitAndTurn) {
  CVistral3DCtrl ctrl;
  ctrl.DeleteGraphic(TRUE, TRUE, FALSE);

  // A frame of two columns and a beam, 4 m wide and 3 m high, in a system turned so that its
  // local y axis points up.
  float origin[3] = {0, 0, 0}, x[3] = {1, 0, 0}, y[3] = {0, 0, 1}, z[3] = {0, -1, 0};
  ctrl.SetUCSPtr(origin, x, y, z, FALSE);
  ctrl.SetUID(1, RGB(255, 0, 0));
  ctrl.SetAttributes(RGB(0, 0, 255), TRUE, "Arial", 12, 0.2f);
  float frame[12] = {0, 0, 0, 0, 3, 0, 4, 3, 0, 4, 0, 0};
  ctrl.DrawPolylinePtr(4, frame);
  ctrl.SetUID(0, 0);
  float label[3] = {2, 3, 0};
  ctrl.DrawText3DPtr(label, "Riegel\nHEA 200");
  ctrl.DrawTitle(1, "Rahmen");
  ctrl.Redraw();

  EXPECT_EQ(ctrl.GetDisplayList().GetSize(), 4);
  ASSERT_NE(ctrl.GetUIDPositions(1), nullptr);
  EXPECT_EQ(ctrl.GetUIDPositions(1)->GetSize(), 2);
  EXPECT_EQ(label[2], 3.0f);

  float record[15];
  ctrl.GetProjData(record);
  // Centred on the frame: x 0..4, z 0..3.
  EXPECT_FLOAT_EQ(record[4], -2.0f);
  EXPECT_FLOAT_EQ(record[5], 0.0f);
  EXPECT_FLOAT_EQ(record[3], 2.5f);
  EXPECT_LT(record[1], record[2]);
  float depthOfCentre = 1.5f + record[6];
  EXPECT_LT(depthOfCentre, -record[1]);
  EXPECT_GT(depthOfCentre, -record[2]);

  // The user turns the view: a drag, then two key steps.
  CBallController& ball = ctrl.GetBallController();
  ball.SetClientSize(400.0f, 300.0f);
  ball.BeginDrag(CPoint(200, 150));
  ball.Drag(CPoint(230, 150));
  ball.Drag(CPoint(230, 120));
  ball.EndDrag(CPoint(230, 120));
  ball.HandleKey(33);
  ball.HandleKey(33);

  float turned[15];
  ctrl.GetProjData(turned);
  for (int i = 0; i < 11; ++i) EXPECT_EQ(turned[i], record[i]) << i;
  float norm = std::sqrt(turned[11] * turned[11] + turned[12] * turned[12] +
                         turned[13] * turned[13] + turned[14] * turned[14]);
  EXPECT_NEAR(norm, 1.0f, 1e-5f);
  EXPECT_FALSE(turned[11] == record[11] && turned[12] == record[12] &&
               turned[13] == record[13] && turned[14] == record[14]);

  // A second control restores the view from the record.
  CVistral3DCtrl restored;
  restored.SetProjData(turned);
  float again[15];
  restored.GetProjData(again);
  for (int i = 0; i < 15; ++i) EXPECT_EQ(again[i], turned[i]) << i;
}
