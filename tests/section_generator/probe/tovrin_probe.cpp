// A host of the section generator library, as a program of the suite would be: it loads
// libTovrin.so from the bin folder beside its own, lists the section types, creates each with its
// defaults and prints its parameters, area and centroid. Exits with 1 when the library or one of
// its exports is missing, a type cannot be created, or a centroid is not at the origin.
#include <dlfcn.h>
#include <limits.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "outside/zornal/zornal.h"
#include "section_generator/Tovrin.h"

namespace {

std::string ExeFolder() {
  char path[PATH_MAX];
  const ssize_t length = readlink("/proc/self/exe", path, sizeof(path) - 1);
  if (length <= 0) return ".";
  const std::string exe(path, static_cast<size_t>(length));
  return exe.substr(0, exe.find_last_of('/'));
}

template <typename Fn>
bool Load(void* library, const char* name, Fn& fn) {
  fn = reinterpret_cast<Fn>(dlsym(library, name));
  if (fn == nullptr) std::fprintf(stderr, "missing export %s\n", name);
  return fn != nullptr;
}

// The largest coordinate of the section's wall lines, the scale of its rounding errors.
double Extent(int profile) {
  double extent = 0.0;
  for (int i = 0; i < ZRN_PRO_GetnWLine(profile); ++i) {
    WLine line{};
    ZRN_PRO_GetWLine(profile, i, &line);
    for (double v : {line.x1, line.y1, line.x2, line.y2}) extent = std::max(extent, std::fabs(v));
  }
  return std::max(extent, 1.0);
}

// Rounding noise prints as 0, not -0.000000.
double Shown(double value) {
  return std::fabs(value) < 5e-7 ? 0.0 : value;
}

}  // namespace

int main() {
  const std::string path = ExeFolder() + "/../bin/libTovrin.so";
  void* library = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (library == nullptr) {
    std::fprintf(stderr, "cannot load %s: %s\n", path.c_str(), dlerror());
    return 1;
  }
  decltype(&Tovrin_Init) init = nullptr;
  decltype(&Tovrin_Exit) exit = nullptr;
  decltype(&Tovrin_GetNumOfSectionTypeIDs) countTypes = nullptr;
  decltype(&Tovrin_GetSectionTypeIDs) getTypes = nullptr;
  decltype(&Tovrin_CreateSection) create = nullptr;
  decltype(&Tovrin_GetValues) getValues = nullptr;
  if (!Load(library, "Tovrin_Init", init) || !Load(library, "Tovrin_Exit", exit) ||
      !Load(library, "Tovrin_GetNumOfSectionTypeIDs", countTypes) ||
      !Load(library, "Tovrin_GetSectionTypeIDs", getTypes) ||
      !Load(library, "Tovrin_CreateSection", create) ||
      !Load(library, "Tovrin_GetValues", getValues)) {
    return 1;
  }

  init();
  std::vector<int> ids(static_cast<size_t>(std::max(countTypes(-1), 0)));
  getTypes(-1, ids.data());
  std::sort(ids.begin(), ids.end());
  std::printf("%zu section types\n", ids.size());
  int failures = 0;
  for (int id : ids) {
    const int profile = create(id, 0, nullptr, nullptr);
    int type = -1;
    int count = 0;
    if (profile < 0 || getValues(profile, &type, &count, nullptr, nullptr) == 0) {
      std::printf("type %d: not created\n", id);
      ++failures;
      continue;
    }
    std::vector<const char*> names(static_cast<size_t>(count));
    std::vector<double> values(static_cast<size_t>(count));
    getValues(profile, &type, &count, names.data(), values.data());
    std::string parameters;
    for (int i = 0; i < count; ++i) {
      char text[64];
      std::snprintf(text, sizeof(text), "%s%s=%g", i > 0 ? " " : "", names[i], values[i]);
      parameters += text;
    }
    ZRN_GQS gqs{};
    ZRN_PRO_GetResultGqs(profile, &gqs);
    const bool centred = std::hypot(gqs.xS, gqs.yS) <= 1e-9 * Extent(profile);
    if (!centred) ++failures;
    std::printf("type %d: %d parameters (%s), area %.4f cm2, centroid (%g, %g)%s\n", id, count,
                parameters.c_str(), gqs.A, Shown(gqs.xS), Shown(gqs.yS),
                centred ? "" : " not at the origin");
  }
  exit();
  dlclose(library);
  return failures == 0 ? 0 : 1;
}
