// Zip archives through the suite's zip exports: opened, every entry named and extracted into a
// folder of its own; on every sixteenth input a file is added, so the damaged archive is also
// written anew.
//
// Besides crashes and hangs the driver looks for silent loss, and aborts (a finding) on it: an
// archive refused, or opened and closed without a change, keeps every byte; one whose write
// failed keeps its bytes too; a written one opens again with every entry it had, each extracting
// to what it extracted to before, and the added file; one is written only when it began with one
// of its records and ended with its end record and comment, as what lies before or after is not
// written back; and nothing is left beside the archive.
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "platform/base/codepage.h"
#include "suite_services/zip_manager.h"
#include "tests/fuzz/engine/fuzz_engine.h"
#include "tests/fuzz/engine/silent_loss.h"
#include "tests/support/test_files.h"

namespace {

namespace fs = std::filesystem;

constexpr int kMaxEntries = 32;
constexpr char kAddedName[] = "Neu\\Datei.txt";
constexpr char kAddedBytes[] = "Inhalt\n";

std::string g_folder;  // holds the archive and nothing else between inputs
std::string g_archive;
std::string g_added;
std::string g_extracted;
unsigned long g_count = 0;

// Every file below folder with its bytes, by path relative to it.
std::map<std::string, std::string> FilesBelow(const std::string& folder) {
  std::map<std::string, std::string> files;
  std::error_code error;
  for (const auto& entry : fs::recursive_directory_iterator(folder, error))
    if (entry.is_regular_file())
      files[fs::relative(entry.path(), folder).string()] = ReadBytes(entry.path().string());
  return files;
}

void Reset(const std::string& folder) {
  std::error_code ignored;
  fs::remove_all(folder, ignored);
  fs::create_directories(folder, ignored);
}

struct Entry {
  std::string name;
  std::map<std::string, std::string> files;  // what extracting it wrote; empty when it failed
};

// The first entries of the open archive, each extracted into a folder of its own.
std::vector<Entry> ReadEntries(CZipManager& manager, int handle) {
  std::vector<Entry> entries;
  const int count = manager.GetNumOfFiles(handle);
  for (int i = 0; i < count && i < kMaxEntries; ++i) {
    const std::string folder = g_extracted + "/" + std::to_string(i);
    Reset(folder);
    manager.ExtractFile(handle, PathFromLinux(folder), i);
    entries.push_back({manager.GetFileName(handle, i).str(), FilesBelow(folder)});
  }
  Reset(g_extracted);
  return entries;
}

// Whether bytes begin with a record of the archive and end with its end record and comment.
bool StartsAndEndsAsArchive(const std::string& bytes) {
  bool starts = false;
  for (const char* record : {"PK\x03\x04", "PK\x01\x02", "PK\x06\x06", "PK\x05\x06"})
    starts = starts || bytes.compare(0, 4, record, 4) == 0;
  constexpr size_t kEnd = 22;
  for (size_t at = bytes.size() >= kEnd ? bytes.size() - kEnd + 1 : 0; at-- > 0;) {
    if (bytes.size() - at > kEnd + 65535) break;
    const size_t comment = static_cast<unsigned char>(bytes[at + 20]) |
                           static_cast<size_t>(static_cast<unsigned char>(bytes[at + 21])) << 8;
    if (bytes.compare(at, 4, "PK\x05\x06", 4) == 0 && at + kEnd + comment == bytes.size())
      return starts;
  }
  return false;
}

void CheckNothingBesideTheArchive() {
  for (const auto& entry : fs::directory_iterator(g_folder))
    if (entry.path().string() != g_archive) fuzz::Breach("a file was left beside the archive");
}

// The archive as written: what it held before, each entry as it extracted then, and the file.
void CheckWritten(const std::vector<Entry>& before, int countBefore) {
  CZipManager manager;
  const int handle = manager.Open(PathFromLinux(g_archive));
  if (handle == 0) fuzz::Breach("a written archive does not open again");
  if (manager.GetNumOfFiles(handle) != countBefore + 1)
    fuzz::Breach("a written archive lost entries");
  const std::vector<Entry> after = ReadEntries(manager, handle);
  for (size_t i = 0; i < before.size(); ++i) {
    if (after[i].name != before[i].name) fuzz::Breach("a written archive renamed an entry");
    if (!before[i].files.empty() && after[i].files != before[i].files)
      fuzz::Breach("an entry of a written archive extracts differently");
  }
  const int added = countBefore;
  if (added < kMaxEntries) {
    if (after[added].name != kAddedName) fuzz::Breach("the added entry has another name");
    const std::map<std::string, std::string> expected = {{"Neu/Datei.txt", kAddedBytes}};
    if (after[added].files != expected) fuzz::Breach("the added entry extracts differently");
  }
  if (manager.Close(handle) != 1) fuzz::Breach("closing an unchanged archive failed");
}

void Run(std::string_view input) {
  const std::string bytes(input);
  Reset(g_folder);
  WriteBytes(g_archive, bytes);
  std::vector<Entry> entries;
  int count = 0;
  bool written = false;
  {
    CZipManager manager;
    const int handle = manager.Open(PathFromLinux(g_archive));
    if (handle != 0) {
      count = manager.GetNumOfFiles(handle);
      entries = ReadEntries(manager, handle);
      const bool adding = ++g_count % 16 == 0 &&
                          manager.AddFile(handle, PathFromLinux(g_added), kAddedName) != FALSE;
      const int closed = manager.Close(handle);
      if (!adding && closed != 1) fuzz::Breach("closing an unchanged archive failed");
      written = adding && closed == 1;
    }
  }
  CheckNothingBesideTheArchive();
  if (!written) {
    fuzz::ExpectUnchanged(g_archive, bytes, "an archive not written changed");
    return;
  }
  if (!StartsAndEndsAsArchive(bytes)) fuzz::Breach("bytes before or after the archive were lost");
  CheckWritten(entries, count);
  CheckNothingBesideTheArchive();
}

}  // namespace

int main(int argc, char** argv) {
  fuzz::Target target;
  target.name = "zip";
  target.run = Run;
  target.setUp = [] {
    g_folder = fuzz::ScratchPath("archive");
    g_archive = g_folder + "/input.zip";
    g_added = fuzz::ScratchPath("added.txt");
    g_extracted = fuzz::ScratchPath("extracted");
    WriteBytes(g_added, kAddedBytes);
    Reset(g_extracted);
  };
  target.tokens = {"PK\x03\x04", "PK\x01\x02", "PK\x05\x06", "PK\x06\x06", "PK\x06\x07",
                   "../",        "..\\",       "/etc/x",     "C:\\x",      "\xFF\xFF\xFF\xFF"};
  return fuzz::Main(argc, argv, target, FUZZ_CORPUS);
}
