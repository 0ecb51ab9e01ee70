// The update server's version list, served by a loopback server: the update check reads the
// server versions of every product, and the updater download looks up its entry (whose file the
// server then does not have).
#include <memory>

#include "common/Registry.h"
#include "platform/base/codepage.h"
#include "suite_services/updater.h"
#include "suite_services/version_check.h"
#include "tests/fuzz/engine/fuzz_engine.h"
#include "tests/support/loopback_server.h"

namespace {

std::unique_ptr<LoopbackServer> g_server;
std::string g_target;

void Run(std::string_view input) {
  g_server->serve("/ftp2023/onlineupdate/versions.dat", std::string(input));
  CVersionCheck check;
  check.ReadServerVersions();
  DownloadCheckedUpdater("/ftp2023/onlineupdate/OnlineClientUpdate.exe", PathFromLinux(g_target));
}

}  // namespace

int main(int argc, char** argv) {
  fuzz::Target target;
  target.name = "version_list";
  target.run = Run;
  target.setUp = [] {
    g_server = std::make_unique<LoopbackServer>();
    g_target = fuzz::ScratchPath("OnlineClientUpdate.exe");
    CRegistry registry;
    registry.Connect(HKEY_CURRENT_USER);
    registry.Create("Software\\VEX\\Kamsel");
    registry.SetStringValue("UpdateServer", g_server->base().c_str());
  };
  target.tokens = {"<group progname=\"pylon\">",
                   "</group>",
                   "<module name=\"M\" version=\"2023.01\"/>",
                   "<updater file=\"OnlineClientUpdate.exe\" size=\"1\" sha256=\"",
                   "progname=\"",
                   "version=\"",
                   "size=\"",
                   "sha256=\"",
                   "\"/>"};
  const int result = fuzz::Main(argc, argv, target, FUZZ_CORPUS);
  g_server.reset();
  return result;
}
