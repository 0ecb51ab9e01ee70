/*
 * Tests a progress bar, created with its parent in SetUp, through its position calls. A table
 * drives StepIt, SetPos, OffsetPos and SetStep in turn, each row holding the position the call
 * returns and the position after it. Each row starts from the position the row before left, so the
 * rows only hold in this order.
 */
#include "controls_fixture.h"

namespace {

class ProgressTest : public ControlsTest {
 protected:
  void SetUp() override {
    ControlsTest::SetUp();
    ASSERT_TRUE(parent.CreateTop());
    ASSERT_TRUE(bar.Create(WS_CHILD | WS_VISIBLE, CRect(10, 10, 210, 30), &parent, 1003));
  }
  NotifyLog parent;
  CProgressCtrl bar;
};

TEST_F(ProgressTest, OperationsReturnThePreviousPositionAndKeepTheRange) {
  // offset 40 from 85 stops at 100, set −5 gives 0, and stepping 10 from 100 gives 10, since
  // stepping past the top wraps round.
  struct Step {
    const char* what;
    int argument;
    int previous;
    int now;
  };
  // Range 0..100 and step 10 at first, as a new bar has them.
  const Step steps[] = {
      {"step", 0, 0, 10},      {"set", 55, 10, 55},     {"offset", 30, 55, 85},
      {"offset", 40, 85, 100}, {"set", -5, 100, 0},     {"set", 100, 0, 100},
      {"step", 0, 100, 10},    {"setstep", 25, 10, 10}, {"step", 0, 10, 35},
  };
  for (const Step& step : steps) {
    int previous = 0;
    if (std::string(step.what) == "step") previous = bar.StepIt();
    if (std::string(step.what) == "set") previous = bar.SetPos(step.argument);
    if (std::string(step.what) == "offset") previous = bar.OffsetPos(step.argument);
    // For setstep the comma runs GetPos first, so previous holds the position, which SetStep does
    // not change.
    if (std::string(step.what) == "setstep") previous = bar.GetPos(), bar.SetStep(step.argument);
    EXPECT_EQ(previous, step.previous) << step.what << " " << step.argument;
    EXPECT_EQ(bar.GetPos(), step.now) << step.what << " " << step.argument;
  }
}

TEST_F(ProgressTest, RangesOfBothSizesClampThePosition) {
  bar.SetPos(50);
  // The new range moves the position 50 up to its lower bound, 100000; SetRange at 737 then brings
  // it down to 20.
  bar.SetRange32(100000, 200000);
  EXPECT_EQ(bar.GetPos(), 100000);
  int lower = 0;
  int upper = 0;
  bar.GetRange(lower, upper);
  EXPECT_EQ(lower, 100000);
  EXPECT_EQ(upper, 200000);
  bar.SetRange(0, 20);
  EXPECT_EQ(bar.GetPos(), 20);
  // SetStep returns the previous step, the 10 a new bar starts with.
  EXPECT_EQ(bar.SetStep(7), 10);
}

}  // namespace
