// Material database files: the input is the standard database, the user database the shipped
// one. The editor's handler opens both and goes through every category, subcategory, norm and
// object (whose formulas are recalculated on the way), then writes the protocol of the whole
// tree. The standard database is only read, so it must be left byte for byte; the user database
// the handler may have written must open again.
#include "material_editor/FenuHandler.h"
#include "outside/vxfenu/vxfenu.h"
#include "platform/base/codepage.h"
#include "outside/rudav/rudav.h"
#include "tests/fuzz/engine/fuzz_engine.h"
#include "tests/fuzz/engine/silent_loss.h"
#include "tests/support/test_files.h"

namespace {

std::string g_standard;
std::string g_user;
std::string g_protocol;

void Run(std::string_view input) {
  WriteBytes(g_standard, std::string(input));
  // A copy of the shipped user database for each input: the handler may write its formula
  // results back.
  WriteBytes(g_user, ReadBytes(FUZZ_USER_DATABASE));
  // The root folder does not exist, so the start-up log is not written.
  CFenuHandler handler(PathFromLinux(fuzz::ScratchPath("no-root")));
  int visited = 0;
  CStringArray categories;
  handler.ListCategories(categories);
  for (int k = 0; k < categories.GetSize(); ++k) {
    CStringArray subcategories;
    handler.ListSubcategories(categories[k], subcategories);
    for (int u = 0; u < subcategories.GetSize(); ++u) {
      CStringArray norms;
      handler.ListNorms(categories[k], subcategories[u], norms);
      for (int n = 0; n < norms.GetSize(); ++n) {
        CStringArray objects;
        handler.ListObjectsByPriority(categories[k], subcategories[u], norms[n], objects);
        handler.GetDefaultObjectIndex(categories[k], subcategories[u], norms[n]);
        for (int o = 0; o < objects.GetSize() && visited < 64; ++o, ++visited) {
          CFenuObj object =
              handler.FindObject(categories[k], subcategories[u], norms[n], objects[o]);
          CStringArray names, values;
          object.GetNamesAndValues(names, values);
          handler.HasZeroValue(categories[k], subcategories[u], norms[n], objects[o]);
        }
      }
    }
  }
  handler.WriteProtocol(PathFromLinux(g_protocol));
  fuzz::ExpectUnchanged(g_standard, input, "reading changed the standard database");
  if (ReadBytes(g_user) != ReadBytes(FUZZ_USER_DATABASE)) {
    const int user = RUDAV_OpenDoc(PathFromLinux(g_user));
    if (user == 0) fuzz::Breach("the user database the handler wrote does not open");
    RUDAV_CloseDoc(user);
  }
}

}  // namespace

int main(int argc, char** argv) {
  fuzz::Target target;
  target.name = "material";
  target.run = Run;
  target.setUp = [] {
    g_standard = fuzz::ScratchPath("material.xml");
    g_user = fuzz::ScratchPath("userMaterial.xml");
    g_protocol = fuzz::ScratchPath("protocol.txt");
    VXFENU_SetPathsForTest(PathFromLinux(g_standard), PathFromLinux(g_user));
  };
  target.maxLength = 256 * 1024;
  target.tokens = {"<Kategorie Name=\"K\">",
                   "</Kategorie>",
                   "<Unterkategorie Name=\"U\">",
                   "<Norm Name=\"N\">",
                   "<Objekt Name=\"O\" Prioritaet=\"1\">",
                   "<Eigenschaft Kurzname=\"a\" Wert01=\"1\" Formel=\"a+1\"/>",
                   "Formel=\"",
                   "Prioritaet=\"",
                   "Wert01=\"",
                   "Kurzname=\"",
                   "</Objekt>",
                   "</Norm>",
                   "</Unterkategorie>"};
  return fuzz::Main(argc, argv, target, FUZZ_CORPUS);
}
