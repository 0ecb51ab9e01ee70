// CMapiMail.
#include "suite_services/mapi_mail.h"

#include <stdlib.h>

#include <new>

#include "platform/base/codepage.h"
#include "platform/base/messagebox.h"
#include "platform/shell/module_library.h"
#include "suite_services/mapi_owner_guard.h"

namespace {

// The framework's own texts for the three failures.
constexpr char kLoadFailed[] = "Die Unterstützung für das Mailsystem konnte nicht geladen werden.";
constexpr char kLibraryInvalid[] = "Die Mailsystem-Bibliothek ist ungültig.";
constexpr char kSendFailed[] = "Die E-Mail konnte nicht gesendet werden.";

// One mail library for all senders. It stays loaded while any sender holds it: a sender
// destroyed early must not pull MAPISendMail from under another.
struct MailLibrary {
  HMODULE module = nullptr;
  int holders = 0;
};

MailLibrary& TheMailLibrary() {
  static MailLibrary library;
  return library;
}

// The guard that Send uses to find and release the mail dialog's owner window; it stays null until
// SetOwnerGuard sets one.
CMapiOwnerGuard*& InstalledGuard() {
  static CMapiOwnerGuard* guard = nullptr;
  return guard;
}

// VEX_MAPI_LIBRARY, a Linux path, stands in for the desktop library (tests use a fake).
CString MailLibraryName() {
  const char* path = getenv("VEX_MAPI_LIBRARY");
  if (path != nullptr && *path != '\0') return PathFromLinux(path);
  return CString("MAPI32.DLL");
}

}  // namespace

CMapiMail::CMapiMail() {
  m_message.lpOriginator = &m_originator;
  MailLibrary& library = TheMailLibrary();
  // A failed load records loadFailed and leaves holders untouched, so the destructor frees nothing
  // for this sender.
  if (library.module == nullptr) {
    library.module = LoadLibrary(MailLibraryName());
    if (library.module == nullptr) {
      AfxMessageBox(kLoadFailed);
      m_error = loadFailed;
      return;
    }
  }
  ++library.holders;
  m_holdsLibrary = true;
  // A library without MAPISendMail is still held until this sender goes; Send then refuses because
  // m_sendMail is null.
  m_sendMail = reinterpret_cast<LPMAPISENDMAIL>(GetProcAddress(library.module, "MAPISendMail"));
  if (m_sendMail == nullptr) {
    AfxMessageBox(kLibraryInvalid);
    m_error = sendMailMissing;
  }
}

CMapiMail::~CMapiMail() {
  ClearLists();
  if (!m_holdsLibrary) return;
  MailLibrary& library = TheMailLibrary();
  // The module is reset, so the next sender loads the library again.
  if (--library.holders == 0) {
    FreeLibrary(library.module);
    library.module = nullptr;
  }
}

// The text is kept in m_texts so that the descriptor points at storage this object owns; a null
// address becomes "".
BOOL CMapiMail::AddRecipientOfClass(LPCTSTR address, ULONG recipientClass, Error growError) {
  try {
    m_texts.emplace_back(address != nullptr ? address : "");
    MapiRecipDesc recipient{};
    recipient.ulRecipClass = recipientClass;
    recipient.lpszName = m_texts.back().data();
    m_recipients.push_back(recipient);
  } catch (const std::bad_alloc&) {
    m_error = growError;
    return FALSE;
  }
  // Re-pointed after every add, because push_back may move the array.
  m_message.lpRecips = m_recipients.data();
  m_message.nRecipCount = static_cast<ULONG>(m_recipients.size());
  return TRUE;
}

BOOL CMapiMail::AddRecipient(LPCTSTR address) {
  return AddRecipientOfClass(address, MAPI_TO, toGrowFailed);
}

BOOL CMapiMail::AddCopyRecipient(LPCTSTR address) {
  return AddRecipientOfClass(address, MAPI_CC, ccGrowFailed);
}

BOOL CMapiMail::AddAttachment(LPCTSTR path, LPCTSTR displayName) {
  try {
    MapiFileDesc file{};
    m_texts.emplace_back(path != nullptr ? path : "");
    file.lpszPathName = m_texts.back().data();
    if (displayName != nullptr) {
      m_texts.emplace_back(displayName);
      file.lpszFileName = m_texts.back().data();
    }
    m_files.push_back(file);
  } catch (const std::bad_alloc&) {
    m_error = attachmentGrowFailed;
    return FALSE;
  }
  m_message.lpFiles = m_files.data();
  m_message.nFileCount = static_cast<ULONG>(m_files.size());
  return TRUE;
}

BOOL CMapiMail::Send(FLAGS flags) {
  if (m_sendMail == nullptr) return FALSE;
  // Each attachment gets a place of its own in the text: one blank apiece behind the note.
  const int noteLength = m_noteText.GetLength();
  for (size_t i = 0; i < m_files.size(); ++i) {
    m_files[i].nPosition = static_cast<ULONG>(noteLength) + static_cast<ULONG>(i);
    m_noteText += ' ';
  }
  m_message.lpszSubject = const_cast<LPSTR>(m_subject.GetString());
  m_message.lpszNoteText = const_cast<LPSTR>(m_noteText.GetString());

  CWindowOwnerGuard fallback;
  // An installed guard wins; otherwise a local window guard lives for this call only. Enter gives
  // the owner window, and Leave follows once the send returns.
  CMapiOwnerGuard& guard = InstalledGuard() != nullptr ? *InstalledGuard() : fallback;
  const HWND owner = guard.Enter();
  // MAPI_LOGON_UI is always added, so the mail system may ask the user to log on.
  const ULONG result =
      m_sendMail(0, reinterpret_cast<ULONG_PTR>(owner), &m_message, flags | MAPI_LOGON_UI, 0);
  guard.Leave();

  // The lists are emptied whatever the result, so each mail starts over; the subject and note
  // pointers are dropped because they pointed into the strings.
  ClearLists();
  m_message.lpszSubject = nullptr;
  m_message.lpszNoteText = nullptr;
  // A user who cancels or does not log on gets TRUE and no message; only other failures show one.
  if (result == SUCCESS_SUCCESS || result == MAPI_USER_ABORT || result == MAPI_E_LOGON_FAILURE)
    return TRUE;
  AfxMessageBox(kSendFailed);
  return FALSE;
}

// Reports the last failure once and resets it to none.
int CMapiMail::GetError() {
  const int error = m_error;
  m_error = none;
  return error;
}

BOOL CMapiMail::IsMailAvailable() {
  static int available = -1;
  // Probed once per process: a library already loaded counts as available, otherwise a trial load
  // decides and is freed at once; later changes go unseen.
  if (available < 0) {
    if (TheMailLibrary().module != nullptr) {
      available = 1;
    } else {
      const HMODULE module = LoadLibrary(MailLibraryName());
      available = module != nullptr ? 1 : 0;
      if (module != nullptr) FreeLibrary(module);
    }
  }
  return available != 0 ? TRUE : FALSE;
}

// Returns the guard it replaces, so the caller can put it back.
CMapiOwnerGuard* CMapiMail::SetOwnerGuard(CMapiOwnerGuard* guard) {
  CMapiOwnerGuard* previous = InstalledGuard();
  InstalledGuard() = guard;
  return previous;
}

// Counts and pointers are reset together with the vectors, so the message points at nothing that
// is gone.
void CMapiMail::ClearLists() {
  m_recipients.clear();
  m_files.clear();
  m_texts.clear();
  m_message.nRecipCount = 0;
  m_message.lpRecips = nullptr;
  m_message.nFileCount = 0;
  m_message.lpFiles = nullptr;
}
