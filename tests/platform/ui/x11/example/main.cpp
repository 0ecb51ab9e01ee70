// The example dialog as a program: it needs a display.
#include "example_dialog.h"

namespace {

class ExampleApp : public CWinApp {
 public:
  BOOL InitInstance() override {
    ExampleDialog dialog;
    dialog.DoModal();
    return FALSE;
  }
};

ExampleApp theApp;

}  // namespace

int main(int argc, char** argv) {
  return AfxWinMain(argc, argv);
}
