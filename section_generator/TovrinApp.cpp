// CTovrinApp: the library's application object, which lets the edit dialog host the 2D graphics
// control.
#include "platform/ui/app.h"

namespace {

class CTovrinApp : public CWinApp {
 public:
  BOOL InitInstance() override {
    AfxEnableControlContainer();
    return CWinApp::InitInstance();
  }
};

CTovrinApp theApp;

}  // namespace
