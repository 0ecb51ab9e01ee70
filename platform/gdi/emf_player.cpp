// Playing enhanced metafiles: PlayEnhMetaFile. Each record this library writes (and the common
// ones other programs write) is replayed through the Windows calls on the target context, with
// the picture's frame mapped onto the target rectangle. Records are checked against their size
// before anything is read, so a damaged file stops playing instead of reading past its end.
#include <algorithm>
#include <cmath>
#include <map>
#include <string>

#include "platform/base/codepage.h"
#include "platform/gdi/device.h"
#include "platform/gdi/metafile_format.h"

namespace gdi {

namespace {

enum : uint32_t {
  kHeader = 1, kPolygon = 3, kPolyline = 4, kPolyPolygon = 8, kSetWindowOrg = 10, kSetViewportOrg = 12,
  kEof = 14, kSetPixel = 15, kSetMapMode = 17, kSetBkMode = 18, kSetPolyFillMode = 19, kSetRop2 = 20,
  kSetStretchBltMode = 21, kSetTextAlign = 22, kSetTextColor = 24, kSetBkColor = 25, kMoveTo = 27,
  kExcludeClipRect = 29, kIntersectClipRect = 30, kSaveDC = 33, kRestoreDC = 34, kSelectObject = 37,
  kCreatePen = 38, kCreateBrush = 39, kDeleteObject = 40, kEllipse = 42, kRectangle = 43, kArc = 45, kChord = 46,
  kPie = 47, kLineTo = 54, kSetArcDirection = 57, kExtSelectClipRgn = 75, kBitBlt = 76, kStretchDIBits = 81,
  kCreateFont = 82, kExtTextOutW = 84, kPolygon16 = 86, kPolyline16 = 87, kPolyPolygon16 = 91, kGradientFill = 118,
};

std::string Utf16ToCp1252(const uint8_t* data, uint32_t count, bool symbol) {
  std::string result;
  std::string utf8;
  for (uint32_t i = 0; i < count; ++i) {
    uint32_t c = data[2 * i] | (static_cast<uint32_t>(data[2 * i + 1]) << 8);
    if (symbol) {
      result.push_back(static_cast<char>(c & 0xFF));
      continue;
    }
    if (c < 0x80) {
      utf8.push_back(static_cast<char>(c));
    } else if (c < 0x800) {
      utf8.push_back(static_cast<char>(0xC0 | (c >> 6)));
      utf8.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else {
      utf8.push_back(static_cast<char>(0xE0 | (c >> 12)));
      utf8.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
      utf8.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    }
  }
  return symbol ? result : Utf8ToCp1252(utf8);
}

// Coordinates, sizes and origins from a record are held within 2^27 either way, far beyond any
// picture, so that the sums and differences drawing makes of a few of them stay inside 32 bits.
constexpr int32_t kCoordinateLimit = 1 << 27;

int32_t Coordinate(int32_t value) {
  return std::clamp(value, -kCoordinateLimit, kCoordinateLimit);
}

// A record read with its coordinates held.
class CoordinateReader {
 public:
  explicit CoordinateReader(const RecordReader& r) : m_r(r) {}
  int32_t operator()(uint32_t offset) const { return Coordinate(m_r.I32(offset)); }

 private:
  const RecordReader& m_r;
};

class Player {
 public:
  Player(HDC target, int baseLevel) : m_dc(target), m_baseLevel(baseLevel) {}

  ~Player() {
    for (auto& entry : m_objects) DeleteObject(entry.second);
  }

  // Objects stay selected until the caller restores the context; delete them after that.
  void Release() {
    for (auto& entry : m_objects) DeleteObject(entry.second);
    m_objects.clear();
  }

  // False at the end record.
  bool Play(const RecordReader& r) {
    uint32_t type = r.U32(0);
    const CoordinateReader c(r);
    switch (type) {
      case kHeader: break;
      case kEof: return false;
      case kSetTextColor: SetTextColor(m_dc, r.U32(8)); break;
      case kSetBkColor: SetBkColor(m_dc, r.U32(8)); break;
      case kSetBkMode: SetBkMode(m_dc, r.I32(8)); break;
      case kSetTextAlign: SetTextAlign(m_dc, r.U32(8)); break;
      case kSetRop2: SetROP2(m_dc, r.I32(8)); break;
      case kSetPolyFillMode: SetPolyFillMode(m_dc, r.I32(8)); break;
      case kSetStretchBltMode: SetStretchBltMode(m_dc, r.I32(8)); break;
      case kSetArcDirection: SetArcDirection(m_dc, r.I32(8)); break;
      case kSetMapMode: SetMapMode(m_dc, r.I32(8)); break;
      case kSetViewportOrg: SetViewportOrgEx(m_dc, c(8), c(12), nullptr); break;
      case kSetWindowOrg: SetWindowOrgEx(m_dc, c(8), c(12), nullptr); break;
      case kMoveTo: MoveToEx(m_dc, c(8), c(12), nullptr); break;
      case kLineTo: LineTo(m_dc, c(8), c(12)); break;
      case kSetPixel: SetPixel(m_dc, c(8), c(12), r.U32(16)); break;
      case kSaveDC: SaveDC(m_dc), ++m_depth; break;
      case kRestoreDC: {
        int relative = r.I32(8);
        // A metafile restores only what it saved itself.
        if (relative < 0 && relative >= -m_depth) {
          RestoreDC(m_dc, relative);
          m_depth += relative;
        }
        break;
      }
      case kIntersectClipRect: IntersectClipRect(m_dc, c(8), c(12), c(16), c(20)); break;
      case kExcludeClipRect: ExcludeClipRect(m_dc, c(8), c(12), c(16), c(20)); break;
      case kRectangle: Rectangle(m_dc, c(8), c(12), c(16), c(20)); break;
      case kEllipse: Ellipse(m_dc, c(8), c(12), c(16), c(20)); break;
      case kArc:
      case kChord:
      case kPie: {
        auto call = type == kArc ? ::Arc : type == kPie ? ::Pie : ::Chord;
        call(m_dc, c(8), c(12), c(16), c(20), c(24), c(28), c(32), c(36));
        break;
      }
      case kPolygon:
      case kPolyline:
      case kPolygon16:
      case kPolyline16: PlayPoly(r, type); break;
      case kPolyPolygon:
      case kPolyPolygon16: PlayPolyPolygon(r, type == kPolyPolygon16); break;
      case kCreatePen: {
        LOGPEN log{r.U32(12), POINT{c(16), c(20)}, r.U32(24)};
        Store(r.U32(8), CreatePenIndirect(&log));
        break;
      }
      case kCreateBrush: {
        LOGBRUSH log{r.U32(12), r.U32(16), r.U32(20)};
        Store(r.U32(8), CreateBrushIndirect(&log));
        break;
      }
      case kCreateFont: PlayCreateFont(r); break;
      case kSelectObject: {
        uint32_t ih = r.U32(8);
        HGDIOBJ object = (ih & 0x80000000u) ? GetStockObject(static_cast<int>(ih & 0x7FFFFFFFu)) : Lookup(ih);
        if (object) SelectObject(m_dc, object);
        break;
      }
      case kDeleteObject: {
        auto it = m_objects.find(r.U32(8));
        if (it != m_objects.end() && DeleteObject(it->second)) m_objects.erase(it);
        break;
      }
      case kExtSelectClipRgn: PlayClipRegion(r); break;
      case kExtTextOutW: PlayText(r); break;
      case kGradientFill: PlayGradient(r); break;
      case kStretchDIBits: PlayBits(r, 72, 24, 28, 32, 36, 40, 44, 48, 52, 56, 60, 64, 68); break;
      case kBitBlt:
        if (r.U32(88) == 0)
          PatBlt(m_dc, c(24), c(28), c(32), c(36), r.U32(40));
        else
          PlayBits(r, 32, 24, 28, 44, 48, 0, 0, 84, 88, 92, 96, 80, 40);
        break;
      default: Fixme("PlayEnhMetaFile: a record type is skipped"); break;
    }
    return true;
  }

 private:
  void Store(uint32_t ih, HGDIOBJ object) {
    if (!object) return;
    auto it = m_objects.find(ih);
    if (it != m_objects.end()) DeleteObject(it->second);
    m_objects[ih] = object;
  }

  HGDIOBJ Lookup(uint32_t ih) const {
    auto it = m_objects.find(ih);
    return it == m_objects.end() ? nullptr : it->second;
  }

  void PlayPoly(const RecordReader& r, uint32_t type) {
    bool small = type == kPolygon16 || type == kPolyline16;
    uint32_t count = r.U32(24), size = small ? 4 : 8;
    if (count == 0 || count > r.Size() / size || !r.Has(28, count * size)) return;
    std::vector<POINT> points(count);
    for (uint32_t i = 0; i < count; ++i)
      points[i] = small ? POINT{r.I16(28 + 4 * i), r.I16(30 + 4 * i)}
                        : POINT{Coordinate(r.I32(28 + 8 * i)), Coordinate(r.I32(32 + 8 * i))};
    if (type == kPolygon || type == kPolygon16)
      Polygon(m_dc, points.data(), static_cast<int>(count));
    else
      Polyline(m_dc, points.data(), static_cast<int>(count));
  }

  void PlayPolyPolygon(const RecordReader& r, bool small) {
    uint32_t polygons = r.U32(24), total = r.U32(28), size = small ? 4 : 8;
    if (polygons == 0 || polygons > r.Size() / 4 || total > r.Size() / size || !r.Has(32, polygons * 4)) return;
    uint32_t start = 32 + polygons * 4;
    if (!r.Has(start, total * size)) return;
    std::vector<INT> counts(polygons);
    uint64_t sum = 0;
    for (uint32_t i = 0; i < polygons; ++i) sum += counts[i] = static_cast<INT>(r.U32(32 + 4 * i));
    if (sum != total) return;
    std::vector<POINT> points(total);
    for (uint32_t i = 0; i < total; ++i)
      points[i] =
          small ? POINT{r.I16(start + 4 * i), r.I16(start + 2 + 4 * i)}
                : POINT{Coordinate(r.I32(start + 8 * i)), Coordinate(r.I32(start + 4 + 8 * i))};
    PolyPolygon(m_dc, points.data(), counts.data(), static_cast<int>(polygons));
  }

  void PlayCreateFont(const RecordReader& r) {
    if (!r.Has(12, 92)) return;
    LOGFONT log{};
    log.lfHeight = Coordinate(r.I32(12));
    log.lfWidth = Coordinate(r.I32(16));
    log.lfEscapement = r.I32(20);
    log.lfOrientation = r.I32(24);
    log.lfWeight = r.I32(28);
    const uint8_t* bytes = r.At(32);
    log.lfItalic = bytes[0];
    log.lfUnderline = bytes[1];
    log.lfStrikeOut = bytes[2];
    log.lfCharSet = bytes[3];
    log.lfOutPrecision = bytes[4];
    log.lfClipPrecision = bytes[5];
    log.lfQuality = bytes[6];
    log.lfPitchAndFamily = bytes[7];
    uint32_t length = 0;
    while (length < LF_FACESIZE && r.U16(40 + 2 * length) != 0) ++length;
    std::string face = Utf16ToCp1252(r.At(40), length, false);
    std::snprintf(log.lfFaceName, LF_FACESIZE, "%s", face.c_str());
    Store(r.U32(8), CreateFontIndirect(&log));
  }

  void PlayClipRegion(const RecordReader& r) {
    uint32_t dataSize = r.U32(8);
    int mode = r.I32(12);
    if (dataSize == 0) {
      if (mode == RGN_COPY) SelectClipRgn(m_dc, nullptr);
      return;
    }
    if (!r.Has(16, dataSize) || dataSize < 32) return;
    uint32_t count = r.U32(24);
    if (count > (dataSize - 32) / 16) return;
    HRGN region = CreateRectRgn(0, 0, 0, 0);
    for (uint32_t i = 0; i < count; ++i) {
      uint32_t at = 48 + 16 * i;
      const CoordinateReader c(r);
      HRGN part = CreateRectRgn(c(at), c(at + 4), c(at + 8), c(at + 12));
      CombineRgn(region, region, part, RGN_OR);
      DeleteObject(part);
    }
    ExtSelectClipRgn(m_dc, region, mode);
    DeleteObject(region);
  }

  void PlayText(const RecordReader& r) {
    const CoordinateReader c(r);
    POINT reference{c(36), c(40)};
    uint32_t count = r.U32(44), offString = r.U32(48), options = r.U32(52);
    bool hasRect = !(options & 0x100);
    RECT rect{c(56), c(60), c(64), c(68)};
    uint32_t offDx = r.U32(hasRect ? 72 : 56);
    if (count > r.Size() / 2 || !r.Has(offString, count * 2)) return;
    DeviceContext* dc = FindDC(m_dc);
    std::string text = Utf16ToCp1252(r.At(offString), count, dc && IsSymbolFace(dc->Font().log));
    std::vector<INT> dx;
    if (offDx && r.Has(offDx, count * 4) && text.size() == count)
      for (uint32_t i = 0; i < count; ++i) dx.push_back(c(offDx + 4 * i));
    ExtTextOut(m_dc, reference.x, reference.y, options & (ETO_OPAQUE | ETO_CLIPPED), hasRect ? &rect : nullptr,
               text.c_str(), static_cast<UINT>(text.size()), dx.empty() ? nullptr : dx.data());
  }

  void PlayGradient(const RecordReader& r) {
    uint32_t vertexCount = r.U32(24), meshCount = r.U32(28), mode = r.U32(32);
    uint32_t per = mode == GRADIENT_FILL_TRIANGLE ? 3 : 2;
    if (vertexCount > r.Size() / 16 || meshCount > r.Size() / (per * 4) || !r.Has(36, vertexCount * 16)) return;
    uint32_t meshAt = 36 + vertexCount * 16;
    if (!r.Has(meshAt, meshCount * per * 4)) return;
    if (vertexCount == 0) return;  // nothing to draw, and no storage to copy into
    std::vector<TRIVERTEX> vertices(vertexCount);
    std::memcpy(vertices.data(), r.At(36), vertexCount * 16);
    for (TRIVERTEX& vertex : vertices) {
      vertex.x = Coordinate(vertex.x);
      vertex.y = Coordinate(vertex.y);
    }
    std::vector<ULONG> indices(meshCount * per);
    for (uint32_t i = 0; i < meshCount * per; ++i) indices[i] = r.U32(meshAt + 4 * i);
    GradientFill(m_dc, vertices.data(), vertexCount, indices.data(), meshCount, mode);
  }

  // The offsets of the fields of a blit record; a zero offset for the source size means the
  // destination size.
  void PlayBits(const RecordReader& r, uint32_t destSizeAt, uint32_t xAt, uint32_t yAt, uint32_t xSrcAt,
                uint32_t ySrcAt, uint32_t cxSrcAt, uint32_t cySrcAt, uint32_t offBmiAt, uint32_t cbBmiAt,
                uint32_t offBitsAt, uint32_t cbBitsAt, uint32_t usageAt, uint32_t ropAt) {
    uint32_t offBmi = r.U32(offBmiAt), cbBmi = r.U32(cbBmiAt), offBits = r.U32(offBitsAt), cbBits = r.U32(cbBitsAt);
    if (cbBmi < sizeof(BITMAPINFOHEADER) || !r.Has(offBmi, cbBmi) || !r.Has(offBits, cbBits)) return;
    // Copied so the structure is aligned, with room for a palette the header does not fill.
    std::vector<uint8_t> info(std::max<size_t>(cbBmi, sizeof(BITMAPINFOHEADER) + 256 * sizeof(RGBQUAD)), 0);
    std::memcpy(info.data(), r.At(offBmi), cbBmi);
    std::vector<uint8_t> bits(r.At(offBits), r.At(offBits) + cbBits);
    auto* bmi = reinterpret_cast<BITMAPINFO*>(info.data());
    std::vector<uint32_t> check;
    int w = 0, h = 0;
    if (!DibToPixels(bmi, bits.data(), check, w, h, bits.size())) return;
    const CoordinateReader c(r);
    int cxDest = c(destSizeAt), cyDest = c(destSizeAt + 4);
    int cxSrc = cxSrcAt ? c(cxSrcAt) : cxDest, cySrc = cySrcAt ? c(cySrcAt) : cyDest;
    StretchDIBits(m_dc, c(xAt), c(yAt), cxDest, cyDest, c(xSrcAt), c(ySrcAt), cxSrc, cySrc,
                  bits.data(), bmi, r.U32(usageAt), r.U32(ropAt));
  }

  HDC m_dc;
  int m_baseLevel;
  int m_depth = 0;
  std::map<uint32_t, HGDIOBJ> m_objects;
};

// The picture starts from the defaults of a fresh context.
void ResetState(HDC dc) {
  SelectObject(dc, GetStockObject(BLACK_PEN));
  SelectObject(dc, GetStockObject(WHITE_BRUSH));
  SelectObject(dc, GetStockObject(SYSTEM_FONT));
  SetTextColor(dc, RGB(0, 0, 0));
  SetBkColor(dc, RGB(255, 255, 255));
  SetBkMode(dc, OPAQUE);
  SetTextAlign(dc, TA_LEFT | TA_TOP);
  SetROP2(dc, R2_COPYPEN);
  SetPolyFillMode(dc, ALTERNATE);
  SetArcDirection(dc, AD_COUNTERCLOCKWISE);
  SetViewportOrgEx(dc, 0, 0, nullptr);
  SetWindowOrgEx(dc, 0, 0, nullptr);
  SelectClipRgn(dc, nullptr);
}

}  // namespace

bool IsMetaFile(const std::vector<uint8_t>& bytes) {
  if (bytes.size() < sizeof(ENHMETAHEADER)) return false;
  RecordReader header(bytes.data(), static_cast<uint32_t>(bytes.size()));
  return header.U32(0) == kHeader && header.U32(40) == 0x464D4520u && header.U32(4) >= sizeof(ENHMETAHEADER) &&
         header.U32(4) <= bytes.size();
}

bool IsWholeMetaFile(const std::vector<uint8_t>& bytes) {
  if (!IsMetaFile(bytes)) return false;
  const auto total = static_cast<uint32_t>(bytes.size());
  RecordReader header(bytes.data(), total);
  if (header.U32(48) != total) return false;
  for (uint32_t offset = 0; offset + 8 <= total;) {
    RecordReader record(bytes.data() + offset, total - offset);
    const uint32_t size = record.U32(4);
    if (size < 8 || size % 4 != 0 || size > total - offset) return false;
    if (record.U32(0) == kEof) return true;
    offset += size;
  }
  return false;
}

}  // namespace gdi

using namespace gdi;

BOOL PlayEnhMetaFile(HDC handle, HENHMETAFILE metafile, const RECT* rect) {
  DeviceContext* dc = FindDC(handle);
  EnhMetaFileObject* object = FindMetaFile(metafile);
  if (!dc || !object || !rect) return FALSE;
  const std::vector<uint8_t>& bytes = object->bytes;
  ENHMETAHEADER header;
  std::memcpy(&header, bytes.data(), sizeof header);

  // The frame (0.01 mm, inclusive) in reference pixels, mapped onto the target rectangle.
  double perX = header.szlMillimeters.cx > 0 ? header.szlDevice.cx / (header.szlMillimeters.cx * 100.0) : 96 / 2540.0;
  double perY = header.szlMillimeters.cy > 0 ? header.szlDevice.cy / (header.szlMillimeters.cy * 100.0) : 96 / 2540.0;
  auto pixels = [](LONG hundredths, double per) {
    return std::clamp(std::round(hundredths * per), static_cast<double>(-kCoordinateLimit),
                      static_cast<double>(kCoordinateLimit));
  };
  double frameLeft = pixels(header.rclFrame.left, perX),
         frameTop = pixels(header.rclFrame.top, perY);
  double frameWidth = std::max(1.0, pixels(header.rclFrame.right, perX) - frameLeft + 1);
  double frameHeight = std::max(1.0, pixels(header.rclFrame.bottom, perY) - frameTop + 1);
  double scaleX = (static_cast<double>(rect->right) - rect->left) / frameWidth;
  double scaleY = (static_cast<double>(rect->bottom) - rect->top) / frameHeight;

  POINT origin = dc->ToDevice(POINT{rect->left, rect->top});
  Affine outer = dc->state.outer;
  std::optional<Region> metaClip;
  if (dc->Bitmap()) metaClip = dc->PixelClip();
  int level = SaveDC(handle);
  ResetState(handle);
  dc->state.outer = Affine{outer.sx * scaleX, outer.sy * scaleY, outer.sx * (origin.x - frameLeft * scaleX) + outer.tx,
                           outer.sy * (origin.y - frameTop * scaleY) + outer.ty};
  dc->state.metaClip = metaClip;
  ++dc->clipStamp;

  Player player(handle, level);
  uint32_t offset = header.nSize;
  auto total = static_cast<uint32_t>(bytes.size());
  while (offset + 8 <= total) {
    RecordReader probe(bytes.data() + offset, total - offset);
    uint32_t size = probe.U32(4);
    if (size < 8 || size % 4 != 0 || size > total - offset) break;
    if (!player.Play(RecordReader(bytes.data() + offset, size))) break;
    offset += size;
  }
  RestoreDC(handle, level);
  player.Release();
  return TRUE;
}
