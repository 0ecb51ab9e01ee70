// Section type files (.tvr) as the generator reads them at start, then put to work as a host
// puts a type to work: defaults, geometry, dimensions, the profile built from the plates and
// calculated, and the way back from the profile to the parameters. The file is only read, so it
// must be left byte for byte.
#include "outside/rudav/rudav.h"
#include "outside/zornal/zornal.h"
#include "platform/base/codepage.h"
#include "section_generator/Tovrinerator.h"
#include "tests/fuzz/engine/fuzz_engine.h"
#include "tests/fuzz/engine/silent_loss.h"
#include "tests/support/test_files.h"

namespace {

std::string g_input;
int g_profile = 0;

void Run(std::string_view input) {
  WriteBytes(g_input, std::string(input));
  const int doc = RUDAV_OpenDoc(PathFromLinux(g_input));
  Tovrinerator::CTV record;
  if (doc != 0) record.ReadDefinition(RUDAV_GetRootElement(doc));
  RUDAV_CloseDoc(doc);
  fuzz::ExpectUnchanged(g_input, input, "reading changed the section type file");
  if (doc == 0) return;

  record.SetDefaults();
  record.ComputeGeometry();
  record.PrepareDimensions();
  ZRN_PRO_Init(g_profile, ZRN_KIND_WLINES);
  record.BuildProfile(g_profile);
  ZRN_PRO_Calculate(g_profile);
  if (record.BelongsToType(g_profile)) record.ReadFromProfile(g_profile);
  record.ComputeFromSection();
  Tovrinerator::CTV copy(record);
  copy.ComputeGeometry();
}

}  // namespace

int main(int argc, char** argv) {
  fuzz::Target target;
  target.name = "section_type";
  target.run = Run;
  target.setUp = [] {
    g_input = fuzz::ScratchPath("input.tvr");
    g_profile = ZRN_PRO_Create();
  };
  target.tokens = {"<chapter desc=\"K\" bIsChapter=\"1\">",
                   "</chapter>",
                   "<var name=\"h\" type=\"double\" default=\"30\" calcFromSection=\"P1_y2\"/>",
                   "<var name=\"e\" type=\"enum\" unit=\"a|b|c\" default=\"2\"/>",
                   "<plate iNr=\"1\" x1=\"0\" y1=\"0\" x2=\"h\" y2=\"0\" d1=\"1\" bExist=\"1\"/>",
                   "<excenter iNr=\"2\" x1=\"0\" y1=\"0\" x2=\"1\" y2=\"1\"/>",
                   "<dim v0=\"P1_x1\" v1=\"P1_x2\" orientation=\"1\"/>",
                   "iNr=\"",
                   "bDatabase=\"1\"",
                   "calcFromSection=\"",
                   "default=\"",
                   "P1_d1",
                   "/0",
                   "1e308",
                   "</section>",
                   "<section>"};
  return fuzz::Main(argc, argv, target, FUZZ_CORPUS);
}
