// A virtual X server for the display tests, started on a free display number by the tests
// themselves, and the X tools that play the person (xdotool) and look at the screen (xwininfo,
// xprop, xwd). Every test is skipped where the server cannot start or a tool is missing.
#pragma once

#include <gtest/gtest.h>
#include <sys/types.h>

#include <functional>
#include <optional>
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
  // A person opens the focus window's context menu from the keyboard, Shift+F10 and then the
  // menu key, and closes it with Escape each time; the menu must show with its corner at
  // corner. The step that failed, "" when none.
  static std::string OpenContextMenuByKeys(CPoint corner);

  static std::string DisplayName();
};

// A person's steps while the program's own loops run (modal dialogs, popup menus): each step
// acts once (through xdotool, as a person would) and then waits until its condition holds, up to
// a generous deadline; then the next step acts. The steps run from the presenter's idle hook, so
// they go on inside whatever loop waits for input, and the conditions are checked after that loop
// has handled and painted what came. A step whose condition never holds fails the test, and the
// steps then close each dialog that comes up with IDCANCEL, so the test ends.
class PersonSteps {
 public:
  PersonSteps();
  ~PersonSteps();
  PersonSteps(const PersonSteps&) = delete;
  PersonSteps& operator=(const PersonSteps&) = delete;

  PersonSteps& Then(std::string name, std::function<void()> act, std::function<bool()> until);
  // True once every step's condition held.
  bool Finished() const { return m_next == m_steps.size(); }
  // The step whose condition did not hold in time; empty while none failed.
  const std::string& Failed() const { return m_failed; }

 private:
  struct Step {
    std::string name;
    std::function<void()> act;
    std::function<bool()> until;
    bool acted = false;
    DWORD started = 0;
  };
  bool Idle();

  std::vector<Step> m_steps;
  size_t m_next = 0;
  std::string m_failed;
};

// The steps of DisplayTest::OpenContextMenuByKeys, for steps that run in a program's own loop;
// corner is asked for when the first of them acts.
void AddContextMenuByKeys(PersonSteps& steps, std::function<CPoint()> corner);

// Remembers each modal dialog, message boxes among them, in the order they show, while it
// lives; the modal hook there was comes back after it.
class ShownDialogs {
 public:
  ShownDialogs();
  ~ShownDialogs();
  ShownDialogs(const ShownDialogs&) = delete;
  ShownDialogs& operator=(const ShownDialogs&) = delete;

  HWND operator[](size_t index) const { return m_shown[index]; }
  size_t size() const { return m_shown.size(); }
  void Clear() { m_shown.clear(); }
  // The dialog shown index-th (from 0) is the last so far, on the screen with the X focus.
  bool UpAndFocused(size_t index) const;

 private:
  std::vector<HWND> m_shown;
  ModalHook m_previous;
};

// A display test that counts the modal dialogs shown from the clean desktop it starts with.
class ModalDisplayTest : public DisplayTest {
 protected:
  void SetUp() override {
    DisplayTest::SetUp();
    m_shown.emplace();
  }
  void TearDown() override {
    m_shown.reset();
    DisplayTest::TearDown();
  }
  bool UpAndFocused(size_t index) const { return m_shown->UpAndFocused(index); }
  // The dialog shown index-th, from 0.
  HWND Shown(size_t index) const { return (*m_shown)[index]; }

  std::optional<ShownDialogs> m_shown;
};

// xdotool's arguments to move the pointer to a screen point and click there.
std::vector<std::string> ClickArgs(CPoint point, int button = 1);

// An XWD screenshot as 0x00RRGGBB pixels, top row first.
struct Screenshot {
  int width = 0;
  int height = 0;
  std::vector<uint32_t> pixels;
  // The pixel at x, y; 0xFFFFFFFF outside the picture.
  uint32_t At(int x, int y) const {
    return x < 0 || y < 0 || x >= width || y >= height
               ? 0xFFFFFFFFu
               : pixels[static_cast<size_t>(y) * static_cast<size_t>(width) +
                        static_cast<size_t>(x)];
  }
};
bool TakeScreenshot(unsigned long window, Screenshot* shot);
// The screenshot of a top-level window's X window (false when it has none or xwd fails).
bool TakeScreenshotOf(HWND hwnd, Screenshot* shot);
// A window's own vertical bar on the screen: the strip right of its client area.
CRect VerticalBarOnScreen(HWND hwnd);

// Where a vertical bar's thumb is on the screen: the rows of the bar's middle column, between
// the arrows, that do not show the track's colour.
struct ThumbOnScreen {
  bool trackShown = false;  // any pixel of the track's colour: a bar is drawn there at all
  int first = -1;           // the thumb's rows, from the track's start
  int last = -1;
  int track = 0;  // the track's length
};
// The thumb of the bar at bar (screen) in a screenshot of the window whose corner is at
// windowOrigin (screen).
ThumbOnScreen FindThumb(const Screenshot& shot, CPoint windowOrigin, const CRect& bar);
// The thumb of a window's own vertical bar, in a screenshot of its top-level window; false
// when the screenshot cannot be taken.
bool LookAtVerticalBar(HWND hwnd, ThumbOnScreen* thumb);

// Whether a top-level window's X window is mapped and shown (xwininfo says IsViewable).
bool IsOnScreen(HWND hwnd);
// The X window that has the keyboard focus (xdotool getwindowfocus), 0 when none is known.
unsigned long XFocusWindow();
// Pixels in which what the screen shows of a top-level window differs from its own picture: 0
// when nothing covers it, -1 when it cannot be looked at.
int CoveredPixels(HWND hwnd);
// The popup menu window whose upper-left corner lies at corner, NULL when none shows there.
HWND PopupMenuAt(CPoint corner);
// A PNG file as 0x00RRGGBB pixels.
bool ReadPng(const std::string& path, Screenshot* picture);
