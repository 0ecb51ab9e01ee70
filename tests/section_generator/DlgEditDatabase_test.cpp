// The section edit dialog and the profile databases: a profile picked from the standard
// database into a chapter, and the section stored in the user database and picked back.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "common/Registry.h"
#include "outside/zornal/profile_dialog.h"
#include "outside/zornal/zornal.h"
#include "platform/base/codepage.h"
#include "platform/ui/afxwin.h"
#include "platform/ui/test_api.h"
#include "section_generator/DlgEdit.h"
#include "section_generator/Tovrin.h"
#include "tests/outside/zornal/profile_dialog_driver.h"
#include "tests/section_generator/DlgEditFixture.h"
#include "tests/section_generator/DrawingCalls.h"
#include "tests/section_generator/WallLines.h"
#include "tests/support/test_files.h"
#include "tests/support/xml_check.h"

namespace {

namespace fs = std::filesystem;
using vex::ui::test::ClickControl;
using vex::ui::test::ModalScript;

// The text the last recorded message box must carry after a pick of the wrong kind; the test for
// wrong picks compares it exactly.
constexpr char kWrongKind[] = "Das gewählte Profil hat nicht den erforderlichen Typ";

// A name line before the database chapter has no row, so grid rows and variables part; the
// chapter reads the radii of a picked I.
const char kRadiiType[] = R"(<?xml version="1.0" encoding="windows-1252"?>
<sectionType protoTypeID="300" progMask="-1" name="Radien" bmpName="doppel_t.bmp">
  <input>
    <chapter desc="Bezeichnung">
      <var type="text" name="n" desc="Name" unit="" default="0" calcFromSection="0"/>
    </chapter>
    <chapter desc="Walzprofil" bDatabase="1">
      <database validID="1">
        <assign variable="h" formula="db_H"/>
        <assign variable="ir" formula="db_ir"/>
        <assign variable="irmin" formula="db_ir_min"/>
      </database>
      <var type="double" name="h" desc="Höhe" unit="cm" default="10" calcFromSection="P1_y2-P1_y1"/>
      <var type="double" name="ir" desc="Größter Radius" unit="cm" default="5" calcFromSection="5"/>
      <var type="double" name="irmin" desc="Kleinster Radius" unit="cm" default="5" calcFromSection="5"/>
    </chapter>
  </input>
  <section>
    <plate iNr="1" desc="Blech" x1="0" y1="0" x2="0" y2="h" d1="1" d2="1"
           r11="0" r12="0" r21="0" r22="0" bExist="1"/>
  </section>
</sectionType>
)";

const char kSharpEdgedI[] = R"(<?xml version="1.0" encoding="UTF-8"?>
<lmd format="lmd" version="1">
  <folder name="Scharfkantig">
    <profile name="I 200" kind="1" h="20" b="10" s="0.6" t="1" r="0"/>
  </folder>
</lmd>
)";

// ---------------------------------------------------------------------------------------------
// The pick from the standard database

TEST_F(SectionEditDialog, APickedProfileFillsTheChapter) {
  // type is the section type both offered and created, folder and name are what the pick dialog
  // chooses, and expected holds the variables checked once in the open dialog and again on the
  // rebuilt profile.
  struct Case {
    int type;
    const char* folder;
    const char* name;
    std::map<std::string, double> expected;
  };
  const Case cases[] = {
      {11,
       "\\Walzprofile\\IPE",
       "IPE 300",
       {{"h", 30}, {"b", 15}, {"s", 0.71}, {"t", 1.07}, {"r", 1.5}}},
      {13,
       "\\Walzprofile\\Winkel gleichschenklig",
       "L 100x10",
       {{"h", 10}, {"b", 10}, {"t", 1.0}, {"r", 1.2}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    int profile = -1;
    // A single offered type, so the edit dialog can offer nothing but this one.
    const int offered[] = {c.type};
    ModalScript script;
    // This step runs in the edit dialog; the chapter button opens the pick dialog from inside it,
    // and that dialog is served by the step QueuePick adds after this one, which is why Runs()
    // must come to 2.
    script.Then([&](CDialog& d) {
      CDlgEdit& edit = Edit(d);
      ClickChapterButton(edit, "Abmessungen");
      // Checked while the dialog is still open, straight after the pick has filled the chapter.
      for (const auto& [name, value] : c.expected)
        EXPECT_NEAR(SectionValues(edit.m_profile).at(name), value, 1e-9) << name;
      // Only the IPE case checks how the grid shows a value with its unit and saves a picture of
      // the dialog to the test output folder.
      if (c.type == 11) {
        EXPECT_EQ(edit.m_grid.GetItemText(Row(edit, "Stegdicke"), 1), "0.71 [cm]");
        EXPECT_TRUE(vex::ui::test::SaveWindowAsPng(
            d.m_hWnd, PathFromLinux(VEX_TEST_OUTPUT_DIR "/section_edit_ipe300.png")));
      }
      ClickControl(d.m_hWnd, IDOK);
    });
    QueuePick(script, c.folder, c.name);
    // Runs the modal edit dialog to its end; profile receives the new profile's handle.
    Tovrin_CreateAndEditSection(&profile, c.type, 1, offered);
    EXPECT_EQ(script.Runs(), 2);
    // The profile was rebuilt with them: reading it back gives them again.
    ASSERT_EQ(Tovrin_ChangeSection(profile, c.type, 0, nullptr, nullptr), 1);
    for (const auto& [name, value] : c.expected)
      EXPECT_NEAR(SectionValues(profile).at(name), value, 1e-9) << name;
  }
  // Neither pick may raise a message box.
  EXPECT_EQ(m_boxes.count(), 0u);
}

// Type 13 is offered but an HEB is picked, then the second pick is cancelled; the code expects
// each of the two to add one box with kWrongKind and neither to change a value, so Runs() counts
// the edit step plus two pick steps, 3.
TEST_F(SectionEditDialog, AWrongOrCancelledPickChangesNothing) {
  int profile = -1;
  const int offered[] = {13};
  ModalScript script;
  script.Then([&](CDialog& d) {
    CDlgEdit& edit = Edit(d);
    // Taken before any pick, so each pick is compared with the dialog's first values.
    const std::map<std::string, double> before = SectionValues(edit.m_profile);
    for (int pick = 0; pick < 2; ++pick) {
      ClickChapterButton(edit, "Abmessungen");
      // pick is 0, then 1, so the counts expected are 1, then 2.
      ASSERT_EQ(m_boxes.count(), static_cast<size_t>(pick + 1));
      EXPECT_EQ(m_boxes.last().text, kWrongKind);
      EXPECT_EQ(SectionValues(edit.m_profile), before);
    }
    ClickControl(d.m_hWnd, IDOK);
  });
  QueuePick(script, "\\Walzprofile\\HEB", "HEB 200");
  // An empty name makes the queued step press Cancel.
  QueuePick(script, "", "");
  Tovrin_CreateAndEditSection(&profile, 13, 1, offered);
  EXPECT_EQ(script.Runs(), 3);
}

TEST_F(SectionEditDialog, RowsMapToTheirVariablesAndRadiiComeFromTheShape) {
  // Both files are written before the dialog opens: the new type joins the copied types, and the
  // one-profile database replaces the copied one.
  WriteBytes(root() + "/cf/tvr/radien.tvr", kRadiiType);
  WriteBytes(root() + "/profil.lmd", kSharpEdgedI);
  int profile = -1;
  const int offered[] = {300};
  ModalScript script;
  script.Then([&](CDialog& d) {
    CDlgEdit& edit = Edit(d);
    // Bezeichnung, Walzprofil, Höhe, Größter and Kleinster Radius: the name line has no row.
    EXPECT_EQ(edit.m_grid.GetRowCount(), 5);
    // Opens the pick for the database chapter, served by the step queued below.
    ClickChapterButton(edit, "Walzprofil");
    ClickControl(d.m_hWnd, IDOK);
  });
  QueuePick(script, "\\Scharfkantig", "I 200");
  Tovrin_CreateAndEditSection(&profile, 300, 1, offered);
  EXPECT_EQ(m_boxes.count(), 0u);
  // h comes from db_H, 20 for this I, and ir from its radius of 0; irmin is expected to read
  // 10000.
  const std::map<std::string, double> values = SectionValues(profile);
  EXPECT_DOUBLE_EQ(values.at("h"), 20);
  EXPECT_DOUBLE_EQ(values.at("ir"), 0);
  EXPECT_DOUBLE_EQ(values.at("irmin"), 10000);
}

// A picked rolled section is drawn from its shape: fillets, centroid and shear centre, and no
// chains, as it is no section of a type.
TEST_F(SectionEditDialog, APickedRolledSectionDrawsWithItsFillets) {
  // Opens the copied shipped database directly, without the edit dialog; the pick dialog alone is
  // driven.
  const int db = ZRN_DB_Open(PathFromLinux(root() + "/profil.lmd"), 0);
  const int profile = ZRN_PRO_Create();
  ModalScript script;
  QueuePick(script, "\\Walzprofile\\HEB", "HEB 200");
  // The pick starts at the database's root folder; the buffer holds 64 chars.
  char folder[64] = "\\";
  // 1 means the pick dialog ended with OK, after the queued step chose HEB 200.
  ASSERT_EQ(ZRN_DB_ProjectDialog(db, profile, folder, 0, ZRN_DB_PICK), 1);
  ZRN_DB_Close(db);
  ASSERT_EQ(ZRN_PRO_GetType(profile), ZRN_KIND_ROLLED_I);

  CWnd host;
  ASSERT_TRUE(
      host.CreateEx(0, nullptr, "Querschnitt", WS_POPUP, CRect(0, 0, 200, 200), nullptr, 0));
  DrawingRecorder recorder(host.m_hWnd, true);
  EXPECT_EQ(Tovrin_DrawSection(profile, &host, 1.0), 0);
  std::vector<DISPID> ids;
  for (const DrawingCall& call : recorder.calls) ids.push_back(call.id);
  // Calls 1 and 3 draw polygons, 3 being the outline checked below; 6 and 9 draw arcs and 7 and 10
  // the texts of their two markers.
  const std::vector<DISPID> outlineAndMarkers = {kSetAttributes,  kDrawPolygonPtr, kSetAttributes,
                                                 kDrawPolygonPtr, kSilentRedraw,   kSetAttributes,
                                                 kDrawArc,        kDrawTextWH,     kSetAttributes,
                                                 kDrawArc,        kDrawTextWH};
  ASSERT_EQ(ids, outlineAndMarkers);
  EXPECT_EQ(recorder.calls[7].text, "S");
  EXPECT_EQ(recorder.calls[10].text, "M");

  // Four fillets of radius 1.8 where web meets flange: three points on each quarter circle.
  int count = 0;
  // Asked first with no buffer for the count only, then again to fill a buffer of that size.
  ZRN_PRO_GetDrawingPoints(profile, nullptr, &count);
  std::vector<ZRN_DRAWPOINT> points(static_cast<size_t>(count));
  ZRN_PRO_GetDrawingPoints(profile, points.data(), &count);
  const DrawingCall& outline = recorder.calls[3];
  int centres = 0;
  for (const ZRN_DRAWPOINT& point : points) {
    // Only points of kind 2 or -2 are taken as fillet centres; every other point is skipped.
    if (std::abs(point.kind) != 2) continue;
    ++centres;
    int onArc = 0;
    // Counts outline vertices at distance 1.8 from the centre; the sum in y means the outline's y
    // runs opposite to the point's.
    for (size_t i = 0; i < outline.x.size(); ++i)
      onArc += std::fabs(std::hypot(outline.x[i] - point.x, outline.y[i] + point.y) - 1.8) < 1e-9;
    // The two tangent points and the three between them.
    EXPECT_EQ(onArc, 5) << point.x << ", " << point.y;
  }
  EXPECT_EQ(centres, 4);
  // Each of the four centres gives way to three arc points: from N points the outline has N - 4 +
  // 12 = N + 8 vertices.
  EXPECT_EQ(outline.x.size(), points.size() - 4 + 4 * 3);
}

// ---------------------------------------------------------------------------------------------
// Storing in the user database

TEST_F(SectionEditDialog, StoresInTheUserDatabaseAndPicksItBack) {
  // what labels the trace, setting says whether the userProfil key is written first, and file is
  // where the stored database must then be.
  struct Case {
    const char* what;
    bool setting;
    std::string file;
  };
  const Case cases[] = {
      {"no key yet: root\\userProfil.lmd", false, root() + "/userProfil.lmd"},
      {"the setting's file", true, root() + "/documents/eigene.lmd"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Only the second case writes the key; the first runs with none and expects the file in the
    // root folder.
    if (c.setting) {
      fs::create_directories(root() + "/documents");
      CRegistry registry;
      ASSERT_TRUE(registry.Connect(HKEY_CURRENT_USER));
      ASSERT_TRUE(registry.Open("software\\VEX\\BaseDesk"));
      ASSERT_TRUE(registry.SetStringValue("userProfil", PathFromLinux(c.file)));
    }
    int profile = -1;
    const int offered[] = {11};
    std::vector<WallLineRecord> stored;
    ModalScript script;
    // Types a height of 36, stores through the button, whose store dialog is served by the next
    // step, then records the lines to compare with the file and the pick.
    script.Then([&](CDialog& d) {
      CDlgEdit& edit = Edit(d);
      Type(edit, "Höhe", "36");
      ClickControl(d.m_hWnd, CDlgEdit::IDC_SAVE_USER);
      stored = WallLines(edit.m_profile);
      ClickControl(d.m_hWnd, IDOK);
    });
    script.Then([&](CDialog& d) {
      // The store dialog starts in the user's own folder.
      const auto selected = profile_dialog_driver::Send(d, IDC_ZRN_FOLDERS, LB_GETCURSEL);
      const std::vector<std::string> folders = profile_dialog_driver::Entries(d, IDC_ZRN_FOLDERS);
      // LB_GETCURSEL gives -1 with no selection, so this check comes before the list is indexed.
      ASSERT_GE(selected, 0);
      EXPECT_EQ(folders.at(static_cast<size_t>(selected)), "\\Eigene Profile");
      ::SetWindowText(::GetDlgItem(d.m_hWnd, IDC_ZRN_NAME), "Test");
      ClickControl(d.m_hWnd, IDOK);
    });
    Tovrin_CreateAndEditSection(&profile, 11, 1, offered);
    ASSERT_EQ(script.Runs(), 2);
    // After storing, the key must open for reading in both cases.
    CRegistry registry;
    ASSERT_TRUE(registry.Connect(HKEY_CURRENT_USER));
    EXPECT_TRUE(registry.Open("software\\VEX\\BaseDesk", KEY_READ));

    ASSERT_TRUE(fs::exists(c.file));
    EXPECT_TRUE(XmllintAccepts(c.file));
    // xmlstarlet prints the count of wline elements of the stored Test entry as text, compared
    // with the recorded line count as a string.
    const CommandResult lines = RunCommand(
        {"xmlstarlet", "sel", "-t", "-v",
         "count(/*/folder[@name='Eigene Profile']/profile[@name='Test']/wline)", c.file});
    EXPECT_EQ(lines.output, std::to_string(stored.size()));

    // Picked back, it is the same section of the same type.
    const int db = ZRN_DB_Open(PathFromLinux(c.file), 0);
    const int picked = ZRN_PRO_Create();
    QueuePick(script, "\\Eigene Profile", "Test");
    char folder[64] = "\\";
    ASSERT_EQ(ZRN_DB_ProjectDialog(db, picked, folder, 0, ZRN_DB_PICK), 1);
    ZRN_DB_Close(db);
    // A tolerance of 0: the picked-back lines must equal the stored ones exactly.
    ExpectSameLines(WallLines(picked), stored, 0.0);
    EXPECT_EQ(Tovrin_GetType(picked), 11);
  }
}

}  // namespace
