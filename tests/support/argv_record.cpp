// ArgvRecorderPath, ArgvRecording.
#include "tests/support/argv_record.h"

#include <errno.h>
#include <fcntl.h>
#include <poll.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fstream>
#include <iterator>
#include <stdexcept>

namespace {

// Each argument ends at a NUL byte, so "ab\0\0c\0" yields "ab", "" and "c"; an empty record yields
// no arguments.
std::vector<std::string> SplitRecord(const std::string& record) {
  std::vector<std::string> arguments;
  size_t start = 0;
  while (start < record.size()) {
    const size_t end = record.find('\0', start);
    arguments.push_back(record.substr(start, end - start));
    start = end + 1;
  }
  return arguments;
}

// Returns a variable to its state before the recording: the saved value when it was set, otherwise
// no variable at all.
void Restore(const char* name, bool had, const std::string& value) {
  if (had) {
    setenv(name, value.c_str(), 1);
  } else {
    unsetenv(name);
  }
}

}  // namespace

std::string ArgvRecorderPath() {
  char buffer[4096];
  // readlink writes no terminating NUL, so the string is built from the returned length; for
  // /t/bin/suite the result is /t/bin/argv_recorder.
  const ssize_t length = readlink("/proc/self/exe", buffer, sizeof buffer - 1);
  if (length <= 0) throw std::runtime_error("cannot read /proc/self/exe");
  const std::string self(buffer, static_cast<size_t>(length));
  return self.substr(0, self.find_last_of('/')) + "/argv_recorder";
}

ArgvRecording::ArgvRecording(const std::string& folder, int exitCode) : m_path(folder + "/argv.rec") {
  // Earlier values are kept before being overwritten, so the destructor can restore them.
  if (const char* value = getenv("VEX_ARGV_RECORD")) {
    m_hadRecord = true;
    m_savedRecord = value;
  }
  if (const char* value = getenv("VEX_ARGV_EXIT")) {
    m_hadExit = true;
    m_savedExit = value;
  }
  setenv("VEX_ARGV_RECORD", m_path.c_str(), 1);
  setenv("VEX_ARGV_EXIT", std::to_string(exitCode).c_str(), 1);
}

ArgvRecording::~ArgvRecording() {
  Restore("VEX_ARGV_RECORD", m_hadRecord, m_savedRecord);
  Restore("VEX_ARGV_EXIT", m_hadExit, m_savedExit);
}

bool ArgvRecording::Written() const { return access(m_path.c_str(), F_OK) == 0; }

std::vector<std::string> ArgvRecording::Arguments() const {
  // The file is read in binary as one string so the NUL separators survive; a missing record reads
  // as empty and gives no arguments.
  std::ifstream in(m_path, std::ios::binary);
  return SplitRecord(std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()));
}

void ArgvRecording::MakeFifo() {
  // Any earlier record is removed first, since mkfifo fails on an existing path.
  unlink(m_path.c_str());
  if (mkfifo(m_path.c_str(), 0600) != 0) throw std::runtime_error("cannot make FIFO " + m_path);
}

bool ArgvRecording::ReadFromFifo(std::vector<std::string>& arguments, int timeoutMs) const {
  // Opened without blocking, so a recorder that never starts ends the wait at the timeout
  // instead of hanging the test.
  const int fd = open(m_path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return false;
  std::string record;
  bool writerSeen = false;
  for (;;) {
    struct pollfd watch{fd, POLLIN, 0};
    // Each wait may last the full timeout; a timeout or poll error ends the loop, keeping what was
    // read so far.
    const int ready = poll(&watch, 1, timeoutMs);
    if (ready <= 0) break;
    char buffer[4096];
    const ssize_t got = read(fd, buffer, sizeof buffer);
    // A read of zero bytes before any data means no writer has opened the FIFO yet, unless poll
    // reported a hang-up, which shows one came and closed; EAGAIN means a writer is open with
    // nothing pending.
    if (got > 0) {
      writerSeen = true;
      record.append(buffer, static_cast<size_t>(got));
    } else if (got == 0 && (writerSeen || (watch.revents & POLLHUP) != 0)) {
      writerSeen = true;
      break;  // the recorder closed its end
    } else if (got < 0 && errno != EAGAIN) {
      break;
    }
  }
  close(fd);
  arguments = SplitRecord(record);
  return writerSeen;
}

RecordingOpener::RecordingOpener(const std::string& folder) {
  const std::string bin = folder + "/bin";
  if (mkdir(bin.c_str(), 0777) != 0 && errno != EEXIST)
    throw std::runtime_error("cannot make " + bin);
  if (symlink(ArgvRecorderPath().c_str(), (bin + "/xdg-open").c_str()) != 0)
    throw std::runtime_error("cannot link the recorder into " + bin);
  m_savedPath = getenv("PATH") != nullptr ? getenv("PATH") : "";
  // The recording xdg-open is found before any real one; the recording is created after PATH
  // changes and is destroyed after the destructor body, so PATH is restored first.
  setenv("PATH", (bin + ":" + m_savedPath).c_str(), 1);
  m_recording = std::make_unique<ArgvRecording>(folder);
  m_recording->MakeFifo();
}

RecordingOpener::~RecordingOpener() { setenv("PATH", m_savedPath.c_str(), 1); }
