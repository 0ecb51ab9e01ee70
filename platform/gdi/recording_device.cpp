// The recording back end: CreateRecordingDC, GdiRecordedCalls, GdiClearRecordedCalls,
// GdiSetFixedTextMetrics, GdiSetHalfHeightTextMetrics. Each call on the context becomes one line of text.
#include <cstdio>
#include <cstdlib>
#include <numeric>

#include "platform/base/restrict_alarm.h"
#include "platform/gdi/device.h"
#include "platform/gdi/recording.h"

namespace gdi {

namespace {

// The names are indexed by style value; any value above PS_INSIDEFRAME or below 0 gives "PS_?".
const char* PenStyleName(int style) {
  static const char* names[] = {"PS_SOLID", "PS_DASH", "PS_DOT", "PS_DASHDOT", "PS_DASHDOTDOT", "PS_NULL", "PS_INSIDEFRAME"};
  return style >= 0 && style <= PS_INSIDEFRAME ? names[style] : "PS_?";
}

const char* HatchName(ULONG_PTR hatch) {
  static const char* names[] = {"HS_HORIZONTAL", "HS_VERTICAL", "HS_FDIAGONAL", "HS_BDIAGONAL", "HS_CROSS", "HS_DIAGCROSS"};
  return hatch <= HS_DIAGCROSS ? names[hatch] : "HS_?";
}

// The R2 codes start at 1, so R2_COPYPEN (13) reads names[12].
const char* Rop2Name(int rop) {
  static const char* names[] = {"R2_BLACK", "R2_NOTMERGEPEN", "R2_MASKNOTPEN", "R2_NOTCOPYPEN", "R2_MASKPENNOT",
                                "R2_NOT", "R2_XORPEN", "R2_NOTMASKPEN", "R2_MASKPEN", "R2_NOTXORPEN", "R2_NOP",
                                "R2_MERGENOTPEN", "R2_COPYPEN", "R2_MERGEPENNOT", "R2_MERGEPEN", "R2_WHITE"};
  return rop >= R2_BLACK && rop <= R2_WHITE ? names[rop - 1] : "R2_?";
}

VEX_RESTRICT_ALARM_OFF
std::string Quoted(std::string_view text) { return "\"" + std::string(text) + "\""; }
VEX_RESTRICT_ALARM_ON

std::string Points(const POINT* points, int count) {
  // The points are space-separated "x,y" pairs, so (1,2),(3,4) gives "1,2 3,4"; a count of 0 gives
  // an empty string.
  std::string result;
  for (int i = 0; i < count; ++i) {
    if (i) result += ' ';
    result += std::to_string(points[i].x) + "," + std::to_string(points[i].y);
  }
  return result;
}

// Every style other than BS_NULL and BS_HATCHED is written as BS_SOLID.
std::string DescribeBrush(const BrushObject& brush) {
  switch (brush.log.lbStyle) {
    case BS_NULL: return "brush BS_NULL";
    case BS_HATCHED: return std::string("brush ") + HatchName(brush.log.lbHatch) + " " + FormatColor(brush.log.lbColor);
    default: return "brush BS_SOLID " + FormatColor(brush.log.lbColor);
  }
}

// An unknown handle gives "?". A font's weight of 0 or less is shown as FW_NORMAL. Only
// escapement, italic and underline are appended; strike-out is not.
std::string Describe(HGDIOBJ handle) {
  GdiObject* object = FindObject(handle);
  if (!object) return "?";
  switch (object->kind) {
    case Kind::Pen: {
      const LOGPEN& p = static_cast<PenObject*>(object)->log;
      return std::string("pen ") + PenStyleName(static_cast<int>(p.lopnStyle & PS_STYLE_MASK)) + " " +
             std::to_string(p.lopnWidth.x) + " " + FormatColor(p.lopnColor);
    }
    case Kind::Brush: return DescribeBrush(*static_cast<BrushObject*>(object));
    case Kind::Font: {
      const LOGFONT& f = static_cast<FontObject*>(object)->log;
      std::string text = std::string("font \"") + f.lfFaceName + "\" " + std::to_string(f.lfHeight) + " " +
                         std::to_string(f.lfWeight <= 0 ? FW_NORMAL : f.lfWeight);
      if (f.lfEscapement) text += " esc=" + std::to_string(f.lfEscapement);
      if (f.lfItalic) text += " italic";
      if (f.lfUnderline) text += " underline";
      return text;
    }
    case Kind::Bitmap: {
      auto* b = static_cast<BitmapObject*>(object);
      return "bitmap " + std::to_string(b->width) + "x" + std::to_string(b->height);
    }
    default: return "object";
  }
}

// Fixed metrics: every character advances the same and lines have one height, so tests can
// compute layouts by hand.
class FixedMeasurer : public TextMeasurer {
 public:
  // advance and height are set by GdiSetFixedTextMetrics, and halfHeight by
  // GdiSetHalfHeightTextMetrics.
  int advance = 0;
  int height = 0;
  bool halfHeight = false;
  // An advance of 0 without halfHeight makes Measurer fall back to the real fonts.
  bool Active() const { return advance > 0 || halfHeight; }
  // With height 20, descent is 4, ascent 16 and the strike-out 5, while the underline is always at
  // 1. halfHeight uses the absolute lfHeight, so -20 and 20 both give advance 10.
  FontMetrics Metrics(const LOGFONT& font) override {
    const int height = halfHeight ? std::abs(static_cast<int>(font.lfHeight)) : this->height;
    const int advance = halfHeight ? height / 2 : this->advance;
    FontMetrics m;
    m.height = height;
    m.descent = height / 5;
    m.ascent = height - m.descent;
    m.aveCharWidth = m.maxCharWidth = advance;
    m.underlinePosition = 1;
    m.strikeoutPosition = m.ascent / 3;
    return m;
  }
  // Each byte gets the same advance that Metrics reports as the character width.
  void Advances(const LOGFONT& font, std::string_view text, std::vector<int>& advances) override {
    advances.assign(text.size(), halfHeight ? std::abs(static_cast<int>(font.lfHeight)) / 2 : advance);
  }
};

class RecordingDevice : public Device {
 public:
  RecordingDevice(int width, int height) : m_size{width, height} {}

  // The recorded lines, oldest first.
  std::vector<std::string> calls;
  FixedMeasurer fixed;

  SIZE Size(const DeviceContext&) const override { return m_size; }
  // The measurer is chosen on each call, so a change of metrics takes effect at the next
  // measurement.
  TextMeasurer& Measurer() override { return fixed.Active() ? static_cast<TextMeasurer&>(fixed) : FontMeasurer(); }

  // Bitmap selections and unknown handles are not recorded.
  void Selected(DeviceContext& dc, HGDIOBJ object) override {
    if (FindObject(object) && FindObject(object)->kind != Kind::Bitmap) Add(dc, "SelectObject(" + Describe(object) + ")");
  }
  // Each line shows the value dc.state already holds after the change.
  void StateChanged(DeviceContext& dc, StateCall call) override {
    const DcState& s = dc.state;
    switch (call) {
      case StateCall::TextColor: Add(dc, "SetTextColor(" + FormatColor(s.textColor) + ")"); break;
      case StateCall::BkColor: Add(dc, "SetBkColor(" + FormatColor(s.bkColor) + ")"); break;
      case StateCall::BkMode: Add(dc, std::string("SetBkMode(") + (s.bkMode == OPAQUE ? "OPAQUE" : "TRANSPARENT") + ")"); break;
      case StateCall::TextAlign: Add(dc, "SetTextAlign(" + std::to_string(s.textAlign) + ")"); break;
      case StateCall::Rop2: Add(dc, std::string("SetROP2(") + Rop2Name(s.rop2) + ")"); break;
      case StateCall::PolyFillMode:
        Add(dc, std::string("SetPolyFillMode(") + (s.polyFillMode == WINDING ? "WINDING" : "ALTERNATE") + ")");
        break;
      case StateCall::ArcDirection:
        Add(dc, std::string("SetArcDirection(") + (s.arcDirection == AD_CLOCKWISE ? "AD_CLOCKWISE" : "AD_COUNTERCLOCKWISE") + ")");
        break;
      case StateCall::StretchMode: Add(dc, "SetStretchBltMode(" + std::to_string(s.stretchMode) + ")"); break;
      case StateCall::MapMode: Add(dc, "SetMapMode(" + std::to_string(s.mapMode) + ")"); break;
      case StateCall::ViewportOrg:
        Add(dc, "SetViewportOrg(" + std::to_string(s.viewportOrg.x) + "," + std::to_string(s.viewportOrg.y) + ")");
        break;
      case StateCall::WindowOrg:
        Add(dc, "SetWindowOrg(" + std::to_string(s.windowOrg.x) + "," + std::to_string(s.windowOrg.y) + ")");
        break;
    }
  }
  // rect is only dereferenced for the two rectangle calls. SelectClipRgn shows the region's
  // bounding box, and its mode only when the mode is not RGN_COPY.
  void ClipChanged(DeviceContext& dc, ClipCall call, const RECT* rect, const Region* region, int mode) override {
    switch (call) {
      case ClipCall::IntersectRect: Add(dc, "IntersectClipRect(" + FormatRect(*rect) + ")"); break;
      case ClipCall::ExcludeRect: Add(dc, "ExcludeClipRect(" + FormatRect(*rect) + ")"); break;
      case ClipCall::SelectRegion:
        Add(dc, "SelectClipRgn(" + (region ? FormatRect(region->Box()) : std::string("NULL")) +
                    (mode == RGN_COPY ? "" : "," + std::to_string(mode)) + ")");
        break;
    }
  }
  void Saved(DeviceContext& dc) override { Add(dc, "SaveDC()"); }
  void Restored(DeviceContext& dc, int level) override { Add(dc, "RestoreDC(" + std::to_string(level) + ")"); }
  void MovedTo(DeviceContext& dc, int x, int y) override { Add(dc, "MoveTo(" + std::to_string(x) + "," + std::to_string(y) + ")"); }
  // Only the outermost composite, at depth 1, is recorded. Add drops every line while the depth is
  // above 0, so nested composites and their parts never appear.
  void BeginComposite(DeviceContext& dc, const char* name, const std::string& args) override {
    if (dc.compositeDepth == 1) calls.push_back(std::string(name) + "(" + args + ")");
  }

  BOOL LineTo(DeviceContext& dc, int x, int y) override {
    return Add(dc, "LineTo(" + std::to_string(x) + "," + std::to_string(y) + ")");
  }
  BOOL Polyline(DeviceContext& dc, const POINT* points, int count) override {
    return Add(dc, "Polyline(" + Points(points, count) + ")");
  }
  // A single polygon is written as Polygon; otherwise the polygons are joined with "; ", and
  // points advances by each polygon's count.
  BOOL PolyPolygon(DeviceContext& dc, const POINT* points, const INT* counts, int polygons) override {
    if (polygons == 1) return Add(dc, "Polygon(" + Points(points, counts[0]) + ")");
    std::string text = "PolyPolygon(";
    for (int i = 0; i < polygons; ++i) {
      text += (i ? "; " : "") + Points(points, counts[i]);
      points += counts[i];
    }
    return Add(dc, text + ")");
  }
  BOOL Rectangle(DeviceContext& dc, const RECT& r) override { return Add(dc, "Rectangle(" + FormatRect(r) + ")"); }
  BOOL Ellipse(DeviceContext& dc, const RECT& r) override { return Add(dc, "Ellipse(" + FormatRect(r) + ")"); }
  BOOL ArcShape(DeviceContext& dc, ArcKind kind, const RECT& r, POINT s, POINT e) override {
    const char* name = kind == ArcKind::Arc ? "Arc(" : kind == ArcKind::Pie ? "Pie(" : "Chord(";
    return Add(dc, name + FormatRect(r) + "," + Points(&s, 1) + "," + Points(&e, 1) + ")");
  }
  BOOL FillRect(DeviceContext& dc, const RECT& r, HBRUSH brush) override {
    return Add(dc, "FillRect(" + FormatRect(r) + "," + Describe(brush) + ")");
  }
  // The raster operation is written as eight hex digits.
  BOOL PatBlt(DeviceContext& dc, const RECT& r, DWORD rop) override {
    char code[16];
    std::snprintf(code, sizeof code, "0x%08X", static_cast<unsigned>(rop));
    return Add(dc, "PatBlt(" + FormatRect(r) + "," + code + ")");
  }
  BOOL FocusRect(DeviceContext& dc, const RECT& r) override { return Add(dc, "DrawFocusRect(" + FormatRect(r) + ")"); }
  // The requested colour is returned as the colour that was set.
  COLORREF SetPixel(DeviceContext& dc, int x, int y, COLORREF color) override {
    Add(dc, "SetPixel(" + std::to_string(x) + "," + std::to_string(y) + "," + FormatColor(color) + ")");
    return color;
  }
  // plain tells TextOut apart from ExtTextOut; advances are never recorded.
  BOOL TextOut(DeviceContext& dc, int x, int y, UINT options, const RECT* rect, std::string_view text,
               const std::vector<int>&, bool plain) override {
    std::string at = std::to_string(x) + "," + std::to_string(y);
    if (plain) return Add(dc, "TextOut(" + at + "," + Quoted(text) + ")");
    return Add(dc, "ExtTextOut(" + at + "," + std::to_string(options) + "," + (rect ? FormatRect(*rect) : "NULL") +
                       "," + Quoted(text) + ")");
  }
  // A triangle mesh takes 3 indices and a rectangle takes 2. Colours keep the top byte of each
  // 16-bit channel in RRGGBB order, so Red 0xFF00 gives FF. Any mode other than triangle or RECT_V
  // is written as RECT_H.
  BOOL GradientFill(DeviceContext& dc, const TRIVERTEX* vertices, ULONG, const ULONG* indices, ULONG meshCount,
                    ULONG mode) override {
    std::string text = "GradientFill(";
    text += mode == GRADIENT_FILL_TRIANGLE ? "TRIANGLE" : mode == GRADIENT_FILL_RECT_V ? "RECT_V" : "RECT_H";
    ULONG per = mode == GRADIENT_FILL_TRIANGLE ? 3 : 2;
    for (ULONG i = 0; i < meshCount * per; ++i) {
      const TRIVERTEX& v = vertices[indices[i]];
      char color[32];
      std::snprintf(color, sizeof color, "%02X%02X%02X", v.Red >> 8, v.Green >> 8, v.Blue >> 8);
      text += (i % per == 0 ? "; " : " ") + std::to_string(v.x) + "," + std::to_string(v.y) + "," + color;
    }
    return Add(dc, text + ")");
  }
  // The source appears only as its width x height.
  BOOL Blit(DeviceContext& dc, BlitCall call, const RECT& dest, const PixelView& source, const RECT& srcRect,
            DWORD rop) override {
    const char* name = call == BlitCall::BitBlt ? "BitBlt(" : call == BlitCall::StretchBlt ? "StretchBlt(" : "StretchDIBits(";
    char code[16];
    std::snprintf(code, sizeof code, "0x%08X", static_cast<unsigned>(rop));
    return Add(dc, name + FormatRect(dest) + "," + std::to_string(source.width) + "x" + std::to_string(source.height) +
                       "," + FormatRect(srcRect) + "," + code + ")");
  }

 private:
  // Every drawing call reports success whether or not its line is kept.
  BOOL Add(DeviceContext& dc, std::string line) {
    if (dc.compositeDepth == 0) calls.push_back(std::move(line));
    return TRUE;
  }

  SIZE m_size;
};

// Null for unknown handles and for other kinds of DC, so the public functions do nothing on those.
RecordingDevice* Recorder(HDC handle) {
  DeviceContext* dc = FindDC(handle);
  if (!dc || dc->kind != DcKind::Recording) return nullptr;
  return static_cast<RecordingDevice*>(dc->device.get());
}

}  // namespace

std::unique_ptr<Device> MakeRecordingDevice(int width, int height) {
  return std::make_unique<RecordingDevice>(width, height);
}

}  // namespace gdi

using namespace gdi;

HDC CreateRecordingDC(int width, int height) {
  HDC handle = NewDC(DcKind::Recording, MakeRecordingDevice(width, height), nullptr);
  // The defaults a context starts with are not calls anybody made.
  GdiClearRecordedCalls(handle);
  return handle;
}

std::vector<std::string> GdiRecordedCalls(HDC dc) {
  RecordingDevice* recorder = Recorder(dc);
  // The caller gets a copy; later calls do not change it.
  return recorder ? recorder->calls : std::vector<std::string>{};
}

void GdiClearRecordedCalls(HDC dc) {
  if (RecordingDevice* recorder = Recorder(dc)) recorder->calls.clear();
}

void GdiSetFixedTextMetrics(HDC dc, int advance, int height) {
  if (RecordingDevice* recorder = Recorder(dc)) {
    // A negative advance becomes 0, which switches back to the fonts. height is kept as given, and
    // half-height mode is switched off.
    recorder->fixed.advance = advance > 0 ? advance : 0;
    recorder->fixed.height = height;
    recorder->fixed.halfHeight = false;
  }
}

void GdiSetHalfHeightTextMetrics(HDC dc) {
  // Half-height mode overrides advance and height until GdiSetFixedTextMetrics is called.
  if (RecordingDevice* recorder = Recorder(dc)) recorder->fixed.halfHeight = true;
}
