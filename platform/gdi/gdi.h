// The graphics device interface the components call: device contexts, pens, brushes, fonts,
// bitmaps, regions, drawing, text, blits, gradients, frame controls and enhanced metafiles, with
// the structures and constants of the Windows API. Text is Windows-1252 throughout.
#pragma once

#include "platform/base/geometry.h"
#include "platform/base/types.h"

// ---- Structures ---------------------------------------------------------------------------

struct LOGPEN {
  // The pen width is in lopnWidth.x.
  UINT lopnStyle;
  POINT lopnWidth;
  COLORREF lopnColor;
};

// lbHatch carries an HS_ pattern when lbStyle is BS_HATCHED; it is pointer-sized, as ULONG_PTR.
struct LOGBRUSH {
  UINT lbStyle;
  COLORREF lbColor;
  ULONG_PTR lbHatch;
};

// 32 bytes with the NUL, so at most 31 characters: CreateFont copies that many and
// CreateFontIndirect forces the last byte to NUL.
#define LF_FACESIZE 32
struct LOGFONT {
  // Negative is the em size in pixels, positive the cell height, 0 a 16-pixel cell when the font
  // engine resolves it.
  LONG lfHeight;
  LONG lfWidth;
  LONG lfEscapement;
  LONG lfOrientation;
  // 0 or below resolves as FW_NORMAL; others are clamped to 1 to 1000 for matching.
  LONG lfWeight;
  // Any non-zero value counts as italic.
  BYTE lfItalic;
  BYTE lfUnderline;
  BYTE lfStrikeOut;
  BYTE lfCharSet;
  BYTE lfOutPrecision;
  BYTE lfClipPrecision;
  BYTE lfQuality;
  BYTE lfPitchAndFamily;
  // Matched against a table of Windows names regardless of case; unknown names go to fontconfig as
  // written.
  CHAR lfFaceName[LF_FACESIZE];
};
// Text is single-byte throughout, so the A form is this same structure.
typedef LOGFONT LOGFONTA;
typedef LOGFONT* LPLOGFONT;
typedef INT* LPINT;

// Eleven four-byte LONGs and nine BYTEs make 53 bytes, padded to the asserted 56.
struct TEXTMETRIC {
  LONG tmHeight;
  LONG tmAscent;
  LONG tmDescent;
  LONG tmInternalLeading;
  LONG tmExternalLeading;
  LONG tmAveCharWidth;
  LONG tmMaxCharWidth;
  LONG tmWeight;
  LONG tmOverhang;
  LONG tmDigitizedAspectX;
  LONG tmDigitizedAspectY;
  BYTE tmFirstChar;
  BYTE tmLastChar;
  BYTE tmDefaultChar;
  BYTE tmBreakChar;
  BYTE tmItalic;
  BYTE tmUnderlined;
  BYTE tmStruckOut;
  BYTE tmPitchAndFamily;
  BYTE tmCharSet;
};
typedef TEXTMETRIC* LPTEXTMETRIC;

// bmWidthBytes is the byte length of one row; bmBits is pointer-sized, so this structure's size
// follows the build.
struct BITMAP {
  LONG bmType;
  LONG bmWidth;
  LONG bmHeight;
  LONG bmWidthBytes;
  WORD bmPlanes;
  WORD bmBitsPixel;
  LPVOID bmBits;
};

// Blue first, the in-memory byte order of a 32-bit DIB pixel; rgbReserved pads it to four bytes.
struct RGBQUAD {
  BYTE rgbBlue;
  BYTE rgbGreen;
  BYTE rgbRed;
  BYTE rgbReserved;
};

// A positive biHeight stores rows bottom-up, a negative one top-down; biSize holds this
// structure's 40 bytes.
struct BITMAPINFOHEADER {
  DWORD biSize;
  LONG biWidth;
  LONG biHeight;
  WORD biPlanes;
  WORD biBitCount;
  DWORD biCompression;
  DWORD biSizeImage;
  LONG biXPelsPerMeter;
  LONG biYPelsPerMeter;
  DWORD biClrUsed;
  DWORD biClrImportant;
};

struct BITMAPINFO {
  BITMAPINFOHEADER bmiHeader;
  // One entry declared; longer colour tables are laid out past it, so such a BITMAPINFO is read
  // from a larger buffer.
  RGBQUAD bmiColors[1];
};

// 16-bit channels with the colour in the high byte: full red is 0xFF00.
typedef USHORT COLOR16;
struct TRIVERTEX {
  LONG x;
  LONG y;
  COLOR16 Red;
  COLOR16 Green;
  COLOR16 Blue;
  COLOR16 Alpha;
};
struct GRADIENT_TRIANGLE {
  // Indices into the TRIVERTEX array given to GradientFill; each triangle shades between its three
  // vertices.
  ULONG Vertex1;
  ULONG Vertex2;
  ULONG Vertex3;
};
struct GRADIENT_RECT {
  // Two vertex indices, the rectangle's corners; the mode chooses horizontal or vertical shading.
  ULONG UpperLeft;
  ULONG LowerRight;
};

// The header record of an enhanced metafile, as stored in the file.
struct ENHMETAHEADER {
  // Record type and this record's byte size; nSize can exceed 88 when a description follows.
  DWORD iType;
  DWORD nSize;
  RECT rclBounds;  // inclusive, in reference-device pixels
  RECT rclFrame;   // inclusive, in 0.01 mm
  // The bytes " EMF" read as a little-endian DWORD; SetEnhMetaFileBits refuses data without it.
  DWORD dSignature;
  DWORD nVersion;
  // The whole metafile's byte size, its record count with header and EOF, and the size of its
  // object table.
  DWORD nBytes;
  DWORD nRecords;
  WORD nHandles;
  WORD sReserved;
  // Description length in characters and its offset from the start of this record.
  DWORD nDescription;
  DWORD offDescription;
  DWORD nPalEntries;
  // The reference device's size, in pixels and in millimetres.
  SIZE szlDevice;
  SIZE szlMillimeters;
};

// Byte-for-byte the Windows layouts, so these structures can be copied to and from files and
// buffers as they stand.
static_assert(sizeof(LOGFONT) == 60 && sizeof(TEXTMETRIC) == 56 && sizeof(BITMAPINFOHEADER) == 40);
static_assert(sizeof(ENHMETAHEADER) == 88 && sizeof(TRIVERTEX) == 16);

// ---- Constants ----------------------------------------------------------------------------

// Object types (GetObjectType)
#define OBJ_PEN 1
// Values of GetObjectType; the numbers keep Windows' gaps.
#define OBJ_BRUSH 2
#define OBJ_DC 3
#define OBJ_PAL 5
#define OBJ_FONT 6
#define OBJ_BITMAP 7
#define OBJ_REGION 8
#define OBJ_MEMDC 10
#define OBJ_ENHMETADC 12
#define OBJ_ENHMETAFILE 13

// Stock objects
#define WHITE_BRUSH 0
#define LTGRAY_BRUSH 1
#define GRAY_BRUSH 2
#define DKGRAY_BRUSH 3
#define BLACK_BRUSH 4
#define NULL_BRUSH 5
// Another name for the same null brush.
#define HOLLOW_BRUSH NULL_BRUSH
#define WHITE_PEN 6
#define BLACK_PEN 7
#define NULL_PEN 8
#define OEM_FIXED_FONT 10
#define ANSI_FIXED_FONT 11
#define ANSI_VAR_FONT 12
#define SYSTEM_FONT 13
#define DEVICE_DEFAULT_FONT 14
#define DEFAULT_PALETTE 15
#define SYSTEM_FIXED_FONT 16
#define DEFAULT_GUI_FONT 17
#define DC_BRUSH 18
#define DC_PEN 19

// Pens
#define PS_SOLID 0
#define PS_DASH 1
#define PS_DOT 2
#define PS_DASHDOT 3
#define PS_DASHDOTDOT 4
#define PS_NULL 5
#define PS_INSIDEFRAME 6
// Picks the style out of a style word that carries further bits.
#define PS_STYLE_MASK 0x0000000F

// Brushes
#define BS_SOLID 0
#define BS_NULL 1
#define BS_HOLLOW BS_NULL
// A hatched brush takes one of the HS_ patterns below in lbHatch.
#define BS_HATCHED 2
#define HS_HORIZONTAL 0
#define HS_VERTICAL 1
#define HS_FDIAGONAL 2
#define HS_BDIAGONAL 3
#define HS_CROSS 4
#define HS_DIAGCROSS 5

// Fonts
#define FW_DONTCARE 0
#define FW_THIN 100
#define FW_LIGHT 300
// FW_NORMAL is also what a weight of FW_DONTCARE resolves to.
#define FW_NORMAL 400
#define FW_MEDIUM 500
#define FW_SEMIBOLD 600
#define FW_BOLD 700
#define FW_HEAVY 900
#define ANSI_CHARSET 0
#define DEFAULT_CHARSET 1
#define SYMBOL_CHARSET 2
#define OUT_DEFAULT_PRECIS 0
#define OUT_TT_PRECIS 4
#define CLIP_DEFAULT_PRECIS 0
#define DEFAULT_QUALITY 0
#define PROOF_QUALITY 2
#define ANTIALIASED_QUALITY 4
// The pitch sits in the low bits of lfPitchAndFamily and the family in the high nibble, ORed
// together: FIXED_PITCH | FF_MODERN is 0x31.
#define DEFAULT_PITCH 0
#define FIXED_PITCH 1
#define VARIABLE_PITCH 2
#define FF_DONTCARE 0x00
#define FF_ROMAN 0x10
#define FF_SWISS 0x20
#define FF_MODERN 0x30
// For TEXTMETRIC's tmPitchAndFamily, where a set TMPF_FIXED_PITCH means variable pitch, the
// reverse of its name.
#define TMPF_FIXED_PITCH 0x01
#define TMPF_VECTOR 0x02
#define TMPF_TRUETYPE 0x04

// Background modes, text alignment
#define TRANSPARENT 1
#define OPAQUE 2
#define TA_NOUPDATECP 0
#define TA_UPDATECP 1
#define TA_LEFT 0
#define TA_RIGHT 2
// TA_CENTER includes TA_RIGHT's bit and TA_BASELINE includes TA_BOTTOM's, so alignment is tested
// as (align & TA_CENTER) == TA_RIGHT and the like, not bit by bit.
#define TA_CENTER 6
#define TA_TOP 0
#define TA_BOTTOM 8
#define TA_BASELINE 24
// The all-ones failure value of calls returning a DWORD or COLORREF.
#define GDI_ERROR 0xFFFFFFFFu
#define CLR_INVALID 0xFFFFFFFFu

// ExtTextOut options
#define ETO_OPAQUE 0x0002
// ETO_OPAQUE fills rect with the background colour, ETO_CLIPPED clips the text to it.
#define ETO_CLIPPED 0x0004

// DrawText
#define DT_TOP 0x00000000
// DT_TOP and DT_LEFT are 0: the defaults, which can't be tested as bits.
#define DT_LEFT 0x00000000
#define DT_CENTER 0x00000001
#define DT_RIGHT 0x00000002
#define DT_VCENTER 0x00000004
#define DT_BOTTOM 0x00000008
#define DT_WORDBREAK 0x00000010
#define DT_SINGLELINE 0x00000020
#define DT_EXPANDTABS 0x00000040
#define DT_NOCLIP 0x00000100
// DT_CALCRECT measures and sets the rect's size without drawing.
#define DT_CALCRECT 0x00000400
// DT_NOPREFIX draws & as it is instead of underlining the next character.
#define DT_NOPREFIX 0x00000800
#define DT_PATH_ELLIPSIS 0x00004000
#define DT_END_ELLIPSIS 0x00008000
#define DT_HIDEPREFIX 0x00100000
#define DT_WORD_ELLIPSIS 0x00040000

// Raster operations of pens and brushes
#define R2_BLACK 1
#define R2_NOTMERGEPEN 2
#define R2_MASKNOTPEN 3
#define R2_NOTCOPYPEN 4
#define R2_MASKPENNOT 5
#define R2_NOT 6
#define R2_XORPEN 7
#define R2_NOTMASKPEN 8
#define R2_MASKPEN 9
#define R2_NOTXORPEN 10
#define R2_NOP 11
#define R2_MERGENOTPEN 12
#define R2_COPYPEN 13
#define R2_MERGEPENNOT 14
#define R2_MERGEPEN 15
#define R2_WHITE 16

// Raster operations of blits
#define SRCCOPY 0x00CC0020u
#define SRCPAINT 0x00EE0086u
#define SRCAND 0x008800C6u
#define SRCINVERT 0x00660046u
#define NOTSRCCOPY 0x00330008u
#define PATCOPY 0x00F00021u
#define PATINVERT 0x005A0049u
#define DSTINVERT 0x00550009u
#define BLACKNESS 0x00000042u
#define WHITENESS 0x00FF0062u

// Fill modes, arc direction, stretch modes, map modes
#define ALTERNATE 1
#define WINDING 2
#define AD_COUNTERCLOCKWISE 1
#define AD_CLOCKWISE 2
#define BLACKONWHITE 1
#define WHITEONBLACK 2
#define COLORONCOLOR 3
#define HALFTONE 4
// Another name for COLORONCOLOR.
#define STRETCH_DELETESCANS COLORONCOLOR
// Only MM_TEXT is accepted by SetMapMode; the others are defined so callers naming them compile.
#define MM_TEXT 1
#define MM_LOMETRIC 2
#define MM_HIMETRIC 3
#define MM_LOENGLISH 4
#define MM_HIENGLISH 5
#define MM_TWIPS 6
#define MM_ISOTROPIC 7
#define MM_ANISOTROPIC 8

// Regions and clipping
#define ERROR 0
#define NULLREGION 1
#define SIMPLEREGION 2
#define COMPLEXREGION 3
#define RGN_ERROR ERROR
// Modes of CombineRgn; RGN_COPY copies the first source.
#define RGN_AND 1
#define RGN_OR 2
#define RGN_XOR 3
#define RGN_DIFF 4
#define RGN_COPY 5

// Gradients
#define GRADIENT_FILL_RECT_H 0x00000000
#define GRADIENT_FILL_RECT_V 0x00000001
#define GRADIENT_FILL_TRIANGLE 0x00000002

// Bitmaps and DIBs
#define BI_RGB 0
// Three colour masks stand where the colour table would.
#define BI_BITFIELDS 3
#define DIB_RGB_COLORS 0
// Colour table entries are WORD palette indices, not RGBQUADs.
#define DIB_PAL_COLORS 1
#define IMAGE_BITMAP 0
#define LR_DEFAULTCOLOR 0x00000000
#define LR_LOADFROMFILE 0x00000010
#define LR_LOADTRANSPARENT 0x00000020
#define LR_DEFAULTSIZE 0x00000040
#define LR_LOADMAP3DCOLORS 0x00001000
#define LR_CREATEDIBSECTION 0x00002000
// Keeps an ID's low 16 bits as a pointer value, so MAKEINTRESOURCE(0x10001) equals
// MAKEINTRESOURCE(1); IS_INTRESOURCE tells such a value from a string pointer by having no bits
// above bit 15.
#define MAKEINTRESOURCE(i) (reinterpret_cast<LPCTSTR>(static_cast<ULONG_PTR>(static_cast<WORD>(i))))
#define IS_INTRESOURCE(p) ((reinterpret_cast<ULONG_PTR>(p) >> 16) == 0)

// Device capabilities
#define DRIVERVERSION 0
#define TECHNOLOGY 2
#define HORZSIZE 4
#define VERTSIZE 6
#define HORZRES 8
#define VERTRES 10
#define BITSPIXEL 12
#define PLANES 14
#define NUMCOLORS 24
#define RASTERCAPS 38
#define LOGPIXELSX 88
#define LOGPIXELSY 90
#define SIZEPALETTE 104
// Values GetDeviceCaps(TECHNOLOGY) returns for a display and a metafile DC.
#define DT_RASDISPLAY 1
#define DT_METAFILE 5
// RC_ bits of GetDeviceCaps(RASTERCAPS).
#define RC_BITBLT 1
#define RC_STRETCHBLT 0x0800
#define RC_STRETCHDIB 0x2000
#define RC_DI_BITMAP 0x0080

// Frame controls and edges
#define DFC_CAPTION 1
#define DFC_MENU 2
#define DFC_SCROLL 3
#define DFC_BUTTON 4
// DFCS_BUTTONCHECK is 0, so a check box is what is drawn when no push or radio bit is set.
#define DFCS_BUTTONCHECK 0x0000
#define DFCS_BUTTONRADIOIMAGE 0x0001
#define DFCS_BUTTONRADIOMASK 0x0002
#define DFCS_BUTTONRADIO 0x0004
#define DFCS_BUTTON3STATE 0x0008
#define DFCS_BUTTONPUSH 0x0010
// Scroll arrows share the low four bits with the button kinds and are compared whole:
// DFCS_SCROLLUP is 0.
#define DFCS_SCROLLUP 0x0000
#define DFCS_SCROLLDOWN 0x0001
#define DFCS_SCROLLLEFT 0x0002
#define DFCS_SCROLLRIGHT 0x0003
#define DFCS_SCROLLCOMBOBOX 0x0005
// State bits, above the kind bits, combine with any kind.
#define DFCS_INACTIVE 0x0100
#define DFCS_PUSHED 0x0200
#define DFCS_CHECKED 0x0400
#define DFCS_HOT 0x1000
#define DFCS_ADJUSTRECT 0x2000
#define DFCS_FLAT 0x4000
#define DFCS_MONO 0x8000
// Each edge has an outer and an inner ring, raised or sunken; EDGE_ETCHED is sunken outside and
// raised inside, EDGE_BUMP the reverse.
#define BDR_RAISEDOUTER 0x0001
#define BDR_SUNKENOUTER 0x0002
#define BDR_RAISEDINNER 0x0004
#define BDR_SUNKENINNER 0x0008
#define BDR_OUTER (BDR_RAISEDOUTER | BDR_SUNKENOUTER)
#define BDR_INNER (BDR_RAISEDINNER | BDR_SUNKENINNER)
#define EDGE_RAISED (BDR_RAISEDOUTER | BDR_RAISEDINNER)
#define EDGE_SUNKEN (BDR_SUNKENOUTER | BDR_SUNKENINNER)
#define EDGE_ETCHED (BDR_SUNKENOUTER | BDR_RAISEDINNER)
#define EDGE_BUMP (BDR_RAISEDOUTER | BDR_SUNKENINNER)
// Sides are single bits; BF_RECT draws all four.
#define BF_LEFT 0x0001
#define BF_TOP 0x0002
#define BF_RIGHT 0x0004
#define BF_BOTTOM 0x0008
#define BF_TOPLEFT (BF_TOP | BF_LEFT)
#define BF_BOTTOMRIGHT (BF_BOTTOM | BF_RIGHT)
#define BF_RECT (BF_LEFT | BF_TOP | BF_RIGHT | BF_BOTTOM)
// BF_MIDDLE fills what the rings leave, BF_SOFT changes the raised highlight, BF_ADJUST hands back
// the inner rectangle, and BF_FLAT and BF_MONO draw plain rings.
#define BF_MIDDLE 0x0800
#define BF_SOFT 0x1000
#define BF_ADJUST 0x2000
#define BF_FLAT 0x4000
#define BF_MONO 0x8000

// System colours
#define COLOR_SCROLLBAR 0
#define COLOR_BACKGROUND 1
#define COLOR_ACTIVECAPTION 2
#define COLOR_INACTIVECAPTION 3
#define COLOR_MENU 4
#define COLOR_WINDOW 5
#define COLOR_WINDOWFRAME 6
#define COLOR_MENUTEXT 7
#define COLOR_WINDOWTEXT 8
#define COLOR_CAPTIONTEXT 9
#define COLOR_ACTIVEBORDER 10
#define COLOR_INACTIVEBORDER 11
#define COLOR_APPWORKSPACE 12
#define COLOR_HIGHLIGHT 13
#define COLOR_HIGHLIGHTTEXT 14
#define COLOR_BTNFACE 15
#define COLOR_BTNSHADOW 16
#define COLOR_GRAYTEXT 17
#define COLOR_BTNTEXT 18
#define COLOR_INACTIVECAPTIONTEXT 19
#define COLOR_BTNHIGHLIGHT 20
#define COLOR_3DDKSHADOW 21
#define COLOR_3DLIGHT 22
#define COLOR_INFOTEXT 23
#define COLOR_INFOBK 24
#define COLOR_HOTLIGHT 26
#define COLOR_GRADIENTACTIVECAPTION 27
#define COLOR_GRADIENTINACTIVECAPTION 28
#define COLOR_MENUHILIGHT 29
#define COLOR_MENUBAR 30
// The 3D names are the button colours' indices.
#define COLOR_3DFACE COLOR_BTNFACE
#define COLOR_3DSHADOW COLOR_BTNSHADOW
#define COLOR_3DHIGHLIGHT COLOR_BTNHIGHLIGHT
#define COLOR_3DHILIGHT COLOR_BTNHIGHLIGHT
#define COLOR_BTNHILIGHT COLOR_BTNHIGHLIGHT

// ---- Objects ------------------------------------------------------------------------------

VEX_EXPORT HGDIOBJ GetStockObject(int index);
// Refused (FALSE) while the object is selected into a device context; stock objects stay.
VEX_EXPORT BOOL DeleteObject(HGDIOBJ object);
// Copies the object's LOGPEN, LOGBRUSH, LOGFONT or BITMAP; with no buffer returns the size.
VEX_EXPORT int GetObject(HGDIOBJ object, int size, LPVOID buffer);
VEX_EXPORT DWORD GetObjectType(HGDIOBJ object);

VEX_EXPORT HPEN CreatePen(int style, int width, COLORREF color);
VEX_EXPORT HPEN CreatePenIndirect(const LOGPEN* logPen);
VEX_EXPORT HBRUSH CreateSolidBrush(COLORREF color);
VEX_EXPORT HBRUSH CreateHatchBrush(int hatch, COLORREF color);
VEX_EXPORT HBRUSH CreateBrushIndirect(const LOGBRUSH* logBrush);
VEX_EXPORT HFONT CreateFontIndirect(const LOGFONT* logFont);
VEX_EXPORT HFONT CreateFont(int height, int width, int escapement, int orientation, int weight,
                            DWORD italic, DWORD underline, DWORD strikeOut, DWORD charSet,
                            DWORD outPrecision, DWORD clipPrecision, DWORD quality,
                            DWORD pitchAndFamily, LPCTSTR faceName);

VEX_EXPORT HRGN CreateRectRgn(int left, int top, int right, int bottom);
VEX_EXPORT HRGN CreateRectRgnIndirect(const RECT* rect);
VEX_EXPORT BOOL SetRectRgn(HRGN region, int left, int top, int right, int bottom);
// Returns one of the region complexities above, or ERROR.
VEX_EXPORT int CombineRgn(HRGN dest, HRGN source1, HRGN source2, int mode);
VEX_EXPORT int OffsetRgn(HRGN region, int dx, int dy);
VEX_EXPORT int GetRgnBox(HRGN region, LPRECT box);
VEX_EXPORT BOOL PtInRegion(HRGN region, int x, int y);
VEX_EXPORT BOOL RectInRegion(HRGN region, const RECT* rect);
VEX_EXPORT BOOL EqualRgn(HRGN a, HRGN b);

VEX_EXPORT HBITMAP CreateBitmap(int width, int height, UINT planes, UINT bitsPerPixel, const void* bits);
VEX_EXPORT HBITMAP CreateCompatibleBitmap(HDC dc, int width, int height);
// 24- and 32-bit sections; *bits receives the pixel rows in the DIB's own layout.
VEX_EXPORT HBITMAP CreateDIBSection(HDC dc, const BITMAPINFO* info, UINT usage, void** bits,
                                    HANDLE section, DWORD offset);
// Copies rows of the bitmap into bits in the layout info asks for (24 or 32 bits).
VEX_EXPORT int GetDIBits(HDC dc, HBITMAP bitmap, UINT start, UINT lines, LPVOID bits,
                         BITMAPINFO* info, UINT usage);
VEX_EXPORT HBITMAP LoadBitmap(HINSTANCE instance, LPCTSTR name);
// IMAGE_BITMAP only: a resource of the module, or a BMP file with LR_LOADFROMFILE; a non-zero
// cx or cy stretches the picture to it by nearest pixel, after LR_LOADMAP3DCOLORS has mapped
// its greys.
VEX_EXPORT HANDLE LoadImage(HINSTANCE instance, LPCTSTR name, UINT type, int cx, int cy, UINT flags);

// ---- Device contexts ----------------------------------------------------------------------

VEX_EXPORT HDC CreateCompatibleDC(HDC dc);
VEX_EXPORT BOOL DeleteDC(HDC dc);
// Hands back the object it replaces; putting that back before deleting the new one is what lets
// DeleteObject succeed.
VEX_EXPORT HGDIOBJ SelectObject(HDC dc, HGDIOBJ object);
VEX_EXPORT HGDIOBJ GetCurrentObject(HDC dc, UINT type);
VEX_EXPORT int SelectClipRgn(HDC dc, HRGN region);
VEX_EXPORT int ExtSelectClipRgn(HDC dc, HRGN region, int mode);
VEX_EXPORT int IntersectClipRect(HDC dc, int left, int top, int right, int bottom);
VEX_EXPORT int ExcludeClipRect(HDC dc, int left, int top, int right, int bottom);
VEX_EXPORT int GetClipBox(HDC dc, LPRECT rect);
VEX_EXPORT int SaveDC(HDC dc);
VEX_EXPORT BOOL RestoreDC(HDC dc, int saved);
VEX_EXPORT int GetDeviceCaps(HDC dc, int index);

VEX_EXPORT COLORREF SetTextColor(HDC dc, COLORREF color);
VEX_EXPORT COLORREF GetTextColor(HDC dc);
VEX_EXPORT COLORREF SetBkColor(HDC dc, COLORREF color);
VEX_EXPORT COLORREF GetBkColor(HDC dc);
VEX_EXPORT int SetBkMode(HDC dc, int mode);
VEX_EXPORT int GetBkMode(HDC dc);
VEX_EXPORT UINT SetTextAlign(HDC dc, UINT align);
VEX_EXPORT UINT GetTextAlign(HDC dc);
VEX_EXPORT int SetROP2(HDC dc, int rop);
VEX_EXPORT int GetROP2(HDC dc);
VEX_EXPORT int SetPolyFillMode(HDC dc, int mode);
VEX_EXPORT int GetPolyFillMode(HDC dc);
VEX_EXPORT int SetArcDirection(HDC dc, int direction);
VEX_EXPORT int GetArcDirection(HDC dc);
VEX_EXPORT int SetStretchBltMode(HDC dc, int mode);
VEX_EXPORT int GetStretchBltMode(HDC dc);
// MM_TEXT is the only mapping the system uses; other modes are refused (0).
VEX_EXPORT int SetMapMode(HDC dc, int mode);
VEX_EXPORT int GetMapMode(HDC dc);
VEX_EXPORT BOOL SetViewportOrgEx(HDC dc, int x, int y, LPPOINT previous);
VEX_EXPORT BOOL GetViewportOrgEx(HDC dc, LPPOINT origin);
VEX_EXPORT BOOL OffsetViewportOrgEx(HDC dc, int dx, int dy, LPPOINT previous);
VEX_EXPORT BOOL SetWindowOrgEx(HDC dc, int x, int y, LPPOINT previous);
VEX_EXPORT BOOL GetWindowOrgEx(HDC dc, LPPOINT origin);
VEX_EXPORT BOOL LPtoDP(HDC dc, LPPOINT points, int count);
VEX_EXPORT BOOL DPtoLP(HDC dc, LPPOINT points, int count);

// ---- Drawing ------------------------------------------------------------------------------

VEX_EXPORT BOOL MoveToEx(HDC dc, int x, int y, LPPOINT previous);
VEX_EXPORT BOOL GetCurrentPositionEx(HDC dc, LPPOINT position);
// The end point itself is not drawn, as on Windows.
VEX_EXPORT BOOL LineTo(HDC dc, int x, int y);
VEX_EXPORT BOOL Polyline(HDC dc, const POINT* points, int count);
VEX_EXPORT BOOL Polygon(HDC dc, const POINT* points, int count);
VEX_EXPORT BOOL PolyPolygon(HDC dc, const POINT* points, const INT* counts, int polygons);
// Filled to right - 1 and bottom - 1 with the pen's frame inside; with the null pen one less.
VEX_EXPORT BOOL Rectangle(HDC dc, int left, int top, int right, int bottom);
VEX_EXPORT BOOL Ellipse(HDC dc, int left, int top, int right, int bottom);
// The arc runs from the ray through the start point to the ray through the end point, in the DC's
// arc direction; the points need not lie on the ellipse.
VEX_EXPORT BOOL Arc(HDC dc, int left, int top, int right, int bottom, int xStart, int yStart, int xEnd, int yEnd);
VEX_EXPORT BOOL Pie(HDC dc, int left, int top, int right, int bottom, int xStart, int yStart, int xEnd, int yEnd);
VEX_EXPORT BOOL Chord(HDC dc, int left, int top, int right, int bottom, int xStart, int yStart, int xEnd, int yEnd);
VEX_EXPORT int FillRect(HDC dc, const RECT* rect, HBRUSH brush);
VEX_EXPORT int FrameRect(HDC dc, const RECT* rect, HBRUSH brush);
VEX_EXPORT BOOL InvertRect(HDC dc, const RECT* rect);
// Width and height, not right and bottom.
VEX_EXPORT BOOL PatBlt(HDC dc, int x, int y, int width, int height, DWORD rop);
VEX_EXPORT BOOL FillRgn(HDC dc, HRGN region, HBRUSH brush);
VEX_EXPORT BOOL DrawFocusRect(HDC dc, const RECT* rect);
VEX_EXPORT COLORREF SetPixel(HDC dc, int x, int y, COLORREF color);
VEX_EXPORT COLORREF GetPixel(HDC dc, int x, int y);
// mesh holds meshCount GRADIENT_RECT or GRADIENT_TRIANGLE entries, the kind mode names.
VEX_EXPORT BOOL GradientFill(HDC dc, TRIVERTEX* vertices, ULONG vertexCount, void* mesh, ULONG meshCount, ULONG mode);

// ---- Text ---------------------------------------------------------------------------------

VEX_EXPORT BOOL TextOut(HDC dc, int x, int y, LPCTSTR text, int count);
VEX_EXPORT BOOL ExtTextOut(HDC dc, int x, int y, UINT options, const RECT* rect, LPCTSTR text,
                           UINT count, const INT* dx);
// count is in bytes, one per character.
VEX_EXPORT BOOL GetTextExtentPoint32(HDC dc, LPCTSTR text, int count, LPSIZE size);
VEX_EXPORT BOOL GetTextMetrics(HDC dc, LPTEXTMETRIC metrics);
VEX_EXPORT int GetTextFace(HDC dc, int count, LPTSTR faceName);
// A count of -1 takes the text up to its NUL; returns the text's height, 0 on failure.
VEX_EXPORT int DrawText(HDC dc, LPCTSTR text, int count, LPRECT rect, UINT format);

// ---- Blits --------------------------------------------------------------------------------

VEX_EXPORT BOOL BitBlt(HDC dest, int x, int y, int width, int height, HDC source, int xSource, int ySource, DWORD rop);
VEX_EXPORT BOOL StretchBlt(HDC dest, int x, int y, int width, int height, HDC source, int xSource,
                           int ySource, int widthSource, int heightSource, DWORD rop);
// Returns the number of scan lines copied, 0 on failure.
VEX_EXPORT int StretchDIBits(HDC dc, int x, int y, int width, int height, int xSource, int ySource,
                             int widthSource, int heightSource, const void* bits,
                             const BITMAPINFO* info, UINT usage, DWORD rop);

// ---- Frame controls and system colours ------------------------------------------------------

VEX_EXPORT BOOL DrawFrameControl(HDC dc, LPRECT rect, UINT type, UINT state);
VEX_EXPORT BOOL DrawEdge(HDC dc, LPRECT rect, UINT edge, UINT flags);
VEX_EXPORT DWORD GetSysColor(int index);
VEX_EXPORT HBRUSH GetSysColorBrush(int index);

// ---- Icons and cursors ----------------------------------------------------------------------

// Icons and cursors of a module are its ICO and CUR files; see GdiLoadIconResource.
#define DI_MASK 0x0001u
#define DI_IMAGE 0x0002u
#define DI_NORMAL 0x0003u
#define DI_COMPAT 0x0004u
#define DI_DEFAULTSIZE 0x0008u

// fIcon is FALSE for a cursor, which places itself by the hotspot.
struct ICONINFO {
  BOOL fIcon;
  DWORD xHotspot;
  DWORD yHotspot;
  HBITMAP hbmMask;
  HBITMAP hbmColor;
};
using PICONINFO = ICONINFO*;

VEX_EXPORT BOOL DrawIcon(HDC dc, int x, int y, HICON icon);
VEX_EXPORT BOOL DrawIconEx(HDC dc, int x, int y, HICON icon, int width, int height, UINT step,
                           HBRUSH flickerFreeBrush, UINT flags);
VEX_EXPORT BOOL DestroyIcon(HICON icon);
VEX_EXPORT BOOL DestroyCursor(HCURSOR cursor);
// The caller owns the two bitmaps it gets.
VEX_EXPORT BOOL GetIconInfo(HICON icon, PICONINFO info);

// ---- Enhanced metafiles -------------------------------------------------------------------

// A NULL file name keeps the metafile in memory. bounds (0.01 mm) may be NULL: the frame is
// then computed from what is drawn.
VEX_EXPORT HDC CreateEnhMetaFile(HDC reference, LPCTSTR fileName, const RECT* bounds, LPCTSTR description);
VEX_EXPORT HENHMETAFILE CloseEnhMetaFile(HDC dc);
VEX_EXPORT HENHMETAFILE GetEnhMetaFile(LPCTSTR fileName);
VEX_EXPORT BOOL DeleteEnhMetaFile(HENHMETAFILE metafile);
VEX_EXPORT UINT GetEnhMetaFileHeader(HENHMETAFILE metafile, UINT size, ENHMETAHEADER* header);
VEX_EXPORT UINT GetEnhMetaFileBits(HENHMETAFILE metafile, UINT size, LPBYTE buffer);
// NULL unless the bytes open with an EMR_HEADER carrying the " EMF" signature and a size equal
// to size, and their records reach EMR_EOF within it.
VEX_EXPORT HENHMETAFILE SetEnhMetaFileBits(UINT size, const BYTE* data);
VEX_EXPORT HENHMETAFILE CopyEnhMetaFile(HENHMETAFILE metafile, LPCTSTR fileName);
// Maps the picture's frame onto rect (logical units of dc).
VEX_EXPORT BOOL PlayEnhMetaFile(HDC dc, HENHMETAFILE metafile, const RECT* rect);

#include "platform/gdi/flush.h"
#include "platform/gdi/palette.h"
