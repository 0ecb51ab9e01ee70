// CVersionCheck: the installed versions of the suite's modules against the versions the update
// server lists, recorded per service-pack installer for the host.
#pragma once

#include "platform/base/afx.h"

class CVersionCheck {
 public:
  class CProduct {
   public:
    CString m_strCode;         // program code as the server list names it
    CString m_strModule;       // may be empty
    CString m_strVersionFile;  // XML version file in "<root>\pi", or empty
    CString m_strProgramFile;  // library with a product version note, or empty
    CString m_strInstaller;    // service-pack installer, also its registry value's name
    double m_dInstalledVersion = 0.0;
    double m_dServerVersion = 0.0;
  };
  using CProductArray = CArray<CProduct, const CProduct&>;

  // The built-in product list.
  CVersionCheck();
  // Rows of the caller's, for tests.
  explicit CVersionCheck(const CProductArray& products);
  virtual ~CVersionCheck() = default;

  void ReadInstalledVersions();
  void ReadServerVersions();
  // Rebuilds HKEY_CURRENT_USER "software\VEX\OnlineUpdate": one DWORD per installer of a row the
  // server lists (1 for an update within the major version, 16 for a product not installed,
  // both ORed per installer) and "bEverythingOK".
  void WriteUpdateFlags();

  const CProductArray& Products() const { return m_products; }

 private:
  CProductArray m_products;
};

// The number of rows of the built-in list, and row index of it.
int BuiltInProductCount();
CVersionCheck::CProduct BuiltInProduct(int index);
