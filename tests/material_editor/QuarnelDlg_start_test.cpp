// The material editor's dialog at its start: preselection from the command line, the buttons each
// kind of object allows, the edition's user database, help and the about box.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>

#include "common/Folders.h"
#include "platform/base/codepage.h"
#include "platform/ui/file_dialog.h"
#include "tests/material_editor/quarnel_fixture.h"
#include "tests/support/argv_record.h"
#include "tests/support/test_files.h"

using namespace vex::ui::test;

namespace {

class QuarnelStartTest : public QuarnelDlgTest {
 protected:
  void SetUp() override {
    QuarnelDlgTest::SetUp();
    WriteStandard(SmallStandard());
    WriteUser(SmallUser());
  }
};

// Category and subcategory are given, so both lists show them and are disabled. The norm list was
// left empty, so it stays enabled at index 0, which is EC3, the first norm of Baustahl. That in
// turn loads EC3's first object, S235.
TEST_F(QuarnelStartTest, PreselectedListsAreLockedAndTheNextOneStartsAtItsFirstItem) {
  RunDialog(Handler(), {"Stahl", "Baustahl", "", "", 0, 0}, [](CQuarnelDlg& dialog) {
    EXPECT_EQ(SelectedText(dialog, CQuarnelDlg::IDC_KAT), "Stahl");
    EXPECT_FALSE(Enabled(dialog, CQuarnelDlg::IDC_KAT));
    EXPECT_EQ(SelectedText(dialog, CQuarnelDlg::IDC_UKAT), "Baustahl");
    EXPECT_FALSE(Enabled(dialog, CQuarnelDlg::IDC_UKAT));
    EXPECT_EQ(Selected(dialog, CQuarnelDlg::IDC_NORM), 0);
    EXPECT_EQ(SelectedText(dialog, CQuarnelDlg::IDC_NORM), "EC3");
    EXPECT_TRUE(Enabled(dialog, CQuarnelDlg::IDC_NORM));
    EXPECT_EQ(SelectedText(dialog, CQuarnelDlg::IDC_OBJEKT), "S235");
    // Row 0 serves as the grid's header row, which is also why RowOf starts searching at row 1;
    // column 0 of each property row holds the short name.
    EXPECT_EQ(Grid(dialog).GetCellString(1, 0), "fy");
  });
}

// Holz is not in the small standard database, which holds only Beton and Stahl. The category list
// falls back to index 0, Beton, and stays locked because a category was given. The subcategory
// list, given as empty, stays open.
TEST_F(QuarnelStartTest, UnknownCategoryFallsBackToTheFirstAndStaysLocked) {
  RunDialog(Handler(), {"Holz", "", "", "", 0, 0}, [](CQuarnelDlg& dialog) {
    EXPECT_EQ(Selected(dialog, CQuarnelDlg::IDC_KAT), 0);
    EXPECT_EQ(SelectedText(dialog, CQuarnelDlg::IDC_KAT), "Beton");
    EXPECT_FALSE(Enabled(dialog, CQuarnelDlg::IDC_KAT));
    EXPECT_TRUE(Enabled(dialog, CQuarnelDlg::IDC_UKAT));
  });
}

// When an object is given, the norm list above it is locked but the object list is not, so the
// user can still move to another object of the same norm.
TEST_F(QuarnelStartTest, PreselectedObjectIsShownAndItsListStaysOpen) {
  RunDialog(Handler(), {"Stahl", "Baustahl", "EC3", "S355", 0, 0}, [](CQuarnelDlg& dialog) {
    EXPECT_EQ(SelectedText(dialog, CQuarnelDlg::IDC_NORM), "EC3");
    EXPECT_FALSE(Enabled(dialog, CQuarnelDlg::IDC_NORM));
    EXPECT_EQ(SelectedText(dialog, CQuarnelDlg::IDC_OBJEKT), "S355");
    EXPECT_TRUE(Enabled(dialog, CQuarnelDlg::IDC_OBJEKT));
    CFenuGrid& grid = Grid(dialog);
    // RowOf finds the row by its short name instead of a fixed index. Column 4 holds the value,
    // here S355's Wert01 of 355.
    EXPECT_EQ(grid.GetCellString(RowOf(grid, "fy"), 4), "355");
  });
}

// Another interface language: the lists show the catalogue's names but the preselection, which
// comes from a host program, names the German keys; the German help is not offered.
TEST_F(QuarnelStartTest, CatalogueTranslatesWhatIsShownButNotWhatIsCompared) {
  // Each line is tab separated. The fourth field is the German text and the fifth what is shown in
  // its place, as the expectations below bear out.
  const std::string catalogue = LinuxPath("catalogue.txt");
  WriteBytes(catalogue,
             "VEX Eingabe\tfenu\tQuarnel\tStahl\tSteel\n"
             "VEX Eingabe\tfenu\tQuarnel\tBaustahl\tStructural steel\n"
             "VEX Eingabe\tfenu\tQuarnel\tKopie erstellen\tMake a copy\n");
  // The previous value is kept so that it can be restored after the run, or the variable removed
  // if it was unset, and later tests in the same process do not read this catalogue.
  const char* before = getenv("VEX_PARLANCE_CATALOGUE");
  const std::string saved = before != nullptr ? before : "";
  setenv("VEX_PARLANCE_CATALOGUE", catalogue.c_str(), 1);
  RunDialog(Handler(), {"Stahl", "Baustahl", "", "", 0, 0}, [](CQuarnelDlg& dialog) {
    // Beton has no catalogue line, so it is shown as it stands, while Stahl shows as Steel. The
    // preselection "Stahl" still finds its entry, so selection compares keys rather than shown
    // text.
    EXPECT_EQ(Items(Control(dialog, CQuarnelDlg::IDC_KAT)),
              std::vector<CString>({"Beton", "Steel"}));
    EXPECT_EQ(SelectedText(dialog, CQuarnelDlg::IDC_KAT), "Steel");
    EXPECT_EQ(SelectedText(dialog, CQuarnelDlg::IDC_UKAT), "Structural steel");
    EXPECT_EQ(SelectedText(dialog, CQuarnelDlg::IDC_OBJEKT), "S235");
    EXPECT_EQ(ControlText(Control(dialog, CQuarnelDlg::IDC_COPY)), "Make a copy");
    EXPECT_FALSE(Visible(dialog, IDHELP));
  });
  if (before != nullptr) {
    setenv("VEX_PARLANCE_CATALOGUE", saved.c_str(), 1);
  } else {
    unsetenv("VEX_PARLANCE_CATALOGUE");
  }
}

// Each case runs a fresh dialog on kConcrete in the given mode, picks one slot of the object list,
// and checks the buttons. Save is enabled in every case, help is always visible, and the protocol
// button is visible only in maker mode.
TEST_F(QuarnelStartTest, ButtonsFollowTheModeAndTheObject) {
  struct Case {
    int maker;
    int item;  // of the object list: C30/37, the empty slot, C35/45, Eigen
    bool copy, remove, priority;
    const char* shownPriority;
  };
  // In normal mode a standard object can be copied but neither deleted nor reprioritised, while
  // the user's own Eigen can also be deleted. In maker mode delete and priority are always
  // enabled, and copy only when an object is loaded. The priority edit shows the object's
  // Prioritaet (0 for C30/37, 2 for C35/45) and stays empty for the empty slot and for Eigen.
  const Case cases[] = {
      {0, 0, true, false, false, "0"},  // a standard object
      {0, 3, true, true, false, ""},    // the user's own, without a priority
      {1, 0, true, true, true, "0"},    // the maker's standard object
      {1, 1, false, true, true, ""},    // nothing loaded
      {1, 2, true, true, true, "2"},
  };
  for (const Case& c : cases) {
    // This copies kConcrete so that only the mode changes; its object field is empty, so no object
    // is preselected before the slot is chosen.
    QuarnelStart start = kConcrete;
    start.maker = c.maker;
    RunDialog(Handler(), start, [&](CQuarnelDlg& dialog) {
      ASSERT_TRUE(ChooseComboItem(Control(dialog, CQuarnelDlg::IDC_OBJEKT), c.item));
      // The maker/item label, for example "1/2", is attached to each failure so that a failing
      // case can be told apart within the loop.
      const std::string row = std::to_string(c.maker) + "/" + std::to_string(c.item);
      EXPECT_TRUE(Enabled(dialog, CQuarnelDlg::IDC_SAVE)) << row;
      EXPECT_EQ(Enabled(dialog, CQuarnelDlg::IDC_COPY), c.copy) << row;
      EXPECT_EQ(Enabled(dialog, CQuarnelDlg::IDC_DELETE), c.remove) << row;
      EXPECT_EQ(Enabled(dialog, CQuarnelDlg::IDC_PRIORITY), c.priority) << row;
      EXPECT_EQ(ControlText(Control(dialog, CQuarnelDlg::IDC_PRIORITY)), c.shownPriority) << row;
      EXPECT_EQ(Visible(dialog, CQuarnelDlg::IDC_PROTOCOL), c.maker != 0) << row;
      EXPECT_TRUE(Visible(dialog, IDHELP)) << row;
    });
  }
}

// Enter with the focus in the object list must not end the dialog. The recorder is created before
// the run and counted after it, so no message box may appear at any time, not even when the dialog
// closes.
TEST_F(QuarnelStartTest, EnterNeitherClosesNorAsks) {
  CFenuHandler& handler = Handler();
  MessageBoxRecorder boxes;
  RunDialog(handler, kConcrete, [&](CQuarnelDlg& dialog) {
    ::SetFocus(Control(dialog, CQuarnelDlg::IDC_OBJEKT));
    PressKey(VK_RETURN);
    EXPECT_TRUE(dialog.ContinueModal());
    // A nonzero user root shows the handler still holds the user database open after the key
    // press.
    EXPECT_NE(handler.GetUserRoot(), 0);
  });
  EXPECT_EQ(boxes.count(), 0u);
}

// The fifth start field, maker mode 1, makes the protocol button available. Its file dialog is
// answered by saveAs, which replaces the proposed name with a path in the test's folder and
// confirms with OK.
TEST_F(QuarnelStartTest, MakerWritesTheProtocolWhereTheFileDialogSays) {
  const CString path = InsidePath("protokoll.txt");
  const auto saveAs = [&path](CDialog& files) {
    const HWND name = FindControl(files.m_hWnd, IDC_FILE_NAME);
    Click(name);
    // Ctrl+A followed by Delete clears whatever name the file dialog proposes before the new path
    // is typed.
    PressKey('A', {VK_CONTROL});
    PressKey(VK_DELETE);
    TypeText(path);
    ClickControl(files.m_hWnd, IDOK);
  };
  RunDialog(
      Handler(), {"", "", "", "", 1, 0},
      [](CQuarnelDlg& dialog) { ClickControl(dialog.m_hWnd, CQuarnelDlg::IDC_PROTOCOL); },
      {saveAs});
  // The protocol is checked for one name from each category of the database, Beton and S355.
  const std::string protocol = ReadBytes(LinuxPath("protokoll.txt"));
  EXPECT_NE(protocol.find("Beton"), std::string::npos);
  EXPECT_NE(protocol.find("S355"), std::string::npos);
}

// The sixth start field, edition flag 1, makes the handler's user root belong to a document named
// userMaterial_Kestrel64.xml in the test's folder, not userMaterial.xml.
TEST_F(QuarnelStartTest, EditionOpensItsOwnUserDatabase) {
  CFenuHandler& handler = Handler();
  RunDialog(handler, {"", "", "", "", 0, 1}, [&](CQuarnelDlg&) {
    const CString file = RUDAV_GetCompleteFileName(RUDAV_GetDocument(handler.GetUserRoot()));
    EXPECT_EQ(file, InsidePath("userMaterial_Kestrel64.xml"));
  });
}

// Help goes to a recording opener first on PATH, as the desktop's would open the file.
TEST_F(QuarnelStartTest, HelpButtonAndF1OpenTheGuideBelowTheRootFolder) {
  // A bin folder whose xdg-open links to the argv recorder is put in front of PATH. Opening the
  // guide therefore runs the recorder, and its arguments are read back through the fifo that
  // recording creates.
  const std::string bin = root() + "/bin";
  ASSERT_EQ(mkdir(bin.c_str(), 0777), 0);
  ASSERT_EQ(symlink(ArgvRecorderPath().c_str(), (bin + "/xdg-open").c_str()), 0);
  const std::string savedPath = getenv("PATH") != nullptr ? getenv("PATH") : "";
  setenv("PATH", (bin + ":" + savedPath).c_str(), 1);
  ArgvRecording recording(root());
  recording.MakeFifo();
  // The opener must receive exactly one argument: the guide's path under the executable's parent
  // folder, converted to a Linux path.
  const std::vector<std::string> guide = {PathToLinux(GetExeParentFolder()) +
                                          "/help/Materialeditor.pdf"};
  // Only a file that exists is opened; the test program's folder holds no installation.
  const bool placed = !std::filesystem::exists(guide[0]);
  // placed records whether this test created the guide, so only a file it made, and then its
  // folder, is removed afterwards. Removing a folder that is not empty fails quietly through the
  // ignored error code.
  if (placed) WriteBytes(guide[0], "%PDF-1.4");
  RunDialog(Handler(), kConcrete, [&](CQuarnelDlg& dialog) {
    std::vector<std::string> opened;
    ClickControl(dialog.m_hWnd, IDHELP);
    ASSERT_TRUE(recording.ReadFromFifo(opened));
    EXPECT_EQ(opened, guide);
    // F1 in the grid, which gives no help of its own.
    ClickAt(Grid(dialog).m_hWnd, CPoint(5, 5));
    PressKey(VK_F1);
    opened.clear();
    ASSERT_TRUE(recording.ReadFromFifo(opened));
    EXPECT_EQ(opened, guide);
  });
  if (placed) {
    std::error_code ignored;
    std::filesystem::remove(guide[0], ignored);
    std::filesystem::remove(std::filesystem::path(guide[0]).parent_path(), ignored);
  }
  // PATH is set back to the value saved before the bin folder was prepended.
  setenv("PATH", savedPath.c_str(), 1);
}

// The about box opens twice: once through WM_SYSCOMMAND with IDM_ABOUTBOX and once through the
// system menu by keyboard. The step about handles each opening in turn, checks the caption and
// text, and closes with OK, so the counter must end at 2.
TEST_F(QuarnelStartTest, SystemMenuOffersTheAboutBox) {
  int aboutBoxes = 0;
  const auto about = [&aboutBoxes](CDialog& box) {
    ++aboutBoxes;
    CString caption;
    box.GetWindowText(caption);
    EXPECT_EQ(caption, "Info über Quarnel");
    EXPECT_NE(FindControlByText(box.m_hWnd, "Quarnel Version 1.0"), nullptr);
    ClickControl(box.m_hWnd, IDOK);
  };
  // The menu entry is chosen by its text without the mnemonic ampersand that the shown string
  // contains.
  MenuScript menu;
  menu.Choose("Info über Quarnel...");
  RunDialog(Handler(), kConcrete,
            [](CQuarnelDlg& dialog) {
              CMenu* system = dialog.GetSystemMenu(FALSE);
              const int count = system->GetMenuItemCount();
              CString last;
              // The last entry of the system menu is the about entry, and the one before it is a
              // separator, whose ID is 0.
              system->GetMenuString(count - 1, last, MF_BYPOSITION);
              EXPECT_EQ(last, "Inf&o über Quarnel...");
              EXPECT_EQ(system->GetMenuItemID(count - 2), 0u);  // the separator
              dialog.SendMessage(WM_SYSCOMMAND, CQuarnelDlg::IDM_ABOUTBOX, 0);
              // The same from the keyboard: Alt+Space opens the system menu.
              PressKey(VK_SPACE, {VK_MENU});
            },
            {about, about});
  EXPECT_EQ(aboutBoxes, 2);
}

}  // namespace
