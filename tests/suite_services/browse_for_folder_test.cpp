// CBrowseForFolder driven through the folder dialog as a person would, with a derived class
// that acts from the two hooks.
#include "suite_services/browse_for_folder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "platform/base/codepage.h"
#include "platform/ui/control_test_api.h"
#include "tests/support/message_box_recorder.h"
#include "tests/support/temp_env.h"

using namespace vex::ui::test;

namespace {

namespace fs = std::filesystem;

// Test double for the two hooks. It counts OnInit calls, notes whether the dialog window existed
// then, runs an optional action, and logs each selection change as a path. The hooks are const, so
// it casts const away to record.
class RecordingBrowser : public CBrowseForFolder {
 public:
  using CBrowseForFolder::CBrowseForFolder;

  // Called inside OnInit, while the dialog is open, so calls such as SetSelection and EnableOK act
  // on the live dialog.
  std::function<void(RecordingBrowser&)> onInit;
  int inits = 0;
  bool windowSetAtInit = false;
  std::vector<CString> changes;

  // Exposes m_hwnd so tests can check it is null again once SelectFolder has returned.
  HWND Dialog() const { return m_hwnd; }

 protected:
  void OnInit() const override {
    auto* self = const_cast<RecordingBrowser*>(this);
    ++self->inits;
    self->windowSetAtInit = m_hwnd != nullptr;
    if (onInit) onInit(*self);
  }
  // Converts each new selection to a path of at most MAX_PATH characters and appends it. The tests
  // compare these paths with the expected folders.
  void OnSelChanged(LPCITEMIDLIST item) const override {
    char path[MAX_PATH] = {};
    SHGetPathFromIDList(item, path);
    const_cast<RecordingBrowser*>(this)->changes.push_back(path);
  }
};

// Index of the first list item with exactly this text, or -1, so a missing folder fails the ASSERT
// or the click.
int ItemIndex(HWND list, LPCTSTR text) {
  const std::vector<CString> items = Items(list);
  const auto found = std::find(items.begin(), items.end(), CString(text));
  return found == items.end() ? -1 : static_cast<int>(found - items.begin());
}

// Each test gets "projekte" below root() with Brücke, Halle and Halle\Dach inside it.
class BrowseForFolderTest : public TempEnvTest {
 protected:
  void SetUp() override {
    // Resets the desktop before and after each test, so windows left by another test take no part.
    ResetDesktop();
    base = root() + "/projekte";
    baseInside = PathFromLinux(base);
    // Through the inside form, so "Brücke" is named in UTF-8 on disk.
    for (const char* sub : {"Brücke", "Halle", "Halle\\Dach"})
      fs::create_directories(PathToLinux(baseInside + "\\" + sub));
  }
  // The root list is freed once per test with the shell allocator, not after each Root call, so it
  // stays valid while the dialog runs.
  void TearDown() override {
    if (rootList != nullptr) {
      LPMALLOC allocator = nullptr;
      SHGetMalloc(&allocator);
      allocator->Free(rootList);
    }
    ResetDesktop();
  }
  // A browser rooted in the test's folder.
  void Root(CBrowseForFolder& browser) {
    // Built on the first call and reused, so a second browser in the same test gets the same list
    // and nothing is leaked.
    if (rootList == nullptr) rootList = CBrowseForFolder::GetItemIdListFromPath(baseInside);
    ASSERT_NE(rootList, nullptr);
    browser.SetRoot(rootList);
  }

  std::string base;
  CString baseInside;
  LPITEMIDLIST rootList = nullptr;
};

// OnInit runs exactly once and the window already exists then. The selection, the disabled OK
// button and the status text it sets show in the open dialog. The title set there is not what
// GetTitle returns afterwards.
TEST_F(BrowseForFolderTest, HooksSteerTheOpenDialog) {
  ModalScript script;
  bool okEnabled = true;
  CString status;
  script.Then([&](CDialog& dialog) {
    okEnabled = IsEnabled(FindControl(dialog, IDOK));
    status = ControlText(FindControl(dialog, IDC_BROWSE_STATUS));
    Click(FindControl(dialog, IDCANCEL));
  });
  RecordingBrowser browser(nullptr, nullptr, "Projektordner wählen");
  Root(browser);
  browser.SetFlags(BIF_RETURNONLYFSDIRS | BIF_STATUSTEXT);
  const CString hall = baseInside + "\\Halle";
  browser.onInit = [&](RecordingBrowser& self) {
    self.SetSelection(hall);
    self.EnableOK(FALSE);
    self.SetStatusText("Bitte wählen");
    // Settings of the dialog itself wait for the next one.
    self.SetTitle("anders");
  };
  // Cancel makes SelectFolder return false.
  EXPECT_FALSE(browser.SelectFolder());
  EXPECT_EQ(browser.inits, 1);
  EXPECT_TRUE(browser.windowSetAtInit);
  ASSERT_FALSE(browser.changes.empty());
  EXPECT_EQ(browser.changes.back(), hall);
  EXPECT_FALSE(okEnabled);
  EXPECT_EQ(status, "Bitte wählen");
  EXPECT_EQ(browser.GetTitle(), "Projektordner wählen");
  EXPECT_EQ(browser.Dialog(), nullptr);
}

// Clicking a list item and then OK returns its full path, and its last component as the display
// name.
TEST_F(BrowseForFolderTest, ChosenSubfolderAndOkGiveItsPathAndName) {
  ModalScript script;
  script.Then([](CDialog& dialog) {
    const HWND list = FindControl(dialog, IDC_BROWSE_FOLDERS);
    ASSERT_TRUE(ClickListItem(list, ItemIndex(list, "Brücke")));
    Click(FindControl(dialog, IDOK));
  });
  RecordingBrowser browser;
  Root(browser);
  EXPECT_TRUE(browser.SelectFolder());
  EXPECT_EQ(browser.GetSelectedFolder(), baseInside + "\\Brücke");
  EXPECT_EQ(browser.GetDisplayName(), "Brücke");
  // The first selection is the root; the click moved it once.
  EXPECT_EQ(browser.changes, (std::vector<CString>{baseInside, baseInside + "\\Brücke"}));
}

// Double-clicking an item opens it. The list then shows ".." to go back plus its subfolders, and
// OK returns the opened folder.
TEST_F(BrowseForFolderTest, OpeningAFolderShowsItsSubfoldersAndLeadsBack) {
  ModalScript script;
  std::vector<CString> inHall;
  script.Then([&](CDialog& dialog) {
    const HWND list = FindControl(dialog, IDC_BROWSE_FOLDERS);
    const int hall = ItemIndex(list, "Halle");
    ASSERT_GE(hall, 0);
    CRect item;
    ::SendMessage(list, LB_GETITEMRECT, static_cast<WPARAM>(hall), reinterpret_cast<LPARAM>(&item));
    DoubleClickAt(list, item.CenterPoint());
    inHall = Items(list);
    Click(FindControl(dialog, IDOK));
  });
  RecordingBrowser browser;
  Root(browser);
  EXPECT_TRUE(browser.SelectFolder());
  EXPECT_EQ(inHall, (std::vector<CString>{"..", "Dach"}));
  EXPECT_EQ(browser.GetSelectedFolder(), baseInside + "\\Halle");
}

// OK without a click returns the root. A later cancelled run leaves that earlier result in place.
TEST_F(BrowseForFolderTest, CancelKeepsTheFolderChosenBefore) {
  ModalScript script;
  script.Then([](CDialog& dialog) { Click(FindControl(dialog, IDOK)); });
  script.Then([](CDialog& dialog) { Click(FindControl(dialog, IDCANCEL)); });
  RecordingBrowser browser;
  Root(browser);
  EXPECT_TRUE(browser.SelectFolder());
  EXPECT_EQ(browser.GetSelectedFolder(), baseInside);
  EXPECT_FALSE(browser.SelectFolder());
  EXPECT_EQ(browser.GetSelectedFolder(), baseInside);
}

// The selected folder's path is longer than a path buffer holds. OK still returns true, but
// GetSelectedFolder is empty while the display name is the last folder's name.
TEST_F(BrowseForFolderTest, FolderTooLongForAPathLeavesTheSelectionEmpty) {
  std::string deep = base + "/Halle";
  while (deep.size() < 300) deep += "/Unterordner";
  fs::create_directories(deep);
  ModalScript script;
  script.Then([](CDialog& dialog) { Click(FindControl(dialog, IDOK)); });
  RecordingBrowser browser;
  Root(browser);
  browser.onInit = [&](RecordingBrowser& self) { self.SetSelection(PathFromLinux(deep)); };
  EXPECT_TRUE(browser.SelectFolder());
  EXPECT_EQ(browser.GetSelectedFolder(), "");
  EXPECT_EQ(browser.GetDisplayName(), "Unterordner");
}

// With no dialog open, EnableOK, SetStatusText and SetSelection do nothing, no OnSelChanged fires,
// and no script step runs.
TEST_F(BrowseForFolderTest, OutsideTheDialogTheDialogCallsDoNothing) {
  ModalScript script;
  RecordingBrowser browser(nullptr, nullptr, "Titel");
  browser.EnableOK(FALSE);
  browser.SetStatusText("nichts");
  browser.SetSelection(baseInside);
  EXPECT_EQ(browser.Dialog(), nullptr);
  EXPECT_TRUE(browser.changes.empty());
  // The setters do work while no dialog is open.
  browser.SetTitle("Neu");
  EXPECT_EQ(browser.GetTitle(), "Neu");
  EXPECT_EQ(script.Runs(), 0);
  // A title string that does not exist leaves the title empty.
  RecordingBrowser untitled(nullptr, nullptr, 64999u);
  EXPECT_EQ(untitled.GetTitle(), "");
}

// A path that does not exist gives a null list and exactly one message box with this text.
TEST_F(BrowseForFolderTest, MissingPathHasNoItemList) {
  MessageBoxRecorder boxes;
  EXPECT_EQ(CBrowseForFolder::GetItemIdListFromPath(baseInside + "\\fehlt"), nullptr);
  ASSERT_EQ(boxes.count(), 1u);
  EXPECT_EQ(boxes.last().text, "Fehler beim Erzeugen der ItemIDList");
}

}  // namespace
