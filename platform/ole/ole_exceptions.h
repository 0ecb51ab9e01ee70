// COleException and COleDispatchException, thrown where MFC throws them: by COleVariant and
// COleSafeArray when a call fails, and by InvokeHelper when the called object fails.
#pragma once

#include "platform/base/cstring.h"
#include "platform/base/exceptions.h"
#include "platform/ole/oletypes.h"

class VEX_EXPORT COleException : public CException {
 public:
  explicit COleException(SCODE sc) : m_sc(sc) {}
  LPCTSTR MessageText() const override;
  static SCODE Process(const CException* e);

  SCODE m_sc;

 private:
  mutable CString m_text;
};

// What the called object reported through EXCEPINFO.
class VEX_EXPORT COleDispatchException : public CException {
 public:
  COleDispatchException(LPCTSTR description, UINT helpId, WORD code)
      : m_wCode(code), m_strDescription(description), m_dwHelpContext(helpId) {}
  LPCTSTR MessageText() const override { return m_strDescription; }

  WORD m_wCode;
  SCODE m_scError = 0;
  CString m_strSource;
  CString m_strDescription;
  CString m_strHelpFile;
  DWORD m_dwHelpContext;
};

[[noreturn]] VEX_EXPORT void AfxThrowOleException(SCODE sc);
[[noreturn]] VEX_EXPORT void AfxThrowOleDispatchException(WORD code, LPCTSTR description,
                                                          UINT helpId = 0);
// Throws COleException for a failed result, as MFC's AfxCheckError does.
VEX_EXPORT void AfxCheckError(SCODE sc);
