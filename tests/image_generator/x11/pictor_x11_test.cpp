// The selection dialogs of the view image generator on a virtual X display, used as a person
// uses them: the wheel over the view zooms it, whether or not the view was clicked first, and a
// click on the 3D view gives it the keyboard focus, so the wheel then zooms it wherever the
// pointer rests in the dialog. The zoom is read from the view, and comes back with
// "Ansicht speichern".
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "display_fixture.h"
#include "tests/image_generator/pictor_fixture.h"

namespace {

using vex::ui::X11WindowOf;

// Bounds for faults only: a healthy run never comes near them.
constexpr DWORD kStepMs = 20000;

// What the person does while the dialog waits, one step after the other: an action (xdotool)
// or a wait for a condition that the display's events bring. A wait that outlasts its bound
// records the failure and cancels the dialog, so a fault fails the test instead of hanging it.
class Person {
 public:
  void Act(std::function<void()> action) { m_steps.push_back({std::move(action), nullptr, ""}); }
  void WaitFor(const char* what, std::function<bool()> condition) {
    m_steps.push_back({nullptr, std::move(condition), what});
  }
  // The presenter's idle hook; the dialog to cancel on a fault comes from dialog().
  bool Step(const std::function<HWND()>& dialog) {
    while (m_next < m_steps.size()) {
      Entry& step = m_steps[m_next];
      if (step.action) {
        step.action();
        ++m_next;
        m_waitStart = 0;
        return true;
      }
      if (step.condition()) {
        ++m_next;
        m_waitStart = 0;
        continue;
      }
      if (m_waitStart == 0) m_waitStart = GetTickCount();
      const DWORD spent = GetTickCount() - m_waitStart;
      if (spent >= kStepMs) {
        m_failure = step.what;
        m_next = m_steps.size();
        ::PostMessage(dialog(), WM_COMMAND, IDCANCEL, 0);
        return true;
      }
      vex::ui::WaitForPresenterInput(kStepMs - spent);
      return true;
    }
    return false;
  }
  bool Finished() const { return m_next == m_steps.size() && m_failure.empty(); }
  const std::string& Failure() const { return m_failure; }

 private:
  struct Entry {
    std::function<void()> action;
    std::function<bool()> condition;
    const char* what;
  };
  std::vector<Entry> m_steps;
  size_t m_next = 0;
  DWORD m_waitStart = 0;
  std::string m_failure;
};

std::string Number(LONG value) {
  return std::to_string(value);
}

// xdotool moves the pointer to a screen point and does what follows there.
void AtPoint(CPoint point, std::vector<std::string> then) {
  std::vector<std::string> args = {"xdotool", "mousemove", Number(point.x), Number(point.y)};
  args.insert(args.end(), then.begin(), then.end());
  ASSERT_EQ(RunXTool(args), 0);
}

const std::vector<std::string> kThreeNotchesForward = {"click", "4", "click", "4", "click", "4"};

void DrawBlock3D(CVistral3D* view, int) {
  view->DeleteGraphic(TRUE, TRUE, FALSE);
  view->SetAttributes(RGB(90, 120, 200), TRUE, "Arial", 12, 0.3f);
  float box[6] = {0, 0, 0, 6, 1, 4};
  view->DrawBoxPtr(box, TRUE, TRUE);
  view->Redraw();
}

// Two diagonals reaching to 8e307 either way: the whole drawing's area is within two wheel
// notches of the largest numbers.
void DrawNearTheLargestNumbers2D(CVistral2D* view, int) {
  view->DrawLine(-8e307, -8e307, 8e307, 8e307);
  view->DrawLine(-8e307, 8e307, 8e307, -8e307);
  view->Redraw();
}

void DrawRectangle2D(CVistral2D* view, int) {
  view->DrawLine(0, 0, 12, 0);
  view->DrawLine(0, 0, 0, 4);
  view->DrawLine(12, 0, 12, 4);
  view->DrawLine(0, 4, 12, 4);
  view->Redraw();
}

// A view of either dialog as the test reads it: its window and its zoom (the 3D record's zoom
// factor, or the width of the 2D zoom rectangle).
struct View {
  bool threeD;
  HWND Window() const {
    const CWnd* wrapper = threeD ? static_cast<CWnd*>(LoadedPictor().GetVistral3DPtr())
                                 : static_cast<CWnd*>(LoadedPictor().GetVistral2DPtr());
    return wrapper != nullptr ? wrapper->m_hWnd : nullptr;
  }
  HWND Dialog() const { return Window() != nullptr ? ::GetParent(Window()) : nullptr; }
  double Zoom() const {
    if (threeD) {
      float record[15] = {};
      LoadedPictor().GetVistral3DPtr()->GetProjData(record);
      return record[10];
    }
    double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    LoadedPictor().GetVistral2DPtr()->GetZoomArea(&x1, &y1, &x2, &y2);
    return x2 - x1;
  }
  // What three notches forward do to the zoom: the 3D zoom factor 0.9 a notch, the 2D
  // rectangle 0.94 of its width a notch.
  double AfterThreeNotches(double before) const {
    return before * std::pow(threeD ? 0.9 : 0.94, 3);
  }
  // The zoom that "Ansicht speichern" handed back.
  double Chosen(const float* record, const double* rect) const {
    return threeD ? record[10] : rect[2] - rect[0];
  }
};

class PictorSelectionOnDisplay : public DisplayTest {
 protected:
  void SetUp() override {
    DisplayTest::SetUp();
    if (IsSkipped()) return;
    m_env = std::make_unique<TempEnvironment>();
    LoadAndRegisterTheControls();
    ASSERT_NE(LoadedPictor().SelectView3D, nullptr);
  }
  void TearDown() override {
    DisplayTest::TearDown();
    m_env.reset();
  }

  // Runs the dialog of the view with the person's steps; the zoom "Ansicht speichern" handed
  // back, NAN when the dialog was cancelled.
  static double RunDialog(const View& view, Person& person, PictorDraw2D draw2D = &DrawRectangle2D,
                          double* chosen2D = nullptr) {
    vex::ui::SetPresenterIdleHook([&] { return person.Step([&] { return view.Dialog(); }); });
    int width = 400, height = 250;
    float record[15] = {};
    double rect[4] = {};
    if (view.threeD)
      LoadedPictor().SelectView3D(&width, &height, record, &DrawBlock3D, 0);
    else
      LoadedPictor().SelectView2D(&width, &height, &rect[0], &rect[1], &rect[2], &rect[3], draw2D, 0);
    if (chosen2D != nullptr) std::copy(rect, rect + 4, chosen2D);
    vex::ui::SetPresenterIdleHook(nullptr);
    EXPECT_TRUE(person.Finished()) << "still waiting for: " << person.Failure();
    const bool chosen = view.threeD ? record[10] != 0.0f : rect[2] != rect[0];
    return chosen ? view.Chosen(record, rect) : NAN;
  }

  // The person's first step: the dialog is on the screen.
  static void WaitForTheDialog(Person& person, const View& view) {
    person.WaitFor("the dialog on the screen",
                   [view] { return view.Dialog() != nullptr && X11WindowOf(view.Dialog()) != 0; });
  }
  static CPoint CentreOfWindow(HWND hwnd) {
    CRect rect;
    ::GetWindowRect(hwnd, &rect);
    return rect.CenterPoint();
  }

  std::unique_ptr<TempEnvironment> m_env;
};

struct Case {
  const char* name;
  View view;
};

void PrintTo(const Case& c, std::ostream* out) {
  *out << c.name;
}

class PictorViewsOnDisplay : public PictorSelectionOnDisplay,
                             public ::testing::WithParamInterface<Case> {};

// The person turns the wheel over the view straight away, the focus still on
// "Ansicht speichern": the view zooms, three notches' worth, and the view chosen is that one.
TEST_P(PictorViewsOnDisplay, WheelOverTheViewZoomsItBeforeAnyClick) {
  const View view = GetParam().view;
  Person person;
  double before = 0;
  WaitForTheDialog(person, view);
  person.Act([&] {
    before = view.Zoom();
    EXPECT_EQ(::GetFocus(), ::GetDlgItem(view.Dialog(), IDOK));
    AtPoint(CentreOfWindow(view.Window()), kThreeNotchesForward);
  });
  person.WaitFor("the zoom of three notches", [&] {
    return std::fabs(view.Zoom() - view.AfterThreeNotches(before)) < 1e-4 * before;
  });
  person.Act([&] { AtPoint(CentreOf(view.Dialog(), IDOK), {"click", "1"}); });
  const double chosen = RunDialog(view, person);
  EXPECT_NEAR(chosen, view.AfterThreeNotches(before), 1e-4 * before);
}

// A click on the 3D view gives it the focus; the wheel then zooms the view with the pointer
// resting on the dialog beside it, in the row of the buttons. (The 2D view zooms only with
// the pointer inside it.)
TEST_F(PictorSelectionOnDisplay, AClickGivesTheViewTheFocusAndTheWheelFollowsIt) {
  const View view{true};
  Person person;
  double before = 0;
  WaitForTheDialog(person, view);
  person.Act([&] { AtPoint(CentreOfWindow(view.Window()), {"click", "1"}); });
  person.WaitFor("the focus on the view", [&] { return ::GetFocus() == view.Window(); });
  person.Act([&] {
    before = view.Zoom();
    CRect dialog;
    ::GetWindowRect(view.Dialog(), &dialog);
    const CPoint beside(dialog.left + dialog.Width() * 3 / 4, CentreOf(view.Dialog(), IDOK).y);
    EXPECT_EQ(WindowFromPoint(beside), view.Dialog());
    AtPoint(beside, kThreeNotchesForward);
  });
  person.WaitFor("the zoom of three notches", [&] {
    return std::fabs(view.Zoom() - view.AfterThreeNotches(before)) < 1e-4 * before;
  });
  person.Act([&] { AtPoint(CentreOf(view.Dialog(), IDOK), {"click", "1"}); });
  const double chosen = RunDialog(view, person);
  EXPECT_NEAR(chosen, view.AfterThreeNotches(before), 1e-4 * before);
}

// The person zooms the 2D view out five notches over a drawing two notches short of the largest
// numbers, then one back in: the notches that would leave no number are refused, so the one in
// takes the view back from the widest, the view still shows the drawing, and "Ansicht
// speichern" hands back numbers.
TEST_F(PictorSelectionOnDisplay, ZoomingOutEndsAtTheWidestViewOfNumbers) {
  const View view{false};
  Person person;
  double before[4] = {};
  auto area = [&](double* out) { LoadedPictor().GetVistral2DPtr()->GetZoomArea(&out[0], &out[1], &out[2], &out[3]); };
  WaitForTheDialog(person, view);
  person.Act([&] {
    area(before);
    AtPoint(CentreOfWindow(view.Window()),
            {"click", "5", "click", "5", "click", "5", "click", "5", "click", "5", "click", "4"});
  });
  // One notch out, 1.06 times the extent, and one in, 0.94 times that.
  const double kOutAndIn = 1.06 * 0.94;
  person.WaitFor("one notch out taken, four refused, one in", [&] {
    double now[4];
    area(now);
    return std::fabs((now[2] - now[0]) / (before[2] - before[0]) - kOutAndIn) < 1e-9;
  });
  person.WaitFor("the drawing in the view", [&] {
    CRect client;
    ::GetClientRect(view.Window(), &client);
    const CPoint centre = client.CenterPoint();
    for (int dx = -2; dx <= 2; ++dx)
      if (vex::ui::test::PixelAt(view.Window(), CPoint(centre.x + dx, centre.y)) != RGB(255, 255, 255)) return true;
    return false;
  });
  person.Act([&] {
    if (const char* folder = std::getenv("VEX_TEST_PICTURES"))
      vex::ui::test::SaveWindowAsPng(view.Dialog(), (std::string(folder) + "/pictor_widest_2d.png").c_str());
    AtPoint(CentreOf(view.Dialog(), IDOK), {"click", "1"});
  });
  double chosen[4] = {};
  RunDialog(view, person, &DrawNearTheLargestNumbers2D, chosen);
  for (double value : chosen) EXPECT_TRUE(std::isfinite(value)) << value;
  EXPECT_GT(before[2] - before[0], 1.5e308) << "the drawing's area two notches from the largest";
  EXPECT_NEAR((chosen[2] - chosen[0]) / (before[2] - before[0]), kOutAndIn, 1e-9);
}

// The dialog ended by the keys and by a click after the view was zoomed, with the focus left
// on "Ansicht speichern" or given to the view: Return saves the view zoomed, Escape and
// "Abbrechen" hand nothing back.
TEST_F(PictorSelectionOnDisplay, KeysAndAClickEndTheDialogWhereverTheFocusIs) {
  struct Ending {
    const char* name;
    bool clickView;   // the view is clicked first, taking the focus
    const char* key;  // nullptr: a click on "Abbrechen"
    bool saved;
  };
  const Ending endings[] = {
      {"Return", false, "Return", true},
      {"view clicked, Return", true, "Return", true},
      {"Escape", false, "Escape", false},
      {"view clicked, Escape", true, "Escape", false},
      {"click on Abbrechen", true, nullptr, false},
  };
  for (const bool threeD : {false, true}) {
    for (const Ending& e : endings) {
      SCOPED_TRACE(std::string(threeD ? "3D, " : "2D, ") + e.name);
      const View view{threeD};
      Person person;
      double before = 0;
      WaitForTheDialog(person, view);
      if (e.clickView) {
        person.Act([&] { AtPoint(CentreOfWindow(view.Window()), {"click", "1"}); });
        person.WaitFor("the focus on the view", [&] { return ::GetFocus() == view.Window(); });
      }
      person.Act([&] {
        before = view.Zoom();
        AtPoint(CentreOfWindow(view.Window()), kThreeNotchesForward);
      });
      person.WaitFor("the zoom of three notches", [&] {
        return std::fabs(view.Zoom() - view.AfterThreeNotches(before)) < 1e-4 * before;
      });
      person.WaitFor("the dialog with the X focus",
                     [&] { return XFocusWindow() == X11WindowOf(view.Dialog()); });
      person.Act([&] {
        if (e.key != nullptr)
          ASSERT_EQ(RunXTool({"xdotool", "key", e.key}), 0);
        else
          AtPoint(CentreOf(view.Dialog(), IDCANCEL), {"click", "1"});
      });
      const double chosen = RunDialog(view, person);
      if (e.saved)
        EXPECT_NEAR(chosen, view.AfterThreeNotches(before), 1e-4 * before);
      else
        EXPECT_TRUE(std::isnan(chosen)) << chosen;
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Views, PictorViewsOnDisplay,
                         ::testing::Values(Case{"ThreeD", View{true}}, Case{"TwoD", View{false}}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
