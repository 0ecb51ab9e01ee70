// The section edit dialog's tests: a root folder with the shipped section types and profile
// database, the drawing control registered, and the steps a person takes in the dialog.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "outside/zornal/profile_dialog.h"
#include "outside/zornal/zornal.h"
#include "platform/base/codepage.h"
#include "platform/ui/afxwin.h"
#include "platform/ui/test_api.h"
#include "section_generator/DlgEdit.h"
#include "section_generator/Tovrin.h"
#include "section_generator/TovrinModule.h"
#include "tests/outside/zornal/profile_dialog_driver.h"
#include "tests/section_generator/WallLines.h"
#include "tests/support/control_module.h"
#include "tests/support/message_box_recorder.h"
#include "tests/support/temp_env.h"

// Gives each test a root folder with copies of the shipped section types and profil.lmd, points
// Tovrin at it and registers the drawing control; the helpers act on the dialog as a person would.
class SectionEditDialog : public TempEnvTest {
 protected:
  void SetUp() override {
    namespace fs = std::filesystem;
    // The desktop is reset here and again in TearDown.
    vex::ui::test::ResetDesktop();
    fs::create_directories(root() + "/cf/tvr");
    // Every shipped type file is copied, so the tests find the shipped types and may add their own
    // next to them.
    for (const fs::directory_entry& entry : fs::directory_iterator(VEX_ROOT_DIR "/cf/tvr"))
      fs::copy_file(entry.path(), root() + "/cf/tvr/" + entry.path().filename().string());
    fs::copy_file(VEX_ROOT_DIR "/profil.lmd", root() + "/profil.lmd");
    // Tovrin_Exit comes before the root is set; TearDown repeats it and clears the root with
    // nullptr.
    Tovrin_Exit();
    TovrinSetRootFolderForTest(PathFromLinux(root()));
    // Registers the drawing control through the module's own DllRegisterServer export, which must
    // return S_OK.
    ASSERT_EQ(test_modules::CallModuleExport(VISTRAL2D_MODULE, "DllRegisterServer"), S_OK);
  }
  void TearDown() override {
    Tovrin_Exit();
    TovrinSetRootFolderForTest(nullptr);
    vex::ui::test::ResetDesktop();
  }

  // A dynamic_cast to a reference throws std::bad_cast if the dialog is not a CDlgEdit.
  static CDlgEdit& Edit(CDialog& d) { return dynamic_cast<CDlgEdit&>(d); }
  static bool Visible(CDialog& d, int id) {
    return ::IsWindowVisible(::GetDlgItem(d.m_hWnd, id)) != FALSE;
  }
  static bool Checked(CDialog& d, int id) {
    return ::SendMessage(::GetDlgItem(d.m_hWnd, id), BM_GETCHECK, 0, 0) == BST_CHECKED;
  }
  static std::vector<int> CheckedButtons(CDialog& d) {
    std::vector<int> ids;
    // Ids 1010 to 1033, 24 controls, are checked in rising order, so the result is sorted.
    for (int id = 1010; id <= 1033; ++id)
      if (Checked(d, id)) ids.push_back(id);
    return ids;
  }

  // The grid row whose label is text; -1 when there is none.
  static int Row(CDlgEdit& d, const char* label) {
    // Column 0 holds the labels; the first row that matches wins.
    for (int row = 0; row < d.m_grid.GetRowCount(); ++row)
      if (d.m_grid.GetItemText(row, 0) == label) return row;
    ADD_FAILURE() << "no row " << label;
    return -1;
  }
  static CPoint ValueCentre(CDlgEdit& d, int row) {
    CRect rect;
    // Column 1 holds the value; a failed lookup is recorded, and the centre of rect is returned
    // all the same.
    EXPECT_TRUE(d.m_grid.GetCellRect(row, 1, &rect));
    return rect.CenterPoint();
  }
  // Types text over the value of the row labelled label and finishes the edit.
  static void Type(CDlgEdit& d, const char* label, const char* text) {
    const int row = Row(d, label);
    vex::ui::test::ClickAt(d.m_grid.m_hWnd, ValueCentre(d, row));
    // The click selects the cell and F2 opens its editor; without an editor the assertion returns
    // from Type before any key goes out.
    d.m_grid.OnEditCell(row, 1, CPoint(-1, -1), VK_F2);
    ASSERT_NE(d.m_grid.GetEditorWnd(), nullptr);
    // Delete clears what the editor holds, so the text replaces the old value and Return commits
    // it.
    vex::ui::test::PressKey(VK_DELETE);
    vex::ui::test::TypeText(text);
    vex::ui::test::PressKey(VK_RETURN);
  }
  // Clicks the button of the chapter labelled label.
  static void ClickChapterButton(CDlgEdit& d, const char* label) {
    // A chapter's button lies in the value cell of its row.
    vex::ui::test::ClickAt(d.m_grid.m_hWnd, ValueCentre(d, Row(d, label)));
  }
  // Queues the pick dialog's step: profile name in folder, then OK; an empty name cancels.
  static void QueuePick(vex::ui::test::ModalScript& script, const char* folder, const char* name) {
    // Captured by value, as the step runs later, once the pick dialog opens; with an empty name
    // the folder is ignored.
    script.Then([=](CDialog& d) {
      if (*name == '\0') {
        vex::ui::test::ClickControl(d.m_hWnd, IDCANCEL);
        return;
      }
      profile_dialog_driver::Choose(d, IDC_ZRN_FOLDERS, folder);
      profile_dialog_driver::Choose(d, IDC_ZRN_PROFILES, name);
      vex::ui::test::ClickControl(d.m_hWnd, IDOK);
    });
  }

  static int EditSection(int profile, const std::vector<int>& types) {
    // The vector supplies count and pointer; an empty one passes a count of 0.
    return Tovrin_EditSection(profile, static_cast<int>(types.size()), types.data());
  }

  // A kind-0 profile whose two lines carry the unregistered type 99, with groups.
  static int ForeignProfile() {
    const int profile = ZRN_PRO_Create();
    EXPECT_EQ(ZRN_PRO_Init(profile, ZRN_KIND_WLINES), 1);
    // Zero-initialised: the first line runs from (0,0) to (0,8), 2 thick; the second keeps x1 0
    // and y2 8 and so runs from (0,8) to (5,8), 1.5 thick.
    WLine line{};
    line.y2 = 8;
    line.d1 = line.d2 = 2;
    line.r11 = 0.25;
    EXPECT_EQ(ZRN_PRO_AddWLine(profile, line), 1);
    line.x2 = 5;
    line.y1 = 8;
    line.d1 = line.d2 = 1.5;
    EXPECT_EQ(ZRN_PRO_AddWLine(profile, line), 1);
    // 99 * 256 = 25344 puts type 99 above the low part; the second line adds 7, giving 25351.
    EXPECT_EQ(ZRN_PRO_SetWLineParam(profile, 0, 1, 99 * 256), 1);
    EXPECT_EQ(ZRN_PRO_SetWLineParam(profile, 1, 1, 99 * 256 + 7), 1);
    EXPECT_EQ(ZRN_PRO_SetWLineGroup(profile, 0, 0, "Steg"), 1);
    EXPECT_EQ(ZRN_PRO_SetWLineGroup(profile, 1, 1, "Gurt außen"), 1);
    return profile;
  }

  // Records each message box a test raises; tests read its count and the text of the last one.
  MessageBoxRecorder m_boxes;
};

inline void ExpectSameLines(const std::vector<WallLineRecord>& a,
                            const std::vector<WallLineRecord>& b, double tolerance) {
  // On a size mismatch the assertion returns before lines are paired; otherwise lines are compared
  // in order.
  ASSERT_EQ(a.size(), b.size());
  for (size_t i = 0; i < a.size(); ++i) {
    const WLine& x = a[i].record;
    const WLine& y = b[i].record;
    EXPECT_EQ(x.excenter, y.excenter) << "line " << i;
    // A failure names the value by its index in this order: x1, y1, x2, y2, d1, d2, r11, r21, r12,
    // r22.
    const double xs[] = {x.x1, x.y1, x.x2, x.y2, x.d1, x.d2, x.r11, x.r21, x.r12, x.r22};
    const double ys[] = {y.x1, y.y1, y.x2, y.y2, y.d1, y.d2, y.r11, y.r21, y.r12, y.r22};
    for (size_t k = 0; k < std::size(xs); ++k)
      EXPECT_NEAR(xs[k], ys[k], tolerance) << "line " << i << ", value " << k;
    // Parameters and groups must match exactly, whatever the tolerance.
    EXPECT_EQ(a[i].param, b[i].param) << "line " << i;
    EXPECT_EQ(a[i].group, b[i].group) << "line " << i;
  }
}
