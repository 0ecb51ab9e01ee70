// A virtual X server for the display tests, started on a free display number by the tests
// themselves, and the X tools that play the person (xdotool) and look at the screen (xwininfo,
// xprop, xwd). Every test is skipped where the server cannot start or a tool is missing.
#pragma once

#include <gtest/gtest.h>
#include <sys/types.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/ui/afxwin.h"
#include "platform/ui/presenter_choice.h"

// Runs an X tool on the test display and waits for it to end; its exit code, -1 when it could
// not be started. Standard output goes to output when given.
int RunXTool(const std::vector<std::string>& args, std::string* output = nullptr);
// Starts an X tool on the test display and leaves it running, its output dropped: the process
// id, -1 when it could not be started. XToolEnded reaps it once it has ended.
pid_t StartXTool(const std::vector<std::string>& args);
bool XToolEnded(pid_t pid);

class DisplayTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite();
  static void TearDownTestSuite();
  void SetUp() override;
  void TearDown() override;

  // Handles messages and what the display sends until done() holds; false when it still does
  // not after a generous bound (a fault, never a wait the test relies on).
  static bool PumpUntil(const std::function<bool()>& done);
  // Handles everything there is until nothing more comes, so the screen shows the windows.
  static void Settle();
  // The screen point at the middle of a dialog's control.
  static CPoint CentreOf(HWND dialog, int id);
  // xdotool moves the pointer to point and clicks button (1 left, 3 right).
  static void ClickOnScreen(CPoint point, int button = 1);

  static std::string DisplayName();
};

// An XWD screenshot as 0x00RRGGBB pixels, top row first.
struct Screenshot {
  int width = 0;
  int height = 0;
  std::vector<uint32_t> pixels;
};
bool TakeScreenshot(unsigned long window, Screenshot* shot);
// A PNG file as 0x00RRGGBB pixels.
bool ReadPng(const std::string& path, Screenshot* picture);
