// The suite's drawing writer: one drawing per handle, built up call by call and written as DXF
// text (release 12) when it is closed.
#pragma once

#include "platform/base/export.h"
#include "platform/base/types.h"

extern "C" {

// Starts a drawing for path (inside form). The file is created by DWG_CloseFile; 0 when it
// cannot be created there. flags is accepted and ignored.
VEX_EXPORT int DWG_OpenFile(LPCTSTR path, int flags);
// The layer of the entities that follow; before the first call they lie on "0". Every layer
// set is listed in the file's layer table; an empty or NULL name changes nothing.
VEX_EXPORT int DWG_SetLayer(int drawing, LPCTSTR layer);
// The colour number of the entities that follow; before the first call they carry none.
VEX_EXPORT int DWG_SetColor(int drawing, int color);
VEX_EXPORT int DWG_AddLine2D(int drawing, double x1, double y1, double x2, double y2);
// angle in radians, counterclockwise; height as a magnitude (its sign is dropped). Texts keep
// their Windows-1252 bytes; NULL counts as "".
VEX_EXPORT int DWG_AddText2D(int drawing, double x, double y, double height, double angle,
                             LPCTSTR text);
// n points; closed non-zero joins the last point back to the first. At least two points.
VEX_EXPORT int DWG_AddPolyline3D(int drawing, int n, const double* x, const double* y,
                                 const double* z, int closed);
// A face of 3 or 4 corners; a triangle repeats its third corner, other counts write nothing.
VEX_EXPORT int DWG_Add3DFace(int drawing, int n, const double* x, const double* y,
                             const double* z);
// Writes the file (through a temporary name) and frees the handle; FALSE when it could not be
// written, and then no file is left.
VEX_EXPORT int DWG_CloseFile(int drawing);
}
