// The section edit dialog on the display, as a person uses it: clicking type buttons and typing
// into the grid with the mouse and keyboard of the X server, and what the screen shows.
#include <filesystem>
#include <fstream>
#include <map>
#include <string>

#include "display_fixture.h"
#include "outside/zornal/profile_dialog.h"
#include "platform/base/codepage.h"
#include "platform/ui/test_api.h"
#include "section_generator/DlgEdit.h"
#include "section_generator/Tovrin.h"
#include "section_generator/TovrinModule.h"
#include "tests/support/control_module.h"
#include "tests/support/temp_env.h"

namespace {

namespace fs = std::filesystem;
using vex::ui::X11WindowOf;

class DlgEditX11Test : public ModalDisplayTest {
 protected:
  void SetUp() override {
    ModalDisplayTest::SetUp();
    if (IsSkipped()) return;
    fs::create_directories(m_env.root() + "/cf/tvr");
    for (const fs::directory_entry& entry : fs::directory_iterator(VEX_ROOT_DIR "/cf/tvr"))
      fs::copy_file(entry.path(), m_env.root() + "/cf/tvr/" + entry.path().filename().string());
    fs::copy_file(VEX_ROOT_DIR "/profil.lmd", m_env.root() + "/profil.lmd");
    Tovrin_Exit();
    TovrinSetRootFolderForTest(PathFromLinux(m_env.root()));
    ASSERT_EQ(test_modules::CallModuleExport(VISTRAL2D_MODULE, "DllRegisterServer"), S_OK);
  }
  void TearDown() override {
    Tovrin_Exit();
    TovrinSetRootFolderForTest(nullptr);
    ModalDisplayTest::TearDown();
  }

  // The grid row whose label is text; -1 when there is none.
  static int Row(CDlgEdit& d, const char* label) {
    for (int row = 0; row < d.m_grid.GetRowCount(); ++row)
      if (d.m_grid.GetItemText(row, 0) == label) return row;
    ADD_FAILURE() << "no row " << label;
    return -1;
  }
  // The value cell of a row on the screen.
  static CRect ValueCellOnScreen(CDlgEdit& d, int row) {
    CRect rect;
    EXPECT_TRUE(d.m_grid.GetCellRect(row, 1, &rect));
    d.m_grid.ClientToScreen(&rect);
    return rect;
  }
  static void ChooseType(CDlgEdit& d, int button, int type) {
    ClickOnScreen(CentreOf(d.m_hWnd, button));
    ASSERT_TRUE(PumpUntil([&] { return d.m_pCurrentType->protoTypeID == type; })) << type;
    Settle();
  }
  // The parameter as the section's type record holds it.
  static double Parameter(int profile, const char* name) {
    int type = -1;
    int count = 0;
    Tovrin_GetValues(profile, &type, &count, nullptr, nullptr);
    std::vector<const char*> names(static_cast<size_t>(count));
    std::vector<double> values(static_cast<size_t>(count));
    Tovrin_GetValues(profile, &type, &count, names.data(), values.data());
    for (int i = 0; i < count; ++i)
      if (std::string(names[i]) == name) return values[i];
    return -1;
  }

  // The dialog shown depth-th is active again, with the X focus, nothing over it and the focus
  // on control.
  bool BackWithFocusOn(size_t depth, HWND control) const {
    const HWND dialog = Shown(depth);
    return IsWindow(dialog) && GetActiveWindow() == dialog &&
           XFocusWindow() == X11WindowOf(dialog) && GetFocus() == control &&
           CoveredPixels(dialog) == 0;
  }

  TempEnvironment m_env;
};

// Switching T to Z to I: the Z's dimension header has no button left over from the T, and the
// I's last dimension, a header's row in the Z, takes what is typed into it.
TEST_F(DlgEditX11Test, TypesSwitchedOnTheScreenShowAndTakeWhatTheirOwnGridWould) {
  const int offered[] = {10, 11, 12, 13, 14, 15, 16, 17};
  const int profile = Tovrin_CreateSection(12, 0, nullptr, nullptr);
  vex::ui::test::ModalScript script;
  script.Then([&](CDialog& dialog) {
    CDlgEdit& d = dynamic_cast<CDlgEdit&>(dialog);
    ASSERT_TRUE(PumpUntil([&] { return X11WindowOf(d.m_hWnd) != 0; }));
    Settle();
    ChooseType(d, 1015, 15);

    // What the screen shows of the header's value cell: the read-only grey and nothing on it.
    Screenshot shot;
    ASSERT_TRUE(TakeScreenshot(X11WindowOf(d.m_hWnd), &shot));
    CRect window;
    d.GetWindowRect(&window);
    CRect cell = ValueCellOnScreen(d, Row(d, "Abmessungen"));
    cell.OffsetRect(-window.left, -window.top);
    cell.DeflateRect(2, 2, 3, 3);  // the grid lines
    int other = 0;
    for (int y = cell.top; y < cell.bottom; ++y)
      for (int x = cell.left; x < cell.right; ++x)
        other += shot.pixels[static_cast<size_t>(y * shot.width + x)] != 0xE0E0E0;
    EXPECT_EQ(other, 0) << "pixels of something drawn on the header's value cell";
    EXPECT_TRUE(vex::ui::test::SaveWindowAsPng(
        d.m_hWnd, PathFromLinux(VEX_TEST_OUTPUT_DIR "/section_edit_x11_z.png")));

    ChooseType(d, 1011, 11);
    const int radius = Row(d, "Ausrundungsradius");
    ClickOnScreen(ValueCellOnScreen(d, radius).CenterPoint());
    ASSERT_EQ(RunXTool({"xdotool", "type", "3"}), 0);
    ASSERT_EQ(RunXTool({"xdotool", "key", "Return"}), 0);
    EXPECT_TRUE(PumpUntil([&] { return d.m_grid.GetItemText(radius, 1) == "3.00 [cm]"; }))
        << d.m_grid.GetItemText(radius, 1).GetString();
    EXPECT_DOUBLE_EQ(Parameter(profile, "r"), 3);
    Settle();
    EXPECT_TRUE(vex::ui::test::SaveWindowAsPng(
        d.m_hWnd, PathFromLinux(VEX_TEST_OUTPUT_DIR "/section_edit_x11_i.png")));
    ClickOnScreen(CentreOf(d.m_hWnd, IDOK));
  });
  EXPECT_EQ(Tovrin_EditSection(profile, 8, offered), 0);
  EXPECT_EQ(script.Runs(), 1);
  ASSERT_EQ(Tovrin_ChangeSection(profile, 11, 0, nullptr, nullptr), 1);
  EXPECT_NEAR(Parameter(profile, "r"), 3, 1e-9);
}

// The 2D view opens its menu from the keyboard, at its upper-left corner, once a click has
// given it the focus.
TEST_F(DlgEditX11Test, KeyboardOpensTheViewsMenuAtItsCorner) {
  const int offered[] = {10, 11, 12};
  const int profile = Tovrin_CreateSection(12, 0, nullptr, nullptr);
  vex::ui::test::ModalScript script;
  script.Then([&](CDialog& dialog) {
    CDlgEdit& d = dynamic_cast<CDlgEdit&>(dialog);
    ASSERT_TRUE(PumpUntil([&] { return X11WindowOf(d.m_hWnd) != 0; }));
    Settle();
    CRect view;
    d.m_vistral2D.GetWindowRect(&view);
    ClickOnScreen(view.CenterPoint());
    ASSERT_TRUE(PumpUntil([&] { return ::GetFocus() == d.m_vistral2D.m_hWnd; }));
    CPoint corner(0, 0);
    d.m_vistral2D.ClientToScreen(&corner);
    EXPECT_EQ(OpenContextMenuByKeys(corner), "");
    ClickOnScreen(CentreOf(d.m_hWnd, IDCANCEL));
  });
  Tovrin_EditSection(profile, 3, offered);
  EXPECT_EQ(script.Runs(), 1);
}

// The chains a person meets from the edit dialog: the store into the user database, whose name
// is taken, and the pick from the standard one, cancelled into the wrong-kind box. Each level is
// answered by Return, Escape or a click; as each closes, the one below is active with the X
// focus on the control that opened the next, and Tab goes on from there.
TEST_F(DlgEditX11Test, DatabaseDialogsAndTheirBoxesGiveTheFocusBackLevelByLevel) {
  std::ofstream(m_env.root() + "/userProfil.lmd")
      << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<lmd format=\"lmd\" version=\"1\">\n"
         "  <folder name=\"Eigene Profile\">\n"
         "    <profile name=\"Test\" kind=\"1\" h=\"20\" b=\"10\" s=\"0.6\" t=\"1\" r=\"0\"/>\n"
         "  </folder>\n</lmd>\n";
  enum Chain { kStore, kPick };
  struct Case {
    const char* name;
    Chain chain;
    const char* dialogKey;  // ends the database dialog; nullptr: a click on Abbrechen
    const char* boxKey;     // answers the box; nullptr: a click on its button boxAnswer
    int boxAnswer;
  };
  const Case cases[] = {
      {"store, taken name replaced by Return", kStore, "Return", "Return", IDYES},
      {"store, Escape leaves the box up, then Return", kStore, "Return", "Escape Return", IDYES},
      {"store, replacing refused by a click, then Escape", kStore, "Return", nullptr, IDNO},
      {"store cancelled by a click", kStore, nullptr, nullptr, 0},
      {"store cancelled by Escape", kStore, "Escape", nullptr, 0},
      {"pick cancelled by Escape, box by Return", kPick, "Escape", "Return", IDOK},
      {"pick cancelled by a click, box by Escape", kPick, nullptr, "Escape", IDOK},
      {"pick cancelled by Escape, box by a click", kPick, "Escape", nullptr, IDOK},
  };
  const int offered[] = {11, 13};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    m_shown->Clear();
    const int profile = Tovrin_CreateSection(c.chain == kStore ? 11 : 13, 0, nullptr, nullptr);
    CDlgEdit* edit = nullptr;
    HWND opener = nullptr;  // the control that opens the database dialog
    auto keys = [](const char* names) {
      RunXTool({"sh", "-c", std::string("xdotool key ") + names});
    };
    const bool boxComes = c.chain == kPick || c.boxAnswer != 0;
    // After a refused replacement the store dialog is back with the focus in its name field.
    const bool storeStays = c.boxAnswer == IDNO;
    PersonSteps steps;
    steps.Then(
        "the edit dialog shows", [] {},
        [&] {
          if (!UpAndFocused(0)) return false;
          edit = dynamic_cast<CDlgEdit*>(CWnd::FromHandlePermanent(Shown(0)));
          opener = c.chain == kStore ? ::GetDlgItem(Shown(0), CDlgEdit::IDC_SAVE_USER)
                                     : edit->m_grid.m_hWnd;
          return edit != nullptr;
        });
    steps.Then(
        "the database dialog opens",
        [&] {
          if (c.chain == kStore) {
            RunXTool(ClickArgs(CentreOf(Shown(0), CDlgEdit::IDC_SAVE_USER)));
          } else {
            CRect cell;
            edit->m_grid.GetCellRect(Row(*edit, "Abmessungen"), 1, &cell);
            edit->m_grid.ClientToScreen(&cell);
            RunXTool(ClickArgs(cell.CenterPoint()));
          }
        },
        [&] { return UpAndFocused(1); });
    if (c.chain == kStore && c.dialogKey != nullptr && c.boxAnswer != 0) {
      steps.Then(
          "the taken name is typed",
          [&] {
            RunXTool(ClickArgs(CentreOf(Shown(1), IDC_ZRN_NAME)));
            RunXTool({"xdotool", "type", "Test"});
          },
          [&] {
            CString name;
            ::GetDlgItemText(Shown(1), IDC_ZRN_NAME, name.GetBuffer(64), 64);
            name.ReleaseBuffer();
            return name == "Test";
          });
    }
    steps.Then(
        "the database dialog is ended",
        [&] {
          if (c.dialogKey != nullptr)
            keys(c.dialogKey);
          else
            RunXTool(ClickArgs(CentreOf(Shown(1), IDCANCEL)));
        },
        [&] {
          if (boxComes) return UpAndFocused(2);
          return !IsWindow(Shown(1)) && BackWithFocusOn(0, opener);
        });
    if (boxComes) {
      steps.Then(
          "the box is answered",
          [&] {
            if (c.boxKey != nullptr)
              keys(c.boxKey);
            else
              RunXTool(ClickArgs(CentreOf(Shown(2), c.boxAnswer)));
          },
          [&] {
            if (IsWindow(Shown(2))) return false;
            if (storeStays) return BackWithFocusOn(1, ::GetDlgItem(Shown(1), IDC_ZRN_NAME));
            return !IsWindow(Shown(1)) && BackWithFocusOn(0, opener);
          });
    }
    if (storeStays) {
      steps.Then(
          "Escape ends the store dialog", [&] { keys("Escape"); },
          [&] { return !IsWindow(Shown(1)) && BackWithFocusOn(0, opener); });
    }
    steps
        .Then(
            "Tab goes on from the opener", [&] { keys("Tab"); },
            [&] {
              // The grid keeps Tab for its next cell.
              const HWND next =
                  c.chain == kPick ? opener : ::GetNextDlgTabItem(Shown(0), opener, FALSE);
              return GetFocus() == next;
            })
        .Then(
            "Escape closes the edit dialog", [&] { keys("Escape"); }, [] { return false; });
    Tovrin_EditSection(profile, 2, offered);
    EXPECT_EQ(steps.Failed(), "") << "active " << GetActiveWindow() << ", focus " << GetFocus()
                                  << ", X focus " << XFocusWindow();
    EXPECT_EQ(m_shown->size(), boxComes ? 3u : 2u);
    EXPECT_EQ(GetActiveWindow(), nullptr);
  }
}

}  // namespace
