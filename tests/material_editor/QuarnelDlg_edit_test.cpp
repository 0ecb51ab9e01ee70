// The material editor's dialog writing edits back: grid rows into their property elements, the
// priority field, and deleting objects.
#include <gtest/gtest.h>

#include "material_editor/CopyDlg.h"
#include "tests/material_editor/quarnel_fixture.h"
#include "tests/support/xml_check.h"

using namespace vex::ui::test;

namespace {

// Each test starts from the small standard and user databases.
class QuarnelEditTest : public QuarnelDlgTest {
 protected:
  void SetUp() override {
    QuarnelDlgTest::SetUp();
    WriteStandard(SmallStandard());
    WriteUser(SmallUser());
  }

  // Attributes of the user file's "Eigen" property, sorted: "Formel=...;Wert01=...".
  std::string SavedEigen(const std::string& kurzname) const {
    // Every Eigenschaft in the user file with that short name gives one entry of sorted attributes
    // joined by ';', such as "['Kurzname=fck;Wert01=20']".
    return PythonEtree(LinuxPath("userMaterial.xml"),
                       "[';'.join(k + '=' + v for k, v in sorted(p.attrib.items())) for p in "
                       "root.iter('Eigenschaft') if p.get('Kurzname') == '" +
                           kurzname + "']");
  }
};

TEST_F(QuarnelEditTest, EditOfAUserObjectIsStoredWhenAnotherObjectIsChosen) {
  CFenuHandler& handler = Handler();
  RunDialog(handler, kConcrete, [&](CQuarnelDlg& dialog) {
    Choose(dialog, CQuarnelDlg::IDC_OBJEKT, "Eigen");
    CFenuGrid& grid = Grid(dialog);
    TypeIntoCell(grid, RowOf(grid, "fck"), 4, "25");
    // The dependent fcm is recomputed to 33 as soon as fck is typed.
    EXPECT_EQ(grid.GetCellString(RowOf(grid, "fcm"), 4), "33");
    // Choosing another object writes the edit into the user's elements before any save, as the
    // reads below show.
    Choose(dialog, CQuarnelDlg::IDC_OBJEKT, "C30/37");
    const int eigen = ObjectElement(handler, "Beton", "Normalbeton", "EC2 NA (DE)", "Eigen", 1);
    EXPECT_STREQ(RUDAV_GetString(PropertyElement(eigen, "fck"), "Wert01"), "25");
    EXPECT_STREQ(RUDAV_GetString(PropertyElement(eigen, "fcm"), "Wert01"), "33");
  });
}

// A cleared formula and an emptied further value are removed from the element; the rest stays.
TEST_F(QuarnelEditTest, ClearedFormulaAndEmptiedFurtherValueLoseTheirAttributes) {
  RunDialog(Handler(), kConcrete, [&](CQuarnelDlg& dialog) {
    Choose(dialog, CQuarnelDlg::IDC_OBJEKT, "Eigen");
    CFenuGrid& grid = Grid(dialog);
    // Column 5 is the further value and column 3 the formula; after saving, fck keeps only
    // Kurzname and Wert01, and fcm has no Formel.
    TypeIntoCell(grid, RowOf(grid, "fck"), 5, "");
    TypeIntoCell(grid, RowOf(grid, "fcm"), 3, "");
    ClickControl(dialog.m_hWnd, CQuarnelDlg::IDC_SAVE);
  });
  EXPECT_EQ(SavedEigen("fck"), "['Kurzname=fck;Wert01=20']");
  EXPECT_EQ(SavedEigen("fcm").find("Formel"), std::string::npos) << SavedEigen("fcm");
}

// Rows go back to the elements they came from, even once a short name was cleared and the object
// was written twice.
TEST_F(QuarnelEditTest, ClearedShortNameLeavesEveryOtherPropertyInItsOwnElement) {
  // A wood object with three properties, plus a second object to switch to so that the first is
  // written again.
  WriteStandard(SmallStandard() +
                NormPath("Holz", "Nadelholz", "EC5",
                         "<Objekt Name=\"C24\"><Eigenschaft Kurzname=\"a\" Wert01=\"1\"/>"
                         "<Eigenschaft Kurzname=\"b\" Wert01=\"2\"/>"
                         "<Eigenschaft Kurzname=\"c\" Wert01=\"3\"/></Objekt>" +
                             Object("C30")));
  CFenuHandler& handler = Handler();
  RunDialog(handler, {"Holz", "Nadelholz", "EC5", "C24", 1, 0}, [&](CQuarnelDlg& dialog) {
    CFenuGrid& grid = Grid(dialog);
    // Column 0 is the short name; emptying a's must not move any row's values into another
    // element.
    TypeIntoCell(grid, RowOf(grid, "a"), 0, "");
    ClickControl(dialog.m_hWnd, CQuarnelDlg::IDC_SAVE);
    // Choosing C30 writes C24 a second time, after the save has already written it.
    Choose(dialog, CQuarnelDlg::IDC_OBJEKT, "C30");
    const int object = ObjectElement(handler, "Holz", "Nadelholz", "EC5", "C24", 0);
    std::vector<std::string> properties;
    for (int p = RUDAV_FindFirstChild(object, "Eigenschaft"); p != 0;
         p = RUDAV_FindNextChild(p, "Eigenschaft")) {
      // Each text is read before the next call reuses its buffer.
      const std::string kurzname = RUDAV_GetString(p, "Kurzname");
      properties.push_back(kurzname + "=" + RUDAV_GetString(p, "Wert01"));
    }
    // The first element keeps its value under an empty short name, and b and c stay in their own
    // elements.
    EXPECT_EQ(properties, std::vector<std::string>({"=1", "b=2", "c=3"}));
  });
}

TEST_F(QuarnelEditTest, PriorityTakesWholeNumbersOnly) {
  CFenuHandler& handler = Handler();
  CString proposed;
  const auto readProposal = [&proposed](CDialog& copy) {
    proposed = ControlText(FindControl(copy.m_hWnd, CCopyDlg::IDC_COPY_PRIORITY));
    ClickControl(copy.m_hWnd, IDCANCEL);
  };
  RunDialog(handler, {"Beton", "Normalbeton", "EC2 NA (DE)", "C35/45", 1, 0},
            [&](CQuarnelDlg& dialog) {
              const int object =
                  ObjectElement(handler, "Beton", "Normalbeton", "EC2 NA (DE)", "C35/45", 0);
              // "abc" and "-1" are refused and the stored 2 stays; "7" is taken; " 9 " is stored
              // as "9".
              const struct {
                const char* typed;
                const char* stored;
              } cases[] = {{"abc", "2"}, {"-1", "2"}, {"7", "7"}, {" 9 ", "9"}};
              for (const auto& c : cases) {
                TypePriority(dialog, c.typed);
                EXPECT_STREQ(RUDAV_GetString(object, "Prioritaet"), c.stored) << c.typed;
              }
              // The copy proposes one above the highest priority, the one just typed included.
              Choose(dialog, CQuarnelDlg::IDC_OBJEKT, "C30/37");
              // 50 becomes the highest priority in the norm, so the copy of C30/37 proposes 51.
              TypePriority(dialog, "50");
              ClickControl(dialog.m_hWnd, CQuarnelDlg::IDC_COPY);
            },
            {readProposal});
  EXPECT_STREQ(proposed, "51");
}

TEST_F(QuarnelEditTest, UserObjectIsDeletedOnlyAfterYes) {
  CFenuHandler& handler = Handler();
  MessageBoxRecorder boxes;
  // The first delete is answered No, the second Yes.
  boxes.answer(IDNO);
  boxes.answer(IDYES);
  RunDialog(handler, kConcrete, [&](CQuarnelDlg& dialog) {
    Choose(dialog, CQuarnelDlg::IDC_OBJEKT, "Eigen");
    ClickControl(dialog.m_hWnd, CQuarnelDlg::IDC_DELETE);
    ASSERT_EQ(boxes.count(), 1u);
    EXPECT_EQ(boxes.last().text, "Sind Sie sicher, dass sie das Objekt 'Eigen' löschen wollen?");
    EXPECT_EQ(boxes.last().type, static_cast<UINT>(MB_YESNO | MB_ICONQUESTION));
    // After No the object stays and remains selected.
    EXPECT_NE(ObjectElement(handler, "Beton", "Normalbeton", "EC2 NA (DE)", "Eigen", 1), 0);
    EXPECT_EQ(SelectedText(dialog, CQuarnelDlg::IDC_OBJEKT), "Eigen");

    ClickControl(dialog.m_hWnd, CQuarnelDlg::IDC_DELETE);
    EXPECT_EQ(boxes.count(), 2u);
    EXPECT_EQ(ObjectElement(handler, "Beton", "Normalbeton", "EC2 NA (DE)", "Eigen", 1), 0);
    // After Yes the list loses Eigen but keeps an empty entry between C30/37 and C35/45; the first
    // entry is selected and the grid shows its fck of 30.
    EXPECT_EQ(Items(Control(dialog, CQuarnelDlg::IDC_OBJEKT)),
              std::vector<CString>({"C30/37", "", "C35/45"}));
    EXPECT_EQ(Selected(dialog, CQuarnelDlg::IDC_OBJEKT), 0);
    CFenuGrid& grid = Grid(dialog);
    EXPECT_EQ(grid.GetCellString(RowOf(grid, "fck"), 4), "30");
  });
}

TEST_F(QuarnelEditTest, StandardObjectOutsideMakerModeIsNeitherDeletedNorAskedAbout) {
  CFenuHandler& handler = Handler();
  MessageBoxRecorder boxes;
  RunDialog(handler, kConcrete, [&](CQuarnelDlg& dialog) {
    // Outside maker mode the delete button is disabled for a standard object.
    EXPECT_FALSE(Enabled(dialog, CQuarnelDlg::IDC_DELETE));
    // Even a command that reaches the dialog past the disabled button changes nothing.
    dialog.SendMessage(WM_COMMAND, MAKEWPARAM(CQuarnelDlg::IDC_DELETE, BN_CLICKED),
                       reinterpret_cast<LPARAM>(Control(dialog, CQuarnelDlg::IDC_DELETE)));
    // No question is asked and the object stays.
    EXPECT_EQ(boxes.count(), 0u);
    EXPECT_NE(ObjectElement(handler, "Beton", "Normalbeton", "EC2 NA (DE)", "C30/37", 0), 0);
  });
}

TEST_F(QuarnelEditTest, MakerDeletesAStandardObject) {
  CFenuHandler& handler = Handler();
  MessageBoxRecorder boxes;
  boxes.answer(IDYES);
  // Started with the fifth field set to 1, a single Yes removes the standard object from the
  // database and from the list.
  RunDialog(handler, {"Stahl", "Baustahl", "EC3", "S355", 1, 0}, [&](CQuarnelDlg& dialog) {
    ClickControl(dialog.m_hWnd, CQuarnelDlg::IDC_DELETE);
    EXPECT_EQ(boxes.count(), 1u);
    EXPECT_EQ(ObjectElement(handler, "Stahl", "Baustahl", "EC3", "S355", 0), 0);
    EXPECT_EQ(Items(Control(dialog, CQuarnelDlg::IDC_OBJEKT)), std::vector<CString>({"S235"}));
  });
}

TEST_F(QuarnelEditTest, CopyUnderADeletedNameShowsTheNewObject) {
  MessageBoxRecorder boxes;
  boxes.answer(IDYES);
  // The copy dialog's step names the copy after the object just deleted.
  const auto copyAsEigen = [](CDialog& copy) {
    TypeInto(FindControl(copy.m_hWnd, CCopyDlg::IDC_COPY_NEWNAME), "Eigen");
    ClickControl(copy.m_hWnd, IDOK);
  };
  RunDialog(Handler(), kConcrete,
            [&](CQuarnelDlg& dialog) {
              Choose(dialog, CQuarnelDlg::IDC_OBJEKT, "Eigen");
              ClickControl(dialog.m_hWnd, CQuarnelDlg::IDC_DELETE);
              Choose(dialog, CQuarnelDlg::IDC_OBJEKT, "C35/45");
              ClickControl(dialog.m_hWnd, CQuarnelDlg::IDC_COPY);
              // The new object is selected and shows the source's fck of 35, and as a user object
              // it can be deleted.
              EXPECT_EQ(SelectedText(dialog, CQuarnelDlg::IDC_OBJEKT), "Eigen");
              CFenuGrid& grid = Grid(dialog);
              EXPECT_EQ(grid.GetCellString(RowOf(grid, "fck"), 4), "35");
              EXPECT_TRUE(Enabled(dialog, CQuarnelDlg::IDC_DELETE));
            },
            {copyAsEigen});
}

}  // namespace
