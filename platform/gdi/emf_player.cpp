// Playing enhanced metafiles: PlayEnhMetaFile. Each record this library writes (and the common
// ones other programs write) is replayed through the Windows calls on the target context, with
// the picture's frame mapped onto the target rectangle. Records are checked against their size
// before anything is read, so a damaged file stops playing instead of reading past its end.
#include <algorithm>
#include <cmath>
#include <functional>
#include <map>
#include <utility>
#include <string>

#include "platform/base/codepage.h"
#include "platform/gdi/arc_outline.h"
#include "platform/gdi/device.h"
#include "platform/gdi/figure_clip.h"
#include "platform/gdi/whole_point.h"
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
// Sizes, origins, points and the sides of rectangles are held one by one. A line, polygon or
// curve reaching further is cut along its own lines kCutBand pixels beyond what the target shows
// (wider than any pen, so the cut is never seen, and near enough that the target draws the
// figure as it would a near one); each cut end is a whole point of its line where one lies
// within kWholePointReach pixels, so that the line keeps its place to the pixel, not only its
// direction.
constexpr int32_t kCoordinateLimit = 1 << 27;
constexpr Box kLimitBox{-kCoordinateLimit, -kCoordinateLimit, kCoordinateLimit, kCoordinateLimit};
constexpr double kCutBand = 4096;
constexpr double kWholePointReach = 1024;
// Curves reaching this many pixels past the target's clip are drawn as their outline, which is
// cut along its lines; the raster back end would hold their box and move their centre.
constexpr double kCurveReach = 1 << 19;
// A blit's destination is held as a whole while its edges lie within this many pixels: adding the
// held origins to them stays inside 32 bits, and the back end stretches it as drawn directly.
constexpr int64_t kBlitLimit = int64_t{1} << 29;
// Points of such an outline: finer near the view, coarser with the distance from it.
constexpr size_t kOutlinePoints = size_t{1} << 17;
// Pixels an outline's chords may stray from the curve near the view.
constexpr double kOutlineTolerance = 0.05;

int32_t Coordinate(int32_t value) {
  return std::clamp(value, -kCoordinateLimit, kCoordinateLimit);
}

// A point of a figure already cut to the limit box.
POINT Narrow(Vertex v) {
  return POINT{static_cast<LONG>(std::lround(v.x)), static_cast<LONG>(std::lround(v.y))};
}

std::vector<POINT> Narrow(const std::vector<Vertex>& points) {
  std::vector<POINT> narrowed(points.size());
  std::transform(points.begin(), points.end(), narrowed.begin(), [](Vertex v) { return Narrow(v); });
  return narrowed;
}

bool AllWithinLimit(const std::vector<Vertex>& points) {
  return std::all_of(points.begin(), points.end(), [](Vertex v) { return kLimitBox.Holds(v); });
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
  Player(HDC target, int baseLevel) : m_dc(target), m_baseLevel(baseLevel) {
    POINT current{0, 0};
    GetCurrentPositionEx(target, &current);
    m_current = {double(current.x), double(current.y)};
  }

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
      case kMoveTo:
        m_current = {double(r.I32(8)), double(r.I32(12))};
        MoveToEx(m_dc, c(8), c(12), nullptr);
        break;
      case kLineTo: PlayLineTo(Vertex{double(r.I32(8)), double(r.I32(12))}); break;
      case kSetPixel: SetPixel(m_dc, c(8), c(12), r.U32(16)); break;
      case kSaveDC:
        SaveDC(m_dc);
        ++m_depth;
        m_savedCurrent.push_back(m_current);
        break;
      case kRestoreDC: {
        int relative = r.I32(8);
        // A metafile restores only what it saved itself.
        if (relative < 0 && relative >= -m_depth) {
          RestoreDC(m_dc, relative);
          m_depth += relative;
          m_current = m_savedCurrent[m_savedCurrent.size() + relative];
          m_savedCurrent.resize(m_savedCurrent.size() + relative);
        }
        break;
      }
      case kIntersectClipRect: IntersectClipRect(m_dc, c(8), c(12), c(16), c(20)); break;
      case kExcludeClipRect: ExcludeClipRect(m_dc, c(8), c(12), c(16), c(20)); break;
      case kRectangle: Rectangle(m_dc, c(8), c(12), c(16), c(20)); break;
      case kEllipse: PlayCurve(r, OutlineKind::Ellipse); break;
      case kArc: PlayCurve(r, OutlineKind::Arc); break;
      case kChord: PlayCurve(r, OutlineKind::Chord); break;
      case kPie: PlayCurve(r, OutlineKind::Pie); break;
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

  // The points of a polygon or polyline record, 16 or 32 bits each, from offset on.
  static std::vector<Vertex> ReadPoints(const RecordReader& r, uint32_t offset, uint32_t count, bool small) {
    std::vector<Vertex> points(count);
    for (uint32_t i = 0; i < count; ++i)
      points[i] = small ? Vertex{double(r.I16(offset + 4 * i)), double(r.I16(offset + 2 + 4 * i))}
                        : Vertex{double(r.I32(offset + 8 * i)), double(r.I32(offset + 4 + 8 * i))};
    return points;
  }

  void PlayPoly(const RecordReader& r, uint32_t type) {
    bool small = type == kPolygon16 || type == kPolyline16;
    uint32_t count = r.U32(24), size = small ? 4 : 8;
    if (count == 0 || count > r.Size() / size || !r.Has(28, count * size)) return;
    const std::vector<Vertex> points = ReadPoints(r, 28, count, small);
    if (type == kPolygon || type == kPolygon16)
      DrawRing(points);
    else
      DrawLine(points);
  }

  // A line with its far parts cut off; each piece that stays is drawn on its own, its cut ends
  // whole points of their segments' lines.
  void DrawLine(const std::vector<Vertex>& points) {
    if (AllWithinLimit(points)) {
      const std::vector<POINT> narrowed = Narrow(points);
      Polyline(m_dc, narrowed.data(), static_cast<int>(narrowed.size()));
      return;
    }
    std::vector<size_t> firsts;
    const std::vector<std::vector<Vertex>> pieces = ClipLine(points, CutBox(), &firsts);
    const int64_t dashes = DashPeriod();
    // Pixels along the longer axis from the line's start to each of its points.
    std::vector<int64_t> along(points.size(), 0);
    for (size_t k = 1; k < points.size(); ++k)
      along[k] = along[k - 1] + static_cast<int64_t>(std::max(std::abs(points[k].x - points[k - 1].x),
                                                              std::abs(points[k].y - points[k - 1].y)));
    for (size_t i = 0; i < pieces.size(); ++i) {
      if (pieces[i].size() < 2) continue;
      std::vector<POINT> narrowed = Narrow(pieces[i]);
      const size_t first = firsts[i], last = first + pieces[i].size() - 2;
      narrowed.front() =
          OnLine(pieces[i].front(), points[first], points[first + 1], DashPhase{dashes, along[first] % dashes});
      narrowed.back() = OnLine(pieces[i].back(), points[last], points[last + 1]);
      Polyline(m_dc, narrowed.data(), static_cast<int>(narrowed.size()));
    }
  }

  // The line a ring's edge k lies on, as two of its points: by default the ring's points k and
  // k + 1.
  using EdgeLine = std::function<std::pair<Vertex, Vertex>(size_t)>;

  void DrawRing(const std::vector<Vertex>& points, const EdgeLine& edgeLine = nullptr) {
    if (AllWithinLimit(points)) {
      const std::vector<POINT> narrowed = Narrow(points);
      if (narrowed.size() >= 2) Polygon(m_dc, narrowed.data(), static_cast<int>(narrowed.size()));
      return;
    }
    const std::vector<POINT> narrowed = NarrowCutRing(points, edgeLine);
    if (narrowed.size() >= 3) Polygon(m_dc, narrowed.data(), static_cast<int>(narrowed.size()));
  }

  // The ring cut to the limit, each cut point a whole point of the edge it was cut from.
  std::vector<POINT> NarrowCutRing(const std::vector<Vertex>& points, const EdgeLine& edgeLine = nullptr) const {
    std::vector<int> edges;
    const std::vector<Vertex> cut = ClipRing(points, CutBox(), &edges);
    std::vector<POINT> narrowed = Narrow(cut);
    for (size_t i = 0; i < cut.size(); ++i) {
      if (edges[i] < 0) continue;
      const auto k = static_cast<size_t>(edges[i]);
      const auto [a, b] = edgeLine ? edgeLine(k) : std::make_pair(points[k], points[(k + 1) % points.size()]);
      narrowed[i] = OnLine(cut[i], a, b);
    }
    return narrowed;
  }

  // The context's current position is the record's while it lies within the limit; past it the
  // player keeps the true one, so the next line starts where the picture says.
  void PlayLineTo(Vertex to) {
    Vertex from = m_current;
    m_current = to;
    if (kLimitBox.Holds(from) && kLimitBox.Holds(to)) {
      LineTo(m_dc, static_cast<int>(to.x), static_cast<int>(to.y));
      return;
    }
    const Vertex start = from, end = to;
    if (ClipSegment(from, to, CutBox())) {
      const POINT a = OnLine(from, start, end, DashPhase{DashPeriod(), 0}), b = OnLine(to, start, end);
      MoveToEx(m_dc, a.x, a.y, nullptr);
      LineTo(m_dc, b.x, b.y);
    }
    MoveToEx(m_dc, Coordinate(static_cast<int32_t>(m_current.x)), Coordinate(static_cast<int32_t>(m_current.y)),
             nullptr);
  }

  // Ellipses, arcs, chords and pies. Within reach of the view they go to the context as they
  // are, a ray's point past the limit pulled in along its ray; a larger one is drawn as its
  // outline, cut along its lines.
  void PlayCurve(const RecordReader& r, OutlineKind kind) {
    ArcFigure figure;
    figure.kind = kind;
    figure.bounds = {double(r.I32(8)), double(r.I32(12)), double(r.I32(16)), double(r.I32(20))};
    figure.start = {double(r.I32(24)), double(r.I32(28))};
    figure.end = {double(r.I32(32)), double(r.I32(36))};
    figure.counterClockwise = GetArcDirection(m_dc) != AD_CLOCKWISE;
    const Box near = NearBox(kCurveReach);
    const Box& b = figure.bounds;
    if (near.Holds({b.left, b.top}) && near.Holds({b.right, b.bottom})) {
      const RECT box{static_cast<LONG>(b.left), static_cast<LONG>(b.top), static_cast<LONG>(b.right),
                     static_cast<LONG>(b.bottom)};
      if (kind == OutlineKind::Ellipse) {
        Ellipse(m_dc, box.left, box.top, box.right, box.bottom);
        return;
      }
      const Vertex centre{(b.left + b.right) / 2, (b.top + b.bottom) / 2};
      const POINT s = Narrow(OnRay(centre, figure.start)), e = Narrow(OnRay(centre, figure.end));
      auto call = kind == OutlineKind::Arc ? ::Arc : kind == OutlineKind::Pie ? ::Pie : ::Chord;
      call(m_dc, box.left, box.top, box.right, box.bottom, s.x, s.y, e.x, e.y);
      return;
    }
    DeviceContext* dc = FindDC(m_dc);
    if (!dc || dc->device->FarCurve(*dc, figure)) return;
    // Otherwise filled with the whole outline and stroked half a pen further in, as the raster
    // back end draws a curve.
    if (kind != OutlineKind::Arc && !dc->Brush().IsNull()) {
      HGDIOBJ pen = SelectObject(m_dc, GetStockObject(NULL_PEN));
      DrawOutline(figure, 0);
      SelectObject(m_dc, pen);
    }
    if (dc->Pen().EffectiveStyle() != PS_NULL) {
      HGDIOBJ brush = SelectObject(m_dc, GetStockObject(NULL_BRUSH));
      DrawOutline(figure, std::max<LONG>(1, dc->Pen().log.lopnWidth.x) / 2.0);
      SelectObject(m_dc, brush);
    }
  }

  void DrawOutline(ArcFigure figure, double inset) {
    Box& b = figure.bounds;
    b = Box{std::min(b.left, b.right) + inset, std::min(b.top, b.bottom) + inset, std::max(b.left, b.right) - inset,
            std::max(b.top, b.bottom) - inset};
    const std::vector<Vertex> outline = ArcOutline(figure, NearBox(0), Tolerance(), kOutlinePoints);
    if (figure.kind == OutlineKind::Arc) {
      DrawLine(outline);
    } else if (figure.kind == OutlineKind::Pie && outline.size() >= 2) {
      // A pie's sides lie on its rays, which run through the record's whole points.
      const Vertex centre = outline.front();
      DrawRing(outline, [&](size_t k) {
        if (k == 0) return std::make_pair(centre, figure.start);
        if (k + 1 == outline.size()) return std::make_pair(figure.end, centre);
        return std::make_pair(outline[k], outline[k + 1]);
      });
    } else if (!outline.empty()) {
      DrawRing(outline);
    }
  }

  // The point where the ray from the centre through p leaves the limit box, or p within it.
  static Vertex OnRay(Vertex centre, Vertex p) {
    double t = 1;
    auto hold = [&](double c, double v) {
      if (v > kCoordinateLimit) t = std::min(t, (kCoordinateLimit - c) / (v - c));
      if (v < -kCoordinateLimit) t = std::min(t, (-kCoordinateLimit - c) / (v - c));
    };
    hold(centre.x, p.x);
    hold(centre.y, p.y);
    return {centre.x + (p.x - centre.x) * t, centre.y + (p.y - centre.y) * t};
  }

  // What the target shows, widened by margin pixels, in the record's coordinates, within the
  // limit box. A target without pixels (another metafile) shows all of it.
  Box NearBox(double margin) const {
    DeviceContext* dc = FindDC(m_dc);
    if (!dc || !dc->Bitmap()) return kLimitBox;
    const RECT pixels = dc->PixelClip().Box();
    const Affine& a = dc->state.outer;
    if (std::abs(a.sx) < 1e-12 || std::abs(a.sy) < 1e-12) return kLimitBox;
    const double shiftX = dc->state.windowOrg.x - dc->state.viewportOrg.x;
    const double shiftY = dc->state.windowOrg.y - dc->state.viewportOrg.y;
    const double x1 = (pixels.left - margin - a.tx) / a.sx + shiftX;
    const double x2 = (pixels.right + margin - a.tx) / a.sx + shiftX;
    const double y1 = (pixels.top - margin - a.ty) / a.sy + shiftY;
    const double y2 = (pixels.bottom + margin - a.ty) / a.sy + shiftY;
    return Box{std::max(std::min(x1, x2), kLimitBox.left), std::max(std::min(y1, y2), kLimitBox.top),
               std::min(std::max(x1, x2), kLimitBox.right), std::min(std::max(y1, y2), kLimitBox.bottom)};
  }

  Box CutBox() const { return NearBox(kCutBand); }

  // A cut point of the line through a and b as a whole point of that line, near where it was cut;
  // a start where a dashed pen's pattern stands as it would have there.
  POINT OnLine(Vertex p, Vertex a, Vertex b, DashPhase dashes = {}) const {
    return WholePointOnLine(p, a, b, CutBox(), kWholePointReach * Tolerance() / kOutlineTolerance, dashes);
  }

  // The length after which every styled pen's dash pattern starts again (18 + 6, 3 + 3,
  // 9 + 6 + 3 + 6, 9 + 3 + 3 + 3 + 3 + 3 pixels); 1 for pens without dashes.
  int64_t DashPeriod() const {
    DeviceContext* dc = FindDC(m_dc);
    const int style = dc ? dc->Pen().EffectiveStyle() : PS_SOLID;
    return style == PS_DASH || style == PS_DOT || style == PS_DASHDOT || style == PS_DASHDOTDOT ? 24 : 1;
  }

  // The outline's tolerance in the record's units.
  double Tolerance() const {
    DeviceContext* dc = FindDC(m_dc);
    const double scale = dc ? std::max(std::abs(dc->state.outer.sx), std::abs(dc->state.outer.sy)) : 1;
    return kOutlineTolerance / std::max(scale, 1e-9);
  }

  // Each ring cut on its own: inside the limit the fill stays as it was for either fill rule.
  void PlayPolyPolygon(const RecordReader& r, bool small) {
    uint32_t polygons = r.U32(24), total = r.U32(28), size = small ? 4 : 8;
    if (polygons == 0 || polygons > r.Size() / 4 || total > r.Size() / size || !r.Has(32, polygons * 4)) return;
    uint32_t start = 32 + polygons * 4;
    if (!r.Has(start, total * size)) return;
    std::vector<INT> counts(polygons);
    uint64_t sum = 0;
    for (uint32_t i = 0; i < polygons; ++i) sum += counts[i] = static_cast<INT>(r.U32(32 + 4 * i));
    if (sum != total) return;
    // A ring of fewer than two points makes the context refuse the whole record.
    if (std::any_of(counts.begin(), counts.end(), [](INT count) { return count < 2; })) return;
    const std::vector<Vertex> points = ReadPoints(r, start, total, small);
    std::vector<POINT> kept;
    std::vector<INT> keptCounts;
    size_t at = 0;
    for (INT count : counts) {
      std::vector<Vertex> ring(points.begin() + static_cast<long>(at), points.begin() + static_cast<long>(at + count));
      at += static_cast<size_t>(count);
      std::vector<POINT> narrowed;
      if (AllWithinLimit(ring)) {
        narrowed = Narrow(ring);
      } else {
        narrowed = NarrowCutRing(ring);
        if (narrowed.size() < 3) continue;
      }
      kept.insert(kept.end(), narrowed.begin(), narrowed.end());
      keptCounts.push_back(static_cast<INT>(narrowed.size()));
    }
    if (keptCounts.empty()) return;
    PolyPolygon(m_dc, kept.data(), keptCounts.data(), static_cast<int>(keptCounts.size()));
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
    std::vector<ULONG> indices(meshCount * per);
    for (uint32_t i = 0; i < meshCount * per; ++i) indices[i] = r.U32(meshAt + 4 * i);
    const bool far = std::any_of(vertices.begin(), vertices.end(), [](const TRIVERTEX& v) {
      return v.x != Coordinate(v.x) || v.y != Coordinate(v.y);
    });
    if (far && mode == GRADIENT_FILL_TRIANGLE) {
      PlayFarTriangles(vertices, indices);
      return;
    }
    // The sides of a rectangle are held one by one, which is its cut.
    for (TRIVERTEX& vertex : vertices) {
      vertex.x = Coordinate(vertex.x);
      vertex.y = Coordinate(vertex.y);
    }
    GradientFill(m_dc, vertices.data(), vertexCount, indices.data(), meshCount, mode);
  }

  // Triangles reaching past the limit are cut there, each point of a cut outline coloured as
  // the whole triangle's gradient is at that point, and painted as a fan.
  void PlayFarTriangles(const std::vector<TRIVERTEX>& vertices, const std::vector<ULONG>& indices) {
    std::vector<TRIVERTEX> cutVertices;
    std::vector<GRADIENT_TRIANGLE> fans;
    for (size_t t = 0; t + 2 < indices.size(); t += 3) {
      if (indices[t] >= vertices.size() || indices[t + 1] >= vertices.size() || indices[t + 2] >= vertices.size())
        continue;
      ShadedVertex corners[3];
      for (int k = 0; k < 3; ++k) {
        const TRIVERTEX& v = vertices[indices[t + static_cast<size_t>(k)]];
        corners[k] = {Vertex{double(v.x), double(v.y)}, v.Red, v.Green, v.Blue, v.Alpha};
      }
      const auto first = static_cast<ULONG>(cutVertices.size());
      for (const ShadedVertex& p : ClipShadedTriangle(corners, CutBox())) {
        const POINT at = Narrow(p.at);
        cutVertices.push_back(TRIVERTEX{at.x, at.y, p.red, p.green, p.blue, p.alpha});
      }
      for (ULONG k = first + 1; k + 1 < cutVertices.size(); ++k) fans.push_back(GRADIENT_TRIANGLE{first, k, k + 1});
    }
    if (fans.empty()) return;
    GradientFill(m_dc, cutVertices.data(), static_cast<ULONG>(cutVertices.size()), fans.data(),
                 static_cast<ULONG>(fans.size()), GRADIENT_FILL_TRIANGLE);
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
    int x = c(xAt), y = c(yAt), cxDest = c(destSizeAt), cyDest = c(destSizeAt + 4);
    auto whole = [&](uint32_t at, uint32_t sizeAt, int& start, int& size) {
      const int64_t from = r.I32(at), to = from + r.I32(sizeAt);
      if (std::max(std::abs(from), std::abs(to)) > kBlitLimit) return;
      start = static_cast<int>(from);
      size = static_cast<int>(to - from);
    };
    whole(xAt, destSizeAt, x, cxDest);
    whole(yAt, destSizeAt + 4, y, cyDest);
    const int cxSrc = cxSrcAt ? c(cxSrcAt) : cxDest, cySrc = cySrcAt ? c(cySrcAt) : cyDest;
    StretchDIBits(m_dc, x, y, cxDest, cyDest, c(xSrcAt), c(ySrcAt), cxSrc, cySrc, bits.data(), bmi,
                  r.U32(usageAt), r.U32(ropAt));
  }

  HDC m_dc;
  int m_baseLevel;
  int m_depth = 0;
  // The picture's current position, and those its SaveDC records kept.
  Vertex m_current;
  std::vector<Vertex> m_savedCurrent;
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
  // Not held like the records' coordinates: the frame only sets the mapping, in double, and a
  // picture reaching past the limit (a drawing exported zoomed far in) keeps its place.
  auto pixels = [](LONG hundredths, double per) { return std::round(hundredths * per); };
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
