// The regsvr build tool registers and removes a module as regsvr32 does.
#include "platform/ole/cocreate.h"
#include "platform/shell/processes.h"
#include "tests/platform/ole/ole_fixture.h"

namespace {

// Returns the tool's exit code, or 0xFFFFFFFF when the process cannot be started or its exit code
// cannot be read.
DWORD RunRegsvr(const CString& arguments) {
  CString line = "\"" + PathFromLinux(VEX_OLE_REGSVR) + "\" " + arguments;
  PROCESS_INFORMATION process{};
  // The command line is passed as a writable buffer because CreateProcess may modify it in place.
  if (!CreateProcess(nullptr, line.GetBuffer(), nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                     nullptr, &process))
    return 0xFFFFFFFFu;
  WaitForSingleObject(process.hProcess, INFINITE);
  DWORD code = 0xFFFFFFFFu;
  GetExitCodeProcess(process.hProcess, &code);
  CloseHandle(process.hProcess);
  CloseHandle(process.hThread);
  return code;
}

class RegsvrTest : public TempEnvTest {};

TEST_F(RegsvrTest, RegistersAndRemovesTheModuleForTheNextCreation) {
  // Quoted, so that a module path with spaces stays a single argument.
  const CString module = "\"" + PathFromLinux(VEX_OLE_TEST_MODULE) + "\"";
  ASSERT_EQ(0u, RunRegsvr(module));
  CLSID clsid = GUID_NULL;
  EXPECT_EQ(S_OK, vex::ole::ClsidFromProgId(ole_test::kProgId, &clsid));
  ASSERT_EQ(0u, RunRegsvr("/u " + module));
  EXPECT_EQ(CO_E_CLASSSTRING, vex::ole::ClsidFromProgId(ole_test::kProgId, &clsid));
}

TEST_F(RegsvrTest, FailsForModulesThatAreMissingOrNoServers) {
  // A module that does not exist and a file that is no server, such as the tool itself, both give
  // exit code 1; no argument at all gives 2.
  EXPECT_EQ(1u, RunRegsvr("\\nowhere\\gone.so"));
  EXPECT_EQ(1u, RunRegsvr("\"" + PathFromLinux(VEX_OLE_REGSVR) + "\""));
  EXPECT_EQ(2u, RunRegsvr(""));
}

}  // namespace
