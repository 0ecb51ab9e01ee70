// CMapiMail: hands a prepared mail to the user's mail program through Simple MAPI, whose
// library is loaded at run time so that the suite also runs where no mail program is set up.
#pragma once

#include <deque>
#include <string>
#include <vector>

#include "outside/mapi/mapi.h"
#include "platform/base/cstring.h"

// The window steps around the blocking mail call: wait cursor, disabling the owner and the
// modeless windows, capture, and their restore. This base takes none of them; senders use
// the window system's (CWindowOwnerGuard) unless another is installed.
class CMapiOwnerGuard {
 public:
  virtual ~CMapiOwnerGuard() = default;
  // Returns the owner window the mail program is handed.
  virtual HWND Enter() { return nullptr; }
  virtual void Leave() {}
};

class CMapiMail {
 public:
  enum Error {
    none,
    loadFailed,
    sendMailMissing,
    toGrowFailed,
    ccGrowFailed,
    attachmentGrowFailed
  };

  CMapiMail();
  ~CMapiMail();
  CMapiMail(const CMapiMail&) = delete;
  CMapiMail& operator=(const CMapiMail&) = delete;

  BOOL AddRecipient(LPCTSTR address);
  BOOL AddCopyRecipient(LPCTSTR address);
  BOOL AddAttachment(LPCTSTR path, LPCTSTR displayName = nullptr);
  // flags gets MAPI_LOGON_UI added. TRUE also when the user cancelled or the logon failed.
  BOOL Send(FLAGS flags = 0);
  // The error code, reset to none by reading it.
  int GetError();
  // Whether the mail library is there; asked once per process.
  static BOOL IsMailAvailable();

  // Installs guard for every Send (NULL restores the window system's) and returns the one
  // before.
  static CMapiOwnerGuard* SetOwnerGuard(CMapiOwnerGuard* guard);

  // Set by the caller; the sender holds its own copies.
  CString m_subject;
  CString m_noteText;

  // Read-only for callers: the message record as it is handed to the mail library.
  const MapiMessage& Message() const { return m_message; }

 private:
  BOOL AddRecipientOfClass(LPCTSTR address, ULONG recipientClass, Error growError);
  void ClearLists();

  MapiMessage m_message{};
  MapiRecipDesc m_originator{};
  int m_error = none;
  LPMAPISENDMAIL m_sendMail = nullptr;
  bool m_holdsLibrary = false;

  std::vector<MapiRecipDesc> m_recipients;
  std::vector<MapiFileDesc> m_files;
  // Deque: its elements stay in place as it grows, so the records may point into them.
  std::deque<std::string> m_texts;
};
