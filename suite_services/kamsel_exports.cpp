// SHOW_INFO, SHELL_EXECUTE, CREATE_SPLASH, DESTROY_SPLASH, GWAWI, SWAWI.
#include "suite_services/Kamsel.h"

#include "common/Registry.h"
#include "platform/shell/processes.h"
#include "platform/shell/shell_execute.h"
#include "platform/ui/app.h"
#include "suite_services/about_info.h"
#include "suite_services/dlg_info2.h"

namespace {

constexpr char kCustomerKey[] = "software\\VEX\\BaseDesk";
constexpr char kCustomerValue[] = "WAWI";

}  // namespace

void SHOW_INFO(const char* name, const char* description, double version) {
  try {
    // Switches to the library's module state, so the dialog's template and resources come from
    // this library.
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    CDlgInfo2 about;
    // Null texts become empty, and the title is derived from the name and version before the
    // dialog opens.
    about.m_strName = name != nullptr ? name : "";
    about.m_strDescription = description != nullptr ? description : "";
    about.m_strTitle = AboutTitle(about.m_strName, version);
    about.DoModal();
  } catch (...) {
  }
}

HINSTANCE SHELL_EXECUTE(const char* file) {
  try {
    return ShellExecute(nullptr, "open", file, nullptr, nullptr, SW_SHOWNORMAL);
  } catch (...) {
    return nullptr;
  }
}

// Both splash exports accept their calls and do nothing.
void CREATE_SPLASH(int, int, int, int) {}

void DESTROY_SPLASH() {}

int GWAWI() {
  try {
    CRegistry registry;
    DWORD value = 0;
    // Returns 0 when the key does not open or the value cannot be read; the key is never created.
    if (!registry.Connect(HKEY_CURRENT_USER) || !registry.Open(kCustomerKey, KEY_ALL_ACCESS) ||
        !registry.GetDoubleWordValue(kCustomerValue, value))
      return 0;
    return static_cast<int>(value);
  } catch (...) {
    return 0;
  }
}

void SWAWI(int value) {
  try {
    CRegistry registry;
    // Writes only into an existing key; the int is stored as its DWORD bit pattern, which GWAWI
    // casts back.
    if (registry.Connect(HKEY_CURRENT_USER) && registry.Open(kCustomerKey, KEY_ALL_ACCESS))
      registry.SetDoubleWordValue(kCustomerValue, static_cast<DWORD>(value));
  } catch (...) {
  }
}
