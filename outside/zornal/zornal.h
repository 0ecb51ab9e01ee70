/* Zornal: cross-section profiles built from wall lines, their section values and outline.
 * ZRN_PRO_Create, ZRN_PRO_Init, ZRN_PRO_GetType, ZRN_PRO_GetnWLine, ZRN_PRO_GetWLine,
 * ZRN_PRO_AddWLine, ZRN_PRO_DeleteWLine, ZRN_PRO_GetWLineParam, ZRN_PRO_SetWLineParam,
 * ZRN_PRO_SetWLineGroup, ZRN_PRO_Calculate, ZRN_PRO_GetResultGqs, ZRN_PRO_GetResultSqs,
 * ZRN_PRO_GetnTqe, ZRN_PRO_GetResultTqe, ZRN_PRO_Move, ZRN_PRO_GetDrawingPoints; the profile
 * databases ZRN_DB_Open, ZRN_DB_ProjectDialog, ZRN_DB_Save, ZRN_DB_Close.
 *
 * Profiles are int handles into a process-wide table, counted from 1; they live until the process
 * ends. Operations return 1 on success and 0 on failure (unknown handle, index outside the lines,
 * reversed range, a kind that has no wall lines); a failed read zeroes its out-record. Any change
 * makes the results stale, and reading a stale result calculates first. Lengths are in cm. */
#pragma once

#include "platform/base/export.h"

#ifdef __cplusplus
extern "C" {
#endif

/* Profile kinds: the second argument of ZRN_PRO_Init. */
#define ZRN_KIND_WLINES 0      /* built from wall lines */
#define ZRN_KIND_ROLLED_I 1    /* h, b, s, t, r */
#define ZRN_KIND_ROLLED_U 2    /* h, b, s, t, r, r2 */
#define ZRN_KIND_ROLLED_L 3    /* h, b, t, r, r2 */
#define ZRN_KIND_ROLLED_T 4    /* h, b, s, t, r */
#define ZRN_KIND_RECT_HOLLOW 5 /* h, b, t, r */
#define ZRN_KIND_CIRC_HOLLOW 6 /* D, t */

/* Result status of ZRN_GQS and ZRN_SQS. */
#define ZRN_STATUS_VALID 0
#define ZRN_STATUS_NO_AREA 1   /* no area; ZRN_SQS: no shape values */
#define ZRN_STATUS_NO_CENTRE 2 /* area values valid, shear centre set to the centroid */
#define ZRN_STATUS_NOT_FINITE 3 /* a value overflowed the double range: no values, no outline */
/* A corner radius needs more of a side than lies between its corner and the next: no values, no
 * outline. */
#define ZRN_STATUS_FILLET_TOO_LARGE 4

/* Drawing point kinds. */
#define ZRN_POINT_PLAIN 0
/* An arc centre, the arc running counter-clockwise or clockwise from the previous to the next
 * point. */
#define ZRN_POINT_ARC_CCW 2
#define ZRN_POINT_ARC_CW (-2)

/* One wall line (88 bytes). Side 1 lies left of (x1,y1) -> (x2,y2), side 2 right of it; rAB is
 * the radius of side A's corner at end B. An excenter line has thicknesses and radii 0. */
typedef struct WLine {
  unsigned char excenter; /* 1 excenter line, 0 plate */
  unsigned char reserved[7];
  double x1, y1, x2, y2;
  double d1, d2;
  double r11, r21, r12, r22;
} WLine;

/* Area values (112 bytes); fields named reserved are always 0. */
typedef struct ZRN_GQS {
  int status;
  int kind;
  double A;
  double reserved16;
  double xS, yS; /* centroid */
  double Ix;     /* integral of (y-yS)^2 dA */
  double Iy;     /* integral of (x-xS)^2 dA */
  double Ixy;    /* integral of (x-xS)(y-yS) dA */
  double I1, I2; /* principal moments, I1 >= I2 */
  double alpha;  /* radians, the axis of I1: 1/2 atan2(-2 Ixy, Ix - Iy) */
  double reserved88;
  double xM, yM; /* shear centre */
} ZRN_GQS;

/* Shape values of a rolled or hollow section (152 bytes). */
typedef struct ZRN_SQS {
  int status;
  int kind;
  double webHeight;
  double webThickness;
  double reserved24[8];
  double flange1Width;
  double reserved96[2];
  double flange1Thickness;
  double flange2Width;
  double reserved128[2];
  double flange2Thickness;
} ZRN_SQS;

/* One part of a profile (192 bytes): a wall line of kind 0, the whole shape otherwise. Radii in
 * WLine record order (r11, r21, r12, r22). */
typedef struct ZRN_TQE {
  double x1, y1, x2, y2;
  double d1, d2;
  double A;
  double reserved56[13];
  double r11, r21, r12, r22;
} ZRN_TQE;

/* One outline point (24 bytes). */
typedef struct ZRN_DRAWPOINT {
  double x, y;
  int kind; /* 0 plain; 2 or -2 arc centre between the previous and next point */
  int reserved;
} ZRN_DRAWPOINT;

VEX_EXPORT int ZRN_PRO_Create(void);
VEX_EXPORT int ZRN_PRO_Init(int profile, int kind);
VEX_EXPORT int ZRN_PRO_GetType(int profile);
VEX_EXPORT int ZRN_PRO_GetnWLine(int profile);
VEX_EXPORT int ZRN_PRO_GetWLine(int profile, int index, WLine* line);
VEX_EXPORT int ZRN_PRO_AddWLine(int profile, WLine line);
VEX_EXPORT int ZRN_PRO_DeleteWLine(int profile, int index);
VEX_EXPORT int ZRN_PRO_GetWLineParam(int profile, int index, int* param);
VEX_EXPORT int ZRN_PRO_SetWLineParam(int profile, int first, int last, int param);
VEX_EXPORT int ZRN_PRO_SetWLineGroup(int profile, int first, int last, const char* group);
VEX_EXPORT int ZRN_PRO_Calculate(int profile);
VEX_EXPORT int ZRN_PRO_GetResultGqs(int profile, ZRN_GQS* gqs);
VEX_EXPORT int ZRN_PRO_GetResultSqs(int profile, ZRN_SQS* sqs);
VEX_EXPORT int ZRN_PRO_GetnTqe(int profile, int reserved);
VEX_EXPORT int ZRN_PRO_GetResultTqe(int profile, int reserved, int index, ZRN_TQE* tqe);
VEX_EXPORT int ZRN_PRO_Move(int profile, double dx, double dy);
/* points NULL: *count is set to the number of points. Otherwise *count is the buffer's capacity
 * on entry; at most that many are written and *count is set to the number written. */
VEX_EXPORT int ZRN_PRO_GetDrawingPoints(int profile, ZRN_DRAWPOINT* points, int* count);

/* Profile databases (.lmd files, see LMD.md) are int handles counted from 1; every call on 0 or a
 * closed handle fails with 0. A missing file opens as an empty database that the first save
 * creates; an ill-formed one gives 0. */
VEX_EXPORT int ZRN_DB_Open(const char* path, int reserved);
/* Modes of ZRN_DB_ProjectDialog. */
#define ZRN_DB_PICK 2  /* pick a profile of the database into the profile */
#define ZRN_DB_STORE 3 /* store the profile under a name in a folder */
/* The modal pick or store dialog, owned by the active window; 1 on OK, else 0. folder is a folder
 * path ("\" the root, "\Eigene Profile" below it), where the dialog starts. Mode 2 writes the
 * chosen folder back when it fits in 63 bytes and a zero; mode 3 never writes it, so a literal
 * may be passed. Storing under a folder longer than 63 bytes is refused. */
VEX_EXPORT int ZRN_DB_ProjectDialog(int db, int profile, char* folder, int reserved, int mode);
/* Replaces the file atomically. */
VEX_EXPORT int ZRN_DB_Save(int db, int reserved);
VEX_EXPORT int ZRN_DB_Close(int db);

#ifdef __cplusplus
}
#endif
