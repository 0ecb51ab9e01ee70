// CallVxInit, QueryInfo and GetCommonFolder over the suite library loaded at run time.
#include "document_tools/SuiteInfo.h"

#include <algorithm>

#include "platform/shell/module_library.h"

namespace {

constexpr long kFileNotFound = 53;
constexpr long kEntryPointNotFound = 453;
constexpr LPCTSTR kLibrary = "Rubrel";

// The library stays loaded for the rest of the run, as a bound declaration keeps it.
FARPROC Bind(LPCSTR function) {
  static HMODULE library = nullptr;
  if (library == nullptr) library = LoadLibrary(kLibrary);
  if (library == nullptr)
    throw ToolError{kFileNotFound, CString("Datei nicht gefunden: ") + kLibrary};
  const FARPROC address = GetProcAddress(library, function);
  if (address == nullptr) {
    throw ToolError{kEntryPointNotFound, CString("DLL-Einsprungpunkt ") + function + " in " +
                                             kLibrary + " nicht gefunden"};
  }
  return address;
}

}  // namespace

void CallVxInit() {
  using VxInit = void (*)();
  reinterpret_cast<VxInit>(Bind("vx_init"))();
}

CString QueryInfo(LPCTSTR key) {
  using VxInfo = short (*)(const char*, char*, short);
  const auto vxInfo = reinterpret_cast<VxInfo>(Bind("vx_info"));
  constexpr short kSize = 256;
  CString buffer('*', kSize);
  const short length = vxInfo(key, buffer.GetBuffer(), kSize);
  buffer.ReleaseBuffer(kSize);
  return buffer.Left(std::clamp<int>(length, 0, kSize));
}

CString GetCommonFolder() {
  CString folder = QueryInfo("Common");
  if (!folder.IsEmpty() && folder[folder.GetLength() - 1] == '\\')
    folder.Delete(folder.GetLength() - 1);
  return folder;
}
