// The material editor's dialog on the display, used with the X server's pointer and keyboard:
// a value typed, saved and closed, the database reopened and closed again, and a copy saved into
// a common data folder that did not exist yet.
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "display_fixture.h"
#include "material_editor/CopyDlg.h"
#include "material_editor/QuarnelDlg.h"
#include "outside/rudav/rudav.h"
#include "outside/vxfenu/vxfenu.h"
#include "platform/base/codepage.h"
#include "platform/ui/control_test_api.h"
#include "platform/ui/test_api.h"
#include "tests/support/message_box_recorder.h"
#include "tests/support/temp_env.h"
#include "tests/support/test_files.h"

namespace {

using vex::ui::X11WindowOf;

std::string Database(const std::string& body) {
  return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<Materialdatenbank><Kategorie "
         "Name=\"Beton\"><Unterkategorie Name=\"Normalbeton\"><Norm Name=\"EC2 NA (DE)\">" +
         body + "</Norm></Unterkategorie></Kategorie></Materialdatenbank>\n";
}

std::string Property(const char* kurzname, const char* formula, const char* value) {
  return std::string("<Eigenschaft Kurzname=\"") + kurzname + "\" Formel=\"" + formula +
         "\" Wert01=\"" + value + "\"/>";
}

class QuarnelSaveX11Test : public DisplayTest {
 protected:
  void SetUp() override {
    DisplayTest::SetUp();
    if (IsSkipped()) return;
    WriteBytes(m_env.root() + "/material.xml",
               Database("<Objekt Name=\"C30/37\"><Eigenschaft Kurzname=\"fck\" Wert01=\"30\"/>" +
                        Property("fcm", "fck+8", "38") + "</Objekt>"));
    // The user database from where the suite keeps it, not from a path given for the test.
    VXFENU_SetPathsForTest(PathFromLinux(m_env.root() + "/material.xml"), nullptr);
  }
  void TearDown() override {
    m_handler.reset();
    VXFENU_SetPathsForTest(nullptr, nullptr);
    DisplayTest::TearDown();
  }

  std::string UserFile() const { return m_env.commonAppData() + "/vex/userMaterial.xml"; }

  // Runs the dialog preselected at objekt; inside acts in it once it is on the screen, further
  // steps answer the dialogs it opens.
  void RunDialog(const char* objekt, const std::function<void(CQuarnelDlg&)>& inside,
                 const std::vector<std::function<void(CDialog&)>>& further = {}) {
    m_handler.reset();
    m_handler = std::make_unique<CFenuHandler>(PathFromLinux(m_env.root()));
    CQuarnelDlg dialog(*m_handler, nullptr);
    dialog.m_kat = "Beton";
    dialog.m_ukat = "Normalbeton";
    dialog.m_norm = "EC2 NA (DE)";
    dialog.m_objekt = objekt;
    vex::ui::test::ModalScript script;
    script.Then([&](CDialog&) {
      ASSERT_TRUE(PumpUntil([&] { return X11WindowOf(dialog.m_hWnd) != 0; }));
      Settle();
      inside(dialog);
    });
    for (const auto& step : further) script.Then(step);
    dialog.DoModal();
    EXPECT_GE(script.Runs(), 1);
  }

  static CFenuGrid& Grid(CQuarnelDlg& dialog) {
    return *static_cast<CFenuGrid*>(
        CWnd::FromHandlePermanent(::GetDlgItem(dialog.m_hWnd, CQuarnelDlg::IDC_GRID)));
  }
  static int RowOf(CFenuGrid& grid, LPCTSTR shortName) {
    for (int row = 1; row < grid.GetRowCount(); ++row)
      if (grid.GetCellString(row, 0) == shortName) return row;
    ADD_FAILURE() << "no row " << shortName;
    return 1;
  }
  static CPoint CellOnScreen(CFenuGrid& grid, int row, int col) {
    CRect rect;
    EXPECT_TRUE(grid.GetCellRect(row, col, &rect));
    grid.ClientToScreen(&rect);
    return rect.CenterPoint();
  }
  // Clicks "Schließen" and waits for the dialog to end.
  static void Close(CQuarnelDlg& dialog) {
    ClickOnScreen(CentreOf(dialog.m_hWnd, IDCANCEL));
    EXPECT_TRUE(PumpUntil([&] { return dialog.ContinueModal() == FALSE; }));
  }

  TempEnvironment m_env;
  std::unique_ptr<CFenuHandler> m_handler;
  MessageBoxRecorder m_boxes;
};

// E typed as 2: the results below 1, above a million, negative and with many digits are shown
// shortened and saved in full, and neither closing nor the next session asks about a change.
TEST_F(QuarnelSaveX11Test, ATypedValueIsSavedAndNothingAsksAfterwards) {
  std::filesystem::create_directories(m_env.commonAppData() + "/vex");
  WriteBytes(UserFile(),
             Database("<Objekt Name=\"Werte\"><Eigenschaft Kurzname=\"E\" Wert01=\"1\"/>" +
                      Property("a", "E/3", "0.333333") + Property("b", "E*617283.5", "617284") +
                      Property("c", "-E/3", "-0.333333") + Property("d", "E*11/7", "1.57143") +
                      "</Objekt>"));
  const struct {
    const char* kurzname;
    const char* shown;
    const char* stored;
  } results[] = {{"a", "0.66667", "Wert01=\"0.6666666666666666\""},
                 {"b", "1234567", "Wert01=\"1234567\""},
                 {"c", "-0.66667", "Wert01=\"-0.6666666666666666\""},
                 {"d", "3.14286", "Wert01=\"3.142857142857143\""}};
  RunDialog("Werte", [&](CQuarnelDlg& dialog) {
    CFenuGrid& grid = Grid(dialog);
    ClickOnScreen(CellOnScreen(grid, RowOf(grid, "E"), 4));
    ASSERT_EQ(RunXTool({"xdotool", "type", "2"}), 0);
    ASSERT_EQ(RunXTool({"xdotool", "key", "Return"}), 0);
    EXPECT_TRUE(PumpUntil([&] { return grid.GetCellString(RowOf(grid, "a"), 4) == "0.66667"; }));
    for (const auto& r : results)
      EXPECT_EQ(grid.GetCellString(RowOf(grid, r.kurzname), 4), r.shown) << r.kurzname;
    Settle();
    EXPECT_TRUE(vex::ui::test::SaveWindowAsPng(
        dialog.m_hWnd, PathFromLinux(VEX_TEST_OUTPUT_DIR "/quarnel_x11_saved.png")));
    ClickOnScreen(CentreOf(dialog.m_hWnd, CQuarnelDlg::IDC_SAVE));
    EXPECT_TRUE(PumpUntil(
        [&] { return ReadBytes(UserFile()).find(results[0].stored) != std::string::npos; }));
    Close(dialog);
  });
  EXPECT_EQ(m_boxes.count(), 0u);
  const std::string saved = ReadBytes(UserFile());
  for (const auto& r : results) EXPECT_NE(saved.find(r.stored), std::string::npos) << r.kurzname;

  RunDialog("Werte", [&](CQuarnelDlg& dialog) {
    CFenuGrid& grid = Grid(dialog);
    for (const auto& r : results)
      EXPECT_EQ(grid.GetCellString(RowOf(grid, r.kurzname), 4), r.shown) << r.kurzname;
    Close(dialog);
  });
  EXPECT_EQ(m_boxes.count(), 0u);
  EXPECT_EQ(ReadBytes(UserFile()), saved);
}

// Formulas that use each other deeper than two, against the order of their names, by hand:
// a = 10 gives z = 11, y = 12, x = 13; a circle shows what a broken formula shows. Saved, the
// chain opens again as it was and nothing asks about a change.
TEST_F(QuarnelSaveX11Test, AFormulaChainIsSavedAndReopensUnchanged) {
  std::filesystem::create_directories(m_env.commonAppData() + "/vex");
  WriteBytes(UserFile(),
             Database("<Objekt Name=\"Kette\"><Eigenschaft Kurzname=\"a\" Wert01=\"1\"/>" +
                      Property("x", "y+1", "4") + Property("y", "z+1", "3") +
                      Property("z", "a+1", "2") + Property("p", "q+1", "0") +
                      Property("q", "p+1", "0") + "</Objekt>"));
  const std::string untouched = ReadBytes(UserFile());
  RunDialog("Kette", [&](CQuarnelDlg& dialog) {
    CFenuGrid& grid = Grid(dialog);
    EXPECT_EQ(grid.GetCellString(RowOf(grid, "x"), 4), "4");
    ClickOnScreen(CellOnScreen(grid, RowOf(grid, "a"), 4));
    ASSERT_EQ(RunXTool({"xdotool", "type", "10"}), 0);
    ASSERT_EQ(RunXTool({"xdotool", "key", "Return"}), 0);
    EXPECT_TRUE(PumpUntil([&] { return grid.GetCellString(RowOf(grid, "x"), 4) == "13"; }));
    EXPECT_EQ(grid.GetCellString(RowOf(grid, "y"), 4), "12");
    EXPECT_EQ(grid.GetCellString(RowOf(grid, "z"), 4), "11");
    EXPECT_EQ(grid.GetCellString(RowOf(grid, "p"), 4), "0");
    Settle();
    EXPECT_TRUE(vex::ui::test::SaveWindowAsPng(
        dialog.m_hWnd, PathFromLinux(VEX_TEST_OUTPUT_DIR "/quarnel_x11_chain.png")));
    ClickOnScreen(CentreOf(dialog.m_hWnd, CQuarnelDlg::IDC_SAVE));
    EXPECT_TRUE(PumpUntil([&] { return ReadBytes(UserFile()) != untouched; }));
    Close(dialog);
  });
  EXPECT_EQ(m_boxes.count(), 0u);
  const std::string saved = ReadBytes(UserFile());
  for (const char* stored : {"Wert01=\"13\"", "Wert01=\"12\"", "Wert01=\"11\""})
    EXPECT_NE(saved.find(stored), std::string::npos) << stored;

  RunDialog("Kette", [&](CQuarnelDlg& dialog) {
    CFenuGrid& grid = Grid(dialog);
    EXPECT_EQ(grid.GetCellString(RowOf(grid, "x"), 4), "13");
    Close(dialog);
  });
  EXPECT_EQ(m_boxes.count(), 0u);
  EXPECT_EQ(ReadBytes(UserFile()), saved);
}

// Without the suite's folder in the common data folder, a copy saved into the user database
// goes there, into a folder made for it.
TEST_F(QuarnelSaveX11Test, ACopyIsSavedIntoTheCommonDataFolderMadeForIt) {
  ASSERT_FALSE(std::filesystem::exists(m_env.commonAppData() + "/vex"));
  const auto nameTheCopy = [](CDialog& copy) {
    ASSERT_TRUE(PumpUntil([&] { return X11WindowOf(copy.m_hWnd) != 0; }));
    Settle();
    ClickOnScreen(CentreOf(copy.m_hWnd, CCopyDlg::IDC_COPY_NEWNAME));
    ASSERT_EQ(RunXTool({"xdotool", "type", "Werk"}), 0);
    ClickOnScreen(CentreOf(copy.m_hWnd, IDOK));
    EXPECT_TRUE(PumpUntil([&] { return copy.ContinueModal() == FALSE; }));
  };
  RunDialog("C30/37",
            [&](CQuarnelDlg& dialog) {
              const HWND objects = ::GetDlgItem(dialog.m_hWnd, CQuarnelDlg::IDC_OBJEKT);
              ClickOnScreen(CentreOf(dialog.m_hWnd, CQuarnelDlg::IDC_COPY));
              EXPECT_TRUE(PumpUntil([&] { return vex::ui::test::ControlText(objects) == "Werk"; }));
              ClickOnScreen(CentreOf(dialog.m_hWnd, CQuarnelDlg::IDC_SAVE));
              EXPECT_TRUE(PumpUntil([&] { return FileExists(UserFile()); }));
              Close(dialog);
            },
            {nameTheCopy});
  EXPECT_EQ(m_boxes.count(), 0u);
  EXPECT_NE(ReadBytes(UserFile()).find("Name=\"Werk\""), std::string::npos);
}

// The editor's own question on the display: a changed value and Escape bring the question over
// the editor with the focus; Escape there keeps the editor, whose grid takes the keys again at
// the cell it had; asked again, Nein closes it and nothing is saved.
TEST_F(QuarnelSaveX11Test, TheQuestionAtClosingIsAnsweredByKeysAndAClick) {
  std::filesystem::create_directories(m_env.commonAppData() + "/vex");
  WriteBytes(UserFile(), Database("<Objekt Name=\"Werte\"><Eigenschaft Kurzname=\"E\" "
                                  "Wert01=\"1\"/><Eigenschaft Kurzname=\"G\" Wert01=\"2\"/>"
                                  "<Eigenschaft Kurzname=\"H\" Wert01=\"3\"/></Objekt>"));
  const std::string untouched = ReadBytes(UserFile());
  m_handler = std::make_unique<CFenuHandler>(PathFromLinux(m_env.root()));
  CQuarnelDlg dialog(*m_handler, nullptr);
  dialog.m_kat = "Beton";
  dialog.m_ukat = "Normalbeton";
  dialog.m_norm = "EC2 NA (DE)";
  dialog.m_objekt = "Werte";
  // Real boxes on the screen, not the recorder's answers.
  const MessageBoxHook recorder = SetMessageBoxHook(nullptr);
  ShownDialogs shown;
  auto key = [](const char* name) { RunXTool({"xdotool", "key", name}); };
  auto focusRow = [&] { return Grid(dialog).GetFocusCell().row; };
  int row = -1;
  int focused = -1;
  PersonSteps steps;
  steps
      .Then(
          "the editor shows", [] {}, [&] { return shown.size() == 1 && IsOnScreen(dialog.m_hWnd); })
      .Then(
          "E is typed as 5",
          [&] {
            CFenuGrid& grid = Grid(dialog);
            row = RowOf(grid, "E");
            RunXTool(ClickArgs(CellOnScreen(grid, row, 4)));
            RunXTool({"xdotool", "type", "5"});
            key("Return");
          },
          [&] {
            return Grid(dialog).GetCellString(row, 4) == "5" && GetFocus() == Grid(dialog).m_hWnd;
          })
      .Then(
          "Escape asks",
          [&] {
            focused = focusRow();
            key("Escape");
          },
          [&] { return shown.UpAndFocused(1); })
      .Then(
          "Escape keeps the editor, the grid with the focus at its cell", [&] { key("Escape"); },
          [&] {
            return !IsWindow(shown[1]) && GetActiveWindow() == dialog.m_hWnd &&
                   XFocusWindow() == X11WindowOf(dialog.m_hWnd) &&
                   GetFocus() == Grid(dialog).m_hWnd && focusRow() == focused;
          })
      .Then(
          "Down moves the focus cell", [&] { key("Down"); },
          [&] { return focusRow() == focused + 1; })
      .Then(
          "Escape asks again",
          [&] { key("Escape"); }, [&] { return shown.UpAndFocused(2); })
      .Then(
          "a click on Nein closes the editor",
          [&] { RunXTool(ClickArgs(CentreOf(shown[2], IDNO))); }, [] { return false; });
  EXPECT_EQ(dialog.DoModal(), IDCANCEL);
  EXPECT_EQ(steps.Failed(), "");
  SetMessageBoxHook(recorder);
  EXPECT_EQ(ReadBytes(UserFile()), untouched);
}

}  // namespace
