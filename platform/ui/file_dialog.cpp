// CFileDialog: the open and save dialogs as our own dialog: the folder, its subfolders and the
// files the chosen filter matches, a name field, the type list, and the checks Windows makes
// on OK (the file must exist, overwrite question, default extension, several files).
#include "platform/ui/file_dialog.h"

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <system_error>

#include "platform/base/codepage.h"
#include "platform/base/messagebox.h"
#include "platform/ui/control_set.h"

namespace {

namespace fs = std::filesystem;

const DialogItemTemplate kItems[] = {
    {"STATIC", "Suchen in:", IDC_FILE_FOLDER - 1, {7, 7, 45, 8}, SS_LEFT},
    {"STATIC", "", IDC_FILE_FOLDER, {55, 7, 210, 8}, SS_LEFT | SS_NOPREFIX},
    {"LISTBOX",
     "",
     IDC_FILE_LIST,
     {7, 20, 258, 100},
     LBS_NOTIFY | LBS_NOINTEGRALHEIGHT | WS_VSCROLL | WS_BORDER | WS_TABSTOP},
    {"STATIC", "Datei&name:", IDC_STATIC, {7, 128, 50, 8}, SS_LEFT},
    {"EDIT", "", IDC_FILE_NAME, {60, 126, 150, 12}, ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP},
    {"BUTTON", "Ö&ffnen", IDOK, {215, 125, 50, 14}, BS_DEFPUSHBUTTON | WS_TABSTOP},
    {"STATIC", "Datei&typ:", IDC_STATIC, {7, 146, 50, 8}, SS_LEFT},
    {"COMBOBOX",
     "",
     IDC_FILE_TYPES,
     {60, 144, 150, 80},
     CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP},
    {"BUTTON", "Abbrechen", IDCANCEL, {215, 143, 50, 14}, BS_PUSHBUTTON | WS_TABSTOP},
    {"BUTTON",
     "Schreibgeschützt öffnen",
     IDC_FILE_READONLY,
     {60, 160, 150, 10},
     BS_AUTOCHECKBOX | WS_TABSTOP},
};

// Reports whether the path exists after converting it with PathToLinux; a status error counts as
// missing, and then *folder is false because is_directory is false for an error status.
bool Exists(const CString& path, bool* folder = nullptr) {
  std::error_code error;
  const fs::file_status status = fs::status(PathToLinux(path), error);
  if (folder != nullptr) *folder = fs::is_directory(status);
  return !error && fs::exists(status);
}

// Falls back to the root "\\" when the process's current folder cannot be read, so OnInitDialog
// always has a folder to show.
CString CurrentFolder() {
  std::error_code error;
  const fs::path current = fs::current_path(error);
  return error ? CString("\\") : PathFromLinux(current.string());
}

// Adds a backslash only when the folder lacks one, so Join("C:\\", "a") and Join("C:\\d", "a")
// give "C:\\a" and "C:\\d\\a"; an empty folder returns the name unchanged.
CString Join(const CString& folder, const CString& name) {
  if (folder.IsEmpty()) return name;
  return folder[folder.GetLength() - 1] == '\\' ? folder + name : folder + "\\" + name;
}

// A name counts as absolute when it starts at the root ("\\x") or carries a drive colon in its
// second character ("C:x").
bool IsAbsolute(const CString& name) {
  return (!name.IsEmpty() && name[0] == '\\') || (name.GetLength() > 1 && name[1] == ':');
}

// Windows' wildcards, without regard to case.
bool Matches(const char* pattern, const char* name) {
  // Pattern and name advance together; '?' takes any one character but still needs one, so "a?"
  // rejects "a".
  for (; *pattern != '\0'; ++pattern, ++name) {
    // A star tries every remaining suffix of the name against the rest of the pattern: "*.txt"
    // against "a.TXT" fails at "a.TXT" and succeeds at ".TXT".
    if (*pattern == '*') {
      // "*.*" matches names without a dot too.
      if (std::strcmp(pattern, "*.*") == 0 || pattern[1] == '\0') return true;
      for (const char* rest = name; *rest != '\0'; ++rest)
        if (Matches(pattern + 1, rest)) return true;
      // The star may also match nothing at the end of the name, so "a*b" still has a chance
      // against the tail.
      return Matches(pattern + 1, "");
    }
    if (*name == '\0') return false;
    if (*pattern != '?' && std::tolower(static_cast<unsigned char>(*pattern)) !=
                               std::tolower(static_cast<unsigned char>(*name)))
      return false;
  }
  // The pattern is used up, so the match holds only if the name is too: "a" rejects "ab".
  return *name == '\0';
}

// Accepts a name that matches any of the semicolon-separated patterns; blanks around each pattern
// are trimmed.
bool MatchesAny(const CString& patterns, const CString& name) {
  int start = 0;
  // The "<=" lets the segment after the last ';' be read: for "*.c;*.h" (length 7) the segments
  // are "*.c" (start 0) and "*.h" (start 4), then start 8 ends the loop.
  while (start <= patterns.GetLength()) {
    int end = patterns.Find(';', start);
    if (end < 0) end = patterns.GetLength();
    CString one = patterns.Mid(start, end - start);
    one.Trim();
    // Empty segments, such as the one after a trailing ';', are skipped rather than matching
    // everything.
    if (!one.IsEmpty() && Matches(one, name)) return true;
    start = end + 1;
  }
  return false;
}

// The names typed: one name, or several in quotes when several may be chosen.
std::vector<CString> TypedNames(const CString& text, bool several) {
  std::vector<CString> names;
  // Without multiple selection, or without any quote, the whole text is one name with its quotes
  // removed; blank input gives no names.
  if (!several || text.Find('"') < 0) {
    CString name = text;
    name.Trim();
    name.Remove('"');
    if (!name.IsEmpty()) names.push_back(name);
    return names;
  }
  int at = 0;
  // Takes each pair of quotes as one name: "\"a.txt\" \"b.txt\"" gives a.txt and b.txt; an
  // unclosed last quote and empty pairs are dropped.
  while ((at = text.Find('"', at)) >= 0) {
    const int end = text.Find('"', at + 1);
    if (end < 0) break;
    if (end > at + 1) names.push_back(text.Mid(at + 1, end - at - 1));
    at = end + 1;
  }
  return names;
}

CString ListText(HWND list, int index) {
  const int length =
      static_cast<int>(::SendMessage(list, LB_GETTEXTLEN, static_cast<WPARAM>(index), 0));
  // LB_GETTEXTLEN gives LB_ERR (-1) for an index outside the list, which becomes an empty string.
  if (length < 0) return CString();
  std::vector<char> buffer(static_cast<size_t>(length) + 1);
  ::SendMessage(list, LB_GETTEXT, static_cast<WPARAM>(index),
                reinterpret_cast<LPARAM>(buffer.data()));
  return buffer.data();
}

// Cuts the last component: "C:\\x\\y.txt" gives "C:\\x", "\\y" gives the root "\\", and a name
// without a backslash gives an empty string.
CString FolderOf(const CString& path) {
  const int slash = path.ReverseFind('\\');
  if (slash < 0) return CString();
  return slash == 0 ? CString("\\") : path.Left(slash);
}

}  // namespace

CFileDialog::CFileDialog(BOOL openFileDialog, LPCTSTR defaultExt, LPCTSTR fileName, DWORD flags,
                         LPCTSTR filter, CWnd* parent)
    : m_open(openFileDialog), m_defaultExt(defaultExt != nullptr ? defaultExt : "") {
  m_pParentWnd = parent;
  if (filter != nullptr) {
    m_filter = filter;
    // The bars become NULs in place, so "Text (*.txt)|*.txt||" ends in the two NULs that
    // lpstrFilter needs; m_filter owns the storage that lpstrFilter points into.
    std::replace(m_filter.begin(), m_filter.end(), '|', '\0');
  }
  // The buffer starts zeroed and at most size-1 bytes are copied, so the name stays NUL-ended even
  // when it is too long.
  if (fileName != nullptr) std::strncpy(m_fileName, fileName, sizeof m_fileName - 1);
  m_ofn.lStructSize = sizeof(OPENFILENAME);
  m_ofn.lpstrFilter = m_filter.empty() ? nullptr : m_filter.c_str();
  m_ofn.nFilterIndex = 1;
  m_ofn.lpstrFile = m_fileName;
  m_ofn.nMaxFile = sizeof m_fileName;
  m_ofn.Flags = flags | OFN_EXPLORER;
  // lpstrDefExt points into m_defaultExt, which lives as long as the dialog.
  m_ofn.lpstrDefExt = m_defaultExt.IsEmpty() ? nullptr : m_defaultExt.GetString();
}

INT_PTR CFileDialog::DoModal() {
  // The title is chosen here, not in the constructor, so a lpstrTitle set by the caller after
  // construction still counts.
  m_title =
      m_ofn.lpstrTitle != nullptr ? m_ofn.lpstrTitle : (m_open ? "Öffnen" : "Speichern unter");
  m_dialogTemplate = DialogTemplate{0,
                                    m_title,
                                    {0, 0, 272, 176},
                                    DS_MODALFRAME | WS_POPUP | WS_CAPTION | WS_SYSMENU,
                                    0,
                                    "MS Shell Dlg",
                                    8,
                                    kItems};
  // Clears the previous run's result, so GetPathName and GetStartPosition never report files from
  // an earlier DoModal.
  m_chosen.clear();
  InitModalIndirect(m_dialogTemplate, m_pParentWnd);
  return CDialog::DoModal();
}

BOOL CFileDialog::OnInitDialog() {
  CDialog::OnInitDialog();
  SetWindowText(m_title);
  if (!m_open) {
    SetDlgItemText(IDOK, "&Speichern");
    // The folder label has the id just below the folder field, as kItems lays it out.
    SetDlgItemText(IDC_FILE_FOLDER - 1, "Speichern in:");
  }
  if ((m_ofn.Flags & OFN_HIDEREADONLY) != 0 || !m_open)
    GetDlgItem(IDC_FILE_READONLY)->ShowWindow(SW_HIDE);
  // The box is set even when hidden; Accept later copies its state back into Flags, so a hidden
  // box keeps OFN_READONLY as the caller gave it.
  CheckDlgButton(IDC_FILE_READONLY, (m_ofn.Flags & OFN_READONLY) != 0);
  if ((m_ofn.Flags & OFN_ALLOWMULTISELECT) != 0)
    GetDlgItem(IDC_FILE_LIST)->ModifyStyle(0, LBS_EXTENDEDSEL);
  // The filter's descriptions go to the type list.
  CWnd* types = GetDlgItem(IDC_FILE_TYPES);
  // Adds each description and skips its pattern; the break stops at a description that has no
  // pattern after it.
  for (const char* entry = m_ofn.lpstrFilter; entry != nullptr && *entry != '\0';) {
    types->SendMessage(CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(entry));
    entry += std::strlen(entry) + 1;
    if (*entry == '\0') break;
    entry += std::strlen(entry) + 1;
  }
  // nFilterIndex counts from 1 and the combo box from 0; an index of 0 selects the first type.
  types->SendMessage(CB_SETCURSEL, m_ofn.nFilterIndex > 0 ? m_ofn.nFilterIndex - 1 : 0, 0);
  // The folder to start in: the initial folder, the given name's folder, the current one.
  const CString given = m_ofn.lpstrFile != nullptr ? CString(m_ofn.lpstrFile) : CString();
  CString folder = m_ofn.lpstrInitialDir != nullptr ? CString(m_ofn.lpstrInitialDir) : CString();
  // Only an absolute name supplies a folder: "C:\\d\\a.txt" gives "C:\\d", a bare "a.txt" gives
  // nothing.
  if (folder.IsEmpty() && IsAbsolute(given)) folder = FolderOf(given);
  if (folder.IsEmpty() || !Exists(folder)) folder = CurrentFolder();
  // The field shows only the part after the last backslash; with no backslash ReverseFind gives -1
  // and Mid(0) keeps the whole name.
  SetDlgItemText(IDC_FILE_NAME, given.Mid(given.ReverseFind('\\') + 1));
  ShowFolder(folder);
  return TRUE;
}

CString CFileDialog::Pattern() const {
  // CB_GETCURSEL gives -1 when no type is chosen, which no entry matches, so the walk ends at the
  // double NUL and returns "*.*".
  const int index = static_cast<int>(SendDlgItemMessage(IDC_FILE_TYPES, CB_GETCURSEL, 0, 0));
  const char* entry = m_ofn.lpstrFilter;
  for (int i = 0; entry != nullptr && *entry != '\0'; ++i) {
    const char* pattern = entry + std::strlen(entry) + 1;
    if (i == index) return pattern;
    entry = pattern + std::strlen(pattern) + 1;
  }
  return "*.*";
}

void CFileDialog::ShowFolder(const CString& folder) {
  m_folder = folder;
  SetDlgItemText(IDC_FILE_FOLDER, folder);
  CWnd* list = GetDlgItem(IDC_FILE_LIST);
  list->SendMessage(LB_RESETCONTENT, 0, 0);
  std::vector<CString> folders;
  std::vector<CString> files;
  std::error_code error;
  // With the error_code form a folder that cannot be read yields an empty range, so the list only
  // shows "[..]".
  for (const fs::directory_entry& entry : fs::directory_iterator(PathToLinux(folder), error)) {
    const CString name = PathFromLinux(entry.path().filename().string());
    std::error_code kindError;
    // Folders are listed in brackets whatever the pattern; only files are filtered by the chosen
    // type.
    if (entry.is_directory(kindError))
      folders.push_back("[" + name + "]");
    else if (MatchesAny(Pattern(), name))
      files.push_back(name);
  }
  auto byName = [](const CString& a, const CString& b) { return a.CompareNoCase(b) < 0; };
  std::sort(folders.begin(), folders.end(), byName);
  std::sort(files.begin(), files.end(), byName);
  // Folders come first, each group sorted without regard to case, and "[..]" is left out only at
  // the root "\\".
  if (folder != "\\") folders.insert(folders.begin(), "[..]");
  for (const CString& name : folders)
    list->SendMessage(LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(name.GetString()));
  for (const CString& name : files)
    list->SendMessage(LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(name.GetString()));
}

BOOL CFileDialog::OnCommand(WPARAM wParam, LPARAM lParam) {
  const int id = LOWORD(wParam);
  const int code = HIWORD(wParam);
  // A new type refills the current folder with the new pattern.
  if (id == IDC_FILE_TYPES && code == CBN_SELCHANGE) {
    ShowFolder(m_folder);
    return TRUE;
  }
  if (id == IDC_FILE_LIST && (code == LBN_SELCHANGE || code == LBN_DBLCLK)) {
    const HWND list = ::GetDlgItem(m_hWnd, IDC_FILE_LIST);
    // The caret item is the one just clicked, also in an extended-selection list.
    const int caret = static_cast<int>(::SendMessage(list, LB_GETCARETINDEX, 0, 0));
    const CString name = ListText(list, caret);
    // Bracketed entries are folders; ShowFolder adds the brackets.
    const bool isFolder = name.GetLength() > 1 && name[0] == '[';
    if (isFolder && code == LBN_DBLCLK) {
      const CString sub = name.Mid(1, name.GetLength() - 2);
      // ".." goes to the parent: "\\home" gives "\\", and a folder without a backslash, such as
      // "C:", falls back to the root.
      ShowFolder(sub == ".." ? (FolderOf(m_folder).IsEmpty() ? CString("\\") : FolderOf(m_folder))
                             : Join(m_folder, sub));
      return TRUE;
    }
    if (isFolder) return TRUE;
    // The chosen files go into the name field, in quotes when several are chosen.
    CString text;
    const std::vector<int> chosen = [&] {
      std::vector<int> items;
      // A single-selection list reports only the caret item.
      if ((m_ofn.Flags & OFN_ALLOWMULTISELECT) == 0) return std::vector<int>{caret};
      // LB_GETSELCOUNT gives LB_ERR for a single-selection list, so the count is clamped at zero.
      items.resize(static_cast<size_t>(
          std::max(0, static_cast<int>(::SendMessage(list, LB_GETSELCOUNT, 0, 0)))));
      ::SendMessage(list, LB_GETSELITEMS, items.size(), reinterpret_cast<LPARAM>(items.data()));
      return items;
    }();
    for (int index : chosen) {
      const CString item = ListText(list, index);
      if (item.GetLength() > 1 && item[0] == '[') continue;
      // With several files each is quoted and followed by a space, which TrimRight removes at the
      // end; TypedNames reads this form back.
      text += chosen.size() > 1 ? "\"" + item + "\" " : item;
    }
    text.TrimRight();
    SetDlgItemText(IDC_FILE_NAME, text);
    if (code == LBN_DBLCLK) OnOK();
    return TRUE;
  }
  return CDialog::OnCommand(wParam, lParam);
}

void CFileDialog::OnOK() {
  CString typed;
  GetDlgItemText(IDC_FILE_NAME, typed);
  std::vector<CString> names = TypedNames(typed, (m_ofn.Flags & OFN_ALLOWMULTISELECT) != 0);
  // An empty or blank name field leaves the dialog open without a message.
  if (names.empty()) return;
  if (names.size() == 1) {
    const CString& name = names.front();
    // A pattern filters the list; a folder is opened.
    if (name.FindOneOf("*?") >= 0) {
      SendDlgItemMessage(IDC_FILE_TYPES, CB_SETCURSEL, static_cast<WPARAM>(-1), 0);
      m_filter.clear();
      ShowFolder(m_folder);
      return;
    }
    bool isFolder = false;
    const CString path = IsAbsolute(name) ? name : Join(m_folder, name);
    // A name that is an existing folder opens that folder and empties the field instead of closing
    // the dialog.
    if (Exists(path, &isFolder) && isFolder) {
      SetDlgItemText(IDC_FILE_NAME, "");
      ShowFolder(path);
      return;
    }
  }
  // Several names, or one name that is not a folder, go to Accept; the dialog closes only when
  // every name passes its checks.
  if (Accept(m_folder, names)) EndDialog(IDOK);
}

// Checks the names as Windows does and writes the result into the caller's buffer.
bool CFileDialog::Accept(const CString& folder, const std::vector<CString>& names) {
  std::vector<CString> paths;
  for (CString name : names) {
    // The default extension is added only when the last component has no dot: "report" becomes
    // "report.txt", "report.old" stays.
    CString path = IsAbsolute(name) ? name : Join(folder, name);
    const CString leaf = path.Mid(path.ReverseFind('\\') + 1);
    if (!m_defaultExt.IsEmpty() && leaf.Find('.') < 0) path += "." + m_defaultExt;
    bool isFolder = false;
    const bool exists = Exists(path, &isFolder);
    // For either flag the folder of the path must exist; the first name that fails ends the whole
    // check with nothing written back.
    if ((m_ofn.Flags & (OFN_PATHMUSTEXIST | OFN_FILEMUSTEXIST)) != 0 && !Exists(FolderOf(path))) {
      MessageBox(path +
                     "\nDer Pfad ist nicht vorhanden.\nÜberprüfen Sie den Pfad, und versuchen Sie "
                     "es erneut.",
                 m_title, MB_OK | MB_ICONWARNING);
      return false;
    }
    if ((m_ofn.Flags & OFN_FILEMUSTEXIST) != 0 && !exists) {
      MessageBox(path +
                     "\nDie Datei wurde nicht gefunden.\nÜberprüfen Sie den Dateinamen, und "
                     "versuchen Sie es erneut.",
                 m_title, MB_OK | MB_ICONWARNING);
      return false;
    }
    // Only the save dialog asks before replacing, and any answer but Yes keeps the dialog open.
    if (!m_open && exists && (m_ofn.Flags & OFN_OVERWRITEPROMPT) != 0 &&
        MessageBox(path + " ist bereits vorhanden.\nMöchten Sie sie ersetzen?", m_title,
                   MB_YESNO | MB_ICONWARNING) != IDYES)
      return false;
    paths.push_back(path);
  }
  // One file: its path. Several: the folder, then each name, each NUL-ended, NUL at the end.
  std::string result;
  if (paths.size() == 1) {
    result = paths.front().GetString();
    result.push_back('\0');
  } else {
    // For folder "C:\\d" and files a.txt and b.txt the result is "C:\\d", NUL, "a.txt", NUL,
    // "b.txt", NUL, then the closing NUL: 19 characters.
    result = std::string(folder.GetString()) + '\0';
    for (const CString& path : paths)
      result += std::string(path.Mid(path.ReverseFind('\\') + 1).GetString()) + '\0';
  }
  result.push_back('\0');
  // A single name must fit the caller's buffer; several names that do not fit are still handed
  // back, through GetStartPosition and GetNextPathName, with an empty buffer.
  const bool fits = m_ofn.lpstrFile != nullptr && result.size() <= m_ofn.nMaxFile;
  // Only several names may be handed back without fitting, and then the buffer must take the two
  // NULs written below.
  if (!fits && (paths.size() == 1 || m_ofn.lpstrFile == nullptr || m_ofn.nMaxFile < 2)) {
    MessageBox("Der Dateiname ist zu lang.", m_title, MB_OK | MB_ICONWARNING);
    return false;
  }
  if (fits)
    std::memcpy(m_ofn.lpstrFile, result.data(), result.size());
  else
    std::memset(m_ofn.lpstrFile, 0, 2);
  m_chosen = paths;
  const CString first = paths.front();
  // The offset points at the first name: 5 for "C:\\d\\a.txt", and for several names at the first
  // name after the folder's NUL, 5 for "C:\\d".
  m_ofn.nFileOffset =
      static_cast<WORD>(paths.size() == 1 ? first.ReverseFind('\\') + 1 : folder.GetLength() + 1);
  const int dot = first.ReverseFind('.');
  // The extension counts only when its dot follows the last backslash, so "C:\\d.x\\a" gives 0;
  // several names always give 0.
  m_ofn.nFileExtension =
      static_cast<WORD>(paths.size() == 1 && dot > first.ReverseFind('\\') ? dot + 1 : 0);
  // With no type chosen CB_GETCURSEL gives -1, which stores 0.
  m_ofn.nFilterIndex =
      static_cast<DWORD>(SendDlgItemMessage(IDC_FILE_TYPES, CB_GETCURSEL, 0, 0) + 1);
  if (IsDlgButtonChecked(IDC_FILE_READONLY))
    m_ofn.Flags |= OFN_READONLY;
  else
    m_ofn.Flags &= ~static_cast<DWORD>(OFN_READONLY);
  // Windows makes the chosen folder the current one unless told not to.
  if ((m_ofn.Flags & OFN_NOCHANGEDIR) == 0) {
    std::error_code error;
    // Failure to change the folder is ignored; the result is already written.
    fs::current_path(PathToLinux(paths.size() == 1 ? FolderOf(first) : folder), error);
  }
  return true;
}

CString CFileDialog::GetPathName() const {
  // After a run the first chosen path; otherwise whatever the buffer holds, such as the initial
  // name.
  if (!m_chosen.empty()) return m_chosen.front();
  return m_ofn.lpstrFile != nullptr ? CString(m_ofn.lpstrFile) : CString();
}

CString CFileDialog::GetFileName() const {
  const CString path = GetPathName();
  return path.Mid(path.ReverseFind('\\') + 1);
}

CString CFileDialog::GetFileExt() const {
  const CString name = GetFileName();
  const int dot = name.ReverseFind('.');
  return dot < 0 ? CString() : name.Mid(dot + 1);
}

CString CFileDialog::GetFileTitle() const {
  const CString name = GetFileName();
  const int dot = name.ReverseFind('.');
  return dot < 0 ? name : name.Left(dot);
}

CString CFileDialog::GetFolderPath() const {
  return FolderOf(GetPathName());
}

BOOL CFileDialog::GetReadOnlyPref() const {
  return (m_ofn.Flags & OFN_READONLY) != 0;
}

// A position is the index of the next path, counted from 1.
POSITION CFileDialog::GetStartPosition() const {
  // Counting from 1 keeps position 0 free, so nullptr marks the end; no chosen files gives nullptr
  // at once.
  return m_chosen.empty() ? nullptr : reinterpret_cast<POSITION>(static_cast<uintptr_t>(1));
}

CString CFileDialog::GetNextPathName(POSITION& position) const {
  const size_t index = reinterpret_cast<uintptr_t>(position);
  if (index == 0 || index > m_chosen.size()) {
    position = nullptr;
    return CString();
  }
  // With two files, position 1 returns the first and moves to 2, then 2 returns the second and
  // sets nullptr.
  position = index < m_chosen.size() ? reinterpret_cast<POSITION>(index + 1) : nullptr;
  return m_chosen[index - 1];
}
