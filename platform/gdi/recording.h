// The recording device: a device context that keeps every call made on it, with its arguments,
// as one line of text each, so tests can check what a component drew without looking at pixels.
//
// Lines read like the call: "LineTo(10,20)", "SelectObject(pen PS_DASH 0 0x0000FF)",
// "TextOut(5,5,\"Hello\")", "SetTextColor(0x0000FF)". Colours are COLORREF values
// (0x00BBGGRR), texts keep their Windows-1252 bytes. The parts of a composite call
// (DrawFrameControl, DrawEdge, DrawText, FillSolidRect, Draw3dRect, FrameRect) are not listed
// separately: only the composite call is.
#pragma once

#include <string>
#include <vector>

#include "platform/gdi/gdi.h"

// width x height is the device's size in pixels (for clip boxes and device caps).
VEX_EXPORT HDC CreateRecordingDC(int width, int height);
// Empty for a DC that is not a recording one.
VEX_EXPORT std::vector<std::string> GdiRecordedCalls(HDC dc);
VEX_EXPORT void GdiClearRecordedCalls(HDC dc);
// Text is measured with the real fonts unless a fixed advance per character and a fixed line
// height are set (advance 0 switches back to the fonts).
VEX_EXPORT void GdiSetFixedTextMetrics(HDC dc, int advance, int height);
// Fixed metrics that follow the selected font: each character advances half the font's absolute
// height and a line is that height, so a caller that sizes its own fonts knows its widths.
// GdiSetFixedTextMetrics switches it off again.
VEX_EXPORT void GdiSetHalfHeightTextMetrics(HDC dc);
// A recording context answers GetDeviceCaps(TECHNOLOGY) with DT_METAFILE: it keeps calls, not
// pixels, so code that double-buffers for screens draws on it directly.
