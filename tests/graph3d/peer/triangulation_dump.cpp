// Writes outlines as the caller gives them and the control's triangles of them, in the caller's
// coordinates, for the shapely check: the coverage table and every listing of the outlines
// hosts send through TriangulatePolygon, the seeded random outlines both through the
// triangulation the dispatch method and the faces share and through the dispatch method itself.
// Each outline comes with the triangle counts it must give.
#include <cstdio>
#include <string>
#include <vector>

#include "graph3d/PolygonGeometry.h"
#include "graph3d/Vistral3DCtrl.h"
#include "tests/graph3d/coverage_shapes.h"
#include "tests/graph3d/outline_cases.h"

namespace {

void WritePoints(const char* tag, const std::vector<float>& points) {
  for (size_t i = 0; i + 2 < points.size(); i += 3)
    std::printf("%s %.9g %.9g %.9g\n", tag, points[i], points[i + 1], points[i + 2]);
}

void Write(const std::string& name, const std::vector<float>& outline, int fewest, int most,
           const float* triangles, int count) {
  std::printf("shape %s\nE %d %d\n", name.c_str(), fewest, most);
  WritePoints("P", outline);
  for (int t = 0; t < count; ++t) {
    std::printf("T");
    for (int k = 0; k < 9; ++k) std::printf(" %.9g", triangles[9 * t + k]);
    std::printf("\n");
  }
}

// How many points the removal of collinear points leaves of the outline.
int KeptCount(const std::vector<float>& outline) {
  std::vector<float> copy = outline;
  int n = static_cast<int>(copy.size() / 3);
  RemoveCollinearPoints(&n, copy.data());
  return n;
}

// TriangulatePolygon takes the collinear points out of the caller's array; what is left there
// must follow the given outline, and the triangles must cover it, two fewer than its points.
void WriteThroughControl(const std::string& name, const std::vector<float>& given, int fewest,
                         int most) {
  std::vector<float> outline = given;
  CVistral3DCtrl ctrl;
  const long stored = ctrl.TriangulatePolygon(static_cast<LONG>(given.size() / 3), outline.data());
  std::vector<float> triangles(stored > 0 ? stored : 0);
  ctrl.GetTriangulatedPolygon(triangles.data());
  Write(name, given, fewest, most, triangles.data(), stored > 0 ? (stored - 3) / 9 : 0);
  outline.resize(3 * static_cast<size_t>(KeptCount(given)));
  WritePoints("C", outline);
}

}  // namespace

int main() {
  // These may have collinear points.
  for (const CoverageShape& shape : CoverageShapes()) {
    const int n = KeptCount(shape.points);
    WriteThroughControl(shape.name, shape.points, n - 2, n - 2);
  }
  for (const OutlineCase& c : HostOutlines())
    WriteThroughControl(c.name, c.points, c.fewestTriangles, c.mostTriangles);
  for (const OutlineCase& c : RandomOutlineCases(20260, 1000)) {
    CArray<float, float> triangles;
    const int count =
        TriangulateOutline(static_cast<int>(c.points.size() / 3), c.points.data(), triangles);
    Write(c.name, c.points, c.fewestTriangles, c.mostTriangles, triangles.GetData(), count);
    // A corner within the rounding of its neighbours' line may go as well: how far the outline
    // moved is checked instead.
    WriteThroughControl(c.name + ", through TriangulatePolygon", c.points, 0, c.mostTriangles);
  }
  return 0;
}
