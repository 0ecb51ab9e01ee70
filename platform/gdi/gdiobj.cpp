// MFC's GDI object wrappers: CGdiObject::FromHandle, Attach, Detach, DeleteObject, and the
// temporary wrappers FromHandle hands out for handles no C++ object owns.
#include <cmath>
#include <cstdio>
#include <map>
#include <vector>

#include "platform/gdi/afxgdi.h"
#include "platform/gdi/gdi_private.h"

namespace {

// Wrappers handed out for a handle; a wrapper whose handle died waits in `retired` until the
// next FromHandle, because the call that killed its handle may still be running on it.
struct WrapperMaps {
  // Handles bound to a C++ object by Attach. FromHandle returns these before any temporary
  // wrapper. The map does not own the objects.
  std::map<const void*, CGdiObject*> permanent;
  // Temporary wrappers that FromHandle creates and owns, one per handle. Asking again for the same
  // handle gives back the same pointer until the handle dies.
  std::map<const void*, std::unique_ptr<CGdiObject>> objects;
  std::map<const void*, std::unique_ptr<CDC>> dcs;
  // Wrappers of dead handles. They are kept alive until the next FromHandle, then freed together.
  std::vector<std::unique_ptr<CGdiObject>> retiredObjects;
  std::vector<std::unique_ptr<CDC>> retiredDcs;
  std::map<const void*, CDC*> permanentDcs;
};

// The maps are allocated once and never freed, so they stay usable while wrappers are destroyed
// during static destruction.
WrapperMaps& Maps() {
  static WrapperMaps* maps = new WrapperMaps;
  return *maps;
}

// Runs at the start of every FromHandle. A pointer handed out earlier for a handle that has since
// died becomes invalid at that point.
void ClearRetired() {
  Maps().retiredObjects.clear();
  Maps().retiredDcs.clear();
}

// The wrapper class follows the object type. Any other type, and a handle that names no object,
// gets a plain CGdiObject.
std::unique_ptr<CGdiObject> MakeWrapper(HGDIOBJ handle) {
  switch (::GetObjectType(handle)) {
    case OBJ_PEN: return std::make_unique<CPen>();
    case OBJ_BRUSH: return std::make_unique<CBrush>();
    case OBJ_FONT: return std::make_unique<CFont>();
    case OBJ_BITMAP: return std::make_unique<CBitmap>();
    case OBJ_REGION: return std::make_unique<CRgn>();
    default: return std::make_unique<CGdiObject>();
  }
}

}  // namespace

namespace gdi {

// Clearing the stored handle before retiring the wrapper means its later destruction finds no
// handle and deletes nothing a second time.
void ForgetTemporaryWrapper(const void* handle) {
  WrapperMaps& maps = Maps();
  if (auto it = maps.objects.find(handle); it != maps.objects.end()) {
    it->second->m_hObject = nullptr;
    maps.retiredObjects.push_back(std::move(it->second));
    maps.objects.erase(it);
  }
  if (auto it = maps.dcs.find(handle); it != maps.dcs.end()) {
    it->second->m_hDC = it->second->m_hAttribDC = nullptr;
    maps.retiredDcs.push_back(std::move(it->second));
    maps.dcs.erase(it);
  }
}

}  // namespace gdi

// A wrapper that still holds a handle deletes that handle as it goes.
CGdiObject::~CGdiObject() { DeleteObject(); }

CGdiObject* CGdiObject::FromHandle(HGDIOBJ handle) {
  if (!handle) return nullptr;
  ClearRetired();
  WrapperMaps& maps = Maps();
  if (auto it = maps.permanent.find(handle); it != maps.permanent.end()) return it->second;
  // operator[] inserts an empty slot on the first request for a handle, and the slot is filled
  // just below.
  auto& slot = maps.objects[handle];
  if (!slot) {
    slot = MakeWrapper(handle);
    slot->m_hObject = handle;
  }
  return slot.get();
}

// A later Attach of the same handle by another object takes over the permanent entry.
BOOL CGdiObject::Attach(HGDIOBJ handle) {
  if (!handle) return FALSE;
  m_hObject = handle;
  Maps().permanent[handle] = this;
  return TRUE;
}

// The entry is erased only if it still names this object, so a wrapper that was superseded cannot
// unregister the object that now owns the handle.
HGDIOBJ CGdiObject::Detach() {
  HGDIOBJ handle = m_hObject;
  if (handle) {
    auto it = Maps().permanent.find(handle);
    if (it != Maps().permanent.end() && it->second == this) Maps().permanent.erase(it);
  }
  m_hObject = nullptr;
  return handle;
}

// Detach runs first, so the maps no longer refer to the handle when GDI deletes it. Returns FALSE
// when nothing is attached.
BOOL CGdiObject::DeleteObject() {
  if (!m_hObject) return FALSE;
  return ::DeleteObject(Detach());
}

// pointSize is in tenths of a point and travels in lfHeight to the indirect call, which converts
// it. snprintf cuts the face name to LF_FACESIZE - 1 characters.
BOOL CFont::CreatePointFont(int pointSize, LPCTSTR faceName, CDC* dc) {
  LOGFONT log{};
  log.lfCharSet = DEFAULT_CHARSET;
  log.lfHeight = pointSize;
  if (faceName) std::snprintf(log.lfFaceName, LF_FACESIZE, "%s", faceName);
  return CreatePointFontIndirect(&log, dc);
}

BOOL CFont::CreatePointFontIndirect(const LOGFONT* logFont, CDC*) {
  if (!logFont) return FALSE;
  LOGFONT log = *logFont;
  // Tenths of a point to pixels at 96 dots per inch; negative: the character height.
  log.lfHeight = -static_cast<LONG>(std::lround(std::abs(log.lfHeight) * 96.0 / 720.0));
  // Example: 120 (12 points) gives 120 * 96 / 720 = 16, so lfHeight is -16. The sign of the input
  // is ignored, and the DC argument is not consulted.
  return CreateFontIndirect(&log);
}

BOOL CBitmap::CreateCompatibleBitmap(CDC* dc, int width, int height) {
  // A null dc is passed on as a null HDC. If creation fails, Attach receives null and returns
  // FALSE.
  return Attach(::CreateCompatibleBitmap(dc ? dc->m_hDC : nullptr, width, height));
}

// ---- CDC wrappers -------------------------------------------------------------------------

CDC* CDC::FromHandle(HDC handle) {
  if (!handle) return nullptr;
  ClearRetired();
  WrapperMaps& maps = Maps();
  if (auto it = maps.permanentDcs.find(handle); it != maps.permanentDcs.end()) return it->second;
  auto& slot = maps.dcs[handle];
  if (!slot) {
    slot = std::make_unique<CDC>();
    // Temporary DC wrappers follow the same scheme as object wrappers. Both the output DC and the
    // attribute DC are set to the one handle.
    slot->m_hDC = slot->m_hAttribDC = handle;
  }
  return slot.get();
}

BOOL CDC::Attach(HDC handle) {
  if (!handle) return FALSE;
  m_hDC = m_hAttribDC = handle;
  Maps().permanentDcs[handle] = this;
  return TRUE;
}

// As with objects, the permanent entry is removed only if it still points to this wrapper.
HDC CDC::Detach() {
  HDC handle = m_hDC;
  if (handle) {
    auto it = Maps().permanentDcs.find(handle);
    if (it != Maps().permanentDcs.end() && it->second == this) Maps().permanentDcs.erase(it);
  }
  m_hDC = m_hAttribDC = nullptr;
  return handle;
}
