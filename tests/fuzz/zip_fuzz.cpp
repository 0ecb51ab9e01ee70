// Zip archives through the suite's zip exports: opened, every entry named and extracted into a
// folder of its own; on every sixteenth input a file is added, so the damaged archive is also
// written anew.
#include <filesystem>

#include "platform/base/codepage.h"
#include "suite_services/zip_manager.h"
#include "tests/fuzz/engine/fuzz_engine.h"
#include "tests/support/test_files.h"

namespace {

std::string g_archive;
std::string g_added;
std::string g_folder;
unsigned long g_count = 0;

void Run(std::string_view input) {
  WriteBytes(g_archive, std::string(input));
  CZipManager manager;
  const int handle = manager.Open(PathFromLinux(g_archive));
  if (handle != 0) {
    const int count = manager.GetNumOfFiles(handle);
    for (int i = 0; i < count && i < 32; ++i) {
      manager.GetFileName(handle, i);
      manager.ExtractFile(handle, PathFromLinux(g_folder), i);
    }
    if (++g_count % 16 == 0) manager.AddFile(handle, PathFromLinux(g_added), "Neu\\Datei.txt");
    manager.Close(handle);
  }
  std::error_code ignored;
  std::filesystem::remove_all(g_folder, ignored);
  std::filesystem::create_directory(g_folder, ignored);
}

}  // namespace

int main(int argc, char** argv) {
  fuzz::Target target;
  target.name = "zip";
  target.run = Run;
  target.setUp = [] {
    g_archive = fuzz::ScratchPath("input.zip");
    g_added = fuzz::ScratchPath("added.txt");
    g_folder = fuzz::ScratchPath("extracted");
    WriteBytes(g_added, "Inhalt\n");
    std::filesystem::create_directory(g_folder);
  };
  target.tokens = {"PK\x03\x04", "PK\x01\x02", "PK\x05\x06", "PK\x06\x06", "PK\x06\x07",
                   "../",        "..\\",       "/etc/x",     "C:\\x",      "\xFF\xFF\xFF\xFF"};
  return fuzz::Main(argc, argv, target, FUZZ_CORPUS);
}
