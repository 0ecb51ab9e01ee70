// The handle table of windows, the class table (RegisterClass, GetClassInfo, GetClassName) and
// the list of top-level windows (its order: window_stacking.cpp).
#include "platform/ui/window_table.h"

#include "platform/ui/presenter.h"
#include "platform/ui/wnd.h"

#include <algorithm>
#include <cstring>
#include <unordered_map>

namespace vex::ui {
namespace {

struct Tables {
  std::unordered_map<HWND, std::unique_ptr<WindowRecord>> windows;
  std::vector<std::unique_ptr<WindowClass>> classes;
  std::vector<HWND> topLevel;
  // Handles are never reused, so a stale handle is never taken for a newer window.
  uintptr_t nextHandle = 0x10000;
};

Tables& TheTables() {
  static Tables tables;
  return tables;
}

// Never destroyed: the tables register after they are built, so a list destroyed in reverse
// order would go before them.
std::vector<WindowStateTable>& StateTables() {
  static auto* tables = new std::vector<WindowStateTable>;
  return *tables;
}

}  // namespace

int CopyToBuffer(LPCTSTR text, LPTSTR buffer, int size) {
  if (buffer == nullptr || size <= 0) return 0;
  const int length = std::min(static_cast<int>(std::strlen(text != nullptr ? text : "")), size - 1);
  if (length > 0) std::memcpy(buffer, text, static_cast<size_t>(length));
  buffer[length] = '\0';
  return length;
}

WindowRecord* Find(HWND hwnd) {
  if (hwnd == nullptr) return nullptr;
  auto& windows = TheTables().windows;
  const auto it = windows.find(hwnd);
  return it == windows.end() ? nullptr : it->second.get();
}

WindowRecord* Lookup(HWND hwnd) {
  WindowRecord* record = Find(hwnd);
  if (record == nullptr) SetLastError(ERROR_INVALID_WINDOW_HANDLE);
  return record;
}

WindowRecord& NewWindow() {
  Tables& tables = TheTables();
  auto record = std::make_unique<WindowRecord>();
  record->hwnd = reinterpret_cast<HWND>(tables.nextHandle);
  tables.nextHandle += 4;
  WindowRecord& result = *record;
  tables.windows.emplace(result.hwnd, std::move(record));
  return result;
}

void RemoveWindow(HWND hwnd) {
  Tables& tables = TheTables();
  std::erase(tables.topLevel, hwnd);
  // The record goes after the erase returns, so a CWnd destructor it runs can look up others.
  auto it = tables.windows.find(hwnd);
  if (it == tables.windows.end()) return;
  std::unique_ptr<WindowRecord> record = std::move(it->second);
  tables.windows.erase(it);
  // Handles are never reused, so whatever is kept about this one would be kept for ever. With
  // the record gone, nothing makes it anew.
  for (size_t i = 0; i < StateTables().size(); ++i) StateTables()[i].forget(hwnd);
  ThePresenter().WindowDestroyed(hwnd);
}

void AddWindowStateTable(WindowStateTable table) {
  StateTables().push_back(table);
}

size_t CountWindowStates() {
  size_t entries = 0;
  for (const WindowStateTable& table : StateTables()) entries += table.count();
  return entries;
}

std::vector<HWND>& TopLevelWindows() {
  return TheTables().topLevel;
}


const WindowClass* FindClass(LPCTSTR name) {
  RegisterSystemClasses();
  if (name == nullptr) return nullptr;
  for (const auto& windowClass : TheTables().classes)
    if (windowClass->name.CompareNoCase(name) == 0) return windowClass.get();
  return nullptr;
}

WindowClass* AddClass(const WNDCLASS& description, bool system) {
  auto windowClass = std::make_unique<WindowClass>();
  windowClass->name = description.lpszClassName;
  windowClass->style = description.style;
  windowClass->proc = description.lpfnWndProc;
  windowClass->instance = description.hInstance;
  windowClass->cursor = description.hCursor;
  windowClass->background = description.hbrBackground;
  windowClass->icon = description.hIcon;
  windowClass->system = system;
  TheTables().classes.push_back(std::move(windowClass));
  return TheTables().classes.back().get();
}

}  // namespace vex::ui

using namespace vex::ui;

BOOL RegisterClass(const WNDCLASS* windowClass) {
  if (windowClass == nullptr || windowClass->lpszClassName == nullptr ||
      windowClass->lpfnWndProc == nullptr) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  if (FindClass(windowClass->lpszClassName) != nullptr) {
    SetLastError(ERROR_CLASS_ALREADY_EXISTS);
    return FALSE;
  }
  AddClass(*windowClass, false);
  return TRUE;
}

BOOL GetClassInfo(HINSTANCE, LPCTSTR className, WNDCLASS* windowClass) {
  const WindowClass* found = FindClass(className);
  if (found == nullptr || windowClass == nullptr) {
    SetLastError(ERROR_CANNOT_FIND_WND_CLASS);
    return FALSE;
  }
  *windowClass = WNDCLASS{found->style, found->proc,   0, 0, found->instance, found->icon,
                          found->cursor, found->background, nullptr, found->name};
  return TRUE;
}

int GetClassName(HWND hwnd, LPTSTR buffer, int size) {
  const WindowRecord* record = Lookup(hwnd);
  if (record == nullptr) return 0;
  return CopyToBuffer(record->windowClass->name, buffer, size);
}
