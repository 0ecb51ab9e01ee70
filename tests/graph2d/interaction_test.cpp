// The control under a person's mouse: picking and its events, entity drags, the view by mouse,
// the cursor rule and the tooltips on the virtual clock.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ctrl_fixture.h"
#include "platform/base/codepage.h"
#include "platform/ole/event_sink.h"
#include "platform/ui/afxwin.h"
#include "platform/ui/test_api.h"
#include "tests/support/temp_env.h"

namespace test = vex::ui::test;

namespace {

// One fired control event: its dispatch id, its arguments as numbers in declaration order, and the
// virtual clock time at which it arrived.
struct Event {
  DISPID id;
  std::vector<double> args;
  DWORD time;
};

double Number(const VARIANT& v) {
  switch (v.vt) {
    case VT_R8: return v.dblVal;
    case VT_I4: return v.lVal;
    case VT_BOOL: return v.boolVal != 0 ? 1 : 0;
    // Argument types that are not handled come back as -999, so any comparison against expected
    // numbers fails visibly.
    default: return -999;
  }
}

}  // namespace

// A 200 x 200 control in a container window: squares (0, 0)-(10, 10) with UID 5 and
// (5, 5)-(15, 15) with UID 9, a text with UID 7 and a line with UID 0 clear of both, painted once.
class Interaction : public TempEnvTest {
 protected:
  // Each test starts from a reset desktop, with the control at (10, 10) inside the popup host, and
  // events are collected from the moment the control exists.
  void SetUp() override {
    test::ResetDesktop();
    ASSERT_TRUE(host.CreateEx(0, nullptr, "Tragwerk", WS_POPUP | WS_VISIBLE, CRect(0, 0, 300, 300),
                              nullptr, 0));
    ASSERT_TRUE(ctrl.CreateControl(&host, CRect(10, 10, 210, 210), 100));
    ASSERT_TRUE(sink.Connect(ctrl.GetIDispatch(FALSE), [this](DISPID id, const DISPPARAMS* params) {
      Event e{id, {}, test::ClockNow()};
      // DISPPARAMS holds its arguments last-first, so walking from cArgs down to 1 stores them in
      // declaration order.
      for (UINT i = params->cArgs; i > 0; --i) e.args.push_back(Number(params->rgvarg[i - 1]));
      events.push_back(e);
      // onEvent runs inside the event callback itself, so a test can answer an event before the
      // control goes on.
      if (onEvent) onEvent(e);
      return S_OK;
    }));
    // The two squares overlap on (5, 5)-(10, 10). Points such as (7.5, 7.5) lie in both squares,
    // while (2, 2) lies in 5 only and (13, 13) in 9 only.
    double x5[] = {0, 10, 10, 0}, y5[] = {0, 0, 10, 10};
    double x9[] = {5, 15, 15, 5}, y9[] = {5, 5, 15, 15};
    ctrl.SetUID(5, 0);
    ctrl.DrawPolygonPtr(4, x5, y5);
    ctrl.SetUID(9, 0);
    ctrl.DrawPolygonPtr(4, x9, y9);
    ctrl.SetUID(7, 0);
    ctrl.DrawTextWH(18, 8, 0, 3, "Pos");
    // The text's hidden pick polygon goes in just before it.
    textPick = static_cast<CVistral2DCtrl::CDFilledPoly*>(ctrl.m_DisplayList[ctrl.m_DisplayList.GetSize() - 2]);
    ctrl.SetUID(0, 0);
    ctrl.DrawLine(0, -4, 15, -4);
    // Redraw followed by a pixel read leaves the control painted, which is what sets m_Viewport
    // and the world-to-screen mapping that Pixel and User rely on.
    ctrl.Redraw();
    test::PixelAt(ctrl.m_hWnd, CPoint(0, 0));
    // Where the module's own cursor files are not at hand, distinct stand-in handles keep the
    // rule visible.
    for (int i = 2; i < 4; ++i)
      if (ctrl.m_Cursors[i] == nullptr) ctrl.m_Cursors[i] = reinterpret_cast<HCURSOR>(0x7100 + i);
    if (ctrl.m_ZoomCursor == nullptr) ctrl.m_ZoomCursor = reinterpret_cast<HCURSOR>(0x7201);
  }
  // The sink is disconnected before the host window is destroyed, so the callback that captures
  // this no longer runs while the control is torn down.
  void TearDown() override {
    sink.Disconnect();
    host.DestroyWindow();
    test::ResetDesktop();
  }

  CPoint Pixel(double x, double y) const {
    int sx = 0, sy = 0;
    ctrl.WorldToScreen(x, y, &sx, &sy);
    return CPoint(sx, sy);
  }
  // The user coordinates a pixel stands for.
  std::vector<double> User(CPoint pixel) const {
    double x = 0, y = 0;
    ctrl.ScreenToWorld(pixel.x, pixel.y, &x, &y);
    // WorldToUser converts x and y in place, from world coordinates into the user system that
    // SetUCS sets.
    ctrl.WorldToUser(x, y);
    return {x, y};
  }
  // Corners 0 and 2 of the pick polygon lie opposite each other, so their midpoint is the centre
  // of the text box.
  CPoint TextCentre() {
    return Pixel((textPick->m_x[0] + textPick->m_x[2]) / 2, (textPick->m_y[0] + textPick->m_y[2]) / 2);
  }
  std::vector<DISPID> Ids() const {
    std::vector<DISPID> ids;
    for (const Event& e : events) ids.push_back(e.id);
    return ids;
  }
  // The cursor is chosen before a move is handled, so a second move shows the first one's hover.
  HCURSOR CursorAfterMoveTo(CPoint pixel) {
    // Starting one pixel to the right makes the second move a real change of position, so the
    // control handles it as a move.
    test::MoveTo(ctrl.m_hWnd, pixel + CPoint(1, 0));
    test::MoveTo(ctrl.m_hWnd, pixel);
    return test::CurrentCursor();
  }

  CWnd host;
  TestCtrl ctrl;
  CVistral2DCtrl::CDFilledPoly* textPick = nullptr;
  CEventSinkConnection sink;
  std::vector<Event> events;
  std::function<void(const Event&)> onEvent;
};

// The dispatch ids of the control's events, as the tests expect them to arrive.
constexpr DISPID kPicked = 1, kDragged = 2, kClicked = 3, kEndDrag = 4, kMoved = 5, kNeedTip = 6;

TEST_F(Interaction, ViewportAfterThePaint) {
  EXPECT_EQ(ctrl.m_Viewport, CRect(1, 1, 199, 199));
}

TEST_F(Interaction, LeftClickPicksTheLargestUidAndReportsUserCoordinates) {
  struct Case {
    const char* where;
    double x, y;
    std::initializer_list<UINT> held;
    LONG uid;
    double ctrlKey, shiftKey;
  };
  const Case cases[] = {
      {"inside 9 only", 13, 13, {}, 9, 0, 0},
      {"overlap", 7.5, 7.5, {}, 9, 0, 0},
      {"inside 5 only, Ctrl and Shift", 2, 2, {VK_CONTROL, VK_SHIFT}, 5, 1, 1},
      {"on the UID-0 line", 7, -4, {}, 0, 0, 0},
      {"empty space", 13, 2, {}, 0, 0, 0},
  };
  for (const Case& c : cases) {
    events.clear();
    const CPoint p = Pixel(c.x, c.y);
    test::ClickAt(ctrl.m_hWnd, p, test::MouseButton::Left, c.held);
    // Each left click fires Picked with the user point and then Clicked with the UID, the user
    // point and the Ctrl and Shift states as 1 or 0. In the overlap, UID 9 wins over 5.
    ASSERT_EQ(Ids(), (std::vector<DISPID>{kPicked, kClicked})) << c.where;
    EXPECT_EQ(events[0].args, User(p)) << c.where;
    const std::vector<double> u = User(p);
    EXPECT_EQ(events[1].args, (std::vector<double>{double(c.uid), u[0], u[1], c.ctrlKey, c.shiftKey}))
        << c.where;
  }
}

TEST_F(Interaction, TextsAnswerByTheirPickPolygonAndDeletedEntriesStillAnswer) {
  const CPoint centre = TextCentre();
  test::MoveTo(ctrl.m_hWnd, centre);
  test::ClickAt(ctrl.m_hWnd, centre);
  ASSERT_EQ(Ids(), (std::vector<DISPID>{kPicked, kClicked}));
  EXPECT_EQ(events[1].args[0], 7);
  events.clear();
  ctrl.DeleteUID(9);
  // UID 9 has been deleted, yet a click in the overlap still reports 9.
  test::ClickAt(ctrl.m_hWnd, Pixel(7.5, 7.5));
  ASSERT_EQ(Ids(), (std::vector<DISPID>{kPicked, kClicked}));
  EXPECT_EQ(events[1].args[0], 9);
}

TEST_F(Interaction, ClicksOnTheFrameOrInAViewModeFireNothing) {
  // Columns 0 and 199 lie on the frame, outside the viewport (1, 1, 199, 199).
  test::ClickAt(ctrl.m_hWnd, CPoint(0, 100));
  test::ClickAt(ctrl.m_hWnd, CPoint(199, 100));
  ctrl.m_bPanMode = TRUE;
  test::ClickAt(ctrl.m_hWnd, Pixel(7.5, 7.5));
  ctrl.m_bPanMode = FALSE;
  ctrl.m_bZoomMode = TRUE;
  test::ClickAt(ctrl.m_hWnd, Pixel(7.5, 7.5));
  EXPECT_TRUE(events.empty());
}

TEST_F(Interaction, PickPointFollowsTheUserSystem) {
  // The origin is moved to world x = 100 with the axes unchanged, so a picked x is reported as its
  // world x minus 100.
  ctrl.SetUCS(100, 0, 1, 0, 0, 1);
  const CPoint p = Pixel(13, 13);
  test::ClickAt(ctrl.m_hWnd, p);
  ASSERT_EQ(Ids(), (std::vector<DISPID>{kPicked, kClicked}));
  double wx = 0, wy = 0;
  ctrl.ScreenToWorld(p.x, p.y, &wx, &wy);
  EXPECT_DOUBLE_EQ(events[0].args[0], wx - 100);
  EXPECT_DOUBLE_EQ(events[0].args[1], wy);
}

// ---- Entity drags ------------------------------------------------------------------------

class EntityDrag : public Interaction {
 protected:
  // Press in 9, two moves, release; the two reported displacements summed.
  std::vector<double> Drag() {
    // The pointer goes 10 pixels right and then on to 20 right and 5 down, which gives two drag
    // moves.
    const CPoint start = Pixel(13, 13), middle = start + CPoint(10, 0), end = start + CPoint(20, 5);
    // Moving the clock on by a second keeps this press from joining an earlier click into a double
    // click.
    test::AdvanceClock(1000);
    test::MoveTo(ctrl.m_hWnd, start);
    events.clear();
    test::PressAt(ctrl.m_hWnd, start);
    test::MoveTo(ctrl.m_hWnd, middle);
    test::MoveTo(ctrl.m_hWnd, end);
    test::ReleaseAt(ctrl.m_hWnd, end);
    // The move after the release produces the Moved event that ends the expected sequence.
    test::MoveTo(ctrl.m_hWnd, end + CPoint(1, 1));
    std::vector<double> sum{0, 0};
    for (const Event& e : events)
      if (e.id == kDragged) {
        sum[0] += e.args[0];
        sum[1] += e.args[1];
      }
    double x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    ctrl.ScreenToWorld(start.x, start.y, &x0, &y0);
    ctrl.ScreenToWorld(end.x, end.y, &x1, &y1);
    // world is the displacement between the start and end pixels. The summed Dragged arguments
    // must equal it.
    world = {x1 - x0, y1 - y0};
    return sum;
  }
  void SetUp() override {
    Interaction::SetUp();
    ctrl.EnableDragging(TRUE);
    ctrl.EnableMouseMoveEvent(TRUE);
  }
  std::vector<double> world;
};

TEST_F(EntityDrag, EventsInOrderAndDisplacementsAddUp) {
  const std::vector<double> sum = Drag();
  EXPECT_EQ(Ids(), (std::vector<DISPID>{kPicked, kClicked, kDragged, kDragged, kEndDrag, kMoved}));
  EXPECT_DOUBLE_EQ(sum[0], world[0]);
  EXPECT_DOUBLE_EQ(sum[1], world[1]);
}

TEST_F(EntityDrag, DisplacementsIgnoreTheOriginAndFollowTheAxes) {
  ctrl.SetUCS(100, 0, 1, 0, 0, 1);
  std::vector<double> sum = Drag();
  EXPECT_DOUBLE_EQ(sum[0], world[0]);
  EXPECT_DOUBLE_EQ(sum[1], world[1]);
  events.clear();
  // X along world y, Y against world x: a world (d, 0) comes back as (0, -d).
  ctrl.SetUCS(0, 0, 0, 1, -1, 0);
  sum = Drag();
  // With this rotation the sums need only match within 1e-12 rather than exactly.
  EXPECT_NEAR(sum[0], world[1], 1e-12);
  EXPECT_NEAR(sum[1], -world[0], 1e-12);
}

// A press whose drag is cut short, either by losing the focus (way 0) or by switching dragging off
// (way 1), fires neither Dragged nor EndDrag. The following move still fires Moved.
TEST_F(EntityDrag, EndsWithoutEndDraggingWhenCutShort) {
  // A release without a drag running.
  ctrl.EnableDragging(FALSE);
  test::MoveTo(ctrl.m_hWnd, Pixel(13, 13));
  events.clear();
  test::ClickAt(ctrl.m_hWnd, Pixel(13, 13));
  EXPECT_EQ(Ids(), (std::vector<DISPID>{kPicked, kClicked}));
  ctrl.EnableDragging(TRUE);

  const CPoint start = Pixel(13, 13);
  for (int way = 0; way < 2; ++way) {
    test::AdvanceClock(1000);
    test::MoveTo(ctrl.m_hWnd, start);
    // Focus is given to the control first, so that host.SetFocus in way 0 takes it away.
    ctrl.SetFocus();
    events.clear();
    test::PressAt(ctrl.m_hWnd, start);
    if (way == 0) {
      host.SetFocus();
    } else {
      ctrl.EnableDragging(FALSE);
    }
    test::MoveTo(ctrl.m_hWnd, start + CPoint(3, 0));
    test::ReleaseAt(ctrl.m_hWnd, start + CPoint(3, 0));
    EXPECT_EQ(Ids(), (std::vector<DISPID>{kPicked, kClicked, kMoved})) << way;
    ctrl.EnableDragging(TRUE);
  }
}

// ---- View by mouse -----------------------------------------------------------------------

TEST_F(Interaction, MiddleDragPansUntilTheFrame) {
  // A middle drag moves the view against the pointer. If the pointer moves 30 pixels right, minX
  // drops by the world width of 30 pixels, so the drawing follows the pointer.
  const CVistral2DCtrl::CWorldBox before = ctrl.m_Zoom;
  const CPoint from(100, 100), to(130, 80);
  double x0 = 0, y0 = 0, x1 = 0, y1 = 0;
  ctrl.ScreenToWorld(from.x, from.y, &x0, &y0);
  ctrl.ScreenToWorld(to.x, to.y, &x1, &y1);
  test::PressAt(ctrl.m_hWnd, from, test::MouseButton::Middle);
  // The middle press also gives the control the focus.
  EXPECT_EQ(::GetFocus(), ctrl.m_hWnd);
  test::MoveTo(ctrl.m_hWnd, to);
  EXPECT_TRUE(ctrl.m_bZoomExplicit);
  EXPECT_NEAR(ctrl.m_Zoom.minX, before.minX - (x1 - x0), 1e-9);
  EXPECT_NEAR(ctrl.m_Zoom.maxY, before.maxY - (y1 - y0), 1e-9);
  // Onto the frame: the pan ends, later moves leave the view.
  test::MoveTo(ctrl.m_hWnd, CPoint(0, 80));
  EXPECT_FALSE(ctrl.m_bPanning);
  const CVistral2DCtrl::CWorldBox ended = ctrl.m_Zoom;
  test::MoveTo(ctrl.m_hWnd, to);
  EXPECT_EQ(ctrl.m_Zoom.minX, ended.minX);
  test::ReleaseAt(ctrl.m_hWnd, to, test::MouseButton::Middle);

  // Past the double-click time, so the next press is a press.
  test::AdvanceClock(1000);
  test::PressAt(ctrl.m_hWnd, from, test::MouseButton::Middle);
  // Switching pan and zoom off during a held middle press keeps the later move from changing the
  // view.
  ctrl.EnablePanZoom(FALSE);
  test::MoveTo(ctrl.m_hWnd, to + CPoint(5, 5));
  EXPECT_EQ(ctrl.m_Zoom.minX, ended.minX);
  test::ReleaseAt(ctrl.m_hWnd, to, test::MouseButton::Middle);
}

TEST_F(Interaction, WheelZoomDragAndDoubleClick) {
  ctrl.SetFocus();
  const CVistral2DCtrl::CWorldBox fit = ctrl.m_Zoom;
  test::Wheel(ctrl.m_hWnd, CPoint(100, 100), 1);
  // One wheel notch forward narrows the view to 0.94 of its width around the same centre x, and a
  // notch back widens it by 1.06. The two steps do not cancel out: a width of 100 becomes 94 and
  // then 99.64.
  EXPECT_NEAR(ctrl.m_Zoom.Width(), 0.94 * fit.Width(), 1e-9);
  EXPECT_NEAR(ctrl.m_Zoom.minX + ctrl.m_Zoom.maxX, fit.minX + fit.maxX, 1e-9);
  const double w = ctrl.m_Zoom.Width();
  test::Wheel(ctrl.m_hWnd, CPoint(100, 100), -1);
  EXPECT_NEAR(ctrl.m_Zoom.Width(), 1.06 * w, 1e-9);

  // A middle double click drops the explicit zoom. The width is checked again only after a pixel
  // read, as in SetUp.
  test::DoubleClickAt(ctrl.m_hWnd, CPoint(100, 100), test::MouseButton::Middle);
  EXPECT_FALSE(ctrl.m_bZoomExplicit);
  test::PixelAt(ctrl.m_hWnd, CPoint(0, 0));
  EXPECT_NEAR(ctrl.m_Zoom.Width(), fit.Width(), 1e-9);

  ctrl.m_bZoomMode = TRUE;
  const double before = ctrl.m_Zoom.Width();
  // A zoom-mode drag from y 150 up to y 60 narrows the view, and m_bZoomDrag is clear again once
  // the drag is released.
  test::DragFromTo(ctrl.m_hWnd, CPoint(100, 150), CPoint(100, 60));
  EXPECT_LT(ctrl.m_Zoom.Width(), before);
  EXPECT_FALSE(ctrl.m_bZoomDrag);
}

TEST_F(Interaction, WithPanAndZoomOffTheMouseLeavesTheView) {
  ctrl.SetFocus();
  ctrl.SetZoomArea(-10, -10, 30, 30);
  ctrl.EnablePanZoom(FALSE);
  const CVistral2DCtrl::CWorldBox before = ctrl.m_Zoom;
  test::Wheel(ctrl.m_hWnd, CPoint(100, 100), 1);
  test::DragFromTo(ctrl.m_hWnd, CPoint(100, 100), CPoint(120, 90), test::MouseButton::Middle);
  test::DoubleClickAt(ctrl.m_hWnd, CPoint(100, 100), test::MouseButton::Middle);
  // m_bZoomExplicit set by SetZoomArea stays set, because none of the three gestures touches the
  // view.
  EXPECT_TRUE(ctrl.m_bZoomExplicit);
  EXPECT_EQ(ctrl.m_Zoom.minX, before.minX);
  EXPECT_EQ(ctrl.m_Zoom.maxY, before.maxY);
}

// ---- Cursors -----------------------------------------------------------------------------

TEST_F(Interaction, CursorFollowsModeMenuAndHover) {
  const HCURSOR arrow = LoadCursor(nullptr, IDC_ARROW);
  const HCURSOR cross = LoadCursor(nullptr, IDC_CROSS);
  const CPoint on9 = Pixel(13, 13), overlap = Pixel(7.5, 7.5), empty = Pixel(13, 2);
  // The second argument of SetUID chooses an entry of m_Cursors for that UID. At the overlap, UID
  // 9 and its cursor 2 win over 5 and its cursor 3.
  ctrl.SetUID(9, 2);
  EXPECT_EQ(CursorAfterMoveTo(on9), ctrl.m_Cursors[2]);
  ctrl.SetUID(5, 3);
  EXPECT_EQ(CursorAfterMoveTo(overlap), ctrl.m_Cursors[2]);
  EXPECT_EQ(CursorAfterMoveTo(Pixel(2, 2)), ctrl.m_Cursors[3]);
  EXPECT_EQ(CursorAfterMoveTo(empty), arrow);
  ctrl.SetStandardCursor(1);
  EXPECT_EQ(CursorAfterMoveTo(empty), cross);
  // Neither 7 nor -1 changes the standard cursor, so the cross set by 1 remains.
  ctrl.SetStandardCursor(7);
  ctrl.SetStandardCursor(-1);
  EXPECT_EQ(CursorAfterMoveTo(empty), cross);
  ctrl.m_bPanMode = TRUE;
  EXPECT_EQ(CursorAfterMoveTo(on9), LoadCursor(nullptr, IDC_SIZEALL));
  ctrl.m_bMenuOpen = TRUE;
  // With the menu open, pan mode no longer shows the size-all cursor, and the cross is shown
  // instead.
  EXPECT_EQ(CursorAfterMoveTo(on9), cross);
  ctrl.m_bMenuOpen = FALSE;
  ctrl.m_bPanMode = FALSE;
  ctrl.m_bZoomMode = TRUE;
  EXPECT_EQ(CursorAfterMoveTo(empty), ctrl.m_ZoomCursor);
  ctrl.m_bZoomMode = FALSE;
  ctrl.DeleteUID(9);
  // Like the click test above, the deleted UID 9 still brings up its cursor.
  EXPECT_EQ(CursorAfterMoveTo(on9), ctrl.m_Cursors[2]);
}

// ---- Tooltips ----------------------------------------------------------------------------

class ToolTips : public Interaction {
 protected:
  // Times of the NeedTip events, counted from t0.
  std::vector<DWORD> TipTimes() const {
    std::vector<DWORD> times;
    for (const Event& e : events)
      if (e.id == kNeedTip) times.push_back(e.time - t0);
    return times;
  }
  // Moves the clock to t after the start.
  void At(DWORD t) { test::AdvanceClock(t0 + t - test::ClockNow()); }
  void SetUp() override {
    Interaction::SetUp();
    ctrl.SetFocus();
    t0 = test::ClockNow();
    ctrl.EnableToolTips(TRUE, 900);
  }
  DWORD t0 = 0;

 public:
  CWnd& Host() { return host; }
  TestCtrl& Ctrl() { return ctrl; }
};

// The pointer comes to rest at 250 ms, and the 900 ms rest ends at 1150 ms. The first tip falls on
// the tick at 1200, and one more follows at every tick after it, 1500 and 1800, each time with UID
// 0 for empty space and the user point.
TEST_F(ToolTips, RestTimeInMillisecondsThenEveryTick) {
  const CPoint p = Pixel(13, 2);
  At(250);
  test::MoveTo(ctrl.m_hWnd, p);
  At(1800);
  EXPECT_EQ(TipTimes(), (std::vector<DWORD>{1200, 1500, 1800}));
  const std::vector<double> u = User(p);
  EXPECT_EQ(events.back().args, (std::vector<double>{0, u[0], u[1]}));
}

// The move at 1300 starts the rest again, which ends at 2200, so the next tip falls on the tick at
// 2400 and reports the UID 9 now under the pointer.
TEST_F(ToolTips, AMoveRestartsTheRest) {
  At(250);
  test::MoveTo(ctrl.m_hWnd, Pixel(13, 2));
  At(1300);
  test::MoveTo(ctrl.m_hWnd, Pixel(13, 13));
  events.clear();
  At(2400);
  EXPECT_EQ(TipTimes(), (std::vector<DWORD>{2400}));
  EXPECT_EQ(events.back().args[0], 9);
}

TEST_F(ToolTips, LeavingLosingTheFocusOrSwitchingOffStopsThem) {
  struct Case {
    const char* how;
    std::function<void(ToolTips*)> stop;
  };
  const Case cases[] = {
      {"frame", [](ToolTips* t) { test::MoveTo(t->Ctrl().m_hWnd, CPoint(0, 50)); }},
      {"focus", [](ToolTips* t) { t->Host().SetFocus(); }},
      {"off", [](ToolTips* t) { t->Ctrl().EnableToolTips(FALSE, 0); }},
      // The pointer moves on, so only the timer could ask.
      {"negative time",
       [](ToolTips* t) {
         t->Ctrl().EnableToolTips(TRUE, -1);
         test::MoveTo(t->Ctrl().m_hWnd, CPoint(100, 30));
       }},
  };
  DWORD t = 0;
  for (const Case& c : cases) {
    ctrl.SetFocus();
    ctrl.EnableToolTips(TRUE, 900);
    // The start pixel shifts 5 pixels further right in each case (t is 0, 5000, 10000, 15000), so
    // every starting move is a real change of position.
    test::MoveTo(ctrl.m_hWnd, Pixel(13, 2) + CPoint(int(t / 1000), 0));
    c.stop(this);
    events.clear();
    t += 5000;
    At(t);
    EXPECT_TRUE(TipTimes().empty()) << c.how;
  }
}

// A period of 6 ms falls below the minimum tick, so the tips fire every 10 ms: 10, 20, 30 and 40.
TEST_F(ToolTips, ShortPeriodsTickAtTheMinimum) {
  ctrl.EnableToolTips(TRUE, 6);
  t0 = test::ClockNow();
  test::MoveTo(ctrl.m_hWnd, Pixel(13, 2));
  At(40);
  EXPECT_EQ(TipTimes(), (std::vector<DWORD>{10, 20, 30, 40}));
}

TEST_F(ToolTips, AnsweredTextShowsInTheBoxBesideThePointer) {
  const CPoint p = Pixel(13, 13);
  onEvent = [this](const Event& e) {
    // The answer is given inside the callback, and its trailing spaces are dropped in the text
    // that is shown.
    if (e.id == kNeedTip) ctrl.SetToolTipText("Stütze 3   ");
  };
  test::MoveTo(ctrl.m_hWnd, p);
  At(1200);
  onEvent = nullptr;
  ASSERT_TRUE(ctrl.m_ToolTip.m_bShown);
  EXPECT_EQ(ctrl.m_ToolTip.m_Text, "Stütze 3");
  EXPECT_TRUE(ctrl.m_ToolTip.IsWindowVisible());
  EXPECT_EQ(::GetFocus(), ctrl.m_hWnd);

  CPoint anchor = p;
  ctrl.ClientToScreen(&anchor);
  CSize extent;
  {
    CClientDC dc(&ctrl.m_ToolTip);
    CFont* old = dc.SelectObject(&ctrl.m_ToolTip.m_Font);
    extent = dc.GetTextExtent(CString("Stütze 3"));
    dc.SelectObject(old);
  }
  CRect placed;
  ctrl.m_ToolTip.GetWindowRect(&placed);
  // The box's left edge is one pixel right of the pointer, and its bottom edge sits on the
  // pointer's row. It is 7 pixels wider and 2 pixels taller than the text extent, with a black
  // pixel at its top-left corner and the info background inside it.
  EXPECT_EQ(placed, CRect(CPoint(anchor.x + 1, anchor.y - extent.cy + 1),
                          CSize(extent.cx + 7, extent.cy + 2)));
  EXPECT_EQ(test::PixelAt(ctrl.m_ToolTip.m_hWnd, CPoint(1, extent.cy)), GetSysColor(COLOR_INFOBK));
  EXPECT_EQ(test::PixelAt(ctrl.m_ToolTip.m_hWnd, CPoint(0, 0)), RGB(0, 0, 0));

  // Empty text hides the box, and new text shows it again.
  ctrl.SetToolTipText("");
  EXPECT_FALSE(ctrl.m_ToolTip.IsWindowVisible());
  ctrl.SetToolTipText("Stütze 4");
  EXPECT_TRUE(ctrl.m_ToolTip.IsWindowVisible());
  // Left: the box lies right of the pointer.
  test::MoveTo(ctrl.m_hWnd, p + CPoint(-2, 0));
  EXPECT_FALSE(ctrl.m_ToolTip.m_bShown);
  EXPECT_FALSE(ctrl.m_ToolTip.IsWindowVisible());
}

TEST(InteractionRecording, TheSwitchesAddNoBlocks) {
  TestCtrl ctrl;
  // With scripting on, none of these switches adds anything to what Blocks returns.
  ctrl.EnableScripting(TRUE);
  ctrl.EnablePanZoom(FALSE);
  ctrl.EnableDragging(TRUE);
  ctrl.EnableMouseMoveEvent(TRUE);
  ctrl.SetStandardCursor(1);
  ctrl.EnableToolTips(TRUE, 500);
  ctrl.SetToolTipText("A");
  EXPECT_TRUE(Blocks(ctrl).empty());
}
