// Writes each outline of the coverage table and the control's triangles of it, both in the
// outline's own plane frame, for the shapely check.
#include <cstdio>
#include <vector>

#include "graph3d/PolygonGeometry.h"
#include "graph3d/Vistral3DCtrl.h"
#include "tests/graph3d/coverage_shapes.h"

int main() {
  for (const CoverageShape& shape : CoverageShapes()) {
    std::vector<float> input = shape.points;
    const int n = static_cast<int>(input.size() / 3);
    CVistral3DCtrl ctrl;
    const long count = ctrl.TriangulatePolygon(n, input.data());
    std::vector<float> stored(count > 0 ? count : 0);
    ctrl.GetTriangulatedPolygon(stored.data());
    orvGeomMatrix3d frame, toFrame;
    if (!PolygonPlaneFrame(shape.points.data(), shape.points.data() + 3,
                           shape.points.data() + 6, frame, toFrame))
      return 1;
    std::vector<float> outline = shape.points;
    TransformPoints(toFrame, outline.data(), n);
    const int triangles = count > 0 ? static_cast<int>((count - 3) / 9) : 0;
    TransformPoints(toFrame, stored.data(), 3 * triangles);
    std::printf("shape %s\n", shape.name.c_str());
    for (int i = 0; i < n; ++i) std::printf("P %.9g %.9g\n", outline[3 * i], outline[3 * i + 1]);
    for (int t = 0; t < triangles; ++t) {
      std::printf("T");
      for (int k = 0; k < 3; ++k)
        std::printf(" %.9g %.9g", stored[9 * t + 3 * k], stored[9 * t + 3 * k + 1]);
      std::printf("\n");
    }
  }
  return 0;
}
