// CObject and the MFC exception family. A bad collection index throws CInvalidArgException,
// as the framework does; MFC throws exception pointers, we throw the objects by value.
#pragma once

#include "platform/base/types.h"

struct CRuntimeClass;

class VEX_EXPORT CObject {
 public:
  virtual ~CObject();

  // The object's class record (runtime_class.h); CObject's own for classes that declare none.
  virtual CRuntimeClass* GetRuntimeClass() const;
  // TRUE when the object's class is runtimeClass or derives from it.
  BOOL IsKindOf(const CRuntimeClass* runtimeClass) const;

  static CRuntimeClass classCObject;
};

class VEX_EXPORT CException : public CObject {
 public:
  CRuntimeClass* GetRuntimeClass() const override;
  static CRuntimeClass classCException;

  // Copies the message into buffer (NUL-terminated, cut to maxLength - 1) and returns TRUE
  // when there is one; helpContext is set to 0 when given.
  virtual BOOL GetErrorMessage(LPTSTR buffer, UINT maxLength, UINT* helpContext = nullptr) const;
  // Windows texts of the message; the default has none.
  virtual LPCTSTR MessageText() const;
  void Delete() {}
};

class VEX_EXPORT CInvalidArgException : public CException {
 public:
  LPCTSTR MessageText() const override;
};

class VEX_EXPORT CMemoryException : public CException {
 public:
  LPCTSTR MessageText() const override;
};

class VEX_EXPORT CFileException : public CException {
 public:
  enum { none, genericException, fileNotFound, badPath, tooManyOpenFiles, accessDenied,
         invalidFile, removeCurrentDir, directoryFull, badSeek, hardIO, sharingViolation,
         lockViolation, diskFull, endOfFile };
  explicit CFileException(int cause = none, LONG osError = -1) : m_cause(cause), m_lOsError(osError) {}
  LPCTSTR MessageText() const override;

  int m_cause;
  LONG m_lOsError;
};

[[noreturn]] VEX_EXPORT void AfxThrowInvalidArgException();
[[noreturn]] VEX_EXPORT void AfxThrowMemoryException();
[[noreturn]] VEX_EXPORT void AfxThrowFileException(int cause, LONG osError = -1);
