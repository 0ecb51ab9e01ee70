// Profile databases (.lmd) as the pick and store dialog reads them: every folder, every profile
// listed with its dimensions and area, each profile read and calculated; then one stored under a
// new folder and, on every sixteenth input, the database saved.
#include "outside/zornal/database.h"
#include "outside/zornal/zornal.h"
#include "platform/base/codepage.h"
#include "tests/fuzz/engine/fuzz_engine.h"
#include "tests/support/test_files.h"

namespace {

std::string g_input;
unsigned long g_count = 0;

void Run(std::string_view input) {
  WriteBytes(g_input, std::string(input));
  const int db = ZRN_DB_Open(PathFromLinux(g_input), 0);
  if (db == 0) return;
  const int doc = zornal::DatabaseDocument(db);
  zornal::Profile last;
  int read = 0;
  for (const zornal::FolderEntry& folder : zornal::ListFolders(doc)) {
    for (const zornal::ProfileEntry& entry : zornal::ListProfiles(folder.element)) {
      if (read++ >= 64) break;
      zornal::Profile profile;
      if (!zornal::ReadProfile(entry.element, profile)) continue;
      profile.Current();
      last = profile;
    }
  }
  const int folder = zornal::FindFolder(doc, "\\Eigene Profile\\Neu", true);
  if (folder != 0) zornal::StoreProfile(folder, "Gespeichert", last);
  if (++g_count % 16 == 0) ZRN_DB_Save(db, 0);
  ZRN_DB_Close(db);
}

}  // namespace

int main(int argc, char** argv) {
  fuzz::Target target;
  target.name = "profile_db";
  target.run = Run;
  target.setUp = [] { g_input = fuzz::ScratchPath("input.lmd"); };
  target.tokens = {"<folder name=\"F\">",
                   "</folder>",
                   "<profile name=\"P\" kind=\"1\" h=\"30\"/>",
                   "kind=\"",
                   "kind=\"0\"",
                   "<line ",
                   "/>",
                   "h=\"",
                   "t=\"",
                   "r=\"-1\"",
                   "D=\"",
                   "\\",
                   "1e308",
                   "nan"};
  return fuzz::Main(argc, argv, target, FUZZ_CORPUS);
}
