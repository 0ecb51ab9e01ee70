// The about box and its support wizard as a person meets them on a virtual X display: the
// wizard's buttons as the screen shows them on each page, the keyboard back in the about box
// once the wizard is gone, and the F1 box over the about box.
#include <gtest/gtest.h>

#include <string>

#include "display_fixture.h"
#include "platform/gdi/surface.h"
#include "platform/shell/file_paths.h"
#include "platform/ui/property_sheet.h"
#include "suite_services/Kamsel.h"
#include "suite_services/about_resource.h"
#include "suite_services/root_folder.h"
#include "tests/support/temp_env.h"

namespace {

using vex::ui::X11WindowOf;

CString CaptionOf(HWND hwnd) {
  char text[256] = {};
  if (hwnd != nullptr) GetWindowText(hwnd, text, sizeof text);
  return text;
}

uint32_t Pixel(int colour) {
  const COLORREF c = GetSysColor(colour);
  return static_cast<uint32_t>(GetRValue(c)) << 16 | GetGValue(c) << 8 | GetBValue(c);
}

bool Dark(uint32_t p) {
  return p != 0xFFFFFFFFu && ((p >> 16 & 0xFF) + (p >> 8 & 0xFF) + (p & 0xFF)) < 3 * 0x80;
}

// Whether the screen shows a push button at the control's place: the dark lower edge of its
// frame, and its caption's ink on the face.
bool ButtonShown(const Screenshot& shot, HWND sheet, int id) {
  CRect sheetRect;
  CRect rect;
  GetWindowRect(sheet, &sheetRect);
  GetWindowRect(GetDlgItem(sheet, id), &rect);
  rect.OffsetRect(-sheetRect.left, -sheetRect.top);
  if (!Dark(shot.At(rect.CenterPoint().x, rect.bottom - 1))) return false;
  int ink = 0;
  for (int y = rect.top + 4; y < rect.bottom - 4; ++y)
    for (int x = rect.left + 4; x < rect.right - 4; ++x)
      if (shot.At(x, y) != Pixel(COLOR_BTNFACE)) ++ink;
  return ink > 0;
}

// A click on the middle of the dialog's control.
void Click(HWND dialog, int id) {
  CRect rect;
  GetWindowRect(GetDlgItem(dialog, id), &rect);
  RunXTool(ClickArgs(rect.CenterPoint()));
}

// The about box shows, and its mail button opens the wizard; each window noted as it comes.
void OpenWizardFromTheAboutBox(PersonSteps& steps, HWND& aboutBox, HWND& wizardSheet) {
  HWND* about = &aboutBox;
  HWND* wizard = &wizardSheet;
  steps
      .Then(
          "the about box shows", [] {},
          [about] {
            *about = GetActiveWindow();
            return CaptionOf(*about).Find("Statik") == 0 && X11WindowOf(*about) != 0;
          })
      .Then(
          "its mail button opens the wizard", [about] { Click(*about, IDC_INFO_MAIL); },
          [wizard] {
            *wizard = GetActiveWindow();
            return CaptionOf(*wizard) == "Zip & Mail Assistent" && X11WindowOf(*wizard) != 0;
          });
}

class AboutWizardX11Test : public DisplayTest {
 protected:
  void SetUp() override {
    DisplayTest::SetUp();
    if (IsSkipped()) return;
    KamselSetRootFolderForTest(PathFromLinux(m_env.root()));
    GdiSetResourceFolderLocator([](HINSTANCE) { return std::string(KAMSEL_RESOURCES); });
    // The wizard would leave its archive in the current folder.
    GetCurrentDirectory(sizeof m_folder, m_folder);
    SetCurrentDirectory(PathFromLinux(m_env.root()));
  }
  void TearDown() override {
    SetCurrentDirectory(m_folder);
    GdiSetResourceFolderLocator(nullptr);
    KamselSetRootFolderForTest("");
    DisplayTest::TearDown();
  }

  TempEnvironment m_env;
  char m_folder[4096] = {};
};

TEST_F(AboutWizardX11Test, WizardButtonsAreDrawnOnEveryPageAndTheAboutBoxTakesKeysAfterIt) {
  HWND about = nullptr;
  HWND wizard = nullptr;
  HWND setup = nullptr;
  bool filesPageDrawn = false;
  bool firstPageDrawnAgain = false;
  auto shows = [&](std::initializer_list<int> ids) {
    Screenshot shot;
    if (!TakeScreenshotOf(wizard, &shot)) return false;
    for (int id : ids)
      if (!ButtonShown(shot, wizard, id)) return false;
    return true;
  };
  auto visible = [&](int id) { return IsWindowVisible(GetDlgItem(wizard, id)) != FALSE; };
  auto enabled = [&](int id) { return IsWindowEnabled(GetDlgItem(wizard, id)) != FALSE; };
  PersonSteps steps;
  OpenWizardFromTheAboutBox(steps, about, wizard);
  steps
      .Then(
          "Weiter shows the archive page", [&] { Click(wizard, ID_WIZNEXT); },
          [&] { return enabled(ID_WIZBACK); })
      .Then(
          "Weiter shows the file page with Back, Finish and Cancel drawn",
          [&] { Click(wizard, ID_WIZNEXT); },
          [&] {
            return visible(ID_WIZFINISH) && !visible(ID_WIZNEXT) &&
                   (filesPageDrawn = shows({ID_WIZBACK, ID_WIZFINISH, IDCANCEL}));
          })
      .Then(
          "Zurück twice goes back to the first page with its buttons drawn",
          [&] {
            Click(wizard, ID_WIZBACK);
            Click(wizard, ID_WIZBACK);
          },
          [&] {
            return !enabled(ID_WIZBACK) && visible(ID_WIZNEXT) &&
                   (firstPageDrawnAgain = shows({ID_WIZBACK, ID_WIZNEXT, IDCANCEL}));
          })
      .Then(
          "Abbrechen ends the wizard and the about box is active again",
          [&] { Click(wizard, IDCANCEL); }, [&] { return GetActiveWindow() == about; })
      // The F1 box opens over the about box, with the focus, and gives both back when it goes.
      .Then(
          "F1 shows the setup box over the about box with the focus",
          [] { RunXTool({"xdotool", "key", "F1"}); },
          [&] {
            setup = GetActiveWindow();
            return setup != about && GetWindow(setup, GW_OWNER) == about && IsOnScreen(setup) &&
                   XFocusWindow() == X11WindowOf(setup) && CoveredPixels(setup) == 0;
          })
      .Then(
          "Escape closes it and the about box has the focus again",
          [] { RunXTool({"xdotool", "key", "Escape"}); },
          [&] {
            return !IsWindow(setup) && GetActiveWindow() == about &&
                   XFocusWindow() == X11WindowOf(about);
          })
      .Then(
          "Escape closes the about box",
          [] {
            RunXTool({"xdotool", "key", "Escape"});
          },
          [] { return false; });
  SHOW_INFO("Statik", "Statik für Stahlbau", 2023.01);
  EXPECT_EQ(steps.Failed(), "");
  EXPECT_TRUE(filesPageDrawn);
  EXPECT_TRUE(firstPageDrawnAgain);
}

// The wizard's messages come over it with the focus, unowned as they are: the hint before the
// mail goes, that the mail system cannot be loaded, and that the mail did not go; Return
// answers each.
TEST_F(AboutWizardX11Test, WizardMessagesComeOverTheWizardWithTheFocus) {
  const char* saved = getenv("VEX_MAPI_LIBRARY");
  const std::string previous = saved != nullptr ? saved : "";
  setenv("VEX_MAPI_LIBRARY", (m_env.root() + "/no_mail_library.so").c_str(), 1);
  HWND about = nullptr;
  HWND wizard = nullptr;
  HWND box = nullptr;
  // A message box other than the last one is active, on the screen, uncovered, with the focus.
  auto boxShows = [&] {
    const HWND active = GetActiveWindow();
    if (active == nullptr || active == about || active == wizard || active == box) return false;
    if (!IsOnScreen(active) || XFocusWindow() != X11WindowOf(active) || CoveredPixels(active) != 0)
      return false;
    box = active;
    return true;
  };
  PersonSteps steps;
  OpenWizardFromTheAboutBox(steps, about, wizard);
  steps
      .Then(
          "Weiter twice shows the file page", [&] {
            Click(wizard, ID_WIZNEXT);
            Click(wizard, ID_WIZNEXT);
          },
          [&] { return IsWindowVisible(GetDlgItem(wizard, ID_WIZFINISH)) != FALSE; })
      .Then(
          "Fertig stellen shows the hint over the wizard", [&] { Click(wizard, ID_WIZFINISH); },
          boxShows)
      .Then(
          "Return answers it and the mail system's message shows",
          [] { RunXTool({"xdotool", "key", "Return"}); }, boxShows)
      .Then(
          "Return answers it and the message that the mail did not go shows",
          [] { RunXTool({"xdotool", "key", "Return"}); }, boxShows)
      .Then(
          "Return answers it and the about box is active again",
          [] { RunXTool({"xdotool", "key", "Return"}); },
          [&] { return !IsWindow(wizard) && GetActiveWindow() == about; })
      .Then(
          "Escape closes the about box", [] { RunXTool({"xdotool", "key", "Escape"}); },
          [] { return false; });
  SHOW_INFO("Statik", "Statik für Stahlbau", 2023.01);
  if (saved != nullptr)
    setenv("VEX_MAPI_LIBRARY", previous.c_str(), 1);
  else
    unsetenv("VEX_MAPI_LIBRARY");
  EXPECT_EQ(steps.Failed(), "");
}

}  // namespace
