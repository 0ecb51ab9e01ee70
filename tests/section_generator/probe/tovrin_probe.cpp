// A host of the section generator library, as a program of the suite would be: it loads
// libTovrin.so from the bin folder beside its own, lists the section types, creates each with its
// defaults and prints its parameters, area and centroid. Exits with 1 when the library or one of
// its exports is missing, a type cannot be created, or a centroid is not at the origin.
//
// tovrin_probe --png <folder> also draws each type into a 2D graphics control (registered from
// the bin folder, created by class identifier in a headless window) and saves <folder>/<id>.png,
// and one rolled profile of each family as the pick would give it (<folder>/IPE_300.png, ...).
//
// tovrin_probe --edit <id> creates a section of the type and opens the edit dialog on the X
// display of DISPLAY, offering every type; afterwards it prints the section's parameters.
#include <dlfcn.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "graph2d/Vistral2DIds.h"
#include "outside/zornal/zornal.h"
#include "outside/zornal/zornal_testing.h"
#include "platform/base/codepage.h"
#include "platform/ole/dispatch_args.h"
#include "platform/shell/module_library.h"
#include "platform/ui/afxwin.h"
#include "platform/ui/presenter_choice.h"
#include "platform/ui/test_api.h"
#include "section_generator/Tovrin.h"
#include "tests/support/probe_host.h"

namespace {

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

// The 2D graphics control registered from the bin folder, so that windows can create it.
bool RegisterGraphicsControl(const std::string& binFolder) {
  HMODULE module = probe_host::RegisterControlModule(binFolder + "/libVistral2D.so");
  if (module == nullptr) return false;
  FreeLibrary(module);
  return true;
}

std::string Parameters(decltype(&Tovrin_GetValues) getValues, int profile) {
  int type = -1;
  int count = 0;
  if (getValues(profile, &type, &count, nullptr, nullptr) == 0) return {};
  std::vector<const char*> names(static_cast<size_t>(count));
  std::vector<double> values(static_cast<size_t>(count));
  getValues(profile, &type, &count, names.data(), values.data());
  std::string parameters;
  for (int i = 0; i < count; ++i) {
    char text[64];
    std::snprintf(text, sizeof(text), "%s%s=%g", i > 0 ? " " : "", names[i], values[i]);
    parameters += text;
  }
  return parameters;
}

// The drawing of each section into one control, saved as a picture per type.
class SectionPictures {
 public:
  bool Open(const std::string& binFolder) {
    return RegisterGraphicsControl(binFolder) &&
           m_host.CreateEx(0, nullptr, "Querschnitt", WS_POPUP | WS_VISIBLE,
                           CRect(0, 0, 620, 470), nullptr, 0) &&
           m_view.CreateControl(vistral2d::kClassId, "", WS_VISIBLE, CRect(10, 10, 610, 460),
                                &m_host, 100);
  }

  bool Save(decltype(&Tovrin_DrawSection) draw, int profile, const std::string& path) {
    static const BYTE none[] = VTS_NONE;
    try {
      m_view.InvokeHelper(vistral2d::kDeleteDrawing, DISPATCH_METHOD, VT_EMPTY, nullptr, none);
      draw(profile, &m_view, 1.0);
      m_view.InvokeHelper(vistral2d::kRedraw, DISPATCH_METHOD, VT_EMPTY, nullptr, none);
    } catch (...) {
      return false;
    }
    return vex::ui::test::SaveWindowAsPng(m_view.m_hWnd, PathFromLinux(path)) != FALSE;
  }

  ~SectionPictures() {
    if (m_host.m_hWnd != nullptr) m_host.DestroyWindow();
  }

 private:
  CWnd m_host;
  CWnd m_view;
};

}  // namespace

int main(int argc, char** argv) {
  const bool pictures = argc == 3 && std::string(argv[1]) == "--png";
  const bool edit = argc == 3 && std::string(argv[1]) == "--edit";
  if (argc != 1 && !pictures && !edit) {
    std::fprintf(stderr, "usage: tovrin_probe [--png <folder> | --edit <id>]\n");
    return 2;
  }
  if (edit && !vex::ui::UseX11Presenter(nullptr)) {
    std::fprintf(stderr, "tovrin_probe --edit needs an X display (DISPLAY)\n");
    return 2;
  }
  const std::string path = probe_host::ExeFolder() + "/../bin/libTovrin.so";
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
  decltype(&Tovrin_DrawSection) draw = nullptr;
  decltype(&Tovrin_CreateAndEditSection) createAndEdit = nullptr;
  if (!Load(library, "Tovrin_Init", init) || !Load(library, "Tovrin_Exit", exit) ||
      !Load(library, "Tovrin_GetNumOfSectionTypeIDs", countTypes) ||
      !Load(library, "Tovrin_GetSectionTypeIDs", getTypes) ||
      !Load(library, "Tovrin_CreateSection", create) ||
      !Load(library, "Tovrin_GetValues", getValues) ||
      !Load(library, "Tovrin_DrawSection", draw) ||
      !Load(library, "Tovrin_CreateAndEditSection", createAndEdit)) {
    return 1;
  }
  if (edit) {
    if (!RegisterGraphicsControl(probe_host::ExeFolder() + "/../bin")) {
      std::fprintf(stderr, "cannot register the 2D graphics control\n");
      return 1;
    }
    init();
    std::vector<int> ids(static_cast<size_t>(std::max(countTypes(-1), 0)));
    getTypes(-1, ids.data());
    std::sort(ids.begin(), ids.end());
    int profile = -1;
    createAndEdit(&profile, std::atoi(argv[2]), static_cast<int>(ids.size()), ids.data());
    const int failed = profile == -1 ? 1 : 0;
    if (failed) std::printf("type %s: not registered\n", argv[2]);
    else std::printf("profile %d: %s\n", profile, Parameters(getValues, profile).c_str());
    exit();
    dlclose(library);
    return failed;
  }
  SectionPictures drawing;
  if (pictures && !drawing.Open(probe_host::ExeFolder() + "/../bin")) {
    std::fprintf(stderr, "cannot create the 2D graphics control\n");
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
    const std::string parameters = Parameters(getValues, profile);
    ZRN_GQS gqs{};
    ZRN_PRO_GetResultGqs(profile, &gqs);
    const bool centred = std::hypot(gqs.xS, gqs.yS) <= 1e-9 * Extent(profile);
    if (!centred) ++failures;
    std::printf("type %d: %d parameters (%s), area %.4f cm2, centroid (%g, %g)%s\n", id, count,
                parameters.c_str(), gqs.A, Shown(gqs.xS), Shown(gqs.yS),
                centred ? "" : " not at the origin");
    if (pictures) {
      const std::string path = std::string(argv[2]) + "/" + std::to_string(id) + ".png";
      if (!drawing.Save(draw, profile, path)) {
        std::printf("type %d: %s not written\n", id, path.c_str());
        ++failures;
      }
    }
  }
  if (pictures) {
    const struct {
      const char* file;
      int kind;
      zornal::ShapeDims dims;
    } rolled[] = {
        {"IPE_300", ZRN_KIND_ROLLED_I, {.h = 30, .b = 15, .s = 0.71, .t = 1.07, .r = 1.5}},
        {"UPN_200", ZRN_KIND_ROLLED_U, {.h = 20, .b = 7.5, .s = 0.85, .t = 1.15, .r = 1.15, .r2 = 0.6}},
        {"UPN_400", ZRN_KIND_ROLLED_U, {.h = 40, .b = 11, .s = 1.4, .t = 1.8, .r = 1.8, .r2 = 0.9}},
        {"L_100x10", ZRN_KIND_ROLLED_L, {.h = 10, .b = 10, .t = 1, .r = 1.2, .r2 = 0.6}},
        {"L_150x75x10", ZRN_KIND_ROLLED_L, {.h = 15, .b = 7.5, .t = 1, .r = 1.2, .r2 = 0.6}},
        {"T_100", ZRN_KIND_ROLLED_T, {.h = 10, .b = 10, .s = 1.1, .t = 1.1, .r = 1.1}},
        {"RHS_200x100x8", ZRN_KIND_RECT_HOLLOW, {.h = 20, .b = 10, .t = 0.8, .r = 2}},
        {"CHS_219.1x8", ZRN_KIND_CIRC_HOLLOW, {.t = 0.8, .D = 21.91}},
    };
    // Sections a user can make of the types that are not drawn as the plates' sum: flanges that
    // overlap (their union), and a fillet too large for its corner (nothing).
    const struct {
      const char* file;
      int id;
      std::vector<const char*> names;
      std::vector<double> values;
    } odd[] = {
        {"11_flanges_overlapping", 11, {"h", "b", "t"}, {30, 15, 20}},
        {"11_fillet_100", 11, {"r"}, {100}},
        {"14_flanges_overlapping", 14, {"h", "t", "s"}, {10, 7, 4}},
    };
    for (const auto& o : odd) {
      const int profile = create(o.id, static_cast<int>(o.names.size()),
                                 const_cast<const char**>(o.names.data()), o.values.data());
      ZRN_GQS gqs{};
      ZRN_PRO_GetResultGqs(profile, &gqs);
      std::printf("%s: status %d, area %.4f cm2\n", o.file, gqs.status, gqs.A);
      const std::string path = std::string(argv[2]) + "/" + o.file + ".png";
      if (!drawing.Save(draw, profile, path)) {
        std::printf("%s not written\n", path.c_str());
        ++failures;
      }
    }
    for (const auto& r : rolled) {
      const int profile = ZRN_PRO_Create();
      const std::string path = std::string(argv[2]) + "/" + r.file + ".png";
      if (!zornal::SetShapeForTest(profile, r.kind, r.dims) || !drawing.Save(draw, profile, path)) {
        std::printf("%s not written\n", path.c_str());
        ++failures;
      }
    }
  }
  exit();
  dlclose(library);
  return failures == 0 ? 0 : 1;
}
