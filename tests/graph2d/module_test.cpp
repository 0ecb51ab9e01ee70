// The Vistral2D module: registration, creation by class identifier and ProgID, the dispatch
// interface method by method, and the events at a container's sink.
#include <cstdlib>
#include <string>
#include <vector>

#include "ctrl_fixture.h"
#include "graph2d/Vistral2DIds.h"
#include "platform/base/codepage.h"
#include "platform/ole/bstr.h"
#include "platform/ole/cocreate.h"
#include "platform/ole/event_sink.h"
#include "platform/ole/interfaces.h"
#include "platform/ole/safearray.h"
#include "platform/registry/registry.h"
#include "platform/shell/module_library.h"
#include "platform/ui/dialog.h"
#include "platform/ui/test_api.h"
#include "tests/support/control_module.h"
#include "tests/support/message_box_recorder.h"
#include "tests/support/temp_env.h"
#include "tests/support/test_files.h"

namespace {

using namespace vistral2d;

// Forwards an export name to the shared helper, bound to this module's path, and hands back the
// export's HRESULT unchanged, so callers compare it with S_OK or a specific error code.
HRESULT CallModuleExport(LPCSTR name) {
  return test_modules::CallModuleExport(VISTRAL2D_MODULE, name);
}

using test_modules::Arguments;
using test_modules::Create;

// Adds nothing to TempEnvTest; it gives the module tests one fixture name and the temporary folder
// that root() returns.
class ModuleTest : public TempEnvTest {};

// Round trip: register, create by class identifier and through the ProgID, call one method, check
// the property page's class key, then unregister and see creation refused.
TEST_F(ModuleTest, RegistersCreatesAndUnregisters) {
  // Registration has to come first, because Create and CLSIDFromProgID below look up what it
  // wrote.
  ASSERT_EQ(CallModuleExport("DllRegisterServer"), S_OK);
  IDispatch* byClass = Create(kClassId);
  ASSERT_NE(byClass, nullptr);
  CLSID fromProgId{};
  // The ProgID must resolve to the very class identifier used above, so both creation paths end in
  // one class.
  ASSERT_EQ(CLSIDFromProgID(u"VISTRAL2D.Vistral2DCtrl.1", &fromProgId), S_OK);
  EXPECT_EQ(fromProgId, kClassId);
  IDispatch* byProgId = Create(fromProgId);
  ASSERT_NE(byProgId, nullptr);
  // Redraw takes no arguments, so an empty DISPPARAMS with no named arguments is enough; a
  // successful Invoke shows the ProgID-made object works, not only that it exists.
  DISPPARAMS none{nullptr, nullptr, 0, 0};
  EXPECT_EQ(
      byProgId->Invoke(kRedraw, IID_NULL, 0, DISPATCH_METHOD, &none, nullptr, nullptr, nullptr),
      S_OK);
  // Each Create result is a reference this test owns; both are released before the class is
  // unregistered.
  byClass->Release();
  byProgId->Release();
  // The property page is a registered class as well, with its name.
  HKEY key = nullptr;
  // Opened read-only; only the key's default value, which holds the class name, is read from it.
  ASSERT_EQ(RegOpenKeyEx(HKEY_CLASSES_ROOT, "CLSID\\{82DDAA1E-4C2F-46F6-BF84-FD0E312AC284}", 0,
                         KEY_READ, &key),
            ERROR_SUCCESS);
  // size goes in as the buffer's byte count and comes back as the count written; 64 bytes leave
  // room beyond the expected name.
  char name[64] = {};
  DWORD size = sizeof name;
  EXPECT_EQ(RegQueryValueEx(key, nullptr, nullptr, nullptr, reinterpret_cast<BYTE*>(name), &size),
            ERROR_SUCCESS);
  EXPECT_STREQ(name, "Vistral2D Property Page");
  RegCloseKey(key);

  // Once unregistered, CoCreateInstance must answer REGDB_E_CLASSNOTREG instead of creating an
  // object, so unregistering undoes what the creations above relied on.
  EXPECT_EQ(CallModuleExport("DllUnregisterServer"), S_OK);
  IDispatch* object = nullptr;
  EXPECT_EQ(CoCreateInstance(kClassId, nullptr, CLSCTX_INPROC_SERVER, IID_IDispatch,
                             reinterpret_cast<void**>(&object)),
            REGDB_E_CLASSNOTREG);
}

// The registry folder variable is pointed at an ordinary file rather than a folder; registration
// must then fail with SELFREG_E_TYPELIB, not S_OK.
TEST_F(ModuleTest, UnwritableRegistryFailsWithTheTypeLibraryCode) {
  const std::string file = root() + "/not-a-folder";
  WriteBytes(file, "x");
  // getenv returns null when the variable is unset, so the value is copied into a string before
  // setenv can change it.
  const char* saved = std::getenv("VEX_REGISTRY_DIR");
  const std::string previous = saved != nullptr ? saved : "";
  setenv("VEX_REGISTRY_DIR", file.c_str(), 1);
  // EXPECT rather than ASSERT, so the restoring setenv below still runs when the code differs.
  EXPECT_EQ(CallModuleExport("DllRegisterServer"), SELFREG_E_TYPELIB);
  // Restores the earlier value; a variable that was unset before comes back set to an empty
  // string, not removed.
  setenv("VEX_REGISTRY_DIR", previous.c_str(), 1);
}

// ---- The interface ------------------------------------------------------------------------

const test_modules::DispatchMethod kMethods[] = {
    {"DeleteDrawing", 1, VTS_NONE, VT_EMPTY},
    {"EnablePanZoom", 2, VTS_BOOL, VT_EMPTY},
    {"DrawLine", 3, VTS_R8 VTS_R8 VTS_R8 VTS_R8, VT_EMPTY},
    {"DrawPolygon", 4, VTS_VARIANT VTS_VARIANT, VT_EMPTY},
    {"DrawPolygonPtr", 5, VTS_I4 VTS_PR8 VTS_PR8, VT_EMPTY},
    {"DrawRectangle", 6, VTS_R8 VTS_R8 VTS_R8 VTS_R8, VT_EMPTY},
    {"DrawTextWH", 7, VTS_R8 VTS_R8 VTS_R8 VTS_R8 VTS_BSTR, VT_EMPTY},
    {"DrawTextSH", 8, VTS_R8 VTS_R8 VTS_R8 VTS_I2 VTS_BSTR, VT_EMPTY},
    {"DrawAnnotationWH", 9, VTS_R8 VTS_R8 VTS_R8 VTS_R8 VTS_R8 VTS_R8 VTS_BSTR, VT_EMPTY},
    {"DrawAnnotationSH", 10, VTS_R8 VTS_R8 VTS_R8 VTS_R8 VTS_R8 VTS_I2 VTS_BSTR, VT_EMPTY},
    {"DrawDimensioningWH", 11,
     VTS_R8 VTS_R8 VTS_R8 VTS_R8 VTS_R8 VTS_R8 VTS_R8 VTS_R8 VTS_BSTR VTS_I2 VTS_BOOL VTS_I2,
     VT_EMPTY},
    {"DrawDimensioningSH", 12,
     VTS_R8 VTS_R8 VTS_R8 VTS_R8 VTS_R8 VTS_R8 VTS_I2 VTS_R8 VTS_BSTR VTS_I2 VTS_BOOL VTS_I2,
     VT_EMPTY},
    {"DrawLeaderDimWH", 13,
     VTS_R8 VTS_R8 VTS_R8 VTS_R8 VTS_R8 VTS_R8 VTS_R8 VTS_R8 VTS_BSTR VTS_I2 VTS_I2, VT_EMPTY},
    {"DrawLeaderDimSH", 14,
     VTS_R8 VTS_R8 VTS_R8 VTS_R8 VTS_R8 VTS_R8 VTS_I2 VTS_R8 VTS_BSTR VTS_I2 VTS_I2, VT_EMPTY},
    {"Redraw", 15, VTS_NONE, VT_EMPTY},
    {"UpdateControlRect", 16, VTS_I2 VTS_I2 VTS_I2 VTS_I2, VT_EMPTY},
    {"EnableDragging", 17, VTS_BOOL, VT_EMPTY},
    {"MoveEntity", 18, VTS_I4 VTS_R8 VTS_R8, VT_EMPTY},
    {"DrawBitmapWH", 19, VTS_I4 VTS_I4 VTS_R8 VTS_R8 VTS_R8 VTS_R8, VT_EMPTY},
    {"DrawBitmapSH", 20, VTS_I4 VTS_I4 VTS_R8 VTS_R8 VTS_I2 VTS_I2, VT_EMPTY},
    {"SetUID", 21, VTS_I4 VTS_I4, VT_EMPTY},
    {"DrawPointLoadPtr", 22, VTS_R4 VTS_R4 VTS_R4 VTS_R4 VTS_R4 VTS_BSTR, VT_EMPTY},
    {"DrawLineLoadPtr", 23,
     VTS_R4 VTS_R4 VTS_R4 VTS_R4 VTS_R4 VTS_R4 VTS_R4 VTS_R4 VTS_BSTR VTS_BSTR, VT_EMPTY},
    {"DrawArc", 24, VTS_R8 VTS_R8 VTS_R8 VTS_R8 VTS_R8 VTS_R8, VT_EMPTY},
    {"SetPMMarker", 25, VTS_R8 VTS_R8 VTS_I2, VT_EMPTY},
    {"EnableMouseMoveEvent", 26, VTS_BOOL, VT_EMPTY},
    {"DeleteUID", 27, VTS_I4, VT_EMPTY},
    {"SetStandardCursor", 28, VTS_I4, VT_EMPTY},
    {"DrawPoint", 29, VTS_R8 VTS_R8 VTS_R8, VT_EMPTY},
    {"DrawTitel", 30, VTS_BSTR VTS_I2 VTS_I2, VT_EMPTY},
    {"GetTextLengthWH", 31, VTS_R8 VTS_BSTR, VT_R8},
    {"GetTextLengthSH", 32, VTS_I2 VTS_BSTR, VT_R8},
    {"GetTextHeightSH", 33, VTS_I2 VTS_BSTR, VT_R8},
    {"SetZoomArea", 34, VTS_R8 VTS_R8 VTS_R8 VTS_R8, VT_EMPTY},
    {"SetAttributes", 35, VTS_I4 VTS_I4 VTS_I4 VTS_BOOL, VT_EMPTY},
    {"SetDragLine", 36, VTS_R8 VTS_R8 VTS_R8 VTS_R8 VTS_I4 VTS_I4, VT_EMPTY},
    {"SelectEntity", 37, VTS_I4 VTS_I4 VTS_I4 VTS_I4, VT_EMPTY},
    {"SaveAsEMF", 38, VTS_BSTR, VT_EMPTY},
    {"SetUCS", 39, VTS_R8 VTS_R8 VTS_R8 VTS_R8 VTS_R8 VTS_R8, VT_EMPTY},
    {"DrawMoment", 40, VTS_R8 VTS_R8 VTS_R8 VTS_R8 VTS_R8 VTS_BSTR, VT_EMPTY},
    {"DrawTriangles", 41, VTS_I4 VTS_PR8 VTS_R8 VTS_R8 VTS_I4 VTS_I4, VT_EMPTY},
    {"DrawLevelCurve", 42, VTS_I4 VTS_PR8 VTS_R8 VTS_R8 VTS_I4 VTS_I4 VTS_BSTR VTS_R8 VTS_R8,
     VT_EMPTY},
    {"EnableToolTips", 43, VTS_BOOL VTS_I4, VT_EMPTY},
    {"SetToolTipText", 44, VTS_BSTR, VT_EMPTY},
    {"DrawSupport", 45, VTS_R8 VTS_R8 VTS_R8 VTS_R8 VTS_R8 VTS_R8 VTS_R8 VTS_BOOL, VT_EMPTY},
    {"LCCSet", 46, VTS_I4 VTS_PR8 VTS_R8 VTS_R8 VTS_I4, VT_EMPTY},
    {"LCCGetNumOfPolys", 47, VTS_R8, VT_I4},
    {"LCCGetPolySizes", 48, VTS_R8 VTS_PI4, VT_EMPTY},
    {"LCCReset", 49, VTS_NONE, VT_EMPTY},
    {"LCCGetPolyPoints", 50, VTS_R8 VTS_I4 VTS_PR8 VTS_PR8, VT_EMPTY},
    {"GetZoomArea", 51, VTS_PR8 VTS_PR8 VTS_PR8 VTS_PR8, VT_EMPTY},
    {"EnableScripting", 52, VTS_BOOL, VT_EMPTY},
    {"DefineContextMenu", 53, VTS_BSTR VTS_I4 VTS_BOOL VTS_BOOL, VT_EMPTY},
    {"EnableCoordAxis", 54, VTS_BOOL VTS_BOOL VTS_BSTR VTS_BOOL VTS_BSTR, VT_EMPTY},
    {"SilentRedraw", 55, VTS_NONE, VT_EMPTY},
    {"SaveAsXML", 56, VTS_BSTR, VT_EMPTY},
    {"DrawSpring", 57, VTS_R8 VTS_R8 VTS_R8 VTS_R8 VTS_R8 VTS_BSTR, VT_EMPTY},
    {"AboutBox", -552, VTS_NONE, VT_EMPTY},
};

// Registers the module and creates one instance per test; object stays null if creation failed,
// and TearDown releases only a non-null one.
class Interface : public ModuleTest {
 protected:
  void SetUp() override {
    // An ASSERT failing in SetUp keeps the test body from running against a missing object.
    ASSERT_EQ(CallModuleExport("DllRegisterServer"), S_OK);
    object = Create(kClassId);
    ASSERT_NE(object, nullptr);
  }
  void TearDown() override {
    if (object != nullptr) object->Release();
  }
  IDispatch* object = nullptr;
};

// kMethods lists each method by name, dispatch identifier, argument type string and return type;
// the helper receives the live object with that table and its count.
TEST_F(Interface, EveryMethodByNameAndIdentifierWithItsTypes) {
  MessageBoxRecorder boxes;
  // The table size is checked on its own, so a method added to kMethods without raising the 58
  // passed below fails here instead of leaving the new entry unchecked.
  EXPECT_EQ(sizeof kMethods / sizeof kMethods[0], 58u);
  test_modules::ExpectDispatchInterface(object, kMethods, 58);
}

// DrawPolygon given one y value against three x values must fail the whole call with
// DISP_E_EXCEPTION.
TEST_F(Interface, ShortYArrayFailsTheCall) {
  VARIANT args[2];
  VariantInit(&args[0]);
  VariantInit(&args[1]);
  // Reversed: y first.
  args[0].vt = VT_ARRAY | VT_R8;
  // One element here against three in args[1]: the lengths 1 and 3 disagree.
  args[0].parray = SafeArrayCreateVector(VT_R8, 0, 1);
  args[1].vt = VT_ARRAY | VT_R8;
  args[1].parray = SafeArrayCreateVector(VT_R8, 0, 3);
  DISPPARAMS params{args, nullptr, 2, 0};
  // Zeroed, so the SysFreeString calls below meet null for any field the call leaves unset, which
  // SysFreeString ignores.
  EXCEPINFO exception{};
  EXPECT_EQ(object->Invoke(kDrawPolygon, IID_NULL, 0, DISPATCH_METHOD, &params, nullptr, &exception,
                           nullptr),
            DISP_E_EXCEPTION);
  SysFreeString(exception.bstrSource);
  SysFreeString(exception.bstrDescription);
  SysFreeString(exception.bstrHelpFile);
  // VariantClear also destroys each SAFEARRAY, since both variants carry VT_ARRAY.
  VariantClear(&args[0]);
  VariantClear(&args[1]);
}

TEST_F(Interface, AboutBoxShowsDialogOne) {
  test_modules::ExpectAboutBox(object, "About Vistral2D Control",
                               "#1|Vistral2D Control, Version 1.0|OK|");
}

TEST_F(Interface, OffersTheEditAndPropertiesVerbs) {
  // ControlOf gives the helpers the control behind the dispatch pointer, whose verbs they query.
  test_modules::ExpectEditAndPropertiesVerbs(test_modules::ControlOf(object));
}

TEST_F(Interface, PropertiesVerbShowsThePlaceholderPage) {
  test_modules::ExpectPropertiesVerbShowsThePlaceholderPage(test_modules::ControlOf(object),
                                                            "Vistral2D Control Properties");
}

// Cursors 201, 206 and 207 and icon 1 are files beside the module, found by its instance
// handle, which names the module as the module itself sees it.
TEST(Resources, CursorsAndIconBesideTheModule) {
  // The module is loaded by its path converted with PathFromLinux; the handle is freed only after
  // every resource check.
  HMODULE library = LoadLibrary(PathFromLinux(VISTRAL2D_MODULE));
  ASSERT_NE(library, nullptr);
  // The instance handle is found from an exported function's address, naming the module as seen
  // from inside it, which is where the resource files are looked up.
  const HINSTANCE module =
      AfxModuleOf(reinterpret_cast<const void*>(GetProcAddress(library, "DllGetClassObject")));
  ASSERT_NE(module, nullptr);
  // Three cursors and one icon; cursor picks LoadCursor or LoadIcon and the fIcon value expected
  // back.
  const struct {
    UINT id;
    bool cursor;
  } resources[] = {{IDC_ZOOM, true}, {IDC_CURSOR2, true}, {IDC_CURSOR3, true}, {IDI_ABOUTDLL, false}};
  for (const auto& r : resources) {
    HICON image = r.cursor ? reinterpret_cast<HICON>(LoadCursor(module, MAKEINTRESOURCE(r.id)))
                           : LoadIcon(module, MAKEINTRESOURCE(r.id));
    ASSERT_NE(image, nullptr) << r.id;
    ICONINFO info{};
    ASSERT_TRUE(GetIconInfo(image, &info)) << r.id;
    // GetIconInfo reports fIcon TRUE for icons and FALSE for cursors, so this shows which kind
    // each file loaded as.
    EXPECT_EQ(info.fIcon, r.cursor ? FALSE : TRUE) << r.id;
    BITMAP mask{};
    ASSERT_NE(GetObject(info.hbmMask, sizeof mask, &mask), 0) << r.id;
    EXPECT_EQ(mask.bmWidth, 32) << r.id;
    // GetIconInfo hands back new bitmaps the caller must delete; hbmColor is null for a monochrome
    // image, hence the check.
    DeleteObject(info.hbmMask);
    if (info.hbmColor != nullptr) DeleteObject(info.hbmColor);
  }
  // The zoom cursor points with the middle of its lens, the second cursor with its tip.
  ICONINFO zoom{}, pointer{};
  // Loaded again to read the hot spots, since the loop above already deleted its bitmaps.
  ASSERT_TRUE(GetIconInfo(reinterpret_cast<HICON>(LoadCursor(module, MAKEINTRESOURCE(IDC_ZOOM))), &zoom));
  ASSERT_TRUE(
      GetIconInfo(reinterpret_cast<HICON>(LoadCursor(module, MAKEINTRESOURCE(IDC_CURSOR2))), &pointer));
  EXPECT_EQ(zoom.xHotspot, 12u);
  EXPECT_EQ(zoom.yHotspot, 12u);
  EXPECT_EQ(pointer.xHotspot, 1u);
  EXPECT_EQ(pointer.yHotspot, 1u);
  // Both ICONINFO structs own a mask and possibly a colour bitmap from GetIconInfo.
  for (ICONINFO* info : {&zoom, &pointer}) {
    DeleteObject(info->hbmMask);
    if (info->hbmColor != nullptr) DeleteObject(info->hbmColor);
  }
  FreeLibrary(library);
}

// ---- Events -------------------------------------------------------------------------------

struct Fired {
  DISPID dispid;
  // Argument variant types in declared order, the reverse of how DISPPARAMS stores them.
  std::vector<VARTYPE> types;
};

// Fires each of the seven events once on a bare control and expects the sink to see dispatch
// identifiers 1 to 7 in firing order, each with its argument types.
TEST(Events, EachEventReachesTheSinkWithItsTypes) {
  TestCtrl ctrl;
  std::vector<Fired> fired;
  CEventSinkConnection sink;
  ASSERT_TRUE(sink.Connect(ctrl.GetIDispatch(FALSE), [&](DISPID id, const DISPPARAMS* params) {
    Fired f{id, {}};
    // Arguments come last first.
    for (UINT i = params->cArgs; i > 0; --i) f.types.push_back(params->rgvarg[i - 1].vt);
    fired.push_back(f);
    return S_OK;
  }));
  ctrl.FirePointPicked(1, 2);
  ctrl.FireMouseDragged(1, 2);
  ctrl.FireUIDClicked(7, 1, 2, TRUE, FALSE);
  ctrl.FireEndDragging();
  ctrl.FireMouseMoved(1, 2);
  ctrl.FireNeedToolTipText(7, 1, 2);
  ctrl.FireContextMenu(10005);
  // Disconnected before the checks, so nothing fired later can reach fired.
  sink.Disconnect();
  const std::vector<std::vector<VARTYPE>> expected = {
      {VT_R8, VT_R8},
      {VT_R8, VT_R8},
      {VT_I4, VT_R8, VT_R8, VT_BOOL, VT_BOOL},
      {},
      {VT_R8, VT_R8},
      {VT_I4, VT_R8, VT_R8},
      {VT_I4},
  };
  ASSERT_EQ(fired.size(), expected.size());
  for (size_t i = 0; i < fired.size(); ++i) {
    // Identifiers are expected as 1 to 7 in firing order, so the Fire calls above must stay in
    // event-number order.
    EXPECT_EQ(fired[i].dispid, static_cast<DISPID>(i + 1));
    EXPECT_EQ(fired[i].types, expected[i]) << i;
  }
}

// ---- Construction -------------------------------------------------------------------------

TEST(Construction, Defaults) {
  // Constructed without any window, so only the constructor's defaults are seen.
  TestCtrl ctrl;
  // Pan and zoom is the one switch that starts on; dragging, mouse-move events, tooltips,
  // scripting, the axes and the drag line start off.
  EXPECT_TRUE(ctrl.m_bPanZoom);
  EXPECT_FALSE(ctrl.m_bDragging);
  EXPECT_FALSE(ctrl.m_bMouseMoveEvent);
  EXPECT_FALSE(ctrl.m_bToolTips);
  EXPECT_FALSE(ctrl.m_bScripting);
  EXPECT_FALSE(ctrl.m_bCoordAxis);
  EXPECT_FALSE(ctrl.m_bDragLine);
  EXPECT_EQ(ctrl.m_TitlePos, 0);
  EXPECT_EQ(ctrl.m_PMMarkerType, 0);
  EXPECT_EQ(ctrl.m_CurrentUID, 0);
  // Both transforms start as the 4 x 4 identity; exact equality holds because 1.0 and 0.0 are
  // exact in floating point.
  for (int r = 0; r < 4; ++r)
    for (int c = 0; c < 4; ++c) {
      EXPECT_EQ(ctrl.m_UCS.entry[r][c], r == c ? 1.0 : 0.0);
      EXPECT_EQ(ctrl.m_UCSInverse.entry[r][c], r == c ? 1.0 : 0.0);
    }
  EXPECT_EQ(ctrl.m_ToolTipRestTime, 1000);
  EXPECT_EQ(ctrl.m_StandardCursor, 0);
  EXPECT_EQ(ctrl.m_LastMousePos, CPoint(-1, -1));
  EXPECT_EQ(ctrl.m_strXAxis, "X");
  EXPECT_EQ(ctrl.m_strYAxis, "Y");
  // Nothing has been drawn yet, so the data box is empty, a fit is still requested and no zoom has
  // been set explicitly.
  EXPECT_TRUE(ctrl.IsDataBoxEmpty());
  EXPECT_FALSE(ctrl.m_bZoomExplicit);
  EXPECT_TRUE(ctrl.m_bFitRequest);
  // The flags must equal exactly these three, so adding or dropping any flag fails the test.
  EXPECT_EQ(ctrl.GetControlFlags(), static_cast<DWORD>(COleControl::clipPaintDC |
                                                       COleControl::pointerInactive |
                                                       COleControl::noFlickerActivate));
}

}  // namespace
