// A host of the view image generator, as a program of the suite would be: it registers both
// graphics controls from the bin folder beside its own, loads libPictor.so from there and runs
// one selection dialog on the X display of DISPLAY, drawing a small frame into the control.
//
// pictor_probe --select2d | --select3d [width height]
//
// When the dialog ends with "Ansicht speichern" it prints the control size and the chosen view
// (the zoom rectangle or the 15 numbers of the projection record); "cancelled" otherwise.
// Exits with 1 when a library or an export is missing, 2 on a wrong command line.
#include <dlfcn.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "image_generator/Pictor.h"
#include "platform/shell/module_library.h"
#include "platform/ui/presenter_choice.h"
#include "tests/support/probe_host.h"

namespace {

// A two-bay frame: columns, beams and a title, as a host would show a structure.
void DrawFrame2D(CVistral2D* control, int) {
  control->DeleteDrawing();
  for (double x : {0.0, 6.0, 12.0}) control->DrawLine(x, 0, x, 4);
  control->DrawLine(0, 4, 12, 4);
  control->DrawRectangle(-0.3, -0.3, 12.3, 0);
  control->DrawTextWH(4.5, 4.3, 3, 0.5, "Rahmen");
  control->Redraw();
}

// The same frame in space: I-shaped columns and beams extruded from one profile, and a floor.
void DrawFrame3D(CVistral3D* control, int) {
  control->DeleteGraphic(TRUE, TRUE, FALSE);
  control->SetAttributes(RGB(90, 120, 200), TRUE, "Arial", 12, 0.3f);
  float profile[] = {-0.1f, -0.15f, 0.1f,   -0.15f, 0.1f,   -0.13f, 0.01f, -0.13f,
                     0.01f, 0.13f,  0.1f,   0.13f,  0.1f,   0.15f,  -0.1f, 0.15f,
                     -0.1f, 0.13f,  -0.01f, 0.13f,  -0.01f, -0.13f, -0.1f, -0.13f};
  const LONG number = control->DefineProfilePtr(12, profile);
  for (float x : {0.0f, 6.0f, 12.0f}) {
    float foot[] = {x, 0, 0}, head[] = {x, 0, 4};
    control->ExtrudePtr(foot, head, number, number, 0);
  }
  float left[] = {0, 0, 4}, right[] = {12, 0, 4};
  control->ExtrudePtr(left, right, number, number, 0);
  control->SetAttributes(RGB(200, 200, 190), FALSE, "Arial", 12, 0.3f);
  float floor[] = {-1, -2, -0.2f, 13, 2, 0};
  control->DrawBoxPtr(floor, TRUE, TRUE);
  control->DrawTitle(1, "Rahmen");
  control->EnableCoordAxis(TRUE, "X", "Y", "Z");
  control->Redraw();
}

}  // namespace

int main(int argc, char** argv) {
  const std::string mode = argc >= 2 ? argv[1] : "";
  if ((mode != "--select2d" && mode != "--select3d") || (argc != 2 && argc != 4)) {
    std::fprintf(stderr, "usage: pictor_probe --select2d | --select3d [width height]\n");
    return 2;
  }
  int width = argc == 4 ? std::atoi(argv[2]) : 500;
  int height = argc == 4 ? std::atoi(argv[3]) : 300;
  if (!vex::ui::UseX11Presenter(nullptr)) {
    std::fprintf(stderr, "pictor_probe needs an X display (DISPLAY)\n");
    return 2;
  }
  const std::string bin = probe_host::ExeFolder() + "/../bin";
  // The modules stay loaded, as the dialog's controls will keep them.
  if (probe_host::RegisterControlModule(bin + "/libVistral2D.so") == nullptr ||
      probe_host::RegisterControlModule(bin + "/libVistral3D.so") == nullptr) {
    std::fprintf(stderr, "cannot register the graphics controls\n");
    return 1;
  }
  void* library = dlopen((bin + "/libPictor.so").c_str(), RTLD_NOW | RTLD_LOCAL);
  if (library == nullptr) {
    std::fprintf(stderr, "cannot load libPictor.so: %s\n", dlerror());
    return 1;
  }
  auto select2D =
      reinterpret_cast<decltype(&Pictor_SelectView2D)>(dlsym(library, "Pictor_SelectView2D"));
  auto select3D =
      reinterpret_cast<decltype(&Pictor_SelectView3D)>(dlsym(library, "Pictor_SelectView3D"));
  if (select2D == nullptr || select3D == nullptr) {
    std::fprintf(stderr, "missing export of libPictor.so\n");
    return 1;
  }
  // Cancel leaves the outputs as they were, zero; a chosen view never is.
  if (mode == "--select2d") {
    double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    select2D(&width, &height, &x1, &y1, &x2, &y2, &DrawFrame2D, 0);
    if (x1 == 0 && y1 == 0 && x2 == 0 && y2 == 0) {
      std::printf("cancelled\n");
    } else {
      std::printf("size %d %d\nzoom %g %g %g %g\n", width, height, x1, y1, x2, y2);
    }
  } else {
    float record[15] = {};
    select3D(&width, &height, record, &DrawFrame3D, 0);
    bool chosen = false;
    for (float f : record) chosen = chosen || f != 0.0f;
    if (!chosen) {
      std::printf("cancelled\n");
    } else {
      std::printf("size %d %d\nprojection", width, height);
      for (float f : record) std::printf(" %g", f);
      std::printf("\n");
    }
  }
  return 0;
}
