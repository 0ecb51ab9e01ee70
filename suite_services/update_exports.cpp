// CHECKUPDATE, ONLINECLIENTUPDATE, ONLINESERVERUPDATE, ONLINEUPDATE.
#include "common/ProgramLauncher.h"
#include "outside/parlance/parlance.h"
#include "platform/base/messagebox.h"
#include "platform/shell/processes.h"
#include "suite_services/Kamsel.h"
#include "suite_services/updater.h"
#include "suite_services/version_check.h"

namespace {

// The path is quoted: the root folder may hold blanks, and the whole text is the command line.
void StartOrReport(BOOL placed, const CString& target) {
  if (placed)
    StartProgram("\"" + target + "\"", SW_SHOWNORMAL);
  else
    AfxMessageBox(kUpdaterDownloadError, MB_OK | MB_ICONERROR);
}

// The outcome reaches the user only through StartOrReport's message box, or not at all when an
// exception such as one from InstallationPath is swallowed; the host gets 1 in every case.
int RunUpdater(LPCTSTR serverPath, LPCTSTR targetRelative) {
  try {
    const CString target = InstallationPath(targetRelative);
    StartOrReport(DownloadCheckedUpdater(serverPath, target), target);
  } catch (...) {
  }
  return 1;
}

}  // namespace

// The order matters: WriteUpdateFlags compares the installed and server versions that the two
// reads before it fill in, and a row left at 0.0 by either read is skipped or marked not installed
// there. Exceptions are swallowed, and 1 comes back in every case.
int CHECKUPDATE() {
  try {
    CVersionCheck check;
    check.ReadInstalledVersions();
    check.ReadServerVersions();
    check.WriteUpdateFlags();
  } catch (...) {
  }
  return 1;
}

int ONLINECLIENTUPDATE() {
  return RunUpdater("/ftp2023/onlineupdate/OnlineClientUpdate.exe",
                    "prog\\OnlineClientUpdate2023.exe");
}

int ONLINESERVERUPDATE() {
  return RunUpdater("/ftp2023/onlineupdate/OnlineServerUpdate.exe",
                    "prog\\OnlineServerUpdate2023.exe");
}

int ONLINEUPDATE() {
  try {
    const CString target =
        InstallationPath(PRL_Translate("VEX Eingabe", "kamsel", "system", "prog\\OnlineUpdate2023.exe"));
    const CString serverPath = PRL_Translate("VEX Eingabe", "kamsel", "system",
                                             "/ftp2023/onlineupdate/OnlineUpdate.exe");
    const BOOL placed = DownloadCheckedUpdater(serverPath, target);
    AfxMessageBox("ONLINEUPDATE: nach Downlad");
    StartOrReport(placed, target);
  } catch (...) {
  }
  return 1;
}
