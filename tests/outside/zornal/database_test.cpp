// Profile databases: opening, saving, and the pick and store dialog driven through the modal hook.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "outside/zornal/profile_dialog.h"
#include "outside/zornal/zornal.h"
#include "outside/zornal/zornal_testing.h"
#include "platform/base/codepage.h"
#include "platform/ui/dialog.h"
#include "platform/ui/test_api.h"
#include "tests/outside/zornal/profile_dialog_driver.h"
#include "tests/support/message_box_recorder.h"
#include "tests/support/temp_env.h"
#include "tests/support/test_files.h"
#include "tests/support/xml_check.h"

namespace {

using vex::ui::test::ClickControl;
using vex::ui::test::ModalScript;
using profile_dialog_driver::Choose;
using profile_dialog_driver::Entries;

// Both ends get the same thickness. The fixed r11 of 0.3 and r22 of 1/3 have no exact binary form,
// so they only come back bit-exact if the store writes and reads every digit.
WLine Line(double x1, double y1, double x2, double y2, double d) {
  WLine l{};
  l.x1 = x1;
  l.y1 = y1;
  l.x2 = x2;
  l.y2 = y2;
  l.d1 = l.d2 = d;
  l.r11 = 0.3;
  l.r22 = 1.0 / 3;
  return l;
}

// A wall-line profile with distinct parameters and groups, and values that need every digit.
int WallProfile() {
  // The third line has zero thickness and excenter set to 1, so zero values and that flag also go
  // through the round trip.
  const int p = ZRN_PRO_Create();
  ZRN_PRO_AddWLine(p, Line(0, -10, 0, 10, 0.71));
  ZRN_PRO_AddWLine(p, Line(-7.5, 10, 7.5, 10, 1.07));
  WLine link = Line(-7.5, -10, 7.5, -10, 0);
  link.excenter = 1;
  ZRN_PRO_AddWLine(p, link);
  // The two parameter values differ (2817 against 2818), so a swap between lines shows up in the
  // per-line comparison. The group holds code-page letters to test the encoding.
  ZRN_PRO_SetWLineParam(p, 0, 0, 11 * 256 + 1);
  ZRN_PRO_SetWLineParam(p, 1, 2, 11 * 256 + 2);
  ZRN_PRO_SetWLineGroup(p, 0, 1, "Gurt äö");
  return p;
}

class ProfileDatabaseTest : public TempEnvTest {
 protected:
  // Each test starts from a reset desktop so that dialogs from an earlier test cannot answer or
  // block this one.
  void SetUp() override { vex::ui::test::ResetDesktop(); }
  // Plain paths are for host tools such as xmllint and Python. Path converts them into the form
  // the library's calls take.
  std::string LinuxPath(const char* name) const { return root() + "/" + name; }
  CString Path(const char* name) const { return PathFromLinux(LinuxPath(name)); }

  enum class Answer { Accepted, Declined };

  // Stores the profile in mode 3 under folder as name. A declined question keeps the dialog
  // open, and the step then cancels it.
  int Store(int db, int profile, const char* folder, const char* name,
            Answer answer = Answer::Accepted) {
    // The step runs against the dialog that the ProjectDialog call below opens, so it must be
    // queued before that call.
    ModalScript script;
    script.Then([&](CDialog& d) {
      SetWindowText(::GetDlgItem(d.m_hWnd, IDC_ZRN_NAME), name);
      ClickControl(d.m_hWnd, IDOK);
      // A declined replace question leaves the dialog open, so cancel closes it and the call
      // returns 0. When the question is accepted, OK alone stores the profile and the call returns
      // 1.
      if (answer == Answer::Declined) ClickControl(d.m_hWnd, IDCANCEL);
    });
    return ZRN_DB_ProjectDialog(db, profile, const_cast<char*>(folder), 0, ZRN_DB_STORE);
  }

  // Picks name from folder in mode 2 into a new profile; 0 when the pick fails.
  int Pick(int db, const CString& folder, const CString& name, char* buffer = nullptr) {
    // The pick writes the chosen folder back into the buffer, so callers that pass their own
    // 64-byte buffer can see where the pick ended. The default starts at the root.
    char start[64] = "\\";
    if (!buffer) buffer = start;
    const int p = ZRN_PRO_Create();
    ModalScript script;
    script.Then([&](CDialog& d) {
      Choose(d, IDC_ZRN_FOLDERS, folder);
      Choose(d, IDC_ZRN_PROFILES, name);
      ClickControl(d.m_hWnd, IDOK);
    });
    // On a failed or cancelled pick the profile stays created, but 0 is returned in its place.
    return ZRN_DB_ProjectDialog(db, p, buffer, 0, ZRN_DB_PICK) ? p : 0;
  }
};

TEST_F(ProfileDatabaseTest, StoredWallLinesComeBackExactly) {
  const int source = WallProfile();
  int db = ZRN_DB_Open(Path("user.lmd"), 0);
  ASSERT_NE(db, 0);
  ASSERT_EQ(Store(db, source, "\\Eigene Profile", "Test"), 1);
  ASSERT_EQ(ZRN_DB_Save(db, 0), 1);
  ASSERT_EQ(ZRN_DB_Close(db), 1);
  EXPECT_TRUE(XmllintAccepts(LinuxPath("user.lmd")));

  db = ZRN_DB_Open(Path("user.lmd"), 0);
  ASSERT_NE(db, 0);
  const int picked = Pick(db, "\\Eigene Profile", "Test");
  ASSERT_NE(picked, 0);
  EXPECT_EQ(ZRN_PRO_GetType(picked), ZRN_KIND_WLINES);
  ASSERT_EQ(ZRN_PRO_GetnWLine(picked), 3);
  for (int i = 0; i < 3; ++i) {
    WLine a{}, b{};
    ZRN_PRO_GetWLine(source, i, &a);
    ZRN_PRO_GetWLine(picked, i, &b);
    // a and b start zeroed, so only the bytes GetWLine fills can differ. memcmp then demands
    // exactly equal doubles, not near ones.
    EXPECT_EQ(std::memcmp(&a, &b, sizeof a), 0) << "line " << i;
    int pa = 0, pb = 0;
    ZRN_PRO_GetWLineParam(source, i, &pa);
    ZRN_PRO_GetWLineParam(picked, i, &pb);
    EXPECT_EQ(pa, pb);
    std::string ga, gb;
    zornal::GetWLineGroupForTest(source, i, ga);
    zornal::GetWLineGroupForTest(picked, i, gb);
    EXPECT_EQ(ga, gb);
  }
  ZRN_DB_Close(db);

  // Another reader sees the lines, and the group as UTF-8.
  const std::string file = LinuxPath("user.lmd");
  // The format and version attributes are joined, so "lmd" plus "1" gives "lmd1".
  EXPECT_EQ(PythonEtree(file, "root.get('format') + root.get('version')"), "lmd1");
  // The leading backslash of the folder path is not part of the folder's name attribute in the
  // file.
  EXPECT_EQ(PythonEtree(file, "len(root.findall(\"folder[@name='Eigene Profile']/profile[@name='Test']/wline\"))"), "3");
  // The profile keeps the group in code page 1252, and the file holds it as UTF-8.
  EXPECT_EQ(PythonEtree(file, "root.find('.//wline').get('group')"), Cp1252ToUtf8("Gurt äö"));
}

TEST_F(ProfileDatabaseTest, StoringAnExistingNameAsksFirst) {
  MessageBoxRecorder boxes;
  const int db = ZRN_DB_Open(Path("user.lmd"), 0);
  ASSERT_EQ(Store(db, WallProfile(), "\\Eigene Profile", "Test"), 1);
  // Storing a name that is new to the folder asks nothing.
  EXPECT_EQ(boxes.count(), 0u);

  // The recorder gives this answer to the next message box.
  boxes.answer(IDNO);
  EXPECT_EQ(Store(db, WallProfile(), "\\Eigene Profile", "Test", Answer::Declined), 0);
  ASSERT_EQ(boxes.count(), 1u);
  EXPECT_STREQ(boxes.last().text, "Das Profil 'Test' existiert bereits. Ersetzen?");
  EXPECT_EQ(boxes.last().type & MB_TYPEMASK, static_cast<UINT>(MB_YESNO));

  const int shape = ZRN_PRO_Create();
  // The replacing profile is of another kind, so the count of profiles and their kind show whether
  // it replaced the old entry or was added beside it.
  zornal::SetShapeForTest(shape, ZRN_KIND_ROLLED_I, {.h = 30, .b = 15, .s = 0.71, .t = 1.07, .r = 1.5});
  boxes.answer(IDYES);
  EXPECT_EQ(Store(db, shape, "\\Eigene Profile", "Test"), 1);
  EXPECT_EQ(boxes.count(), 2u);
  ZRN_DB_Save(db, 0);
  ZRN_DB_Close(db);
  // One profile of kind 1 remains, matching the kind the next test's file uses for a rolled I.
  EXPECT_EQ(PythonEtree(LinuxPath("user.lmd"), "[p.get('kind') for p in root.iter('profile')]"),
            "['1']");
}

TEST_F(ProfileDatabaseTest, PickedShapeCalculates) {
  WriteBytes(LinuxPath("profil.lmd"),
             "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
             "<lmd format=\"lmd\" version=\"1\"><folder name=\"Walzprofile\"><folder name=\"IPE\">"
             "<profile name=\"IPE 300\" kind=\"1\" h=\"30\" b=\"15\" s=\"0.71\" t=\"1.07\" r=\"1.5\""
             " A=\"53.8\" norm=\"EN 10365\" colour=\"red\"/>"
             "</folder></folder></lmd>\n");
  const int db = ZRN_DB_Open(Path("profil.lmd"), 0);
  ASSERT_NE(db, 0);
  int listed = 0;
  ModalScript look;
  look.Then([&](CDialog& d) {
    // The folder list holds the root and every nested folder as full backslash paths.
    EXPECT_EQ(Entries(d, IDC_ZRN_FOLDERS),
              (std::vector<std::string>{"\\", "\\Walzprofile", "\\Walzprofile\\IPE"}));
    EXPECT_TRUE(Entries(d, IDC_ZRN_PROFILES).empty());
    // The name field is only for storing, so it stays hidden in pick mode.
    EXPECT_FALSE(::IsWindowVisible(::GetDlgItem(d.m_hWnd, IDC_ZRN_NAME)));
    Choose(d, IDC_ZRN_FOLDERS, "\\Walzprofile\\IPE");
    const std::vector<std::string> profiles = Entries(d, IDC_ZRN_PROFILES);
    ASSERT_EQ(profiles.size(), 1u);
    // The listing shows the name, two spaces, the dimensions, two spaces, and the area, ending in
    // cm followed by \xB2, the superscript two of code page 1252.
    EXPECT_EQ(profiles[0], "IPE 300  h=30 b=15 s=0.71 t=1.07 r=1.5  A=53.8 cm\xB2");
    listed = 1;
    // OK without a chosen profile keeps the dialog open.
    Choose(d, IDC_ZRN_FOLDERS, "\\");
    ClickControl(d.m_hWnd, IDOK);
    EXPECT_TRUE(::IsWindow(d.m_hWnd));
    ClickControl(d.m_hWnd, IDCANCEL);
  });
  char folder[64] = "\\";
  const int empty = ZRN_PRO_Create();
  // A cancelled pick returns 0 and leaves the caller's folder buffer as it was.
  EXPECT_EQ(ZRN_DB_ProjectDialog(db, empty, folder, 0, ZRN_DB_PICK), 0);
  EXPECT_EQ(listed, 1);
  EXPECT_STREQ(folder, "\\");
  ZRN_SQS sqs{};
  ZRN_PRO_GetResultSqs(empty, &sqs);
  EXPECT_EQ(sqs.status, ZRN_STATUS_NO_AREA);  // a cancelled pick leaves the profile empty

  // Passing folder lets the test check that the pick writes the chosen path back.
  const int p = Pick(db, "\\Walzprofile\\IPE", "IPE 300", folder);
  ASSERT_NE(p, 0);
  EXPECT_STREQ(folder, "\\Walzprofile\\IPE");
  EXPECT_EQ(ZRN_PRO_GetType(p), ZRN_KIND_ROLLED_I);
  ASSERT_EQ(ZRN_PRO_GetResultSqs(p, &sqs), 1);
  EXPECT_EQ(sqs.status, ZRN_STATUS_VALID);
  EXPECT_DOUBLE_EQ(sqs.webThickness, 0.71);
  EXPECT_DOUBLE_EQ(sqs.flange1Width, 15);
  ZRN_DB_Close(db);
}

TEST_F(ProfileDatabaseTest, FolderBufferHoldsSixtyThreeBytes) {
  // A 62-byte name plus the backslash is 63 bytes and fits a 64-byte buffer with its terminator.
  // The 63-byte name, at 64 bytes, does not.
  const std::string name63(62, 'f');  // with the backslash 63 bytes
  const std::string name64(63, 'g');
  const int db = ZRN_DB_Open(Path("user.lmd"), 0);
  const int shape = ZRN_PRO_Create();
  zornal::SetShapeForTest(shape, ZRN_KIND_CIRC_HOLLOW, {.t = 1.0, .D = 16.83});
  ASSERT_EQ(Store(db, shape, ("\\" + name63).c_str(), "CHS"), 1);
  // Too long to come back in the callers' buffers: refused without a dialog.
  ModalScript none;
  // The store is refused before any dialog opens, which none.Runs() confirms.
  EXPECT_EQ(ZRN_DB_ProjectDialog(db, shape, const_cast<char*>(("\\" + name64).c_str()), 0,
                                 ZRN_DB_STORE),
            0);
  EXPECT_EQ(none.Runs(), 0);

  char buffer[65];
  // All 65 bytes start as 0x5A, so a changed buffer[64] would show a write past the 63 path bytes
  // and terminator at index 63.
  std::memset(buffer, 0x5A, sizeof buffer);
  std::strcpy(buffer, "\\");
  ASSERT_NE(Pick(db, ("\\" + name63).c_str(), "CHS", buffer), 0);
  EXPECT_EQ(std::string(buffer), "\\" + name63);
  EXPECT_EQ(buffer[64], 0x5A);
  ZRN_DB_Close(db);
}

TEST_F(ProfileDatabaseTest, MissingFileOpensEmptyAndSavingCreatesIt) {
  const int db = ZRN_DB_Open(Path("new.lmd"), 0);
  ASSERT_NE(db, 0);
  // Opening a missing file does not create it. Only the save does.
  EXPECT_FALSE(FileExists(LinuxPath("new.lmd")));
  ModalScript script;
  script.Then([&](CDialog& d) {
    EXPECT_EQ(Entries(d, IDC_ZRN_FOLDERS), std::vector<std::string>{"\\"});
    EXPECT_TRUE(Entries(d, IDC_ZRN_PROFILES).empty());
  });
  char folder[64] = "\\";
  // The dialog of an empty database lists just the root and no profiles.
  EXPECT_EQ(ZRN_DB_ProjectDialog(db, ZRN_PRO_Create(), folder, 0, ZRN_DB_PICK), 0);
  EXPECT_EQ(script.Runs(), 1);
  ASSERT_EQ(ZRN_DB_Save(db, 0), 1);
  EXPECT_TRUE(XmllintAccepts(LinuxPath("new.lmd")));
  EXPECT_EQ(PythonEtree(LinuxPath("new.lmd"), "root.get('format')"), "lmd");
  EXPECT_EQ(ZRN_DB_Close(db), 1);
  // After a close the handle is gone, so a second close and a save both fail with 0.
  EXPECT_EQ(ZRN_DB_Close(db), 0);
  EXPECT_EQ(ZRN_DB_Save(db, 0), 0);
}

TEST_F(ProfileDatabaseTest, BadFilesAndHandlesFail) {
  WriteBytes(LinuxPath("broken.lmd"), "<lmd format=\"lmd\"><folder name=\"x\">");
  WriteBytes(LinuxPath("other.xml"), "<materials version=\"1\"/>");
  // One file is cut off mid-element and the other is well-formed but has another root element;
  // both fail to open, as does a null path.
  EXPECT_EQ(ZRN_DB_Open(Path("broken.lmd"), 0), 0);
  EXPECT_EQ(ZRN_DB_Open(Path("other.xml"), 0), 0);
  EXPECT_EQ(ZRN_DB_Open(nullptr, 0), 0);

  ModalScript none;
  char folder[64] = "\\";
  const int p = ZRN_PRO_Create();
  EXPECT_EQ(ZRN_DB_ProjectDialog(0, p, folder, 0, ZRN_DB_PICK), 0);
  EXPECT_EQ(ZRN_DB_Save(0, 0), 0);
  EXPECT_EQ(ZRN_DB_Close(0), 0);
  // A handle that was never issued fails like 0.
  EXPECT_EQ(ZRN_DB_Close(12345), 0);
  const int db = ZRN_DB_Open(Path("fine.lmd"), 0);
  EXPECT_EQ(ZRN_DB_ProjectDialog(db, 0, folder, 0, ZRN_DB_PICK), 0);
  // Only the pick and store modes are shown opening a dialog. Mode 1, like a 0 profile, fails
  // without showing one.
  EXPECT_EQ(ZRN_DB_ProjectDialog(db, p, folder, 0, 1), 0);
  EXPECT_EQ(none.Runs(), 0);
  ZRN_DB_Close(db);
}

}  // namespace
