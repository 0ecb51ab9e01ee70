/*
 * Finds the five buffer-object entry points through wglGetProcAddress once the context reports
 * version 1.5 or later, and keeps them in one function-local static table. Create returns 0 until
 * Available has filled that table. Bind and Delete do nothing when their call was never found.
 */
#include "graph3d/GLBuffers.h"

#include <GL/glext.h>

#include <cstdio>

#include "platform/gl/wgl.h"

namespace gl_buffers {
namespace {

struct Calls {
  PFNGLGENBUFFERSPROC gen = nullptr;
  PFNGLBINDBUFFERPROC bind = nullptr;
  PFNGLBUFFERDATAPROC data = nullptr;
  PFNGLBUFFERSUBDATAPROC subData = nullptr;
  PFNGLDELETEBUFFERSPROC remove = nullptr;
  bool complete() const { return gen && bind && data && subData && remove; }
};

// Through the generic function type, which stands for any.
template <typename T>
void Find(T& call, const char* name) {
  using Generic = void (*)();
  // An address found once is kept and only empty entries are looked up again, so a later Available
  // call costs little more than the version check.
  if (call == nullptr)
    call = reinterpret_cast<T>(reinterpret_cast<Generic>(wglGetProcAddress(name)));
}

Calls& TheCalls() {
  static Calls calls;
  return calls;
}

bool VersionAtLeast15() {
  const char* version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
  int major = 0, minor = 0;
  // A version string such as "2.1 ..." reads as 2 and 1 and passes, while "1.4" fails; a null or
  // unreadable string counts as too old.
  if (version == nullptr || std::sscanf(version, "%d.%d", &major, &minor) != 2) return false;
  return major > 1 || (major == 1 && minor >= 5);
}

}  // namespace

// The addresses serve every context; whether a context offers the calls is its version's answer.
bool Available() {
  if (!VersionAtLeast15()) return false;
  Calls& calls = TheCalls();
  Find(calls.gen, "glGenBuffers");
  Find(calls.bind, "glBindBuffer");
  Find(calls.data, "glBufferData");
  Find(calls.subData, "glBufferSubData");
  Find(calls.remove, "glDeleteBuffers");
  return calls.complete();
}

GLuint Create(std::initializer_list<Block> blocks) {
  const Calls& calls = TheCalls();
  if (!calls.complete()) return 0;
  size_t total = 0;
  for (const Block& block : blocks) total += block.bytes;
  // Drains the errors left by earlier calls, so the checks below see only this buffer's.
  while (glGetError() != GL_NO_ERROR) {
  }
  GLuint buffer = 0;
  calls.gen(1, &buffer);
  if (buffer == 0) return 0;
  calls.bind(GL_ARRAY_BUFFER, buffer);
  // Sizes the whole buffer once without data, then fills each block at its running offset: blocks
  // of 48 and 24 bytes go to offsets 0 and 48.
  calls.data(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(total), nullptr, GL_STATIC_DRAW);
  bool failed = glGetError() != GL_NO_ERROR;
  size_t offset = 0;
  for (const Block& block : blocks) {
    if (failed) break;
    if (block.bytes != 0)
      calls.subData(GL_ARRAY_BUFFER, static_cast<GLintptr>(offset),
                    static_cast<GLsizeiptr>(block.bytes), block.data);
    offset += block.bytes;
    failed = glGetError() != GL_NO_ERROR;
  }
  // Unbinds before returning, so later vertex pointers go back to client memory. A buffer that
  // failed at any step is deleted and 0 returned.
  calls.bind(GL_ARRAY_BUFFER, 0);
  if (failed) {
    calls.remove(1, &buffer);
    return 0;
  }
  return buffer;
}

void Bind(GLuint buffer) {
  if (TheCalls().bind != nullptr) TheCalls().bind(GL_ARRAY_BUFFER, buffer);
}

void Delete(GLuint buffer) {
  if (buffer != 0 && TheCalls().remove != nullptr) TheCalls().remove(1, &buffer);
}

}  // namespace gl_buffers
