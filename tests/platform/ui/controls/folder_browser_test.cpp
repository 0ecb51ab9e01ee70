// The item lists of the folder browser, and the dialog's limits: the root it is given and the
// selections it refuses.
#include "platform/ui/folder_browser.h"

#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "controls_fixture.h"
#include "platform/base/codepage.h"
#include "tests/support/temp_env.h"

using namespace vex::ui::test;

namespace {

// Parses a backslash path into a shell item list through the desktop folder, after passing it
// through Cp1252ToUtf16; a nonzero result from either shell call gives nullptr, so callers learn
// from a null return that the shell refused the path.
LPITEMIDLIST ListOf(const CString& path) {
  IShellFolder* desktop = nullptr;
  if (SHGetDesktopFolder(&desktop) != 0) return nullptr;
  std::u16string wide = Cp1252ToUtf16(path.GetString());
  LPITEMIDLIST list = reinterpret_cast<LPITEMIDLIST>(1);
  const HRESULT result = desktop->ParseDisplayName(nullptr, nullptr, wide.data(), nullptr, &list, nullptr);
  return result == 0 ? list : nullptr;
}

// Returns the list to the allocator from SHGetMalloc; ASSERT_EQ returns from this void function
// when that call fails, so the list is then left unfreed.
void Free(LPITEMIDLIST list) {
  LPMALLOC allocator = nullptr;
  ASSERT_EQ(SHGetMalloc(&allocator), 0);
  allocator->Free(list);
}

class FolderBrowserTest : public TempEnvTest {
 protected:
  // Builds root/a/b and root/outside on disk; base is the backslash form of root/a, the folder
  // both tests start from, with b inside it and outside beside it.
  void SetUp() override {
    ResetDesktop();
    std::filesystem::create_directories(root() + "/a/b");
    std::filesystem::create_directories(root() + "/outside");
    base = PathFromLinux(root() + "/a");
  }
  void TearDown() override { ResetDesktop(); }
  CString base;
};

TEST_F(FolderBrowserTest, ItemListsCarryPathsUpToTheLimit) {
  // 259 characters still make a path, 260 do not.
  CString folder = base;
  while (folder.GetLength() < 250) folder += "\\ordner";
  // folder is at least 250 characters long, so longest is len + 1 + (258 − len) = 259 characters
  // whatever len is; with len 252 it ends in six 'l's. tooLong is built the same way and comes to
  // 260.
  const CString longest = folder + "\\" + CString('l', 258 - folder.GetLength());
  const CString tooLong = folder + "\\" + CString('t', 259 - folder.GetLength());
  // Both folders really exist, so a refusal for tooLong can only come from its length and not from
  // its absence.
  for (const CString& path : {longest, tooLong}) std::filesystem::create_directories(PathToLinux(path));
  ASSERT_EQ(longest.GetLength(), 259);
  ASSERT_EQ(tooLong.GetLength(), 260);
  struct Case {
    CString path;
    bool parsed;
    CString read;
  };
  // Each row gives the input, whether ListOf yields a list, and what SHGetPathFromIDList writes
  // back; an empty read also means that call must return FALSE. A trailing backslash reads back
  // without it, and tooLong parses but does not read back into MAX_PATH.
  const Case cases[] = {
      {base, true, base},
      {base + "\\", true, base},
      {longest, true, longest},
      {tooLong, true, ""},
      {base + "\\fehlt", false, ""},
      {"a", false, ""},  // exists below the current folder, but is no whole path
      {"", false, ""},
  };
  const std::filesystem::path current = std::filesystem::current_path();
  std::filesystem::current_path(root());
  for (const Case& c : cases) {
    LPITEMIDLIST list = ListOf(c.path);
    EXPECT_EQ(list != nullptr, c.parsed) << c.path;
    char path[MAX_PATH];
    // The buffer is filled with 'x' first, so an empty CString afterwards proves the call wrote a
    // terminating zero at the start even when it returned FALSE.
    std::memset(path, 'x', sizeof path);
    EXPECT_EQ(SHGetPathFromIDList(list, path), c.read.IsEmpty() ? FALSE : TRUE) << c.path;
    EXPECT_EQ(CString(path), c.read) << c.path;
    Free(list);
  }
  std::filesystem::current_path(current);
}

TEST_F(FolderBrowserTest, SelectionStaysInsideTheRoot) {
  // The dialog is rooted at base's item list; the test frees it at the end.
  LPITEMIDLIST rootList = ListOf(base);
  ASSERT_NE(rootList, nullptr);
  struct Seen {
    std::vector<CString> changes;
    std::vector<LRESULT> answers;
  } seen;
  const CString outside = PathFromLinux(root() + "/outside");
  const CString inside = base + "\\b";
  BROWSEINFO info{};
  info.pidlRoot = rootList;
  // lParam carries the address of seen, which the callback gets back as its data argument; the
  // lambda captures nothing, so it converts to the plain function pointer that lpfn needs.
  info.lParam = reinterpret_cast<LPARAM>(&seen);
  info.lpfn = [](HWND, UINT message, LPARAM lParam, LPARAM data) {
    auto* record = reinterpret_cast<Seen*>(data);
    // Only selection changes are recorded, as paths; every message gets 0 back.
    if (message == BFFM_SELCHANGED) {
      char path[MAX_PATH] = {};
      SHGetPathFromIDList(reinterpret_cast<LPCITEMIDLIST>(lParam), path);
      record->changes.push_back(path);
    }
    return 0;
  };
  ModalScript script;
  script.Then([&](CDialog& dialog) {
    // Setting a folder outside the root answers FALSE and setting one inside answers TRUE; the
    // answers are checked after the dialog closes.
    seen.answers.push_back(dialog.SendMessage(BFFM_SETSELECTION, TRUE, reinterpret_cast<LPARAM>(outside.GetString())));
    seen.answers.push_back(dialog.SendMessage(BFFM_SETSELECTION, TRUE, reinterpret_cast<LPARAM>(inside.GetString())));
    // Up from the root is not offered: the list holds only the subfolder.
    dialog.SendMessage(BFFM_SETSELECTION, TRUE, reinterpret_cast<LPARAM>(base.GetString()));
    const std::vector<CString> items = Items(FindControl(dialog, IDC_BROWSE_FOLDERS));
    EXPECT_EQ(items, (std::vector<CString>{"b"}));
    Click(FindControl(dialog, IDCANCEL));
  });
  EXPECT_EQ(SHBrowseForFolder(&info), nullptr);
  EXPECT_EQ(seen.answers, (std::vector<LRESULT>{FALSE, TRUE}));
  // The first base comes from the dialog selecting its root when it opens, then inside, then base
  // again; the refused outside selection adds no entry.
  EXPECT_EQ(seen.changes, (std::vector<CString>{base, inside, base}));
  Free(rootList);
}

}  // namespace
