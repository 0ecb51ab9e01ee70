// MFC's drawing classes: CGdiObject with CPen, CBrush, CFont, CBitmap, CRgn; CDC and
// CMetaFileDC. Window DCs (CPaintDC, CClientDC, CWindowDC) come with the window stand-in, which
// attaches a CDC to a DC made by CreateSurfaceDC.
#pragma once

#include "platform/base/cstring.h"
#include "platform/base/geometry.h"
#include "platform/gdi/gdi.h"

class CDC;

// Holds one GDI handle in m_hObject. Copying is deleted, so a wrapper and its handle cannot be
// duplicated by assignment. The destructor is virtual, so a typed wrapper can be destroyed through
// a CGdiObject pointer.
class VEX_EXPORT CGdiObject {
 public:
  CGdiObject() = default;
  virtual ~CGdiObject();
  CGdiObject(const CGdiObject&) = delete;
  CGdiObject& operator=(const CGdiObject&) = delete;

  // Public and null until a handle is attached. The typed conversions below cast this same field.
  HGDIOBJ m_hObject = nullptr;

  // The implicit conversion lets any wrapper be passed straight to Win32 calls that take an
  // HGDIOBJ.
  operator HGDIOBJ() const { return m_hObject; }
  HGDIOBJ GetSafeHandle() const { return m_hObject; }
  // The object attached to the handle, or a temporary wrapper the library owns.
  static CGdiObject* FromHandle(HGDIOBJ handle);
  // Every Create and Load method in the typed wrappers below passes the handle from its GDI call
  // through Attach. Their BOOL result is therefore Attach's verdict on that handle, including a
  // null handle from a failed call.
  BOOL Attach(HGDIOBJ handle);
  HGDIOBJ Detach();
  BOOL DeleteObject();
  int GetObject(int size, LPVOID buffer) const { return ::GetObject(m_hObject, size, buffer); }
  UINT GetObjectType() const { return static_cast<UINT>(::GetObjectType(m_hObject)); }
  // Stock objects come from GetStockObject and are attached like any created handle.
  BOOL CreateStockObject(int index) { return Attach(::GetStockObject(index)); }
};

// Adds no fields, only typed creators and conversions, so FromHandle can static_cast the base
// lookup's result.
class VEX_EXPORT CPen : public CGdiObject {
 public:
  CPen() = default;
  // The result of CreatePen is dropped here; check m_hObject afterwards to see whether creation
  // worked.
  CPen(int style, int width, COLORREF color) { CreatePen(style, width, color); }
  BOOL CreatePen(int style, int width, COLORREF color) { return Attach(::CreatePen(style, width, color)); }
  BOOL CreatePenIndirect(LOGPEN* logPen) { return Attach(::CreatePenIndirect(logPen)); }
  // Passes sizeof(LOGPEN) so GetObject fills exactly one LOGPEN; the return value is GetObject's
  // byte count.
  int GetLogPen(LOGPEN* logPen) const { return GetObject(sizeof(LOGPEN), logPen); }
  operator HPEN() const { return static_cast<HPEN>(m_hObject); }
  // Goes through CGdiObject::FromHandle, so the result may be a temporary wrapper the library owns
  // rather than an object the caller made.
  static CPen* FromHandle(HPEN handle) { return static_cast<CPen*>(CGdiObject::FromHandle(handle)); }
};

class VEX_EXPORT CBrush : public CGdiObject {
 public:
  CBrush() = default;
  // Explicit, so a bare COLORREF never turns silently into a new brush.
  explicit CBrush(COLORREF color) { CreateSolidBrush(color); }
  CBrush(int hatch, COLORREF color) { CreateHatchBrush(hatch, color); }
  BOOL CreateSolidBrush(COLORREF color) { return Attach(::CreateSolidBrush(color)); }
  BOOL CreateHatchBrush(int hatch, COLORREF color) { return Attach(::CreateHatchBrush(hatch, color)); }
  BOOL CreateBrushIndirect(const LOGBRUSH* logBrush) { return Attach(::CreateBrushIndirect(logBrush)); }
  // Attaches the handle from GetSysColorBrush rather than creating a new brush.
  BOOL CreateSysColorBrush(int index) { return Attach(::GetSysColorBrush(index)); }
  int GetLogBrush(LOGBRUSH* logBrush) const { return GetObject(sizeof(LOGBRUSH), logBrush); }
  operator HBRUSH() const { return static_cast<HBRUSH>(m_hObject); }
  static CBrush* FromHandle(HBRUSH handle) { return static_cast<CBrush*>(CGdiObject::FromHandle(handle)); }
};

class VEX_EXPORT CFont : public CGdiObject {
 public:
  // CFont has no constructors of its own; a font exists only after one of these creators succeeds.
  BOOL CreateFontIndirect(const LOGFONT* logFont) { return Attach(::CreateFontIndirect(logFont)); }
  BOOL CreateFont(int height, int width, int escapement, int orientation, int weight, BYTE italic, BYTE underline,
                  BYTE strikeOut, BYTE charSet, BYTE outPrecision, BYTE clipPrecision, BYTE quality,
                  BYTE pitchAndFamily, LPCTSTR faceName) {
    return Attach(::CreateFont(height, width, escapement, orientation, weight, italic, underline, strikeOut, charSet,
                               outPrecision, clipPrecision, quality, pitchAndFamily, faceName));
  }
  // Size in tenths of a point, at the screen's 96 dots per inch.
  BOOL CreatePointFont(int pointSize, LPCTSTR faceName, CDC* dc = nullptr);
  // Takes a LOGFONT instead of a size and face name; like CreatePointFont, it accepts an optional
  // DC.
  BOOL CreatePointFontIndirect(const LOGFONT* logFont, CDC* dc = nullptr);
  int GetLogFont(LOGFONT* logFont) const { return GetObject(sizeof(LOGFONT), logFont); }
  operator HFONT() const { return static_cast<HFONT>(m_hObject); }
  static CFont* FromHandle(HFONT handle) { return static_cast<CFont*>(CGdiObject::FromHandle(handle)); }
};

// Both LoadBitmap overloads pass a null instance, so the module is chosen by the resource lookup,
// not by the caller.
class VEX_EXPORT CBitmap : public CGdiObject {
 public:
  // From the resources of the module the resource locator names for a NULL instance.
  BOOL LoadBitmap(UINT id) { return Attach(::LoadBitmap(nullptr, MAKEINTRESOURCE(id))); }
  BOOL LoadBitmap(LPCTSTR name) { return Attach(::LoadBitmap(nullptr, name)); }
  // The global CreateBitmap keeps one bit per pixel only for monochrome input; every other depth
  // is stored as 32-bit pixels.
  BOOL CreateBitmap(int width, int height, UINT planes, UINT bitsPerPixel, const void* bits) {
    return Attach(::CreateBitmap(width, height, planes, bitsPerPixel, bits));
  }
  // Defined out of line because it needs the full CDC. The underlying call accepts only a known DC
  // and sides from 1 to 32768.
  BOOL CreateCompatibleBitmap(CDC* dc, int width, int height);
  int GetBitmap(BITMAP* bitmap) const { return GetObject(sizeof(BITMAP), bitmap); }
  operator HBITMAP() const { return static_cast<HBITMAP>(m_hObject); }
  static CBitmap* FromHandle(HBITMAP handle) { return static_cast<CBitmap*>(CGdiObject::FromHandle(handle)); }
};

class VEX_EXPORT CRgn : public CGdiObject {
 public:
  // Rectangle edges are given left, top, right, bottom, as in the GDI call.
  BOOL CreateRectRgn(int l, int t, int r, int b) { return Attach(::CreateRectRgn(l, t, r, b)); }
  BOOL CreateRectRgnIndirect(LPCRECT rect) { return Attach(::CreateRectRgnIndirect(rect)); }
  // Reshapes the region already attached in place, so it needs a prior Create call.
  void SetRectRgn(int l, int t, int r, int b) { ::SetRectRgn(static_cast<HRGN>(m_hObject), l, t, r, b); }
  void SetRectRgn(LPCRECT r) { SetRectRgn(r->left, r->top, r->right, r->bottom); }
  // This region receives the result. A null operand is passed to GDI as a null HRGN, which modes
  // such as RGN_COPY ignore for the second operand.
  int CombineRgn(const CRgn* a, const CRgn* b, int mode) {
    return ::CombineRgn(*this, a ? static_cast<HRGN>(*a) : nullptr, b ? static_cast<HRGN>(*b) : nullptr, mode);
  }
  // RGN_COPY reads only the first operand, so the null second one is never used.
  int CopyRgn(const CRgn* source) { return CombineRgn(source, nullptr, RGN_COPY); }
  // Moves the region by dx and dy and returns GDI's region-type code.
  int OffsetRgn(int dx, int dy) { return ::OffsetRgn(*this, dx, dy); }
  int OffsetRgn(POINT p) { return OffsetRgn(p.x, p.y); }
  int GetRgnBox(LPRECT rect) const { return ::GetRgnBox(*this, rect); }
  BOOL PtInRegion(int x, int y) const { return ::PtInRegion(*this, x, y); }
  BOOL PtInRegion(POINT p) const { return PtInRegion(p.x, p.y); }
  // Reports whether any part of rect lies inside the region.
  BOOL RectInRegion(LPCRECT rect) const { return ::RectInRegion(*this, rect); }
  BOOL EqualRgn(const CRgn* other) const { return ::EqualRgn(*this, *other); }
  operator HRGN() const { return static_cast<HRGN>(m_hObject); }
  static CRgn* FromHandle(HRGN handle) { return static_cast<CRgn*>(CGdiObject::FromHandle(handle)); }
};

// Wraps a device context. Every inline method below acts on m_hDC.
class VEX_EXPORT CDC {
 public:
  CDC() = default;
  virtual ~CDC();
  CDC(const CDC&) = delete;
  CDC& operator=(const CDC&) = delete;

  // Null until Attach or CreateCompatibleDC sets it; the HDC conversion and GetSafeHdc return it
  // unchanged.
  HDC m_hDC = nullptr;
  HDC m_hAttribDC = nullptr;

  operator HDC() const { return m_hDC; }
  HDC GetSafeHdc() const { return m_hDC; }
  static CDC* FromHandle(HDC handle);
  BOOL Attach(HDC handle);
  HDC Detach();
  BOOL CreateCompatibleDC(CDC* dc);
  BOOL DeleteDC();

  // The returned number identifies this saved state for RestoreDC, which also discards states
  // saved after it.
  int SaveDC() { return ::SaveDC(m_hDC); }
  BOOL RestoreDC(int saved) { return ::RestoreDC(m_hDC, saved); }
  int GetDeviceCaps(int index) const { return ::GetDeviceCaps(m_hDC, index); }

  // Objects
  CPen* SelectObject(CPen* pen) { return CPen::FromHandle(static_cast<HPEN>(Select(pen))); }
  // Each typed overload selects through the private Select helper. It then wraps the previously
  // selected handle of the same type, so the caller can select it back when done.
  CBrush* SelectObject(CBrush* brush) { return CBrush::FromHandle(static_cast<HBRUSH>(Select(brush))); }
  CFont* SelectObject(CFont* font) { return CFont::FromHandle(static_cast<HFONT>(Select(font))); }
  CBitmap* SelectObject(CBitmap* bitmap) { return CBitmap::FromHandle(static_cast<HBITMAP>(Select(bitmap))); }
  // Selecting a region sets the clip region instead, so this overload returns SelectClipRgn's
  // region-type code, not a previous object.
  int SelectObject(CRgn* region) { return SelectClipRgn(region); }
  // Used when the static type is only CGdiObject; the previous handle comes back as an untyped
  // wrapper.
  CGdiObject* SelectObject(CGdiObject* object) { return CGdiObject::FromHandle(Select(object)); }
  // Raw-handle form: no wrappers in either direction.
  HGDIOBJ SelectObject(HGDIOBJ object) { return ::SelectObject(m_hDC, object); }
  // Selects the stock object directly, without attaching it to any wrapper first.
  CGdiObject* SelectStockObject(int index) { return CGdiObject::FromHandle(::SelectObject(m_hDC, ::GetStockObject(index))); }
  // The getters ask GDI which object is current and wrap it through FromHandle. Nothing is
  // selected or changed.
  CPen* GetCurrentPen() const { return CPen::FromHandle(static_cast<HPEN>(::GetCurrentObject(m_hDC, OBJ_PEN))); }
  CBrush* GetCurrentBrush() const { return CBrush::FromHandle(static_cast<HBRUSH>(::GetCurrentObject(m_hDC, OBJ_BRUSH))); }
  CFont* GetCurrentFont() const { return CFont::FromHandle(static_cast<HFONT>(::GetCurrentObject(m_hDC, OBJ_FONT))); }
  CBitmap* GetCurrentBitmap() const { return CBitmap::FromHandle(static_cast<HBITMAP>(::GetCurrentObject(m_hDC, OBJ_BITMAP))); }

  // Attributes
  COLORREF SetTextColor(COLORREF color) { return ::SetTextColor(m_hDC, color); }
  COLORREF GetTextColor() const { return ::GetTextColor(m_hDC); }
  COLORREF SetBkColor(COLORREF color) { return ::SetBkColor(m_hDC, color); }
  COLORREF GetBkColor() const { return ::GetBkColor(m_hDC); }
  int SetBkMode(int mode) { return ::SetBkMode(m_hDC, mode); }
  int GetBkMode() const { return ::GetBkMode(m_hDC); }
  UINT SetTextAlign(UINT align) { return ::SetTextAlign(m_hDC, align); }
  UINT GetTextAlign() const { return ::GetTextAlign(m_hDC); }
  int SetROP2(int rop) { return ::SetROP2(m_hDC, rop); }
  int GetROP2() const { return ::GetROP2(m_hDC); }
  int SetPolyFillMode(int mode) { return ::SetPolyFillMode(m_hDC, mode); }
  int GetPolyFillMode() const { return ::GetPolyFillMode(m_hDC); }
  int SetArcDirection(int direction) { return ::SetArcDirection(m_hDC, direction); }
  int GetArcDirection() const { return ::GetArcDirection(m_hDC); }
  int SetStretchBltMode(int mode) { return ::SetStretchBltMode(m_hDC, mode); }
  int GetStretchBltMode() const { return ::GetStretchBltMode(m_hDC); }
  // The mapping mode, together with the origins below, decides how LPtoDP and DPtoLP convert
  // coordinates.
  int SetMapMode(int mode) { return ::SetMapMode(m_hDC, mode); }
  int GetMapMode() const { return ::GetMapMode(m_hDC); }

  // Coordinates
  CPoint SetViewportOrg(int x, int y);
  // The POINT overloads only unpack x and y and forward to the int forms.
  CPoint SetViewportOrg(POINT p) { return SetViewportOrg(p.x, p.y); }
  CPoint OffsetViewportOrg(int dx, int dy);
  CPoint GetViewportOrg() const;
  CPoint SetWindowOrg(int x, int y);
  CPoint SetWindowOrg(POINT p) { return SetWindowOrg(p.x, p.y); }
  CPoint GetWindowOrg() const;
  // Converts count points in place using the DC's current mapping; the default converts just one.
  void LPtoDP(LPPOINT points, int count = 1) const { ::LPtoDP(m_hDC, points, count); }
  // Treats the RECT as two POINTs, (left, top) and (right, bottom), and converts both corners in
  // place.
  void LPtoDP(LPRECT rect) const { ::LPtoDP(m_hDC, reinterpret_cast<LPPOINT>(rect), 2); }
  void DPtoLP(LPPOINT points, int count = 1) const { ::DPtoLP(m_hDC, points, count); }
  void DPtoLP(LPRECT rect) const { ::DPtoLP(m_hDC, reinterpret_cast<LPPOINT>(rect), 2); }

  // Clipping
  int IntersectClipRect(int l, int t, int r, int b) { return ::IntersectClipRect(m_hDC, l, t, r, b); }
  // Unpacks the rectangle into the four-edge form above.
  int IntersectClipRect(LPCRECT r) { return IntersectClipRect(r->left, r->top, r->right, r->bottom); }
  int ExcludeClipRect(int l, int t, int r, int b) { return ::ExcludeClipRect(m_hDC, l, t, r, b); }
  int ExcludeClipRect(LPCRECT r) { return ExcludeClipRect(r->left, r->top, r->right, r->bottom); }
  // A null region is passed as a null HRGN, which in GDI removes the clip region.
  int SelectClipRgn(CRgn* region) { return ::SelectClipRgn(m_hDC, region ? static_cast<HRGN>(*region) : nullptr); }
  // Combines region with the current clip using mode, for example RGN_AND to intersect, through
  // ExtSelectClipRgn.
  int SelectClipRgn(CRgn* region, int mode) {
    return ::ExtSelectClipRgn(m_hDC, region ? static_cast<HRGN>(*region) : nullptr, mode);
  }
  // Fills rect with the bounds of the visible clip area and returns the region-type code.
  int GetClipBox(LPRECT rect) const { return ::GetClipBox(m_hDC, rect); }

  // Lines and shapes
  CPoint MoveTo(int x, int y);
  // Forwards to the int form, which is defined out of line.
  CPoint MoveTo(POINT p) { return MoveTo(p.x, p.y); }
  BOOL LineTo(int x, int y) { return ::LineTo(m_hDC, x, y); }
  BOOL LineTo(POINT p) { return LineTo(p.x, p.y); }
  CPoint GetCurrentPosition() const;
  BOOL Polyline(const POINT* points, int count) { return ::Polyline(m_hDC, points, count); }
  BOOL Polygon(const POINT* points, int count) { return ::Polygon(m_hDC, points, count); }
  // counts gives the vertex count of each of the polygons, and points holds them back to back.
  // Counts {3, 4} read 7 points.
  BOOL PolyPolygon(const POINT* points, const INT* counts, int polygons) {
    return ::PolyPolygon(m_hDC, points, counts, polygons);
  }
  BOOL Rectangle(int l, int t, int r, int b) { return ::Rectangle(m_hDC, l, t, r, b); }
  BOOL Rectangle(LPCRECT r) { return Rectangle(r->left, r->top, r->right, r->bottom); }
  BOOL Ellipse(int l, int t, int r, int b) { return ::Ellipse(m_hDC, l, t, r, b); }
  BOOL Ellipse(LPCRECT r) { return Ellipse(r->left, r->top, r->right, r->bottom); }
  // (x1, y1) and (x2, y2) mark the start and end rays from the centre of the bounding box; they
  // need not lie on the curve.
  BOOL Arc(int l, int t, int r, int b, int x1, int y1, int x2, int y2) { return ::Arc(m_hDC, l, t, r, b, x1, y1, x2, y2); }
  // The rectangle-and-point forms only unpack their arguments, as in the Pie and Chord overloads
  // below.
  BOOL Arc(LPCRECT r, POINT start, POINT end) {
    return Arc(r->left, r->top, r->right, r->bottom, start.x, start.y, end.x, end.y);
  }
  BOOL Pie(int l, int t, int r, int b, int x1, int y1, int x2, int y2) { return ::Pie(m_hDC, l, t, r, b, x1, y1, x2, y2); }
  BOOL Pie(LPCRECT r, POINT start, POINT end) {
    return Pie(r->left, r->top, r->right, r->bottom, start.x, start.y, end.x, end.y);
  }
  BOOL Chord(int l, int t, int r, int b, int x1, int y1, int x2, int y2) { return ::Chord(m_hDC, l, t, r, b, x1, y1, x2, y2); }
  BOOL Chord(LPCRECT r, POINT start, POINT end) {
    return Chord(r->left, r->top, r->right, r->bottom, start.x, start.y, end.x, end.y);
  }
  // A null brush pointer is passed to GDI as a null HBRUSH.
  void FillRect(LPCRECT rect, CBrush* brush) { ::FillRect(m_hDC, rect, brush ? static_cast<HBRUSH>(*brush) : nullptr); }
  void FrameRect(LPCRECT rect, CBrush* brush) { ::FrameRect(m_hDC, rect, brush ? static_cast<HBRUSH>(*brush) : nullptr); }
  void InvertRect(LPCRECT rect) { ::InvertRect(m_hDC, rect); }
  BOOL FillRgn(CRgn* region, CBrush* brush) { return ::FillRgn(m_hDC, *region, *brush); }
  // Paints with the DC's selected brush combined by rop; no source DC is involved.
  BOOL PatBlt(int x, int y, int width, int height, DWORD rop) { return ::PatBlt(m_hDC, x, y, width, height, rop); }
  // As in MFC, the background colour stays set to `color` afterwards.
  void FillSolidRect(LPCRECT rect, COLORREF color);
  // Takes an origin and a width and height (cx, cy), not right and bottom edges.
  void FillSolidRect(int x, int y, int cx, int cy, COLORREF color);
  void Draw3dRect(LPCRECT rect, COLORREF topLeft, COLORREF bottomRight);
  void Draw3dRect(int x, int y, int cx, int cy, COLORREF topLeft, COLORREF bottomRight);
  void DrawFocusRect(LPCRECT rect) { ::DrawFocusRect(m_hDC, rect); }
  BOOL DrawEdge(LPRECT rect, UINT edge, UINT flags) { return ::DrawEdge(m_hDC, rect, edge, flags); }
  BOOL DrawFrameControl(LPRECT rect, UINT type, UINT state) { return ::DrawFrameControl(m_hDC, rect, type, state); }
  COLORREF SetPixel(int x, int y, COLORREF color) { return ::SetPixel(m_hDC, x, y, color); }
  COLORREF SetPixel(POINT p, COLORREF color) { return SetPixel(p.x, p.y, color); }
  COLORREF GetPixel(int x, int y) const { return ::GetPixel(m_hDC, x, y); }
  COLORREF GetPixel(POINT p) const { return GetPixel(p.x, p.y); }
  // mesh points to meshCount entries indexing vertices, read according to mode.
  BOOL GradientFill(TRIVERTEX* vertices, ULONG count, void* mesh, ULONG meshCount, ULONG mode) {
    return ::GradientFill(m_hDC, vertices, count, mesh, meshCount, mode);
  }

  // Text
  virtual BOOL TextOut(int x, int y, LPCTSTR text, int count) { return ::TextOut(m_hDC, x, y, text, count); }
  // Forwards to the virtual counted form, so a subclass that overrides it also handles CString
  // calls.
  BOOL TextOut(int x, int y, const CString& text) { return TextOut(x, y, text, text.GetLength()); }
  virtual BOOL ExtTextOut(int x, int y, UINT options, LPCRECT rect, LPCTSTR text, UINT count, LPINT dx) {
    return ::ExtTextOut(m_hDC, x, y, options, rect, text, count, dx);
  }
  // Casts the CString length to the UINT count the virtual form takes, then forwards to it.
  BOOL ExtTextOut(int x, int y, UINT options, LPCRECT rect, const CString& text, LPINT dx) {
    return ExtTextOut(x, y, options, rect, text, static_cast<UINT>(text.GetLength()), dx);
  }
  virtual int DrawText(LPCTSTR text, int count, LPRECT rect, UINT format) {
    return ::DrawText(m_hDC, text, count, rect, format);
  }
  // Also routes through the virtual form, as TextOut does.
  int DrawText(const CString& text, LPRECT rect, UINT format) { return DrawText(text, text.GetLength(), rect, format); }
  CSize GetTextExtent(LPCTSTR text, int count) const;
  CSize GetTextExtent(const CString& text) const { return GetTextExtent(text, text.GetLength()); }
  // Measures on m_hDC, exactly like GetTextExtent.
  CSize GetOutputTextExtent(LPCTSTR text, int count) const { return GetTextExtent(text, count); }
  CSize GetOutputTextExtent(const CString& text) const { return GetTextExtent(text); }
  BOOL GetTextMetrics(LPTEXTMETRIC metrics) const { return ::GetTextMetrics(m_hDC, metrics); }
  // Reads the metrics of the same m_hDC as GetTextMetrics.
  BOOL GetOutputTextMetrics(LPTEXTMETRIC metrics) const { return GetTextMetrics(metrics); }
  // count is the buffer size in characters; the return value is the one ::GetTextFace gives.
  int GetTextFace(int count, LPTSTR faceName) const { return ::GetTextFace(m_hDC, count, faceName); }
  int GetTextFace(CString& faceName) const;

  // Blits and metafiles
  BOOL BitBlt(int x, int y, int width, int height, CDC* source, int xSource, int ySource, DWORD rop) {
    // A null source passes a null HDC, which suits raster operations that do not read a source.
    return ::BitBlt(m_hDC, x, y, width, height, source ? source->m_hDC : nullptr, xSource, ySource, rop);
  }
  // Scales the source rectangle onto the destination rectangle, using the mode set with
  // SetStretchBltMode.
  BOOL StretchBlt(int x, int y, int width, int height, CDC* source, int xSource, int ySource, int widthSource,
                  int heightSource, DWORD rop) {
    return ::StretchBlt(m_hDC, x, y, width, height, source ? source->m_hDC : nullptr, xSource, ySource, widthSource,
                        heightSource, rop);
  }
  BOOL DrawIcon(int x, int y, HICON icon) { return ::DrawIcon(m_hDC, x, y, icon); }
  BOOL DrawIcon(POINT point, HICON icon) { return ::DrawIcon(m_hDC, point.x, point.y, icon); }
  // Plays an enhanced metafile scaled into bounds, for example one returned by
  // CMetaFileDC::CloseEnhanced.
  BOOL PlayMetaFile(HENHMETAFILE metafile, LPCRECT bounds) { return ::PlayEnhMetaFile(m_hDC, metafile, bounds); }

 private:
  // Shared by the typed SelectObject overloads; a null object selects a null handle.
  HGDIOBJ Select(CGdiObject* object) { return ::SelectObject(m_hDC, object ? object->m_hObject : nullptr); }
};

// A CDC whose drawing is recorded: begin with CreateEnhanced, and CloseEnhanced hands back the
// HENHMETAFILE.
class VEX_EXPORT CMetaFileDC : public CDC {
 public:
  BOOL CreateEnhanced(CDC* reference, LPCTSTR fileName, LPCRECT bounds, LPCTSTR description);
  HENHMETAFILE CloseEnhanced();
};
