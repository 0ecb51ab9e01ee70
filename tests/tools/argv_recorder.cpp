// Stands in for a started program in the tests: writes its arguments after argv[0], each followed
// by a NUL, in one write to the file (or FIFO) named by VEX_ARGV_RECORD, and exits with the code
// VEX_ARGV_EXIT gives (0 when unset).
#include <fcntl.h>
#include <stdlib.h>
#include <unistd.h>

#include <string>

int main(int argc, char** argv) {
  std::string record;
  for (int i = 1; i < argc; ++i) {
    record += argv[i];
    record += '\0';
  }
  if (const char* path = getenv("VEX_ARGV_RECORD")) {
    const int fd = open(path, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) return 120;
    const bool written = write(fd, record.data(), record.size()) == static_cast<ssize_t>(record.size());
    close(fd);
    if (!written) return 121;
  }
  const char* code = getenv("VEX_ARGV_EXIT");
  return code != nullptr ? atoi(code) : 0;
}
