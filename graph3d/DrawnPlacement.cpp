/*
 * Reads back the matrices, the viewport and the depth and culling state from the current OpenGL
 * context, and compares two such readings field by field. This lets a drawing tell whether an
 * earlier pass stood where it stands now.
 */
#include "graph3d/DrawnPlacement.h"

#include <algorithm>

DrawnPlacement DrawnPlacement::Read() {
  DrawnPlacement p{};
  glGetFloatv(GL_MODELVIEW_MATRIX, p.modelview);
  glGetFloatv(GL_PROJECTION_MATRIX, p.projection);
  glGetIntegerv(GL_VIEWPORT, p.viewport);
  p.depthTest = glIsEnabled(GL_DEPTH_TEST);
  glGetBooleanv(GL_DEPTH_WRITEMASK, &p.depthMask);
  glGetIntegerv(GL_DEPTH_FUNC, &p.depthFunc);
  p.cullFace = glIsEnabled(GL_CULL_FACE);
  glGetIntegerv(GL_CULL_FACE_MODE, &p.cullMode);
  return p;
}

bool DrawnPlacement::operator==(const DrawnPlacement& o) const {
  // Floats are compared exactly, so any change in a matrix, however small, counts as another
  // placement.
  return std::equal(modelview, modelview + 16, o.modelview) &&
         std::equal(projection, projection + 16, o.projection) &&
         std::equal(viewport, viewport + 4, o.viewport) && depthTest == o.depthTest &&
         depthMask == o.depthMask && depthFunc == o.depthFunc && cullFace == o.cullFace &&
         cullMode == o.cullMode;
}
