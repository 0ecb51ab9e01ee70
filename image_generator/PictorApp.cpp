// CPictorApp: the library's application object, which lets its dialog host the controls.
#include "platform/ui/app.h"

namespace {

class CPictorApp : public CWinApp {
 public:
  BOOL InitInstance() override {
    AfxEnableControlContainer();
    return CWinApp::InitInstance();
  }
};

CPictorApp theApp;

}  // namespace
