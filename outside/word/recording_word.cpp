// The recording fake: logs calls and fails where it is told to.
#include "outside/word/recording_word.h"

namespace word {
namespace {

// The text goes between quotes as it is, without escaping any quote inside it.
std::string Quoted(const CString& text) {
  return "\"" + text.str() + "\"";
}
// The object model's spelling of boolean values in the log.
std::string Flag(bool value) {
  return value ? "True" : "False";
}

// Each object shares the test's State, so all objects log into the same list and count calls
// together.
class RecordingApplication : public Application {
 public:
  explicit RecordingApplication(std::shared_ptr<RecordingWord::State> state)
      : m_state(std::move(state)) {}
  // Logged directly rather than through Record, so a release is neither counted nor made to fail.
  ~RecordingApplication() override { m_state->log.push_back("Release"); }

  void DocumentsOpen(const CString& fileName, std::optional<bool> revert,
                     std::optional<bool> noEncodingDialog) override {
    std::string call = "Documents.Open(" + Quoted(fileName);
    if (revert) call += ", Revert:=" + Flag(*revert);
    if (noEncodingDialog) call += ", NoEncodingDialog:=" + Flag(*noEncodingDialog);
    Record(call + ")");
  }
  void SelectionInsertFile(const CString& fileName) override {
    Record("Selection.InsertFile(" + Quoted(fileName) + ")");
  }
  void FieldsUpdate() override { Record("Fields.Update"); }
  // Answered from State without logging or counting, so FailCall never hits it.
  long TablesOfContentsCount() override { return m_state->tablesOfContents; }
  void TableOfContentsUpdatePageNumbers(long index) override {
    Record("TablesOfContents(" + std::to_string(index) + ").UpdatePageNumbers");
  }
  void SetFieldShading(long shading) override {
    Record("FieldShading = " + std::to_string(shading));
  }
  void Save() override { Record("Save"); }
  void SaveAs2(const CString& fileName, long fileFormat) override {
    Record("SaveAs2(" + Quoted(fileName) + ", " + std::to_string(fileFormat) + ")");
  }
  void ExportAsFixedFormat(const FixedFormatExport& a) override {
    const auto n = [](long value) { return std::to_string(value); };
    Record("ExportAsFixedFormat(" + Quoted(a.OutputFileName) + ", " + n(a.ExportFormat) + ", " +
           Flag(a.OpenAfterExport) + ", " + n(a.OptimizeFor) + ", " + n(a.Range) + ", " +
           n(a.From) + ", " + n(a.To) + ", " + n(a.Item) + ", " + Flag(a.IncludeDocProps) + ", " +
           Flag(a.KeepIRM) + ", " + n(a.CreateBookmarks) + ", " + Flag(a.DocStructureTags) + ", " +
           Flag(a.BitmapMissingFonts) + ", " + Flag(a.UseISO19005_1) + ")");
  }
  void Close(std::optional<long> saveChanges) override {
    // An omitted saveChanges logs the bare "Close"; Close(0) logs "Close(0)".
    Record(saveChanges ? "Close(" + std::to_string(*saveChanges) + ")" : "Close");
  }
  void SetVisible(bool visible) override { Record("Visible = " + Flag(visible)); }
  void SetWindowState(long state) override { Record("WindowState = " + std::to_string(state)); }
  void Activate() override { Record("Activate"); }
  void SetDisplayAlerts(long alerts) override {
    Record("DisplayAlerts = " + std::to_string(alerts));
  }
  void Quit() override { Record("Quit"); }

 private:
  // The observer sees the call before it enters the log. The line is logged before the count is
  // checked, so a failing call still shows in the log; with FailCall(2) the second call is logged
  // and then throws. failingCall 0 never matches, since the count is at least 1 after the
  // increment.
  void Record(std::string call) {
    if (m_state->whileCalling) m_state->whileCalling(call);
    m_state->log.push_back(std::move(call));
    if (++m_state->calls == m_state->failingCall) {
      throw AutomationError{kCallFailed, CString("Der Befehl ist fehlgeschlagen.")};
    }
  }

  // Shared ownership keeps the state alive for objects that outlive the RecordingWord.
  std::shared_ptr<RecordingWord::State> m_state;
};

}  // namespace

RecordingWord::RecordingWord() : m_state(std::make_shared<State>()) {}
RecordingWord::~RecordingWord() = default;

std::unique_ptr<Application> RecordingWord::GetObject() {
  // The attempt is logged before it can fail, so a failed attach also shows in the log.
  m_state->log.push_back("GetObject");
  if (!m_state->officeRunning) {
    throw AutomationError{kCannotCreateObject,
                          CString("Objekterstellung durch ActiveX-Komponente nicht möglich.")};
  }
  return std::make_unique<RecordingApplication>(m_state);
}

std::unique_ptr<Application> RecordingWord::CreateObject(Instance instance) {
  m_state->log.push_back(instance == Instance::Shared ? "CreateObject(Shared)"
                                                      : "CreateObject(Private)");
  // Failures are used up one at a time: with SetCreationFailures(2) the first two calls throw and
  // the third returns an object.
  if (m_state->creationFailures > 0) {
    --m_state->creationFailures;
    throw AutomationError{kCannotCreateObject,
                          CString("Objekterstellung durch ActiveX-Komponente nicht möglich.")};
  }
  return std::make_unique<RecordingApplication>(m_state);
}

}  // namespace word
