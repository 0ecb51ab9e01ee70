// Marks what a shared library exports; every library builds with hidden visibility.
#pragma once

#define VEX_EXPORT __attribute__((visibility("default")))
