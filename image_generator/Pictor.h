// The exports of the view image generator, for its hosts. The wrapper classes come with it;
// a host compiles them against platform/ole.
#pragma once

#include "image_generator/PictorVistral2D.h"
#include "image_generator/PictorVistral3D.h"
#include "platform/base/export.h"

// The host's drawing into a selection dialog's control, before the user sees it.
typedef void (*PictorDraw2D)(CVistral2D* control, int userData);
typedef void (*PictorDraw3D)(CVistral3D* control, int userData);

extern "C" {
VEX_EXPORT void Pictor_Create2D(int width, int height, int imageCount);
VEX_EXPORT void Pictor_Create3D(int width, int height, int imageCount);
VEX_EXPORT void Pictor_Destroy(void);
VEX_EXPORT CVistral2D* Pictor_GetVistral2DPtr(void);
VEX_EXPORT CVistral3D* Pictor_GetVistral3DPtr(void);
VEX_EXPORT void Pictor_ProgressStep(void);
VEX_EXPORT void Pictor_SelectView2D(int* width, int* height, double* x1, double* y1, double* x2,
                                    double* y2, PictorDraw2D draw, int userData);
VEX_EXPORT void Pictor_SelectView3D(int* width, int* height, float* projection, PictorDraw3D draw,
                                    int userData);
}
