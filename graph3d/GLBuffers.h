// GLBuffers: OpenGL 1.5 vertex buffer objects, whose calls a program written against OpenGL 1.1
// finds by name in the current context.
#pragma once

#include <GL/gl.h>

#include <cstddef>
#include <initializer_list>

namespace gl_buffers {

// Whether the current context offers buffer objects.
bool Available();

struct Block {
  const void* data;
  size_t bytes;
};
// A new array buffer holding the blocks one after the other, or 0 when it cannot be made.
GLuint Create(std::initializer_list<Block> blocks);
// The array buffer the vertex array pointers take their offsets in; 0 for client memory.
void Bind(GLuint buffer);
void Delete(GLuint buffer);

}  // namespace gl_buffers
