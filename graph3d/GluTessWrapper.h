// The GLU tessellator support of faces with holes: the combine callback with its process-wide
// list of combined vertices, and a small wrapper of one tessellator object.
#pragma once

#include "platform/base/afx.h"

struct GLUtesselator;

// GLU_TESS_COMBINE: a new vertex of six doubles (coords, then three zeros), kept in the list
// until the face is finished.
void TessCombine(const double coords[3], void* vertexData[4], const float weights[4], void** out);
// The vertices TessCombine made since the last FreeCombinedVertices.
const CArray<double*, double*>& CombinedVertices();
void FreeCombinedVertices();

class CGluTessWrapper {
 public:
  BOOL Create();
  BOOL BeginPolygon();
  BOOL BeginContour();
  // n vertices spaced six doubles apart; they must outlive EndPolygon.
  BOOL Vertices(double* v, int n);
  BOOL EndContour();
  BOOL EndPolygon();
  BOOL SetWindingRule(unsigned rule);
  // Deletes the tessellator and frees the combined vertices.
  BOOL Delete();

  GLUtesselator* m_pTess = nullptr;
};
