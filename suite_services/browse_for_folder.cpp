// CBrowseForFolder over SHBrowseForFolder.
#include "suite_services/browse_for_folder.h"

#include "platform/base/codepage.h"
#include "platform/base/messagebox.h"

CBrowseForFolder::CBrowseForFolder(HWND owner, LPCITEMIDLIST root, LPCTSTR title) {
  // Init fills the structure first; SetTitle then takes effect because m_hwnd is still null in a
  // new object.
  Init(owner, root);
  SetTitle(title);
}

CBrowseForFolder::CBrowseForFolder(HWND owner, LPCITEMIDLIST root, UINT titleId) {
  Init(owner, root);
  SetTitle(titleId);
}

CBrowseForFolder::~CBrowseForFolder() = default;

void CBrowseForFolder::Init(HWND owner, LPCITEMIDLIST root) {
  m_bi.hwndOwner = owner;
  m_bi.pidlRoot = root;
  // The shell writes the chosen item's display name into this MAX_PATH buffer, which
  // GetDisplayName returns.
  m_bi.pszDisplayName = m_szDisplayName;
  m_bi.lpfn = BrowseCallbackProc;
  // The object's address is the callback's data, the only way the static BrowseCallbackProc
  // reaches this instance.
  m_bi.lParam = reinterpret_cast<LPARAM>(this);
}

BOOL CBrowseForFolder::SelectFolder() {
  const LPITEMIDLIST item = SHBrowseForFolder(&m_bi);
  // Cleared once the dialog has closed, so the setters work again and the in-dialog methods are
  // ignored.
  m_hwnd = nullptr;
  if (item == nullptr) return FALSE;
  char path[MAX_PATH] = {};
  // A failed conversion leaves the buffer zeroed, so the selected folder becomes "".
  SHGetPathFromIDList(item, path);
  m_strSelected = path;
  LPMALLOC allocator = nullptr;
  // The shell's item list is released through the shell allocator after its path has been copied.
  if (SHGetMalloc(&allocator) == 0) {
    allocator->Free(item);
    allocator->Release();
  }
  return TRUE;
}

void CBrowseForFolder::SetOwner(HWND owner) {
  // A set m_hwnd means a dialog is open, as during callbacks; the setters then change nothing.
  if (m_hwnd == nullptr) m_bi.hwndOwner = owner;
}

void CBrowseForFolder::SetRoot(LPCITEMIDLIST root) {
  if (m_hwnd == nullptr) m_bi.pidlRoot = root;
}

void CBrowseForFolder::SetFlags(UINT flags) {
  if (m_hwnd == nullptr) m_bi.ulFlags = flags;
}

void CBrowseForFolder::SetTitle(LPCTSTR title) {
  if (m_hwnd != nullptr) return;
  m_strTitle = title != nullptr ? title : "";
  // The copy keeps the text alive for the dialog, whatever becomes of the caller's.
  m_bi.lpszTitle = m_strTitle.GetString();
}

void CBrowseForFolder::SetTitle(UINT titleId) {
  if (m_hwnd != nullptr) return;
  CString title;
  // A failed load empties the title instead of leaving whatever LoadString left.
  if (!title.LoadString(titleId)) title.Empty();
  SetTitle(title.GetString());
}

void CBrowseForFolder::EnableOK(BOOL enable) const {
  if (m_hwnd != nullptr) ::SendMessage(m_hwnd, BFFM_ENABLEOK, 0, enable ? 1 : 0);
}

void CBrowseForFolder::SetSelection(LPCITEMIDLIST item) const {
  if (m_hwnd != nullptr) ::SendMessage(m_hwnd, BFFM_SETSELECTION, FALSE, reinterpret_cast<LPARAM>(item));
}

void CBrowseForFolder::SetSelection(const CString& path) const {
  // wParam TRUE says lParam is a path text; the item-list overload passes FALSE.
  if (m_hwnd != nullptr)
    ::SendMessage(m_hwnd, BFFM_SETSELECTION, TRUE, reinterpret_cast<LPARAM>(path.GetString()));
}

void CBrowseForFolder::SetStatusText(const CString& text) const {
  if (m_hwnd != nullptr)
    ::SendMessage(m_hwnd, BFFM_SETSTATUSTEXT, 0, reinterpret_cast<LPARAM>(text.GetString()));
}

LPITEMIDLIST CBrowseForFolder::GetItemIdListFromPath(const CString& path) {
  IShellFolder* desktop = nullptr;
  LPITEMIDLIST item = nullptr;
  if (SHGetDesktopFolder(&desktop) == 0) {
    // ParseDisplayName takes UTF-16 text, so the code-page path is converted first.
    std::u16string wide = Cp1252ToUtf16(path.GetString());
    ULONG eaten = 0;
    if (desktop->ParseDisplayName(nullptr, nullptr, wide.data(), &eaten, &item, nullptr) != 0)
      item = nullptr;
    desktop->Release();
  }
  if (item == nullptr) AfxMessageBox("Fehler beim Erzeugen der ItemIDList");
  return item;
}

void CBrowseForFolder::OnInit() const {}

void CBrowseForFolder::OnSelChanged(LPCITEMIDLIST) const {}

int CBrowseForFolder::BrowseCallbackProc(HWND hwnd, UINT message, LPARAM lParam, LPARAM data) {
  auto* browser = reinterpret_cast<CBrowseForFolder*>(data);
  if (browser == nullptr) return 0;
  // Recorded on every message, so the in-dialog methods reach the dialog from the first callback
  // on; the result is always 0.
  browser->m_hwnd = hwnd;
  if (message == BFFM_INITIALIZED) browser->OnInit();
  if (message == BFFM_SELCHANGED) browser->OnSelChanged(reinterpret_cast<LPCITEMIDLIST>(lParam));
  return 0;
}
