// RunDrawing: the immediate-mode calls of the elements that compiled runs hold. Outside a
// recording they go to OpenGL as they are; while a run records, they build its vertex arrays and
// the state changes between them, which CompiledRuns draws from vertex buffers.
#pragma once

#include <GL/gl.h>

#include <cstddef>
#include <vector>

namespace run_drawing {

// Only separate triangles, separate lines and line strips: faces split their quads and polygons
// into the triangles of a fan from their first corner on every path, so that a replayed frame
// and a drawn one cut and fill the very same triangles where the view clips them.
void Begin(GLenum mode);
void End();
void Color3f(GLfloat r, GLfloat g, GLfloat b);
void Normal3f(GLfloat x, GLfloat y, GLfloat z);
void Normal3fv(const GLfloat* n);
void Normal3dv(const GLdouble* n);
void Vertex3fv(const GLfloat* p);
void Vertex3dv(const GLdouble* p);
void EdgeFlag(GLboolean flag);
void Lighting(bool on);

// A run's vertices in drawing order, grouped into draws of one mode and state.
struct Recording {
  // Lighting set for a draw or left behind: as found, off or on.
  enum class Light : signed char { AsFound, Off, On };
  struct Draw {
    GLenum mode;
    GLint first;
    GLsizei count;
    // Whether the vertices carry colours and normals; otherwise GL's current ones apply.
    bool colours;
    bool normals;
    Light lighting;
  };
  // Three floats a vertex; normals three and colours four, or none when no draw uses them.
  std::vector<GLfloat> points;
  std::vector<GLfloat> normals;
  std::vector<GLfloat> colours;
  std::vector<Draw> draws;
  GLsizei vertices = 0;
  bool hasNormals = false;
  bool hasColours = false;
  // What the run leaves current, where it sets it.
  bool colourSet = false;
  GLfloat colour[4] = {};
  bool normalSet = false;
  GLfloat normal[3] = {};
  bool edgeFlagSet = false;
  GLboolean edgeFlag = GL_TRUE;
  Light lighting = Light::AsFound;
  // A call the arrays cannot hold; the run is then drawn element by element.
  bool failed = false;
};

// While alive, the calls above record into recording instead of drawing.
class Recorder {
 public:
  explicit Recorder(Recording& recording);
  ~Recorder();
  Recorder(const Recorder&) = delete;
  Recorder& operator=(const Recorder&) = delete;
};

// The bytes of the arrays as a buffer holds them: points, then normals, then colours. The
// arrays themselves can go once they are in a buffer.
size_t NormalsOffset(const Recording& recording);
size_t ColoursOffset(const Recording& recording);
// The run's draws from the buffer, with the state changes between them; leaves current what
// drawing the elements at once leaves.
void Play(const Recording& recording, GLuint buffer);

}  // namespace run_drawing
