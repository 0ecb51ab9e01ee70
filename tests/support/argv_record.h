// The tests' side of the argv recorder (tests/tools/argv_recorder.cpp): where it lies, where it
// writes, and what it wrote.
#pragma once

#include <memory>
#include <string>
#include <vector>

// Linux path of the recorder; it is built beside the test programs.
std::string ArgvRecorderPath();

// Points VEX_ARGV_RECORD at "<folder>/argv.rec" and VEX_ARGV_EXIT at exitCode for the recorders
// started meanwhile; the destructor puts both variables back.
class ArgvRecording {
 public:
  ArgvRecording(const std::string& folder, int exitCode = 0);
  ~ArgvRecording();
  ArgvRecording(const ArgvRecording&) = delete;
  ArgvRecording& operator=(const ArgvRecording&) = delete;

  const std::string& path() const { return m_path; }
  // The arguments of the last recorder that ended; empty when none wrote.
  std::vector<std::string> Arguments() const;
  bool Written() const;

  // For a recorder nobody waits for: makes the record a FIFO, then reads what the recorder
  // writes into it, waiting at most timeoutMs for it to start. false when none came.
  void MakeFifo();
  bool ReadFromFifo(std::vector<std::string>& arguments, int timeoutMs = 20000) const;

 private:
  std::string m_path;
  std::string m_savedRecord;
  std::string m_savedExit;
  bool m_hadRecord = false;
  bool m_hadExit = false;
};

// Puts a recording "xdg-open" into "<folder>/bin" and that folder first on PATH, so no real
// viewer starts; the recording is a FIFO. The destructor puts PATH back.
class RecordingOpener {
 public:
  explicit RecordingOpener(const std::string& folder);
  ~RecordingOpener();
  RecordingOpener(const RecordingOpener&) = delete;
  RecordingOpener& operator=(const RecordingOpener&) = delete;

  const ArgvRecording& recording() const { return *m_recording; }

 private:
  std::string m_savedPath;
  std::unique_ptr<ArgvRecording> m_recording;
};
