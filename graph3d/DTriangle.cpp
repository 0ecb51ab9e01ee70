/*
 * Draws a triangle element's bands through the run_drawing calls, either with one flat colour per
 * band or with a colour at each vertex taken three per triangle from the first band. The
 * destructor deletes the bands the element owns.
 */
#include "graph3d/DTriangle.h"

#include "graph3d/RunDrawing.h"

namespace {

// Offsets within one triangle: the vertices start at 0, 3 and 6, and the normal at 9.
const int kTriangleFloats = 12;

using namespace run_drawing;

// Scales each 0..255 channel to 0..1, so a channel of 255 gives 1.0 and 128 gives about 0.502.
void Color(COLORREF color) {
  Color3f(GetRValue(color) / 255.0f, GetGValue(color) / 255.0f, GetBValue(color) / 255.0f);
}

}  // namespace

CDTriangle::~CDTriangle() {
  for (int i = 0; i < m_Bands.GetSize(); ++i) delete m_Bands[i];
}

// Each triangle twice, the second time turned over, so that both sides show under culling.
void CDTriangle::Draw(CVistral3DCtrl*) {
  if (!m_bVertexColors) {
    for (int b = 0; b < m_Bands.GetSize(); ++b) {
      const CArray<float, float>* band = m_Bands[b];
      if (band == nullptr) continue;
      Color(static_cast<COLORREF>(m_Colors[b]));
      Begin(GL_TRIANGLES);
      // Fewer than 12 trailing floats are skipped, so a band of 30 floats draws two triangles (t =
      // 0 and 12) and leaves 6 unread.
      for (int t = 0; t + kTriangleFloats <= band->GetSize(); t += kTriangleFloats) {
        const float* v = band->GetData() + t;
        Normal3fv(v + 9);
        Vertex3fv(v);
        Vertex3fv(v + 3);
        Vertex3fv(v + 6);
        // The turned copy takes the negated normal and swaps the first two vertices, which
        // reverses the winding.
        Normal3f(-v[9], -v[10], -v[11]);
        Vertex3fv(v + 3);
        Vertex3fv(v);
        Vertex3fv(v + 6);
      }
      End();
    }
    return;
  }
  // A vertex-colour element always has its band; without one the index check throws.
  const CArray<float, float>* band = m_Bands[0];
  Begin(GL_TRIANGLES);
  // Triangle t reads its colours at 3t, 3t + 1 and 3t + 2. Each colour is set before its vertex,
  // and the reversed copy keeps each vertex's own colour.
  for (int t = 0; (t + 1) * kTriangleFloats <= band->GetSize(); ++t) {
    const float* v = band->GetData() + t * kTriangleFloats;
    const COLORREF c0 = static_cast<COLORREF>(m_Colors[3 * t]);
    const COLORREF c1 = static_cast<COLORREF>(m_Colors[3 * t + 1]);
    const COLORREF c2 = static_cast<COLORREF>(m_Colors[3 * t + 2]);
    Normal3fv(v + 9);
    Color(c0);
    Vertex3fv(v);
    Color(c1);
    Vertex3fv(v + 3);
    Color(c2);
    Vertex3fv(v + 6);
    Normal3f(-v[9], -v[10], -v[11]);
    Color(c1);
    Vertex3fv(v + 3);
    Color(c0);
    Vertex3fv(v);
    Color(c2);
    Vertex3fv(v + 6);
  }
  End();
}
