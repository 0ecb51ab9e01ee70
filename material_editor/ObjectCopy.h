// The copy of a material object under a new name, as the main dialog's "Kopie erstellen" runs it
// once it knows the selected path and the names its object list shows.
#pragma once

#include "material_editor/FenuHandler.h"
#include "platform/ui/wnd.h"

// Asks for the new name with CCopyDlg until it is none of listedNames (or the user cancels),
// then adds the copy: into the user database with every property, inherited ones included, or
// in maker mode, when asked, into the standard database as a clone of the object element.
// TRUE when an object was added; *newName (may be NULL) then holds its name. Nothing is saved.
BOOL RunObjectCopy(CWnd* owner, LPCTSTR kat, LPCTSTR ukat, LPCTSTR norm, LPCTSTR sourceName,
                   const CStringArray& listedNames, BOOL makerMode, CString* newName);
// The same on the given handler instead of the process's.
BOOL RunObjectCopy(CFenuHandler& handler, CWnd* owner, LPCTSTR kat, LPCTSTR ukat, LPCTSTR norm,
                   LPCTSTR sourceName, const CStringArray& listedNames, BOOL makerMode,
                   CString* newName);
