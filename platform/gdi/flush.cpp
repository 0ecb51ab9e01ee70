// GdiFlush, GdiAddFlushCallback, GdiSetPixelSource.
#include <map>
#include <vector>

#include "platform/gdi/device.h"
#include "platform/gdi/surface.h"

namespace gdi {
namespace {

// Built on first use, so callbacks can be added even from other static initializers; GdiFlush runs
// them in the order added, and one added twice runs twice.
std::vector<GdiFlushCallback>& FlushCallbacks() {
  static std::vector<GdiFlushCallback> callbacks;
  return callbacks;
}

std::map<HDC, PixelSourceRefresh>& PixelSources() {
  static std::map<HDC, PixelSourceRefresh> sources;
  return sources;
}

// Hooked to DC deletion below, so a deleted DC's entry is dropped with it.
void ForgetPixelSource(HDC dc) { PixelSources().erase(dc); }

}  // namespace

void RefreshPixelSource(HDC dc) {
  const auto it = PixelSources().find(dc);
  if (it != PixelSources().end()) it->second(dc);
}

}  // namespace gdi

using namespace gdi;

// Drawing through this library lands in the pixels at once; only other libraries hold some back.
BOOL GdiFlush() {
  for (GdiFlushCallback callback : FlushCallbacks()) callback();
  return TRUE;
}

void GdiAddFlushCallback(GdiFlushCallback callback) {
  if (callback != nullptr) FlushCallbacks().push_back(callback);
}

void GdiSetPixelSource(HDC dc, PixelSourceRefresh refresh) {
  // A static's initializer runs once, so the deletion hook is registered on the first call only,
  // whether refresh is NULL or not.
  static const bool watching = (GdiAddDcDeletedCallback(&ForgetPixelSource), true);
  (void)watching;
  if (refresh == nullptr)
    PixelSources().erase(dc);
  else
    PixelSources()[dc] = refresh;
}
