// The interactive presenter under a virtual X server: windows as X windows, a person's clicks
// and typing through xdotool, screenshots against the headless picture, popup menus and modal
// dialogs.
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <regex>

#include "display_fixture.h"
#include "example/example_dialog.h"
#include "platform/base/codepage.h"
#include "platform/ui/test_api.h"
#include "tests/support/temp_env.h"

namespace {

using vex::ui::X11WindowOf;

// The popup menu window shown at a point, if any.
HWND MenuAt(CPoint point) {
  const HWND hwnd = WindowFromPoint(CPoint(point.x + 4, point.y + 4));
  char name[16] = {};
  if (hwnd == nullptr || GetClassName(hwnd, name, sizeof(name)) == 0) return nullptr;
  return CString(name) == "#32768" ? hwnd : nullptr;
}

int Field(const std::string& text, const std::string& name) {
  std::smatch match;
  const std::regex pattern(name + ":\\s+(-?[0-9]+)");
  return std::regex_search(text, match, pattern) ? std::stoi(match[1]) : -99999;
}

class PresenterX11Test : public DisplayTest {
 protected:
  // The example dialog, shown without a loop of its own and on the screen.
  void ShowExample() {
    ASSERT_TRUE(m_dialog.CreateModeless());
    m_dialog.ShowWindow(SW_SHOW);
    ASSERT_TRUE(PumpUntil([&] { return X11WindowOf(m_dialog.m_hWnd) != 0; }));
    Settle();
  }

  ExampleDialog m_dialog;
};

TEST_F(PresenterX11Test, DialogShowsAsAnXWindowOfItsPlaceSizeAndCaption) {
  ShowExample();
  const unsigned long xid = X11WindowOf(m_dialog.m_hWnd);
  CRect rect;
  m_dialog.GetWindowRect(&rect);
  std::string info;
  ASSERT_EQ(RunXTool({"xwininfo", "-id", std::to_string(xid)}, &info), 0);
  EXPECT_EQ(Field(info, "Absolute upper-left X"), rect.left);
  EXPECT_EQ(Field(info, "Absolute upper-left Y"), rect.top);
  EXPECT_EQ(Field(info, "Width"), rect.Width());
  EXPECT_EQ(Field(info, "Height"), rect.Height());
  EXPECT_NE(info.find("IsViewable"), std::string::npos) << info;

  // A new caption reaches the title, Windows-1252 text as UTF-8.
  m_dialog.SetWindowText("Träger");
  Settle();
  std::string title;
  ASSERT_EQ(RunXTool({"xprop", "-id", std::to_string(xid), "_NET_WM_NAME"}, &title), 0);
  EXPECT_NE(title.find("\"" + Cp1252ToUtf8("Träger") + "\""), std::string::npos) << title;

  // Moving and hiding the window move and hide the X window.
  m_dialog.MoveWindow(40, 50, rect.Width() + 20, rect.Height());
  Settle();
  ASSERT_EQ(RunXTool({"xwininfo", "-id", std::to_string(xid)}, &info), 0);
  EXPECT_EQ(Field(info, "Absolute upper-left X"), 40);
  EXPECT_EQ(Field(info, "Absolute upper-left Y"), 50);
  EXPECT_EQ(Field(info, "Width"), rect.Width() + 20);
  m_dialog.ShowWindow(SW_HIDE);
  Settle();
  ASSERT_EQ(RunXTool({"xwininfo", "-id", std::to_string(xid)}, &info), 0);
  EXPECT_NE(info.find("IsUnMapped"), std::string::npos) << info;
}

TEST_F(PresenterX11Test, ClicksAndTypingReachTheControls) {
  ShowExample();
  ClickOnScreen(CentreOf(m_dialog.m_hWnd, ExampleDialog::kCount));
  EXPECT_TRUE(PumpUntil([&] { return m_dialog.m_clicks == 1; }));

  ClickOnScreen(CentreOf(m_dialog.m_hWnd, ExampleDialog::kText));
  ASSERT_TRUE(PumpUntil([&] { return ::GetFocus() == m_dialog.GetDlgItem(ExampleDialog::kText)->m_hWnd; }));
  // Umlauts typed on the German layout arrive as their Windows-1252 characters; a key pressed
  // again without Shift before the first press was handled types its own letter.
  ASSERT_EQ(RunXTool({"xdotool", "type", Cp1252ToUtf8("Größe Gg 2,5")}), 0);
  EXPECT_TRUE(PumpUntil([&] { return m_dialog.m_text == "Größe Gg 2,5"; }))
      << m_dialog.m_text.GetString();

  // Shift with the arrows selects, as in any edit; Delete removes without typing.
  ASSERT_EQ(RunXTool({"xdotool", "key", "shift+Left", "shift+Left", "shift+Left", "Delete"}), 0);
  EXPECT_TRUE(PumpUntil([&] { return m_dialog.m_text == "Größe Gg "; }))
      << m_dialog.m_text.GetString();
}

TEST_F(PresenterX11Test, ScreenshotEqualsTheHeadlessPicture) {
  TempEnvironment folder;
  ShowExample();
  Screenshot shot;
  ASSERT_TRUE(TakeScreenshot(X11WindowOf(m_dialog.m_hWnd), &shot));
  const std::string png = folder.root() + "/dialog.png";
  ASSERT_TRUE(vex::ui::test::SaveWindowAsPng(m_dialog.m_hWnd, PathFromLinux(png)));
  Screenshot picture;
  ASSERT_TRUE(ReadPng(png, &picture));
  ASSERT_EQ(shot.width, picture.width);
  ASSERT_EQ(shot.height, picture.height);
  int differing = 0;
  for (size_t i = 0; i < shot.pixels.size(); ++i)
    if (shot.pixels[i] != picture.pixels[i]) ++differing;
  EXPECT_EQ(differing, 0);
}

TEST_F(PresenterX11Test, PopupMenuClosesOnEscapeAndOnAClickOutsideAndSendsNothing) {
  ShowExample();
  const CPoint inList = CentreOf(m_dialog.m_hWnd, ExampleDialog::kList);
  CRect dialogRect;
  m_dialog.GetWindowRect(&dialogRect);
  struct Case {
    const char* name;
    std::vector<std::string> dismiss;
  };
  const Case cases[] = {
      {"Escape", {"xdotool", "key", "Escape"}},
      {"click outside",
       {"xdotool", "mousemove", std::to_string(dialogRect.right + 100),
        std::to_string(dialogRect.bottom + 100), "click", "1"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const int shownBefore = m_dialog.m_menusShown;
    bool dismissed = false;
    bool menuOnScreen = false;
    // Runs while the menu's own loop waits for the person.
    vex::ui::SetPresenterIdleHook([&] {
      if (dismissed) return false;
      const HWND menu = MenuAt(inList);
      if (menu == nullptr || X11WindowOf(menu) == 0) return false;
      std::string info;
      RunXTool({"xwininfo", "-id", std::to_string(X11WindowOf(menu))}, &info);
      menuOnScreen = info.find("IsViewable") != std::string::npos;
      dismissed = true;
      RunXTool(c.dismiss);
      return true;
    });
    ClickOnScreen(inList, 3);
    EXPECT_TRUE(PumpUntil([&] { return dismissed && MenuAt(inList) == nullptr; }));
    vex::ui::SetPresenterIdleHook(nullptr);
    EXPECT_TRUE(menuOnScreen);
    EXPECT_EQ(m_dialog.m_menusShown, shownBefore + 1);
    Settle();
    EXPECT_TRUE(m_dialog.m_commands.empty());
  }

  // And a click on an item chooses it.
  bool chose = false;
  vex::ui::SetPresenterIdleHook([&] {
    const HWND menu = MenuAt(inList);
    if (chose || menu == nullptr || X11WindowOf(menu) == 0) return false;
    chose = true;
    CRect rect;
    ::GetWindowRect(menu, &rect);
    // The first item lies a few pixels below the menu's top edge.
    RunXTool({"xdotool", "mousemove", std::to_string(rect.left + 20), std::to_string(rect.top + 8),
              "click", "1"});
    return true;
  });
  ClickOnScreen(inList, 3);
  EXPECT_TRUE(PumpUntil([&] { return !m_dialog.m_commands.empty(); }));
  EXPECT_EQ(m_dialog.m_commands, std::vector<UINT>({ExampleDialog::kMenuZoom}));
}

TEST_F(PresenterX11Test, PopupMenuFollowsTheArrowsAndEnterAndLeavesNoKeyHeld) {
  ShowExample();
  const CPoint inList = CentreOf(m_dialog.m_hWnd, ExampleDialog::kList);
  struct Case {
    const char* name;
    std::vector<std::string> keys;  // typed while the menu runs
    std::vector<UINT> commands;
  };
  // The menu holds "Zoom" and "Einpassen", in this order; the arrows wrap around.
  const Case cases[] = {
      {"Down Enter", {"Down", "Return"}, {ExampleDialog::kMenuZoom}},
      {"Down Down Enter", {"Down", "Down", "Return"}, {ExampleDialog::kMenuFit}},
      {"Up Enter", {"Up", "Return"}, {ExampleDialog::kMenuFit}},
      {"Down Down Down Enter", {"Down", "Down", "Down", "Return"}, {ExampleDialog::kMenuZoom}},
      {"End Home Enter", {"End", "Home", "Return"}, {ExampleDialog::kMenuZoom}},
      {"Enter on nothing, then Escape", {"Return", "Escape"}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    m_dialog.m_commands.clear();
    // Shift is pressed before the menu shows and let go while it runs.
    bool typed = false;
    vex::ui::SetPresenterIdleHook([&] {
      if (typed || MenuAt(inList) == nullptr || X11WindowOf(MenuAt(inList)) == 0) return false;
      typed = true;
      std::vector<std::string> args = {"xdotool", "keyup", "shift", "key"};
      args.insert(args.end(), c.keys.begin(), c.keys.end());
      RunXTool(args);
      return true;
    });
    RunXTool({"xdotool", "keydown", "shift"});
    ClickOnScreen(inList, 3);
    EXPECT_TRUE(PumpUntil([&] { return typed && MenuAt(inList) == nullptr; }));
    vex::ui::SetPresenterIdleHook(nullptr);
    Settle();
    EXPECT_EQ(m_dialog.m_commands, c.commands);
    // The key let go while the menu ran is up afterwards, so what is typed next is plain.
    EXPECT_EQ(GetKeyState(VK_SHIFT) & 0x8000, 0);
  }
}

TEST_F(PresenterX11Test, WindowResizedFromOutsideShowsItsNewAreaWhileAChildKeepsADc) {
  ShowExample();
  // A child holds a DC for its life, as a rendering context holds its window's.
  CClientDC kept(m_dialog.GetDlgItem(ExampleDialog::kList));
  CRect before;
  m_dialog.GetWindowRect(&before);
  const CSize grown(before.Width() + 120, before.Height() + 90);
  ASSERT_EQ(RunXTool({"xdotool", "windowsize", std::to_string(X11WindowOf(m_dialog.m_hWnd)),
                      std::to_string(grown.cx), std::to_string(grown.cy)}),
            0);
  // A point of the new area, clear of the frame.
  const CPoint fresh(before.Width() + 60, before.Height() + 45);
  const COLORREF face = GetSysColor(COLOR_BTNFACE);
  const uint32_t faceRgb =
      static_cast<uint32_t>(GetRValue(face)) << 16 | GetGValue(face) << 8 | GetBValue(face);
  Screenshot shot;
  EXPECT_TRUE(PumpUntil([&] {
    CRect now;
    m_dialog.GetWindowRect(&now);
    return now.Size() == grown && TakeScreenshotOf(m_dialog.m_hWnd, &shot) &&
           shot.width == grown.cx && shot.At(fresh.x, fresh.y) == faceRgb;
  })) << std::hex
      << shot.At(fresh.x, fresh.y);
  // What the screen shows is the window's picture, every pixel of it.
  Settle();
  TempEnvironment folder;
  const std::string png = folder.root() + "/grown.png";
  ASSERT_TRUE(TakeScreenshotOf(m_dialog.m_hWnd, &shot));
  ASSERT_TRUE(vex::ui::test::SaveWindowAsPng(m_dialog.m_hWnd, PathFromLinux(png)));
  Screenshot picture;
  ASSERT_TRUE(ReadPng(png, &picture));
  ASSERT_EQ(picture.width, grown.cx);
  ASSERT_EQ(picture.height, grown.cy);
  EXPECT_EQ(shot.pixels, picture.pixels);
}

TEST_F(PresenterX11Test, ModalDialogKeepsItsOwnerFromInput) {
  ExampleDialog owner;
  ASSERT_TRUE(owner.CreateModeless());
  owner.SetWindowPos(nullptr, 0, 0, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
  owner.ShowWindow(SW_SHOW);
  ASSERT_TRUE(PumpUntil([&] { return X11WindowOf(owner.m_hWnd) != 0; }));
  const CPoint ownerCount = CentreOf(owner.m_hWnd, ExampleDialog::kCount);

  ExampleDialog modal(&owner);
  enum class Step { Place, Click, Done } step = Step::Place;
  // Runs while the dialog's loop waits for the person: the dialog first moves out of the
  // owner's way, then the owner's button and the dialog's OK are clicked in one go, so the
  // server keeps their order.
  vex::ui::SetPresenterIdleHook([&] {
    if (modal.m_hWnd == nullptr || X11WindowOf(modal.m_hWnd) == 0) return false;
    switch (step) {
      case Step::Place:
        modal.SetWindowPos(nullptr, 450, 100, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
        step = Step::Click;
        return true;
      case Step::Click: {
        const CPoint ok = CentreOf(modal.m_hWnd, IDOK);
        RunXTool({"xdotool", "mousemove", std::to_string(ownerCount.x),
                  std::to_string(ownerCount.y), "click", "1", "mousemove", std::to_string(ok.x),
                  std::to_string(ok.y), "click", "1"});
        step = Step::Done;
        return true;
      }
      case Step::Done:
        return false;
    }
    return false;
  });
  EXPECT_EQ(modal.DoModal(), IDOK);
  vex::ui::SetPresenterIdleHook(nullptr);
  EXPECT_EQ(step, Step::Done);
  EXPECT_EQ(owner.m_clicks, 0);
  // Once the dialog has ended, the owner answers again.
  Settle();
  ClickOnScreen(ownerCount);
  EXPECT_TRUE(PumpUntil([&] { return owner.m_clicks == 1; }));
  owner.DestroyWindow();
}

}  // namespace

// Another program of the display, on a connection of its own: it asks for the clipboard, or
// offers its own text on it.
#include <X11/Xatom.h>
#include <X11/Xlib.h>

#include <thread>

namespace {

class OtherProgram {
 public:
  explicit OtherProgram(const std::string& display) : m_display(XOpenDisplay(display.c_str())) {
    if (m_display == nullptr) return;
    m_window = XCreateSimpleWindow(m_display, DefaultRootWindow(m_display), 0, 0, 1, 1, 0, 0, 0);
    m_clipboard = XInternAtom(m_display, "CLIPBOARD", False);
    m_utf8 = XInternAtom(m_display, "UTF8_STRING", False);
    m_property = XInternAtom(m_display, "OTHER_PASTE", False);
  }
  ~OtherProgram() {
    if (m_display != nullptr) XCloseDisplay(m_display);
  }
  bool Open() const { return m_display != nullptr; }

  void AskForClipboard() {
    XConvertSelection(m_display, m_clipboard, m_utf8, m_property, m_window, CurrentTime);
    XFlush(m_display);
  }
  // The answer to AskForClipboard, once it is there.
  bool Answer(std::string* utf8) {
    XEvent event;
    XPending(m_display);
    if (!XCheckTypedWindowEvent(m_display, m_window, SelectionNotify, &event)) return false;
    Atom type = None;
    int format = 0;
    unsigned long count = 0;
    unsigned long after = 0;
    unsigned char* data = nullptr;
    XGetWindowProperty(m_display, m_window, m_property, 0, 4096, True, AnyPropertyType, &type,
                       &format, &count, &after, &data);
    utf8->assign(reinterpret_cast<const char*>(data), data != nullptr ? count : 0);
    if (data != nullptr) XFree(data);
    return true;
  }

  // Takes the clipboard, then answers one request for it (run on a thread of its own).
  void Offer(const std::string& utf8) {
    XSetSelectionOwner(m_display, m_clipboard, m_window, CurrentTime);
    XSync(m_display, False);
    m_server = std::thread([this, utf8] {
      for (;;) {
        XEvent event;
        XNextEvent(m_display, &event);
        if (event.type != SelectionRequest) continue;
        const XSelectionRequestEvent& request = event.xselectionrequest;
        XChangeProperty(m_display, request.requestor, request.property, m_utf8, 8, PropModeReplace,
                        reinterpret_cast<const unsigned char*>(utf8.data()),
                        static_cast<int>(utf8.size()));
        XSelectionEvent answer{};
        answer.type = SelectionNotify;
        answer.requestor = request.requestor;
        answer.selection = request.selection;
        answer.target = request.target;
        answer.property = request.property;
        answer.time = request.time;
        XSendEvent(m_display, request.requestor, False, NoEventMask,
                   reinterpret_cast<XEvent*>(&answer));
        XFlush(m_display);
        return;
      }
    });
  }
  void WaitForOfferTaken() {
    if (m_server.joinable()) m_server.join();
  }

 private:
  Display* m_display;
  Window m_window = 0;
  Atom m_clipboard = 0;
  Atom m_utf8 = 0;
  Atom m_property = 0;
  std::thread m_server;
};

TEST_F(PresenterX11Test, ClipboardIsSharedWithTheDisplaysOtherProgramsAsUtf8) {
  ShowExample();
  OtherProgram other(DisplayName());
  ASSERT_TRUE(other.Open());
  const HWND edit = m_dialog.GetDlgItem(ExampleDialog::kText)->m_hWnd;
  ClickOnScreen(CentreOf(m_dialog.m_hWnd, ExampleDialog::kText));
  ASSERT_TRUE(PumpUntil([&] { return ::GetFocus() == edit; }));

  // Copied here, pasted there.
  ::SetWindowText(edit, "Stütze");
  ASSERT_EQ(RunXTool({"xdotool", "key", "End", "shift+Home", "ctrl+c"}), 0);
  Settle();
  other.AskForClipboard();
  std::string pasted;
  EXPECT_TRUE(PumpUntil([&] { return other.Answer(&pasted); }));
  EXPECT_EQ(pasted, Cp1252ToUtf8("Stütze"));

  // Copied there, pasted here over the selection.
  other.Offer(Cp1252ToUtf8("Träger 2"));
  ASSERT_EQ(RunXTool({"xdotool", "key", "shift+Home", "ctrl+v"}), 0);
  EXPECT_TRUE(PumpUntil([&] { return m_dialog.m_text == "Träger 2"; })) << m_dialog.m_text.GetString();
  other.WaitForOfferTaken();
}

}  // namespace

namespace {

// Records the left button's presses and releases and the moves, with their client points.
class MouseLogWnd : public CWnd {
 public:
  std::vector<std::string> log;

 protected:
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
    const char* name = message == WM_MOUSEMOVE     ? "move"
                       : message == WM_LBUTTONDOWN ? "down"
                       : message == WM_LBUTTONUP   ? "up"
                                                   : nullptr;
    if (name != nullptr)
      log.push_back(std::string(name) + " " + std::to_string(GET_X_LPARAM(lParam)) + "," +
                    std::to_string(GET_Y_LPARAM(lParam)));
    return CWnd::WindowProc(message, wParam, lParam);
  }
};

// A press, a move and a release that reach the program together (as they do while it is busy
// drawing) keep their order: the drag has its move between press and release.
TEST_F(PresenterX11Test, AQuickDragKeepsItsMoveBetweenPressAndRelease) {
  MouseLogWnd window;
  ASSERT_TRUE(window.CreateEx(0, nullptr, "Ziehen", WS_POPUP | WS_VISIBLE,
                              CRect(100, 100, 400, 300), nullptr, 0));
  ASSERT_TRUE(PumpUntil([&] { return X11WindowOf(window.m_hWnd) != 0; }));
  Settle();
  window.log.clear();
  ASSERT_EQ(RunXTool({"xdotool", "mousemove", "150", "150", "mousedown", "1", "mousemove", "250",
                      "200", "mouseup", "1"}),
            0);
  ASSERT_TRUE(PumpUntil([&] {
    return std::find(window.log.begin(), window.log.end(), "up 150,100") != window.log.end();
  }));
  const auto down = std::find(window.log.begin(), window.log.end(), "down 50,50");
  ASSERT_NE(down, window.log.end());
  EXPECT_EQ(std::vector<std::string>(down, window.log.end()),
            std::vector<std::string>({"down 50,50", "move 150,100", "up 150,100"}));
  window.DestroyWindow();
}

}  // namespace
