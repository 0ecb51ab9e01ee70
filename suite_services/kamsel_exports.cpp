// SHOW_INFO, SHELL_EXECUTE, CREATE_SPLASH, DESTROY_SPLASH, GWAWI, SWAWI.
#include "suite_services/Kamsel.h"

#include "common/Registry.h"
#include "platform/shell/processes.h"
#include "platform/shell/shell_execute.h"

namespace {

constexpr char kCustomerKey[] = "software\\VEX\\BaseDesk";
constexpr char kCustomerValue[] = "WAWI";

}  // namespace

void SHOW_INFO(const char*, const char*, double) {}

HINSTANCE SHELL_EXECUTE(const char* file) {
  try {
    return ShellExecute(nullptr, "open", file, nullptr, nullptr, SW_SHOWNORMAL);
  } catch (...) {
    return nullptr;
  }
}

void CREATE_SPLASH(int, int, int, int) {}

void DESTROY_SPLASH() {}

int GWAWI() {
  try {
    CRegistry registry;
    DWORD value = 0;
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
    if (registry.Connect(HKEY_CURRENT_USER) && registry.Open(kCustomerKey, KEY_ALL_ACCESS))
      registry.SetDoubleWordValue(kCustomerValue, static_cast<DWORD>(value));
  } catch (...) {
  }
}
