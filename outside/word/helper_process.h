// The helper script that drives the office, as a child process that answers one line for each
// line it is sent. Internal to the office back end.
#pragma once

#include <sys/types.h>

#include <optional>
#include <string>
#include <vector>

namespace word {

// Fields travel separated by tabs; a backslash, tab or line break inside a field is escaped.
std::string EncodeLine(const std::vector<std::string>& fields);
std::vector<std::string> DecodeLine(const std::string& line);

class HelperProcess {
 public:
  // Starts program with arguments (argv[0] included) on two pipes; Running() tells whether it
  // started.
  explicit HelperProcess(const std::vector<std::string>& argv);
  // Ends the helper as Finish(0) does.
  ~HelperProcess();
  HelperProcess(const HelperProcess&) = delete;
  HelperProcess& operator=(const HelperProcess&) = delete;

  bool Running() const { return m_pid > 0; }

  // Sends one request and waits at most timeoutMs for its answer. Empty when the helper ended or
  // did not answer in time; then it and the office group (when known) have been killed.
  std::optional<std::vector<std::string>> Call(const std::vector<std::string>& request,
                                               int timeoutMs);

  // The process group of the office the helper started, killed together with the helper.
  void SetOfficeGroup(pid_t group) { m_officeGroup = group; }

  // Closes the helper's input, which tells it to end, and waits at most timeoutMs for it;
  // kills both processes when it does not end in time.
  void Finish(int timeoutMs);
  void Kill();

 private:
  bool ReadLine(std::string& line, int timeoutMs);
  void Reap(int timeoutMs);

  pid_t m_pid = -1;
  pid_t m_officeGroup = 0;
  int m_toHelper = -1;
  int m_fromHelper = -1;
  std::string m_buffer;
};

}  // namespace word
