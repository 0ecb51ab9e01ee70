/*
 * Drives the file open and save dialogs in a fresh folder of three files, typing names, clicking
 * list entries and pressing Enter through ModalScript steps while a MessageBoxRecorder answers and
 * counts the boxes the dialog raises. After DoModal the tests check the result code, the number of
 * boxes and the names CFileDialog reports, including several files read back with GetStartPosition
 * and GetNextPathName. SetUp builds the folder under TempEnvTest's root and keeps its Windows form
 * in folder, which each dialog starts in.
 */
#include <filesystem>
#include <fstream>

#include "controls_fixture.h"
#include "platform/base/codepage.h"
#include "tests/support/message_box_recorder.h"
#include "tests/support/temp_env.h"

using namespace vex::ui::test;

namespace {

class FileDialogTest : public TempEnvTest {
 protected:
  void SetUp() override {
    ResetDesktop();
    // Two files match *.txt and one does not, so a filter visibly leaves one out; each holds one
    // byte.
    const std::string files = root() + "/dateien";
    std::filesystem::create_directory(files);
    // Kept in Windows form because the dialogs take Windows paths.
    folder = PathFromLinux(files);
    for (const char* name : {"material.txt", "notiz.txt", "bild.png"})
      std::ofstream(files + "/" + name) << "x";
  }
  void TearDown() override { ResetDesktop(); }
  CString folder;
};

TEST_F(FileDialogTest, SavingOverAnExistingFileAsksFirst) {
  MessageBoxRecorder boxes;
  // Answers are used in order: No to the first overwrite prompt, Yes to the second.
  boxes.answer(IDNO);
  boxes.answer(IDYES);
  ModalScript script;
  bool stillOpenAfterNo = false;
  script.Then([&](CDialog& dialog) {
    TypeInto(FindControl(dialog, IDC_FILE_NAME), "material");
    // material gets the default extension txt, names an existing file and so brings the first
    // prompt; after No the dialog must still be open.
    PressKey(VK_RETURN);
    stillOpenAfterNo = IsVisible(dialog);
    PressKey(VK_RETURN);
  });
  CFileDialog save(FALSE, "txt", nullptr, OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT | OFN_NOCHANGEDIR,
                   "Textdateien (*.txt)|*.txt|Alle Dateien (*.*)|*.*||");
  save.m_ofn.lpstrInitialDir = folder;
  save.m_ofn.lpstrTitle = "Speichern als ASCII-Text";
  EXPECT_EQ(save.DoModal(), IDOK);
  EXPECT_TRUE(stillOpenAfterNo);
  ASSERT_EQ(boxes.count(), 2u);
  // The last box is the second prompt, the one answered Yes.
  EXPECT_EQ(boxes.last().type, MB_YESNO | MB_ICONWARNING);
  EXPECT_NE(boxes.last().text.Find("material.txt"), -1);
  EXPECT_EQ(save.GetPathName(), folder + "\\material.txt");
  EXPECT_EQ(save.GetFileExt(), "txt");
  EXPECT_EQ(save.GetFileTitle(), "material");
}

TEST_F(FileDialogTest, NewFileOrNoPromptFlagSavesWithoutAsking) {
  struct Case {
    const char* typed;
    DWORD flags;
    const char* expected;
  };
  // neu gains .txt and does not exist; material.txt exists but the flags lack OFN_OVERWRITEPROMPT;
  // archiv.zip already has an extension, so none is added, and does not exist. No case asks.
  const Case cases[] = {
      {"neu", OFN_OVERWRITEPROMPT, "neu.txt"},
      {"material.txt", 0, "material.txt"},
      {"archiv.zip", OFN_OVERWRITEPROMPT, "archiv.zip"},
  };
  for (const Case& c : cases) {
    MessageBoxRecorder boxes;
    ModalScript script;
    script.Then([&](CDialog& dialog) {
      TypeInto(FindControl(dialog, IDC_FILE_NAME), c.typed);
      PressKey(VK_RETURN);
    });
    CFileDialog save(FALSE, "txt", nullptr, c.flags | OFN_NOCHANGEDIR, "Text (*.txt)|*.txt||");
    save.m_ofn.lpstrInitialDir = folder;
    EXPECT_EQ(save.DoModal(), IDOK) << c.typed;
    EXPECT_EQ(boxes.count(), 0u) << c.typed;
    EXPECT_EQ(save.GetFileName(), c.expected);
  }
}

TEST_F(FileDialogTest, OpenListsTheFilterMatchesAndRefusesAMissingFile) {
  MessageBoxRecorder boxes;
  ModalScript script;
  std::vector<CString> listed;
  script.Then([&](CDialog& dialog) {
    // Read before any input, so it shows the starting folder as filtered.
    listed = Items(FindControl(dialog, IDC_FILE_LIST));
    TypeInto(FindControl(dialog, IDC_FILE_NAME), "fehlt.txt");
    // The missing file with OFN_FILEMUSTEXIST brings one box and leaves the dialog open, so Cancel
    // then ends it.
    PressKey(VK_RETURN);
    Click(FindControl(dialog, IDCANCEL));
  });
  CFileDialog open(TRUE, nullptr, nullptr, OFN_FILEMUSTEXIST | OFN_HIDEREADONLY | OFN_NOCHANGEDIR,
                   "Text (*.txt)|*.txt||");
  open.m_ofn.lpstrInitialDir = folder;
  EXPECT_EQ(open.DoModal(), IDCANCEL);
  EXPECT_EQ(boxes.count(), 1u);
  // The parent folder first, then the files of the filter; the picture is left out.
  const std::vector<CString> expected = {"[..]", "material.txt", "notiz.txt"};
  EXPECT_EQ(listed, expected);
}

TEST_F(FileDialogTest, SeveralFilesComeBackOneByOne) {
  ModalScript script;
  script.Then([&](CDialog& dialog) {
    const HWND list = FindControl(dialog, IDC_FILE_LIST);
    // With *.* the list holds [..] at 0 and then bild.png, material.txt and notiz.txt, so items 1
    // and 2 are the first two files; Ctrl keeps the first one selected.
    ClickListItem(list, 1);
    ClickListItem(list, 2, {VK_CONTROL});
    Click(FindControl(dialog, IDOK));
  });
  char names[4096] = {};
  CFileDialog open(TRUE, nullptr, nullptr,
                   OFN_ALLOWMULTISELECT | OFN_EXPLORER | OFN_FILEMUSTEXIST | OFN_NOCHANGEDIR,
                   "Alle Dateien (*.*)|*.*||");
  open.m_ofn.lpstrFile = names;
  // nMaxFile counts characters, here equal to the bytes of names.
  open.m_ofn.nMaxFile = sizeof names;
  open.m_ofn.lpstrInitialDir = folder;
  ASSERT_EQ(open.DoModal(), IDOK);
  std::vector<CString> chosen;
  for (POSITION at = open.GetStartPosition(); at != nullptr;)
    chosen.push_back(open.GetNextPathName(at));
  // Each name comes back joined to the folder.
  const std::vector<CString> expected = {folder + "\\bild.png", folder + "\\material.txt"};
  EXPECT_EQ(chosen, expected);
}

TEST_F(FileDialogTest, SeveralFilesBeyondTheBufferStillComeBackButOneIsRefused) {
  // Both files together need more than the buffer; either alone fits with its folder.
  const CString longFolder = folder + "\\" + CString(std::string(60, 'v').c_str());
  std::filesystem::create_directory(PathToLinux(longFolder));
  for (const char* name : {"erste.txt", "zweite.txt"})
    std::ofstream(PathToLinux(longFolder + "\\" + name)) << "x";
  // With L the folder's length, the buffer holds L + 12. Alone, erste.txt needs L + 11 with its
  // backslash and terminator and zweite.txt L + 12, so each fits; the folder followed by both
  // names needs L + 23.
  const int bufferSize = longFolder.GetLength() + 12;
  const struct {
    bool both;
    INT_PTR result;
    size_t boxes;
  } rows[] = {{true, IDOK, 0}, {false, IDCANCEL, 1}};
  for (const auto& row : rows) {
    // Labels any failure with the row it came from.
    SCOPED_TRACE(row.both);
    MessageBoxRecorder boxes;
    ModalScript script;
    script.Then([&](CDialog& dialog) {
      const HWND list = FindControl(dialog, IDC_FILE_LIST);
      // In the long folder the list holds [..], erste.txt and zweite.txt, so 1 and 2 are the two
      // files.
      ClickListItem(list, 1);
      if (row.both) ClickListItem(list, 2, {VK_CONTROL});
      Click(FindControl(dialog, IDOK));
      if (!row.both) Click(FindControl(dialog, IDCANCEL));
    });
    // Filled to show what the dialog writes; the first byte starts an empty name.
    std::vector<char> names(static_cast<size_t>(bufferSize), '\xb0');
    names[0] = '\0';
    CFileDialog open(TRUE, nullptr, nullptr,
                     OFN_ALLOWMULTISELECT | OFN_EXPLORER | OFN_FILEMUSTEXIST | OFN_NOCHANGEDIR,
                     "Alle Dateien (*.*)|*.*||");
    open.m_ofn.lpstrFile = names.data();
    open.m_ofn.nMaxFile = static_cast<DWORD>(names.size());
    open.m_ofn.lpstrInitialDir = longFolder;
    // One file of a long name does not fit either: the dialog refuses it.
    if (!row.both) open.m_ofn.nMaxFile = 12;
    EXPECT_EQ(open.DoModal(), row.result);
    EXPECT_EQ(boxes.count(), row.boxes);
    if (!row.both) continue;
    std::vector<CString> chosen;
    for (POSITION at = open.GetStartPosition(); at != nullptr;)
      chosen.push_back(open.GetNextPathName(at));
    const std::vector<CString> expected = {longFolder + "\\erste.txt",
                                           longFolder + "\\zweite.txt"};
    EXPECT_EQ(chosen, expected);
    // Both leading bytes are zero after the dialog, so the buffer holds no name, yet the positions
    // above still gave both paths.
    EXPECT_EQ(names[0], '\0');
    EXPECT_EQ(names[1], '\0');
  }
}

}  // namespace
