// The exports of the suite services library, as the host program calls them by name.
#pragma once

#include "platform/base/export.h"
#include "platform/base/types.h"
#include "suite_services/zip_exports.h"

extern "C" {

// The about box of the host program: its name, version and description, the maker's contact
// data, and the way to the version descriptions, the support wizard and the installation data.
VEX_EXPORT void SHOW_INFO(const char* name, const char* description, double version);
// Opens the file with the desktop's program; the result is ShellExecute's.
VEX_EXPORT HINSTANCE SHELL_EXECUTE(const char* file);
// No splash window is ever made; both are kept for the host's calls.
VEX_EXPORT void CREATE_SPLASH(int first, int second, int third, int fourth);
VEX_EXPORT void DESTROY_SPLASH();

// Compares installed and server versions and records the result below HKEY_CURRENT_USER
// "software\VEX\OnlineUpdate"; always 1.
VEX_EXPORT int CHECKUPDATE();
// Each fetches its updater into "<root>\prog" and starts it when it arrived whole and is the
// file the server's list announces; else it starts nothing and shows an error. Always 1, and
// nothing waits for the updater.
VEX_EXPORT int ONLINECLIENTUPDATE();
VEX_EXPORT int ONLINESERVERUPDATE();
VEX_EXPORT int ONLINEUPDATE();

// The customer number, DWORD "WAWI" of HKEY_CURRENT_USER "software\VEX\BaseDesk": 0 when it
// cannot be read; written only when the key exists.
VEX_EXPORT int GWAWI();
VEX_EXPORT void SWAWI(int value);

// Moving user data into the common data folder, below HKEY_CURRENT_USER "software\VEX".
// "ProgramDataDir" := the common application data folder + "\VEX"; FALSE, writing nothing, when
// that folder is unknown or "INI\start" does not open.
VEX_EXPORT BOOL SetProgramDataDir2Registry();
// Each copies one user file, and its VirtualStore twin, into "ProgramDataDir" (created when
// missing), once: the flag value is set before copying and a set flag gives FALSE at once. FALSE
// too for an empty path, a path not on the installation's root, or when nothing was copied.
VEX_EXPORT BOOL CopyStandardVorlage2ProgramData();
VEX_EXPORT BOOL CopyUserMaterial2ProgramData();
VEX_EXPORT BOOL CopyUserProfil2ProgramData();
// The project templates are never moved: 0.
VEX_EXPORT int CopyUserProjektVorlage2ProgramData();
// Copies the user templates "*.csx" into the folder
// "<ProgramDataDir>\Vorlagen\Anwendervorlagen\Projektvorlage", points the template settings
// whose file moved there, and sets "VorlagenDir"; FALSE once "VorlagenDir" is set or while
// "VEXInstallDir" is empty.
VEX_EXPORT BOOL CopyVorbelegungFiles2ProgramData();

// The support request wizard: files queued one by one are offered in its file list, and the
// queue is emptied when the wizard starts. A zip name without a backslash lies in the current
// folder; the current folder is the same afterwards.
VEX_EXPORT void WIZARD_ADDFILE(const char* path);
VEX_EXPORT void WIZARD_ZIPMAIL(const char* zipName, const char* title);
}
