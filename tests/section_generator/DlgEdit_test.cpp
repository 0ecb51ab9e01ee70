// The section edit dialog driven through the modal hook, as a person at it would: opening with
// the offered types, editing a parameter, OK and Cancel, switching the type and what the drawing
// says when the section cannot be calculated.
#include "section_generator/DlgEdit.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "outside/zornal/zornal.h"
#include "platform/base/codepage.h"
#include "platform/ui/afxwin.h"
#include "platform/ui/test_api.h"
#include "section_generator/Tovrin.h"
#include "tests/section_generator/DlgEditFixture.h"
#include "tests/section_generator/DrawingCalls.h"
#include "tests/section_generator/WallLines.h"
#include "tests/support/test_files.h"

namespace {

namespace fs = std::filesystem;
using vex::ui::test::ClickAt;
using vex::ui::test::ClickControl;
using vex::ui::test::ModalScript;
using vex::ui::test::PressKey;
using vex::ui::test::TypeText;

// ---------------------------------------------------------------------------------------------
// Opening

TEST_F(SectionEditDialog, OffersThreeTypesWithTheirPicturesAndChecksTheProfilesType) {
  // Creates a type-11 section without host values, so the grid shows what the type itself gives,
  // such as the 30.00 in the first dimension row checked below.
  const int profile = Tovrin_CreateSection(11, 0, nullptr, nullptr);
  // The Then step runs inside the modal dialog once it is up. Runs() afterwards counts how often
  // it ran, which tells a dialog that never opened apart from one whose checks passed.
  ModalScript script;
  script.Then([&](CDialog& d) {
    EXPECT_EQ(d.GetDlgCtrlID(), 0);
    CString caption;
    d.GetWindowText(caption);
    EXPECT_EQ(caption, "Parametrisierte Querschnitte");
    // Ids 1010 to 1033 are 24 type buttons. With three offered types only the first three may be
    // visible, so `id <= 1012` expects 1010, 1011 and 1012 shown and every other id hidden.
    for (int id = 1010; id <= 1033; ++id) EXPECT_EQ(Visible(d, id), id <= 1012) << id;
    for (int id = 1010; id <= 1012; ++id) {
      HWND button = ::GetDlgItem(d.m_hWnd, id);
      // BM_GETIMAGE asks the button for the bitmap it displays; a null handle means no picture was
      // set for that type.
      auto picture = reinterpret_cast<HBITMAP>(::SendMessage(button, BM_GETIMAGE, IMAGE_BITMAP, 0));
      ASSERT_NE(picture, nullptr) << id;
      BITMAP info{};
      ASSERT_NE(::GetObject(picture, sizeof info, &info), 0);
      CRect size;
      ::GetWindowRect(button, &size);
      // The bitmap must match the button's window rectangle in both width and height, so a picture
      // of any other size fails here.
      EXPECT_EQ(info.bmWidth, size.Width());
      EXPECT_EQ(info.bmHeight, size.Height());
    }
    EXPECT_TRUE(Visible(d, CDlgEdit::IDC_SAVE_USER));
    // Offered {10, 11, 12}, the profile's type 11 is the second entry, so only the second button
    // is checked.
    EXPECT_EQ(CheckedButtons(d), std::vector<int>{1011});
    CDlgEdit& edit = Edit(d);
    // The dialog's current type must agree with the checked button.
    EXPECT_EQ(edit.m_pCurrentType->protoTypeID, 11);
    // The chapter with its pick button, then the five dimensions.
    EXPECT_EQ(edit.m_grid.GetRowCount(), 6);
    EXPECT_EQ(edit.m_grid.GetItemText(0, 0), "Abmessungen");
    EXPECT_EQ(edit.m_grid.GetButtonText(0, 1), "Profilauswahl");
    // Row 1 is the first dimension, shown with two decimals and its unit.
    EXPECT_EQ(edit.m_grid.GetItemText(1, 1), "30.00 [cm]");
    ClickControl(d.m_hWnd, IDCANCEL);
  });
  // EditSection blocks while the dialog is modal; the script step runs within that call, and after
  // Cancel the call returns 0.
  EXPECT_EQ(EditSection(profile, {10, 11, 12}), 0);
  EXPECT_EQ(script.Runs(), 1);
}

TEST_F(SectionEditDialog, ChoosesTheTypeItOpensWith) {
  struct Case {
    const char* what;
    bool withoutType10;
    std::vector<int> offered;
    int current;
    std::vector<int> checked;
    int visibleButtons;
  };
  std::vector<int> thirty;
  // i % 8 cycles through 0..7, so type 10 sits at indexes 0, 8, 16 and 24. Only 24 buttons exist,
  // so type 10 shows on 1010, 1018 and 1026, and index 24 gets no button.
  for (int i = 0; i < 30; ++i) thirty.push_back(10 + i % 8);
  // Each case gives the offered ids in order, the type the dialog must open with, the buttons
  // checked for it and how many type buttons show. Type 10 offered second checks 1011; type 10 not
  // offered is still chosen but checks nothing.
  const Case cases[] = {
      {"a profile of no registered type opens with type 10", false, {11, 10, 12}, 10, {1011}, 3},
      {"type 10 need not be offered", false, {11, 12}, 10, {}, 2},
      {"30 offered types show 24 buttons", false, thirty, 10, {1010, 1018, 1026}, 24},
      {"without type 10 the first registered offered type", true, {77, 13, 12}, 13, {1011}, 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    if (c.withoutType10) {
      // Deletes type 10's file and ends Tovrin before opening, so this case runs without type 10;
      // 77 is not registered either, and 13 is the first offered id that is.
      fs::remove(root() + "/cf/tvr/type10.tvr");
      Tovrin_Exit();
    }
    ModalScript script;
    script.Then([&](CDialog& d) {
      EXPECT_EQ(Edit(d).m_pCurrentType->protoTypeID, c.current);
      EXPECT_EQ(CheckedButtons(d), c.checked);
      int visible = 0;
      for (int id = 1010; id <= 1033; ++id) visible += Visible(d, id) ? 1 : 0;
      EXPECT_EQ(visible, c.visibleButtons);
      ClickControl(d.m_hWnd, IDCANCEL);
    });
    // ForeignProfile is of no registered type, so the type opened with comes from the fallback
    // rules alone.
    EditSection(ForeignProfile(), c.offered);
    EXPECT_EQ(script.Runs(), 1);
  }
}

TEST_F(SectionEditDialog, NothingToEditOpensNoDialog) {
  // With type 10's file gone, neither the foreign profile's type nor the offered 77 and 78 leave
  // anything to edit.
  fs::remove(root() + "/cf/tvr/type10.tvr");
  ModalScript script;
  const int foreign = ForeignProfile();
  const std::vector<WallLineRecord> before = WallLines(foreign);
  // The return is 0 here as after a Cancel; only Runs() at the end shows that no dialog opened.
  EXPECT_EQ(EditSection(foreign, {77, 78}), 0);
  // Offered lists that offer nothing.
  const int none[] = {11};
  // A negative count and a null list each offer no types; both calls return 0 and leave the lines
  // as they were.
  EXPECT_EQ(Tovrin_EditSection(foreign, -1, none), 0);
  EXPECT_EQ(Tovrin_EditSection(foreign, 1, nullptr), 0);
  // A tolerance of 0.0 means the wall lines must be exactly those from before.
  ExpectSameLines(WallLines(foreign), before, 0.0);

  // 4711 is only a marker; a create-and-edit that opens nothing must overwrite it with -1.
  int profile = 4711;
  EXPECT_EQ(Tovrin_CreateAndEditSection(&profile, 77, 1, none), 0);
  EXPECT_EQ(profile, -1);
  // A null profile pointer is refused without opening a dialog.
  EXPECT_EQ(Tovrin_CreateAndEditSection(nullptr, 11, 1, none), 0);
  EXPECT_EQ(script.Runs(), 0);
}

TEST_F(SectionEditDialog, ATranslatedCaptionHidesTheStoreButton) {
  // The catalogue is UTF-8; the source's literals are not.
  WriteBytes(root() + "/catalogue.txt",
             "VEX Eingabe\tTovrin\tDlgEdit\tParametrisierte Querschnitte\tParametric sections\n"
             "VEX Eingabe\tTovrin\tDlgEdit\tH\xC3\xB6he\tHeight\n"
             "VEX Eingabe\tTovrin\tDlgEdit\tAbbrechen\tCancel\n");
  ::setenv("VEX_PARLANCE_CATALOGUE", (root() + "/catalogue.txt").c_str(), 1);
  // The variable is set before EditSection and cleared only after it returns, so the dialog reads
  // the catalogue while it builds its texts.
  ModalScript script;
  script.Then([&](CDialog& d) {
    CString caption;
    d.GetWindowText(caption);
    EXPECT_EQ(caption, "Parametric sections");
    // With a translated caption the store button is hidden, while the opening test shows it
    // visible under the German caption.
    EXPECT_FALSE(Visible(d, CDlgEdit::IDC_SAVE_USER));
    char cancel[32] = {};
    ::GetWindowText(::GetDlgItem(d.m_hWnd, IDCANCEL), cancel, sizeof cancel);
    EXPECT_STREQ(cancel, "Cancel");
    // Row finds a row by its shown text, so the translated name must be the one in the grid.
    EXPECT_EQ(Row(Edit(d), "Height"), 1);
    ClickControl(d.m_hWnd, IDCANCEL);
  });
  EditSection(Tovrin_CreateSection(10, 0, nullptr, nullptr), {10, 11});
  ::unsetenv("VEX_PARLANCE_CATALOGUE");
  EXPECT_EQ(script.Runs(), 1);
}

// ---------------------------------------------------------------------------------------------
// Editing

TEST_F(SectionEditDialog, ATypedValueIsKeptOnOk) {
  // -1 before the call; a successful create must replace it with a positive id.
  int profile = -1;
  const int offered[] = {10, 11, 12};
  ModalScript script;
  script.Then([&](CDialog& d) {
    CDlgEdit& edit = Edit(d);
    // Type edits the value cell of the row with that name, as a person typing would.
    Type(edit, "Höhe", "40");
    EXPECT_EQ(edit.m_grid.GetItemText(Row(edit, "Höhe"), 1), "40.00 [cm]");
    // Rebuilt at once: the web runs from flange to flange.
    EXPECT_NEAR(SectionValues(edit.m_profile).at("h"), 40, 1e-9);
    ClickControl(d.m_hWnd, IDOK);
  });
  // The call creates a type-11 section and opens the dialog on it with the three offered types;
  // the kept value is then checked on the section itself.
  EXPECT_EQ(Tovrin_CreateAndEditSection(&profile, 11, 3, offered), 0);
  ASSERT_GT(profile, 0);
  EXPECT_EQ(Tovrin_GetType(profile), 11);
  EXPECT_NEAR(SectionValues(profile).at("h"), 40, 1e-9);
  // The lines say so too, read back as a host reopening them would.
  ASSERT_EQ(Tovrin_ChangeSection(profile, 11, 0, nullptr, nullptr), 1);
  EXPECT_NEAR(SectionValues(profile).at("h"), 40, 1e-9);
}

// A click on the drawing while a value is being typed ends the edit with that value, and the
// drawing keeps the focus the click gave it, so the wheel then zooms it.
TEST_F(SectionEditDialog, AClickOnTheDrawingEndsTheEditAndKeepsTheFocus) {
  int profile = -1;
  const int offered[] = {10, 11, 12};
  ModalScript script;
  script.Then([&](CDialog& d) {
    CDlgEdit& edit = Edit(d);
    const int row = Row(edit, "Höhe");
    // The click selects the height's value cell before its editor is opened.
    ClickAt(edit.m_grid.m_hWnd, ValueCentre(edit, row));
    // VK_F2 with the point (-1, -1) opens the in-place editor as the key would; the assert makes
    // sure the typing that follows goes into it.
    edit.m_grid.OnEditCell(row, 1, CPoint(-1, -1), VK_F2);
    ASSERT_NE(edit.m_grid.GetEditorWnd(), nullptr);
    // Delete clears the old text so that the typed 45 replaces it instead of joining it.
    PressKey(VK_DELETE);
    TypeText("45");
    const HWND drawing = ::GetDlgItem(d.m_hWnd, 1003);
    ClickAt(drawing, CPoint(100, 100));
    // The focus stays with the drawing and is not handed back to the grid when the edit ends.
    EXPECT_EQ(::GetFocus(), drawing);
    EXPECT_EQ(edit.m_grid.GetItemText(row, 1), "45.00 [cm]");
    EXPECT_NEAR(SectionValues(edit.m_profile).at("h"), 45, 1e-9);
    ClickControl(d.m_hWnd, IDOK);
  });
  EXPECT_EQ(Tovrin_CreateAndEditSection(&profile, 11, 3, offered), 0);
  ASSERT_GT(profile, 0);
  EXPECT_NEAR(SectionValues(profile).at("h"), 45, 1e-9);
}

TEST_F(SectionEditDialog, CancelPutsTheSectionBack) {
  const char* names[] = {"h", "b"};
  const double values[] = {45, 19};
  // The host sets h 45 and b 19, so the dialog opens on values other than those the type gives by
  // itself.
  const int profile = Tovrin_CreateSection(11, 2, names, values);
  const std::vector<WallLineRecord> before = WallLines(profile);
  ModalScript script;
  script.Then([&](CDialog& d) {
    CDlgEdit& edit = Edit(d);
    EXPECT_EQ(edit.m_grid.GetItemText(Row(edit, "Höhe"), 1), "45.00 [cm]");
    Type(edit, "Höhe", "60");
    ClickControl(d.m_hWnd, 1012);  // and another type
    // Switching the type changes the profile while the dialog is open, not only the grid.
    EXPECT_EQ(Tovrin_GetType(profile), 12);
    ClickControl(d.m_hWnd, IDCANCEL);
  });
  EditSection(profile, {10, 11, 12});
  // After Cancel the type is 11 again and every wall line matches the one from before to within
  // 1e-9.
  EXPECT_EQ(Tovrin_GetType(profile), 11);
  ExpectSameLines(WallLines(profile), before, 1e-9);
}

// A host reads the values of the section it has, not those the cancelled dialog showed, also
// for a type the dialog switched through.
TEST_F(SectionEditDialog, AfterCancelTheHostReadsTheRestoredSection) {
  const int profile = Tovrin_CreateSection(11, 0, nullptr, nullptr);
  const char* names[] = {"h"};
  const double values[] = {12};
  // A second, separate type-13 section with h 12; it must keep 12 although 25 is typed while the
  // dialog shows type 13.
  const int angle = Tovrin_CreateSection(13, 1, names, values);
  ModalScript script;
  script.Then([&](CDialog& d) {
    CDlgEdit& edit = Edit(d);
    Type(edit, "Höhe", "40");
    // Typing writes through to the host's profile at once, so a host reading during the dialog
    // would see 40.
    EXPECT_NEAR(SectionValues(profile).at("h"), 40, 1e-9);
    // Offered {10, 11, 13}: 1012 switches to type 13 and 1011 back to 11, with a value typed on
    // each; Cancel must undo all of it.
    ClickControl(d.m_hWnd, 1012);
    Type(edit, "Schenkellänge h", "25");
    ClickControl(d.m_hWnd, 1011);
    Type(edit, "Breite", "33");
    ClickControl(d.m_hWnd, IDCANCEL);
  });
  EditSection(profile, {10, 11, 13});
  EXPECT_EQ(script.Runs(), 1);
  EXPECT_EQ(Tovrin_GetType(profile), 11);
  const std::map<std::string, double> shown = SectionValues(profile);
  // 30 and 15 are the values the profile had before the dialog, since it was created without host
  // values.
  EXPECT_NEAR(shown.at("h"), 30, 1e-9);
  EXPECT_NEAR(shown.at("b"), 15, 1e-9);
  EXPECT_NEAR(SectionValues(angle).at("h"), 12, 1e-9);
  // What reading the profile back gives, the host already had.
  ASSERT_EQ(Tovrin_ChangeSection(profile, 11, 0, nullptr, nullptr), 1);
  // Comparing whole maps also catches a parameter left over from type 13 or one gone missing.
  EXPECT_EQ(SectionValues(profile), shown);
}

// A host's choice beyond the list comes into the dialog as a choice of the list, and the section
// built from it is the one that choice describes.
TEST_F(SectionEditDialog, AHostsChoiceBeyondTheListIsOneOfTheList) {
  const char* names[] = {"Lage"};
  const double values[] = {7};
  // Lage 7 lies beyond the choice list; the section stores 1 for it, as the next line checks.
  const int z = Tovrin_CreateSection(15, 1, names, values);
  EXPECT_DOUBLE_EQ(SectionValues(z).at("Lage"), 1);
  const int profile = Tovrin_CreateSection(11, 0, nullptr, nullptr);
  ModalScript script;
  script.Then([&](CDialog& d) {
    CDlgEdit& edit = Edit(d);
    // Offered {11, 15}, so the second button is type 15.
    ClickControl(d.m_hWnd, 1011);
    ASSERT_EQ(edit.m_pCurrentType->protoTypeID, 15);
    const int row = Row(edit, "Oberer Flansch");
    // The stored Lage 1 shows as choice index 1 with its text.
    EXPECT_EQ(edit.m_grid.GetItemText(row, 1), "links");
    EXPECT_EQ(edit.m_grid.GetComboIndex(row, 1), 1);
    ClickControl(d.m_hWnd, IDOK);
  });
  EditSection(profile, {11, 15});
  EXPECT_EQ(script.Runs(), 1);
  ASSERT_EQ(Tovrin_GetType(profile), 15);
  ASSERT_EQ(Tovrin_ChangeSection(profile, 15, 0, nullptr, nullptr), 1);
  const std::map<std::string, double> read = SectionValues(profile);
  EXPECT_NEAR(read.at("b"), 6.5, 1e-9);
  EXPECT_DOUBLE_EQ(read.at("Lage"), 1);
  // Both flanges reach b - s from the web's outer face.
  for (const WallLineRecord& line : WallLines(profile)) {
    // The lines skipped here are left out of the check. Each remaining line is measured by its
    // absolute x extent, so a flange pointing either way counts.
    if (line.param % 256 == 1) continue;
    EXPECT_NEAR(std::fabs(line.record.x2 - line.record.x1), 6.5 - 0.75 / 2, 1e-9) << line.param;
  }
}

TEST_F(SectionEditDialog, AProfileOfNoRegisteredTypeSurvivesCancelAndBecomesType10OnOk) {
  // Cancel must leave the foreign profile's lines exactly as they were, with a tolerance of 0.
  const int profile = ForeignProfile();
  const std::vector<WallLineRecord> before = WallLines(profile);
  ModalScript script;
  script.Then([&](CDialog& d) {
    Type(Edit(d), "Höhe", "12");
    ClickControl(d.m_hWnd, IDCANCEL);
  });
  EditSection(profile, {10, 11});
  ExpectSameLines(WallLines(profile), before, 0.0);

  // A second step for the second opening of the dialog, this time ending with OK.
  script.Then([&](CDialog& d) {
    Type(Edit(d), "Höhe", "12");
    ClickControl(d.m_hWnd, IDOK);
  });
  EditSection(profile, {10, 11});
  // OK makes the foreign profile type 10, the fallback, with the typed height kept through a
  // rebuild.
  EXPECT_EQ(Tovrin_GetType(profile), 10);
  EXPECT_NEAR(SectionValues(profile).at("h"), 12, 1e-9);
  ASSERT_EQ(Tovrin_ChangeSection(profile, 10, 0, nullptr, nullptr), 1);
  EXPECT_NEAR(SectionValues(profile).at("h"), 12, 1e-9);
}

TEST_F(SectionEditDialog, ATypeButtonSwitchesGridAndProfile) {
  int profile = -1;
  const int offered[] = {10, 11, 13};
  ModalScript script;
  script.Then([&](CDialog& d) {
    CDlgEdit& edit = Edit(d);
    // Offered {10, 11, 13}, so the third button is type 13; grid rows and profile type follow the
    // click.
    ClickControl(d.m_hWnd, 1012);
    EXPECT_EQ(CheckedButtons(d), std::vector<int>{1012});
    EXPECT_EQ(edit.m_pCurrentType->protoTypeID, 13);
    EXPECT_EQ(edit.m_grid.GetItemText(1, 0), "Schenkellänge h");
    EXPECT_EQ(Tovrin_GetType(edit.m_profile), 13);
    // A button without a registered type falls back to type 10.
    edit.m_typeIds[0] = 77;
    ClickControl(d.m_hWnd, 1010);
    EXPECT_EQ(edit.m_pCurrentType->protoTypeID, 10);
    ClickControl(d.m_hWnd, IDOK);
  });
  Tovrin_CreateAndEditSection(&profile, 11, 3, offered);
  // The type chosen last before OK is the one the profile keeps.
  EXPECT_EQ(Tovrin_GetType(profile), 10);
}

// What a person sees of each grid cell, and what it does when used: its class, type, text,
// state, look and choices.
std::vector<std::string> GridCells(CPropertyGrid& grid) {
  std::vector<std::string> cells;
  for (int row = 0; row < grid.GetRowCount(); ++row) {
    for (int col = 0; col < grid.GetColumnCount(); ++col) {
      std::string cell = std::to_string(row) + "," + std::to_string(col) + ": ";
      cell += grid.GetCell(row, col)->GetRuntimeClass()->m_lpszClassName;
      cell += " type " + std::to_string(grid.GetCellType(row, col));
      cell += " \"" + std::string(grid.GetItemText(row, col).GetString()) + "\"";
      // Focus, selection and drop highlight follow where the mouse and keys were, not how the grid
      // was filled, so they are masked out before fills are compared.
      const UINT passing = GCS_FOCUSED | GCS_SELECTED | GCS_DROPHIGHLIGHTED;
      cell += " state " + std::to_string(grid.GetItemState(row, col) & ~passing);
      cell += grid.IsCellEditable(row, col) ? " editable" : " read-only";
      cell += " format " + std::to_string(grid.GetItemFormat(row, col));
      cell += " colours " + std::to_string(grid.GetItemFgColour(row, col)) + "/" +
              std::to_string(grid.GetItemBkColour(row, col));
      // A cell for which GetItemFont gives null adds no font text.
      if (const LOGFONT* font = grid.GetItemFont(row, col)) {
        cell += " font " + std::string(font->lfFaceName) + " " + std::to_string(font->lfHeight) +
                " " + std::to_string(font->lfWeight) + (font->lfUnderline ? " underlined" : "") +
                (font->lfItalic ? " italic" : "");
      }
      CStringArray options;
      grid.GetComboOptions(row, col, options);
      for (INT_PTR i = 0; i < options.GetSize(); ++i) cell += " |" + std::string(options[i]);
      cells.push_back(cell);
    }
    // Each row's height is listed once, after its cells.
    cells.push_back("height " + std::to_string(grid.GetRowHeight(row)));
  }
  return cells;
}

// Whatever type the grid showed before, switching gives each cell what a grid that never showed
// anything else gives it: no button left on a header, no bold, grey or read-only value cell.
TEST_F(SectionEditDialog, EveryFillOfTheGridEqualsAFreshOne) {
  const std::vector<int> types = {10, 11, 12, 13, 14, 15, 16, 17};
  // fresh holds, for each type, the cells of a dialog opened straight on that type; these are the
  // reference.
  std::map<int, std::vector<std::string>> fresh;
  for (int type : types) {
    ModalScript script;
    script.Then([&](CDialog& d) {
      fresh[type] = GridCells(Edit(d).m_grid);
      ClickControl(d.m_hWnd, IDCANCEL);
    });
    // All eight types are offered in order, so button kFirstTypeButton + i stands for types[i].
    EditSection(Tovrin_CreateSection(type, 0, nullptr, nullptr), types);
    ASSERT_EQ(script.Runs(), 1);
  }
  for (size_t from = 0; from < types.size(); ++from) {
    ModalScript script;
    script.Then([&](CDialog& d) {
      CDlgEdit& edit = Edit(d);
      for (size_t to = 0; to < types.size(); ++to) {
        SCOPED_TRACE(std::to_string(types[from]) + " to " + std::to_string(types[to]));
        // Each pair is clicked from then to, including a type to itself, and every resulting grid
        // must equal the fresh one for the target type.
        ClickControl(d.m_hWnd, CDlgEdit::kFirstTypeButton + static_cast<int>(from));
        ClickControl(d.m_hWnd, CDlgEdit::kFirstTypeButton + static_cast<int>(to));
        ASSERT_EQ(edit.m_pCurrentType->protoTypeID, types[to]);
        EXPECT_EQ(GridCells(edit.m_grid), fresh[types[to]]);
      }
      ClickControl(d.m_hWnd, IDCANCEL);
    });
    EditSection(Tovrin_CreateSection(types[from], 0, nullptr, nullptr), types);
    ASSERT_EQ(script.Runs(), 1);
  }
  EXPECT_EQ(m_boxes.count(), 0u);
}

// The texts a recorded drawing wrote, in order.
std::vector<std::string> DrawnTexts(const DrawingRecorder& recorder) {
  std::vector<std::string> found;
  // Keeps only the DrawTextWH calls, in the order they were recorded.
  for (const DrawingCall& call : recorder.Of(kDrawTextWH)) found.push_back(call.text);
  return found;
}

// Dimensions whose values overflow draw no section: the drawing says why, and a usable value
// brings the section back.
TEST_F(SectionEditDialog, ValuesThatCannotBeCalculatedAreSaidSo) {
  const char* names[] = {"h", "b"};
  const double values[] = {1e300, 1e300};
  // With both values at 1e300, their product of 1e600 lies beyond the largest double, so the
  // section's result is not finite before the dialog opens.
  const int profile = Tovrin_CreateSection(10, 2, names, values);
  ZRN_GQS gqs{};
  ASSERT_EQ(ZRN_PRO_GetResultGqs(profile, &gqs), 1);
  EXPECT_EQ(gqs.status, ZRN_STATUS_NOT_FINITE);
  const char kTooLarge[] = "Querschnittswerte nicht berechenbar: die Abmessungen sind zu groß";
  ModalScript script;
  script.Then([&](CDialog& d) {
    CDlgEdit& edit = Edit(d);
    {
      // false lets each call go on to the real control, so the dialog draws as usual while the
      // calls are recorded.
      DrawingRecorder recorder(edit.m_vistral2D.m_hWnd, false);
      // A width of 2e300 keeps the product beyond double range, so the section stays uncalculable.
      Type(edit, "Breite", "2e300");
      // Only the message: no outline, no markers, no chains measuring the overflow.
      EXPECT_EQ(DrawnTexts(recorder), std::vector<std::string>{kTooLarge});
      EXPECT_TRUE(recorder.Of(kDrawPolygonPtr).empty());
      EXPECT_TRUE(recorder.Of(kDrawDimensioningWH).empty());
    }
    {
      DrawingRecorder recorder(edit.m_vistral2D.m_hWnd, false);
      // Height 40 and width 20 give a calculable section again; after OK its area is 40 × 20 =
      // 800.
      Type(edit, "Höhe", "40");
      Type(edit, "Breite", "20");
      const std::vector<DrawingCall> polygons = recorder.Of(kDrawPolygonPtr);
      ASSERT_FALSE(polygons.empty());
      // The last polygon drawn has four points.
      EXPECT_EQ(polygons.back().x.size(), 4u);
      EXPECT_EQ(DrawnTexts(recorder).back(), "M");
    }
    ClickControl(d.m_hWnd, IDOK);
  });
  EditSection(profile, {10});
  EXPECT_EQ(script.Runs(), 1);
  ASSERT_EQ(ZRN_PRO_GetResultGqs(profile, &gqs), 1);
  EXPECT_EQ(gqs.status, ZRN_STATUS_VALID);
  EXPECT_NEAR(gqs.A, 800, 1e-9);
}

// A fillet larger than its corner draws no section either: the drawing says why, and a radius
// that fits brings the section back.
TEST_F(SectionEditDialog, AFilletThatDoesNotFitIsSaidSo) {
  const int profile = Tovrin_CreateSection(11, 0, nullptr, nullptr);
  const char kFillet[] =
      "Querschnittswerte nicht berechenbar: eine Ausrundung passt nicht in ihre Ecke";
  ModalScript script;
  script.Then([&](CDialog& d) {
    CDlgEdit& edit = Edit(d);
    {
      DrawingRecorder recorder(edit.m_vistral2D.m_hWnd, false);
      // A radius of 100 does not fit the corners of the type-11 section, so only the message is
      // drawn.
      Type(edit, "Ausrundungsradius", "100");
      EXPECT_EQ(DrawnTexts(recorder), std::vector<std::string>{kFillet});
      EXPECT_TRUE(recorder.Of(kDrawPolygonPtr).empty());
      // Saves a picture of the dialog with its message to the test output folder; the test only
      // needs the save to succeed.
      EXPECT_TRUE(vex::ui::test::SaveWindowAsPng(
          d.m_hWnd, PathFromLinux(VEX_TEST_OUTPUT_DIR "/section_edit_fillet_too_large.png")));
    }
    {
      DrawingRecorder recorder(edit.m_vistral2D.m_hWnd, false);
      // A radius of 2 fits, and a polygon is drawn again.
      Type(edit, "Ausrundungsradius", "2");
      EXPECT_FALSE(recorder.Of(kDrawPolygonPtr).empty());
    }
    ClickControl(d.m_hWnd, IDOK);
  });
  EditSection(profile, {11});
  EXPECT_EQ(script.Runs(), 1);
  ZRN_GQS gqs{};
  ASSERT_EQ(ZRN_PRO_GetResultGqs(profile, &gqs), 1);
  // After OK the stored section with radius 2 calculates.
  EXPECT_EQ(gqs.status, ZRN_STATUS_VALID);
}

}  // namespace
