// The 3D control in a host window on a virtual X display: the pointer moved over it many times
// by xdotool leaves the program's resident memory flat, and its properties verb shows the
// "General" page on the screen, which a click on OK closes.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "display_fixture.h"
#include "graph3d/Vistral3DIds.h"
#include "platform/ole/dispatch_args.h"
#include "platform/ole/ole_control.h"
#include "tests/support/resident_memory.h"
#include "tests/support/control_module.h"
#include "tests/support/temp_env.h"

namespace {

using vex::ui::X11WindowOf;

// Bounds for faults only: a healthy run never comes near them.
constexpr DWORD kMovesMs = 80000;
constexpr DWORD kStepMs = 20000;

class Vistral3DOnDisplay : public DisplayTest {
 protected:
  void SetUp() override {
    DisplayTest::SetUp();
    if (IsSkipped()) return;
    m_env = std::make_unique<TempEnvironment>();
    ASSERT_EQ(test_modules::CallModuleExport(VISTRAL3D_MODULE, "DllRegisterServer"), S_OK);
    ASSERT_TRUE(m_host.CreateEx(0, nullptr, "Modell", WS_POPUP | WS_VISIBLE | WS_CAPTION,
                                CRect(100, 100, 600, 460), nullptr, 0));
    ASSERT_TRUE(m_view.CreateControl(vistral3d::kClassId, "", WS_VISIBLE, CRect(10, 10, 480, 320),
                                     &m_host, 100));
    static const BYTE box[] = VTS_PR4 VTS_BOOL VTS_BOOL;
    static const BYTE none[] = VTS_NONE;
    float corners[6] = {0, 0, 0, 6, 1, 4};
    m_view.InvokeHelper(vistral3d::kDrawBoxPtr, DISPATCH_METHOD, VT_EMPTY, nullptr, box, corners,
                        TRUE, TRUE);
    m_view.InvokeHelper(vistral3d::kRedraw, DISPATCH_METHOD, VT_EMPTY, nullptr, none);
    ASSERT_TRUE(PumpUntil([&] { return X11WindowOf(m_host.m_hWnd) != 0; }));
    Settle();
  }
  void TearDown() override {
    if (m_host.m_hWnd != nullptr) m_host.DestroyWindow();
    DisplayTest::TearDown();
    m_env.reset();
  }

  // The control object behind the host's wrapper.
  COleControl* Control() {
    IDispatch* object = nullptr;
    IUnknown* unknown = m_view.GetControlUnknown();
    if (unknown == nullptr ||
        FAILED(unknown->QueryInterface(IID_IDispatch, reinterpret_cast<void**>(&object))))
      return nullptr;
    COleControl* control = test_modules::ControlOf(object);
    object->Release();
    return control;
  }

  // Has xdotool move the pointer back and forth over the view, batch after batch, while this
  // loop handles the messages, until the view has had count moves; the moves it had.
  int MoveOverTheView(int count) {
    CRect rect;
    ::GetWindowRect(m_view.m_hWnd, &rect);
    const CPoint centre = rect.CenterPoint();
    std::vector<std::string> batch = {"xdotool"};
    for (int i = 0; i < 2000; ++i) {
      batch.push_back("mousemove");
      batch.push_back(std::to_string(centre.x + (i % 2 == 0 ? -60 : 60) + i % 50));
      batch.push_back(std::to_string(centre.y + i % 40));
    }
    int moves = 0;
    pid_t tool = -1;
    const DWORD start = GetTickCount();
    while (moves < count && GetTickCount() - start < kMovesMs) {
      MSG msg;
      while (PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE)) {
        if (msg.message == WM_MOUSEMOVE && msg.hwnd == m_view.m_hWnd) ++moves;
        TranslateMessage(&msg);
        DispatchMessage(&msg);
      }
      if (XToolEnded(tool)) {
        if (moves >= count) break;
        tool = StartXTool(batch);
        if (tool < 0) break;
      }
      vex::ui::WaitForPresenterInput(100);
    }
    while (!XToolEnded(tool)) vex::ui::WaitForPresenterInput(100);
    Settle();
    return moves;
  }

  std::unique_ptr<TempEnvironment> m_env;
  CWnd m_host;
  CWnd m_view;
};

// Each move asks the control for its cursor; loading it must not keep a new picture each time.
TEST_F(Vistral3DOnDisplay, ResidentMemoryStaysFlatWhileThePointerMovesOverTheView) {
#if defined(__SANITIZE_ADDRESS__)
  GTEST_SKIP() << "the address sanitizer holds freed memory in quarantine, so resident memory "
                  "tells nothing of what the program keeps";
#endif
  ASSERT_GE(MoveOverTheView(1000), 1000);
  const long before = ResidentKb();
  ASSERT_GT(before, 0);
  const int moves = MoveOverTheView(20000);
  const long grown = ResidentKb() - before;
  EXPECT_GE(moves, 20000);
  // Kept cursor pictures would take 16 kB a move, over 300 MB here.
  EXPECT_LT(grown, 16 * 1024) << "kB grown over " << moves << " moves";
  std::printf("resident memory grew by %ld kB over %d moves\n", grown, moves);
}

// The window among hwnd's descendants whose text starts with prefix.
HWND FindByText(HWND hwnd, const char* prefix) {
  for (HWND child = ::GetWindow(hwnd, GW_CHILD); child != nullptr;
       child = ::GetWindow(child, GW_HWNDNEXT)) {
    char text[128] = {};
    ::GetWindowText(child, text, sizeof text);
    if (std::strncmp(text, prefix, std::strlen(prefix)) == 0) return child;
    if (const HWND found = FindByText(child, prefix)) return found;
  }
  return nullptr;
}

// The properties verb shows the property frame, captioned after the control, with the page
// "General" and its placeholder text on the screen; a click on OK closes it.
TEST_F(Vistral3DOnDisplay, PropertiesVerbShowsTheGeneralPageOnTheScreen) {
  COleControl* control = Control();
  ASSERT_NE(control, nullptr);
  const std::vector<COleControl::Verb> verbs = control->EnumVerbs();
  ASSERT_EQ(verbs.size(), 2u);
  EXPECT_EQ(verbs[1].name, "&Properties...");

  bool shown = false;
  int darkPixels = 0;
  CString caption, tab;
  const DWORD start = GetTickCount();
  // Runs while the frame's loop waits for the person.
  vex::ui::SetPresenterIdleHook([&] {
    const HWND frame = GetActiveWindow();
    if (shown || frame == nullptr || frame == m_host.m_hWnd) return false;
    const HWND placeholder = FindByText(frame, "TODO");
    if (X11WindowOf(frame) == 0 || placeholder == nullptr) {
      // Nothing to see in time: the frame goes, rather than the test hanging.
      if (GetTickCount() - start > kStepMs)
        ::PostMessage(frame, WM_COMMAND, IDCANCEL, 0);
      else
        vex::ui::WaitForPresenterInput(kStepMs);
      return true;
    }
    shown = true;
    char text[128] = {};
    ::GetWindowText(frame, text, sizeof text);
    caption = text;
    if (auto* sheet = dynamic_cast<CPropertySheet*>(CWnd::FromHandlePermanent(frame)))
      if (CPropertyPage* page = sheet->GetActivePage()) tab = page->GetTitle();
    // The placeholder as the screen shows it: dark letters on the page.
    Screenshot shot;
    CRect frameRect, textRect;
    ::GetWindowRect(frame, &frameRect);
    ::GetWindowRect(placeholder, &textRect);
    if (TakeScreenshot(X11WindowOf(frame), &shot)) {
      textRect.OffsetRect(-frameRect.left, -frameRect.top);
      for (int y = std::max(0, int{textRect.top}); y < std::min(shot.height, int{textRect.bottom});
           ++y)
        for (int x = std::max(0, int{textRect.left}); x < std::min(shot.width, int{textRect.right});
             ++x) {
          const uint32_t p = shot.pixels[static_cast<size_t>(y) * shot.width + x];
          if ((p >> 16 & 0xFF) + (p >> 8 & 0xFF) + (p & 0xFF) < 200) ++darkPixels;
        }
    }
    ClickOnScreen(CentreOf(frame, IDOK));
    return true;
  });
  EXPECT_EQ(control->DoVerb(OLEIVERB_PROPERTIES, nullptr, m_host.m_hWnd, nullptr), S_OK);
  vex::ui::SetPresenterIdleHook(nullptr);
  EXPECT_TRUE(shown);
  EXPECT_EQ(caption, "Vistral3D Control Properties");
  EXPECT_EQ(tab, "General");
  EXPECT_GT(darkPixels, 100);
  // The frame is gone from the screen, and the host is active again.
  EXPECT_EQ(GetActiveWindow(), m_host.m_hWnd);
}

}  // namespace

namespace {

// Shift+F10 and the menu key open the view's menu at its upper-left corner, once a click has
// given it the focus.
TEST_F(Vistral3DOnDisplay, KeyboardOpensTheMenuAtTheViewsCorner) {
  CRect view;
  m_view.GetWindowRect(&view);
  ClickOnScreen(view.CenterPoint());
  ASSERT_TRUE(PumpUntil([&] { return ::GetFocus() == m_view.m_hWnd; }));
  CPoint corner(0, 0);
  m_view.ClientToScreen(&corner);
  EXPECT_EQ(OpenContextMenuByKeys(corner), "");
}

}  // namespace
