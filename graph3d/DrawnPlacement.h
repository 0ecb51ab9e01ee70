// DrawnPlacement: what decides where a drawing's fragments fall and whether they reach the
// buffers, read back from the context. A frame's last pass draws again what an earlier pass
// drew; at the same placement, with writing depth test passing only nearer fragments, that
// repeat changes no pixel, since each fragment meets a depth no farther than its own.
#pragma once

#include <GL/gl.h>

struct DrawnPlacement {
  GLfloat modelview[16];
  GLfloat projection[16];
  GLint viewport[4];
  GLboolean depthTest;
  GLboolean depthMask;
  GLint depthFunc;
  GLboolean cullFace;
  GLint cullMode;

  static DrawnPlacement Read();
  bool operator==(const DrawnPlacement& o) const;
  // Whether a repeat at this placement, with the depth test on, leaves every pixel as it is.
  bool RepeatChangesNothing() const { return depthMask && depthFunc == GL_LESS; }
};
