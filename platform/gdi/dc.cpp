// Device contexts: CreateCompatibleDC, CreateSurfaceDC, DeleteDC, SelectObject,
// GetCurrentObject, SaveDC, RestoreDC, GetDeviceCaps, the attribute setters and getters, and
// the mapping between logical and device units.
#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

#include "platform/gdi/device.h"
#include "platform/gdi/surface.h"

namespace gdi {

namespace {

// This is the screen size GetDeviceCaps reports for every context, whatever its kind;
// GdiSetScreenSize replaces it.
SIZE g_screen{1920, 1080};

// Objects held by a state count as selected, saved states included, so none of them can be
// deleted while a context may still draw with it.
void Hold(const DcState& state, int delta) {
  // Stock objects are counted too. Handles that name no live object, including null, are skipped.
  // Bitmaps are not part of DcState and are counted separately.
  for (HGDIOBJ handle : {static_cast<HGDIOBJ>(state.pen), static_cast<HGDIOBJ>(state.brush),
                         static_cast<HGDIOBJ>(state.font)})
    if (GdiObject* object = FindObject(handle)) object->selectedCount += delta;
}

// This is the shared body of the attribute setters. The lambda swaps in the new value and returns
// the old one, then the back end gets a StateChanged notice. An unknown handle returns the
// caller's failure value and sends no notice.
template <typename T, typename Setter>
T Exchange(HDC hdc, T failure, StateCall call, Setter setter) {
  DeviceContext* dc = FindDC(hdc);
  if (!dc) return failure;
  T previous = setter(dc->state);
  dc->device->StateChanged(*dc, call);
  return previous;
}

}  // namespace

bool Affine::IsIntegralTranslation() const {
  // Only a whole-number shift qualifies: with sx = sy = 1, tx = 3.0 passes and tx = 2.5 does not.
  return sx == 1 && sy == 1 && tx == std::floor(tx) && ty == std::floor(ty);
}

// A selected handle that no longer names a pen falls back to the stock black pen, so callers
// always get a reference. This depends on the stock lookup succeeding.
PenObject& DeviceContext::Pen() const {
  PenObject* pen = FindPen(state.pen);
  return pen ? *pen : *FindPen(GetStockObject(BLACK_PEN));
}

// If the handle names no brush, this falls back to the stock white brush.
BrushObject& DeviceContext::Brush() const {
  BrushObject* brush = FindBrush(state.brush);
  return brush ? *brush : *FindBrush(GetStockObject(WHITE_BRUSH));
}

// If the handle names no font, this falls back to the stock system font.
FontObject& DeviceContext::Font() const {
  FontObject* font = FindFont(state.font);
  return font ? *font : *FindFont(GetStockObject(SYSTEM_FONT));
}

BitmapObject* DeviceContext::Bitmap() const { return FindBitmap(bitmap); }

// The mapping is a translation only: device = logical - window origin + viewport origin. With
// window origin (5, 0) and viewport origin (20, 0), logical x 10 maps to 25. Neither the outer
// affine nor the map mode is applied.
POINT DeviceContext::ToDevice(POINT p) const {
  return POINT{p.x - state.windowOrg.x + state.viewportOrg.x, p.y - state.windowOrg.y + state.viewportOrg.y};
}

RECT DeviceContext::ToDevice(RECT r) const {
  POINT a = ToDevice(POINT{r.left, r.top});
  POINT b = ToDevice(POINT{r.right, r.bottom});
  return RECT{a.x, a.y, b.x, b.y};
}

// This is the exact inverse of ToDevice: under the same origins, device x 25 maps back to 10.
POINT DeviceContext::ToLogical(POINT p) const {
  return POINT{p.x + state.windowOrg.x - state.viewportOrg.x, p.y + state.windowOrg.y - state.viewportOrg.y};
}

SIZE DeviceContext::DeviceSize() const { return device->Size(*this); }

// Non-surface contexts span the device size from (0, 0). A surface context covers only its visible
// rectangle, shifted back by the outer translation. Example: visible (100, 50, 300, 150) with
// origin (100, 50) gives (0, 0, 200, 100).
RECT DeviceContext::DeviceBounds() const {
  if (kind != DcKind::Surface) {
    SIZE size = DeviceSize();
    return RECT{0, 0, size.cx, size.cy};
  }
  RECT bounds = visible;
  ::OffsetRect(&bounds, -static_cast<int>(state.outer.tx), -static_cast<int>(state.outer.ty));
  return bounds;
}

// Computes the clip in bitmap pixels, in this order: the bitmap bounds (empty with no bitmap),
// then the visible rectangle for surfaces, then the device-unit clip mapped through the outer
// affine, then metaClip when it is set.
Region DeviceContext::PixelClip() const {
  RECT surface{0, 0, 0, 0};
  if (BitmapObject* target = Bitmap()) surface = RECT{0, 0, target->width, target->height};
  Region result(surface);
  if (kind == DcKind::Surface) result = result.Intersect(Region(visible));
  if (state.clip) {
    const Affine& a = state.outer;
    Region mapped;
    // Each clip rectangle is mapped corner by corner and rounded. Corners are reordered because a
    // negative scale would flip them, and the mapped pieces are joined with RGN_OR.
    for (const RECT& r : state.clip->Rects()) {
      RECT p{static_cast<LONG>(std::lround(a.X(r.left))), static_cast<LONG>(std::lround(a.Y(r.top))),
             static_cast<LONG>(std::lround(a.X(r.right))), static_cast<LONG>(std::lround(a.Y(r.bottom)))};
      if (p.left > p.right) std::swap(p.left, p.right);
      if (p.top > p.bottom) std::swap(p.top, p.bottom);
      mapped = Region::Combine(mapped, Region(p), RGN_OR);
    }
    result = result.Intersect(mapped);
  }
  if (state.metaClip) result = result.Intersect(*state.metaClip);
  return result;
}

// Depth is raised before BeginComposite and lowered after EndComposite, so the back end sees both
// calls with the depth already counting this scope. Scopes nest, as in Draw3dRect.
CompositeScope::CompositeScope(DeviceContext& dc, const char* name, std::string arguments) : m_dc(dc) {
  ++m_dc.compositeDepth;
  m_dc.device->BeginComposite(m_dc, name, arguments);
}

CompositeScope::~CompositeScope() {
  m_dc.device->EndComposite(m_dc);
  --m_dc.compositeDepth;
}

// A single 1 by 1, 1-bit stock bitmap, made on first use and given to every new memory context.
// Its stock flag lets SelectObject place it in several contexts at once.
HBITMAP DefaultBitmap() {
  static HBITMAP bitmap = [] {
    auto object = std::make_unique<BitmapObject>();
    object->width = object->height = 1;
    object->bitsPerPixel = 1;
    object->pixels.assign(1, 0);
    object->stock = true;
    return static_cast<HBITMAP>(AddObject(std::move(object)));
  }();
  return bitmap;
}

// Every context starts with the stock black pen, white brush and system font, held through Hold.
// Only memory contexts count their bitmap as selected; a surface context draws into its bitmap
// without holding it.
HDC NewDC(DcKind kind, std::unique_ptr<Device> device, HBITMAP bitmap) {
  auto dc = std::make_unique<DeviceContext>();
  dc->kind = kind;
  dc->device = std::move(device);
  dc->state.pen = static_cast<HPEN>(GetStockObject(BLACK_PEN));
  dc->state.brush = static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH));
  dc->state.font = static_cast<HFONT>(GetStockObject(SYSTEM_FONT));
  dc->bitmap = bitmap;
  if (kind == DcKind::Memory)
    if (BitmapObject* object = FindBitmap(bitmap)) ++object->selectedCount;
  Hold(dc->state, +1);
  // The reference is taken before ownership moves into the table, because dc is empty after the
  // move. The Selected notice then runs on the registered context.
  DeviceContext& ref = *dc;
  HDC handle = AddDC(std::move(dc));
  ref.device->Selected(ref, ref.bitmap);
  return handle;
}

}  // namespace gdi

using namespace gdi;

// ---- Creation and deletion ----------------------------------------------------------------

HDC CreateCompatibleDC(HDC) { return NewDC(DcKind::Memory, MakeRasterDevice(), DefaultBitmap()); }

// A surface context draws into an existing bitmap. visible is clipped to the bitmap, or covers the
// whole bitmap when it is null, and origin becomes the outer translation that places device (0, 0)
// on the bitmap.
HDC CreateSurfaceDC(HBITMAP surface, POINT origin, const RECT* visible) {
  BitmapObject* bitmap = FindBitmap(surface);
  if (!bitmap) return nullptr;
  RECT whole{0, 0, bitmap->width, bitmap->height};
  HDC handle = NewDC(DcKind::Surface, MakeRasterDevice(), surface);
  DeviceContext* dc = FindDC(handle);
  dc->visible = whole;
  // Rectangles that do not meet leave visible empty, because IntersectRect empties the destination
  // in that case.
  if (visible) ::IntersectRect(&dc->visible, visible, &whole);
  dc->state.outer.tx = origin.x;
  dc->state.outer.ty = origin.y;
  ++dc->clipStamp;
  return handle;
}

// Only the bitmap changes: the visible rectangle and origin stay, and no selected count moves,
// matching NewDC not holding a surface bitmap.
BOOL RetargetSurfaceDC(HDC hdc, HBITMAP surface) {
  DeviceContext* dc = FindDC(hdc);
  if (!dc || dc->kind != DcKind::Surface || !FindBitmap(surface)) return FALSE;
  dc->bitmap = surface;
  ++dc->clipStamp;
  return TRUE;
}

namespace {

// A function-local static, so the list exists on first use regardless of the order of static
// initialisation.
std::vector<DcDeletedCallback>& DcDeletedCallbacks() {
  static std::vector<DcDeletedCallback> callbacks;
  return callbacks;
}

}  // namespace

void GdiAddDcDeletedCallback(DcDeletedCallback callback) {
  // Null callbacks are dropped. A callback registered twice runs twice.
  if (callback != nullptr) DcDeletedCallbacks().push_back(callback);
}

BOOL DeleteDC(HDC handle) {
  DeviceContext* dc = FindDC(handle);
  if (!dc) return FALSE;
  // Callbacks run first, in registration order, while the handle still resolves.
  for (DcDeletedCallback callback : DcDeletedCallbacks()) callback(handle);
  // Deleting a context deselects what it held, so the caller can delete those objects next.
  Hold(dc->state, -1);
  // Each saved state holds its own pen, brush and font, so each one releases them here.
  for (const DcState& saved : dc->saved) Hold(saved, -1);
  if (dc->kind == DcKind::Memory)
    if (BitmapObject* bitmap = dc->Bitmap()) --bitmap->selectedCount;
  RemoveDC(handle);
  return TRUE;
}

// Moves the selected count from the old object in the slot to the new one, and returns the old
// handle. The result is null for an unknown context or object, a refused bitmap, or a kind with no
// slot.
HGDIOBJ SelectObject(HDC handle, HGDIOBJ object) {
  DeviceContext* dc = FindDC(handle);
  GdiObject* target = FindObject(object);
  if (!dc || !target) return nullptr;
  HGDIOBJ previous = nullptr;
  auto swap = [&](auto& slot) {
    previous = slot;
    if (GdiObject* old = FindObject(slot)) --old->selectedCount;
    slot = static_cast<std::remove_reference_t<decltype(slot)>>(object);
    ++target->selectedCount;
  };
  switch (target->kind) {
    case Kind::Pen: swap(dc->state.pen); break;
    case Kind::Brush: swap(dc->state.brush); break;
    case Kind::Font: swap(dc->state.font); break;
    case Kind::Bitmap:
      // Only a memory context takes a bitmap, and a bitmap lives in one context at a time.
      if (dc->kind != DcKind::Memory || (target->selectedCount > 0 && object != dc->bitmap && !target->stock))
        return nullptr;
      // Reselecting the bitmap the context already has passes the check, and its count ends
      // unchanged after the decrement and increment.
      swap(dc->bitmap);
      ++dc->clipStamp;
      break;
    case Kind::Region:
      // A region becomes the clip as with SelectClipRgn, and its complexity or ERROR is returned
      // cast to a handle. No Selected notice is sent.
      return reinterpret_cast<HGDIOBJ>(static_cast<intptr_t>(SelectClipRgn(handle, static_cast<HRGN>(object))));
    default: return nullptr;
  }
  dc->device->Selected(*dc, object);
  return previous;
}

HGDIOBJ GetCurrentObject(HDC handle, UINT type) {
  DeviceContext* dc = FindDC(handle);
  if (!dc) return nullptr;
  switch (type) {
    case OBJ_PEN: return dc->state.pen;
    case OBJ_BRUSH: return dc->state.brush;
    case OBJ_FONT: return dc->state.font;
    case OBJ_BITMAP: return dc->bitmap;
    default: return nullptr;
  }
}

// The saved copy holds its objects as well, so an object that is selected and then replaced stays
// held until that saved state is dropped. The result is the new depth, 1 after the first save.
int SaveDC(HDC handle) {
  DeviceContext* dc = FindDC(handle);
  if (!dc) return 0;
  dc->saved.push_back(dc->state);
  Hold(dc->state, +1);
  dc->device->Saved(*dc);
  return static_cast<int>(dc->saved.size());
}

BOOL RestoreDC(HDC handle, int level) {
  DeviceContext* dc = FindDC(handle);
  if (!dc) return FALSE;
  // Example with three saves: level -1 gives target 3 and level -3 gives 1; level 0 or 4 fails.
  int depth = static_cast<int>(dc->saved.size());
  int target = level < 0 ? depth + level + 1 : level;  // -1: the last saved state
  if (target < 1 || target > depth) return FALSE;
  // The current state releases its objects and the chosen saved state becomes current, keeping its
  // hold. Every deeper saved state releases its hold before being discarded.
  Hold(dc->state, -1);
  dc->state = dc->saved[static_cast<size_t>(target - 1)];
  for (int i = target; i < depth; ++i) Hold(dc->saved[static_cast<size_t>(i)], -1);
  dc->saved.resize(static_cast<size_t>(target - 1));
  ++dc->clipStamp;
  // Records keep the relative form: -1 for the last saved state.
  dc->device->Restored(*dc, target - depth - 1);
  return TRUE;
}

// ---- Device capabilities ------------------------------------------------------------------

void GdiSetScreenSize(int width, int height) {
  // Sizes that are zero or negative are ignored.
  if (width > 0 && height > 0) g_screen = SIZE{width, height};
}

SIZE GdiGetScreenSize() { return g_screen; }

int GetDeviceCaps(HDC handle, int index) {
  DeviceContext* dc = FindDC(handle);
  if (!dc) return 0;
  // Converts to millimetres at 96 pixels per inch: 1920 pixels gives 1920 × 25.4 / 96 = 508.
  auto millimetres = [](LONG pixels) { return static_cast<int>(std::lround(pixels * 25.4 / 96.0)); };
  switch (index) {
    case DRIVERVERSION: return 0x4000;
    // DcKind::Recording reports DT_METAFILE; every other kind reports DT_RASDISPLAY.
    case TECHNOLOGY: return dc->kind == DcKind::Recording ? DT_METAFILE : DT_RASDISPLAY;
    case HORZRES: return g_screen.cx;
    case VERTRES: return g_screen.cy;
    case HORZSIZE: return millimetres(g_screen.cx);
    case VERTSIZE: return millimetres(g_screen.cy);
    case BITSPIXEL: return 32;
    case PLANES: return 1;
    case NUMCOLORS: return -1;
    case SIZEPALETTE: return 0;
    case RASTERCAPS: return RC_BITBLT | RC_STRETCHBLT | RC_STRETCHDIB | RC_DI_BITMAP;
    case LOGPIXELSX:
    case LOGPIXELSY: return 96;
    default: return 0;
  }
}

// ---- Attributes ---------------------------------------------------------------------------

COLORREF SetTextColor(HDC dc, COLORREF color) {
  // Colours are stored without a check; an unknown handle returns CLR_INVALID.
  return Exchange(dc, CLR_INVALID, StateCall::TextColor, [&](DcState& s) { return std::exchange(s.textColor, color); });
}
COLORREF SetBkColor(HDC dc, COLORREF color) {
  return Exchange(dc, CLR_INVALID, StateCall::BkColor, [&](DcState& s) { return std::exchange(s.bkColor, color); });
}
int SetBkMode(HDC dc, int mode) {
  // A rejected mode returns 0 before the handle is looked up, so the state is untouched and no
  // notice is sent; the range checks below work the same way.
  if (mode != TRANSPARENT && mode != OPAQUE) return 0;
  return Exchange(dc, 0, StateCall::BkMode, [&](DcState& s) { return std::exchange(s.bkMode, mode); });
}
UINT SetTextAlign(HDC dc, UINT align) {
  return Exchange(dc, GDI_ERROR, StateCall::TextAlign, [&](DcState& s) { return std::exchange(s.textAlign, align); });
}
int SetROP2(HDC dc, int rop) {
  if (rop < R2_BLACK || rop > R2_WHITE) return 0;
  return Exchange(dc, 0, StateCall::Rop2, [&](DcState& s) { return std::exchange(s.rop2, rop); });
}
int SetPolyFillMode(HDC dc, int mode) {
  if (mode != ALTERNATE && mode != WINDING) return 0;
  return Exchange(dc, 0, StateCall::PolyFillMode, [&](DcState& s) { return std::exchange(s.polyFillMode, mode); });
}
int SetArcDirection(HDC dc, int direction) {
  if (direction != AD_COUNTERCLOCKWISE && direction != AD_CLOCKWISE) return 0;
  return Exchange(dc, 0, StateCall::ArcDirection, [&](DcState& s) { return std::exchange(s.arcDirection, direction); });
}
int SetStretchBltMode(HDC dc, int mode) {
  if (mode < BLACKONWHITE || mode > HALFTONE) return 0;
  return Exchange(dc, 0, StateCall::StretchMode, [&](DcState& s) { return std::exchange(s.stretchMode, mode); });
}
int SetMapMode(HDC dc, int mode) {
  if (mode != MM_TEXT) {
    Fixme("SetMapMode: only MM_TEXT is supported");
    return 0;
  }
  return Exchange(dc, 0, StateCall::MapMode, [&](DcState& s) { return std::exchange(s.mapMode, mode); });
}

namespace {
// Reads one state field through a member pointer, returning the getter's failure value for an
// unknown handle.
template <typename T>
T Read(HDC handle, T failure, T DcState::*member) {
  DeviceContext* dc = FindDC(handle);
  return dc ? dc->state.*member : failure;
}
}  // namespace

COLORREF GetTextColor(HDC dc) { return Read(dc, CLR_INVALID, &DcState::textColor); }
COLORREF GetBkColor(HDC dc) { return Read(dc, CLR_INVALID, &DcState::bkColor); }
int GetBkMode(HDC dc) { return Read(dc, 0, &DcState::bkMode); }
UINT GetTextAlign(HDC dc) { return Read(dc, GDI_ERROR, &DcState::textAlign); }
int GetROP2(HDC dc) { return Read(dc, 0, &DcState::rop2); }
int GetPolyFillMode(HDC dc) { return Read(dc, 0, &DcState::polyFillMode); }
int GetArcDirection(HDC dc) { return Read(dc, 0, &DcState::arcDirection); }
int GetStretchBltMode(HDC dc) { return Read(dc, 0, &DcState::stretchMode); }
int GetMapMode(HDC dc) { return Read(dc, 0, &DcState::mapMode); }

// ---- Origins and mapping ------------------------------------------------------------------

namespace {
// The old value is written out only when previous is non-null, and the back end is notified after
// the change.
BOOL SetOrigin(HDC handle, POINT DcState::*member, StateCall call, POINT value, LPPOINT previous) {
  DeviceContext* dc = FindDC(handle);
  if (!dc) return FALSE;
  if (previous) *previous = dc->state.*member;
  dc->state.*member = value;
  dc->device->StateChanged(*dc, call);
  return TRUE;
}
}  // namespace

BOOL SetViewportOrgEx(HDC dc, int x, int y, LPPOINT previous) {
  return SetOrigin(dc, &DcState::viewportOrg, StateCall::ViewportOrg, POINT{x, y}, previous);
}
BOOL OffsetViewportOrgEx(HDC handle, int dx, int dy, LPPOINT previous) {
  // The origin is read and then set, so previous gets the origin from before the offset. Example:
  // origin (10, 5) with offset (3, -5) becomes (13, 0).
  POINT origin;
  if (!GetViewportOrgEx(handle, &origin)) return FALSE;
  return SetViewportOrgEx(handle, origin.x + dx, origin.y + dy, previous);
}
BOOL SetWindowOrgEx(HDC dc, int x, int y, LPPOINT previous) {
  return SetOrigin(dc, &DcState::windowOrg, StateCall::WindowOrg, POINT{x, y}, previous);
}
BOOL GetViewportOrgEx(HDC handle, LPPOINT origin) {
  DeviceContext* dc = FindDC(handle);
  if (!dc || !origin) return FALSE;
  *origin = dc->state.viewportOrg;
  return TRUE;
}
BOOL GetWindowOrgEx(HDC handle, LPPOINT origin) {
  DeviceContext* dc = FindDC(handle);
  if (!dc || !origin) return FALSE;
  *origin = dc->state.windowOrg;
  return TRUE;
}
BOOL LPtoDP(HDC handle, LPPOINT points, int count) {
  DeviceContext* dc = FindDC(handle);
  // A null array is accepted only when count is zero or less; a negative count converts nothing
  // and still returns TRUE.
  if (!dc || (!points && count > 0)) return FALSE;
  for (int i = 0; i < count; ++i) points[i] = dc->ToDevice(points[i]);
  return TRUE;
}
BOOL DPtoLP(HDC handle, LPPOINT points, int count) {
  DeviceContext* dc = FindDC(handle);
  if (!dc || (!points && count > 0)) return FALSE;
  for (int i = 0; i < count; ++i) points[i] = dc->ToLogical(points[i]);
  return TRUE;
}
