// A fresh desktop per test, a parent window and an extended grid whose client area is 700 by
// 400 pixels once SetupGrid has taken its border away.
#pragma once

#include <gtest/gtest.h>

#include <vector>

#include "common/VEXGridCtrl.h"
#include "platform/ui/afxwin.h"
#include "platform/ui/test_api.h"

class TestGrid : public CVEXGridCtrl {
 public:
  std::vector<int> initRows;

  void InitRow(int row) override { initRows.push_back(row); }

  using CVEXGridCtrl::EnableHeaderGrid;
  using CVEXGridCtrl::FindInfo;
};

class VexGridTest : public ::testing::Test {
 protected:
  void SetUp() override {
    vex::ui::test::ResetDesktop();
    ASSERT_TRUE(parent.CreateEx(0, nullptr, "parent", WS_POPUP | WS_VISIBLE,
                                CRect(0, 0, 800, 600), nullptr, 0));
    ASSERT_TRUE(grid.Create(CRect(10, 40, 710, 440), &parent, 100));
  }
  void TearDown() override {
    grid.DestroyWindow();
    parent.DestroyWindow();
    vex::ui::test::ResetDesktop();
  }

  CWnd parent;
  TestGrid grid;
};
