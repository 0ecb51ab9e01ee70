// Brushes: CreateSolidBrush, CreateHatchBrush, CreateBrushIndirect.
#include "platform/gdi/gdi_private.h"

using namespace gdi;

// Only solid, null, and hatched brushes with a hatch up to HS_DIAGCROSS are accepted; any other
// style sets ERROR_INVALID_PARAMETER and returns null. CreateSolidBrush and CreateHatchBrush both
// end up here.
HBRUSH CreateBrushIndirect(const LOGBRUSH* logBrush) {
  if (!logBrush) return nullptr;
  bool known = logBrush->lbStyle == BS_SOLID || logBrush->lbStyle == BS_NULL ||
               (logBrush->lbStyle == BS_HATCHED && logBrush->lbHatch <= HS_DIAGCROSS);
  if (!known) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  auto brush = std::make_unique<BrushObject>();
  brush->log = *logBrush;
  // The hatch field is zeroed for every style but BS_HATCHED, so a stored solid or null brush
  // carries no leftover hatch value.
  if (brush->log.lbStyle != BS_HATCHED) brush->log.lbHatch = 0;
  return static_cast<HBRUSH>(AddObject(std::move(brush)));
}

HBRUSH CreateSolidBrush(COLORREF color) {
  LOGBRUSH log{BS_SOLID, color, 0};
  return CreateBrushIndirect(&log);
}

HBRUSH CreateHatchBrush(int hatch, COLORREF color) {
  if (hatch < HS_HORIZONTAL || hatch > HS_DIAGCROSS) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  LOGBRUSH log{BS_HATCHED, color, static_cast<ULONG_PTR>(hatch)};
  return CreateBrushIndirect(&log);
}
