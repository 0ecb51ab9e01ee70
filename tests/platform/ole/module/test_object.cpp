// A control module built only for the tests: one control with a method for every parameter
// type the dispatch interfaces carry, two events, a window that paints itself and fires an
// event when clicked, its class factory and the four exports.
#include <cstring>
#include <string>

#include "platform/base/exceptions.h"
#include "platform/ole/class_factory.h"
#include "platform/ole/ole_control.h"
#include "platform/ole/registration.h"
#include "platform/ole/safearray.h"
#include "tests/platform/ole/module/test_object_ids.h"

namespace {

// InitializeIIDs takes these by address; they name the dispatch and event interfaces the control
// exposes.
const IID kDispatchIid = ole_test::kDispatchIid;
const IID kEventsIid = ole_test::kEventsIid;

// The object behind every dispatch id in test_object_ids.h; each method shows one way an argument
// or result crosses Invoke.
class CTestObject : public COleControl {
 public:
  CTestObject() {
    InitializeIIDs(&kDispatchIid, &kEventsIid);
    SetInitialSize(ole_test::kInitialWidth, ole_test::kInitialHeight);
  }

  void OnDraw(CDC* pdc, const CRect& rcBounds, const CRect&) override {
    pdc->FillSolidRect(rcBounds, ole_test::kFillColour);
  }
  // Loading records the stored version, which VersionLoaded reports; saving writes kVersion.
  void DoPropExchange(CPropExchange* px) override {
    ExchangeVersion(px, ole_test::kVersion);
    COleControl::DoPropExchange(px);
  }

  LONG Add(LONG a, LONG b) { return a + b; }
  double Scale(short s, float f, double d) { return s * static_cast<double>(f) * d; }
  BOOL Negate(BOOL b) { return !b; }
  CString Echo(LPCTSTR text) { return text; }
  // The index may equal strlen, and then the terminating zero comes back. A negative index or one
  // past that throws, which Invoke reports as DISP_E_EXCEPTION.
  LONG ByteAt(LPCTSTR text, LONG index) {
    if (index < 0 || static_cast<size_t>(index) > std::strlen(text)) AfxThrowInvalidArgException();
    return static_cast<unsigned char>(text[index]);
  }
  void Double(LONG n, double* values) {
    for (LONG i = 0; i < n; ++i) values[i] *= 2.0;
  }
  double Sum(const VARIANT& values) {
    // Only a VT_R8 array is accepted, and anything else throws the invalid-argument exception.
    // Only the element count of the first dimension is summed.
    if (values.vt != (VT_ARRAY | VT_R8)) AfxThrowInvalidArgException();
    double* data = nullptr;
    // Access locks the array and yields its data; the Unaccess below releases that lock and has to
    // pair with it.
    SafeArrayAccessData(values.parray, reinterpret_cast<void**>(&data));
    double sum = 0.0;
    for (ULONG i = 0; i < values.parray->rgsabound[0].cElements; ++i) sum += data[i];
    SafeArrayUnaccessData(values.parray);
    return sum;
  }
  void Check(LONG index) {
    if (index < 0) AfxThrowInvalidArgException();
  }
  // Fires Clicked and then Named with fixed text and 7, which the dispatch test checks at its
  // container.
  void Click(double x, double y) {
    FireClicked(x, y);
    FireNamed("Öffnung", 7);
  }
  // GetIDispatch(TRUE) adds a reference, which the caller then owns and must release.
  LPDISPATCH Self() { return GetIDispatch(TRUE); }
  BOOL IsSet(LPUNKNOWN unknown) { return unknown != nullptr; }
  void ScaleFloats(short n, float* values, float factor) {
    for (short i = 0; i < n; ++i) values[i] *= factor;
  }
  // Counts instead of showing a dialog; it is reached through DISP_STOCKFUNC_ABOUTBOX and
  // DISPID_ABOUTBOX.
  void AboutBox() override { ++m_aboutCalls; }
  LONG VersionLoaded() { return static_cast<LONG>(GetVersionLoaded()); }
  LONG AboutCount() { return m_aboutCalls; }

  // The VTS_ list has to match both the event map entry and the types of the arguments passed.
  void FireClicked(double x, double y) {
    FireEvent(ole_test::kClicked, EVENT_PARAM(VTS_R8 VTS_R8), x, y);
  }
  void FireNamed(LPCTSTR text, LONG n) {
    FireEvent(ole_test::kNamed, EVENT_PARAM(VTS_BSTR VTS_I4), text, n);
  }

  DECLARE_MESSAGE_MAP()
  DECLARE_DISPATCH_MAP()
  DECLARE_EVENT_MAP()
  DECLARE_OLECREATE_EX(CTestObject)

 private:
  // A left press fires Clicked at the point in the window, with each coordinate widened to double.
  afx_msg void OnLButtonDown(UINT, CPoint point) { FireClicked(point.x, point.y); }

  LONG m_aboutCalls = 0;
};

// The only window message handled here; painting goes through OnDraw.
BEGIN_MESSAGE_MAP(CTestObject, COleControl)
ON_WM_LBUTTONDOWN()
END_MESSAGE_MAP()

BEGIN_DISPATCH_MAP(CTestObject, COleControl)
DISP_FUNCTION_ID(CTestObject, "Add", ole_test::kAdd, Add, VT_I4, VTS_I4 VTS_I4)
DISP_FUNCTION_ID(CTestObject, "Scale", ole_test::kScale, Scale, VT_R8, VTS_I2 VTS_R4 VTS_R8)
DISP_FUNCTION_ID(CTestObject, "Negate", ole_test::kNegate, Negate, VT_BOOL, VTS_BOOL)
DISP_FUNCTION_ID(CTestObject, "Echo", ole_test::kEcho, Echo, VT_BSTR, VTS_BSTR)
DISP_FUNCTION_ID(CTestObject, "ByteAt", ole_test::kByteAt, ByteAt, VT_I4, VTS_BSTR VTS_I4)
DISP_FUNCTION_ID(CTestObject, "Double", ole_test::kDouble, Double, VT_EMPTY, VTS_I4 VTS_PR8)
DISP_FUNCTION_ID(CTestObject, "Sum", ole_test::kSum, Sum, VT_R8, VTS_VARIANT)
DISP_FUNCTION_ID(CTestObject, "Check", ole_test::kCheck, Check, VT_EMPTY, VTS_I4)
DISP_FUNCTION_ID(CTestObject, "Click", ole_test::kClick, Click, VT_EMPTY, VTS_R8 VTS_R8)
DISP_FUNCTION_ID(CTestObject, "Self", ole_test::kSelf, Self, VT_DISPATCH, VTS_NONE)
DISP_FUNCTION_ID(CTestObject, "IsSet", ole_test::kIsSet, IsSet, VT_BOOL, VTS_UNKNOWN)
DISP_FUNCTION_ID(CTestObject, "ScaleFloats", ole_test::kScaleFloats, ScaleFloats, VT_EMPTY,
                 VTS_I2 VTS_PR4 VTS_R4)
DISP_FUNCTION_ID(CTestObject, "AboutCount", ole_test::kAboutCount, AboutCount, VT_I4, VTS_NONE)
DISP_FUNCTION_ID(CTestObject, "VersionLoaded", ole_test::kVersionLoaded, VersionLoaded, VT_I4,
                 VTS_NONE)
DISP_STOCKFUNC_ABOUTBOX()
END_DISPATCH_MAP()

BEGIN_EVENT_MAP(CTestObject, COleControl)
EVENT_CUSTOM_ID("Clicked", ole_test::kClicked, FireClicked, VTS_R8 VTS_R8)
EVENT_CUSTOM_ID("Named", ole_test::kNamed, FireNamed, VTS_BSTR VTS_I4)
END_EVENT_MAP()

IMPLEMENT_OLECREATE_EX(CTestObject, ole_test::kProgId, 0x3C1D6E20, 0x8F4A, 0x4B7E, 0xA1, 0x5D, 0x22,
                       0x9E, 0x61, 0x0B, 0x7C, 0x43)

BOOL CTestObject::CTestObjectFactory::UpdateRegistry(BOOL registering) {
  // Unregistering removes the class and its ProgID. Registering writes the control class entries,
  // the insertable and apartment-threading flags, the misc status and the type library.
  if (!registering) return AfxOleUnregisterClass(m_clsid, m_lpszProgID);
  return AfxOleRegisterControlClass(VexOleThisModule(), m_clsid, m_lpszProgID, "Test Control", 1,
                                    afxRegInsertable | afxRegApartmentThreading,
                                    ole_test::kMiscStatus, ole_test::kTypeLibId, 1, 0);
}

// The property page: a plain registered class.
class CTestPage : public CAutomationTarget {
 public:
  // A class factory only, with no dispatch or event map, so the page exists only as a registered
  // class id.
  DECLARE_OLECREATE_EX(CTestPage)
};

// The class id spelled out here matches ole_test::kPageClassId.
IMPLEMENT_OLECREATE_EX(CTestPage, "VEXTEST.TestPage.1", 0x3C1D6E24, 0x8F4A, 0x4B7E, 0xA1, 0x5D,
                       0x22, 0x9E, 0x61, 0x0B, 0x7C, 0x43)

BOOL CTestPage::CTestPageFactory::UpdateRegistry(BOOL registering) {
  // Page registration writes no ProgID, so none is passed when removing it.
  if (!registering) return AfxOleUnregisterClass(m_clsid, nullptr);
  return AfxOleRegisterPropertyPageClass(VexOleThisModule(), m_clsid, "Test Property Page", 0);
}

}  // namespace

IMPLEMENT_OLE_MODULE_EXPORTS()

extern "C" VEX_EXPORT HRESULT DllRegisterServer() {
  // The type library is registered before the classes. A failure there returns SELFREG_E_TYPELIB
  // without touching the classes, and any exception becomes SELFREG_E_CLASS so that none leaves
  // the export.
  try {
    if (!AfxOleRegisterTypeLib(VexOleThisModule(), ole_test::kTypeLibId, 1, 0,
                               "Test ActiveX Control module"))
      return SELFREG_E_TYPELIB;
    return COleObjectFactory::UpdateRegistryAll(TRUE) ? S_OK : SELFREG_E_CLASS;
  } catch (...) {
    return SELFREG_E_CLASS;
  }
}

extern "C" VEX_EXPORT HRESULT DllUnregisterServer() {
  try {
    // Mirrors registration: a type-library failure stops before any class is removed.
    if (!AfxOleUnregisterTypeLib(ole_test::kTypeLibId, 1, 0)) return SELFREG_E_TYPELIB;
    return COleObjectFactory::UpdateRegistryAll(FALSE) ? S_OK : SELFREG_E_CLASS;
  } catch (...) {
    return SELFREG_E_CLASS;
  }
}
