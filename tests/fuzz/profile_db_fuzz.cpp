// Profile databases (.lmd) as the pick and store dialog reads them: every folder, every profile
// listed with its dimensions and area, each profile read and calculated; then one stored under a
// new folder and, on every sixteenth input, the database saved and opened again, which must give
// the same tree. A refused or unsaved file must be left byte for byte.
#include <cstring>

#include "outside/rudav/rudav.h"
#include "outside/zornal/database.h"
#include "outside/zornal/zornal.h"
#include "platform/base/codepage.h"
#include "tests/fuzz/engine/fuzz_engine.h"
#include "tests/fuzz/engine/silent_loss.h"
#include "tests/support/test_files.h"

namespace {

std::string g_input;
unsigned long g_count = 0;

void Run(std::string_view input) {
  WriteBytes(g_input, std::string(input));
  const int db = ZRN_DB_Open(PathFromLinux(g_input), 0);
  if (db == 0) {
    fuzz::ExpectUnchanged(g_input, input, "a refused database was changed");
    return;
  }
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
  if (++g_count % 16 != 0) {
    ZRN_DB_Close(db);
    fuzz::ExpectUnchanged(g_input, input, "a database closed without saving was changed");
    return;
  }
  BYTE before[16], after[16];
  RUDAV_GetFingerPrint(RUDAV_GetRootElement(doc), before);
  const bool saved = ZRN_DB_Save(db, 0) != 0;
  ZRN_DB_Close(db);
  if (!saved) {
    fuzz::ExpectUnchanged(g_input, input, "a failed save changed the database");
    fuzz::Breach("a database that opened could not be saved");
  }
  const int again = ZRN_DB_Open(PathFromLinux(g_input), 0);
  if (again == 0) fuzz::Breach("a saved database did not open again");
  RUDAV_GetFingerPrint(RUDAV_GetRootElement(zornal::DatabaseDocument(again)), after);
  ZRN_DB_Close(again);
  if (memcmp(before, after, sizeof before) != 0)
    fuzz::Breach("a saved database opened again with other content");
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
