// A recording fake of the automation objects for tests: every call is logged with its arguments,
// and obtaining or calling can be made to fail.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "outside/word/word.h"

namespace word {

class VEX_EXPORT RecordingWord : public Automation {
 public:
  RecordingWord();
  ~RecordingWord() override;

  // GetObject fails: no office runs to attach to.
  void SetNoOfficeRunning() { m_state->officeRunning = false; }
  // The next count CreateObject calls fail.
  void SetCreationFailures(int count) { m_state->creationFailures = count; }
  // The call-th call on an application object (counted from 1 over all objects, releases not
  // counted) is logged and then fails with kCallFailed.
  void FailCall(int call) { m_state->failingCall = call; }
  // How many tables of contents every opened document has.
  void SetTablesOfContents(long count) { m_state->tablesOfContents = count; }
  // Runs while each call on an application object is being made, with its log line: what the
  // caller shows meanwhile can be looked at, as a person sees it while the office works.
  void WhileCalling(std::function<void(const std::string&)> observer) {
    m_state->whileCalling = std::move(observer);
  }

  // One line per call, as "Documents.Open("\Erg\a.rtf")" or "Visible = True"; attempts to
  // obtain an object ("GetObject", "CreateObject(Private)") and releases ("Release") included.
  const std::vector<std::string>& Log() const { return m_state->log; }
  void ClearLog() { m_state->log.clear(); }

  std::unique_ptr<Application> GetObject() override;
  std::unique_ptr<Application> CreateObject(Instance instance) override;

  struct State {
    std::vector<std::string> log;
    bool officeRunning = true;
    int creationFailures = 0;
    int failingCall = 0;
    int calls = 0;
    long tablesOfContents = 0;
    std::function<void(const std::string&)> whileCalling;
  };

 private:
  std::shared_ptr<State> m_state;
};

}  // namespace word
