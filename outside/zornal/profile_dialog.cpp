// ZRN_DB_ProjectDialog: the modal dialog that picks a profile from a database or stores one in it.
#include "outside/zornal/profile_dialog.h"

#include <cstring>
#include <vector>

#include "outside/zornal/database.h"
#include "outside/zornal/zornal.h"
#include "platform/base/messagebox.h"
#include "platform/ui/dialog.h"
#include "platform/ui/dialog_template.h"
#include "platform/ui/winuser.h"

namespace {

using zornal::FolderEntry;
using zornal::ProfileEntry;

// The name field and its label show in the store mode only.
const DialogItemTemplate kItems[] = {
    {"STATIC", "Ordner", IDC_STATIC, {7, 7, 120, 8}, SS_LEFT},
    {"LISTBOX", "", IDC_ZRN_FOLDERS, {7, 18, 120, 160},
     LBS_NOTIFY | LBS_NOINTEGRALHEIGHT | WS_VSCROLL | WS_BORDER | WS_TABSTOP},
    {"STATIC", "Profile", IDC_STATIC, {134, 7, 220, 8}, SS_LEFT},
    {"LISTBOX", "", IDC_ZRN_PROFILES, {134, 18, 220, 142},
     LBS_NOTIFY | LBS_NOINTEGRALHEIGHT | WS_VSCROLL | WS_BORDER | WS_TABSTOP},
    {"STATIC", "Name", IDC_ZRN_NAME_LABEL, {134, 166, 30, 8}, SS_LEFT},
    {"EDIT", "", IDC_ZRN_NAME, {166, 164, 188, 12}, ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP},
    {"BUTTON", "OK", IDOK, {250, 186, 50, 14}, BS_DEFPUSHBUTTON | WS_TABSTOP},
    {"BUTTON", "Abbrechen", IDCANCEL, {304, 186, 50, 14}, BS_PUSHBUTTON | WS_TABSTOP},
};

// Runs in one of two modes fixed at construction: picking an existing profile, or naming the
// folder and name to store one under.
class ProfileDatabaseDialog : public CDialog {
 public:
  ProfileDatabaseDialog(int doc, int mode, const CString& startFolder, HWND owner)
      : m_doc(doc), m_store(mode == ZRN_DB_STORE), m_startFolder(startFolder) {
    m_template = DialogTemplate{0,
                                m_store ? "Profil in Datenbank speichern" : "Profil auswählen",
                                {0, 0, 361, 207},
                                DS_MODALFRAME | WS_POPUP | WS_CAPTION | WS_SYSMENU,
                                0,
                                "MS Sans Serif",
                                8,
                                kItems};
    InitModalIndirect(m_template, CWnd::FromHandle(owner));
  }

  // What OK chose: the folder, and the profile picked or the name to store under.
  const FolderEntry& Folder() const { return m_chosenFolder; }
  int PickedProfile() const { return m_picked; }
  const CString& Name() const { return m_name; }

  BOOL OnInitDialog() override {
    CDialog::OnInitDialog();
    if (!m_store) {
      for (int id : {IDC_ZRN_NAME_LABEL, IDC_ZRN_NAME}) ::ShowWindow(::GetDlgItem(m_hWnd, id), SW_HIDE);
    }
    m_folders = zornal::ListFolders(m_doc);
    // There is no break, so when several folders match case-insensitively the last one wins; start
    // stays -1 when none match.
    int start = -1;
    for (size_t i = 0; i < m_folders.size(); ++i) {
      if (m_folders[i].path.CompareNoCase(m_startFolder) == 0) start = static_cast<int>(i);
    }
    // A folder to store into need not exist yet: the store makes it.
    if (start < 0 && m_store) {
      // Element 0 marks a folder not yet in the database; after OK, ZRN_DB_ProjectDialog creates
      // it through FindFolder before storing.
      m_folders.push_back({m_startFolder, 0});
      start = static_cast<int>(m_folders.size()) - 1;
    }
    // Neither list has LBS_SORT, so row i stays m_folders[i], and in ShowFolder row i stays
    // m_profiles[i]; OnOK, ChooseProfile and OnCommand index the vectors by the selected row.
    for (const FolderEntry& f : m_folders) Send(IDC_ZRN_FOLDERS, LB_ADDSTRING, 0, f.path);
    // In pick mode without a match the first folder shows; with no folders at all ShowFolder
    // returns at once and both lists stay empty.
    ShowFolder(start < 0 ? 0 : start);
    return TRUE;
  }

  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override {
    const int id = LOWORD(wParam);
    if (HIWORD(wParam) == LBN_SELCHANGE && id == IDC_ZRN_FOLDERS) {
      ShowFolder(static_cast<int>(Send(IDC_ZRN_FOLDERS, LB_GETCURSEL)));
      return TRUE;
    }
    // In store mode a click on a profile copies its name into the name field, so storing over it
    // needs only OK; in pick mode the selection is read only when OK is pressed.
    if (HIWORD(wParam) == LBN_SELCHANGE && id == IDC_ZRN_PROFILES && m_store) {
      const int i = static_cast<int>(Send(IDC_ZRN_PROFILES, LB_GETCURSEL));
      if (i >= 0 && i < static_cast<int>(m_profiles.size())) SetDlgItemText(IDC_ZRN_NAME, m_profiles[i].name);
      return TRUE;
    }
    return CDialog::OnCommand(wParam, lParam);
  }

  // Returning without CDialog::OnOK keeps the dialog open, so a missing selection, an empty name
  // or a declined replace leaves the user in the dialog.
  void OnOK() override {
    const int folder = static_cast<int>(Send(IDC_ZRN_FOLDERS, LB_GETCURSEL));
    if (folder < 0 || folder >= static_cast<int>(m_folders.size())) return;
    m_chosenFolder = m_folders[folder];
    if (m_store ? !ChooseName() : !ChooseProfile()) return;
    CDialog::OnOK();
  }

 private:
  // Text travels as the LPARAM pointer, as LB_ADDSTRING expects; the other messages get nullptr,
  // that is 0.
  LRESULT Send(int id, UINT message, WPARAM wParam = 0, LPCTSTR text = nullptr) {
    return ::SendMessage(::GetDlgItem(m_hWnd, id), message, wParam, reinterpret_cast<LPARAM>(text));
  }

  // Out-of-range indices, such as LB_ERR (-1) from an empty list, are ignored; otherwise the
  // selection is set and the folder's profiles are fetched again, each row showing name and
  // description split by two spaces.
  void ShowFolder(int index) {
    if (index < 0 || index >= static_cast<int>(m_folders.size())) return;
    Send(IDC_ZRN_FOLDERS, LB_SETCURSEL, index);
    m_profiles = zornal::ListProfiles(m_folders[index].element);
    Send(IDC_ZRN_PROFILES, LB_RESETCONTENT);
    for (const ProfileEntry& p : m_profiles) {
      Send(IDC_ZRN_PROFILES, LB_ADDSTRING, 0, p.name + "  " + p.description);
    }
  }

  // m_picked holds the profile's element, which ZRN_DB_ProjectDialog hands to ReadProfile.
  bool ChooseProfile() {
    const int i = static_cast<int>(Send(IDC_ZRN_PROFILES, LB_GETCURSEL));
    if (i < 0 || i >= static_cast<int>(m_profiles.size())) return false;
    m_picked = m_profiles[i].element;
    return true;
  }

  bool ChooseName() {
    GetDlgItemText(IDC_ZRN_NAME, m_name);
    m_name.Trim();
    // The path limit is the one the caller's folder buffer allows; an empty name or an over-long
    // path keeps the dialog open without a message.
    if (m_name.IsEmpty() || m_chosenFolder.path.GetLength() > zornal::kLongestFolder) return false;
    if (!zornal::FindProfile(m_chosenFolder.element, m_name)) return true;
    CString question;
    question.Format("Das Profil '%s' existiert bereits. Ersetzen?", m_name.GetString());
    CString caption;
    GetWindowText(caption);
    // Answering No keeps the dialog open for another name.
    return ::MessageBox(m_hWnd, question, caption, MB_YESNO | MB_ICONQUESTION) == IDYES;
  }

  int m_doc;
  bool m_store;
  CString m_startFolder;
  DialogTemplate m_template{};
  std::vector<FolderEntry> m_folders;
  std::vector<ProfileEntry> m_profiles;
  FolderEntry m_chosenFolder;
  int m_picked = 0;
  CString m_name;
};

}  // namespace

// Returns 1 when the profile with handle profile was stored or read into, and 0 on bad arguments,
// Cancel, a failed store or read, or any exception.
int ZRN_DB_ProjectDialog(int db, int profile, char* folder, int /*reserved*/, int mode) {
  try {
    const int doc = zornal::DatabaseDocument(db);
    zornal::Profile* target = zornal::ProfileTable::Instance().Find(profile);
    if (!doc || !target || (mode != ZRN_DB_PICK && mode != ZRN_DB_STORE)) return 0;
    // The buffer holds 64 bytes; a start folder without its zero there is cut.
    const int given = folder ? static_cast<int>(strnlen(folder, zornal::kLongestFolder + 1)) : 0;
    // A null or empty folder starts at the root.
    const CString start = given ? CString(folder, given) : CString("\\");
    if (mode == ZRN_DB_STORE && start.GetLength() > zornal::kLongestFolder) return 0;

    ProfileDatabaseDialog dialog(doc, mode, start, ::GetActiveWindow());
    if (dialog.DoModal() != IDOK) return 0;
    const FolderEntry& chosen = dialog.Folder();
    if (mode == ZRN_DB_STORE) {
      const int element = chosen.element ? chosen.element : zornal::FindFolder(doc, chosen.path, true);
      return zornal::StoreProfile(element, dialog.Name(), *target) ? 1 : 0;
    }
    if (!zornal::ReadProfile(dialog.PickedProfile(), *target)) return 0;
    // A folder that does not fit is not cut: the caller keeps the one it gave.
    if (folder && chosen.path.GetLength() <= zornal::kLongestFolder) {
      // The copy includes the terminating zero: at most kLongestFolder + 1 bytes.
      std::memcpy(folder, chosen.path.GetString(), chosen.path.GetLength() + 1);
    }
    return 1;
  } catch (...) {
    return 0;
  }
}
