// SHBrowseForFolder as our own dialog: the title, the folder being looked into, its subfolders
// ("[..]" leads up, never above the root), a status line and OK and Cancel. Clicking a
// subfolder selects it, double-clicking opens it; the callback hears every new selection.
// SHGetPathFromIDList, SHGetMalloc and SHGetDesktopFolder over the item lists.
#include "platform/ui/folder_browser.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <system_error>
#include <vector>

#include "platform/base/codepage.h"
#include "platform/ui/control_set.h"
#include "platform/ui/dialog.h"

namespace {

namespace fs = std::filesystem;

// What ParseDisplayName returns for a path that does not exist or is not a whole path.
constexpr HRESULT kFileNotFound = static_cast<HRESULT>(0x80070002u);
// An item's size field is 16 bits wide.
constexpr size_t kLongestPath = 0xFFFF - sizeof(USHORT) - 1;

// Without LBS_NOTIFY the list box would send no LBN_SELCHANGE or LBN_DBLCLK, and OnCommand acts on
// nothing else. It also lacks LBS_SORT, so entries keep the order ShowFolder adds them in, with
// ".." first.
const DialogItemTemplate kItems[] = {
    {"STATIC", "", IDC_BROWSE_TITLE, {7, 7, 212, 16}, SS_LEFT | SS_NOPREFIX},
    {"STATIC", "", IDC_BROWSE_PATH, {7, 26, 212, 8}, SS_LEFT | SS_NOPREFIX},
    {"LISTBOX",
     "",
     IDC_BROWSE_FOLDERS,
     {7, 37, 212, 120},
     LBS_NOTIFY | LBS_NOINTEGRALHEIGHT | WS_VSCROLL | WS_BORDER | WS_TABSTOP},
    {"STATIC", "", IDC_BROWSE_STATUS, {7, 160, 212, 8}, SS_LEFT | SS_NOPREFIX, 0, true},
    {"BUTTON", "OK", IDOK, {115, 173, 50, 14}, BS_DEFPUSHBUTTON | WS_TABSTOP},
    {"BUTTON", "Abbrechen", IDCANCEL, {169, 173, 50, 14}, BS_PUSHBUTTON | WS_TABSTOP},
};

// The C heap, so that CoTaskMemFree frees these blocks too.
class ShellAllocator final : public IMalloc {
 public:
  // No reference count is kept: the one allocator is never deleted, so AddRef and Release only
  // return fixed values.
  ULONG AddRef() override { return 2; }
  ULONG Release() override { return 1; }
  // A request for 0 bytes still gets a real block, so NULL only ever means that memory ran out.
  void* Alloc(size_t bytes) override { return std::malloc(bytes == 0 ? 1 : bytes); }
  void* Realloc(void* block, size_t bytes) override { return std::realloc(block, bytes == 0 ? 1 : bytes); }
  void Free(void* block) override { std::free(block); }
  // No block sizes are tracked: -1 for NULL and 0 for any other block.
  size_t GetSize(void* block) override { return block == nullptr ? static_cast<size_t>(-1) : 0; }
  int DidAlloc(void* block) override { return block == nullptr ? 0 : -1; }
  void HeapMinimize() override {}
};

ShellAllocator& Allocator() {
  // Created once and never deleted, so it outlives every item list it hands out, including those
  // freed late.
  static ShellAllocator* allocator = new ShellAllocator;
  return *allocator;
}

LPITEMIDLIST MakeItemList(const CString& path) {
  const auto length = static_cast<size_t>(path.GetLength());
  // The longest path keeps itemBytes within a USHORT: 2 + 65532 + 1 = 65535.
  if (length > kLongestPath) return nullptr;
  const size_t itemBytes = sizeof(USHORT) + length + 1;
  // Example: "\a" has length 2, so itemBytes is 2 + 2 + 1 = 5 and 7 bytes are allocated: the size
  // 5, the text "\a" with its NUL, then two zero bytes for the empty item that ends the list.
  auto* bytes = static_cast<BYTE*>(Allocator().Alloc(itemBytes + sizeof(USHORT)));
  if (bytes == nullptr) return nullptr;
  const auto size = static_cast<USHORT>(itemBytes);
  std::memcpy(bytes, &size, sizeof size);
  std::memcpy(bytes + sizeof(USHORT), path.GetString(), length + 1);
  std::memset(bytes + itemBytes, 0, sizeof(USHORT));
  return reinterpret_cast<LPITEMIDLIST>(bytes);
}

// The path an item list holds; "" for NULL or a list that is not one of ours.
CString PathOf(LPCITEMIDLIST list) {
  if (list == nullptr) return CString();
  USHORT size = 0;
  std::memcpy(&size, list, sizeof size);
  // A size of 0 is the end marker and 1 or 2 hold no text; either way the list names no path.
  if (size <= sizeof(USHORT)) return CString();
  const auto* text = reinterpret_cast<const char*>(list) + sizeof(USHORT);
  // strnlen is bounded by the item's own size, so a path without a NUL stops at the item's end
  // instead of reading past it.
  return CString(text, static_cast<int>(strnlen(text, size - sizeof(USHORT))));
}

bool IsFolder(const CString& path) {
  std::error_code error;
  return fs::is_directory(PathToLinux(path), error);
}

bool Exists(const CString& path) {
  std::error_code error;
  return fs::exists(PathToLinux(path), error);
}

CString Normalised(CString path) {
  while (path.GetLength() > 1 && path[path.GetLength() - 1] == '\\') path.Delete(path.GetLength() - 1);
  return path;
}

CString ParentOf(const CString& path) {
  const int cut = path.ReverseFind('\\');
  // A cut at 0 or -1 means a top-level folder or no backslash at all; both go up to "\". For
  // example, "\a\b" gives "\a" and "\a" gives "\".
  return cut <= 0 ? CString("\\") : path.Left(cut);
}

CString Join(const CString& folder, const CString& name) {
  // At the root the separator already ends the folder, so "\" and "a" give "\a", not "\\a".
  return folder == "\\" ? "\\" + name : folder + "\\" + name;
}

CString LastComponent(const CString& path) {
  if (path == "\\") return path;
  return path.Mid(path.ReverseFind('\\') + 1);
}

// Whether path lies in root or below it.
bool IsWithin(const CString& path, const CString& root) {
  // Under the root "\" every absolute path counts. Under any other root the next character must be
  // a backslash, so "\data2" is not within "\data".
  if (root == "\\") return !path.IsEmpty() && path[0] == '\\';
  return path.CompareNoCase(root) == 0 ||
         (path.GetLength() > root.GetLength() && path[root.GetLength()] == '\\' &&
          path.Left(root.GetLength()).CompareNoCase(root) == 0);
}

class DesktopFolder final : public IShellFolder {
 public:
  ULONG AddRef() override { return 2; }
  ULONG Release() override { return 1; }
  HRESULT ParseDisplayName(HWND, void*, LPWSTR displayName, ULONG* eaten, LPITEMIDLIST* list,
                           ULONG*) override {
    // *list is set to NULL before any later check, so every failure after this point leaves the
    // caller a NULL list.
    if (list == nullptr) return E_INVALIDARG_RESULT;
    *list = nullptr;
    if (displayName == nullptr) return E_INVALIDARG_RESULT;
    const std::u16string wide(displayName);
    const CString path = Normalised(CString(Utf16ToCp1252(wide).c_str()));
    // Only whole paths name an item; the desktop has no current folder to resolve against.
    if (path.IsEmpty() || path[0] != '\\' || !Exists(path)) return kFileNotFound;
    *list = MakeItemList(path);
    if (*list == nullptr) return E_OUTOFMEMORY_RESULT;
    // eaten counts the UTF-16 units of the whole name as given, trailing backslashes included.
    if (eaten != nullptr) *eaten = static_cast<ULONG>(wide.size());
    return 0;
  }

 private:
  static constexpr HRESULT E_INVALIDARG_RESULT = static_cast<HRESULT>(0x80070057u);
  static constexpr HRESULT E_OUTOFMEMORY_RESULT = static_cast<HRESULT>(0x8007000Eu);
};

class FolderBrowserDialog : public CDialog {
 public:
  explicit FolderBrowserDialog(BROWSEINFO& info) : m_info(info) {
    // A root list that PathOf cannot read gives "", which falls back to "\".
    m_root = info.pidlRoot != nullptr ? Normalised(PathOf(info.pidlRoot)) : CString("\\");
    if (m_root.IsEmpty()) m_root = "\\";
    m_current = m_selected = m_root;
    m_dialogTemplate = DialogTemplate{0,
                                      "Ordner suchen",
                                      {0, 0, 226, 194},
                                      DS_MODALFRAME | WS_POPUP | WS_CAPTION | WS_SYSMENU,
                                      0,
                                      "MS Shell Dlg",
                                      8,
                                      kItems};
    InitModalIndirect(m_dialogTemplate, CWnd::FromHandle(info.hwndOwner));
  }

  const CString& Selected() const { return m_selected; }

  BOOL OnInitDialog() override {
    CDialog::OnInitDialog();
    SetDlgItemText(IDC_BROWSE_TITLE, m_info.lpszTitle != nullptr ? m_info.lpszTitle : "");
    // Without BIF_STATUSTEXT the status line is never shown, though BFFM_SETSTATUSTEXT still sets
    // its text.
    if ((m_info.ulFlags & BIF_STATUSTEXT) != 0) GetDlgItem(IDC_BROWSE_STATUS)->ShowWindow(SW_SHOW);
    ShowFolder(m_root, CString());
    const int changesBefore = m_changes;
    // The callback may send BFFM_SETSELECTION here. Select then bumps m_changes, and the check
    // below skips a second report of the same start.
    Notify(BFFM_INITIALIZED, 0);
    // Windows reports the first selection once the dialog is up, unless the callback already
    // moved it.
    if (m_changes == changesBefore) SelectionChanged();
    return TRUE;
  }

  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override {
    if (LOWORD(wParam) != IDC_BROWSE_FOLDERS) return CDialog::OnCommand(wParam, lParam);
    const int code = HIWORD(wParam);
    if (code != LBN_SELCHANGE && code != LBN_DBLCLK) return TRUE;
    const HWND list = ::GetDlgItem(m_hWnd, IDC_BROWSE_FOLDERS);
    const int index = static_cast<int>(::SendMessage(list, LB_GETCURSEL, 0, 0));
    if (index < 0) return TRUE;
    // ".." is the first entry whenever the current folder is not the root. A single click on it
    // selects nothing; a double click opens the parent and selects it.
    const bool up = HasUpEntry() && index == 0;
    if (code == LBN_DBLCLK) {
      const CString target = up ? ParentOf(m_current) : Join(m_current, EntryName(list, index));
      // The folder opened by a double click is listed with nothing highlighted, while it becomes
      // the selection.
      ShowFolder(target, CString());
      Select(target);
    } else if (!up) {
      Select(Join(m_current, EntryName(list, index)));
    }
    return TRUE;
  }

  void OnOK() override {
    // A greyed OK (BFFM_ENABLEOK with lParam 0) ends nothing, whichever way OnOK was reached.
    if (!::IsWindowEnabled(::GetDlgItem(m_hWnd, IDOK))) return;
    CDialog::OnOK();
  }

 protected:
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
    switch (message) {
      // These messages come from the callback, sent to the dialog's handle it was given.
      case BFFM_SETSTATUSTEXT:
        SetDlgItemText(IDC_BROWSE_STATUS, lParam != 0 ? reinterpret_cast<LPCTSTR>(lParam) : "");
        return 0;
      case BFFM_ENABLEOK:
        GetDlgItem(IDOK)->EnableWindow(lParam != 0);
        return 0;
      case BFFM_SETSELECTION:
        // The result is TRUE or FALSE from SetSelection, returned to the sender.
        return SetSelection(wParam != 0 ? CString(reinterpret_cast<LPCTSTR>(lParam))
                                        : PathOf(reinterpret_cast<LPCITEMIDLIST>(lParam)));
      default:
        return CDialog::WindowProc(message, wParam, lParam);
    }
  }

 private:
  bool HasUpEntry() const { return m_current.CompareNoCase(m_root) != 0; }

  static CString EntryName(HWND list, int index) {
    const int length = static_cast<int>(::SendMessage(list, LB_GETTEXTLEN, static_cast<WPARAM>(index), 0));
    // LB_GETTEXTLEN gives a negative value for a bad index; clamping to 0 still leaves room for
    // the NUL.
    std::vector<char> buffer(static_cast<size_t>(std::max(length, 0)) + 1);
    ::SendMessage(list, LB_GETTEXT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(buffer.data()));
    return buffer.data();
  }

  // Lists folder's subfolders and marks the one named highlight.
  void ShowFolder(const CString& folder, const CString& highlight) {
    m_current = folder;
    SetDlgItemText(IDC_BROWSE_PATH, folder);
    const HWND list = ::GetDlgItem(m_hWnd, IDC_BROWSE_FOLDERS);
    ::SendMessage(list, LB_RESETCONTENT, 0, 0);
    std::vector<CString> names;
    std::error_code error;
    // Errors are not raised: a folder that cannot be read lists only "..", or nothing at the root.
    for (const fs::directory_entry& entry : fs::directory_iterator(PathToLinux(folder), error)) {
      std::error_code kindError;
      if (entry.is_directory(kindError)) names.push_back(PathFromLinux(entry.path().filename().string()));
    }
    std::sort(names.begin(), names.end(), [](const CString& a, const CString& b) { return a.CompareNoCase(b) < 0; });
    // ".." is added after sorting, so it stays at index 0, which OnCommand relies on.
    if (HasUpEntry()) names.insert(names.begin(), "..");
    for (const CString& name : names) {
      const LRESULT index = ::SendMessage(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(name.GetString()));
      if (!highlight.IsEmpty() && name.CompareNoCase(highlight) == 0)
        ::SendMessage(list, LB_SETCURSEL, static_cast<WPARAM>(index), 0);
    }
  }

  LRESULT SetSelection(const CString& requested) {
    const CString path = Normalised(requested);
    // A path that is missing, names a file or lies outside the root is refused with FALSE, leaving
    // the view and the selection as they were.
    if (path.IsEmpty() || !IsFolder(path) || !IsWithin(path, m_root)) return FALSE;
    if (path.CompareNoCase(m_root) == 0)
      ShowFolder(m_root, CString());
    else
      ShowFolder(ParentOf(path), LastComponent(path));
    Select(path);
    return TRUE;
  }

  void Select(const CString& path) {
    // A repeat of the same path is dropped only after a first report. Before that, selecting the
    // starting root still notifies, because m_changes is 0.
    if (path == m_selected && m_changes > 0) return;
    m_selected = path;
    SelectionChanged();
  }

  void SelectionChanged() {
    ++m_changes;
    // An overlong path gives a NULL list, which the callback then receives; freeing NULL does
    // nothing.
    LPITEMIDLIST list = MakeItemList(m_selected);
    Notify(BFFM_SELCHANGED, reinterpret_cast<LPARAM>(list));
    Allocator().Free(list);
  }

  void Notify(UINT message, LPARAM lParam) {
    // The callback is optional; without one, notifications go nowhere.
    if (m_info.lpfn != nullptr) m_info.lpfn(m_hWnd, message, lParam, m_info.lParam);
  }

  // Refers to the caller's BROWSEINFO, which SHBrowseForFolder keeps alive for the whole modal
  // run.
  BROWSEINFO& m_info;
  CString m_root;
  CString m_current;
  CString m_selected;
  // Counts selection reports. OnInitDialog and Select use it to tell whether a report has already
  // gone out.
  int m_changes = 0;
  DialogTemplate m_dialogTemplate{};
};

}  // namespace

HRESULT SHGetMalloc(LPMALLOC* allocator) {
  // The same single allocator is returned on every call.
  if (allocator == nullptr) return static_cast<HRESULT>(0x80070057u);
  *allocator = &Allocator();
  return 0;
}

HRESULT SHGetDesktopFolder(IShellFolder** folder) {
  static DesktopFolder* desktop = new DesktopFolder;
  if (folder == nullptr) return static_cast<HRESULT>(0x80070057u);
  *folder = desktop;
  return 0;
}

LPITEMIDLIST SHBrowseForFolder(LPBROWSEINFO info) {
  if (info == nullptr) return nullptr;
  // DoModal runs the whole exchange with the callback before this function goes on.
  FolderBrowserDialog dialog(*info);
  if (dialog.DoModal() != IDOK) return nullptr;
  if (info->pszDisplayName != nullptr) {
    // When the root is chosen, the display name is "\" itself.
    const CString name = LastComponent(dialog.Selected());
    // Longer names are cut to MAX_PATH - 1 characters, so the NUL always fits.
    const auto length = std::min<size_t>(static_cast<size_t>(name.GetLength()), MAX_PATH - 1);
    std::memcpy(info->pszDisplayName, name.GetString(), length);
    info->pszDisplayName[length] = '\0';
  }
  return MakeItemList(dialog.Selected());
}

BOOL SHGetPathFromIDList(LPCITEMIDLIST list, LPTSTR path) {
  if (path == nullptr) return FALSE;
  *path = '\0';
  const CString text = PathOf(list);
  // 259 characters plus the NUL fill MAX_PATH; anything longer fails rather than being cut.
  if (text.IsEmpty() || text.GetLength() >= MAX_PATH) return FALSE;
  std::memcpy(path, text.GetString(), static_cast<size_t>(text.GetLength()) + 1);
  return TRUE;
}
