// ValueToColor: the colour of a result value's class, on the blue-cyan-green-yellow-red ramp
// or a grey scale, for the result displays of both controls.
#pragma once

#include "platform/base/types.h"

// colourType 0 is the ramp, any other the grey scale (64 for class 0 up to 234 for the top).
COLORREF ValueToColor(double min, double max, int classes, double value, int colourType);
