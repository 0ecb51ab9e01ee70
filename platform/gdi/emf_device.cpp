// The enhanced-metafile back end: every call becomes its record, built with libuemf. Object
// handles of the metafile are given out lowest first and freed when the object is deleted;
// the header's bounds grow with each drawing and its frame follows them unless the caller
// fixed one.
#include <uemf.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>

#include "platform/base/codepage.h"
#include "platform/gdi/device.h"
#include "platform/gdi/surface.h"

namespace gdi {

namespace {

constexpr double kMillimetresPerPixel = 25.4 / 96.0;

U_RECTL ToRectl(const RECT& r) { return U_RECTL{r.left, r.top, r.right, r.bottom}; }
U_POINTL ToPointl(POINT p) { return U_POINTL{p.x, p.y}; }

// Produces the 16-bit units that text and font records carry. With symbol set, each byte becomes
// one unit of the same value, so 0xF0 stays 0xF0. Otherwise each code point from ToCodePoints is
// cast to a single char16_t.
std::u16string Utf16(std::string_view text, bool symbol) {
  std::u16string result;
  if (symbol) {
    // Symbol fonts keep their character codes; the player maps them back the same way.
    for (char c : text) result.push_back(static_cast<char16_t>(static_cast<unsigned char>(c)));
    return result;
  }
  for (char32_t c : ToCodePoints(text, false)) result.push_back(static_cast<char16_t>(c));
  return result;
}

// A Device whose overrides draw nothing: each call appends whole metafile records to m_bytes.
// Finish then patches the header at offset 0 and hands the bytes out.
class MetaFileDevice : public Device {
 public:
  // The header must be the first record because Finish copies and rewrites it at offset 0. Its
  // bounds and frame start as the empty {0, 0, -1, -1} and are filled in only by Finish.
  MetaFileDevice(std::string file, const RECT* frame, std::string_view description) : m_file(std::move(file)) {
    if (frame) m_frame = *frame;
    // The reference device size is the screen in pixels. Its millimetre size is derived from it at
    // 96 dpi, which is the same ratio Finish uses to turn bounds into a frame.
    SIZE screen = GdiGetScreenSize();
    U_SIZEL device{screen.cx, screen.cy};
    U_SIZEL millimetres{static_cast<int32_t>(std::lround(screen.cx * kMillimetresPerPixel)),
                        static_cast<int32_t>(std::lround(screen.cy * kMillimetresPerPixel))};
    std::u16string text = Utf16(description, false);
    // The description gets one terminating NUL only when it has text. An empty description passes
    // zero units and a null pointer.
    if (!text.empty()) text.push_back(0);
    U_RECTL empty{0, 0, -1, -1};
    Append(U_EMRHEADER_set(empty, empty, nullptr, static_cast<U_CBSTR>(text.size()),
                           text.empty() ? nullptr : reinterpret_cast<uint16_t*>(text.data()), device, millimetres, 0));
  }

  const std::string& File() const { return m_file; }

  // Appends the end record, rewrites the header's bounds, frame, byte count, record count and
  // handle count, then copies everything into bytes. bytes is filled even when the file write
  // later fails. The file is written to name.tmp and renamed over the target, so the target only
  // ever receives a complete metafile. On any failure the temporary file is removed and false
  // returned.
  bool Finish(std::vector<uint8_t>& bytes) {
    // The end record: no palette entries.
    uint32_t eof[5] = {U_EMR_EOF, 20, 0, 16, 20};
    // The end record's fields are type, size 20, zero palette entries, palette offset 16 and a
    // trailing repeat of the size. Append counts it, so nRecords below includes both the end
    // record and the header.
    Append(reinterpret_cast<const uint8_t*>(eof), sizeof eof);
    ENHMETAHEADER header;
    std::memcpy(&header, m_bytes.data(), sizeof header);
    // Bounds are inclusive device pixels gathered by Grow, or the empty rectangle when nothing was
    // drawn.
    header.rclBounds = m_hasBounds ? m_bounds : RECT{0, 0, -1, -1};
    if (m_frame) {
      header.rclFrame = *m_frame;
    } else if (m_hasBounds) {
      // The frame is in hundredths of a millimetre. For example, a bound of 100 pixels becomes
      // lround(100 × 0.26458 × 100) = 2646.
      auto hundredths = [](LONG pixels) { return static_cast<LONG>(std::lround(pixels * kMillimetresPerPixel * 100)); };
      header.rclFrame = RECT{hundredths(m_bounds.left), hundredths(m_bounds.top), hundredths(m_bounds.right),
                             hundredths(m_bounds.bottom)};
    } else {
      header.rclFrame = RECT{0, 0, -1, -1};
    }
    header.nBytes = static_cast<DWORD>(m_bytes.size());
    header.nRecords = m_records;
    // Handle 0 is reserved, so the count is one more than the slots. Slots are only cleared and
    // never removed, so this is the largest number of handles ever in use at once.
    header.nHandles = static_cast<WORD>(m_slots.size() + 1);
    std::memcpy(m_bytes.data(), &header, sizeof header);
    bytes = m_bytes;
    // An empty file name keeps the metafile in memory only.
    if (m_file.empty()) return true;
    std::string temporary = m_file + ".tmp";
    FILE* out = std::fopen(temporary.c_str(), "wb");
    if (!out) return false;
    bool written = std::fwrite(bytes.data(), 1, bytes.size(), out) == bytes.size();
    written = std::fclose(out) == 0 && written;
    if (!written || std::rename(temporary.c_str(), m_file.c_str()) != 0) {
      std::remove(temporary.c_str());
      return false;
    }
    return true;
  }

  SIZE Size(const DeviceContext&) const override { return GdiGetScreenSize(); }

  // ---- Objects and state ------------------------------------------------------------------

  void Selected(DeviceContext&, HGDIOBJ object) override {
    // Unknown objects and bitmaps write nothing. HandleOf may first append the object's create
    // record, so creation always precedes its selection in the stream.
    GdiObject* target = FindObject(object);
    if (!target || target->kind == Kind::Bitmap) return;
    Append(U_EMRSELECTOBJECT_set(HandleOf(object)));
  }

  // Only objects that HandleOf gave a handle are deleted in the metafile; stock objects never
  // enter m_handles. Clearing the slot lets HandleOf reuse this handle number, lowest first.
  void ObjectDeleting(DeviceContext&, HGDIOBJ object) override {
    auto it = m_handles.find(object);
    if (it == m_handles.end()) return;
    Append(U_EMRDELETEOBJECT_set(it->second));
    m_slots[it->second - 1] = false;
    m_handles.erase(it);
  }

  // Each call writes one record carrying the value already stored in dc.state. The context must
  // therefore update its state before notifying this device.
  void StateChanged(DeviceContext& dc, StateCall call) override {
    const DcState& s = dc.state;
    switch (call) {
      case StateCall::TextColor: Append(U_EMRSETTEXTCOLOR_set(Color(s.textColor))); break;
      case StateCall::BkColor: Append(U_EMRSETBKCOLOR_set(Color(s.bkColor))); break;
      case StateCall::BkMode: Append(U_EMRSETBKMODE_set(static_cast<uint32_t>(s.bkMode))); break;
      case StateCall::TextAlign: Append(U_EMRSETTEXTALIGN_set(s.textAlign)); break;
      case StateCall::Rop2: Append(U_EMRSETROP2_set(static_cast<uint32_t>(s.rop2))); break;
      case StateCall::PolyFillMode: Append(U_EMRSETPOLYFILLMODE_set(static_cast<uint32_t>(s.polyFillMode))); break;
      case StateCall::ArcDirection: Append(U_EMRSETARCDIRECTION_set(static_cast<uint32_t>(s.arcDirection))); break;
      case StateCall::StretchMode: Append(U_EMRSETSTRETCHBLTMODE_set(static_cast<uint32_t>(s.stretchMode))); break;
      case StateCall::MapMode: Append(U_EMRSETMAPMODE_set(static_cast<uint32_t>(s.mapMode))); break;
      case StateCall::ViewportOrg: Append(U_EMRSETVIEWPORTORGEX_set(ToPointl(s.viewportOrg))); break;
      case StateCall::WindowOrg: Append(U_EMRSETWINDOWORGEX_set(ToPointl(s.windowOrg))); break;
    }
  }

  // Intersect and exclude calls need a non-null rect. A null region writes a 16-byte record with
  // zero data size.
  void ClipChanged(DeviceContext&, ClipCall call, const RECT* rect, const Region* region, int mode) override {
    if (call == ClipCall::IntersectRect) {
      Append(U_EMRINTERSECTCLIPRECT_set(ToRectl(*rect)));
    } else if (call == ClipCall::ExcludeRect) {
      Append(U_EMREXCLUDECLIPRECT_set(ToRectl(*rect)));
    } else {
      // Region data: a 32-byte header and the rectangles, in device units.
      std::vector<RECT> rects = region ? region->Rects() : std::vector<RECT>{};
      // Two rectangles give dataSize 32 + 32 = 64, so the record is 4 + 16 = 20 dwords, or 80
      // bytes.
      uint32_t dataSize = region ? static_cast<uint32_t>(32 + 16 * rects.size()) : 0;
      std::vector<uint32_t> record(4 + dataSize / 4, 0);
      record[0] = U_EMR_EXTSELECTCLIPRGN;
      record[1] = static_cast<uint32_t>(record.size() * 4);
      record[2] = dataSize;
      record[3] = static_cast<uint32_t>(mode);
      if (region) {
        RECT box = region->Box();
        // This is the region data header: its own size 32, type 1, rectangle count, rectangle
        // bytes and bounding box. The rectangles follow at dword 12, which is byte 48 of the
        // record.
        uint32_t head[8] = {32, 1, static_cast<uint32_t>(rects.size()), static_cast<uint32_t>(16 * rects.size()),
                            static_cast<uint32_t>(box.left), static_cast<uint32_t>(box.top),
                            static_cast<uint32_t>(box.right), static_cast<uint32_t>(box.bottom)};
        std::memcpy(record.data() + 4, head, sizeof head);
        // An empty region has no rectangles, and its vector no storage to copy from.
        if (!rects.empty()) std::memcpy(record.data() + 12, rects.data(), 16 * rects.size());
      }
      Append(reinterpret_cast<const uint8_t*>(record.data()), record.size() * 4);
    }
  }

  void Saved(DeviceContext&) override { Append(U_EMRSAVEDC_set()); }
  // relative is passed through unchanged. A negative value counts back from the latest save.
  void Restored(DeviceContext&, int relative) override { Append(U_EMRRESTOREDC_set(relative)); }
  // A move draws nothing, so the bounds do not grow.
  void MovedTo(DeviceContext&, int x, int y) override { Append(U_EMRMOVETOEX_set(U_POINTL{x, y})); }

  // ---- Drawing ----------------------------------------------------------------------------

  BOOL LineTo(DeviceContext& dc, int x, int y) override {
    // The drawn segment runs from the current position, so both ends widen the bounds.
    POINT points[2] = {dc.state.current, POINT{x, y}};
    Grow(dc, points, 2);
    Append(U_EMRLINETO_set(U_POINTL{x, y}));
    return TRUE;
  }

  BOOL Polyline(DeviceContext& dc, const POINT* points, int count) override {
    U_RECTL bounds = Grow(dc, points, count);
    Append(U_EMRPOLYLINE_set(bounds, static_cast<uint32_t>(count), Points(points, count).data()));
    return TRUE;
  }

  // total is the sum of all counts and must match the number of points given. A single polygon is
  // written as a plain polygon record instead of a poly-polygon.
  BOOL PolyPolygon(DeviceContext& dc, const POINT* points, const INT* counts, int polygons) override {
    uint32_t total = 0;
    std::vector<uint32_t> sizes;
    for (int i = 0; i < polygons; ++i) {
      sizes.push_back(static_cast<uint32_t>(counts[i]));
      total += sizes.back();
    }
    U_RECTL bounds = Grow(dc, points, static_cast<int>(total));
    std::vector<U_POINTL> all = Points(points, static_cast<int>(total));
    if (polygons == 1)
      Append(U_EMRPOLYGON_set(bounds, total, all.data()));
    else
      Append(U_EMRPOLYPOLYGON_set(bounds, static_cast<uint32_t>(polygons), sizes.data(), total, all.data()));
    return TRUE;
  }

  BOOL Rectangle(DeviceContext& dc, const RECT& r) override {
    // The record keeps the caller's rectangle, while the bounds exclude its right and bottom
    // edges.
    GrowRect(dc, r);
    Append(U_EMRRECTANGLE_set(ToRectl(r)));
    return TRUE;
  }

  BOOL Ellipse(DeviceContext& dc, const RECT& r) override {
    GrowRect(dc, r);
    Append(U_EMRELLIPSE_set(ToRectl(r)));
    return TRUE;
  }

  BOOL ArcShape(DeviceContext& dc, ArcKind kind, const RECT& r, POINT start, POINT end) override {
    // Arcs, pies and chords are bounded by their whole ellipse rectangle, not only the drawn part.
    GrowRect(dc, r);
    auto set = kind == ArcKind::Arc ? U_EMRARC_set : kind == ArcKind::Pie ? U_EMRPIE_set : U_EMRCHORD_set;
    Append(set(ToRectl(r), ToPointl(start), ToPointl(end)));
    return TRUE;
  }

  // A brush fill is a rectangle with the null pen one pixel larger, which covers exactly the
  // same pixels; the context's own pen and brush are selected again after it.
  BOOL FillRect(DeviceContext& dc, const RECT& r, HBRUSH brush) override {
    GrowRect(dc, r);
    Append(U_EMRSELECTOBJECT_set(HandleOf(brush)));
    Append(U_EMRSELECTOBJECT_set(HandleOf(GetStockObject(NULL_PEN))));
    // The rectangle is one pixel larger on the right and bottom because the null pen leaves the
    // last column and row unpainted.
    Append(U_EMRRECTANGLE_set(U_RECTL{r.left, r.top, r.right + 1, r.bottom + 1}));
    Append(U_EMRSELECTOBJECT_set(HandleOf(dc.state.brush)));
    Append(U_EMRSELECTOBJECT_set(HandleOf(dc.state.pen)));
    return TRUE;
  }

  // Written as a BitBlt record with no bitmap info and no bits, so only the raster operation over
  // the destination rectangle is carried.
  BOOL PatBlt(DeviceContext& dc, const RECT& r, DWORD rop) override {
    U_RECTL bounds = GrowRect(dc, r);
    U_XFORM identity = xform_set(1, 0, 0, 1, 0, 0);
    Append(U_EMRBITBLT_set(bounds, U_POINTL{r.left, r.top}, U_POINTL{r.right - r.left, r.bottom - r.top},
                           U_POINTL{0, 0}, identity, U_RGB(0, 0, 0), U_DIB_RGB_COLORS, rop, nullptr, 0, nullptr));
    return TRUE;
  }

  // Writes no record and leaves the bounds unchanged.
  BOOL FocusRect(DeviceContext&, const RECT&) override {
    Fixme("DrawFocusRect is not written to metafiles");
    return TRUE;
  }

  // There is no surface to read back, so the requested colour is returned as the one set.
  COLORREF SetPixel(DeviceContext& dc, int x, int y, COLORREF color) override {
    POINT p{x, y};
    Grow(dc, &p, 1);
    Append(U_EMRSETPIXELV_set(U_POINTL{x, y}, Color(color)));
    return color;
  }

  // The record's bounds come from the text box rotated by the escapement. For example, with
  // escapement 900 the angle is 90°, so c = 0 and s = 1. A 50×10 box aligned top-left then has
  // corners (x, y), (x, y−50), (x+10, y−50) and (x+10, y).
  BOOL TextOut(DeviceContext& dc, int x, int y, UINT options, const RECT* rect, std::string_view text,
               const std::vector<int>& advances, bool) override {
    const LOGFONT& font = dc.Font().log;
    std::u16string wide = Utf16(text, IsSymbolFace(font));
    std::vector<uint32_t> dx(advances.begin(), advances.end());
    TextPlacement place = PlaceText(dc, advances);
    // The text's box, turned with the font's escapement, bounds the record.
    double angle = font.lfEscapement / 10.0 * 3.14159265358979323846 / 180.0;
    double c = std::cos(angle), s = std::sin(angle);
    double w = place.width, h = place.metrics.height;
    UINT align = dc.state.textAlign;
    // TA_CENTER shares its bit with TA_RIGHT, and TA_BASELINE shares its bit with TA_BOTTOM. The
    // equality tests must therefore come first, or centred text would be placed as right-aligned.
    double u0 = (align & TA_CENTER) == TA_CENTER ? -w / 2 : (align & TA_RIGHT) ? -w : 0;
    double v0 = (align & TA_BASELINE) == TA_BASELINE ? -place.metrics.ascent : (align & TA_BOTTOM) ? -h : 0;
    // Along the base line (cos, -sin), down the cell (sin, cos), in device pixels.
    POINT corners[4];
    const double us[4] = {u0, u0 + w, u0 + w, u0}, vs[4] = {v0, v0, v0 + h, v0 + h};
    for (int i = 0; i < 4; ++i)
      corners[i] = POINT{x + static_cast<LONG>(std::lround(us[i] * c + vs[i] * s)),
                         y + static_cast<LONG>(std::lround(-us[i] * s + vs[i] * c))};
    // An empty text draws nothing but its opaque rectangle; it is still a record, of no
    // characters, as Windows writes it.
    U_RECTL bounds = !text.empty() ? Grow(dc, corners, 4) : rect ? GrowRect(dc, *rect) : U_RECTL{0, 0, -1, -1};
    // With no rectangle, a zero clip rectangle is written.
    U_RECTL clip = rect ? ToRectl(*rect) : U_RECTL{0, 0, 0, 0};
    // libuemf refuses a missing spacing array even for no characters.
    uint32_t noSpacing = 0;
    // Two bytes per character, matching the UTF-16 units. The returned body is allocated by
    // libuemf and is freed below, once the record built from it has been appended.
    char* body = emrtext_set(U_POINTL{x, y}, static_cast<U_NUM_STR>(wide.size()), 2, wide.data(), options, clip,
                             dx.empty() ? &noSpacing : dx.data());
    if (!body) return FALSE;
    Append(U_EMREXTTEXTOUTW_set(bounds, U_GM_COMPATIBLE, 0, 0, reinterpret_cast<PU_EMRTEXT>(body)));
    std::free(body);
    return TRUE;
  }

  // Bounds come from the vertex positions only. Vertices are copied byte for byte into libuemf's
  // type, and the index array is passed as 32-bit values.
  BOOL GradientFill(DeviceContext& dc, const TRIVERTEX* vertices, ULONG vertexCount, const ULONG* indices,
                    ULONG meshCount, ULONG mode) override {
    std::vector<POINT> points;
    for (ULONG i = 0; i < vertexCount; ++i) points.push_back(POINT{vertices[i].x, vertices[i].y});
    U_RECTL bounds = Grow(dc, points.data(), static_cast<int>(points.size()));
    std::vector<U_TRIVERTEX> copies(vertexCount);
    std::memcpy(copies.data(), vertices, sizeof(TRIVERTEX) * vertexCount);
    Append(U_EMRGRADIENTFILL_set(bounds, vertexCount, meshCount, mode, copies.data(),
                                 const_cast<uint32_t*>(reinterpret_cast<const uint32_t*>(indices))));
    return TRUE;
  }

  // Every blit becomes a StretchDIBits record with the source pixels as a 24-bit DIB.
  BOOL Blit(DeviceContext& dc, BlitCall, const RECT& requestedDest, const PixelView& source,
            const RECT& requestedSrc, DWORD rop) override {
    RECT dest = requestedDest, srcRect = requestedSrc;
    if (!WithinSource(source, dest, srcRect)) return TRUE;
    int left = std::min(srcRect.left, srcRect.right), top = std::min(srcRect.top, srcRect.bottom);
    int w = std::abs(srcRect.right - srcRect.left), h = std::abs(srcRect.bottom - srcRect.top);
    // A cut that leaves no width or height writes nothing and still reports success.
    if (w == 0 || h == 0) return TRUE;
    std::vector<uint32_t> part(static_cast<size_t>(w) * static_cast<size_t>(h), 0);
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) {
        int sx = left + x, sy = top + y;
        // Pixels outside the source stay 0 in the buffer.
        if (sx >= 0 && sy >= 0 && sx < source.width && sy < source.height)
          part[static_cast<size_t>(y) * static_cast<size_t>(w) + static_cast<size_t>(x)] =
              source.pixels[static_cast<size_t>(sy) * static_cast<size_t>(source.stride) + static_cast<size_t>(sx)];
      }
    std::vector<uint8_t> bits = PixelsToDib24(part.data(), w, h, w);
    // 3780 pixels per metre is about 96 dpi.
    U_BITMAPINFOHEADER header = bitmapinfoheader_set(w, h, 1, 24, U_BI_RGB, static_cast<uint32_t>(bits.size()), 3780, 3780, 0, 0);
    PU_BITMAPINFO info = bitmapinfo_set(header, nullptr);
    U_RECTL bounds = GrowRect(dc, dest);
    // A reversed source rectangle is copied in normal order, and the mirroring moves to the
    // destination size. For example, a source running from 10 to 0 is copied from 0 with width 10,
    // and the destination width is negated.
    int32_t flipX = srcRect.right < srcRect.left ? -1 : 1, flipY = srcRect.bottom < srcRect.top ? -1 : 1;
    Append(U_EMRSTRETCHDIBITS_set(bounds, U_POINTL{dest.left, dest.top},
                                  U_POINTL{(dest.right - dest.left) * flipX, (dest.bottom - dest.top) * flipY},
                                  U_POINTL{0, 0}, U_POINTL{w, h}, U_DIB_RGB_COLORS, rop, info,
                                  static_cast<uint32_t>(bits.size()), reinterpret_cast<char*>(bits.data())));
    std::free(info);
    return TRUE;
  }

 private:
  static U_COLORREF Color(COLORREF c) { return U_RGB(GetRValue(c), GetGValue(c), GetBValue(c)); }

  // Only the source's own pixels are written: a source rectangle reaching past them (a hostile
  // metafile may ask for 2^27 columns) is cut to them, and the destination with it, in the
  // proportion of the stretch. False when nothing of the source is left.
  static bool WithinSource(const PixelView& source, RECT& dest, RECT& src) {
    auto cut = [](LONG& srcFrom, LONG& srcTo, LONG& destFrom, LONG& destTo, LONG size) {
      const LONG low = std::max<LONG>(std::min(srcFrom, srcTo), 0),
                 high = std::min<LONG>(std::max(srcFrom, srcTo), size);
      if (low >= high) return false;
      // A source already within the pixels is left untouched, so nothing is rounded.
      if (std::min(srcFrom, srcTo) >= 0 && std::max(srcFrom, srcTo) <= size) return true;
      const double scale =
          (static_cast<double>(destTo) - destFrom) / (static_cast<double>(srcTo) - srcFrom);
      auto place = [&](LONG at) {
        return static_cast<LONG>(
            std::lround(destFrom + (static_cast<double>(at) - srcFrom) * scale));
      };
      const LONG from = srcFrom < srcTo ? low : high, to = srcFrom < srcTo ? high : low;
      // place reads destFrom by reference, so destTo must be computed before destFrom is
      // overwritten.
      destTo = place(to);
      destFrom = place(from);
      srcFrom = from;
      srcTo = to;
      return true;
    };
    return cut(src.left, src.right, dest.left, dest.right, source.width) &&
           cut(src.top, src.bottom, dest.top, dest.bottom, source.height);
  }

  static std::vector<U_POINTL> Points(const POINT* points, int count) {
    std::vector<U_POINTL> result(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i) result[static_cast<size_t>(i)] = ToPointl(points[i]);
    return result;
  }

  // A null result from a libuemf builder writes nothing. Otherwise the record's size is taken from
  // its own header, and the buffer is freed after it is copied.
  void Append(char* record) {
    if (!record) return;
    const auto* emr = reinterpret_cast<const U_EMR*>(record);
    Append(reinterpret_cast<const uint8_t*>(record), emr->nSize);
    std::free(record);
  }

  // Each call counts one record, so callers must pass exactly one whole record at a time.
  void Append(const uint8_t* data, size_t size) {
    m_bytes.insert(m_bytes.end(), data, data + size);
    ++m_records;
  }

  // The metafile's handle for an object, creating it on first use; stock objects have fixed ones.
  uint32_t HandleOf(HGDIOBJ object) {
    // Stock objects from index 0 through DC_PEN map to U_STOCK_OBJECT with their index, and no
    // create record is written for them.
    for (int i = 0; i <= DC_PEN; ++i)
      if (GetStockObject(i) == object) return U_STOCK_OBJECT | static_cast<uint32_t>(i);
    auto it = m_handles.find(object);
    if (it != m_handles.end()) return it->second;
    // The lowest free slot is reused. For example, slots {true, false, true} give slot 1 and
    // therefore handle 2. When no slot is free, one is added at the end.
    size_t slot = std::find(m_slots.begin(), m_slots.end(), false) - m_slots.begin();
    if (slot == m_slots.size()) m_slots.push_back(false);
    m_slots[slot] = true;
    auto handle = static_cast<uint32_t>(slot + 1);
    m_handles[object] = handle;
    // The create record goes out immediately, ahead of the caller's select record. An object that
    // is not a pen, brush or font gets a handle but no create record.
    if (PenObject* pen = FindPen(object)) {
      // Only the pen's x width is written; the y width is 0.
      Append(U_EMRCREATEPEN_set(handle, logpen_set(pen->log.lopnStyle, U_POINT{pen->log.lopnWidth.x, 0}, Color(pen->log.lopnColor))));
    } else if (BrushObject* brush = FindBrush(object)) {
      Append(U_EMRCREATEBRUSHINDIRECT_set(
          handle, logbrush_set(brush->log.lbStyle, Color(brush->log.lbColor), static_cast<int32_t>(brush->log.lbHatch))));
    } else if (FontObject* font = FindFont(object)) {
      const LOGFONT& f = font->log;
      std::u16string face = Utf16(f.lfFaceName, false);
      // The face name is padded with NULs, or cut, to exactly the fixed face size.
      face.resize(U_LF_FACESIZE, 0);
      U_LOGFONT log = logfont_set(f.lfHeight, f.lfWidth, f.lfEscapement, f.lfOrientation, f.lfWeight, f.lfItalic,
                                  f.lfUnderline, f.lfStrikeOut, f.lfCharSet, f.lfOutPrecision, f.lfClipPrecision,
                                  f.lfQuality, f.lfPitchAndFamily, reinterpret_cast<uint16_t*>(face.data()));
      Append(U_EMREXTCREATEFONTINDIRECTW_set(handle, reinterpret_cast<const char*>(&log), nullptr));
    }
    return handle;
  }

  // Rectangles cover their pixels up to right - 1 and bottom - 1.
  U_RECTL GrowRect(DeviceContext& dc, const RECT& r) {
    // Corners are normalised first and the right and bottom edges excluded. For example, {10, 10,
    // 20, 20} gives (10, 10) and (19, 19).
    POINT corners[2] = {POINT{std::min(r.left, r.right), std::min(r.top, r.bottom)},
                        POINT{std::max(r.left, r.right) - 1, std::max(r.top, r.bottom) - 1}};
    return Grow(dc, corners, 2);
  }

  // Adds the drawn points, in device units and widened by the pen, to the header's bounds;
  // returns the record's own bounds.
  U_RECTL Grow(DeviceContext& dc, const POINT* points, int count) {
    // The box starts inverted, so the first point sets all four sides.
    RECT box{INT32_MAX, INT32_MAX, INT32_MIN, INT32_MIN};
    for (int i = 0; i < count; ++i) {
      POINT d = dc.ToDevice(points[i]);
      box.left = std::min(box.left, d.x);
      box.top = std::min(box.top, d.y);
      box.right = std::max(box.right, d.x);
      box.bottom = std::max(box.bottom, d.y);
    }
    // The box widens by half the current pen's width, so a 5-pixel pen adds 2 on each side. The
    // null pen adds nothing.
    int widen = dc.Pen().Style() == PS_NULL ? 0 : dc.Pen().log.lopnWidth.x / 2;
    ::InflateRect(&box, widen, widen);
    if (!m_hasBounds) {
      m_bounds = box;
      m_hasBounds = true;
    } else {
      m_bounds = RECT{std::min(m_bounds.left, box.left), std::min(m_bounds.top, box.top),
                      std::max(m_bounds.right, box.right), std::max(m_bounds.bottom, box.bottom)};
    }
    return ToRectl(box);
  }

  std::string m_file;
  std::vector<uint8_t> m_bytes;
  uint32_t m_records = 0;
  // Maps an object to its metafile handle, which is its slot index plus one.
  std::map<HGDIOBJ, uint32_t> m_handles;
  // Indexed by handle minus one; true while that handle is in use.
  std::vector<bool> m_slots;
  // Meaningful only once m_hasBounds is set.
  RECT m_bounds{0, 0, -1, -1};
  bool m_hasBounds = false;
  // The caller's frame in hundredths of a millimetre. When present, it overrides the frame derived
  // from the bounds.
  std::optional<RECT> m_frame;
};

}  // namespace

// With a file name, the temporary file is created and removed at once, and null is returned if it
// cannot be created. An empty name gives a memory-only metafile.
std::unique_ptr<Device> MakeMetaFileDevice(const std::string& linuxFileName, const RECT* frame,
                                           std::string_view description) {
  if (!linuxFileName.empty()) {
    // The file must be creatable now, as Windows creates it here.
    std::string temporary = linuxFileName + ".tmp";
    FILE* probe = std::fopen(temporary.c_str(), "wb");
    if (!probe) return nullptr;
    std::fclose(probe);
    std::remove(temporary.c_str());
  }
  return std::make_unique<MetaFileDevice>(linuxFileName, frame, description);
}

bool FinishMetaFile(Device& device, std::vector<uint8_t>& bytes) {
  // Returns false for any device that is not a metafile device, without touching bytes.
  auto* metafile = dynamic_cast<MetaFileDevice*>(&device);
  return metafile && metafile->Finish(bytes);
}

}  // namespace gdi
