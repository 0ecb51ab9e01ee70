// Inside the drawing device: the objects behind the handles, the device context's state and the
// handle tables. No Debian header here: back ends keep their library types in their own files.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/gdi/gdi.h"
#include "platform/gdi/region_data.h"

namespace gdi {

class Device;

enum class Kind { Pen, Brush, Font, Bitmap, Region, EnhMetaFile, Palette };

struct GdiObject {
  explicit GdiObject(Kind k) : kind(k) {}
  virtual ~GdiObject() = default;
  Kind kind;
  bool stock = false;
  int selectedCount = 0;  // device contexts holding it selected
};

struct PenObject : GdiObject {
  PenObject() : GdiObject(Kind::Pen) {}
  LOGPEN log{};
  int Style() const { return static_cast<int>(log.lopnStyle & PS_STYLE_MASK); }
  // Windows draws styled pens wider than one pixel solid.
  int EffectiveStyle() const { return log.lopnWidth.x > 1 && Style() <= PS_DASHDOTDOT ? PS_SOLID : Style(); }
};

struct BrushObject : GdiObject {
  BrushObject() : GdiObject(Kind::Brush) {}
  LOGBRUSH log{};
  bool IsNull() const { return log.lbStyle == BS_NULL; }
};

struct FontObject : GdiObject {
  FontObject() : GdiObject(Kind::Font) {}
  LOGFONT log{};
};

// Pixels are 32-bit words 0x00RRGGBB, rows top-down without padding, as an RGB24 image surface
// keeps them. A DIB section whose own layout differs keeps its bits apart and is synchronised
// around each use.
struct BitmapObject : GdiObject {
  BitmapObject() : GdiObject(Kind::Bitmap) {}
  int width = 0;
  int height = 0;
  int bitsPerPixel = 32;
  std::vector<uint32_t> pixels;
  // DIB section: the caller-visible bits in their own layout.
  std::vector<uint8_t> dibBits;
  bool isDib = false;
  bool dibTopDown = false;
  int dibStride = 0;
  uint32_t* Data() { return pixels.data(); }
  void PullFromDib();  // caller may have written the bits
  void PushToDib();    // drawing changed the pixels
};

struct RegionObject : GdiObject {
  RegionObject() : GdiObject(Kind::Region) {}
  Region region;
};

struct EnhMetaFileObject : GdiObject {
  EnhMetaFileObject() : GdiObject(Kind::EnhMetaFile) {}
  std::vector<uint8_t> bytes;
};

struct PaletteObject : GdiObject {
  PaletteObject() : GdiObject(Kind::Palette) {}
  std::vector<PALETTEENTRY> entries;
};

// Device to pixel: pixel = device * scale + offset. Identity scale with integral offsets in
// normal drawing; metafile playback scales.
struct Affine {
  double sx = 1, sy = 1, tx = 0, ty = 0;
  bool IsIntegralTranslation() const;
  double X(double x) const { return x * sx + tx; }
  double Y(double y) const { return y * sy + ty; }
};

struct DcState {
  HPEN pen = nullptr;
  HBRUSH brush = nullptr;
  HFONT font = nullptr;
  COLORREF textColor = RGB(0, 0, 0);
  COLORREF bkColor = RGB(255, 255, 255);
  int bkMode = OPAQUE;
  UINT textAlign = TA_LEFT | TA_TOP;
  int rop2 = R2_COPYPEN;
  int polyFillMode = ALTERNATE;
  int arcDirection = AD_COUNTERCLOCKWISE;
  int stretchMode = BLACKONWHITE;
  int mapMode = MM_TEXT;
  POINT viewportOrg{0, 0};
  POINT windowOrg{0, 0};
  POINT current{0, 0};
  std::optional<Region> clip;  // device coordinates; none: the whole surface
  Affine outer;                // device to pixel
  std::optional<Region> metaClip;  // pixels; set while a metafile plays
};

enum class DcKind { Memory, Surface, EnhMetaFile, Recording };

struct DeviceContext {
  DcKind kind = DcKind::Memory;
  DcState state;
  std::vector<DcState> saved;
  HBITMAP bitmap = nullptr;  // memory DCs: the selected bitmap; surface DCs: the surface
  RECT visible{0, 0, 0, 0};  // surface pixels drawn into (surface DCs)
  std::unique_ptr<Device> device;
  int compositeDepth = 0;
  unsigned clipStamp = 1;  // changes whenever the pixel clip may have changed

  PenObject& Pen() const;
  BrushObject& Brush() const;
  FontObject& Font() const;
  BitmapObject* Bitmap() const;
  POINT ToDevice(POINT logical) const;
  RECT ToDevice(RECT logical) const;
  POINT ToLogical(POINT device) const;
  // The pixel clip: the region of the surface drawing may touch, in surface pixels.
  Region PixelClip() const;
  SIZE DeviceSize() const;
  // The drawable area in device units: the surface, or a window's visible part of it.
  RECT DeviceBounds() const;
};

// ---- Handle tables ------------------------------------------------------------------------

HGDIOBJ AddObject(std::unique_ptr<GdiObject> object);
GdiObject* FindObject(HGDIOBJ handle);
template <typename T>
T* Find(HGDIOBJ handle, Kind kind) {
  GdiObject* object = FindObject(handle);
  return object && object->kind == kind ? static_cast<T*>(object) : nullptr;
}
inline PenObject* FindPen(HGDIOBJ h) { return Find<PenObject>(h, Kind::Pen); }
inline BrushObject* FindBrush(HGDIOBJ h) { return Find<BrushObject>(h, Kind::Brush); }
inline FontObject* FindFont(HGDIOBJ h) { return Find<FontObject>(h, Kind::Font); }
inline BitmapObject* FindBitmap(HGDIOBJ h) { return Find<BitmapObject>(h, Kind::Bitmap); }
inline RegionObject* FindRegion(HGDIOBJ h) { return Find<RegionObject>(h, Kind::Region); }
inline EnhMetaFileObject* FindMetaFile(HGDIOBJ h) { return Find<EnhMetaFileObject>(h, Kind::EnhMetaFile); }
void DestroyObject(HGDIOBJ handle);  // removes without checks (metafile handles, temporary objects)

HDC AddDC(std::unique_ptr<DeviceContext> dc);
DeviceContext* FindDC(HDC handle);
void RemoveDC(HDC handle);
void ForEachDC(void (*visit)(DeviceContext&, HGDIOBJ), HGDIOBJ argument);
// Builds a device context with the default objects selected and the given back end.
HDC NewDC(DcKind kind, std::unique_ptr<Device> device, HBITMAP bitmap);
HBITMAP DefaultBitmap();
// Lets a DC whose pixels are made on demand bring them up to date before a blit reads them.
void RefreshPixelSource(HDC dc);

// Hooks the MFC wrappers use to drop their temporary objects when a handle dies.
void ForgetTemporaryWrapper(const void* handle);

// Windows-1252 text to Unicode code points; a symbol font maps letters to Greek.
std::u32string ToCodePoints(std::string_view text, bool symbolFont);
bool IsSymbolFace(const LOGFONT& font);

// Logs a gap once per message.
void Fixme(const char* message);

// Parts of a composite call are hidden from the recording back end.
class CompositeScope {
 public:
  CompositeScope(DeviceContext& dc, const char* name, std::string arguments);
  ~CompositeScope();
  CompositeScope(const CompositeScope&) = delete;
  CompositeScope& operator=(const CompositeScope&) = delete;

 private:
  DeviceContext& m_dc;
};

std::string FormatRect(const RECT& rect);
std::string FormatColor(COLORREF color);

}  // namespace gdi

namespace gdi {

// Top-down 0x00RRGGBB pixels from a DIB of 1, 4, 8, 24 or 32 bits; false for other layouts
// or sizes that do not add up. Reads no further than `available` bytes of bits when given.
bool DibToPixels(const BITMAPINFO* info, const void* bits, std::vector<uint32_t>& pixels, int& width, int& height,
                 size_t available = SIZE_MAX);
// Bytes per row of a DIB, rows padded to four bytes.
inline int DibStride(int width, int bitsPerPixel) { return ((width * bitsPerPixel + 31) / 32) * 4; }
// A bottom-up 24-bit DIB of the pixels (rows padded to four bytes).
std::vector<uint8_t> PixelsToDib24(const uint32_t* pixels, int width, int height, int stride);

}  // namespace gdi
