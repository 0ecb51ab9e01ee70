// The Vistral3D module: registration, creation by class identifier and ProgID, the dispatch
// interface method by method, the events at a container's sink, and the module's cursors and
// icon.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "graph3d/Vistral3DCtrl.h"
#include "graph3d/Vistral3DIds.h"
#include "platform/gdi/surface.h"
#include "platform/ole/event_sink.h"
#include "platform/registry/registry.h"
#include "platform/ui/app.h"
#include "platform/ui/dialog.h"
#include "platform/ui/test_api.h"
#include "tests/support/control_module.h"
#include "tests/support/message_box_recorder.h"
#include "tests/support/temp_env.h"

namespace {

using namespace vistral3d;
using test_modules::Arguments;
using test_modules::Create;

HRESULT CallModuleExport(LPCSTR name) {
  return test_modules::CallModuleExport(VISTRAL3D_MODULE, name);
}

// Reads a value under HKEY_CLASSES_ROOT, taking the default value when valueName is null, and
// reads at most 128 bytes. It answers "-" for a missing key and for an unreadable value alike, so
// absence can be compared like any text.
CString RegistryText(const char* keyName, const char* valueName = nullptr) {
  HKEY key = nullptr;
  if (RegOpenKeyEx(HKEY_CLASSES_ROOT, keyName, 0, KEY_READ, &key) != ERROR_SUCCESS) return "-";
  char text[128] = {};
  DWORD size = sizeof text;
  const LONG result =
      RegQueryValueEx(key, valueName, nullptr, nullptr, reinterpret_cast<BYTE*>(text), &size);
  RegCloseKey(key);
  return result == ERROR_SUCCESS ? CString(text) : CString("-");
}

class ModuleTest : public TempEnvTest {};

TEST_F(ModuleTest, RegistersCreatesAndUnregisters) {
  // Registration has to come first: after DllUnregisterServer below, creation by class identifier
  // fails with REGDB_E_CLASSNOTREG.
  ASSERT_EQ(CallModuleExport("DllRegisterServer"), S_OK);
  IDispatch* byClass = Create(kClassId);
  ASSERT_NE(byClass, nullptr);
  CLSID fromProgId{};
  // The ProgID has to resolve to the same class identifier the first object was created with.
  ASSERT_EQ(CLSIDFromProgID(u"VISTRAL3D.Vistral3DCtrl.1", &fromProgId), S_OK);
  EXPECT_EQ(fromProgId, kClassId);
  IDispatch* byProgId = Create(fromProgId);
  ASSERT_NE(byProgId, nullptr);
  // Each creation yields its own object.
  EXPECT_NE(byClass, byProgId);
  byClass->Release();
  byProgId->Release();

  const char* control = "CLSID\\{6DD8540C-96A5-4BDF-8975-056298C0C093}";
  EXPECT_EQ(RegistryText(control), "Vistral3D Control");
  // The value is compared with the decimal text of 0xA0191 as std::to_string writes it.
  EXPECT_EQ(RegistryText((CString(control) + "\\MiscStatus\\1").GetString()),
            std::to_string(0xA0191).c_str());
  EXPECT_EQ(RegistryText((CString(control) + "\\ProgID").GetString()), "VISTRAL3D.Vistral3DCtrl.1");
  EXPECT_EQ(RegistryText("CLSID\\{68C9CBFC-6E69-4B6B-BC8B-4404C198F8D1}"),
            "Vistral3D Property Page");

  // Unregistering removes the control's class and its property page key, so creation fails and
  // RegistryText answers "-".
  EXPECT_EQ(CallModuleExport("DllUnregisterServer"), S_OK);
  IDispatch* object = nullptr;
  EXPECT_EQ(CoCreateInstance(kClassId, nullptr, CLSCTX_INPROC_SERVER, IID_IDispatch,
                             reinterpret_cast<void**>(&object)),
            REGDB_E_CLASSNOTREG);
  EXPECT_EQ(RegistryText("CLSID\\{68C9CBFC-6E69-4B6B-BC8B-4404C198F8D1}"), "-");
}

// ---- The interface ------------------------------------------------------------------------

const test_modules::DispatchMethod kMethods[] = {
    {"Redraw", 1, VTS_NONE, VT_EMPTY},
    {"DrawPolylinePtr", 2, VTS_I2 VTS_PR4, VT_EMPTY},
    {"DrawPolygonPtr", 3, VTS_I2 VTS_PR4 VTS_BOOL, VT_EMPTY},
    {"DrawBoxPtr", 4, VTS_PR4 VTS_BOOL VTS_BOOL, VT_EMPTY},
    {"DefineProfilePtr", 5, VTS_I4 VTS_PR4, VT_I4},
    {"ExtrudePtr", 6, VTS_PR4 VTS_PR4 VTS_I4 VTS_I4 VTS_R4, VT_EMPTY},
    {"UpdateControlRect", 7, VTS_I2 VTS_I2 VTS_I2 VTS_I2, VT_EMPTY},
    {"KeyPressed", 8, VTS_I2, VT_EMPTY},
    {"DrawText2DPtr", 9, VTS_PR4 VTS_BSTR, VT_EMPTY},
    {"ExtrudeAlongPolyPtr", 10, VTS_I4 VTS_PR4 VTS_I4 VTS_R4, VT_EMPTY},
    {"SetUCSPtr", 11, VTS_PR4 VTS_PR4 VTS_PR4 VTS_PR4 VTS_BOOL, VT_EMPTY},
    {"SetBackgroundColor", 12, VTS_I4, VT_EMPTY},
    {"DrawPointLoadPtr", 13, VTS_PR4 VTS_PR4 VTS_R4 VTS_R4 VTS_BSTR, VT_EMPTY},
    {"DrawLineLoadPtr", 14, VTS_PR4 VTS_PR4 VTS_PR4 VTS_R4 VTS_R4 VTS_R4 VTS_I4 VTS_BSTR VTS_BSTR,
     VT_EMPTY},
    {"DrawAreaLoadPtr", 15, VTS_I4 VTS_PR4 VTS_PR4 VTS_R4 VTS_PR4 VTS_BSTR, VT_EMPTY},
    {"SetAttributes", 16, VTS_I4 VTS_BOOL VTS_BSTR VTS_I2 VTS_R4, VT_EMPTY},
    {"DrawText3DPtr", 17, VTS_PR4 VTS_BSTR, VT_EMPTY},
    {"DrawDimPtr", 18, VTS_PR4 VTS_PR4 VTS_PR4 VTS_PR4 VTS_BSTR, VT_EMPTY},
    {"SetDimParams", 19, VTS_I4 VTS_BOOL VTS_I2 VTS_R4, VT_EMPTY},
    {"DrawTitle", 20, VTS_I2 VTS_BSTR, VT_EMPTY},
    {"DrawMoment", 21, VTS_PR4 VTS_PR4 VTS_R4 VTS_BSTR VTS_BSTR VTS_BSTR, VT_EMPTY},
    {"DrawSupport", 22, VTS_PR4 VTS_PR4 VTS_PR4 VTS_R4 VTS_BOOL, VT_EMPTY},
    {"DeleteGraphic", 23, VTS_BOOL VTS_BOOL VTS_BOOL, VT_EMPTY},
    {"ExtrudeAlongPolyExPtr", 24, VTS_I4 VTS_PR4 VTS_PI4 VTS_PR4, VT_EMPTY},
    // No contour is an invalid argument.
    {"DrawPolygon2Ptr", 25, VTS_I4 VTS_PI4 VTS_PR4 VTS_BOOL, VT_EMPTY, true},
    {"DefineProfile2Ptr", 26, VTS_I4 VTS_PI4 VTS_PR4, VT_I4},
    {"DrawTriangles", 27, VTS_I4 VTS_PR4 VTS_R4 VTS_R4 VTS_I4 VTS_I4, VT_EMPTY},
    {"DrawLevelCurve", 28, VTS_I4 VTS_PR8 VTS_R8 VTS_R8 VTS_I4 VTS_I4 VTS_BSTR VTS_R8, VT_EMPTY},
    {"DrawText3D2Ptr", 29, VTS_PR4 VTS_BSTR VTS_BOOL, VT_EMPTY},
    {"GetProjDataLength", 30, VTS_NONE, VT_I4},
    {"GetProjData", 31, VTS_PR4, VT_EMPTY},
    {"SetProjData", 32, VTS_PR4, VT_EMPTY},
    {"SaveAsBMP", 33, VTS_BSTR, VT_EMPTY},
    {"AddUCSPtr", 34, VTS_PR4 VTS_PR4 VTS_PR4 VTS_PR4 VTS_BOOL, VT_EMPTY},
    {"ResetView", 35, VTS_I4 VTS_BOOL VTS_BOOL, VT_EMPTY},
    {"DefineContextMenu", 36, VTS_BSTR VTS_I4 VTS_BOOL VTS_BOOL, VT_EMPTY},
    {"DrawCylinder", 37, VTS_PR4 VTS_PR4 VTS_R4 VTS_R4, VT_EMPTY},
    {"EnableCoordAxis", 38, VTS_BOOL VTS_BSTR VTS_BSTR VTS_BSTR, VT_EMPTY},
    {"TriangulatePolygon", 39, VTS_I4 VTS_PR4, VT_I4},
    {"GetTriangulatedPolygon", 40, VTS_PR4, VT_I4},
    {"DrawSpring", 41, VTS_PR4 VTS_PR4 VTS_R4 VTS_BSTR VTS_BOOL, VT_EMPTY},
    {"SetUID", 42, VTS_I4 VTS_I4, VT_EMPTY},
    {"GetSelectionSet", 43, VTS_PI4, VT_I4},
    {"SetSelectionSet", 44, VTS_I4 VTS_PI4, VT_EMPTY},
    {"SetInputMode", 45, VTS_I4, VT_I4},
    {"AboutBox", -552, VTS_NONE, VT_EMPTY},
};

// Each test registers the module and creates a fresh object. TearDown checks for null because a
// failed assertion in SetUp leaves object unset.
class Interface : public ModuleTest {
 protected:
  void SetUp() override {
    ASSERT_EQ(CallModuleExport("DllRegisterServer"), S_OK);
    object = Create(kClassId);
    ASSERT_NE(object, nullptr);
  }
  void TearDown() override {
    if (object != nullptr) object->Release();
  }
  // Invokes a method with no arguments and returns its long result, with -999 standing for any
  // result not of type VT_I4 so that a wrong type fails the comparison. The HRESULT of Invoke is
  // not checked here.
  LONG CallLong(DISPID dispid) {
    Arguments none(VTS_NONE);
    VARIANT result;
    VariantInit(&result);
    object->Invoke(dispid, IID_NULL, 0, DISPATCH_METHOD, none.params(), &result, nullptr, nullptr);
    return result.vt == VT_I4 ? result.lVal : -999;
  }
  IDispatch* object = nullptr;
};

TEST_F(Interface, EveryMethodByNameAndIdentifierWithItsTypes) {
  MessageBoxRecorder boxes;
  // The table must hold all 46 entries, the same count handed to the helper, so a dropped or added
  // row fails here first.
  EXPECT_EQ(sizeof kMethods / sizeof kMethods[0], 46u);
  test_modules::ExpectDispatchInterface(object, kMethods, 46);
}

// The shells of later parts answer with the neutral value; the projection record is always 15.
TEST_F(Interface, ValueMethodsAnswerWithoutAWindow) {
  EXPECT_EQ(CallLong(kGetProjDataLength), 15);
  // The result VARIANT is reused across both calls, and each check reads lVal only after the call
  // returned S_OK.
  Arguments mode(VTS_I4);
  VARIANT result;
  VariantInit(&result);
  ASSERT_EQ(object->Invoke(kSetInputMode, IID_NULL, 0, DISPATCH_METHOD, mode.params(), &result,
                           nullptr, nullptr),
            S_OK);
  EXPECT_EQ(result.lVal, 0);
  Arguments selection(VTS_PI4);
  ASSERT_EQ(object->Invoke(kGetSelectionSet, IID_NULL, 0, DISPATCH_METHOD, selection.params(),
                           &result, nullptr, nullptr),
            S_OK);
  EXPECT_EQ(result.lVal, 0);
}

TEST_F(Interface, AboutBoxShowsDialogOne) {
  // The second string is what the helper expects of the dialog shown, with its parts separated by
  // bars.
  test_modules::ExpectAboutBox(object, "About Vistral3D Control",
                               "#1|Vistral3D Control, Version 1.0|OK|");
}

TEST_F(Interface, OffersTheEditAndPropertiesVerbs) {
  test_modules::ExpectEditAndPropertiesVerbs(test_modules::ControlOf(object));
}

TEST_F(Interface, PropertiesVerbShowsThePlaceholderPage) {
  test_modules::ExpectPropertiesVerbShowsThePlaceholderPage(test_modules::ControlOf(object),
                                                            "Vistral3D Control Properties");
}

// Beside the framework's flags, the control flickers not when it becomes active.
TEST_F(Interface, ControlFlagsAddNoFlickerActivate) {
  COleControl* control = test_modules::ControlOf(object);
  ASSERT_NE(control, nullptr);
  // Exactly these two flags are expected; any further flag, or a missing one, fails the
  // comparison.
  EXPECT_EQ(control->GetControlFlags(),
            DWORD{COleControl::clipPaintDC | COleControl::noFlickerActivate});
}

// ---- Events -------------------------------------------------------------------------------

TEST(Events, EachEventReachesTheSinkWithItsIdentifierAndTypes) {
  // The control is built directly, without registration or a window, and its events are read
  // through a connected sink.
  CVistral3DCtrl ctrl;
  struct Fired {
    DISPID dispid;
    std::vector<VARTYPE> types;
    LONG first;
  };
  std::vector<Fired> fired;
  CEventSinkConnection sink;
  // Records each event's identifier, its argument types in call order and the first argument read
  // as a long; an event without arguments keeps first at 0.
  ASSERT_TRUE(sink.Connect(ctrl.GetIDispatch(FALSE), [&](DISPID id, const DISPPARAMS* params) {
    Fired f{id, {}, 0};
    // Arguments come last first.
    for (UINT i = params->cArgs; i > 0; --i) f.types.push_back(params->rgvarg[i - 1].vt);
    // rgvarg holds the arguments in reverse order, so its last element is the first argument.
    if (params->cArgs > 0) f.first = params->rgvarg[params->cArgs - 1].lVal;
    fired.push_back(f);
    return S_OK;
  }));
  ctrl.FireContextMenu(10002);
  ctrl.FireSelectionSetChanged();
  ctrl.FireUIDClicked(77);
  // Disconnecting before the checks keeps any later event out of the record.
  sink.Disconnect();
  // Three events arrive in the order fired: the context menu with its command number, the
  // selection change with no arguments, and the clicked UID with its value.
  ASSERT_EQ(fired.size(), 3u);
  EXPECT_EQ(fired[0].dispid, kContextMenu);
  EXPECT_EQ(fired[0].types, std::vector<VARTYPE>{VT_I4});
  EXPECT_EQ(fired[0].first, 10002);
  EXPECT_EQ(fired[1].dispid, kSelectionSetChanged);
  EXPECT_TRUE(fired[1].types.empty());
  EXPECT_EQ(fired[2].dispid, kUIDClicked);
  EXPECT_EQ(fired[2].types, std::vector<VARTYPE>{VT_I4});
  EXPECT_EQ(fired[2].first, 77);
}

// ---- Resources ----------------------------------------------------------------------------

TEST(Resources, CursorsAndIconLieBesideTheModule) {
  // The library stays loaded until FreeLibrary at the end, while its resources are loaded and
  // drawn.
  HMODULE library = LoadLibrary(PathFromLinux(VISTRAL3D_MODULE));
  ASSERT_NE(library, nullptr);
  // Resources are looked up by the module's instance handle, its load address.
  const HINSTANCE module =
      AfxModuleOf(reinterpret_cast<const void*>(GetProcAddress(library, "DllRegisterServer")));
  struct Cursor {
    UINT id;
    DWORD hotX;
    DWORD hotY;
  };
  // Zoom, rotate, pan, select, over a picked element.
  const Cursor cursors[] = {{IDC_ZOOM, 10, 10},
                            {IDC_ROTATE, 16, 16},
                            {IDC_PAN, 16, 16},
                            {IDC_SELECT, 16, 16},
                            {IDC_PICKED, 1, 1}};
  for (const Cursor& c : cursors) {
    // TRUE loads the resource as a cursor, which the fIcon check below confirms along with each
    // cursor's hot spot.
    HICON cursor = GdiLoadIconResource(module, MAKEINTRESOURCE(c.id), TRUE);
    ASSERT_NE(cursor, nullptr) << c.id;
    ICONINFO info{};
    ASSERT_TRUE(GetIconInfo(cursor, &info)) << c.id;
    EXPECT_FALSE(info.fIcon) << c.id;
    EXPECT_EQ(info.xHotspot, c.hotX) << c.id;
    EXPECT_EQ(info.yHotspot, c.hotY) << c.id;
    // GetIconInfo hands back new mask and colour bitmaps, which the caller deletes before
    // destroying the cursor.
    DeleteObject(info.hbmMask);
    DeleteObject(info.hbmColor);
    DestroyIcon(cursor);
  }
  HICON icon = GdiLoadIconResource(module, MAKEINTRESOURCE(IDI_ABOUTDLL), FALSE);
  ASSERT_NE(icon, nullptr);
  // The icon shows something where it is drawn.
  HBITMAP target = CreateBitmap(32, 32, 1, 32, nullptr);
  HDC dc = CreateCompatibleDC(nullptr);
  HGDIOBJ saved = SelectObject(dc, target);
  const RECT all{0, 0, 32, 32};
  FillRect(dc, &all, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
  ASSERT_TRUE(DrawIcon(dc, 0, 0, icon));
  EXPECT_NE(GetPixel(dc, 16, 20), RGB(255, 255, 255));
  // The previous bitmap is selected back into the DC before the DC and the target are deleted.
  SelectObject(dc, saved);
  DeleteDC(dc);
  DeleteObject(target);
  DestroyIcon(icon);
  FreeLibrary(library);
}

}  // namespace
