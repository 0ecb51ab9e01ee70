/*
 * Wraps one GLU tessellator whose callbacks pass its output straight on as glBegin, glVertex3dv,
 * glEdgeFlag and glEnd, so tessellating a face draws it into the current context. Vertices made
 * where contours cross come from TessCombine and collect in a static list until Delete or
 * FreeCombinedVertices frees them. Calls go Create, BeginPolygon, then BeginContour, Vertices and
 * EndContour for each contour, EndPolygon, and finally Delete.
 */
#include "graph3d/GluTessWrapper.h"

#include <GL/gl.h>
#include <GL/glu.h>

#include <cstdlib>

namespace {

CArray<double*, double*>& CombinedList() {
  static CArray<double*, double*> list;
  return list;
}

void Begin(GLenum mode) { glBegin(mode); }
void End() { glEnd(); }
void Vertex(void* record) { glVertex3dv(static_cast<const GLdouble*>(record)); }
void EdgeFlag(GLboolean flag) { glEdgeFlag(flag); }

using Callback = void (*)();

}  // namespace

void TessCombine(const double coords[3], void*[4], const float[4], void** out) {
  // The vertex takes six doubles to match the stride of the caller's vertices. The neighbours and
  // weights are ignored, so nothing past the coordinates is blended. On a failed allocation an MFC
  // memory exception is thrown before anything is added to the list.
  auto* vertex = static_cast<double*>(std::malloc(6 * sizeof(double)));
  if (vertex == nullptr) AfxThrowMemoryException();
  for (int i = 0; i < 3; ++i) {
    vertex[i] = coords[i];
    vertex[i + 3] = 0.0;
  }
  // The list holds the vertex because the tessellator may still read it before the polygon ends;
  // only FreeCombinedVertices releases it.
  CombinedList().Add(vertex);
  *out = vertex;
}

const CArray<double*, double*>& CombinedVertices() { return CombinedList(); }

void FreeCombinedVertices() {
  CArray<double*, double*>& list = CombinedList();
  for (int i = 0; i < list.GetSize(); ++i) std::free(list[i]);
  list.RemoveAll();
}

// The edge flag keeps the output to plain triangles, as the face drawing has it.
BOOL CGluTessWrapper::Create() {
  m_pTess = gluNewTess();
  gluTessProperty(m_pTess, GLU_TESS_BOUNDARY_ONLY, GL_FALSE);
  // Under the odd rule a contour inside another makes a hole; SetWindingRule can change this
  // afterwards.
  gluTessProperty(m_pTess, GLU_TESS_WINDING_RULE, GLU_TESS_WINDING_ODD);
  gluTessCallback(m_pTess, GLU_TESS_BEGIN, reinterpret_cast<Callback>(Begin));
  gluTessCallback(m_pTess, GLU_TESS_VERTEX, reinterpret_cast<Callback>(Vertex));
  gluTessCallback(m_pTess, GLU_TESS_END, reinterpret_cast<Callback>(End));
  gluTessCallback(m_pTess, GLU_TESS_EDGE_FLAG, reinterpret_cast<Callback>(EdgeFlag));
  gluTessCallback(m_pTess, GLU_TESS_COMBINE, reinterpret_cast<Callback>(TessCombine));
  return TRUE;
}

BOOL CGluTessWrapper::BeginPolygon() {
  gluTessBeginPolygon(m_pTess, nullptr);
  return TRUE;
}

BOOL CGluTessWrapper::BeginContour() {
  gluTessBeginContour(m_pTess);
  return TRUE;
}

BOOL CGluTessWrapper::Vertices(double* v, int n) {
  // The same pointer goes in as coordinates and as callback data, so Vertex draws straight from
  // the caller's six-double record.
  for (int i = 0; i < n; ++i) gluTessVertex(m_pTess, v + 6 * i, v + 6 * i);
  return TRUE;
}

BOOL CGluTessWrapper::EndContour() {
  gluTessEndContour(m_pTess);
  return TRUE;
}

BOOL CGluTessWrapper::EndPolygon() {
  gluTessEndPolygon(m_pTess);
  return TRUE;
}

BOOL CGluTessWrapper::SetWindingRule(unsigned rule) {
  gluTessProperty(m_pTess, GLU_TESS_WINDING_RULE, rule);
  return TRUE;
}

BOOL CGluTessWrapper::Delete() {
  // A second call finds no tessellator and only clears the list.
  if (m_pTess != nullptr) gluDeleteTess(m_pTess);
  m_pTess = nullptr;
  FreeCombinedVertices();
  return TRUE;
}
