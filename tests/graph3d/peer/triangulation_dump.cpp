// Writes outlines as the caller gives them and the control's triangles of them, in the caller's
// coordinates, for the shapely check: the coverage table and every listing of the outlines
// hosts send through TriangulatePolygon, the seeded random outlines through the triangulation
// the dispatch method and the faces share. Each outline comes with the triangle counts it must
// give.
#include <cstdio>
#include <string>
#include <vector>

#include "graph3d/PolygonGeometry.h"
#include "graph3d/Vistral3DCtrl.h"
#include "tests/graph3d/coverage_shapes.h"
#include "tests/graph3d/outline_cases.h"

namespace {

void Write(const std::string& name, const std::vector<float>& outline, int fewest, int most,
           const float* triangles, int count) {
  std::printf("shape %s\nE %d %d\n", name.c_str(), fewest, most);
  for (size_t i = 0; i < outline.size(); i += 3)
    std::printf("P %.9g %.9g %.9g\n", outline[i], outline[i + 1], outline[i + 2]);
  for (int t = 0; t < count; ++t) {
    std::printf("T");
    for (int k = 0; k < 9; ++k) std::printf(" %.9g", triangles[9 * t + k]);
    std::printf("\n");
  }
}

// TriangulatePolygon takes the collinear points out of the caller's array; the outline left
// there is the one the triangles must cover.
void WriteThroughControl(const std::string& name, std::vector<float> outline) {
  std::vector<float> cleaned = outline;
  int n = static_cast<int>(outline.size() / 3);
  RemoveCollinearPoints(&n, cleaned.data());
  cleaned.resize(3 * n);
  CVistral3DCtrl ctrl;
  const long stored =
      ctrl.TriangulatePolygon(static_cast<LONG>(outline.size() / 3), outline.data());
  std::vector<float> triangles(stored > 0 ? stored : 0);
  ctrl.GetTriangulatedPolygon(triangles.data());
  Write(name, cleaned, n - 2, n - 2, triangles.data(), stored > 0 ? (stored - 3) / 9 : 0);
}

}  // namespace

int main() {
  for (const CoverageShape& shape : CoverageShapes()) WriteThroughControl(shape.name, shape.points);
  for (const OutlineCase& c : HostOutlines()) WriteThroughControl(c.name, c.points);
  for (const OutlineCase& c : RandomOutlineCases(20260, 1000)) {
    CArray<float, float> triangles;
    const int count =
        TriangulateOutline(static_cast<int>(c.points.size() / 3), c.points.data(), triangles);
    Write(c.name, c.points, c.fewestTriangles, c.mostTriangles, triangles.GetData(), count);
  }
  return 0;
}
