// The support wizard as the host starts it: a current folder of the test's own, the recording
// mail library (kept loaded by the test, so its record outlives the sender), the wizard's
// picture from the source tree, and helpers that drive the sheet the way a person does.
#pragma once

#include <dlfcn.h>
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <string>
#include <vector>

#include "fake_mapi.h"
#include "platform/base/codepage.h"
#include "platform/gdi/surface.h"
#include "platform/ui/afxwin.h"
#include "platform/ui/control_test_api.h"
#include "platform/ui/property_sheet.h"
#include "suite_services/Kamsel.h"
#include "tests/support/message_box_recorder.h"
#include "tests/support/temp_env.h"
#include "tests/support/test_files.h"

class ZipMailFixture : public TempEnvTest {
 protected:
  void SetUp() override {
    vex::ui::test::ResetDesktop();
    m_savedFolder = std::filesystem::current_path();
    std::filesystem::create_directories(Folder());
    std::filesystem::current_path(Folder());
    setenv("VEX_MAPI_LIBRARY", MAPI_FAKE_LIBRARY, 1);
    m_fake = dlopen(MAPI_FAKE_LIBRARY, RTLD_NOW);
    ASSERT_NE(m_fake, nullptr) << dlerror();
    GdiSetResourceFolderLocator([](HINSTANCE) { return std::string(KAMSEL_RESOURCES); });
  }
  void TearDown() override {
    GdiSetResourceFolderLocator(nullptr);
    if (m_fake != nullptr) {
      Fake<FakeMapiSetCallbackFn>("FakeMapiSetCallback")(nullptr, nullptr);
      dlclose(m_fake);
    }
    unsetenv("VEX_MAPI_LIBRARY");
    unsetenv("VEX_PARLANCE_CATALOGUE");
    std::filesystem::current_path(m_savedFolder);
    vex::ui::test::ResetDesktop();
  }

  // T, the current folder the host starts the wizard in (a Linux path).
  std::string Folder() const { return root() + "/arbeit"; }
  std::string Path(const std::string& relative) const {
    return Folder() + "/" + Cp1252ToUtf8(relative);
  }
  CString Inside(const std::string& relative) const { return PathFromLinux(Path(relative)); }

  // A file of T with its name as its content, queued for the wizard; its inside path.
  CString Queue(const std::string& name) {
    WriteBytes(Path(name), "Inhalt von " + name);
    WIZARD_ADDFILE(Inside(name));
    return Inside(name);
  }

  template <typename Fn>
  Fn Fake(const char* name) {
    return reinterpret_cast<Fn>(dlsym(m_fake, name));
  }
  int CallCount() { return Fake<FakeMapiCallCountFn>("FakeMapiCallCount")(); }
  const FakeMapiCall* LastCall() { return Fake<FakeMapiLastCallFn>("FakeMapiLastCall")(); }
  void ScriptResult(ULONG result) { Fake<FakeMapiScriptResultFn>("FakeMapiScriptResult")(result); }

  // The entries of a zip archive as Python's zipfile reads them: "name=content" lines.
  std::string ZipEntries(const std::string& path) const {
    const CommandResult listed =
        RunCommand({"python3", "-c",
                    "import sys, zipfile\n"
                    "with zipfile.ZipFile(sys.argv[1]) as z:\n"
                    "    for i in z.infolist(): print(i.filename + '=' + z.read(i).decode())\n",
                    path});
    return listed.exitCode == 0 ? listed.output : "unreadable: " + listed.output;
  }

  MessageBoxRecorder m_boxes;

 private:
  std::filesystem::path m_savedFolder;
  void* m_fake = nullptr;
};

// The sheet's pages and buttons, as a person sees them.
namespace wizard {

inline CPropertySheet& Sheet(CDialog& dialog) {
  return static_cast<CPropertySheet&>(dialog);
}
inline HWND Page(CDialog& dialog) {
  return Sheet(dialog).GetActivePage()->m_hWnd;
}
inline CString PageTitle(CDialog& dialog) {
  return Sheet(dialog).GetActivePage()->GetTitle();
}
// A control of the page shown.
inline HWND Control(CDialog& dialog, int id) {
  return vex::ui::test::FindControl(Page(dialog), id);
}
inline void Press(CDialog& dialog, int button) {
  vex::ui::test::Click(vex::ui::test::FindControl(dialog.m_hWnd, button));
}
inline void Next(CDialog& dialog) {
  Press(dialog, ID_WIZNEXT);
}
inline void Back(CDialog& dialog) {
  Press(dialog, ID_WIZBACK);
}
inline void Finish(CDialog& dialog) {
  Press(dialog, ID_WIZFINISH);
}
inline void Cancel(CDialog& dialog) {
  Press(dialog, IDCANCEL);
}

}  // namespace wizard
