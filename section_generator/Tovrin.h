// Tovrin: the section generator's exports. A host loads the library, asks for the section types
// its program offers, and creates, changes and reads back parametrised sections held as
// cross-section profiles (int handles of the cross-section values library). The first call of
// any export but Tovrin_Exit reads the section types from "cf\tvr" below the root folder.
#pragma once

#include "platform/base/export.h"

class CWnd;

extern "C" {

// The number of registered section types.
VEX_EXPORT int Tovrin_Init(void);
// Deletes the section types; the next call reads the folder again. Names that Tovrin_GetValues
// returned are invalid afterwards.
VEX_EXPORT void Tovrin_Exit(void);

// The types whose program mask shares a bit with mask; size ids by the count.
VEX_EXPORT int Tovrin_GetNumOfSectionTypeIDs(int mask);
VEX_EXPORT void Tovrin_GetSectionTypeIDs(int mask, int* ids);

// The type identifier of a profile, -1 when it is not a section of a registered type.
VEX_EXPORT int Tovrin_GetType(int profile);
// names NULL: *count := number of parameters. Otherwise at most *count names and values of the
// type's current parameters. 0 with *type -1 for a profile of no registered type.
VEX_EXPORT int Tovrin_GetValues(int profile, int* type, int* count, const char** names,
                                double* values);

// A new profile of the type with its defaults and the n values given by name (case-sensitive);
// -1 for an unregistered type.
VEX_EXPORT int Tovrin_CreateSection(int typeId, int n, const char** names, const double* values);
// Rebuilds the profile as the type: from its own parameters when it is of that type already,
// else from the type's defaults, then the n values. 0 for an unregistered type or a profile
// that is not built from wall lines.
VEX_EXPORT int Tovrin_ChangeSection(int profile, int typeId, int n, const char** names,
                                    const double* values);

// The edit dialog.
VEX_EXPORT int Tovrin_CreateAndEditSection(int* profile, int typeId, int nTypes,
                                           const int* typeIds);
VEX_EXPORT int Tovrin_EditSection(int profile, int nTypes, const int* typeIds);

// Draws the section into a 2D graphics control.
VEX_EXPORT int Tovrin_DrawSection(int profile, CWnd* control, double scale);
// Does nothing.
VEX_EXPORT int Tovrin_PrintSection(int, int);

}  // extern "C"
