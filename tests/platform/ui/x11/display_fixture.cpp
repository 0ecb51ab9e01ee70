/*
 * Starts an Xvfb server once per test suite, keeping it in one shared Server record, and runs X
 * tools as child processes with DISPLAY pointed at it. DisplayTest skips each test when the server
 * or a tool failed to start. It arms an alarm that ends a hung program, resets the desktop and
 * switches the presenter to X11; TearDown undoes each step. PersonSteps runs scripted acts from
 * the presenter's idle hook. Each act is followed by its polled condition, under the same deadline
 * PumpUntil uses. The screen is inspected through xwd (parsed here into 0x00RRGGBB pixels),
 * xwininfo and xdotool, and a window's own PNG is read with cairo for pixel comparison.
 */
#include "display_fixture.h"

#include <cairo.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>

#include "platform/base/codepage.h"
#include "platform/ui/test_api.h"

// The process environment, passed to Xvfb as it is and copied, with DISPLAY replaced, for the
// tools.
extern char** environ;

namespace {

// Bounds for faults only: a healthy run never comes near them.
constexpr int kServerStartMs = 30000;
// The bound for PumpUntil and for each PersonSteps step's condition.
constexpr DWORD kConditionMs = 20000;
// The alarm armed for each test; EndHungTest runs when it expires.
constexpr unsigned kTestSeconds = 120;

// pid -1 means no server runs. display is ":" plus the chosen number. A nonempty problem makes
// every test skip with that text.
struct Server {
  pid_t pid = -1;
  std::string display;
  std::string problem;
};

// A function-local static, so all fixtures in the program share one server record.
Server& TheServer() {
  static Server server;
  return server;
}

// An argv-style array ending in a null pointer. The pointers point into strings, which must
// outlive the array and stay unchanged.
std::vector<char*> Pointers(std::vector<std::string>& strings) {
  std::vector<char*> pointers;
  for (std::string& s : strings) pointers.push_back(s.data());
  pointers.push_back(nullptr);
  return pointers;
}

// The environment with DISPLAY naming the test server.
std::vector<std::string> ToolEnvironment() {
  std::vector<std::string> env;
  for (char** e = environ; *e != nullptr; ++e)
    if (std::strncmp(*e, "DISPLAY=", 8) != 0) env.emplace_back(*e);
  env.push_back("DISPLAY=" + TheServer().display);
  return env;
}

// Fills in TheServer(): on success pid and display; on any failure, a problem and pid -1.
void StartServer() {
  Server& server = TheServer();
  int fds[2];
  if (pipe(fds) != 0) {
    server.problem = "no pipe";
    return;
  }
  // Xvfb writes the display number it chose to the descriptor it is given.
  std::vector<std::string> args = {"Xvfb", "-displayfd", std::to_string(fds[1]), "-screen", "0",
                                   "1024x768x24", "-nolisten", "tcp", "-noreset"};
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  // The child keeps only the write end, which Xvfb is told about; its stdout and stderr go to
  // /dev/null.
  posix_spawn_file_actions_addclose(&actions, fds[0]);
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
  std::vector<char*> argv = Pointers(args);
  const int spawned = posix_spawnp(&server.pid, "Xvfb", &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  // The parent drops its write end, so read sees end of file once Xvfb has closed or lost its own
  // copy.
  close(fds[1]);
  if (spawned != 0) {
    server.pid = -1;
    close(fds[0]);
    server.problem = "Xvfb cannot be started";
    return;
  }
  std::string number;
  for (;;) {
    pollfd poller{fds[0], POLLIN, 0};
    // The timeout applies per byte, so a server that stalls partway still ends the loop.
    if (poll(&poller, 1, kServerStartMs) <= 0) break;
    char c = 0;
    if (read(fds[0], &c, 1) != 1 || c == '\n') break;
    number += c;
  }
  close(fds[0]);
  if (number.empty()) {
    // No number came: the server is stopped and reaped so no stray process remains.
    kill(server.pid, SIGTERM);
    waitpid(server.pid, nullptr, 0);
    server.pid = -1;
    server.problem = "Xvfb did not start";
    return;
  }
  // Xvfb writing "99\n" gives ":99". This must be set before the tool checks below, since
  // ToolEnvironment reads it.
  server.display = ":" + number;
  // The German layout, so umlauts have keys of their own as on the system's keyboards.
  if (RunXTool({"setxkbmap", "de"}) != 0) server.problem = "setxkbmap failed";
  if (RunXTool({"xdotool", "version"}) != 0) server.problem = "xdotool is missing";
  // Only whether xwd could be started counts; its exit code for -help is not checked.
  if (RunXTool({"xwd", "-help"}) < 0) server.problem = "xwd is missing";
  if (RunXTool({"xwininfo", "-root"}) != 0) server.problem = "xwininfo is missing";
}

// A display test that hangs is a fault: the program ends, and takes its server with it.
void EndHungTest(int) {
  if (TheServer().pid > 0) kill(TheServer().pid, SIGTERM);
  static const char message[] = "A display test hung and was ended\n";
  (void)!write(2, message, sizeof(message) - 1);
  _exit(2);
}

// Starts an X tool with the test display's environment; its process id, -1 when it could not
// be started.
pid_t SpawnTool(const std::vector<std::string>& args, const posix_spawn_file_actions_t* actions) {
  std::vector<std::string> strings = args;
  std::vector<char*> argv = Pointers(strings);
  std::vector<std::string> envStrings = ToolEnvironment();
  std::vector<char*> env = Pointers(envStrings);
  pid_t pid = -1;
  const int spawned =
      posix_spawnp(&pid, args[0].c_str(), actions, nullptr, argv.data(), env.data());
  return spawned == 0 ? pid : -1;
}

}  // namespace

// Stdout is read to end of file before waitpid, so a tool that writes much never blocks on a full
// pipe. A tool ended by a signal also gives -1.
int RunXTool(const std::vector<std::string>& args, std::string* output) {
  int fds[2];
  if (pipe(fds) != 0) return -1;
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, fds[1], 1);
  posix_spawn_file_actions_addclose(&actions, fds[0]);
  posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
  const pid_t pid = SpawnTool(args, &actions);
  posix_spawn_file_actions_destroy(&actions);
  // Without this close the parent would hold a write end open, and the read loop would never see
  // end of file.
  close(fds[1]);
  std::string text;
  if (pid > 0) {
    char buffer[4096];
    ssize_t got = 0;
    while ((got = read(fds[0], buffer, sizeof(buffer))) > 0) text.append(buffer, static_cast<size_t>(got));
  }
  close(fds[0]);
  // On a failed start the output is left untouched.
  if (pid <= 0) return -1;
  int status = 0;
  waitpid(pid, &status, 0);
  if (output != nullptr) *output = text;
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

pid_t StartXTool(const std::vector<std::string>& args) {
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
  const pid_t pid = SpawnTool(args, &actions);
  posix_spawn_file_actions_destroy(&actions);
  return pid;
}

// waitpid with WNOHANG returns 0 while the tool runs. Either its pid, once reaped, or -1, when it
// can no longer be waited for, counts as ended.
bool XToolEnded(pid_t pid) {
  return pid <= 0 || waitpid(pid, nullptr, WNOHANG) != 0;
}

void DisplayTest::SetUpTestSuite() {
  // TearDownTestSuite resets the record, so each suite starts a fresh server or retries a failed
  // start.
  if (TheServer().pid < 0 && TheServer().problem.empty()) StartServer();
}

void DisplayTest::TearDownTestSuite() {
  Server& server = TheServer();
  if (server.pid > 0) {
    kill(server.pid, SIGTERM);
    waitpid(server.pid, nullptr, 0);
  }
  // Clearing problem lets the next suite try again.
  server = Server();
}

std::string DisplayTest::DisplayName() {
  return TheServer().display;
}

void DisplayTest::SetUp() {
  if (TheServer().pid < 0 || !TheServer().problem.empty())
    GTEST_SKIP() << "no display for the test: " << TheServer().problem;
  // The handler is installed before the alarm is armed; otherwise SIGALRM's default action would
  // end the program without stopping the server.
  signal(SIGALRM, &EndHungTest);
  alarm(kTestSeconds);
  vex::ui::test::ResetDesktop();
  ASSERT_TRUE(vex::ui::UseX11Presenter(TheServer().display.c_str()));
}

// Steps run in reverse of SetUp, and the alarm is cleared last, so a teardown that hangs is caught
// too.
void DisplayTest::TearDown() {
  vex::ui::SetPresenterIdleHook(nullptr);
  vex::ui::test::ResetDesktop();
  vex::ui::UseHeadlessPresenter();
  alarm(0);
}

// Each pass handles waiting messages, checks done(), then waits for display input no longer than
// the time left. Unsigned subtraction keeps spent right across a GetTickCount wrap.
bool DisplayTest::PumpUntil(const std::function<bool()>& done) {
  const DWORD start = GetTickCount();
  for (;;) {
    PumpWaitingMessages();
    if (done()) return true;
    const DWORD spent = GetTickCount() - start;
    if (spent >= kConditionMs) return false;
    vex::ui::WaitForPresenterInput(kConditionMs - spent);
  }
}

void DisplayTest::Settle() {
  // Repeats while WaitForPresenterInput(0) reports true.
  do {
    PumpWaitingMessages();
  } while (vex::ui::WaitForPresenterInput(0));
}

CPoint DisplayTest::CentreOf(HWND dialog, int id) {
  CRect rect;
  GetWindowRect(GetDlgItem(dialog, id), &rect);
  return rect.CenterPoint();
}

// ASSERT_EQ in a void helper returns from the helper only; the calling test goes on, though it is
// marked failed.
void DisplayTest::ClickOnScreen(CPoint point, int button) {
  ASSERT_EQ(RunXTool({"xdotool", "mousemove", std::to_string(point.x), std::to_string(point.y),
                      "click", std::to_string(button)}),
            0);
}

PersonSteps::PersonSteps() {
  // The hook captures this, so the steps must outlive every loop that runs while they are set; the
  // destructor clears the hook.
  vex::ui::SetPresenterIdleHook([this] { return Idle(); });
}

PersonSteps::~PersonSteps() {
  vex::ui::SetPresenterIdleHook(nullptr);
}

// Steps are only appended; returning *this lets the calls chain.
PersonSteps& PersonSteps::Then(std::string name, std::function<void()> act,
                               std::function<bool()> until) {
  m_steps.push_back(Step{std::move(name), std::move(act), std::move(until)});
  return *this;
}

// Each call does one thing: act, advance, fail, close dialogs, or wait at most 100 ms. It returns
// false only when the steps are finished or, after a failure, no window is active.
bool PersonSteps::Idle() {
  if (!m_failed.empty()) {
    // Whatever dialog is up goes, so the program's loops end and the test with them; the
    // active window need not be the dialog whose loop runs.
    const HWND active = GetActiveWindow();
    if (active == nullptr) return false;
    // Walks every top-level sibling of the active window from the first in z-order and ends each
    // with IDCANCEL.
    for (HWND top = GetWindow(active, GW_HWNDFIRST); top != nullptr; top = GetWindow(top, GW_HWNDNEXT))
      EndDialog(top, IDCANCEL);
    return true;
  }
  if (Finished()) return false;
  // Finished() was false, so m_next is a valid index.
  Step& step = m_steps[m_next];
  if (!step.acted) {
    step.acted = true;
    step.started = GetTickCount();
    step.act();
    return true;
  }
  if (step.until()) {
    ++m_next;
    return true;
  }
  const DWORD spent = GetTickCount() - step.started;
  if (spent >= kConditionMs) {
    m_failed = step.name;
    ADD_FAILURE() << "the step \"" << step.name << "\" did not come true";
    return true;
  }
  // Nothing to look at yet: wait for what the display sends, then let the loop handle it. The
  // wait is short, so the loop's timers fall due in time too.
  constexpr DWORD kSliceMs = 100;
  // With 19950 ms spent, the wait is 50 ms; otherwise it is 100 ms.
  vex::ui::WaitForPresenterInput(std::min(kConditionMs - spent, kSliceMs));
  return true;
}

ShownDialogs::ShownDialogs() {
  // SetModalHook's return is the hook that was set before; the destructor puts it back.
  m_previous = SetModalHook([this](CDialog& dialog) { m_shown.push_back(dialog.m_hWnd); });
}

ShownDialogs::~ShownDialogs() {
  SetModalHook(m_previous);
}

bool ShownDialogs::UpAndFocused(size_t index) const {
  // The size check means index 0 holds only while exactly one dialog has shown.
  return m_shown.size() == index + 1 && IsWindow(m_shown[index]) && IsOnScreen(m_shown[index]) &&
         XFocusWindow() == vex::ui::X11WindowOf(m_shown[index]);
}

std::vector<std::string> ClickArgs(CPoint point, int button) {
  return {"xdotool", "mousemove",           std::to_string(point.x), std::to_string(point.y),
          "click",   std::to_string(button)};
}

bool TakeScreenshotOf(HWND hwnd, Screenshot* shot) {
  const unsigned long window = vex::ui::X11WindowOf(hwnd);
  return window != 0 && TakeScreenshot(window, shot);
}

// The bar is SM_CXVSCROLL wide and as tall as the client area, just right of it. A client area (0,
// 0, 200, 100) at screen (50, 60) gives (250, 60, 266, 160).
CRect VerticalBarOnScreen(HWND hwnd) {
  CRect client;
  GetClientRect(hwnd, &client);
  ClientToScreen(hwnd, &client.TopLeft());
  ClientToScreen(hwnd, &client.BottomRight());
  return CRect(client.right, client.top, client.right + GetSystemMetrics(SM_CXVSCROLL),
               client.bottom);
}

// Arrows are taken as squares of the bar's width. A bar 16 wide and 100 high gives a track of 68
// rows, starting 16 rows below the bar's top.
ThumbOnScreen FindThumb(const Screenshot& shot, CPoint windowOrigin, const CRect& bar) {
  ThumbOnScreen thumb;
  const int arrow = bar.Width();
  const int x = bar.CenterPoint().x - windowOrigin.x;
  const int top = bar.top + arrow - windowOrigin.y;
  thumb.track = bar.Height() - 2 * arrow;
  const COLORREF c = GetSysColor(COLOR_SCROLLBAR);
  // COLORREF keeps red in its low byte; this reorders it to the screenshot's 0x00RRGGBB.
  const uint32_t trackColour =
      static_cast<uint32_t>(GetRValue(c)) << 16 | GetGValue(c) << 8 | GetBValue(c);
  for (int i = 0; i < thumb.track; ++i) {
    // At returns 0xFFFFFFFF outside the picture, which never equals a colour of at most 0xFFFFFF,
    // so such rows count as thumb.
    if (shot.At(x, top + i) == trackColour) {
      thumb.trackShown = true;
      continue;
    }
    // first and last span every non-track row, including any between separate runs.
    if (thumb.first < 0) thumb.first = i;
    thumb.last = i;
  }
  return thumb;
}

bool LookAtVerticalBar(HWND hwnd, ThumbOnScreen* thumb) {
  HWND top = hwnd;
  // Climbs while the window has a parent and the child style, so the screenshot is of the
  // top-level window that shows the bar.
  while (GetParent(top) != nullptr && (GetWindowLong(top, GWL_STYLE) & WS_CHILD) != 0)
    top = GetParent(top);
  Screenshot picture;
  if (!TakeScreenshotOf(top, &picture)) return false;
  CRect window;
  GetWindowRect(top, &window);
  *thumb = FindThumb(picture, window.TopLeft(), VerticalBarOnScreen(hwnd));
  return true;
}

HWND PopupMenuAt(CPoint corner) {
  // Probes 4 pixels inside the corner, then requires the standard popup menu class "#32768" and an
  // exact corner match.
  const HWND hwnd = WindowFromPoint(CPoint(corner.x + 4, corner.y + 4));
  char name[16] = {};
  CRect rect;
  if (hwnd == nullptr || GetClassName(hwnd, name, sizeof(name)) == 0 ||
      CString(name) != "#32768" || !GetWindowRect(hwnd, &rect))
    return nullptr;
  return rect.TopLeft() == corner ? hwnd : nullptr;
}

void AddContextMenuByKeys(PersonSteps& steps, std::function<CPoint()> corner) {
  auto key = [](const char* name) { RunXTool({"xdotool", "key", name}); };
  // Shared, so the corner read in the first act is seen by every later condition's copy of the
  // lambda.
  auto at = std::make_shared<CPoint>(-1, -1);
  steps
      .Then(
          "Shift+F10 opens the menu",
          [=] {
            *at = corner();
            // The key's exit code is not checked; the conditions show whether it worked.
            key("shift+F10");
          },
          [=] { return PopupMenuAt(*at) != nullptr; })
      .Then(
          "Escape closes it", [=] { key("Escape"); }, [=] { return PopupMenuAt(*at) == nullptr; })
      .Then(
          "the menu key opens the menu", [=] { key("Menu"); },
          [=] { return PopupMenuAt(*at) != nullptr; })
      .Then(
          "Escape closes it again", [=] { key("Escape"); },
          [=] { return PopupMenuAt(*at) == nullptr; });
}

std::string DisplayTest::OpenContextMenuByKeys(CPoint corner) {
  PersonSteps steps;
  AddContextMenuByKeys(steps, [corner] { return corner; });
  // The steps' own deadlines bound the wait.
  while (!steps.Finished() && steps.Failed().empty())
    PumpUntil([&] { return steps.Finished() || !steps.Failed().empty(); });
  return steps.Failed();
}

bool IsOnScreen(HWND hwnd) {
  const unsigned long xid = vex::ui::X11WindowOf(hwnd);
  std::string info;
  return xid != 0 && RunXTool({"xwininfo", "-id", std::to_string(xid)}, &info) == 0 &&
         info.find("IsViewable") != std::string::npos;
}

unsigned long XFocusWindow() {
  std::string focus;
  if (RunXTool({"xdotool", "getwindowfocus"}, &focus) != 0) return 0;
  // strtoul gives 0 when the output holds no number.
  return std::strtoul(focus.c_str(), nullptr, 10);
}

int CoveredPixels(HWND hwnd) {
  char folder[] = "/tmp/covered-XXXXXX";
  // A fresh directory gives the PNG a path no other run shares; both are removed before returning.
  if (mkdtemp(folder) == nullptr) return -1;
  const std::string png = std::string(folder) + "/window.png";
  Screenshot shot;
  Screenshot picture;
  const bool looked = TakeScreenshotOf(hwnd, &shot) &&
                      vex::ui::test::SaveWindowAsPng(hwnd, PathFromLinux(png)) &&
                      ReadPng(png, &picture) && shot.pixels.size() == picture.pixels.size();
  std::remove(png.c_str());
  rmdir(folder);
  if (!looked) return -1;
  int differing = 0;
  // A differing pixel adds 1.
  for (size_t i = 0; i < shot.pixels.size(); ++i) differing += shot.pixels[i] != picture.pixels[i];
  return differing;
}

namespace {

// Reads four bytes without bounds checks; callers ensure offset + 4 fits in data.
uint32_t BigEndian(const std::string& data, size_t offset) {
  const auto* p = reinterpret_cast<const unsigned char*>(data.data() + offset);
  return (uint32_t{p[0]} << 24) | (uint32_t{p[1]} << 16) | (uint32_t{p[2]} << 8) | p[3];
}

}  // namespace

bool TakeScreenshot(unsigned long window, Screenshot* shot) {
  std::string data;
  if (RunXTool({"xwd", "-silent", "-id", std::to_string(window)}, &data) != 0) return false;
  // The fields read below end at offset 80, so 100 bytes cover every one.
  if (data.size() < 100) return false;
  // The XWD header: 25 big-endian 32-bit fields, the window name, the colour map, the pixels.
  const uint32_t headerSize = BigEndian(data, 0);
  const uint32_t format = BigEndian(data, 8);
  const uint32_t width = BigEndian(data, 16);
  const uint32_t height = BigEndian(data, 20);
  const uint32_t byteOrder = BigEndian(data, 28);
  const uint32_t bitsPerPixel = BigEndian(data, 44);
  const uint32_t bytesPerLine = BigEndian(data, 48);
  const uint32_t redMask = BigEndian(data, 56);
  const uint32_t greenMask = BigEndian(data, 60);
  const uint32_t blueMask = BigEndian(data, 64);
  const uint32_t colours = BigEndian(data, 76);
  // Only 32-bit pixels with red, green and blue in the low three bytes are accepted, so each pixel
  // is 4 bytes.
  if (format != 2 || bitsPerPixel != 32 || redMask != 0xFF0000 || greenMask != 0xFF00 ||
      blueMask != 0xFF)
    return false;
  // Each colour map entry takes 12 bytes: a header of 108 with 256 entries puts the pixels at
  // 3180.
  const size_t start = headerSize + size_t{colours} * 12;
  // Rows are bytesPerLine apart, which may exceed width * 4.
  if (data.size() < start + size_t{bytesPerLine} * height) return false;
  shot->width = static_cast<int>(width);
  shot->height = static_cast<int>(height);
  shot->pixels.clear();
  for (uint32_t y = 0; y < height; ++y)
    for (uint32_t x = 0; x < width; ++x) {
      const auto* p = reinterpret_cast<const unsigned char*>(data.data() + start + y * bytesPerLine + x * 4);
      // byteOrder 0 stores the least significant byte first.
      const uint32_t value = byteOrder == 0
                                 ? (uint32_t{p[3]} << 24 | uint32_t{p[2]} << 16 | uint32_t{p[1]} << 8 | p[0])
                                 : (uint32_t{p[0]} << 24 | uint32_t{p[1]} << 16 | uint32_t{p[2]} << 8 | p[3]);
      shot->pixels.push_back(value & 0xFFFFFF);
    }
  return true;
}

bool ReadPng(const std::string& path, Screenshot* picture) {
  cairo_surface_t* surface = cairo_image_surface_create_from_png(path.c_str());
  if (cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS) {
    cairo_surface_destroy(surface);
    return false;
  }
  // Cairo requires a flush before its pixel data is read directly.
  cairo_surface_flush(surface);
  picture->width = cairo_image_surface_get_width(surface);
  picture->height = cairo_image_surface_get_height(surface);
  const int stride = cairo_image_surface_get_stride(surface);
  const unsigned char* data = cairo_image_surface_get_data(surface);
  picture->pixels.clear();
  for (int y = 0; y < picture->height; ++y)
    for (int x = 0; x < picture->width; ++x) {
      uint32_t value = 0;
      // Cairo image pixels are native-endian 32-bit words with alpha in the top byte, which the
      // mask drops.
      std::memcpy(&value, data + y * stride + x * 4, 4);
      picture->pixels.push_back(value & 0xFFFFFF);
    }
  cairo_surface_destroy(surface);
  return true;
}
