// FormatValuePattern: a container's number format applied to one value, for the contour labels
// of both controls and the 3D dimension texts. The text is outside input, so it is used as a
// format only when it holds at most one floating-point conversion: '%', flags from "-+ 0#",
// width and precision of at most two digits each, an optional 'l', one of f e E g G. "%%"
// stands for a percent sign. A text without a conversion is shown with "%%" as "%"; any other
// use of '%' shows the text exactly as given.
#pragma once

#include "platform/base/cstring.h"

CString FormatValuePattern(LPCTSTR pattern, double value);
