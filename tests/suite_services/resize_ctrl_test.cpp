// CResizeCtrl: placing controls by percentage and offset, its registrations, and rectangles of
// one window relative to another.
#include "suite_services/resize_ctrl.h"

#include <gtest/gtest.h>

#include "test_dialog.h"

namespace {

// Fields are in the order Add takes its arguments.
struct Entry {
  int leftPercent, topPercent, rightPercent, bottomPercent;
  int leftOffset, topOffset, rightOffset, bottomOffset;
};

// expected is a Place: left, top, width and height in the dialog's client area.
struct ResizeCase {
  const char* name;
  Entry entry;
  CSize client;
  Place expected;
};

// The percentages are taken in single precision: 21 % of 300 and 13 % of 900 come out one
// below the exact 63 and 117.
const ResizeCase kResizeCases[] = {
    {"EdgesFromPercentAndOffset", {75, 50, 75, 50, 0, -10, 80, 10}, {400, 200}, {300, 90, 80, 20}},
    {"TwentyOnePercentOf300", {21, 0, 21, 100, 0, 0, 10, 0}, {300, 100}, {62, 0, 10, 100}},
    {"ThirteenPercentOf900", {13, 0, 13, 100, 0, 0, 10, 0}, {900, 100}, {116, 0, 10, 100}},
};

class ResizeCtrlTest : public TestDialogTest {
 protected:
  static void Add(CResizeCtrl& resizer, HWND window, const Entry& e) {
    resizer.Add(window, e.leftPercent, e.topPercent, e.rightPercent, e.bottomPercent, e.leftOffset,
                e.topOffset, e.rightOffset, e.bottomOffset);
  }
};

class ResizeTable : public ResizeCtrlTest, public ::testing::WithParamInterface<ResizeCase> {};

// Each edge is its percentage of the client size plus its offset. For the first row at 400 x 200:
// left 300, top 100 - 10 = 90, right 300 + 80 = 380 and bottom 110, so width 80 and height 20.
TEST_P(ResizeTable, PlacesTheControlInTheClientArea) {
  const ResizeCase& c = GetParam();
  HWND control = AddStatic(CRect(5, 5, 25, 15));
  CResizeCtrl resizer;
  Add(resizer, control, c.entry);
  resizer.Resize(CRect(CPoint(0, 0), c.client));
  EXPECT_EQ(PlaceOf(control), c.expected);
}

// The row name becomes the test name, so names must be unique and made only of letters, digits or
// underscores.
INSTANTIATE_TEST_SUITE_P(Rows, ResizeTable, ::testing::ValuesIn(kResizeCases),
                         [](const auto& info) { return std::string(info.param.name); });

// A minimised dialog has an empty client area; the controls stay where they were.
TEST_F(ResizeCtrlTest, EmptyClientAreaLeavesTheControlsWhereTheyAre) {
  HWND control = AddStatic(CRect(5, 5, 25, 15));
  CResizeCtrl resizer;
  Add(resizer, control, kResizeCases[0].entry);
  // Zero width, zero height and negative width each count as empty; Place{5, 5, 20, 10} is the
  // control's starting rectangle.
  for (CSize client : {CSize(0, 200), CSize(400, 0), CSize(-10, 200)}) {
    resizer.Resize(CRect(CPoint(0, 0), client));
    EXPECT_EQ(PlaceOf(control), (Place{5, 5, 20, 10})) << client.cx << " x " << client.cy;
  }
}

// A static that logs where each move puts it.
class MoveLog : public CWnd {
 public:
  // Client positions reported by WM_MOVE, in the order they arrived.
  std::vector<CPoint> moves;

 protected:
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
    if (message == WM_MOVE) moves.emplace_back(LOWORD(lParam), HIWORD(lParam));
    return CWnd::WindowProc(message, wParam, lParam);
  }
};

// Get and Resize follow the second Add; Set then rewrites the registration, so a Resize moves the
// control straight to its new place in one step.
TEST_F(ResizeCtrlTest, WindowAddedTwiceFollowsItsLaterEntryAndSetChangesBoth) {
  MoveLog control;
  ASSERT_TRUE(control.CreateEx(0, "STATIC", "", WS_CHILD | WS_VISIBLE, CRect(5, 5, 25, 15),
                               CWnd::FromHandle(m_dialog), 0));
  CResizeCtrl resizer;
  Add(resizer, control.m_hWnd, {0, 0, 0, 0, 1, 2, 3, 4});
  Add(resizer, control.m_hWnd, kResizeCases[0].entry);

  // Sentinels, so a Get that wrote nothing would show.
  int v[8] = {-1, -1, -1, -1, -1, -1, -1, -1};
  resizer.Get(control.m_hWnd, v[0], v[1], v[2], v[3], v[4], v[5], v[6], v[7]);
  EXPECT_EQ(std::vector<int>(v, v + 8), (std::vector<int>{75, 50, 75, 50, 0, -10, 80, 10}));
  resizer.Resize(CRect(0, 0, 400, 200));
  EXPECT_EQ(PlaceOf(control.m_hWnd), (Place{300, 90, 80, 20}));

  resizer.Set(control.m_hWnd, 0, 0, 50, 50, 10, 20, 0, 0);
  resizer.Get(control.m_hWnd, v[0], v[1], v[2], v[3], v[4], v[5], v[6], v[7]);
  EXPECT_EQ(std::vector<int>(v, v + 8), (std::vector<int>{0, 0, 50, 50, 10, 20, 0, 0}));
  // Had the first entry kept its values, Resize would pass through (1, 2) on its way.
  control.moves.clear();
  resizer.Resize(CRect(0, 0, 400, 200));
  EXPECT_EQ(control.moves, std::vector<CPoint>{CPoint(10, 20)});
  // With Set's values at 400 x 200: left 10, top 20, right 50 % of 400 = 200 and bottom 100, so
  // width 190 and height 80.
  EXPECT_EQ(PlaceOf(control.m_hWnd), (Place{10, 20, 190, 80}));
  control.DestroyWindow();
}

// Get writes none of its outputs for a window it does not know, as the -7 sentinels show.
TEST_F(ResizeCtrlTest, GetOfAnUnknownWindowLeavesTheOutputsAlone) {
  HWND known = AddStatic(CRect(5, 5, 25, 15));
  HWND unknown = AddStatic(CRect(5, 30, 25, 40));
  CResizeCtrl resizer;
  Add(resizer, known, kResizeCases[0].entry);
  int v[8] = {-7, -7, -7, -7, -7, -7, -7, -7};
  resizer.Get(unknown, v[0], v[1], v[2], v[3], v[4], v[5], v[6], v[7]);
  EXPECT_EQ(std::vector<int>(v, v + 8), std::vector<int>(8, -7));
}

class RelativeRectTest : public ResizeCtrlTest {
 protected:
  // The window is top-level, so the rectangle is in screen coordinates.
  HWND Popup(CRect rect) {
    HWND window = CreateWindowEx(0, "STATIC", "", WS_POPUP | WS_VISIBLE, rect.left, rect.top,
                                 rect.Width(), rect.Height(), nullptr, nullptr, nullptr, nullptr);
    EXPECT_NE(window, nullptr);
    return window;
  }
};

// The window's edges less the reference's top-left corner: 150 - 100 = 50, 170 - 100 = 70, 210 -
// 100 = 110 and 190 - 100 = 90.
TEST_F(RelativeRectTest, WindowRectangleRelativeToTheReferenceCorner) {
  HWND reference = Popup(CRect(100, 100, 300, 300));
  HWND window = Popup(CRect(150, 170, 210, 190));
  CRect rect;
  ASSERT_TRUE(CResizeCtrl::GetRelativeRect(reference, window, rect));
  EXPECT_EQ(rect, CRect(50, 70, 110, 90));
  EXPECT_EQ(CResizeCtrl::GetRelativeWidth(reference, window), 60);
  EXPECT_EQ(CResizeCtrl::GetRelativeHeight(reference, window), 20);
  int left = 0, top = 0;
  CResizeCtrl::GetRelativePosition(reference, window, left, top);
  EXPECT_EQ(left, 50);
  EXPECT_EQ(top, 70);
}

// A destroyed or invented handle fails on either side, and a null handle fails as the reference;
// the output rectangle keeps its earlier value.
TEST_F(RelativeRectTest, HandleThatIsNoWindowOnEitherSideGivesFalse) {
  HWND live = Popup(CRect(100, 100, 300, 300));
  HWND destroyed = Popup(CRect(150, 170, 210, 190));
  DestroyWindow(destroyed);
  const HWND invented = reinterpret_cast<HWND>(static_cast<uintptr_t>(0x4711));
  const std::pair<HWND, HWND> pairs[] = {
      {live, destroyed}, {destroyed, live}, {live, invented}, {invented, live}, {nullptr, live}};
  for (const auto& [reference, window] : pairs) {
    CRect rect(1, 2, 3, 4);
    EXPECT_FALSE(CResizeCtrl::GetRelativeRect(reference, window, rect));
    EXPECT_EQ(rect, CRect(1, 2, 3, 4));
  }
}

}  // namespace
