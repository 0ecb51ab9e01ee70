// The suite's material database library: opens the standard and the user material database as
// XML documents and hands out their root elements (rudav handles).
#pragma once

#include "platform/base/export.h"
#include "platform/base/types.h"

extern "C" {

// The root element of "<root>\material.xml", or 0 when it cannot be read.
VEX_EXPORT int VXFENU_OpenStandard();
// The root element of the user database, which always lies in the suite's common data folder:
// the HKCU value "software\VEX\INI\start" "ProgramDataDir", else "<common application data>\vex",
// created when missing. Its name is that of the file the HKCU value "software\VEX\BaseDesk"
// "usermatdoc" names, else "userMaterial.xml"; flag 1 opens the edition's file, "_Kestrel64"
// before the extension. A missing file opens as a new empty document that the first save writes;
// a file that cannot be read, or a machine without a common data folder, gives 0.
VEX_EXPORT int VXFENU_OpenUser(int flag);
// Closes the database that holds the root element; 0 is ignored.
VEX_EXPORT void VXFENU_Close(int root);

// For tests: the two files in inside form instead of the looked-up ones (the user path before the
// edition's suffix is added). NULL puts back the lookup.
VEX_EXPORT void VXFENU_SetPathsForTest(LPCTSTR standardPath, LPCTSTR userPath);

}  // extern "C"
