#include "graph3d/DCylinder.h"

#include <GL/gl.h>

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
    glBegin(Primitive(primitive.kind));
    for (const CylinderVertex& v : primitive.vertices) {
      glNormal3dv(v.normal);
      glVertex3dv(v.point);
    }
    glEnd();
  }
}
