// Material editor dialog tests: CQuarnelDlg run modally on the test's databases, with a step that
// acts in it as a person would, and further steps for the dialogs it opens.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "material_editor/QuarnelDlg.h"
#include "platform/ui/control_test_api.h"
#include "tests/material_editor/fenu_fixture.h"
#include "tests/support/message_box_recorder.h"

struct QuarnelStart {
  CString kat;
  CString ukat;
  CString norm;
  CString objekt;
  int maker = 0;
  int edition = 0;
};

class QuarnelDlgTest : public FenuTest {
 protected:
  using Step = std::function<void(CDialog&)>;

  void SetUp() override {
    FenuTest::SetUp();
    vex::ui::test::ResetDesktop();
  }
  void TearDown() override {
    vex::ui::test::ResetDesktop();
    FenuTest::TearDown();
  }

  void UseShippedDatabases() const {
    const std::string shipped = VEX_ROOT_DIR;
    WriteBytes(LinuxPath("material.xml"), ReadBytes(shipped + "/material.xml"));
    WriteBytes(LinuxPath("userMaterial.xml"), ReadBytes(shipped + "/userMaterial.xml"));
  }

  // Runs the dialog on handler; inside acts in it, then each further step answers the next
  // dialog that opens (the copy dialog, the about box, the file dialog). The dialog's result.
  INT_PTR RunDialog(CFenuHandler& handler, const QuarnelStart& start,
                    const std::function<void(CQuarnelDlg&)>& inside,
                    const std::vector<Step>& further = {}) {
    CQuarnelDlg dialog(handler, nullptr);
    dialog.m_kat = start.kat;
    dialog.m_ukat = start.ukat;
    dialog.m_norm = start.norm;
    dialog.m_objekt = start.objekt;
    dialog.m_makerMode = start.maker;
    dialog.m_editionFlag = start.edition;
    vex::ui::test::ModalScript script;
    script.Then([&](CDialog& shown) {
      EXPECT_EQ(&shown, &dialog);
      inside(dialog);
    });
    for (const Step& step : further) script.Then(step);
    return dialog.DoModal();
  }

  static HWND Control(CDialog& dialog, int id) {
    return vex::ui::test::FindControl(dialog.m_hWnd, id);
  }
  static bool Enabled(CDialog& dialog, int id) {
    return vex::ui::test::IsEnabled(Control(dialog, id));
  }
  static bool Visible(CDialog& dialog, int id) {
    return vex::ui::test::IsVisible(Control(dialog, id));
  }
  static int Selected(CDialog& dialog, int id) {
    return vex::ui::test::SelectedIndex(Control(dialog, id));
  }
  static CString SelectedText(CDialog& dialog, int id) {
    const int index = Selected(dialog, id);
    const std::vector<CString> items = vex::ui::test::Items(Control(dialog, id));
    return index >= 0 && index < static_cast<int>(items.size()) ? items[index] : CString();
  }
  static void Choose(CDialog& dialog, int id, LPCTSTR text) {
    EXPECT_TRUE(vex::ui::test::ChooseComboItem(Control(dialog, id), text)) << id << " " << text;
  }
  static void ChoosePath(CDialog& dialog, LPCTSTR kat, LPCTSTR ukat, LPCTSTR norm, LPCTSTR objekt) {
    Choose(dialog, CQuarnelDlg::IDC_KAT, kat);
    Choose(dialog, CQuarnelDlg::IDC_UKAT, ukat);
    Choose(dialog, CQuarnelDlg::IDC_NORM, norm);
    Choose(dialog, CQuarnelDlg::IDC_OBJEKT, objekt);
  }

  static CFenuGrid& Grid(CDialog& dialog) {
    return *static_cast<CFenuGrid*>(
        CWnd::FromHandlePermanent(Control(dialog, CQuarnelDlg::IDC_GRID)));
  }
  static int RowOf(CFenuGrid& grid, LPCTSTR shortName) {
    for (int row = 1; row < grid.GetRowCount(); ++row)
      if (grid.GetCellString(row, 0) == shortName) return row;
    ADD_FAILURE() << "no row " << shortName;
    return 1;
  }
  // Clicks the cell, opens its editor with F2, types text over what it holds, and ends with Enter.
  static void TypeIntoCell(CFenuGrid& grid, int row, int col, LPCTSTR text) {
    CRect rect;
    ASSERT_TRUE(grid.GetCellRect(row, col, &rect)) << row << "," << col;
    vex::ui::test::ClickAt(grid.m_hWnd, rect.CenterPoint());
    vex::ui::test::PressKey(VK_F2);
    if (grid.GetEditorWnd() == nullptr) return;  // a read-only cell takes no text
    vex::ui::test::PressKey(VK_DELETE);
    vex::ui::test::TypeText(text);
    vex::ui::test::PressKey(VK_RETURN);
    // Enter moves on to the next cell's editor, as Tab does; Escape leaves that one unchanged.
    if (grid.GetEditorWnd() != nullptr) vex::ui::test::PressKey(VK_ESCAPE);
  }
  // Types text into the priority edit and leaves it with Tab.
  static void TypePriority(CDialog& dialog, LPCTSTR text) {
    const HWND edit = Control(dialog, CQuarnelDlg::IDC_PRIORITY);
    vex::ui::test::Click(edit);
    vex::ui::test::PressKey('A', {VK_CONTROL});
    vex::ui::test::PressKey(VK_DELETE);
    vex::ui::test::TypeText(text);
    vex::ui::test::PressKey(VK_TAB);
  }

  // The first Objekt element named name on the path in the standard (user 0) or user database.
  static int ObjectElement(CFenuHandler& handler, LPCTSTR kat, LPCTSTR ukat, LPCTSTR norm,
                           LPCTSTR name, int user) {
    return RUDAV_FindFirstChildWithAttr(handler.FindNormElement(kat, ukat, norm, user), "Name",
                                        name);
  }
  static int PropertyElement(int object, LPCTSTR kurzname) {
    return RUDAV_FindFirstChildWithAttr(object, "Kurzname", kurzname);
  }
};

inline const char kUserQuestion[] =
    "Die Benutzer - Materialdatei wurde verändert,\nSollen die Änderungen gespeichert werden?";
inline const char kStandardQuestion[] =
    "Die VEX - Materialdatei wurde verändert,\nSollen die Änderungen gespeichert werden?";

// Beton (no priority, so 0) with C30/37 in slot 0 and C35/45 in slot 2, slot 1 empty; Stahl with
// two subcategories, Baustahl with two norms.
inline std::string SmallStandard() {
  return NormPath("Beton", "Normalbeton", "EC2 NA (DE)",
                  "<Eigenschaft Kurzname=\"gamma\" Wert01=\"25\"/>" +
                      Object("C30/37", "Prioritaet=\"0\"", "fck", "30") +
                      Object("C35/45", "Prioritaet=\"2\"", "fck", "35")) +
         "<Kategorie Name=\"Stahl\" Prioritaet=\"1\"><Unterkategorie Name=\"Baustahl\">"
         "<Norm Name=\"EC3\">" +
         Object("S235") + Object("S355", "", "fy", "355") +
         "</Norm><Norm Name=\"EC3 alt\" Prioritaet=\"1\">" + Object("St 37") +
         "</Norm></Unterkategorie><Unterkategorie Name=\"Edelstahl\" Prioritaet=\"1\">"
         "<Norm Name=\"EN 1993-1-4\">" +
         Object("1.4301") + "</Norm></Unterkategorie></Kategorie>";
}

// The user's own concrete "Eigen", listed after the standard ones: fck with a second value and
// fcm computed from it.
inline std::string SmallUser() {
  return NormPath("Beton", "Normalbeton", "EC2 NA (DE)",
                  "<Objekt Name=\"Eigen\"><Eigenschaft Kurzname=\"fck\" Wert01=\"20\" "
                  "Wert02=\"1\"/><Eigenschaft Kurzname=\"fcm\" Formel=\"fck+8\" "
                  "Wert01=\"28\"/></Objekt>");
}

inline const QuarnelStart kConcrete{"Beton", "Normalbeton", "EC2 NA (DE)", "", 0, 0};
