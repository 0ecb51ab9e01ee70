// The editor as the launch tests see it: writes its arguments after argv[0], each followed by a
// NUL, to the file VEX_ARGV_RECORD names, and then, when VEX_STUB_COPY_FROM and VEX_STUB_COPY_TO
// are set, copies the one file over the other, as an editor saving the user database would.
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>

int main(int argc, char** argv) {
  std::string record;
  for (int i = 1; i < argc; ++i) {
    record += argv[i];
    record += '\0';
  }
  if (const char* path = std::getenv("VEX_ARGV_RECORD")) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << record;
    if (!out) return 120;
  }
  const char* from = std::getenv("VEX_STUB_COPY_FROM");
  const char* to = std::getenv("VEX_STUB_COPY_TO");
  if (from != nullptr && to != nullptr) {
    std::ifstream in(from, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::ofstream out(to, std::ios::binary | std::ios::trunc);
    out << bytes;
    if (!in || !out) return 121;
  }
  return 0;
}
