// CRegistry: one connection to a registry root and one open key, with typed values.
// CRegistryException: the exception class of the registry family; nothing throws it, every
// failure is a FALSE result with the Windows code kept as the last error.
#pragma once

#include "platform/base/afx.h"
#include "platform/registry/registry.h"

class CRegistryException : public CException {
  DECLARE_DYNAMIC(CRegistryException)

 public:
  CRegistryException();
  explicit CRegistryException(LPCTSTR message);

  // FALSE, and an empty buffer, when the message is empty.
  BOOL GetErrorMessage(LPTSTR buffer, UINT maxLength, UINT* helpContext = nullptr) const override;
  LPCTSTR MessageText() const override;

 protected:
  CString m_strMessage;
};

class CRegistry : public CObject {
  DECLARE_DYNAMIC(CRegistry)

 public:
  CRegistry();
  // Closes what is still open, so a short-lived local leaves no handle behind.
  ~CRegistry() override;

  virtual BOOL Close();
  virtual BOOL Connect(HKEY root, LPCTSTR computerName = nullptr);
  virtual BOOL Create(LPCTSTR subkey, LPCTSTR className = nullptr,
                      DWORD options = REG_OPTION_NON_VOLATILE, REGSAM access = KEY_ALL_ACCESS,
                      LPSECURITY_ATTRIBUTES securityAttributes = nullptr,
                      LPDWORD disposition = nullptr);
  // "A\B" opens A below the root and deletes B below it; "B" deletes below the open key.
  virtual BOOL DeleteKey(LPCTSTR subkey);
  virtual BOOL DeleteValue(LPCTSTR name);
  virtual BOOL EnumerateKeys(DWORD index, CString& name, CString& className);
  virtual BOOL EnumerateValues(DWORD index, CString& name, DWORD& type, LPBYTE data, DWORD& size);
  virtual BOOL Flush();
  virtual BOOL GetBinaryValue(LPCTSTR name, CByteArray& value);
  virtual void GetClassName(CString& className) const;
  virtual void GetComputerName(CString& computerName) const;
  virtual BOOL GetDoubleWordValue(LPCTSTR name, DWORD& value);
  virtual DWORD GetErrorCode() const;
  virtual void GetKeyName(CString& keyName) const;
  virtual DWORD GetNumberOfSubkeys() const;
  virtual DWORD GetNumberOfValues() const;
  virtual void GetRegistryName(CString& registryName) const;
  virtual BOOL GetSecurity(SECURITY_INFORMATION information, PSECURITY_DESCRIPTOR descriptor,
                           DWORD& size);
  virtual BOOL GetStringValue(LPCTSTR name, CString& value);
  virtual BOOL GetStringArrayValue(LPCTSTR name, CStringArray& values);
  virtual BOOL GetValue(LPCTSTR name, CStringArray& values);
  virtual BOOL GetValue(LPCTSTR name, CString& value);
  virtual BOOL GetValue(LPCTSTR name, DWORD& value);
  virtual BOOL GetValue(LPCTSTR name, CByteArray& value);
  virtual BOOL Load(LPCTSTR subkey, LPCTSTR fileName);
  virtual BOOL NotifyChange(HANDLE event, DWORD filter, BOOL watchSubtree, BOOL wait);
  virtual BOOL Open(LPCTSTR subkey, REGSAM access = KEY_ALL_ACCESS);
  virtual BOOL QueryInfo();
  virtual BOOL QueryValue(LPCTSTR name, DWORD& type, LPBYTE buffer, DWORD& size);
  virtual BOOL Replace(LPCTSTR subkey, LPCTSTR newFile, LPCTSTR oldFile);
  virtual BOOL Restore(LPCTSTR fileName, DWORD flags);
  virtual BOOL Save(LPCTSTR fileName, LPSECURITY_ATTRIBUTES securityAttributes = nullptr);
  virtual BOOL SetBinaryValue(LPCTSTR name, const CByteArray& value);
  virtual BOOL SetDoubleWordValue(LPCTSTR name, DWORD value);
  virtual BOOL SetSecurity(SECURITY_INFORMATION information, PSECURITY_DESCRIPTOR descriptor);
  virtual BOOL SetStringValue(LPCTSTR name, LPCTSTR value);
  virtual BOOL SetStringArrayValue(LPCTSTR name, const CStringArray& values);
  virtual BOOL SetValue(LPCTSTR name, DWORD type, const BYTE* data, DWORD size);
  virtual BOOL SetValue(LPCTSTR name, LPCTSTR value);
  virtual BOOL SetValue(LPCTSTR name, const CStringArray& values);
  virtual BOOL SetValue(LPCTSTR name, DWORD value);
  virtual BOOL SetValue(LPCTSTR name, const CByteArray& value);
  virtual BOOL UnLoad(LPCTSTR subkey);

  // Typed values, stored as binary (type 3), lowest byte first. A getter gives its default when
  // the value cannot be read, and throws CInvalidArgException when the value is shorter than
  // its type.
  CString GetString(LPCTSTR name, LPCTSTR defaultValue = "");
  BOOL SetString(LPCTSTR name, LPCTSTR value);
  BOOL GetStringArray(LPCTSTR name, CStringArray& values);
  BOOL SetStringArray(LPCTSTR name, const CStringArray& values);
  int GetInt(LPCTSTR name, int defaultValue = 0);
  BOOL SetInt(LPCTSTR name, int value);
  DWORD GetUInt(LPCTSTR name, DWORD defaultValue = 0);
  BOOL SetUInt(LPCTSTR name, DWORD value);
  double GetDouble(LPCTSTR name, double defaultValue = 0.0);
  BOOL SetDouble(LPCTSTR name, double value);
  // Fixed-size records (a rectangle, a window placement); the record keeps its contents when
  // the value cannot be read.
  BOOL GetRecord16(LPCTSTR name, void* record);
  BOOL SetRecord16(LPCTSTR name, const void* record);
  BOOL GetRecord44(LPCTSTR name, void* record);
  BOOL SetRecord44(LPCTSTR name, const void* record);
  BOOL GetBinary(LPCTSTR name, void* buffer, DWORD byteCount);
  BOOL SetBinary(LPCTSTR name, const void* buffer, DWORD byteCount);

 protected:
  // Stores the code as the last error; TRUE exactly when it is ERROR_SUCCESS.
  BOOL Result(LONG code);
  BOOL MissingArgument();
  void Reset();

  HKEY m_hKey = nullptr;
  HKEY m_hRootKey = nullptr;
  DWORD m_dwErrorCode = 0;
  CString m_strClassName;
  CString m_strComputerName;
  CString m_strKeyName;
  CString m_strRegistryName;
  DWORD m_dwNumberOfSubkeys = 0;
  DWORD m_dwNumberOfValues = 0;
  DWORD m_dwLongestSubkeyNameLength = 0;
  DWORD m_dwLongestClassNameLength = 0;
  DWORD m_dwLongestValueNameLength = 0;
  DWORD m_dwLongestValueDataLength = 0;
  DWORD m_dwSecurityDescriptorLength = 0;
  FILETIME m_LastWriteTime{};
};
