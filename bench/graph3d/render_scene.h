// The rendering benchmarks' scene: a control on an 800 x 600 bitmap over a display list of lit
// triangles scattered in a 10 x 10 x 10 box, 100 to a face.
#pragma once

#include <memory>
#include <random>

#include "graph3d/DPolyline.h"
#include "graph3d/Vistral3DCtrl.h"

namespace render_scene {

const int kWidth = 800;
const int kHeight = 600;
const int kTrianglesPerFace = 100;

struct RenderFixture {
  // With uids, face n (from 1) carries UID n, as a picking scene needs; with colours, each face
  // has attributes of its own before it, as a host colouring members one by one draws.
  explicit RenderFixture(int triangles, bool uids = false, bool colours = false) {
    bitmap = CreateBitmap(kWidth, kHeight, 1, 32, nullptr);
    CDC* dc = new CDC;
    dc->CreateCompatibleDC(nullptr);
    dc->SelectObject(bitmap);
    ctrl = std::make_unique<CVistral3DCtrl>();
    ctrl->SetupOpenGL(dc);
    ctrl->EnableCoordAxis(FALSE, "", "", "");
    ctrl->SetAttributes(RGB(40, 90, 200), TRUE, "", 0, 0.0f);
    // Fixed geometry: small triangles scattered over a 10 x 10 x 10 box.
    std::mt19937 random(1234);
    std::uniform_real_distribution<float> position(0.0f, 10.0f);
    std::uniform_real_distribution<float> offset(-0.2f, 0.2f);
    for (int done = 0; done < triangles; done += kTrianglesPerFace) {
      if (colours) ctrl->SetAttributes(RGB(40 + done % 200, 90, 200), TRUE, "", 0, 0.0f);
      auto* face = new CDPolyline;
      if (uids) face->m_UID = done / kTrianglesPerFace + 1;
      face->m_bFace = TRUE;
      face->m_bTriangleList = TRUE;
      face->m_nContours = 1;
      face->m_ContourSizes.Add(3 * kTrianglesPerFace);
      for (int t = 0; t < kTrianglesPerFace; ++t) {
        const float x = position(random), y = position(random), z = position(random);
        for (int v = 0; v < 3; ++v) {
          face->m_Points.Add(x + offset(random));
          face->m_Points.Add(y + offset(random));
          face->m_Points.Add(z + offset(random));
        }
      }
      face->m_Points.Add(0.0f);
      face->m_Points.Add(0.0f);
      face->m_Points.Add(1.0f);
      ctrl->AddDrawable(face);
      ctrl->ExtendSceneBox(face);
    }
    ctrl->Redraw();
  }
  ~RenderFixture() {
    ctrl->TeardownOpenGL();
    ctrl.reset();
    DeleteObject(bitmap);
  }

  HBITMAP bitmap = nullptr;
  std::unique_ptr<CVistral3DCtrl> ctrl;
};

}  // namespace render_scene
