// Quarnel, the material editor program.
#include "material_editor/FenuHandler.h"
#include "material_editor/QuarnelApp.h"

namespace {

CQuarnelApp theApp;

}  // namespace

int main(int argc, char** argv) {
  // The handler logs its start and opens both databases before the command line is read.
  TheFenuHandler();
  return AfxWinMain(argc, argv);
}
