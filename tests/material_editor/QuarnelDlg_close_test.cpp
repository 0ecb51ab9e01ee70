// The material editor's dialog closing: the questions about unsaved databases, their answers, the
// three ways to close, and a save that fails.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

#include "tests/material_editor/quarnel_fixture.h"
#include "tests/support/xml_check.h"

using namespace vex::ui::test;

namespace {

// Every test starts from the small standard and user databases.
class QuarnelCloseTest : public QuarnelDlgTest {
 protected:
  void SetUp() override {
    QuarnelDlgTest::SetUp();
    WriteStandard(SmallStandard());
    WriteUser(SmallUser());
  }

  // Chooses the user's "Eigen" and types 25 as its fck.
  static void EditEigen(CQuarnelDlg& dialog) {
    Choose(dialog, CQuarnelDlg::IDC_OBJEKT, "Eigen");
    CFenuGrid& grid = Grid(dialog);
    // Column 4 holds the value, the same column the other tests read with GetCellString.
    TypeIntoCell(grid, RowOf(grid, "fck"), 4, "25");
  }
  // The user file's raw bytes, to tell whether a close wrote it.
  std::string UserFile() const { return ReadBytes(LinuxPath("userMaterial.xml")); }
};

TEST_F(QuarnelCloseTest, NothingChangedClosesWithoutAQuestion) {
  CFenuHandler& handler = Handler();
  MessageBoxRecorder boxes;
  const INT_PTR result = RunDialog(handler, kConcrete, [](CQuarnelDlg& dialog) {
    // Choosing objects without editing must not count as a change.
    Choose(dialog, CQuarnelDlg::IDC_OBJEKT, "Eigen");
    Choose(dialog, CQuarnelDlg::IDC_OBJEKT, "C35/45");
    ClickControl(dialog.m_hWnd, IDCANCEL);
    // FALSE means the modal loop ended, so the cancel closed the dialog.
    EXPECT_FALSE(dialog.ContinueModal());
  });
  EXPECT_EQ(result, IDCANCEL);
  EXPECT_EQ(boxes.count(), 0u);
  // After the dialog, both roots must read 0.
  EXPECT_EQ(handler.GetStandardRoot(), 0);
  EXPECT_EQ(handler.GetUserRoot(), 0);
}

TEST_F(QuarnelCloseTest, UserEditAsksOnlyAboutTheUserDatabase) {
  const std::string before = UserFile();
  // Cancel in the question keeps the dialog open and writes nothing, No closes without saving, and
  // Yes saves before closing.
  const struct {
    int answer;
    bool staysOpen;
    bool saved;
  } cases[] = {{IDCANCEL, true, false}, {IDNO, false, false}, {IDYES, false, true}};
  for (const auto& c : cases) {
    // The user file is rewritten for each case, so each one compares against the same starting
    // bytes.
    WriteUser(SmallUser());
    MessageBoxRecorder boxes;
    // The answer the recorder gives to the next message box.
    boxes.answer(c.answer);
    RunDialog(Handler(), kConcrete, [&](CQuarnelDlg& dialog) {
      EditEigen(dialog);
      ClickControl(dialog.m_hWnd, IDCANCEL);
      EXPECT_EQ(dialog.ContinueModal() != FALSE, c.staysOpen) << c.answer;
    });
    ASSERT_EQ(boxes.count(), 1u) << c.answer;
    EXPECT_EQ(boxes.last().text, kUserQuestion);
    // Only the user question is asked, since only the user database was edited.
    EXPECT_EQ(boxes.last().type, static_cast<UINT>(MB_YESNOCANCEL | MB_ICONQUESTION));
    EXPECT_EQ(UserFile() != before, c.saved) << c.answer;
    if (c.saved) {
      EXPECT_NE(UserFile().find("Wert01=\"25\""), std::string::npos);
    }
  }
}

// Results below 1, above a million, negative and with many digits: shown with five decimals at
// most, saved in full, and neither the next load nor closing finds anything changed.
TEST_F(QuarnelCloseTest, RecomputedValuesAreSavedInFullAndReopenUnchanged) {
  // E = 1 with its results as loading has always stored them.
  const auto property = [](const char* kurzname, const char* formula, const char* value) {
    // Builds an Eigenschaft with a formula and the result stored for E = 1 at six significant
    // digits, such as E/3 stored as "0.333333".
    return std::string("<Eigenschaft Kurzname=\"") + kurzname + "\" Formel=\"" + formula +
           "\" Wert01=\"" + value + "\"/>";
  };
  WriteUser(NormPath("Beton", "Normalbeton", "EC2 NA (DE)",
                     "<Objekt Name=\"Werte\"><Eigenschaft Kurzname=\"E\" Wert01=\"1\"/>" +
                         property("a", "E/3", "0.333333") + property("b", "E*617283.5", "617284") +
                         property("c", "-E/3", "-0.333333") + property("d", "E*11/7", "1.57143") +
                         property("e", "E*5000000/3", "1.66667e+06") + "</Objekt>"));
  // Once E is 2, the shown text is rounded, such as 2/3 shown as "0.66667", while the file must
  // hold enough digits for Python's float of it to equal the exact quotient; 1234567 is whole, so
  // it is shown and stored as is.
  const struct {
    const char* kurzname;
    const char* shown;
    const char* stored;
    const char* exactly;  // the result as Python computes it
  } results[] = {
      {"a", "0.66667", "0.6666666666666666", "2/3"},
      {"b", "1234567", "1234567", "1234567"},
      {"c", "-0.66667", "-0.6666666666666666", "-2/3"},
      {"d", "3.14286", "3.142857142857143", "2*11/7"},
      {"e", "3333333", "3333333.3333333335", "2*5000000/3"},
  };
  MessageBoxRecorder boxes;
  RunDialog(Handler(), kConcrete, [&](CQuarnelDlg& dialog) {
    Choose(dialog, CQuarnelDlg::IDC_OBJEKT, "Werte");
    CFenuGrid& grid = Grid(dialog);
    // Typing 2 into E recomputes every formula that uses it.
    TypeIntoCell(grid, RowOf(grid, "E"), 4, "2");
    for (const auto& r : results)
      EXPECT_EQ(grid.GetCellString(RowOf(grid, r.kurzname), 4), r.shown);
    // Saves first, so the close that follows must find nothing to ask about.
    ClickControl(dialog.m_hWnd, CQuarnelDlg::IDC_SAVE);
    ClickControl(dialog.m_hWnd, IDCANCEL);
    EXPECT_FALSE(dialog.ContinueModal());
  });
  EXPECT_EQ(boxes.count(), 0u);
  const std::string saved = UserFile();
  // Another program reads each attribute as a plain double and gets the result exactly.
  std::string exactly = "{";
  std::string expected = "[";
  for (const auto& r : results) {
    exactly += std::string("'") + r.kurzname + "': " + r.exactly + ", ";
    // Only the first entry gets no leading separator, since expected holds just "[" at that point.
    expected += std::string(expected.size() > 1 ? ", " : "") + "('" + r.kurzname + "', '" +
                r.stored + "', True)";
  }
  // Only properties with a Formel are checked, so E itself is left out.
  EXPECT_EQ(
      PythonEtree(LinuxPath("userMaterial.xml"),
                  "[(p.get('Kurzname'), p.get('Wert01'), float(p.get('Wert01')) == " + exactly +
                      "}[p.get('Kurzname')]) for p in root.iter('Eigenschaft') "
                      "if p.get('Formel')]"),
      expected + "]");

  // A second load must recompute the same results, show the same texts and leave the file exactly
  // as saved, with no question at closing.
  RunDialog(Handler(), kConcrete, [&](CQuarnelDlg& dialog) {
    Choose(dialog, CQuarnelDlg::IDC_OBJEKT, "Werte");
    CFenuGrid& grid = Grid(dialog);
    for (const auto& r : results)
      EXPECT_EQ(grid.GetCellString(RowOf(grid, r.kurzname), 4), r.shown);
    ClickControl(dialog.m_hWnd, IDCANCEL);
    EXPECT_FALSE(dialog.ContinueModal());
  });
  EXPECT_EQ(boxes.count(), 0u);
  EXPECT_EQ(UserFile(), saved);
}

// A chain deeper than two, against the order of the short names: the user's edit is saved with
// its results, and the next load finds nothing to change, so closing asks nothing.
TEST_F(QuarnelCloseTest, AFormulaChainIsSavedAndReopensUnchanged) {
  const auto property = [](const char* kurzname, const char* formula, const char* value) {
    return std::string("<Eigenschaft Kurzname=\"") + kurzname + "\" Formel=\"" + formula +
           "\" Wert01=\"" + value + "\"/>";
  };
  // x depends on y, y on z and z on a, while the file lists them as a, z, y, x, so the chain runs
  // against the order of the short names.
  WriteUser(NormPath("Beton", "Normalbeton", "EC2 NA (DE)",
                     "<Objekt Name=\"Kette\"><Eigenschaft Kurzname=\"a\" Wert01=\"1\"/>" +
                         property("z", "a+1", "2") + property("y", "z+1", "3") +
                         property("x", "y+1", "4") + "</Objekt>"));
  const std::string untouched = UserFile();
  MessageBoxRecorder boxes;
  RunDialog(Handler(), kConcrete, [&](CQuarnelDlg& dialog) {
    Choose(dialog, CQuarnelDlg::IDC_OBJEKT, "Kette");
    CFenuGrid& grid = Grid(dialog);
    // The stored results already fit a = 1, so loading shows 4 and, as checked next, changes
    // nothing.
    EXPECT_EQ(grid.GetCellString(RowOf(grid, "x"), 4), "4");
    ClickControl(dialog.m_hWnd, IDCANCEL);
    EXPECT_FALSE(dialog.ContinueModal());
  });
  EXPECT_EQ(boxes.count(), 0u);
  EXPECT_EQ(UserFile(), untouched);

  RunDialog(Handler(), kConcrete, [&](CQuarnelDlg& dialog) {
    Choose(dialog, CQuarnelDlg::IDC_OBJEKT, "Kette");
    CFenuGrid& grid = Grid(dialog);
    TypeIntoCell(grid, RowOf(grid, "a"), 4, "10");
    // a = 10 gives z = 11, y = 12 and x = 13 through the whole chain.
    EXPECT_EQ(grid.GetCellString(RowOf(grid, "x"), 4), "13");
    ClickControl(dialog.m_hWnd, CQuarnelDlg::IDC_SAVE);
    ClickControl(dialog.m_hWnd, IDCANCEL);
    EXPECT_FALSE(dialog.ContinueModal());
  });
  EXPECT_EQ(boxes.count(), 0u);
  const std::string saved = UserFile();
  EXPECT_EQ(PythonEtree(LinuxPath("userMaterial.xml"),
                        "[(p.get('Kurzname'), p.get('Wert01')) for p in root.iter('Eigenschaft')]"),
            "[('a', '10'), ('z', '11'), ('y', '12'), ('x', '13')]");

  RunDialog(Handler(), kConcrete, [&](CQuarnelDlg& dialog) {
    Choose(dialog, CQuarnelDlg::IDC_OBJEKT, "Kette");
    CFenuGrid& grid = Grid(dialog);
    EXPECT_EQ(grid.GetCellString(RowOf(grid, "x"), 4), "13");
    ClickControl(dialog.m_hWnd, IDCANCEL);
    EXPECT_FALSE(dialog.ContinueModal());
  });
  EXPECT_EQ(boxes.count(), 0u);
  EXPECT_EQ(UserFile(), saved);
}

// Loading recalculates a stale stored result, so the standard database changed although a user
// cannot edit it; that question comes first.
TEST_F(QuarnelCloseTest, StandardQuestionComesBeforeTheUserQuestion) {
  // fcm's stored 0 does not fit fck+8 with fck at 20, so loading the object recalculates it to 28
  // and marks the standard database as changed.
  WriteStandard(SmallStandard() +
                NormPath("Beton", "Leichtbeton", "EC2",
                         "<Objekt Name=\"LC20/22\"><Eigenschaft Kurzname=\"fck\" Wert01=\"20\"/>"
                         "<Eigenschaft Kurzname=\"fcm\" Formel=\"fck+8\" Wert01=\"0\"/>"
                         "</Objekt>"));
  MessageBoxRecorder boxes;
  // Answers in order: Yes to the standard question, then No to the user question.
  boxes.answer(IDYES);
  boxes.answer(IDNO);
  // Starts with only the category chosen, so Leichtbeton can be chosen afterwards.
  RunDialog(Handler(), {"Beton", "", "", "", 0, 0}, [](CQuarnelDlg& dialog) {
    EditEigen(dialog);
    // Loading the Leichtbeton object is what recalculates fcm.
    Choose(dialog, CQuarnelDlg::IDC_UKAT, "Leichtbeton");
    ClickControl(dialog.m_hWnd, IDCANCEL);
    EXPECT_FALSE(dialog.ContinueModal());
  });
  ASSERT_EQ(boxes.count(), 2u);
  EXPECT_EQ(boxes.boxes()[0].text, kStandardQuestion);
  // The standard question must come first, the user question second.
  EXPECT_EQ(boxes.boxes()[1].text, kUserQuestion);
  // Yes wrote the recalculated result into the standard file.
  EXPECT_NE(ReadBytes(LinuxPath("material.xml")).find("Wert01=\"28\""), std::string::npos);
}

TEST_F(QuarnelCloseTest, CloseButtonCloseBoxAndEscapeAskAlike) {
  // Each of three ways to end the dialog, answered No, must ask the user question once and close.
  const struct {
    const char* way;
    std::function<void(CQuarnelDlg&)> close;
  } ways[] = {
      {"button", [](CQuarnelDlg& d) { ClickControl(d.m_hWnd, IDCANCEL); }},
      {"close box", [](CQuarnelDlg& d) { d.SendMessage(WM_SYSCOMMAND, SC_CLOSE, 0); }},
      {"Escape", [](CQuarnelDlg&) { PressKey(VK_ESCAPE); }},
  };
  for (const auto& way : ways) {
    MessageBoxRecorder boxes;
    boxes.answer(IDNO);
    RunDialog(Handler(), kConcrete, [&](CQuarnelDlg& dialog) {
      EditEigen(dialog);
      way.close(dialog);
      EXPECT_FALSE(dialog.ContinueModal()) << way.way;
    });
    ASSERT_EQ(boxes.count(), 1u) << way.way;
    EXPECT_EQ(boxes.last().text, kUserQuestion) << way.way;
  }
}

// The changes must survive a save that fails: the error is shown, the dialog stays, and closing
// again still asks.
TEST_F(QuarnelCloseTest, FailedSaveAtClosingIsReportedAndKeepsTheDialog) {
  // The user file is moved into its own directory and the paths point there, so removing that
  // directory later makes the save fail.
  std::filesystem::create_directories(LinuxPath("user"));
  WriteBytes(LinuxPath("user/userMaterial.xml"), ReadBytes(LinuxPath("userMaterial.xml")));
  VXFENU_SetPathsForTest(InsidePath("material.xml"), InsidePath("user\\userMaterial.xml"));
  MessageBoxRecorder boxes;
  // Answers in order: Yes saves, OK dismisses the error, and No at the second close leaves without
  // saving.
  boxes.answer(IDYES);
  boxes.answer(IDOK);
  boxes.answer(IDNO);
  RunDialog(Handler(), kConcrete, [&](CQuarnelDlg& dialog) {
    EditEigen(dialog);
    // The directory goes away after loading, so only the save at closing fails.
    std::filesystem::remove_all(LinuxPath("user"));
    ClickControl(dialog.m_hWnd, IDCANCEL);
    // The failed save keeps the dialog open.
    EXPECT_TRUE(dialog.ContinueModal());
    ASSERT_EQ(boxes.count(), 2u);
    EXPECT_EQ(boxes.last().text, "Fehler beim Speichern der Materialdatei '" +
                                     InsidePath("user\\userMaterial.xml") + "'!");
    EXPECT_EQ(boxes.last().type & MB_ICONMASK, static_cast<UINT>(MB_ICONERROR));
    ClickControl(dialog.m_hWnd, IDCANCEL);
    EXPECT_FALSE(dialog.ContinueModal());
  });
  // The third box is the user question again, so the failed save kept the changes.
  ASSERT_EQ(boxes.count(), 3u);
  EXPECT_EQ(boxes.last().text, kUserQuestion);
}

}  // namespace
