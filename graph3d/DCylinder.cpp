#include "graph3d/DCylinder.h"

#include <GL/gl.h>

#include "graph3d/CompiledRuns.h"
#include "graph3d/CylinderMesh.h"

namespace {

GLenum Primitive(CylinderPrimitiveKind kind) {
  switch (kind) {
    case CylinderPrimitiveKind::Triangles:
      return GL_TRIANGLES;
    case CylinderPrimitiveKind::Quads:
      return GL_QUADS;
    case CylinderPrimitiveKind::Polygon:
      break;
  }
  return GL_POLYGON;
}

}  // namespace

// In the current colour and material; a degenerate cylinder opens no primitive at all.
void CDCylinder::Draw(CVistral3DCtrl*) {
  for (const CylinderPrimitive& primitive :
       BuildCylinderMesh(m_Base, m_Direction, m_r1, m_r2, m_Length)) {
    const auto issue = [](const CylinderVertex& v) {
      glNormal3dv(v.normal);
      glVertex3dv(v.point);
    };
    if (primitive.kind == CylinderPrimitiveKind::Quads && CompiledRuns::IsCompiling()) {
      glBegin(GL_TRIANGLES);
      for (size_t q = 0; q + 4 <= primitive.vertices.size(); q += 4)
        for (int k : CompiledRuns::kQuadAsTriangles) issue(primitive.vertices[q + k]);
      glEnd();
      continue;
    }
    glBegin(Primitive(primitive.kind));
    for (const CylinderVertex& v : primitive.vertices) issue(v);
    glEnd();
  }
}
