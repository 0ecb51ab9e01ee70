// GDI objects: GetStockObject, DeleteObject, GetObject, GetObjectType, and the handle tables
// behind every handle of this library.
#include <cstdio>
#include <cstring>
#include <mutex>
#include <set>
#include <string>
#include <unordered_map>

#include "platform/gdi/device.h"

namespace gdi {

namespace {

// Handles are keys into tables, never pointers: a stale or foreign handle finds nothing.
// The tables outlive every static object (they are never freed), so a global CPen deleting its
// handle at exit still finds them.
struct Tables {
  // Objects and DCs live in separate maps but draw keys from one counter. A key therefore names at
  // most one entry across both maps.
  std::unordered_map<uintptr_t, std::unique_ptr<GdiObject>> objects;
  std::unordered_map<uintptr_t, std::unique_ptr<DeviceContext>> dcs;
  // Keys start at 0x10008 and rise by 8 (0x10010, 0x10018, ...). They are never reused, so a
  // deleted handle cannot match a later object.
  uintptr_t next = 0x10000;
  // One slot per stock index from 0 to DC_PEN, filled on first request.
  HGDIOBJ stock[DC_PEN + 1] = {};
};

// Allocated once and never deleted.
Tables& Table() {
  static Tables* tables = new Tables;
  return *tables;
}

uintptr_t NextKey() {
  Tables& t = Table();
  t.next += 8;
  return t.next;
}

// Indices without a case return null and leave their slot empty, so a later GetStockObject call
// retries them.
HGDIOBJ MakeStock(int index) {
  auto pen = [](int style, COLORREF color) {
    auto object = std::make_unique<PenObject>();
    object->log = LOGPEN{static_cast<UINT>(style), POINT{0, 0}, color};
    return std::unique_ptr<GdiObject>(std::move(object));
  };
  auto brush = [](UINT style, COLORREF color) {
    auto object = std::make_unique<BrushObject>();
    object->log = LOGBRUSH{style, color, 0};
    return std::unique_ptr<GdiObject>(std::move(object));
  };
  auto font = [](LONG height, LONG weight, const char* face, BYTE pitch) {
    auto object = std::make_unique<FontObject>();
    object->log.lfHeight = height;
    object->log.lfWeight = weight;
    object->log.lfPitchAndFamily = pitch;
    // The face name is cut to LF_FACESIZE-1 characters and always NUL-terminated.
    std::snprintf(object->log.lfFaceName, LF_FACESIZE, "%s", face);
    return std::unique_ptr<GdiObject>(std::move(object));
  };
  std::unique_ptr<GdiObject> object;
  switch (index) {
    case WHITE_BRUSH: object = brush(BS_SOLID, RGB(255, 255, 255)); break;
    case LTGRAY_BRUSH: object = brush(BS_SOLID, RGB(192, 192, 192)); break;
    case GRAY_BRUSH: object = brush(BS_SOLID, RGB(128, 128, 128)); break;
    case DKGRAY_BRUSH: object = brush(BS_SOLID, RGB(64, 64, 64)); break;
    case BLACK_BRUSH: object = brush(BS_SOLID, RGB(0, 0, 0)); break;
    case NULL_BRUSH: object = brush(BS_NULL, 0); break;
    case DC_BRUSH: object = brush(BS_SOLID, RGB(255, 255, 255)); break;
    case WHITE_PEN: object = pen(PS_SOLID, RGB(255, 255, 255)); break;
    case BLACK_PEN: object = pen(PS_SOLID, RGB(0, 0, 0)); break;
    case NULL_PEN: object = pen(PS_NULL, 0); break;
    case DC_PEN: object = pen(PS_SOLID, RGB(0, 0, 0)); break;
    case OEM_FIXED_FONT:
    case ANSI_FIXED_FONT:
    // The three fixed fonts share one definition, but each index still gets its own object,
    // because each index has its own slot.
    case SYSTEM_FIXED_FONT: object = font(-13, FW_NORMAL, "Courier New", FIXED_PITCH | FF_MODERN); break;
    case ANSI_VAR_FONT: object = font(-13, FW_NORMAL, "MS Sans Serif", VARIABLE_PITCH | FF_SWISS); break;
    case SYSTEM_FONT:
    case DEVICE_DEFAULT_FONT: object = font(16, FW_BOLD, "System", VARIABLE_PITCH | FF_SWISS); break;
    case DEFAULT_GUI_FONT: object = font(-11, FW_NORMAL, "MS Shell Dlg", VARIABLE_PITCH | FF_SWISS); break;
    default: return nullptr;
  }
  // The stock flag makes DeleteObject report success without destroying the object.
  object->stock = true;
  return AddObject(std::move(object));
}

}  // namespace

// Takes ownership. The handle returned is just the key cast to a pointer type.
HGDIOBJ AddObject(std::unique_ptr<GdiObject> object) {
  uintptr_t key = NextKey();
  Table().objects.emplace(key, std::move(object));
  return reinterpret_cast<HGDIOBJ>(key);
}

GdiObject* FindObject(HGDIOBJ handle) {
  auto& objects = Table().objects;
  auto it = objects.find(reinterpret_cast<uintptr_t>(handle));
  return it == objects.end() ? nullptr : it->second.get();
}

void DestroyObject(HGDIOBJ handle) {
  ForgetTemporaryWrapper(handle);
  Table().objects.erase(reinterpret_cast<uintptr_t>(handle));
}

HDC AddDC(std::unique_ptr<DeviceContext> dc) {
  uintptr_t key = NextKey();
  Table().dcs.emplace(key, std::move(dc));
  return reinterpret_cast<HDC>(key);
}

DeviceContext* FindDC(HDC handle) {
  auto& dcs = Table().dcs;
  auto it = dcs.find(reinterpret_cast<uintptr_t>(handle));
  return it == dcs.end() ? nullptr : it->second.get();
}

// Takes a plain function pointer plus one argument, so capture-free lambdas such as the one in
// DeleteObject can be passed.
void ForEachDC(void (*visit)(DeviceContext&, HGDIOBJ), HGDIOBJ argument) {
  for (auto& entry : Table().dcs) visit(*entry.second, argument);
}

void RemoveDC(HDC handle) {
  ForgetTemporaryWrapper(handle);
  Table().dcs.erase(reinterpret_cast<uintptr_t>(handle));
}

// Each distinct message is printed once per run. The set, like the tables, is never freed.
void Fixme(const char* message) {
  static std::set<std::string>* logged = new std::set<std::string>;
  if (logged->insert(message).second) std::fprintf(stderr, "FIXME: gdi: %s\n", message);
}

std::string FormatRect(const RECT& r) {
  return std::to_string(r.left) + "," + std::to_string(r.top) + "," + std::to_string(r.right) +
         "," + std::to_string(r.bottom);
}

std::string FormatColor(COLORREF color) {
  char text[16];
  // Prints six hex digits of the COLORREF's 0x00BBGGRR form. For example, RGB(255,0,0) prints as
  // "0x0000FF".
  std::snprintf(text, sizeof text, "0x%06X", static_cast<unsigned>(color));
  return text;
}

}  // namespace gdi

using namespace gdi;

// An out-of-range index gives null. The first request creates the object, and every later one
// returns the same handle.
HGDIOBJ GetStockObject(int index) {
  if (index < 0 || index > DC_PEN) return nullptr;
  HGDIOBJ& slot = Table().stock[index];
  if (!slot) slot = MakeStock(index);
  return slot;
}

// Metafile handles are refused here and must go through DeleteEnhMetaFile.
BOOL DeleteObject(HGDIOBJ handle) {
  GdiObject* object = FindObject(handle);
  if (!object || object->kind == Kind::EnhMetaFile) {
    SetLastError(ERROR_INVALID_HANDLE);
    return FALSE;
  }
  // Windows keeps stock objects whatever the caller asks.
  if (object->stock) return TRUE;
  // An object still selected into a DC is kept, and the call returns FALSE.
  if (object->selectedCount > 0) return FALSE;
  // Every DC's device hears of the deletion before the object leaves the table.
  ForEachDC([](DeviceContext& dc, HGDIOBJ h) { dc.device->ObjectDeleting(dc, h); }, handle);
  DestroyObject(handle);
  return TRUE;
}

// A null buffer asks for the full size. A smaller size copies a truncated prefix. A size of zero
// or less with a buffer copies nothing and returns 0.
int GetObject(HGDIOBJ handle, int size, LPVOID buffer) {
  GdiObject* object = FindObject(handle);
  if (!object) return 0;
  auto copy = [&](const void* data, int dataSize) {
    if (!buffer) return dataSize;
    int n = size < dataSize ? size : dataSize;
    if (n <= 0) return 0;
    std::memcpy(buffer, data, static_cast<size_t>(n));
    return n;
  };
  switch (object->kind) {
    case Kind::Pen: return copy(&static_cast<PenObject*>(object)->log, sizeof(LOGPEN));
    case Kind::Brush: return copy(&static_cast<BrushObject*>(object)->log, sizeof(LOGBRUSH));
    case Kind::Font: return copy(&static_cast<FontObject*>(object)->log, sizeof(LOGFONT));
    case Kind::Bitmap: {
      auto* bitmap = static_cast<BitmapObject*>(object);
      BITMAP info{};
      info.bmWidth = bitmap->width;
      info.bmHeight = bitmap->height;
      info.bmPlanes = 1;
      info.bmBitsPixel = static_cast<WORD>(bitmap->bitsPerPixel);
      // Rows are padded to an even byte count. For example, width 5 at 24 bits is 120 bits, and
      // (120+15)/16*2 gives 16 bytes.
      info.bmWidthBytes = ((bitmap->width * bitmap->bitsPerPixel + 15) / 16) * 2;
      // DIB sections report their own stride and a pointer to their pixel storage instead.
      if (bitmap->isDib) {
        info.bmWidthBytes = bitmap->dibStride;
        info.bmBits = bitmap->dibBits.data();
      }
      return copy(&info, sizeof info);
    }
    case Kind::Palette: {
      // A palette answers with its number of entries.
      const WORD count = static_cast<WORD>(static_cast<PaletteObject*>(object)->entries.size());
      // Answers with 2 bytes holding the entry count.
      return copy(&count, sizeof count);
    }
    default: return 0;
  }
}

DWORD GetObjectType(HGDIOBJ handle) {
  // The handle is tried as a DC first. Since both tables share one key sequence, a DC key cannot
  // also name an object.
  if (DeviceContext* dc = FindDC(static_cast<HDC>(handle))) {
    switch (dc->kind) {
      case DcKind::Memory: return OBJ_MEMDC;
      case DcKind::EnhMetaFile: return OBJ_ENHMETADC;
      default: return OBJ_DC;
    }
  }
  GdiObject* object = FindObject(handle);
  if (!object) return 0;
  switch (object->kind) {
    case Kind::Pen: return OBJ_PEN;
    case Kind::Brush: return OBJ_BRUSH;
    case Kind::Font: return OBJ_FONT;
    case Kind::Bitmap: return OBJ_BITMAP;
    case Kind::Region: return OBJ_REGION;
    case Kind::EnhMetaFile: return OBJ_ENHMETAFILE;
    case Kind::Palette: return OBJ_PAL;
  }
  return 0;
}
