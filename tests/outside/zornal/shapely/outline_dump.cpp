// Writes the outlines of the test sections, one section per block: a name line, a line with the
// values A xS yS Ix Iy Ixy, then "x y kind" per point; some sections again turned, scaled and
// moved at random (seeded). check_outline.py reads them.
#include <cmath>
#include <cstdio>
#include <random>
#include <string>
#include <vector>

#include "tests/outside/zornal/sections.h"

using namespace zornal_test;

int main() {
  std::vector<WLine> lipped = Channel(6, 0.8, 14, 0.5);
  lipped.push_back(Plate(6, 7, 6, 4, 0.8));
  lipped.push_back(Plate(6, -7, 6, -4, 0.8));
  const std::vector<std::pair<std::string, std::vector<WLine>>> sections = {
      {"rectangle", {Plate(3, 1, 3, 11, 2)}},
      {"tapered", {Plate(0, 0, 12, 0, 1, 3)}},
      {"I with fillets", IBeam(10, 1, 20, 0.6, 1.5)},
      {"mono-symmetric I",
       {Plate(-6, 0, 6, 0, 1), Plate(-3, -15, 3, -15, 1.5), Plate(0, 0, 0, -15, 0.8)}},
      {"T", {Plate(-5, 0, 5, 0, 1.2), Rounded(Plate(0, 0, 0, -8, 0.7), 0.6, 0.6, 0.3, 0.3)}},
      {"L",
       {Rounded(Plate(0, 0, 6, 0, 0.4), 0.5, 0, 0.2, 0.2),
        Rounded(Plate(0, 0, 0, 6, 0.4), 0, 0.5, 0.2, 0.2)}},
      {"U", Channel(8, 1, 20, 0.5)},
      {"lipped channel", lipped},
      {"tapered flanges",
       {Plate(-5, 10, 0, 10, 0.6, 1.4), Plate(0, 10, 5, 10, 1.4, 0.6),
        Plate(-5, -10, 0, -10, 0.6, 1.4), Plate(0, -10, 5, -10, 1.4, 0.6),
        Plate(0, -10, 0, 10, 0.8)}},
      {"box", Box(10, 20, 1, 1, 2)},
      {"tube", Tube(24, 9.75, 0.5, 0, 0, kTubeCd, kTubeCt)},
      {"slit tube", Tube(72, 9.75, 0.5, 0, 0, 1, 1, true)},
  };
  std::vector<std::pair<std::string, std::vector<WLine>>> all = sections;
  std::mt19937 random(20261215);
  std::uniform_real_distribution<double> turn(0, 2 * M_PI), scale(0.01, 100), shift(-1e3, 1e3);
  for (const auto& [name, lines] : sections) {
    for (int k = 0; k < 3; ++k) {
      const double a = turn(random), f = scale(random), dx = shift(random), dy = shift(random);
      all.push_back({name + " turned " + std::to_string(k), Moved(lines, a, f, dx, dy)});
    }
  }
  for (const auto& [name, lines] : all) {
    std::printf("%s\n", name.c_str());
    const int profile = MakeProfile(lines);
    ZRN_GQS g{};
    ZRN_PRO_GetResultGqs(profile, &g);
    std::printf("%.17g %.17g %.17g %.17g %.17g %.17g\n", g.A, g.xS, g.yS, g.Ix, g.Iy, g.Ixy);
    for (const ZRN_DRAWPOINT& p : Outline(profile)) {
      std::printf("%.17g %.17g %d\n", p.x, p.y, p.kind);
    }
    std::printf("\n");
  }
  return 0;
}
