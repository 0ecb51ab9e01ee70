// The seam between windows and the drawing device: each top-level window owns an image surface
// as large as the window, and every DC of the window or of one of its children is a surface DC
// over it, with its origin at the window's (client) corner and clipped to what of the window
// its ancestors let show. Erasing with the class brush, dialog fonts and the CDC wrapper of a
// device handle live here too.
#include "platform/gdi/surface.h"

#include <map>
#include <utility>

#include "platform/gdi/afxgdi.h"
#include "platform/ui/message_map.h"
#include "platform/ui/presenter.h"
#include "platform/ui/window_table.h"

namespace vex::ui {
namespace {

struct Surface {
  HBITMAP bitmap = nullptr;
  CSize size;
  int dcs = 0;  // outstanding window DCs
};

struct SurfaceTable {
  std::map<HWND, Surface> surfaces;  // by top-level window
  std::map<HDC, HWND> dcs;           // every DC handed out, by the top-level window it draws on
};

SurfaceTable& Surfaces() {
  static SurfaceTable table;
  return table;
}

// A new surface of size, showing what the old one showed where they overlap and the window
// colour elsewhere, as far as nothing has painted it yet.
HBITMAP NewSurfaceBitmap(CSize size, HBITMAP previous) {
  HBITMAP bitmap = CreateBitmap(size.cx, size.cy, 1, 32, nullptr);
  if (bitmap == nullptr) return nullptr;
  HDC target = CreateCompatibleDC(nullptr);
  HGDIOBJ saved = SelectObject(target, bitmap);
  const CRect all(0, 0, size.cx, size.cy);
  FillRect(target, &all, GetSysColorBrush(COLOR_WINDOW));
  if (previous != nullptr) {
    HDC source = CreateCompatibleDC(nullptr);
    HGDIOBJ savedSource = SelectObject(source, previous);
    BitBlt(target, 0, 0, size.cx, size.cy, source, 0, 0, SRCCOPY);
    SelectObject(source, savedSource);
    DeleteDC(source);
  }
  SelectObject(target, saved);
  DeleteDC(target);
  return bitmap;
}

Surface* SurfaceOf(HWND top) {
  const WindowRecord* window = Find(top);
  if (window == nullptr) return nullptr;
  const CSize size(std::max(1, window->rect.Width()), std::max(1, window->rect.Height()));
  SurfaceTable& table = Surfaces();
  Surface& surface = table.surfaces[top];
  if (surface.bitmap == nullptr || surface.size != size) {
    HBITMAP bitmap = NewSurfaceBitmap(size, surface.bitmap);
    if (bitmap == nullptr) return surface.bitmap != nullptr ? &surface : nullptr;
    // A DC kept for the window's life (a rendering context's) draws on into the new surface,
    // so the window can grow while one is out.
    if (surface.dcs > 0)
      for (const auto& [hdc, owner] : table.dcs)
        if (owner == top) RetargetSurfaceDC(hdc, bitmap);
    if (surface.bitmap != nullptr) DeleteObject(surface.bitmap);
    surface.bitmap = bitmap;
    surface.size = size;
  }
  return &surface;
}

// The window's rectangle relative to its top-level window's corner.
CRect RectInTop(HWND hwnd, HWND top) {
  CRect rect;
  CRect topRect;
  GetWindowRect(hwnd, &rect);
  GetWindowRect(top, &topRect);
  rect.OffsetRect(-topRect.left, -topRect.top);
  return rect;
}

CRect ClientInTop(HWND hwnd, HWND top) {
  const WindowRecord* window = Find(hwnd);
  CRect rect = ClientAreaInWindow(*window);
  const CRect outer = RectInTop(hwnd, top);
  rect.OffsetRect(outer.left, outer.top);
  return rect;
}

// Children and siblings the window's clip styles keep it from painting over, in the
// coordinates of the DC (origin at origin, relative to the top-level window).
void ExcludeClipped(HDC hdc, HWND hwnd, HWND top, CPoint origin) {
  const WindowRecord* window = Find(hwnd);
  auto exclude = [&](HWND other) {
    const WindowRecord* record = Find(other);
    if (record == nullptr || (record->style & WS_VISIBLE) == 0) return;
    CRect rect = RectInTop(other, top);
    rect.OffsetRect(-origin.x, -origin.y);
    ExcludeClipRect(hdc, rect.left, rect.top, rect.right, rect.bottom);
  };
  if ((window->style & WS_CLIPCHILDREN) != 0)
    for (HWND child : window->children) exclude(child);
  if ((window->style & WS_CLIPSIBLINGS) != 0 && window->parent != nullptr) {
    // Siblings before this window in the z-order lie above it.
    for (HWND sibling : Find(window->parent)->children) {
      if (sibling == hwnd) break;
      exclude(sibling);
    }
  }
}

}  // namespace

HDC AcquireWindowDC(HWND hwnd, bool wholeWindow, const RECT* clip) {
  SurfaceTable& table = Surfaces();
  if (hwnd == nullptr) {
    // The screen: a DC to measure text and ask capabilities with.
    HDC hdc = CreateCompatibleDC(nullptr);
    if (hdc != nullptr) table.dcs[hdc] = nullptr;
    return hdc;
  }
  const HWND top = GetTopLevelWindow(hwnd);
  Surface* surface = SurfaceOf(top);
  if (surface == nullptr) return nullptr;

  const CRect area = wholeWindow ? RectInTop(hwnd, top) : ClientInTop(hwnd, top);
  CRect visible = area;
  if (clip != nullptr) {
    CRect limit(*clip);
    limit.OffsetRect(area.left, area.top);
    visible &= limit;
  }
  for (HWND ancestor = Find(hwnd)->parent; ancestor != nullptr; ancestor = Find(ancestor)->parent)
    visible &= ClientInTop(ancestor, top);
  if (visible.IsRectEmpty()) visible.SetRect(area.left, area.top, area.left, area.top);

  HDC hdc = CreateSurfaceDC(surface->bitmap, area.TopLeft(), &visible);
  if (hdc == nullptr) return nullptr;
  ExcludeClipped(hdc, hwnd, top, area.TopLeft());
  ++surface->dcs;
  table.dcs[hdc] = top;
  return hdc;
}

void ReleaseWindowDC(HWND, HDC hdc) {
  SurfaceTable& table = Surfaces();
  const auto it = table.dcs.find(hdc);
  if (it == table.dcs.end()) return;  // not ours, or its window is gone
  if (it->second != nullptr) {
    const auto surface = table.surfaces.find(it->second);
    if (surface != table.surfaces.end()) --surface->second.dcs;
    ThePresenter().SurfaceChanged(it->second);
  }
  table.dcs.erase(it);
  DeleteDC(hdc);
}

namespace {

// A top-level window's surface goes with its record, and every DC still out on it.
void ForgetSurface(HWND hwnd) {
  SurfaceTable& table = Surfaces();
  const auto surface = table.surfaces.find(hwnd);
  if (surface == table.surfaces.end()) return;
  // DCs still out draw on a surface that goes away: they go first.
  for (auto it = table.dcs.begin(); it != table.dcs.end();) {
    if (it->second == hwnd) {
      DeleteDC(it->first);
      it = table.dcs.erase(it);
    } else {
      ++it;
    }
  }
  DeleteObject(surface->second.bitmap);
  table.surfaces.erase(surface);
}

const WindowStateRegistration kSurfaces(&ForgetSurface, [] { return Surfaces().surfaces.size(); });

}  // namespace

HBITMAP CopyWindowImage(HWND hwnd) {
  const HWND top = GetTopLevelWindow(hwnd);
  Surface* surface = SurfaceOf(top);
  if (surface == nullptr) return nullptr;
  CRect rect = RectInTop(hwnd, top);
  rect &= CRect(0, 0, surface->size.cx, surface->size.cy);
  if (rect.IsRectEmpty()) return nullptr;
  HBITMAP copy = CreateBitmap(rect.Width(), rect.Height(), 1, 32, nullptr);
  HDC source = CreateCompatibleDC(nullptr);
  HDC target = CreateCompatibleDC(nullptr);
  HGDIOBJ savedSource = SelectObject(source, surface->bitmap);
  HGDIOBJ savedTarget = SelectObject(target, copy);
  BitBlt(target, 0, 0, rect.Width(), rect.Height(), source, rect.left, rect.top, SRCCOPY);
  SelectObject(source, savedSource);
  SelectObject(target, savedTarget);
  DeleteDC(source);
  DeleteDC(target);
  return copy;
}

HFONT CreateDialogFont(LPCTSTR face, int pointSize) {
  if (face == nullptr || pointSize <= 0) return nullptr;
  // One font per face and size, shared by every dialog that asks for it, as long as the
  // program runs: controls keep the handle after their dialog is gone.
  static std::map<std::pair<CString, int>, HFONT> fonts;
  HFONT& font = fonts[{CString(face), pointSize}];
  if (font == nullptr) {
    const int height = -((pointSize * 96 + 36) / 72);
    font = CreateFont(height, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, DEFAULT_CHARSET,
                      OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY,
                      DEFAULT_PITCH | FF_DONTCARE, face);
  }
  return font;
}

LRESULT EraseBackground(HWND hwnd, HDC hdc) {
  const WindowRecord* window = Find(hwnd);
  if (window == nullptr || window->windowClass->background == nullptr) return FALSE;
  HBRUSH brush = window->windowClass->background;
  // A class brush below 32 is a system colour index plus one.
  const auto value = reinterpret_cast<uintptr_t>(brush);
  if (value <= COLOR_MENUBAR + 1) brush = GetSysColorBrush(static_cast<int>(value) - 1);
  if (hdc != nullptr) {
    CRect client;
    GetClientRect(hwnd, &client);
    FillRect(hdc, &client, brush);
  }
  return TRUE;
}

CDC* DcFromHandle(HDC hdc) {
  return CDC::FromHandle(hdc);
}

}  // namespace vex::ui
