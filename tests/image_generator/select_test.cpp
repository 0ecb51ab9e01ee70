// The selection use of the view image generator: a modal dialog whose control the host draws
// into through its callback, and the view the user settles on.
#include <algorithm>
#include <filesystem>
#include <vector>

#include "platform/ole/invoke_hook.h"
#include "tests/image_generator/pictor_fixture.h"

namespace {

using vex::ui::test::ClickControl;
using vex::ui::test::DragFromTo;
using vex::ui::test::ModalScript;

// What the callbacks saw, and what they do besides recording it.
struct CallbackLog {
  // Number of times a callback ran during the selection.
  int calls = 0;
  // The wrapper the callback last received, so a test can compare it with the pointer export.
  CWnd* control = nullptr;
  int userData = 0;
  bool drawLineAndZoom = false;
  // When set, Draw3D clears the control and draws a titled box; otherwise it only records.
  bool drawBox = false;
};
// The callbacks are plain function pointers with only an int of user data, so what they see is
// kept in a global that SetUp resets.
CallbackLog g_log;

void Draw3D(CVistral3D* control, int userData) {
  ++g_log.calls;
  g_log.control = control;
  g_log.userData = userData;
  if (g_log.drawBox) {
    control->DeleteGraphic(TRUE, TRUE, FALSE);
    control->SetAttributes(RGB(200, 60, 30), FALSE, "Arial", 14, 0.3f);
    float box[6] = {0, 0, 0, 3, 2, 1};
    control->DrawBoxPtr(box, TRUE, TRUE);
    control->DrawTitle(1, "Ansicht");
    control->Redraw();
  }
}

// Filled with the Destroy export in SetUp, so a plain callback can call it.
void (*g_destroy)() = nullptr;

// Calls Destroy from inside the callback while the selection dialog is still open.
void Draw3DAndDestroy(CVistral3D* control, int userData) {
  Draw3D(control, userData);
  g_destroy();
}

// The zoom area set here is not what the dialog returns; the 2D test expects the whole drawing
// with a margin.
void Draw2D(CVistral2D* control, int userData) {
  ++g_log.calls;
  g_log.control = control;
  g_log.userData = userData;
  control->DrawLine(0, 0, 10, 5);
  control->SetZoomArea(1, 1, 2, 2);
}

class PictorSelect : public PictorTest {
 protected:
  // Resets the log and g_destroy before each test, so no state carries over between tests.
  void SetUp() override {
    PictorTest::SetUp();
    g_log = CallbackLog{};
    g_destroy = Pictor().Destroy;
  }
};

// A record no control would give.
std::vector<float> Garbage() { return std::vector<float>(15, -7.25f); }

// A drag in the 3D view changes the projection record; after OK, the record returned is the one
// the control held, and the size returned is the control's own size.
TEST_F(PictorSelect, ThreeDViewIsTheRotatedRecordAndTheControlSize) {
  const PictorExports& pictor = Pictor();
  ModalScript modal;
  std::vector<float> start(15), seen(15);
  modal.Then([&](CDialog& dialog) {
    const HWND d = dialog.m_hWnd;
    EXPECT_TRUE(ItemVisible(d, IDOK));
    EXPECT_TRUE(ItemVisible(d, IDCANCEL));
    EXPECT_EQ(ItemText(d, IDCANCEL), "Abbrechen");
    // The batch progress and status items are hidden in the selection dialog.
    EXPECT_FALSE(ItemVisible(d, 31002));
    EXPECT_FALSE(ItemVisible(d, 31003));
    EXPECT_TRUE(ItemVisible(d, 31001));
    EXPECT_FALSE(ItemVisible(d, 31006));

    CVistral3D* control = pictor.GetVistral3DPtr();
    ASSERT_NE(control, nullptr);
    EXPECT_EQ(control, g_log.control);
    // Records taken before and after the drag show what the drag changed.
    control->GetProjData(start.data());
    DragFromTo(control->m_hWnd, CPoint(150, 140), CPoint(230, 100));
    control->GetProjData(seen.data());
    ClickControl(d, IDOK);
  });
  int width = 400, height = 300;
  std::vector<float> record = Garbage();
  g_log.drawBox = true;
  // The user data 77 must reach the callback unchanged.
  pictor.SelectView3D(&width, &height, record.data(), Draw3D, 77);

  EXPECT_EQ(modal.Runs(), 1);
  EXPECT_EQ(g_log.calls, 1);
  EXPECT_EQ(g_log.userData, 77);
  // A request of 400 x 300 gives a control of 390 x 290, which is returned.
  EXPECT_EQ(width, 390);
  EXPECT_EQ(height, 290);
  EXPECT_EQ(record, seen);
  // The last four of the 15 numbers must differ after the drag.
  EXPECT_FALSE(std::equal(start.begin() + 11, start.end(), seen.begin() + 11))
      << "the drag turns the quaternion";
  ExpectNoDialog();
}

// Two scripted cancels, one for each of the two dialogs this test opens.
TEST_F(PictorSelect, CancelLeavesEveryOutputAsItWas) {
  const PictorExports& pictor = Pictor();
  ModalScript modal;
  modal.Then([&](CDialog& dialog) { ClickControl(dialog.m_hWnd, IDCANCEL); });
  modal.Then([&](CDialog& dialog) { ClickControl(dialog.m_hWnd, IDCANCEL); });

  int width = 400, height = 300;
  std::vector<float> record = Garbage();
  pictor.SelectView3D(&width, &height, record.data(), Draw3D, 1);
  EXPECT_EQ(width, 400);
  EXPECT_EQ(height, 300);
  // Cancel writes nothing, so the sentinel record must come back intact.
  EXPECT_EQ(record, Garbage());

  double x1 = 9, y1 = 8, x2 = 7, y2 = 6;
  pictor.SelectView2D(&width, &height, &x1, &y1, &x2, &y2, Draw2D, 1);
  EXPECT_EQ(width, 400);
  EXPECT_EQ(height, 300);
  EXPECT_EQ(std::vector<double>({x1, y1, x2, y2}), std::vector<double>({9, 8, 7, 6}));
  EXPECT_EQ(modal.Runs(), 2);
  ExpectNoDialog();
}

// Draw2D sets the zoom area to (1, 1, 2, 2), yet OK returns the whole drawing with a margin.
TEST_F(PictorSelect, TwoDViewIsTheWholeDrawingAfterTheCallback) {
  const PictorExports& pictor = Pictor();
  ModalScript modal;
  modal.Then([&](CDialog& dialog) { ClickControl(dialog.m_hWnd, IDOK); });
  int width = 400, height = 300;
  double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
  pictor.SelectView2D(&width, &height, &x1, &y1, &x2, &y2, Draw2D, 5);
  EXPECT_EQ(g_log.calls, 1);
  EXPECT_EQ(g_log.userData, 5);
  // The line spans 10 by 5, and the margin is one hundredth of each: 0 - 0.1 and 10 + 0.1 for x, 0
  // - 0.05 and 5 + 0.05 for y.
  EXPECT_NEAR(x1, -0.1, 1e-9);
  EXPECT_NEAR(y1, -0.05, 1e-9);
  EXPECT_NEAR(x2, 10.1, 1e-9);
  EXPECT_NEAR(y2, 5.05, 1e-9);
  EXPECT_EQ(width, 390);
  EXPECT_EQ(height, 290);
}

TEST_F(PictorSelect, EnlargedDialogMovesTheControlAndTellsIt) {
  const PictorExports& pictor = Pictor();
  struct Rect {
    short x, y, cx, cy;
  };
  std::vector<Rect> told;
  // Records every call with dispid 16 and four arguments, so the test can compare the last
  // rectangle the control was told with where it was placed.
  vex::ole::ScopedInvokeHook hook([&](const vex::ole::InvokeCall& call) {
    if (call.dispid == 16 && call.args.size() == 4)
      told.push_back({call.args[0].iVal, call.args[1].iVal, call.args[2].iVal, call.args[3].iVal});
    return false;
  });
  ModalScript modal;
  CRect expected, placed, first;
  modal.Then([&](CDialog& dialog) {
    const HWND d = dialog.m_hWnd;
    const int caption = GetSystemMetrics(SM_CYCAPTION);
    first = ItemRectInClient(d, 31006);
    // The control starts 5 pixels from the left and 5 plus two caption heights from the top of the
    // client area.
    EXPECT_EQ(first.TopLeft(), CPoint(5, 5 + 2 * caption));
    CRect window;
    ::GetWindowRect(d, &window);
    ::SetWindowPos(d, nullptr, 0, 0, window.Width() + 100, window.Height() + 50,
                   SWP_NOMOVE | SWP_NOZORDER);
    ::GetClientRect(d, &expected);
    // The expected placement fills the enlarged client area, less 5 on each side, with the top
    // lowered by two caption heights.
    expected.DeflateRect(5, 5);
    expected.top += 2 * caption;
    placed = ItemRectInClient(d, 31006);
    ClickControl(d, IDOK);
  });
  int width = 400, height = 300;
  double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
  pictor.SelectView2D(&width, &height, &x1, &y1, &x2, &y2, Draw2D, 0);

  // The 390 x 290 control for a 400 x 300 request, before the resize.
  EXPECT_EQ(first.Size(), CSize(390, 290));
  EXPECT_EQ(placed, expected);
  ASSERT_FALSE(told.empty());
  const Rect last = told.back();
  EXPECT_EQ(CRect(last.x, last.y, last.x + last.cx, last.y + last.cy), expected);
  // After growing the dialog by 100 by 50, the returned size is 390 + 100 by 290 + 50.
  EXPECT_EQ(width, 490);
  EXPECT_EQ(height, 340);
}

// Destroy called from the callback does not end the selection: the wrapper is still there during
// the dialog, and OK still writes the size (300 x 200 becomes 290 x 190) and the record.
TEST_F(PictorSelect, DestroyFromTheCallbackLeavesTheDialogRunning) {
  const PictorExports& pictor = Pictor();
  ModalScript modal;
  bool alive = false;
  modal.Then([&](CDialog& dialog) {
    alive = pictor.GetVistral3DPtr() != nullptr;
    ClickControl(dialog.m_hWnd, IDOK);
  });
  int width = 300, height = 200;
  std::vector<float> record = Garbage();
  pictor.SelectView3D(&width, &height, record.data(), Draw3DAndDestroy, 3);
  EXPECT_EQ(modal.Runs(), 1);
  EXPECT_TRUE(alive);
  EXPECT_EQ(width, 290);
  EXPECT_EQ(height, 190);
  EXPECT_NE(record, Garbage());
}

// A selection opened during a batch uses its own wrapper; once it ends, the batch wrapper is back
// and its count continues, one step before plus one after making 2 / 4.
TEST_F(PictorSelect, SelectionDuringABatchGivesTheBatchBack) {
  const PictorExports& pictor = Pictor();
  pictor.Create3D(400, 300, 4);
  CVistral3D* batch = pictor.GetVistral3DPtr();
  ASSERT_NE(batch, nullptr);
  pictor.ProgressStep();

  ModalScript modal;
  CVistral3D* during = nullptr;
  modal.Then([&](CDialog& dialog) {
    during = pictor.GetVistral3DPtr();
    ClickControl(dialog.m_hWnd, IDOK);
  });
  int width = 320, height = 240;
  std::vector<float> record = Garbage();
  pictor.SelectView3D(&width, &height, record.data(), Draw3D, 0);
  EXPECT_NE(during, batch);
  EXPECT_EQ(width, 310);
  EXPECT_NE(record, Garbage());

  EXPECT_EQ(pictor.GetVistral3DPtr(), batch);
  pictor.ProgressStep();
  EXPECT_EQ(ItemText(DialogOf(batch), 31003), "Erzeuge Bild 2 / 4");
  pictor.Destroy();
  ExpectNoDialog();
}

// Saves a picture of the 3D dialog to image_generator_output under the working directory, then
// cancels; the test checks only that the save succeeded.
TEST_F(PictorSelect, PictureOfTheThreeDDialog) {
  const PictorExports& pictor = Pictor();
  ModalScript modal;
  BOOL saved = FALSE;
  modal.Then([&](CDialog& dialog) {
    std::filesystem::create_directories("image_generator_output");
    const std::string path =
        std::filesystem::absolute("image_generator_output/select3d.png").string();
    saved = vex::ui::test::SaveWindowAsPng(dialog.m_hWnd, PathFromLinux(path.c_str()));
    ClickControl(dialog.m_hWnd, IDCANCEL);
  });
  int width = 400, height = 300;
  float record[15] = {};
  g_log.drawBox = true;
  pictor.SelectView3D(&width, &height, record, Draw3D, 0);
  EXPECT_TRUE(saved);
}

}  // namespace
