// A container rests the pointer on an entity of the registered control, answers the tooltip
// question from its sink through dispatch, and keeps pictures of the control and the tip.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "container_fixture.h"
#include "platform/ole/event_sink.h"

namespace test = vex::ui::test;

namespace {

// The tip box: a visible popup owned by the control's window or, as popups are owned by a
// top-level window, by the container.
HWND FindTip(HWND control, HWND topLevel) {
  // First, a visible child of the control. Otherwise every top-level window from the first is
  // checked for a visible one owned by the control or the container.
  for (HWND w = ::GetWindow(control, GW_CHILD); w != nullptr; w = ::GetWindow(w, GW_HWNDNEXT))
    if (::IsWindowVisible(w)) return w;
  for (HWND w = ::GetWindow(topLevel, GW_HWNDFIRST); w != nullptr;
       w = ::GetWindow(w, GW_HWNDNEXT))
    if (w != topLevel && ::IsWindowVisible(w) &&
        (::GetWindow(w, GW_OWNER) == control || ::GetWindow(w, GW_OWNER) == topLevel))
      return w;
  return nullptr;
}

}  // namespace

// The sink answers the tooltip event by calling SetToolTipText back through dispatch from inside
// the event. The pointer rests at (20, 15), inside the rectangle stamped with UID 12. The clock
// then moves 800, more than the 600 passed to EnableToolTips.
TEST_F(Container, RestingPointerGetsTheContainersTextInATip) {
  // Parameter type lists for InvokeHelper, one per call shape used below.
  static constexpr BYTE kUid[] = VTS_I4 VTS_I4;
  static constexpr BYTE kTips[] = VTS_BOOL VTS_I4;
  static constexpr BYTE kText[] = VTS_BSTR;
  static constexpr BYTE kNone[] = VTS_NONE;
  static constexpr BYTE kRect[] = VTS_R8 VTS_R8 VTS_R8 VTS_R8;
  std::vector<std::vector<double>> asked;
  CEventSinkConnection sink;
  ASSERT_TRUE(sink.Connect(view.GetControlUnknown(), [&](DISPID id, const DISPPARAMS* params) {
    // Every other event is accepted without a reply.
    if (id != vistral2d::kNeedToolTipText) return S_OK;
    // Arguments come last first: UID, x, y.
    asked.push_back({static_cast<double>(params->rgvarg[2].lVal), params->rgvarg[1].dblVal,
                     params->rgvarg[0].dblVal});
    view.InvokeHelper(vistral2d::kSetToolTipText, DISPATCH_METHOD, VT_EMPTY, nullptr, kText,
                      "Stütze 3");
    return S_OK;
  }));
  view.InvokeHelper(vistral2d::kSetUID, DISPATCH_METHOD, VT_EMPTY, nullptr, kUid, 12L, 0L);
  view.InvokeHelper(vistral2d::kDrawRectangle, DISPATCH_METHOD, VT_EMPTY, nullptr, kRect, 0.0, 0.0,
                    40.0, 30.0);
  // Reset so that the later Line carries no UID and only the rectangle answers with 12.
  view.InvokeHelper(vistral2d::kSetUID, DISPATCH_METHOD, VT_EMPTY, nullptr, kUid, 0L, 0L);
  Line(-10, -10, 50, 40);
  view.InvokeHelper(vistral2d::kRedraw, DISPATCH_METHOD, VT_EMPTY, nullptr, kNone);
  ::SetFocus(view.m_hWnd);
  view.InvokeHelper(vistral2d::kEnableToolTips, DISPATCH_METHOD, VT_EMPTY, nullptr, kTips, TRUE,
                    600L);
  const CPoint rest = ToPixel(20, 15);
  test::MoveTo(view.m_hWnd, rest);
  test::AdvanceClock(800);

  // One rest asks exactly once, and the UID passed is the rectangle's.
  ASSERT_EQ(asked.size(), 1u);
  EXPECT_EQ(asked[0][0], 12);
  const HWND tip = FindTip(view.m_hWnd, host.m_hWnd);
  ASSERT_NE(tip, nullptr);
  EXPECT_EQ(::GetFocus(), view.m_hWnd);
  CRect box;
  ::GetWindowRect(tip, &box);
  CPoint anchor = rest;
  ::ClientToScreen(view.m_hWnd, &anchor);
  // The box starts one pixel right of the pointer, and its bottom is three pixels below it, in
  // screen coordinates.
  EXPECT_EQ(box.left, anchor.x + 1);
  EXPECT_EQ(box.bottom, anchor.y + 3);
  // Two pixels in from the left at mid-height the tip shows the system tooltip background.
  EXPECT_EQ(test::PixelAt(tip, CPoint(2, box.Height() / 2)), GetSysColor(COLOR_INFOBK));

  // Kept beside the test run for a look.
  EXPECT_TRUE(test::SaveWindowAsPng(view.m_hWnd, "vistral2d_tip_control.png"));
  EXPECT_TRUE(test::SaveWindowAsPng(tip, "vistral2d_tip_box.png"));
  // Disconnected before the fixture is torn down, so no event reaches the lambda's captured locals
  // afterwards.
  sink.Disconnect();
}

// Mouse-move events and dragging are switched on, standard cursor 1 is chosen, and pan and zoom
// are switched off. The test then checks the events fired, the cursor, and that a wheel turn
// leaves the zoom area as it was.
TEST_F(Container, SwitchesSetThroughDispatchShapeTheEvents) {
  static constexpr BYTE kBool[] = VTS_BOOL;
  static constexpr BYTE kLong[] = VTS_I4;
  std::vector<DISPID> fired;
  CEventSinkConnection sink;
  ASSERT_TRUE(sink.Connect(view.GetControlUnknown(), [&](DISPID id, const DISPPARAMS*) {
    fired.push_back(id);
    return S_OK;
  }));
  Line(0, 0, 40, 30);
  view.InvokeHelper(vistral2d::kEnableMouseMoveEvent, DISPATCH_METHOD, VT_EMPTY, nullptr, kBool, TRUE);
  view.InvokeHelper(vistral2d::kEnableDragging, DISPATCH_METHOD, VT_EMPTY, nullptr, kBool, TRUE);
  view.InvokeHelper(vistral2d::kSetStandardCursor, DISPATCH_METHOD, VT_EMPTY, nullptr, kLong, 1L);
  view.InvokeHelper(vistral2d::kEnablePanZoom, DISPATCH_METHOD, VT_EMPTY, nullptr, kBool, FALSE);
  test::PixelAt(view.m_hWnd, CPoint(0, 0));
  double before[4] = {}, after[4] = {};
  view.InvokeHelper(vistral2d::kGetZoomArea, DISPATCH_METHOD, VT_EMPTY, nullptr, kZoom, &before[0],
                    &before[1], &before[2], &before[3]);

  test::MoveTo(view.m_hWnd, CPoint(100, 100));
  test::MoveTo(view.m_hWnd, CPoint(101, 100));
  // With standard cursor 1 the pointer shows the system cross.
  EXPECT_EQ(test::CurrentCursor(), LoadCursor(nullptr, IDC_CROSS));
  // The drag starts where the last move ended. The last argument 2 matches the two kMouseDragged
  // events expected below.
  test::DragFromTo(view.m_hWnd, CPoint(101, 100), CPoint(121, 100), test::MouseButton::Left, 2);
  ::SetFocus(view.m_hWnd);
  // With pan and zoom off, the wheel fires no event and leaves the zoom area unchanged.
  test::Wheel(view.m_hWnd, CPoint(121, 100), 1);
  using namespace vistral2d;
  EXPECT_EQ(fired, (std::vector<DISPID>{kMouseMoved, kMouseMoved, kPointPicked, kUIDClicked,
                                        kMouseDragged, kMouseDragged, kEndDragging}));
  view.InvokeHelper(vistral2d::kGetZoomArea, DISPATCH_METHOD, VT_EMPTY, nullptr, kZoom, &after[0],
                    &after[1], &after[2], &after[3]);
  EXPECT_EQ(std::vector<double>(before, before + 4), std::vector<double>(after, after + 4));
  sink.Disconnect();
}
