// The application object and the four exports of the 3D control module. They live only in the
// module, so programs that link the control's code directly (its tests, the benchmarks, with
// the 2D control's code beside it) keep their own application and exports.
#include "graph3d/Vistral3DIds.h"
#include "platform/ole/class_factory.h"
#include "platform/ole/ole_control.h"
#include "platform/ole/registration.h"

using namespace vistral3d;

class CVistral3DApp : public COleControlModule {};

CVistral3DApp theApp;

IMPLEMENT_OLE_MODULE_EXPORTS()

extern "C" VEX_EXPORT HRESULT DllRegisterServer() {
  return AfxOleUpdateModuleRegistry(VexOleThisModule(), kTypeLibId, kTypeLibMajor, kTypeLibMinor,
                                    "Vistral3D ActiveX Control module", TRUE);
}

extern "C" VEX_EXPORT HRESULT DllUnregisterServer() {
  return AfxOleUpdateModuleRegistry(VexOleThisModule(), kTypeLibId, kTypeLibMajor, kTypeLibMinor,
                                    "Vistral3D ActiveX Control module", FALSE);
}
