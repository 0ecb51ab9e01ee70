// A random star (vertex i at angle 2*pi*i/n, radius uniform in [0.5, 1], z = 0) triangulated by
// the control's TriangulatePolygon, by the triangulation alone (what TriangulatePolygon and the
// faces run after removing collinear points, which takes the few corners of the dense stars
// that lie within float rounding of their neighbours' line), and for reference by the GLU
// tessellator with odd winding and plain triangles. The GLU tessellator slows down steeply on
// this shape: the 100,000 rows run once.
#include <GL/glu.h>
#include <benchmark/benchmark.h>

#include <cmath>
#include <random>
#include <vector>

#include "graph3d/PolygonGeometry.h"
#include "graph3d/Vistral3DCtrl.h"

namespace {

std::vector<float> RandomStar(int n) {
  std::mt19937 random(2026);
  std::uniform_real_distribution<double> radius(0.5, 1.0);
  std::vector<float> points;
  points.reserve(3 * n);
  for (int i = 0; i < n; ++i) {
    const double angle = 2 * M_PI * i / n, r = radius(random);
    points.insert(points.end(), {float(r * std::cos(angle)), float(r * std::sin(angle)), 0.0f});
  }
  return points;
}

void BM_RandomStarOurs(benchmark::State& state) {
  const std::vector<float> star = RandomStar(static_cast<int>(state.range(0)));
  CVistral3DCtrl ctrl;
  long floats = 0;
  for (auto _ : state) {
    std::vector<float> input = star;
    floats = ctrl.TriangulatePolygon(static_cast<LONG>(state.range(0)), input.data());
  }
  state.counters["triangles"] = static_cast<double>((floats - 3) / 9);
}

void BM_RandomStarTriangulation(benchmark::State& state) {
  const std::vector<float> star = RandomStar(static_cast<int>(state.range(0)));
  int count = 0;
  for (auto _ : state) {
    CArray<float, float> triangles;
    count = TriangulateOutline(static_cast<int>(state.range(0)), star.data(), triangles);
    benchmark::DoNotOptimize(triangles.GetData());
  }
  state.counters["triangles"] = count;
}

void EdgeFlag(GLboolean) {}
void AppendVertex(void* vertex, void* out) {
  const auto* v = static_cast<const GLdouble*>(vertex);
  auto* floats = static_cast<std::vector<float>*>(out);
  floats->insert(floats->end(), {float(v[0]), float(v[1]), float(v[2])});
}

void BM_RandomStarGlu(benchmark::State& state) {
  const std::vector<float> star = RandomStar(static_cast<int>(state.range(0)));
  std::vector<GLdouble> vertices(star.begin(), star.end());
  std::vector<float> triangles;
  using Callback = void (*)();
  for (auto _ : state) {
    triangles.clear();
    GLUtesselator* tess = gluNewTess();
    gluTessNormal(tess, 0, 0, 1);
    gluTessProperty(tess, GLU_TESS_WINDING_RULE, GLU_TESS_WINDING_ODD);
    gluTessCallback(tess, GLU_TESS_EDGE_FLAG, reinterpret_cast<Callback>(EdgeFlag));
    gluTessCallback(tess, GLU_TESS_VERTEX_DATA, reinterpret_cast<Callback>(AppendVertex));
    gluTessBeginPolygon(tess, &triangles);
    gluTessBeginContour(tess);
    for (size_t i = 0; i < vertices.size(); i += 3) gluTessVertex(tess, &vertices[i], &vertices[i]);
    gluTessEndContour(tess);
    gluTessEndPolygon(tess);
    gluDeleteTess(tess);
    benchmark::DoNotOptimize(triangles.data());
  }
  state.counters["triangles"] = static_cast<double>(triangles.size() / 9);
}

BENCHMARK(BM_RandomStarOurs)->Name("RandomStar/ours")->Arg(1000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RandomStarTriangulation)
    ->Name("RandomStar/ours-triangulation")
    ->Arg(1000)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RandomStarGlu)->Name("RandomStar/glu")->Arg(1000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RandomStarOurs)
    ->Name("RandomStar/ours")
    ->Arg(100000)
    ->Iterations(3)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RandomStarTriangulation)
    ->Name("RandomStar/ours-triangulation")
    ->Arg(100000)
    ->Iterations(3)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RandomStarGlu)
    ->Name("RandomStar/glu")
    ->Arg(100000)
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

}  // namespace
