// The material editor's dialog closing: the questions about unsaved databases, their answers, the
// three ways to close, and a save that fails.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

#include "tests/material_editor/quarnel_fixture.h"

using namespace vex::ui::test;

namespace {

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
    TypeIntoCell(grid, RowOf(grid, "fck"), 4, "25");
  }
  std::string UserFile() const { return ReadBytes(LinuxPath("userMaterial.xml")); }
};

TEST_F(QuarnelCloseTest, NothingChangedClosesWithoutAQuestion) {
  CFenuHandler& handler = Handler();
  MessageBoxRecorder boxes;
  const INT_PTR result = RunDialog(handler, kConcrete, [](CQuarnelDlg& dialog) {
    Choose(dialog, CQuarnelDlg::IDC_OBJEKT, "Eigen");
    Choose(dialog, CQuarnelDlg::IDC_OBJEKT, "C35/45");
    ClickControl(dialog.m_hWnd, IDCANCEL);
    EXPECT_FALSE(dialog.ContinueModal());
  });
  EXPECT_EQ(result, IDCANCEL);
  EXPECT_EQ(boxes.count(), 0u);
  EXPECT_EQ(handler.GetStandardRoot(), 0);
  EXPECT_EQ(handler.GetUserRoot(), 0);
}

TEST_F(QuarnelCloseTest, UserEditAsksOnlyAboutTheUserDatabase) {
  const std::string before = UserFile();
  const struct {
    int answer;
    bool staysOpen;
    bool saved;
  } cases[] = {{IDCANCEL, true, false}, {IDNO, false, false}, {IDYES, false, true}};
  for (const auto& c : cases) {
    WriteUser(SmallUser());
    MessageBoxRecorder boxes;
    boxes.answer(c.answer);
    RunDialog(Handler(), kConcrete, [&](CQuarnelDlg& dialog) {
      EditEigen(dialog);
      ClickControl(dialog.m_hWnd, IDCANCEL);
      EXPECT_EQ(dialog.ContinueModal() != FALSE, c.staysOpen) << c.answer;
    });
    ASSERT_EQ(boxes.count(), 1u) << c.answer;
    EXPECT_EQ(boxes.last().text, kUserQuestion);
    EXPECT_EQ(boxes.last().type, static_cast<UINT>(MB_YESNOCANCEL | MB_ICONQUESTION));
    EXPECT_EQ(UserFile() != before, c.saved) << c.answer;
    if (c.saved) {
      EXPECT_NE(UserFile().find("Wert01=\"25\""), std::string::npos);
    }
  }
}

// Loading recalculates a stale stored result, so the standard database changed although a user
// cannot edit it; that question comes first.
TEST_F(QuarnelCloseTest, StandardQuestionComesBeforeTheUserQuestion) {
  WriteStandard(SmallStandard() +
                NormPath("Beton", "Leichtbeton", "EC2",
                         "<Objekt Name=\"LC20/22\"><Eigenschaft Kurzname=\"fck\" Wert01=\"20\"/>"
                         "<Eigenschaft Kurzname=\"fcm\" Formel=\"fck+8\" Wert01=\"0\"/>"
                         "</Objekt>"));
  MessageBoxRecorder boxes;
  boxes.answer(IDYES);
  boxes.answer(IDNO);
  RunDialog(Handler(), {"Beton", "", "", "", 0, 0}, [](CQuarnelDlg& dialog) {
    EditEigen(dialog);
    Choose(dialog, CQuarnelDlg::IDC_UKAT, "Leichtbeton");
    ClickControl(dialog.m_hWnd, IDCANCEL);
    EXPECT_FALSE(dialog.ContinueModal());
  });
  ASSERT_EQ(boxes.count(), 2u);
  EXPECT_EQ(boxes.boxes()[0].text, kStandardQuestion);
  EXPECT_EQ(boxes.boxes()[1].text, kUserQuestion);
  // Yes wrote the recalculated result into the standard file.
  EXPECT_NE(ReadBytes(LinuxPath("material.xml")).find("Wert01=\"28\""), std::string::npos);
}

TEST_F(QuarnelCloseTest, CloseButtonCloseBoxAndEscapeAskAlike) {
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
  std::filesystem::create_directories(LinuxPath("user"));
  WriteBytes(LinuxPath("user/userMaterial.xml"), ReadBytes(LinuxPath("userMaterial.xml")));
  VXFENU_SetPathsForTest(InsidePath("material.xml"), InsidePath("user\\userMaterial.xml"));
  MessageBoxRecorder boxes;
  boxes.answer(IDYES);
  boxes.answer(IDOK);
  boxes.answer(IDNO);
  RunDialog(Handler(), kConcrete, [&](CQuarnelDlg& dialog) {
    EditEigen(dialog);
    std::filesystem::remove_all(LinuxPath("user"));
    ClickControl(dialog.m_hWnd, IDCANCEL);
    EXPECT_TRUE(dialog.ContinueModal());
    ASSERT_EQ(boxes.count(), 2u);
    EXPECT_EQ(boxes.last().text, "Fehler beim Speichern der Materialdatei '" +
                                     InsidePath("user\\userMaterial.xml") + "'!");
    EXPECT_EQ(boxes.last().type & MB_ICONMASK, static_cast<UINT>(MB_ICONERROR));
    ClickControl(dialog.m_hWnd, IDCANCEL);
    EXPECT_FALSE(dialog.ContinueModal());
  });
  ASSERT_EQ(boxes.count(), 3u);
  EXPECT_EQ(boxes.last().text, kUserQuestion);
}

}  // namespace
