/*
 * Draws a polyline element only through run_drawing, so the same calls serve live drawing and
 * recording into a compiled run. An open line is drawn unlit as one segment or a line strip. A
 * face is a triangle list, a triangle fan, or, with more than one contour, the GLU tessellator's
 * output, whose callbacks forward to run_drawing too. m_Points holds x, y, z triples, and a face's
 * last triple is its normal.
 */
#include "graph3d/DPolyline.h"

#include <GL/gl.h>
#include <GL/glu.h>

#include <array>
#include <vector>

#include "graph3d/GluTessWrapper.h"
#include "graph3d/RunDrawing.h"

namespace {

using VertexRecord = std::array<GLdouble, 6>;

void Begin(GLenum mode) { run_drawing::Begin(mode); }
void End() { run_drawing::End(); }
// Each record is six doubles whose first three are the position, so it passes straight on as a
// vertex.
void Vertex(void* record) { run_drawing::Vertex3dv(static_cast<const GLdouble*>(record)); }
void EdgeFlag(GLboolean flag) { run_drawing::EdgeFlag(flag); }

}  // namespace

void CDPolyline::DrawSegments(const float* points, int count) {
  run_drawing::Lighting(false);
  run_drawing::Begin(GL_LINES);
  for (int i = 0; i < 2 * count; ++i) run_drawing::Vertex3fv(points + 3 * i);
  run_drawing::End();
  run_drawing::Lighting(true);
}

void CDPolyline::Draw(CVistral3DCtrl*) {
  const int n = m_Points.GetSize();
  const float* points = m_Points.GetData();
  // Six floats are exactly two points, drawn as one separate segment.
  if (!m_bFace && n == 6) {
    DrawSegments(points, 1);
  } else if (!m_bFace) {
    run_drawing::Lighting(false);
    run_drawing::Begin(GL_LINE_STRIP);
    // A trailing incomplete triple is never read.
    for (int i = 0; i + 2 < n; i += 3) run_drawing::Vertex3fv(points + i);
    run_drawing::End();
    run_drawing::Lighting(true);
  } else if (m_nContours > 1) {
    Tessellate(false);
    if (m_bBackFace) Tessellate(true);
  } else {
    DrawSingleContour();
  }
}

// Quads and polygons go as fans of triangles from their first corners (see RunDrawing).
void CDPolyline::DrawSingleContour() const {
  const int n = m_Points.GetSize();
  if (n < 3) return;
  const float* points = m_Points.GetData();
  const float* normal = points + n - 3;
  // The trailing normal is no corner: 12 floats are three corners, which is why n == 12 is taken
  // as a triangle list.
  const int vertices = (n - 3) / 3;
  const bool list = n == 12 || m_bTriangleList;
  // Corner k of the face, counted backwards for the back.
  const auto issue = [&](bool back) {
    run_drawing::Begin(GL_TRIANGLES);
    if (back)
      run_drawing::Normal3f(-normal[0], -normal[1], -normal[2]);
    else
      run_drawing::Normal3fv(normal);
    const auto corner = [&](int k) {
      // Reversing the corner order flips the winding along with the negated normal.
      run_drawing::Vertex3fv(points + 3 * (back ? vertices - 1 - k : k));
    };
    if (list)
      for (int k = 0; k < vertices - vertices % 3; ++k) corner(k);
    else
      for (int k = 1; k + 1 < vertices; ++k) corner(0), corner(k), corner(k + 1);
    run_drawing::End();
  };
  issue(false);
  if (m_bBackFace) issue(true);
}

// The edge-flag callback keeps the output to separate triangles, which picking can replay.
void CDPolyline::Tessellate(bool reversed) {
  const int n = m_Points.GetSize();
  const float* normal = m_Points.GetData() + n - 3;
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
  // The contours must fit in the points before the normal: n = 15 holds four points, so sizes
  // adding up to 5 give 18 > 15 and nothing is tessellated.
  if (3 * start + 3 > n) return;

  GLUtesselator* tess = gluNewTess();
  using Callback = void (*)();
  gluTessCallback(tess, GLU_TESS_BEGIN, reinterpret_cast<Callback>(Begin));
  gluTessCallback(tess, GLU_TESS_END, reinterpret_cast<Callback>(End));
  gluTessCallback(tess, GLU_TESS_VERTEX, reinterpret_cast<Callback>(Vertex));
  gluTessCallback(tess, GLU_TESS_EDGE_FLAG, reinterpret_cast<Callback>(EdgeFlag));
  gluTessCallback(tess, GLU_TESS_COMBINE, reinterpret_cast<Callback>(TessCombine));
  // Odd winding makes a contour inside another a hole.
  gluTessProperty(tess, GLU_TESS_WINDING_RULE, GLU_TESS_WINDING_ODD);
  gluTessProperty(tess, GLU_TESS_BOUNDARY_ONLY, GL_FALSE);
  gluTessBeginPolygon(tess, nullptr);
  // Set once before any vertex, the normal holds for everything the tessellator emits.
  if (reversed) {
    run_drawing::Normal3f(-normal[0], -normal[1], -normal[2]);
  } else {
    run_drawing::Normal3fv(normal);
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
