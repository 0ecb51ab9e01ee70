// The device table every back end fills: raster (Cairo), enhanced metafile (libuemf) and
// recording. The front end (the Windows calls) validates arguments and keeps the device
// context's state; the back end draws. Coordinates reach a back end in logical units, as the
// caller gave them; it maps them through the context itself (the metafile keeps them logical).
// What a back end leaves alone falls to the stated default: state notices are ignored and a
// drawing call it cannot do fails.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/gdi/arc_outline.h"
#include "platform/gdi/gdi_private.h"

namespace gdi {

// Metrics of a font as GetTextMetrics reports them, in pixels.
struct FontMetrics {
  int height = 0;  // ascent + descent
  int ascent = 0;
  int descent = 0;
  int internalLeading = 0;
  int externalLeading = 0;
  int aveCharWidth = 0;
  int maxCharWidth = 0;
  int underlinePosition = 0;  // below the base line, positive down
  int underlineThickness = 1;
  int strikeoutPosition = 0;  // above the base line
  std::string family;         // the face the font resolved to
};

// How text is measured: the real fonts, or a fixed advance for tests.
class TextMeasurer {
 public:
  virtual ~TextMeasurer() = default;
  virtual FontMetrics Metrics(const LOGFONT& font) = 0;
  // One advance per byte of the Windows-1252 text.
  virtual void Advances(const LOGFONT& font, std::string_view text, std::vector<int>& advances) = 0;
};
TextMeasurer& FontMeasurer();  // the font engine's

enum class ArcKind { Arc, Pie, Chord };
enum class BlitCall { BitBlt, StretchBlt, StretchDIBits };
enum class StateCall {
  TextColor, BkColor, BkMode, TextAlign, Rop2, PolyFillMode, ArcDirection, StretchMode, MapMode,
  ViewportOrg, WindowOrg
};
enum class ClipCall { IntersectRect, ExcludeRect, SelectRegion };

// Pixels of a blit source: 0x00RRGGBB words, top-down rows.
struct PixelView {
  const uint32_t* pixels = nullptr;
  int width = 0;
  int height = 0;
  int stride = 0;  // in pixels
};

class Device {
 public:
  virtual ~Device() = default;

  // The device's size in pixels.
  virtual SIZE Size(const DeviceContext& dc) const = 0;
  virtual TextMeasurer& Measurer() { return FontMeasurer(); }
  // Pixels drawn so far, for back ends that keep them (blit sources, PNG output).
  virtual BitmapObject* Pixels(DeviceContext&) { return nullptr; }

  // Notices after the front end changed the state.
  virtual void Selected(DeviceContext&, HGDIOBJ) {}
  virtual void ObjectDeleting(DeviceContext&, HGDIOBJ) {}
  virtual void StateChanged(DeviceContext&, StateCall) {}
  virtual void ClipChanged(DeviceContext&, ClipCall, const RECT*, const Region*, int) {}
  virtual void Saved(DeviceContext&) {}
  virtual void Restored(DeviceContext&, int relative) { (void)relative; }
  virtual void MovedTo(DeviceContext&, int, int) {}
  virtual void BeginComposite(DeviceContext&, const char*, const std::string&) {}
  virtual void EndComposite(DeviceContext&) {}

  // Drawing; FALSE when the device cannot do it.
  virtual BOOL LineTo(DeviceContext& dc, int x, int y) = 0;
  virtual BOOL Polyline(DeviceContext& dc, const POINT* points, int count) = 0;
  virtual BOOL PolyPolygon(DeviceContext& dc, const POINT* points, const INT* counts, int polygons) = 0;
  virtual BOOL Rectangle(DeviceContext& dc, const RECT& rect) = 0;
  virtual BOOL Ellipse(DeviceContext& dc, const RECT& rect) = 0;
  virtual BOOL ArcShape(DeviceContext& dc, ArcKind kind, const RECT& rect, POINT start, POINT end) = 0;
  // A curve too large for the coordinates of ArcShape (the metafile player's), in logical units;
  // FALSE when the back end leaves it to the caller, who draws its outline.
  virtual BOOL FarCurve(DeviceContext&, const ArcFigure&) { return FALSE; }
  virtual BOOL FillRect(DeviceContext& dc, const RECT& rect, HBRUSH brush) = 0;
  virtual BOOL PatBlt(DeviceContext& dc, const RECT& rect, DWORD rop) = 0;
  virtual BOOL FocusRect(DeviceContext& dc, const RECT& rect) = 0;
  virtual COLORREF SetPixel(DeviceContext& dc, int x, int y, COLORREF color) = 0;
  virtual COLORREF GetPixel(DeviceContext&, int, int) { return CLR_INVALID; }
  // The text is Windows-1252; advances holds one advance per byte, already computed.
  virtual BOOL TextOut(DeviceContext& dc, int x, int y, UINT options, const RECT* rect,
                       std::string_view text, const std::vector<int>& advances, bool plain) = 0;
  virtual BOOL GradientFill(DeviceContext& dc, const TRIVERTEX* vertices, ULONG vertexCount,
                            const ULONG* indices, ULONG meshCount, ULONG mode) = 0;
  // source.pixels with srcRect (source pixels) onto dest (logical units).
  virtual BOOL Blit(DeviceContext& dc, BlitCall call, const RECT& dest, const PixelView& source,
                    const RECT& srcRect, DWORD rop) = 0;
};

std::unique_ptr<Device> MakeRasterDevice();
std::unique_ptr<Device> MakeRecordingDevice(int width, int height);
// fileName empty: memory only. Returns null when the file cannot be created.
std::unique_ptr<Device> MakeMetaFileDevice(const std::string& linuxFileName, const RECT* frame,
                                           std::string_view description);
// Ends the metafile: its bytes, written to its file when it has one. False on a write error.
bool FinishMetaFile(Device& device, std::vector<uint8_t>& bytes);

// The same text layout for every back end: where the base line of the first character lies
// relative to the reference point, for the context's alignment, unrotated.
struct TextPlacement {
  int width = 0;
  FontMetrics metrics;
};
TextPlacement PlaceText(DeviceContext& dc, const std::vector<int>& advances);
// The advances added up, held within 2^30 either way: spacing from a metafile may be anything,
// and positions are built from the sum.
int TextWidth(const std::vector<int>& advances);

}  // namespace gdi
