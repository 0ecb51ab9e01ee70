// The office back end: each application object is one helper script run with the system's
// python, which talks to the office through its UNO bridge. Calls that have no meaning for an
// office without a window succeed without asking it.
#include <stdlib.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "outside/word/helper_process.h"
#include "outside/word/word.h"
#include "platform/base/codepage.h"
#include "platform/shell/file_paths.h"
#include "platform/shell/known_folders.h"
#include "platform/shell/processes.h"
#include "platform/shell/shell_execute.h"

namespace word {
namespace {

// A first start builds the office's profile, which takes a while; the script gives up on its
// own after 60 s, this is the margin beyond it.
constexpr int kConnectMs = 75 * 1000;
constexpr int kCallMs = 120 * 1000;
constexpr int kReleaseMs = 30 * 1000;

const char* const kPython = "/usr/bin/python3";

std::string ScriptPath() {
  char path[4096];
  const DWORD length = GetModuleFileName(reinterpret_cast<HMODULE>(&ScriptPath), path, sizeof path);
  if (length == 0 || length >= sizeof path) return {};
  std::string folder = PathToLinux(path);
  folder.erase(folder.rfind('/') + 1);
  return folder + "word_uno.py";
}

std::string SharedPipeName() {
  return "vex_office_" + std::to_string(getuid());
}

std::string PrivatePipeName() {
  static int made = 0;
  return SharedPipeName() + "_" + std::to_string(getpid()) + "_" + std::to_string(++made);
}

std::string SharedProfile() {
  return PathToLinux(ShellFolderPath(CSIDL_APPDATA)) + "/vex_office_profile";
}

// A fresh folder below the temporary folder; empty when none could be made.
std::string MakePrivateProfile() {
  char temp[4096];
  const DWORD length = GetTempPath(sizeof temp, temp);
  if (length == 0 || length >= sizeof temp) return {};
  std::string pattern = PathToLinux(temp) + "vex_office_XXXXXX";
  return mkdtemp(pattern.data()) != nullptr ? pattern : std::string();
}

bool DisplayPresent() {
  const char* x = getenv("DISPLAY");
  const char* wayland = getenv("WAYLAND_DISPLAY");
  return (x != nullptr && *x != '\0') || (wayland != nullptr && *wayland != '\0');
}

[[noreturn]] void Fail(long number, const std::string& utf8Message) {
  throw AutomationError{number, CString(Utf8ToCp1252(utf8Message))};
}

// The answer's fields after "ok", or the error it carries as AutomationError.
std::vector<std::string> Checked(const std::optional<std::vector<std::string>>& answer,
                                 long lostNumber) {
  if (!answer) Fail(lostNumber, "Die Office-Anwendung antwortet nicht.");
  const std::vector<std::string>& fields = *answer;
  if (fields[0] == "ok") return std::vector<std::string>(fields.begin() + 1, fields.end());
  if (fields[0] == "err" && fields.size() >= 3)
    Fail(strtol(fields[1].c_str(), nullptr, 10), fields[2]);
  Fail(lostNumber, "Unverständliche Antwort der Office-Anwendung.");
}

class OfficeApplication : public Application {
 public:
  OfficeApplication(std::unique_ptr<HelperProcess> helper, std::string privateProfile)
      : m_helper(std::move(helper)), m_privateProfile(std::move(privateProfile)) {}

  ~OfficeApplication() override {
    m_helper->Call({"release"}, kReleaseMs);
    m_helper->Finish(kReleaseMs);
    if (!m_privateProfile.empty()) {
      std::error_code ignored;
      std::filesystem::remove_all(m_privateProfile, ignored);
    }
  }

  void DocumentsOpen(const CString& fileName, std::optional<bool> revert,
                     std::optional<bool> noEncodingDialog) override {
    // Encodings are detected without asking anyway, so NoEncodingDialog changes nothing.
    (void)noEncodingDialog;
    Call({"open", PathToLinux(fileName), revert.value_or(false) ? "1" : "0"});
  }
  void SelectionInsertFile(const CString& fileName) override {
    Call({"insertfile", PathToLinux(fileName)});
  }
  void FieldsUpdate() override { Call({"fieldsupdate"}); }
  long TablesOfContentsCount() override {
    const std::vector<std::string> answer = Call({"toccount"});
    return answer.empty() ? 0 : strtol(answer[0].c_str(), nullptr, 10);
  }
  void TableOfContentsUpdatePageNumbers(long index) override {
    Call({"tocupdate", std::to_string(index)});
  }
  void SetFieldShading(long) override {}
  void Save() override { Call({"save"}); }
  void SaveAs2(const CString& fileName, long fileFormat) override {
    if (fileFormat != wdFormatDocumentDefault)
      Fail(kCallFailed, "Dateiformat " + std::to_string(fileFormat) + " wird nicht unterstützt.");
    Call({"saveas", PathToLinux(fileName)});
  }
  void ExportAsFixedFormat(const FixedFormatExport& a) override {
    if (a.ExportFormat != wdExportFormatPDF)
      Fail(kCallFailed,
           "Exportformat " + std::to_string(a.ExportFormat) + " wird nicht unterstützt.");
    Call({"exportpdf", PathToLinux(a.OutputFileName), a.CreateBookmarks != 0 ? "1" : "0",
          a.DocStructureTags ? "1" : "0", a.UseISO19005_1 ? "1" : "0"});
  }
  void Close(std::optional<long>) override { Call({"close"}); }
  void SetVisible(bool visible) override {
    if (!visible) return;
    // Without a window of its own the office shows a document by handing the saved file to the
    // desktop's viewer, and only where a person can see it.
    const std::vector<std::string> answer = Call({"visible"});
    if (!answer.empty() && !answer[0].empty() && DisplayPresent()) {
      ShellExecute(nullptr, "open", PathFromLinux(answer[0]), nullptr, nullptr, SW_SHOWNORMAL);
    }
  }
  void SetWindowState(long) override {}
  void Activate() override {}
  void SetDisplayAlerts(long) override {}
  void Quit() override { Call({"quit"}); }

 private:
  std::vector<std::string> Call(const std::vector<std::string>& request) {
    return Checked(m_helper->Call(request, kCallMs), kCallFailed);
  }

  std::unique_ptr<HelperProcess> m_helper;
  std::string m_privateProfile;
};

class Office : public Automation {
 public:
  std::unique_ptr<Application> GetObject() override {
    return Obtain({"attach", SharedPipeName()}, {});
  }

  std::unique_ptr<Application> CreateObject(Instance instance) override {
    if (instance == Instance::Shared)
      return Obtain({"start", SharedPipeName(), SharedProfile()}, {});
    const std::string profile = MakePrivateProfile();
    if (profile.empty())
      Fail(kCannotCreateObject, "Kein temporärer Ordner für die Office-Anwendung.");
    try {
      return Obtain({"start", PrivatePipeName(), profile}, profile);
    } catch (...) {
      std::error_code ignored;
      std::filesystem::remove_all(profile, ignored);
      throw;
    }
  }

 private:
  static std::unique_ptr<Application> Obtain(const std::vector<std::string>& request,
                                             const std::string& privateProfile) {
    auto helper = std::make_unique<HelperProcess>(std::vector<std::string>{kPython, ScriptPath()});
    if (!helper->Running())
      Fail(kCannotCreateObject, std::string(kPython) + " kann nicht gestartet werden.");
    const std::vector<std::string> answer =
        Checked(helper->Call(request, kConnectMs), kCannotCreateObject);
    if (!answer.empty())
      helper->SetOfficeGroup(static_cast<pid_t>(strtol(answer[0].c_str(), nullptr, 10)));
    return std::make_unique<OfficeApplication>(std::move(helper), privateProfile);
  }
};

}  // namespace

std::unique_ptr<Automation> OfficeAutomation() {
  return std::make_unique<Office>();
}

}  // namespace word
