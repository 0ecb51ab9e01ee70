// GCC 12 reports -Wrestrict inside std::string's inlined copies for concatenations and replaces
// whose buffers cannot overlap, at -O2 and above. These two wrap the lines where it arises, so
// the alarm stays on everywhere else.
#pragma once

#if defined(__GNUC__) && !defined(__clang__)
#define VEX_RESTRICT_ALARM_OFF \
  _Pragma("GCC diagnostic push") _Pragma("GCC diagnostic ignored \"-Wrestrict\"")
#define VEX_RESTRICT_ALARM_ON _Pragma("GCC diagnostic pop")
#else
#define VEX_RESTRICT_ALARM_OFF
#define VEX_RESTRICT_ALARM_ON
#endif
