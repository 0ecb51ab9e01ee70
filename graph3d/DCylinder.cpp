#include "graph3d/DCylinder.h"

#include "graph3d/CylinderMesh.h"
#include "graph3d/RunDrawing.h"

namespace {

const size_t kQuadAsTriangles[] = {0, 1, 2, 0, 2, 3};

}  // namespace

// In the current colour and material; a degenerate cylinder opens no primitive at all. Quads and
// the polygons of the ends go as fans of triangles from their first corners (see RunDrawing).
void CDCylinder::Draw(CVistral3DCtrl*) {
  for (const CylinderPrimitive& primitive :
       BuildCylinderMesh(m_Base, m_Direction, m_r1, m_r2, m_Length)) {
    const auto issue = [&](size_t k) {
      run_drawing::Normal3dv(primitive.vertices[k].normal);
      run_drawing::Vertex3dv(primitive.vertices[k].point);
    };
    const size_t n = primitive.vertices.size();
    run_drawing::Begin(GL_TRIANGLES);
    switch (primitive.kind) {
      case CylinderPrimitiveKind::Triangles:
        for (size_t k = 0; k < n - n % 3; ++k) issue(k);
        break;
      case CylinderPrimitiveKind::Quads:
        for (size_t q = 0; q + 4 <= n; q += 4)
          for (size_t k : kQuadAsTriangles) issue(q + k);
        break;
      case CylinderPrimitiveKind::Polygon:
        for (size_t k = 1; k + 1 < n; ++k) issue(0), issue(k), issue(k + 1);
        break;
    }
    run_drawing::End();
  }
}
