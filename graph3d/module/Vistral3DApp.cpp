// The application object of the 3D control module. It lives only in the module, so programs
// that link the control's code directly (its tests) keep their own application.
#include "platform/ole/ole_control.h"

class CVistral3DApp : public COleControlModule {};

CVistral3DApp theApp;
