// Writes seeded random cases for the peer checks: "bands SEED COUNT" writes triangles and the
// band pieces their split gives (the points of each level followed by those of the next), for
// shapely; "lines SEED COUNT" writes meshes, fields and our contour polylines, for matplotlib's
// contour generator.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "../band_cases.h"
#include "../contour_cases.h"
#include "graph3d/contour/LevelCurve.h"
#include "graph3d/contour/LevelTriangle.h"
#include "polyline_printer.h"

namespace {

// For each case prints the x and y of the three triangle vertices, skipping every third value of
// c.vertices. It then prints one "piece" line per level of the split: the points of level j,
// followed by those of level j + 1 when GetLevelPoints returns true for it. The last level has no
// follower, so its piece holds only its own points. The count is points.GetSize() / 3, but only x
// and y of each triple are printed.
void WriteBands(unsigned seed, int count) {
  contour_test::BandCaseMaker maker(seed);
  CLevelTriangle triangle;
  CArray<double> levels, points, next;
  for (int i = 0; i < count; ++i) {
    const contour_test::BandCase c = maker.Next();
    const double* v = c.vertices;
    std::printf("triangle %.17g %.17g %.17g %.17g %.17g %.17g\n", v[0], v[1], v[3], v[4], v[6],
                v[7]);
    // The one CLevelTriangle is reused for every case, so its levels are reset before the new
    // range is set and the vertices are copied in.
    triangle.ResetLevels();
    triangle.SetRange(c.min, c.max, c.classes);
    triangle.CopyFrom(v);
    triangle.Split();
    triangle.GetLevels(levels);
    for (int j = 0; j < levels.GetSize(); ++j) {
      triangle.GetLevelPoints(levels[j], points);
      // next is appended only when GetLevelPoints reports success, so whatever it holds after a
      // failed call never reaches the output.
      if (j + 1 < levels.GetSize() && triangle.GetLevelPoints(levels[j + 1], next))
        points.Append(next);
      std::printf("piece %d", static_cast<int>(points.GetSize() / 3));
      for (int p = 0; p + 2 < points.GetSize(); p += 3)
        std::printf(" %.17g %.17g", points[p], points[p + 1]);
      std::printf("\n");
    }
  }
}

// Returns "?" only for a value outside the three listed kinds.
const char* KindName(contour_test::FieldKind kind) {
  switch (kind) {
    case contour_test::FieldKind::Smooth:
      return "smooth";
    case contour_test::FieldKind::RowOnALimit:
      return "row";
    case contour_test::FieldKind::Constant:
      return "constant";
  }
  return "?";
}

// Each case is a block closed by "end" so a reader can split the stream. The levels are min + k
// (max - min) / classes for k = 0..classes, giving classes + 1 values; min 0, max 1, classes 4
// gives 0, 0.25, 0.5, 0.75 and 1. PolylinePrinter finds a level by exact equality in this list, so
// the expression matches the one in contour_peer_dump.
void WriteLines(unsigned seed, int count) {
  contour_test::ContourCaseMaker maker(seed);
  for (int i = 0; i < count; ++i) {
    const contour_test::ContourCase c = maker.Next();
    const contour_test::GridMesh& mesh = c.mesh;
    std::printf("case %s %.17g %.17g %d %.17g\n", KindName(c.kind), c.min, c.max, c.classes,
                c.cell);
    std::printf("vertices %zu\n", mesh.value.size());
    for (size_t v = 0; v < mesh.value.size(); ++v)
      std::printf("%.17g %.17g %.17g\n", mesh.x[v], mesh.y[v], mesh.value[v]);
    std::printf("triangles %d\n", mesh.Triangles());
    for (size_t t = 0; t + 2 < mesh.corners.size(); t += 3)
      std::printf("%d %d %d\n", mesh.corners[t], mesh.corners[t + 1], mesh.corners[t + 2]);
    std::vector<double> levels;
    for (int k = 0; k <= c.classes; ++k)
      levels.push_back(((c.max - c.min) / c.classes) * k + c.min);
    std::printf("levels %zu\n", levels.size());
    for (double level : levels) std::printf("%.17g\n", level);
    const std::vector<double> records = mesh.Records();
    contour_test::PolylinePrinter printer(levels);
    printer.ComputeLevelCurves(mesh.Triangles(), records.data(), c.min, c.max, c.classes, 1e10);
    std::printf("end\n");
  }
}

}  // namespace

// Exit code 2 covers both a wrong argument count and an unknown mode. SEED and COUNT are not
// checked: a COUNT that atoi cannot read becomes 0 and nothing is written.
int main(int argc, char** argv) {
  if (argc != 4) {
    std::fprintf(stderr, "usage: %s bands|lines SEED COUNT\n", argv[0]);
    return 2;
  }
  const unsigned seed = static_cast<unsigned>(std::strtoul(argv[2], nullptr, 10));
  const int count = std::atoi(argv[3]);
  if (std::strcmp(argv[1], "bands") == 0) {
    WriteBands(seed, count);
  } else if (std::strcmp(argv[1], "lines") == 0) {
    WriteLines(seed, count);
  } else {
    return 2;
  }
  return 0;
}
