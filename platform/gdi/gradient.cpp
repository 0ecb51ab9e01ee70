// Gradients: GradientFill in triangle and rectangle modes.
#include "platform/gdi/device.h"

using namespace gdi;

BOOL GradientFill(HDC handle, TRIVERTEX* vertices, ULONG vertexCount, void* mesh, ULONG meshCount, ULONG mode) {
  DeviceContext* dc = FindDC(handle);
  if (!dc || !vertices || !mesh || mode > GRADIENT_FILL_TRIANGLE) return FALSE;
  const auto* indices = static_cast<const ULONG*>(mesh);
  // Rectangles take two indices per mesh and triangles three. Every index is checked against
  // vertexCount before the back end sees any of them, and modes above triangle were rejected.
  ULONG perMesh = mode == GRADIENT_FILL_TRIANGLE ? 3 : 2;
  for (ULONG i = 0; i < meshCount * perMesh; ++i)
    if (indices[i] >= vertexCount) return FALSE;
  return dc->device->GradientFill(*dc, vertices, vertexCount, indices, meshCount, mode);
}
