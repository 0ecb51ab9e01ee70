// XML files through the document library: open, walk the elements and attributes the way the
// suite's readers do, save the document in place and open it again; on every sixteenth input
// also copy what opened into a new document, save it and open it again. Each time the tree must
// come back as it was, a refused file must be left byte for byte, and a save that fails must
// leave the file on disk as it was.
#include <cstring>

#include "outside/rudav/rudav.h"
#include "platform/base/codepage.h"
#include "tests/fuzz/engine/fuzz_engine.h"
#include "tests/fuzz/engine/silent_loss.h"
#include "tests/support/test_files.h"

namespace {

std::string g_input;
std::string g_saved;
unsigned long g_count = 0;

// Reads as the suite's readers do; the names are the ones its files use. Elements are reached
// by tag only, as the library offers no other way down.
void Walk(int element, int depth) {
  static const char* const kTags[] = {
      "a",       "Kategorie", "Unterkategorie", "Norm",    "Objekt",  "Eigenschaft", "folder",
      "profile", "group",     "module",         "updater", "chapter", "var",         "plate",
      "dim",     "ns:a"};
  static const char* const kAttributes[] = {"name", "Name", "Wert01", "version", "kind", "x1"};
  for (const char* attribute : kAttributes) {
    RUDAV_GetString(element, attribute);
    RUDAV_GetInt(element, attribute);
    RUDAV_GetDouble(element, attribute);
  }
  RUDAV_FindFirstChildWithAttr(element, "name", "");
  if (depth > 4096) return;
  for (const char* tag : kTags) {
    for (int child = RUDAV_FindFirstChild(element, tag); child != 0;
         child = RUDAV_FindNextChild(child, tag))
      Walk(child, depth + 1);
  }
}

// Saves the document and opens the file again: the root must come back with the same
// fingerprint. When the save fails, the file must hold what it held before.
void SaveAndReopen(int doc, const std::string& path, const char* what) {
  BYTE before[16], after[16];
  RUDAV_GetFingerPrint(RUDAV_GetRootElement(doc), before);
  const std::string old = ReadBytes(path);
  if (!RUDAV_SaveDoc(doc)) {
    fuzz::ExpectUnchanged(path, old, "a failed save changed the file");
    fuzz::Breach(what);
  }
  const int again = RUDAV_OpenDoc(PathFromLinux(path));
  if (again == 0) fuzz::Breach("a saved document did not open again");
  RUDAV_GetFingerPrint(RUDAV_GetRootElement(again), after);
  RUDAV_CloseDoc(again);
  if (memcmp(before, after, sizeof before) != 0)
    fuzz::Breach("a saved document opened again with other content");
}

void Run(std::string_view input) {
  WriteBytes(g_input, std::string(input));
  const int doc = RUDAV_OpenDoc(PathFromLinux(g_input));
  fuzz::ExpectUnchanged(g_input, input, "opening changed the file");
  if (doc == 0) return;
  const int root = RUDAV_GetRootElement(doc);
  Walk(root, 0);
  if (++g_count % 16 == 0) {
    const int copy = RUDAV_CreateDoc(PathFromLinux(g_saved));
    RUDAV_CloneElementTree(root, RUDAV_GetRootElement(copy));
    SaveAndReopen(copy, g_saved, "a copy of a document that opened could not be saved");
    RUDAV_CloseDoc(copy);
  }
  SaveAndReopen(doc, g_input, "a document that opened could not be saved");
  RUDAV_CloseDoc(doc);
}

}  // namespace

int main(int argc, char** argv) {
  fuzz::Target target;
  target.name = "xml";
  target.run = Run;
  target.setUp = [] {
    g_input = fuzz::ScratchPath("input.xml");
    g_saved = fuzz::ScratchPath("saved.xml");
  };
  target.tokens = {"<",
                   ">",
                   "</",
                   "/>",
                   "<a>",
                   "</a>",
                   "=\"",
                   "\"",
                   "&amp;",
                   "&lt;",
                   "&#x10FFFF;",
                   "&#0;",
                   "&#65;",
                   "&bad;",
                   "<![CDATA[",
                   "]]>",
                   "<!--",
                   "-->",
                   "<?xml version=\"1.0\" encoding=\"UTF-8\"?>",
                   "<!DOCTYPE a [<!ENTITY x \"y\">]>",
                   "encoding=\"windows-1252\"",
                   "\xC3\xA4",
                   "\xE4",
                   "\xFF\xFE"};
  return fuzz::Main(argc, argv, target, FUZZ_CORPUS);
}
