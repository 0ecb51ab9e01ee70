// Shows an enhanced metafile kept as a resource in a static control.
#pragma once

#include "platform/ui/afxwin.h"

// Finds resource id of type "PNG" (the bytes are a metafile all the same) in the loaded module
// of that name, makes a metafile of it and sets it as the control's image (SS_ENHMETAFILE). A
// failure leaves the control as it was and shows which step failed in a message box. The
// metafile, and the one the control held before, stay alive for the control.
void PaintMetaFile(CStatic* control, UINT id, LPCTSTR module);
