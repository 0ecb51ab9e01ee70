// CObject, CException, CInvalidArgException, CMemoryException, CFileException.
#include "platform/base/exceptions.h"

#include <cstring>

// CObject has no data; its destructor is virtual, so deleting any derived object through a CObject
// pointer runs the derived destructor.
CObject::~CObject() = default;

// helpContext is cleared first, so it reads 0 even when FALSE comes back for a null buffer or a
// missing text.
BOOL CException::GetErrorMessage(LPTSTR buffer, UINT maxLength, UINT* helpContext) const {
  if (helpContext != nullptr) *helpContext = 0;
  LPCTSTR text = MessageText();
  if (buffer == nullptr || maxLength == 0) return FALSE;
  // A usable buffer still gets an empty string when the class has no text, so a caller printing it
  // after FALSE sees a terminated string.
  if (text == nullptr) {
    buffer[0] = '\0';
    return FALSE;
  }
  size_t length = std::strlen(text);
  // maxLength is at least 1 here, so maxLength - 1 cannot wrap; with maxLength 8 and a 20-byte
  // text, 7 bytes are copied and the NUL goes to index 7.
  if (length > maxLength - 1) length = maxLength - 1;
  std::memcpy(buffer, text, length);
  buffer[length] = '\0';
  return TRUE;
}

LPCTSTR CException::MessageText() const { return nullptr; }

LPCTSTR CInvalidArgException::MessageText() const { return "Ungültiges Argument."; }

LPCTSTR CMemoryException::MessageText() const { return "Nicht genügend Arbeitsspeicher."; }

LPCTSTR CFileException::MessageText() const {
  switch (m_cause) {
    case fileNotFound: return "Die Datei wurde nicht gefunden.";
    case badPath: return "Der Pfad ist ungültig.";
    case accessDenied: return "Zugriff verweigert.";
    case diskFull: return "Der Datenträger ist voll.";
    case endOfFile: return "Unerwartetes Dateiende.";
    default: return "Dateifehler.";
  }
}

void AfxThrowInvalidArgException() { throw CInvalidArgException(); }
void AfxThrowMemoryException() { throw CMemoryException(); }
void AfxThrowFileException(int cause, LONG osError) { throw CFileException(cause, osError); }
