#include "graph3d/RunDrawing.h"

#include <algorithm>

#include "graph3d/GLBuffers.h"

namespace run_drawing {
namespace {

using Light = Recording::Light;

// The current values a recording vertex takes, as GL would hold them.
struct RecordingState {
  Recording* recording = nullptr;
  bool inside = false;
  GLenum mode = GL_TRIANGLES;
  int primitiveVertices = 0;
  bool colourKnown = false;
  GLfloat colour[4] = {};
  bool normalKnown = false;
  GLfloat normal[3] = {};
  bool edgeFlagKnown = false;
  GLboolean edgeFlag = GL_TRUE;
  Light lighting = Light::AsFound;
};

RecordingState g_state;

bool AtPrimitiveStart(GLenum mode, int vertex) {
  switch (mode) {
    case GL_TRIANGLES:
      return vertex % 3 == 0;
    case GL_LINES:
      return vertex % 2 == 0;
    default:
      return vertex == 0;
  }
}

// A line strip is one draw of its own; separate triangles and lines join the draw before them
// when nothing between them changes.
void Record(GLfloat x, GLfloat y, GLfloat z) {
  RecordingState& s = g_state;
  Recording& r = *s.recording;
  if (r.failed) return;
  if (!s.inside) {
    r.failed = true;
    return;
  }
  Recording::Draw* last = r.draws.empty() ? nullptr : &r.draws.back();
  const bool same = last != nullptr && last->mode == s.mode && last->colours == s.colourKnown &&
                    last->normals == s.normalKnown && last->lighting == s.lighting;
  if (AtPrimitiveStart(s.mode, s.primitiveVertices)) {
    if (!same || s.mode == GL_LINE_STRIP)
      r.draws.push_back({s.mode, r.vertices, 0, s.colourKnown, s.normalKnown, s.lighting});
  } else if (!same) {
    // A colour or normal that becomes known inside a primitive: its first corners took values
    // the arrays cannot know.
    r.failed = true;
    return;
  }
  r.points.insert(r.points.end(), {x, y, z});
  if (s.normalKnown) {
    r.normals.resize(3 * static_cast<size_t>(r.vertices));
    r.normals.insert(r.normals.end(), s.normal, s.normal + 3);
  }
  if (s.colourKnown) {
    r.colours.resize(4 * static_cast<size_t>(r.vertices));
    r.colours.insert(r.colours.end(), s.colour, s.colour + 4);
  }
  ++r.vertices;
  ++r.draws.back().count;
  ++s.primitiveVertices;
}

}  // namespace

void Begin(GLenum mode) {
  if (g_state.recording == nullptr) {
    glBegin(mode);
    return;
  }
  if (g_state.inside || (mode != GL_TRIANGLES && mode != GL_LINES && mode != GL_LINE_STRIP))
    g_state.recording->failed = true;
  g_state.inside = true;
  g_state.mode = mode;
  g_state.primitiveVertices = 0;
}

// A primitive left short draws nothing at once; its corners cannot be taken back here.
void End() {
  if (g_state.recording == nullptr) {
    glEnd();
    return;
  }
  if (!g_state.inside || !AtPrimitiveStart(g_state.mode, g_state.primitiveVertices))
    g_state.recording->failed = true;
  g_state.inside = false;
}

void Color3f(GLfloat r, GLfloat g, GLfloat b) {
  if (g_state.recording == nullptr) {
    glColor3f(r, g, b);
    return;
  }
  g_state.colourKnown = true;
  g_state.colour[0] = r;
  g_state.colour[1] = g;
  g_state.colour[2] = b;
  g_state.colour[3] = 1.0f;
}

void Normal3f(GLfloat x, GLfloat y, GLfloat z) {
  if (g_state.recording == nullptr) {
    glNormal3f(x, y, z);
    return;
  }
  g_state.normalKnown = true;
  g_state.normal[0] = x;
  g_state.normal[1] = y;
  g_state.normal[2] = z;
}

void Normal3fv(const GLfloat* n) {
  Normal3f(n[0], n[1], n[2]);
}

// Rounded to floats as GL rounds them.
void Normal3dv(const GLdouble* n) {
  if (g_state.recording == nullptr) {
    glNormal3dv(n);
    return;
  }
  Normal3f(static_cast<GLfloat>(n[0]), static_cast<GLfloat>(n[1]), static_cast<GLfloat>(n[2]));
}

void Vertex3fv(const GLfloat* p) {
  if (g_state.recording == nullptr) {
    glVertex3fv(p);
    return;
  }
  Record(p[0], p[1], p[2]);
}

void Vertex3dv(const GLdouble* p) {
  if (g_state.recording == nullptr) {
    glVertex3dv(p);
    return;
  }
  Record(static_cast<GLfloat>(p[0]), static_cast<GLfloat>(p[1]), static_cast<GLfloat>(p[2]));
}

// Edge flags mark the outline only for polygons drawn as lines or points, which the control never
// does; a run keeps only the flag it leaves current.
void EdgeFlag(GLboolean flag) {
  if (g_state.recording == nullptr) {
    glEdgeFlag(flag);
    return;
  }
  g_state.edgeFlagKnown = true;
  g_state.edgeFlag = flag;
}

void Lighting(bool on) {
  if (g_state.recording == nullptr) {
    if (on)
      glEnable(GL_LIGHTING);
    else
      glDisable(GL_LIGHTING);
    return;
  }
  g_state.lighting = on ? Light::On : Light::Off;
}

Recorder::Recorder(Recording& recording) {
  g_state = RecordingState();
  g_state.recording = &recording;
}

Recorder::~Recorder() {
  RecordingState& s = g_state;
  Recording& r = *s.recording;
  if (s.inside) r.failed = true;
  r.hasNormals = !r.normals.empty();
  r.hasColours = !r.colours.empty();
  if (r.hasNormals) r.normals.resize(3 * static_cast<size_t>(r.vertices));
  if (r.hasColours) r.colours.resize(4 * static_cast<size_t>(r.vertices));
  r.colourSet = s.colourKnown;
  std::copy(s.colour, s.colour + 4, r.colour);
  r.normalSet = s.normalKnown;
  std::copy(s.normal, s.normal + 3, r.normal);
  r.edgeFlagSet = s.edgeFlagKnown;
  r.edgeFlag = s.edgeFlag;
  r.lighting = s.lighting;
  g_state = RecordingState();
}

size_t NormalsOffset(const Recording& recording) {
  return 3 * sizeof(GLfloat) * static_cast<size_t>(recording.vertices);
}

size_t ColoursOffset(const Recording& recording) {
  return NormalsOffset(recording) * (recording.hasNormals ? 2 : 1);
}

namespace {

void SetLighting(Light light, Light& applied) {
  if (light == Light::AsFound || light == applied) return;
  if (light == Light::On)
    glEnable(GL_LIGHTING);
  else
    glDisable(GL_LIGHTING);
  applied = light;
}

void SetArray(GLenum array, bool on, bool& enabled) {
  if (on == enabled) return;
  if (on)
    glEnableClientState(array);
  else
    glDisableClientState(array);
  enabled = on;
}

// Mesa's software rasterizer fills a flushed scene on its own threads while this thread goes on
// transforming and binning the next part; unflushed, a frame does all the one and then all the
// other. So a long draw goes in parts with a flush between them. A part holds whole triangles and
// whole lines; a line strip cannot be cut.
const GLsizei kPartVertices = 3 * 32768;

void DrawInParts(const Recording::Draw& draw) {
  if (draw.mode == GL_LINE_STRIP) {
    glDrawArrays(draw.mode, draw.first, draw.count);
    return;
  }
  for (GLsizei done = 0; done < draw.count; done += kPartVertices) {
    if (done > 0) glFlush();
    glDrawArrays(draw.mode, draw.first + done, std::min(kPartVertices, draw.count - done));
  }
}

const GLvoid* Offset(size_t bytes) {
  return reinterpret_cast<const GLvoid*>(bytes);
}

}  // namespace

// GL leaves the current colour and normal undefined after drawing from arrays of them (Mesa
// keeps what was current before), so the run sets them to what its last calls set.
void Play(const Recording& recording, GLuint buffer) {
  gl_buffers::Bind(buffer);
  glEnableClientState(GL_VERTEX_ARRAY);
  glVertexPointer(3, GL_FLOAT, 0, Offset(0));
  if (recording.hasNormals) glNormalPointer(GL_FLOAT, 0, Offset(NormalsOffset(recording)));
  if (recording.hasColours) glColorPointer(4, GL_FLOAT, 0, Offset(ColoursOffset(recording)));
  bool normals = false;
  bool colours = false;
  Light applied = Light::AsFound;
  for (const Recording::Draw& draw : recording.draws) {
    SetArray(GL_NORMAL_ARRAY, draw.normals, normals);
    SetArray(GL_COLOR_ARRAY, draw.colours, colours);
    SetLighting(draw.lighting, applied);
    DrawInParts(draw);
  }
  SetArray(GL_NORMAL_ARRAY, false, normals);
  SetArray(GL_COLOR_ARRAY, false, colours);
  glDisableClientState(GL_VERTEX_ARRAY);
  gl_buffers::Bind(0);
  SetLighting(recording.lighting, applied);
  if (recording.colourSet) glColor4fv(recording.colour);
  if (recording.normalSet) glNormal3fv(recording.normal);
  if (recording.edgeFlagSet) glEdgeFlag(recording.edgeFlag);
}

}  // namespace run_drawing
