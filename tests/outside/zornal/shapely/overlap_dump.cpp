// Writes sections built like the shipped types (I, channel, tee, angle, box) from seeded random
// dimensions, many with plates thicker than the lengths between their joints and some with
// fillets, turned, scaled and moved. Per section: a name line; "status A xS yS Ix Iy Ixy"; the
// outline as "outline n" and n lines "x y kind"; then "faces k" and each face's boundary before
// overlaps are joined, as "face m" and m points. check_overlaps.py reads them.
#include <cmath>
#include <cstdio>
#include <random>
#include <string>
#include <vector>

#include "outside/zornal/zornal_testing.h"
#include "tests/outside/zornal/sections.h"

using namespace zornal_test;

namespace {

void PrintPoints(const std::vector<ZRN_DRAWPOINT>& points) {
  for (const ZRN_DRAWPOINT& p : points) std::printf("%.17g %.17g %d\n", p.x, p.y, p.kind);
}

void Dump(const std::string& name, const std::vector<WLine>& lines) {
  const int profile = MakeProfile(lines);
  ZRN_GQS g{};
  ZRN_PRO_GetResultGqs(profile, &g);
  std::printf("%s\n%d %.17g %.17g %.17g %.17g %.17g %.17g\n", name.c_str(), g.status, g.A, g.xS,
              g.yS, g.Ix, g.Iy, g.Ixy);
  const std::vector<ZRN_DRAWPOINT> outline = Outline(profile);
  std::printf("outline %zu\n", outline.size());
  PrintPoints(outline);
  const auto faces = zornal::FaceLoopsForTest(profile);
  std::printf("faces %zu\n", faces.size());
  for (const auto& face : faces) {
    std::printf("face %zu\n", face.size());
    PrintPoints(face);
  }
}

}  // namespace

int main() {
  // The shipped I of 30 x 15 with flanges 20 thick: the flanges overlap by 10 and bury the web.
  Dump("I of flanges thicker than half its height",
       {Plate(0, 20, 15, 20, 20), Plate(0, 10, 15, 10, 20),
        Rounded(Plate(7.5, 10, 7.5, 20, 0.71), 1.5, 1.5, 1.5, 1.5)});
  std::mt19937 random(20261215);
  std::uniform_real_distribution<double> unit(0, 1);
  const auto between = [&](double lo, double hi) { return lo + (hi - lo) * unit(random); };
  for (int k = 0; k < 200; ++k) {
    const double h = between(5, 40), b = between(3, 30);
    // Thicknesses from thin up to beyond the lengths between the joints.
    const double t = between(0.05, 1.2) * h, s = between(0.05, 1.2) * b;
    // A third have fillets, most of which fit.
    const double r = k % 3 == 0 ? between(0, 0.3) * std::min(h, b) : 0.0;
    std::vector<WLine> lines;
    std::string kind;
    switch (k % 5) {
      case 0:
        kind = "I";
        lines = {Plate(-b / 2, h / 2, b / 2, h / 2, t), Plate(-b / 2, -h / 2, b / 2, -h / 2, t),
                 Rounded(Plate(0, -h / 2, 0, h / 2, s), r, r, r, r)};
        break;
      case 1:
        kind = "channel";
        lines = {Rounded(Plate(0, -h / 2, 0, h / 2, s), 0, r, 0, r), Plate(0, h / 2, b, h / 2, t),
                 Plate(0, -h / 2, b, -h / 2, t)};
        break;
      case 2:
        kind = "tee";
        lines = {Plate(-b / 2, 0, b / 2, 0, t), Rounded(Plate(0, 0, 0, -h, s), r, r, 0, 0)};
        break;
      case 3:
        kind = "angle";
        lines = {Rounded(Plate(0, 0, b, 0, t), r, 0, 0, 0), Rounded(Plate(0, 0, 0, h, s), 0, r, 0, 0)};
        break;
      default:
        kind = "box";
        lines = Box(b, h, t, s, s);
        break;
    }
    char name[128];
    std::snprintf(name, sizeof name, "%s %d h=%.4g b=%.4g t=%.4g s=%.4g r=%.4g", kind.c_str(), k, h,
                  b, t, s, r);
    const double a = between(0, 2 * M_PI), f = std::exp(between(std::log(0.01), std::log(100)));
    Dump(name, Moved(lines, a, f, between(-1e3, 1e3), between(-1e3, 1e3)));
  }
  return 0;
}
