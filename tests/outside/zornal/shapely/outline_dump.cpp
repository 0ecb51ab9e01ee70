// Writes the outlines of the test sections, one section per block: a name line, then
// "x y kind" per point. check_outline.py reads them.
#include <cstdio>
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
  for (const auto& [name, lines] : sections) {
    std::printf("%s\n", name.c_str());
    for (const ZRN_DRAWPOINT& p : Outline(MakeProfile(lines))) {
      std::printf("%.17g %.17g %d\n", p.x, p.y, p.kind);
    }
    std::printf("\n");
  }
  return 0;
}
