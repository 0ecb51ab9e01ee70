// CVersionCheck.
#include "suite_services/version_check.h"

#include <cmath>
#include <cstdio>

#include "common/Registry.h"
#include "outside/rubrel/product_version.h"
#include "outside/rudav/rudav.h"
#include "suite_services/root_folder.h"
#include "suite_services/update_server.h"

namespace {

constexpr char kResultKey[] = "software\\VEX\\OnlineUpdate";
constexpr DWORD kUpdateDue = 1;
// Bits ORed into one value per installer: 17 means one of its rows is out of date and another is
// not installed.
constexpr DWORD kNotInstalled = 16;

CString WithBackslash(CString folder) {
  if (folder.IsEmpty() || folder[folder.GetLength() - 1] != '\\') folder += '\\';
  return folder;
}

// A file that is missing or does not parse yields 0.0, the value WriteUpdateFlags reads as not
// installed.
double VersionFileVersion(const CString& path) {
  const int doc = RUDAV_OpenDoc(path);
  const int root = RUDAV_GetRootElement(doc);
  const double version = root != 0 ? RUDAV_GetDouble(root, "progVersion") : 0.0;
  if (doc != 0) RUDAV_CloseDoc(doc);
  return version;
}

// "2023.1" is 2023.01: the text after the point counts hundredths, whatever its length.
double ProgramFileVersion(const CString& programFile) {
  char text[256] = {};
  const CString key = "ProductVersion/" + programFile;
  if (vx_query(key, text, sizeof text) == 0) return 0.0;
  for (char* c = text; *c != '\0'; ++c)
    if (*c == '.') *c = ',';
  long major = 0;
  long minor = 0;
  // A field the scan cannot read stays 0: "7" gives 7.0.
  sscanf(text, "%ld,%ld", &major, &minor);
  return static_cast<double>(major) + static_cast<double>(minor) / 100.0;
}

}  // namespace

CVersionCheck::CVersionCheck() {
  const int count = BuiltInProductCount();
  for (int i = 0; i < count; ++i) m_products.Add(BuiltInProduct(i));
}

CVersionCheck::CVersionCheck(const CProductArray& products) { m_products.Copy(products); }

void CVersionCheck::ReadInstalledVersions() {
  const CString folder = WithBackslash(KamselRootFolder()) + "pi\\";
  for (int i = 0; i < m_products.GetSize(); ++i) {
    CProduct& product = m_products[i];
    if (!product.m_strVersionFile.IsEmpty())
      product.m_dInstalledVersion = VersionFileVersion(folder + product.m_strVersionFile);
  }
  // This pass runs second, so a row with both files ends with the program file's value, even 0.0
  // when its note cannot be read.
  for (int i = 0; i < m_products.GetSize(); ++i) {
    CProduct& product = m_products[i];
    if (!product.m_strProgramFile.IsEmpty())
      product.m_dInstalledVersion = ProgramFileVersion(product.m_strProgramFile);
  }
}

void CVersionCheck::ReadServerVersions() {
  CServerVersionList list;
  for (int group = RUDAV_FindFirstChild(list.Root(), "group"); group != 0;
       group = RUDAV_FindNextChild(group, "group")) {
    CString program = RUDAV_GetString(group, "progname");
    for (int module = RUDAV_FindFirstChild(group, "module"); module != 0;
         module = RUDAV_FindNextChild(module, "module")) {
      // A module naming a program holds for the modules after it as well.
      const CString moduleProgram = RUDAV_GetString(module, "progname");
      if (!moduleProgram.IsEmpty()) program = moduleProgram;
      const CString name = RUDAV_GetString(module, "name");
      const double version = RUDAV_GetDouble(module, "version");
      // A row matches on both program code and module name, and an empty module name matches an
      // empty one; when several modules match, the last one read wins.
      for (int i = 0; i < m_products.GetSize(); ++i) {
        CProduct& product = m_products[i];
        if (product.m_strCode == program && product.m_strModule == name)
          product.m_dServerVersion = version;
      }
    }
  }
}

void CVersionCheck::WriteUpdateFlags() {
  CRegistry registry;
  registry.Connect(HKEY_CURRENT_USER);
  // Removed first so that an installer no longer listed keeps no value from an earlier run.
  registry.DeleteKey(kResultKey);
  if (!registry.Create(kResultKey)) return;
  DWORD everythingOk = 1;
  for (int i = 0; i < m_products.GetSize(); ++i) {
    const CProduct& product = m_products[i];
    if (product.m_dServerVersion == 0.0) continue;
    // Rows of one installer share its value: each adds its bits to what earlier rows wrote.
    DWORD flag = 0;
    if (!registry.GetDoubleWordValue(product.m_strInstaller, flag)) flag = 0;
    if (product.m_dInstalledVersion == 0.0) {
      registry.SetDoubleWordValue(product.m_strInstaller, flag | kNotInstalled);
      continue;
    }
    // Only an update within the installed major version is offered here.
    if (product.m_dInstalledVersion - product.m_dServerVersion < -0.0001 &&
        std::trunc(product.m_dInstalledVersion) == std::trunc(product.m_dServerVersion))
      flag |= kUpdateDue;
    registry.SetDoubleWordValue(product.m_strInstaller, flag);
    // A not-installed row continues before this line, so its 16 alone leaves everythingOk at 1,
    // unless a later row of the same installer reads that 16 back.
    if (flag != 0) everythingOk = 0;
  }
  registry.SetDoubleWordValue("bEverythingOK", everythingOk);
  registry.Close();
}
