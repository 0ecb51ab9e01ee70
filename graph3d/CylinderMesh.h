// The twelve-facet mesh of a cylinder or cone: built as plain data, so it can be checked without
// a rendering context, and issued by the cylinder element one primitive at a time.
#pragma once

#include <vector>

enum class CylinderPrimitiveKind { Triangles, Quads, Polygon };

// A vertex with the normal that is current when it is issued.
struct CylinderVertex {
  double normal[3];
  double point[3];
};

struct CylinderPrimitive {
  CylinderPrimitiveKind kind;
  std::vector<CylinderVertex> vertices;
};

// The side, the base cap and, unless r2 is 0, the top cap. base and direction are world values;
// only the direction of direction counts. A length of 0 or a zero direction gives no primitive.
std::vector<CylinderPrimitive> BuildCylinderMesh(const float* base, const float* direction,
                                                 float r1, float r2, float length);
