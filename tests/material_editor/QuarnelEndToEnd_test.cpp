// A person's session with the material editor on copies of the shipped databases, in normal mode,
// by mouse and keyboard only: copy C30/37 into the user database, edit the copy, save, close,
// and find the copy again in a new session and in the file.
#include <gtest/gtest.h>

#include "material_editor/CopyDlg.h"
#include "tests/material_editor/quarnel_fixture.h"

using namespace vex::ui::test;

namespace {

// This is the name typed into the copy dialog. The XPath below repeats it literally, so both must
// change together.
const char kCopy[] = "C30/37 Werk";

// The text of the XPath expression on the user file, by xmllint.
std::string Xpath(const std::string& file, const std::string& expression) {
  // Trailing newlines are stripped from xmllint's output. A failed run returns a marker that
  // includes the exit code, so the failure shows up in the compared text rather than as an empty
  // string.
  CommandResult run = RunCommand({"xmllint", "--xpath", expression, file});
  if (run.exitCode != 0) return "<xmllint exit " + std::to_string(run.exitCode) + ">";
  while (!run.output.empty() && run.output.back() == '\n') run.output.pop_back();
  return run.output;
}

class QuarnelEndToEndTest : public QuarnelDlgTest {
 protected:
  void SetUp() override {
    QuarnelDlgTest::SetUp();
    // Copies of the installed databases overwrite the fixture's file paths; this happens before
    // any Handler() call reads them.
    UseShippedDatabases();
  }
};

TEST_F(QuarnelEndToEndTest, CopyEditSaveAndFindTheCopyAgain) {
  CFenuHandler& handler = Handler();
  MessageBoxRecorder boxes;
  // In normal mode the copy dialog hides IDC_COPY_USERDB. The step only types the new name and
  // confirms.
  const auto nameTheCopy = [](CDialog& copy) {
    EXPECT_FALSE(IsVisible(FindControl(copy.m_hWnd, CCopyDlg::IDC_COPY_USERDB)));
    TypeInto(FindControl(copy.m_hWnd, CCopyDlg::IDC_COPY_NEWNAME), kCopy);
    ClickControl(copy.m_hWnd, IDOK);
  };
  RunDialog(handler, {},
            [&](CQuarnelDlg& dialog) {
              ChoosePath(dialog, "Beton", "Normalbeton", "EC2 NA (DE)", "C30/37");
              CFenuGrid& grid = Grid(dialog);
              // A standard object's cells are read-only. TypeIntoCell finds no editor and types
              // nothing, so fck keeps its 30.
              EXPECT_FALSE(grid.IsCellEditable(RowOf(grid, "fck"), 4));
              TypeIntoCell(grid, RowOf(grid, "fck"), 4, "99");
              EXPECT_EQ(grid.GetCellString(RowOf(grid, "fck"), 4), "30");

              ClickControl(dialog.m_hWnd, CQuarnelDlg::IDC_COPY);
              EXPECT_EQ(SelectedText(dialog, CQuarnelDlg::IDC_OBJEKT), kCopy);
              EXPECT_TRUE(grid.IsCellEditable(RowOf(grid, "fck"), 4));

              // On the copy, fck set to 35 recalculates fcm with the formula fck+8 to 43, and Ecm
              // follows. Setting fcm's formula in column 3 to fck+9 gives 44, and Ecm moves again.
              TypeIntoCell(grid, RowOf(grid, "fck"), 4, "35");
              EXPECT_EQ(grid.GetCellString(RowOf(grid, "fcm"), 4), "43");
              EXPECT_EQ(grid.GetCellString(RowOf(grid, "Ecm"), 4), "34077.1");
              TypeIntoCell(grid, RowOf(grid, "fcm"), 3, "fck+9");
              EXPECT_EQ(grid.GetCellString(RowOf(grid, "fcm"), 4), "44");
              EXPECT_EQ(grid.GetCellString(RowOf(grid, "Ecm"), 4), "34313");
              const CString png =
                  PathFromLinux(std::string(VEX_TEST_OUTPUT_DIR) + "/quarnel_main.png");
              EXPECT_TRUE(SaveWindowAsPng(dialog.m_hWnd, png));

              // The session is saved before Cancel, so closing asks no save question, and the box
              // count after the run must stay 0.
              ClickControl(dialog.m_hWnd, CQuarnelDlg::IDC_SAVE);
              ClickControl(dialog.m_hWnd, IDCANCEL);
              EXPECT_FALSE(dialog.ContinueModal());
            },
            {nameTheCopy});
  EXPECT_EQ(boxes.count(), 0u);

  // The second session uses a new handler on the saved files. The copy keeps its value 35, its
  // formula fck+9 and the value 44, while the original C30/37 still shows fck+8 and 38.
  RunDialog(handler, {}, [&](CQuarnelDlg& dialog) {
    ChoosePath(dialog, "Beton", "Normalbeton", "EC2 NA (DE)", kCopy);
    CFenuGrid& grid = Grid(dialog);
    EXPECT_EQ(grid.GetCellString(RowOf(grid, "fck"), 4), "35");
    EXPECT_EQ(grid.GetCellString(RowOf(grid, "fcm"), 3), "fck+9");
    EXPECT_EQ(grid.GetCellString(RowOf(grid, "fcm"), 4), "44");
    Choose(dialog, CQuarnelDlg::IDC_OBJEKT, "C30/37");
    EXPECT_EQ(grid.GetCellString(RowOf(grid, "fck"), 4), "30");
    EXPECT_EQ(grid.GetCellString(RowOf(grid, "fcm"), 3), "fck+8");
    EXPECT_EQ(grid.GetCellString(RowOf(grid, "fcm"), 4), "38");
    ClickControl(dialog.m_hWnd, IDCANCEL);
  });
  EXPECT_EQ(boxes.count(), 0u);

  // The file itself holds the copy's values as Wert01 and Formel attributes. The count of 0 shows
  // that C30/37 was not written into the user file.
  const std::string user = LinuxPath("userMaterial.xml");
  const std::string copy = "//Objekt[@Name='C30/37 Werk']/Eigenschaft";
  EXPECT_EQ(Xpath(user, "string(" + copy + "[@Kurzname='fck']/@Wert01)"), "35");
  EXPECT_EQ(Xpath(user, "string(" + copy + "[@Kurzname='fcm']/@Formel)"), "fck+9");
  EXPECT_EQ(Xpath(user, "string(" + copy + "[@Kurzname='fcm']/@Wert01)"), "44");
  EXPECT_EQ(Xpath(user, "count(//Objekt[@Name='C30/37'])"), "0");
}

}  // namespace
