// Pens: CreatePen, CreatePenIndirect.
#include "platform/gdi/gdi_private.h"

using namespace gdi;

HPEN CreatePenIndirect(const LOGPEN* logPen) {
  if (!logPen) return nullptr;
  // Only the style bits are checked. Styles above PS_INSIDEFRAME are refused with
  // ERROR_INVALID_PARAMETER.
  int style = static_cast<int>(logPen->lopnStyle & PS_STYLE_MASK);
  if (style > PS_INSIDEFRAME) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  auto pen = std::make_unique<PenObject>();
  pen->log = *logPen;
  // Only the x width is used. The y width is cleared, and a negative width is raised to 0.
  pen->log.lopnWidth.y = 0;
  if (pen->log.lopnWidth.x < 0) pen->log.lopnWidth.x = 0;
  return static_cast<HPEN>(AddObject(std::move(pen)));
}

// Builds the LOGPEN so both entry points share one set of checks.
HPEN CreatePen(int style, int width, COLORREF color) {
  LOGPEN log{static_cast<UINT>(style), POINT{width, 0}, color};
  return CreatePenIndirect(&log);
}
