// COleException, COleDispatchException, AfxThrowOleException, AfxCheckError.
#include "platform/ole/ole_exceptions.h"

#include <cstdio>

// The text is rebuilt into the m_text member on each call; for example, 0x80004005 gives "OLE
// error 0x80004005".
LPCTSTR COleException::MessageText() const {
  char text[64];
  snprintf(text, sizeof(text), "OLE error 0x%08X", static_cast<unsigned>(m_sc));
  m_text = text;
  return m_text;
}

// An OLE exception keeps its own code, a memory exception becomes E_OUTOFMEMORY, and anything else
// becomes E_UNEXPECTED.
SCODE COleException::Process(const CException* e) {
  if (const auto* ole = dynamic_cast<const COleException*>(e)) return ole->m_sc;
  if (dynamic_cast<const CMemoryException*>(e) != nullptr) return E_OUTOFMEMORY;
  return E_UNEXPECTED;
}

void AfxThrowOleException(SCODE sc) {
  throw COleException(sc);
}

void AfxThrowOleDispatchException(WORD code, LPCTSTR description, UINT helpId) {
  throw COleDispatchException(description, helpId, code);
}

void AfxCheckError(SCODE sc) {
  // Success codes return quietly. E_OUTOFMEMORY becomes a memory exception, which Process maps
  // back to the same code.
  if (FAILED(sc)) {
    if (sc == E_OUTOFMEMORY) AfxThrowMemoryException();
    AfxThrowOleException(sc);
  }
}
