#include "graph3d/DPolyline.h"

#include <GL/gl.h>
#include <GL/glu.h>

#include <array>
#include <vector>

#include "graph3d/CompiledRuns.h"
#include "graph3d/GluTessWrapper.h"

namespace {

using VertexRecord = std::array<GLdouble, 6>;

void Begin(GLenum mode) { glBegin(mode); }
void End() { glEnd(); }
void Vertex(void* record) { glVertex3dv(static_cast<const GLdouble*>(record)); }
void EdgeFlag(GLboolean flag) { glEdgeFlag(flag); }

}  // namespace

void CDPolyline::Draw(CVistral3DCtrl*) {
  const int n = m_Points.GetSize();
  const float* points = m_Points.GetData();
  if (!m_bFace) {
    glDisable(GL_LIGHTING);
    glBegin(n == 6 ? GL_LINES : GL_LINE_STRIP);
    for (int i = 0; i + 2 < n; i += 3) glVertex3fv(points + i);
    glEnd();
    glEnable(GL_LIGHTING);
  } else if (m_nContours > 1) {
    Tessellate(false);
    if (m_bBackFace) Tessellate(true);
  } else {
    DrawSingleContour();
  }
}

void CDPolyline::DrawSingleContour() const {
  const int n = m_Points.GetSize();
  if (n < 3) return;
  const float* points = m_Points.GetData();
  const float* normal = points + n - 3;
  const int vertices = (n - 3) / 3;
  const GLenum primitive =
      (n == 12 || m_bTriangleList) ? GL_TRIANGLES : n == 15 ? GL_QUADS : GL_POLYGON;
  const bool split = primitive == GL_QUADS && CompiledRuns::IsCompiling();
  // Corner k of the face, counted backwards for the back.
  const auto issue = [&](bool back) {
    glBegin(split ? GL_TRIANGLES : primitive);
    if (back)
      glNormal3f(-normal[0], -normal[1], -normal[2]);
    else
      glNormal3fv(normal);
    const auto corner = [&](int k) { glVertex3fv(points + 3 * (back ? vertices - 1 - k : k)); };
    if (split)
      for (int k : CompiledRuns::kQuadAsTriangles) corner(k);
    else
      for (int k = 0; k < vertices; ++k) corner(k);
    glEnd();
  };
  issue(false);
  if (m_bBackFace) issue(true);
}

// The edge-flag callback keeps the output to separate triangles, which picking can replay.
void CDPolyline::Tessellate(bool reversed) {
  const int n = m_Points.GetSize();
  float* normal = m_Points.GetData() + n - 3;
  std::vector<VertexRecord> records;
  records.reserve((n - 3) / 3);
  int start = 0;
  for (int c = 0; c < m_nContours && c < m_ContourSizes.GetSize(); ++c) {
    const int count = m_ContourSizes[c];
    for (int k = 0; k < count; ++k) {
      const int index = start + (reversed ? count - 1 - k : k);
      const float* p = m_Points.GetData() + 3 * index;
      records.push_back({p[0], p[1], p[2], 0, 0, 0});
    }
    start += count;
  }
  if (3 * start + 3 > n) return;

  GLUtesselator* tess = gluNewTess();
  using Callback = void (*)();
  gluTessCallback(tess, GLU_TESS_BEGIN, reinterpret_cast<Callback>(Begin));
  gluTessCallback(tess, GLU_TESS_END, reinterpret_cast<Callback>(End));
  gluTessCallback(tess, GLU_TESS_VERTEX, reinterpret_cast<Callback>(Vertex));
  gluTessCallback(tess, GLU_TESS_EDGE_FLAG, reinterpret_cast<Callback>(EdgeFlag));
  gluTessCallback(tess, GLU_TESS_COMBINE, reinterpret_cast<Callback>(TessCombine));
  gluTessProperty(tess, GLU_TESS_WINDING_RULE, GLU_TESS_WINDING_ODD);
  gluTessProperty(tess, GLU_TESS_BOUNDARY_ONLY, GL_FALSE);
  gluTessBeginPolygon(tess, nullptr);
  if (reversed) {
    for (int i = 0; i < 3; ++i) normal[i] = -normal[i];
    glNormal3fv(normal);
    for (int i = 0; i < 3; ++i) normal[i] = -normal[i];
  } else {
    glNormal3fv(normal);
  }
  size_t next = 0;
  for (int c = 0; c < m_nContours && c < m_ContourSizes.GetSize(); ++c) {
    gluTessBeginContour(tess);
    for (long k = 0; k < m_ContourSizes[c]; ++k, ++next)
      gluTessVertex(tess, records[next].data(), records[next].data());
    gluTessEndContour(tess);
  }
  gluTessEndPolygon(tess);
  gluDeleteTess(tess);
  FreeCombinedVertices();
}
