// Controls in containers: a dialog template naming the test control by class id, events from
// the control's window into the dialog's event sink map, InvokeHelper through a control's CWnd
// and a wrapper, and the release of the controls when their container goes.
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "platform/ole/event_map.h"
#include "platform/ole/invoke_hook.h"
#include "platform/ui/afxwin.h"
#include "platform/ui/test_api.h"
#include "tests/platform/ole/ole_fixture.h"

namespace {

using vex::ui::test::ClickAt;
using vex::ui::test::PixelAt;

constexpr UINT kDialogId = 4711;
constexpr int kFirstId = 31006;
constexpr int kSecondId = 31001;
constexpr DialogUnitRect kFirstRect = {5, 25, 100, 60};

const DialogItemTemplate kItems[] = {
    {"BUTTON", "OK", IDOK, {5, 5, 50, 14}, BS_DEFPUSHBUTTON | WS_TABSTOP},
    {ole_test::kClassIdText, "", kFirstId, kFirstRect, WS_TABSTOP},
    {ole_test::kClassIdText, "", kSecondId, {110, 25, 60, 60}, 0},
};
const DialogTemplate kDialog = {kDialogId,
                                "Steuerelemente",
                                {0, 0, 180, 100},
                                DS_MODALFRAME | WS_POPUP | WS_CAPTION | WS_SYSMENU,
                                0,
                                "MS Shell Dlg",
                                8,
                                kItems};
const DialogTemplateRegistration kDialogRegistration(kDialog);

using Clicks = std::vector<std::pair<double, double>>;

class CHostDlg : public CDialog {
 public:
  CHostDlg() : CDialog(kDialogId) {}

  void DoDataExchange(CDataExchange* dx) override {
    CDialog::DoDataExchange(dx);
    DDX_Control(dx, kFirstId, m_first);
  }

  void OnFirstClicked(double x, double y) { first.push_back({x, y}); }
  void OnSecondClicked(double x, double y) { second.push_back({x, y}); }
  void OnNamed(LPCTSTR text, LONG) { named.push_back(text); }

  CWnd m_first;  // the wrapper, as a generated control class is
  Clicks first;
  Clicks second;
  std::vector<CString> named;

  DECLARE_EVENTSINK_MAP()
};

BEGIN_EVENTSINK_MAP(CHostDlg, CDialog)
ON_EVENT(CHostDlg, kFirstId, ole_test::kClicked, OnFirstClicked, VTS_R8 VTS_R8)
ON_EVENT(CHostDlg, kSecondId, ole_test::kClicked, OnSecondClicked, VTS_R8 VTS_R8)
ON_EVENT(CHostDlg, kFirstId, ole_test::kNamed, OnNamed, VTS_BSTR VTS_I4)
END_EVENTSINK_MAP()

class ContainmentTest : public TempEnvTest {
 protected:
  void SetUp() override {
    vex::ui::test::ResetDesktop();
    ASSERT_EQ(S_OK, CallModuleExport("DllRegisterServer"));
    CoFreeUnusedLibraries();
  }
  void TearDown() override { vex::ui::test::ResetDesktop(); }

  static CRect RectInParent(HWND hwnd) {
    CRect rect;
    GetWindowRect(hwnd, &rect);
    MapWindowPoints(nullptr, GetParent(hwnd), reinterpret_cast<LPPOINT>(&rect), 2);
    return rect;
  }
};

TEST_F(ContainmentTest, TemplateControlsPaintAndSendTheirClicksToTheDialogsSinkMap) {
  ASSERT_STREQ(ole_test::kClassIdText, vex::ole::GuidToText(ole_test::kClassId));
  const std::string picture = env().tempDir() + "/dialog.png";
  CHostDlg dialog;
  vex::ui::test::ModalScript script;
  script.Then([&](CDialog&) {
    const HWND control = ::GetDlgItem(dialog.m_hWnd, kFirstId);
    const HWND other = ::GetDlgItem(dialog.m_hWnd, kSecondId);
    ASSERT_NE(nullptr, control);
    ASSERT_NE(nullptr, other);
    EXPECT_EQ(dialog.m_hWnd, ::GetParent(control));
    EXPECT_EQ(DialogUnitsToPixels(kFirstRect, DialogBaseUnits("MS Shell Dlg", 8)),
              RectInParent(control));
    // Two controls, one load of their module.
    EXPECT_EQ(1, vex::ole::LoadedServerCount());

    EXPECT_EQ(ole_test::kFillColour, PixelAt(control, CPoint(3, 3)));
    EXPECT_EQ(ole_test::kFillColour, PixelAt(other, CPoint(3, 3)));
    EXPECT_NE(ole_test::kFillColour, PixelAt(dialog.m_hWnd, CPoint(2, 2)));
    EXPECT_TRUE(vex::ui::test::SaveWindowAsPng(dialog.m_hWnd, PathFromLinux(picture.c_str())));

    ClickAt(control, CPoint(12, 7));
    EXPECT_EQ((Clicks{{12.0, 7.0}}), dialog.first);
    EXPECT_TRUE(dialog.second.empty());
    ClickAt(other, CPoint(3, 4));
    EXPECT_EQ((Clicks{{3.0, 4.0}}), dialog.second);
    EXPECT_EQ(1u, dialog.first.size());

    // The wrapper bound by DDX_Control names the control's window and calls it.
    ASSERT_EQ(control, dialog.m_first.m_hWnd);
    static const BYTE params[] = VTS_R8 VTS_R8;
    dialog.m_first.InvokeHelper(ole_test::kClick, DISPATCH_METHOD, VT_EMPTY, nullptr, params, 1.5,
                                -2.0);
    EXPECT_EQ((Clicks{{12.0, 7.0}, {1.5, -2.0}}), dialog.first);
    ASSERT_EQ(1u, dialog.named.size());
    EXPECT_STREQ("Öffnung", dialog.named[0]);
    dialog.EndDialog(IDOK);
  });
  EXPECT_EQ(IDOK, dialog.DoModal());
  EXPECT_EQ(1, script.Runs());
  EXPECT_TRUE(std::filesystem::exists(picture));
  // Closing the dialog released both controls.
  EXPECT_EQ(S_OK, CallModuleExport("DllCanUnloadNow"));
}

TEST_F(ContainmentTest, InvokeHelperThroughTheControlsWindowObject) {
  CHostDlg dialog;
  ASSERT_TRUE(dialog.Create(kDialogId));
  CWnd* control = dialog.GetDlgItem(kFirstId);
  ASSERT_NE(nullptr, control);
  ASSERT_NE(nullptr, control->GetControlUnknown());

  static const BYTE addParams[] = VTS_I4 VTS_I4;
  LONG sum = 0;
  control->InvokeHelper(ole_test::kAdd, DISPATCH_METHOD, VT_I4, &sum, addParams, 2, 40);
  EXPECT_EQ(42, sum);

  static const BYTE byteParams[] = VTS_BSTR VTS_I4;
  LONG byte = 0;
  control->InvokeHelper(ole_test::kByteAt, DISPATCH_METHOD, VT_I4, &byte, byteParams, "Öffnung", 0);
  EXPECT_EQ(0xD6, byte);

  static const BYTE checkParams[] = VTS_I4;
  EXPECT_THROW(
      control->InvokeHelper(ole_test::kCheck, DISPATCH_METHOD, VT_EMPTY, nullptr, checkParams, -1),
      COleDispatchException);
  control->InvokeHelper(ole_test::kAdd, DISPATCH_METHOD, VT_I4, &sum, addParams, 1, 1);
  EXPECT_EQ(2, sum);

  // The container reset the control's properties before its window was made.
  static const BYTE none[] = VTS_NONE;
  LONG version = 0;
  control->InvokeHelper(ole_test::kVersionLoaded, DISPATCH_METHOD, VT_I4, &version, none);
  EXPECT_EQ(static_cast<LONG>(ole_test::kVersion), version);

  // A window that is no control answers with an error, not a crash.
  CWnd* button = dialog.GetDlgItem(IDOK);
  EXPECT_EQ(nullptr, button->GetControlUnknown());
  try {
    button->InvokeHelper(ole_test::kAdd, DISPATCH_METHOD, VT_I4, &sum, addParams, 1, 1);
    ADD_FAILURE() << "no exception";
  } catch (const COleException& e) {
    EXPECT_EQ(E_NOINTERFACE, e.m_sc);
  }

  EXPECT_EQ(S_FALSE, CallModuleExport("DllCanUnloadNow"));
  dialog.DestroyWindow();
  EXPECT_EQ(S_OK, CallModuleExport("DllCanUnloadNow"));
}

TEST_F(ContainmentTest, CreateControlMakesAWrapperOfTheNewControl) {
  CWnd host;
  ASSERT_TRUE(host.CreateEx(0, nullptr, "host", WS_OVERLAPPED | WS_CAPTION | WS_VISIBLE,
                            CRect(0, 0, 400, 300), nullptr, 0));
  CWnd wrapper;
  // An empty rectangle gives the control's own initial size at its corner.
  ASSERT_TRUE(
      wrapper.CreateControl(ole_test::kClassId, "", WS_VISIBLE, CRect(10, 20, 10, 20), &host, 7));
  EXPECT_EQ(CRect(10, 20, 10 + ole_test::kInitialWidth, 20 + ole_test::kInitialHeight),
            RectInParent(wrapper.m_hWnd));
  EXPECT_EQ(7, ::GetDlgCtrlID(wrapper.m_hWnd));
  EXPECT_NE(&wrapper, CWnd::FromHandlePermanent(wrapper.m_hWnd));

  static const BYTE params[] = VTS_I4 VTS_I4;
  LONG sum = 0;
  wrapper.InvokeHelper(ole_test::kAdd, DISPATCH_METHOD, VT_I4, &sum, params, 20, 3);
  EXPECT_EQ(23, sum);

  // A wrapper already naming a window, and a class nobody registered, make no control.
  EXPECT_FALSE(wrapper.CreateControl(ole_test::kClassId, "", WS_VISIBLE, CRect(), &host, 8));
  CWnd unknown;
  EXPECT_FALSE(unknown.CreateControl(ole_test::kEventsIid, "", WS_VISIBLE, CRect(), &host, 9));
  EXPECT_EQ(nullptr, unknown.m_hWnd);

  host.DestroyWindow();
  EXPECT_EQ(S_OK, CallModuleExport("DllCanUnloadNow"));
  // The wrapper still names the window that is gone: calls fail cleanly.
  EXPECT_THROW(wrapper.InvokeHelper(ole_test::kAdd, DISPATCH_METHOD, VT_I4, &sum, params, 1, 1),
               COleException);
}

TEST_F(ContainmentTest, InvokeHelperHookSeesEachCallAsPassedAndMayAnswerIt) {
  CHostDlg dialog;
  ASSERT_TRUE(dialog.Create(kDialogId));
  CWnd* control = dialog.GetDlgItem(kFirstId);
  ASSERT_NE(nullptr, control);

  std::vector<vex::ole::InvokeCall> calls;
  bool answer = false;
  vex::ole::ScopedInvokeHook hook([&](const vex::ole::InvokeCall& call) {
    calls.push_back(call);
    if (answer && call.vtRet == VT_I4) *static_cast<LONG*>(call.pvRet) = -7;
    return answer;
  });

  // A by-reference array: the hook gets the caller's pointer and reads it before the control
  // doubles the values in place.
  static const BYTE doubleParams[] = VTS_I4 VTS_PR8;
  double values[] = {1.5, 2.5};
  double seen = 0.0;
  vex::ole::InvokeHook reader = [&](const vex::ole::InvokeCall& call) {
    seen = call.args[1].pdblVal[1];
    return false;
  };
  {
    vex::ole::ScopedInvokeHook inner(reader);
    control->InvokeHelper(ole_test::kDouble, DISPATCH_METHOD, VT_EMPTY, nullptr, doubleParams, 2,
                          values);
  }
  EXPECT_EQ(2.5, seen);
  EXPECT_EQ(5.0, values[1]);
  EXPECT_TRUE(calls.empty()) << "the inner hook replaced the outer one";

  static const BYTE mixed[] =
      VTS_I2 VTS_I4 VTS_R4 VTS_R8 VTS_BOOL VTS_BSTR VTS_BSTR VTS_PR8 VTS_VARIANT;
  const char* text = "Öffnung";
  VARIANT variant;
  VariantInit(&variant);
  variant.vt = VT_I4;
  variant.lVal = 5;
  CString result;
  // Too many arguments for the echo: the hook saw them, then the control refused them as usual.
  EXPECT_THROW(control->InvokeHelper(ole_test::kEcho, DISPATCH_METHOD, VT_EMPTY, nullptr, mixed, 3,
                                     70000, 1.5f, 2.25, TRUE, text,
                                     static_cast<const char*>(nullptr), values, &variant),
               COleException);
  ASSERT_EQ(1u, calls.size());
  const vex::ole::InvokeCall& call = calls[0];
  EXPECT_EQ(control->m_hWnd, call.window);
  EXPECT_EQ(ole_test::kEcho, call.dispid);
  EXPECT_EQ(DISPATCH_METHOD, call.flags);
  ASSERT_EQ(9u, call.args.size());
  const VARTYPE types[] = {VT_I2,           VT_I4,           VT_R4,
                           VT_R8,           VT_BOOL,         VT_BYREF | VT_I1,
                           VT_BYREF | VT_I1, VT_BYREF | VT_R8, VT_I4};
  for (size_t i = 0; i < call.args.size(); ++i) EXPECT_EQ(types[i], call.args[i].vt) << i;
  EXPECT_EQ(3, call.args[0].iVal);
  EXPECT_EQ(70000, call.args[1].lVal);
  EXPECT_EQ(1.5f, call.args[2].fltVal);
  EXPECT_EQ(2.25, call.args[3].dblVal);
  EXPECT_EQ(VARIANT_TRUE, call.args[4].boolVal);
  EXPECT_EQ(text, call.args[5].pcVal);  // the caller's own pointer, not a copy
  EXPECT_EQ(nullptr, call.args[6].pcVal);
  EXPECT_EQ(values, call.args[7].pdblVal);
  EXPECT_EQ(5, call.args[8].lVal);  // the caller's variant as it is

  // An answered call reaches no control, so a window that is none answers too.
  calls.clear();
  answer = true;
  static const BYTE addParams[] = VTS_I4 VTS_I4;
  LONG sum = 0;
  CWnd* button = dialog.GetDlgItem(IDOK);
  button->InvokeHelper(ole_test::kAdd, DISPATCH_METHOD, VT_I4, &sum, addParams, 1, 1);
  EXPECT_EQ(-7, sum);
  ASSERT_EQ(1u, calls.size());
  EXPECT_EQ(button->m_hWnd, calls[0].window);
  EXPECT_EQ(&sum, calls[0].pvRet);
  dialog.DestroyWindow();
}

TEST_F(ContainmentTest, DialogWithAControlThatCannotBeMadeIsNotCreated) {
  static const LPCTSTR classes[] = {
      "{3C1D6E2F-8F4A-4B7E-A15D-229E610B7C43}",  // well formed, not registered
      "{3C1D6E20-8F4A-4B7E}",                    // no class id at all
  };
  for (LPCTSTR className : classes) {
    const DialogItemTemplate items[] = {
        {ole_test::kClassIdText, "", kFirstId, kFirstRect, 0},
        {className, "", kSecondId, {110, 25, 60, 60}, 0},
    };
    const DialogTemplate broken = {
        0, "Kaputt", {0, 0, 180, 100}, WS_POPUP | WS_CAPTION, 0, "MS Shell Dlg", 8, items};
    CDialog dialog;
    EXPECT_FALSE(dialog.CreateIndirect(broken)) << className;
    EXPECT_EQ(nullptr, dialog.m_hWnd);
    // The control made before the failing one went with the dialog.
    EXPECT_EQ(S_OK, CallModuleExport("DllCanUnloadNow")) << className;
  }
}

}  // namespace
