#include <GL/gl.h>
#include <gtest/gtest.h>
#include <sys/resource.h>

#include <cstdlib>
#include <cstring>
#include <vector>

#include "tests/platform/gl/gl_canvas.h"
#include "tests/support/resident_memory.h"

namespace {

using vex::gl::test::PixelFormatFailure;

TEST(PixelFormat, ChoosesATrueColourWindowFormatWithDepth) {
  GlCanvas canvas(8, 8);
  PIXELFORMATDESCRIPTOR wanted = WindowDescriptor();
  const int format = ChoosePixelFormat(canvas.dc(), &wanted);
  ASSERT_GT(format, 0);
  PIXELFORMATDESCRIPTOR described;
  memset(&described, 0xB0, sizeof(described));
  const int count = DescribePixelFormat(canvas.dc(), format, sizeof(described), &described);
  EXPECT_GE(count, format);
  EXPECT_EQ(sizeof(PIXELFORMATDESCRIPTOR), 40u);
  EXPECT_EQ(described.nSize, sizeof(PIXELFORMATDESCRIPTOR));
  EXPECT_EQ(described.dwFlags & 0x25u, 0x25u);
  EXPECT_EQ(described.dwFlags & PFD_NEED_PALETTE, 0u);
  EXPECT_EQ(described.iPixelType, PFD_TYPE_RGBA);
  EXPECT_EQ(described.cRedBits, 8);
  EXPECT_EQ(described.cGreenBits, 8);
  EXPECT_EQ(described.cBlueBits, 8);
  EXPECT_GE(described.cDepthBits, 16);

  EXPECT_EQ(DescribePixelFormat(canvas.dc(), 0, sizeof(described), &described), 0);
  EXPECT_EQ(DescribePixelFormat(canvas.dc(), count + 1, sizeof(described), &described), 0);
  EXPECT_EQ(DescribePixelFormat(canvas.dc(), 1, sizeof(described), nullptr), count);
}

TEST(PixelFormat, ADcKeepsItsFirstFormat) {
  GlCanvas canvas(8, 8);
  PIXELFORMATDESCRIPTOR pfd = WindowDescriptor();
  const int count = DescribePixelFormat(canvas.dc(), 1, sizeof(pfd), nullptr);
  ASSERT_GE(count, 2);
  EXPECT_EQ(GetPixelFormat(canvas.dc()), 0);
  EXPECT_TRUE(SetPixelFormat(canvas.dc(), 2, &pfd));
  EXPECT_TRUE(SetPixelFormat(canvas.dc(), 2, &pfd));
  EXPECT_FALSE(SetPixelFormat(canvas.dc(), 1, &pfd));
  EXPECT_EQ(GetPixelFormat(canvas.dc()), 2);
  EXPECT_FALSE(SetPixelFormat(canvas.dc(), count + 1, &pfd));
  EXPECT_FALSE(SetPixelFormat(nullptr, 1, &pfd));
}

TEST(PixelFormat, TestHookForcesTheFailures) {
  GlCanvas canvas(8, 8);
  PIXELFORMATDESCRIPTOR pfd = WindowDescriptor();
  vex::gl::test::SetPixelFormatFailure(PixelFormatFailure::NoFormat);
  EXPECT_EQ(ChoosePixelFormat(canvas.dc(), &pfd), 0);
  vex::gl::test::SetPixelFormatFailure(PixelFormatFailure::SetFails);
  const int format = ChoosePixelFormat(canvas.dc(), &pfd);
  EXPECT_GT(format, 0);
  EXPECT_FALSE(SetPixelFormat(canvas.dc(), format, &pfd));
  vex::gl::test::SetPixelFormatFailure(PixelFormatFailure::None);
  EXPECT_EQ(wglCreateContext(canvas.dc()), nullptr);
}

class GlContextTest : public CurrentContextTest {
 protected:
  GlContextTest() : CurrentContextTest(64, 32) {}
};

TEST_F(GlContextTest, SwapBuffersCopiesTheFrameWithTheBottomRowLast) {
  EXPECT_EQ(wglGetCurrentContext(), context);
  EXPECT_EQ(wglGetCurrentDC(), canvas.dc());
  glClearColor(0.75f, 0.5f, 0.25f, 1.0f);
  glClear(GL_COLOR_BUFFER_BIT);
  // A green square in the lower left quarter of the viewport.
  glColor3f(0.0f, 1.0f, 0.0f);
  glRectf(-1.0f, -1.0f, 0.0f, 0.0f);
  ASSERT_TRUE(SwapBuffers(canvas.dc()));
  EXPECT_EQ(canvas.Pixel(2, 30), RGB(0, 255, 0));
  EXPECT_EQ(canvas.Pixel(2, 2), RGB(191, 128, 64));
  EXPECT_EQ(canvas.Pixel(62, 30), RGB(191, 128, 64));
}

TEST_F(GlContextTest, ABufferFollowsTheDcSizeAtMakeCurrent) {
  GLint viewport[4];
  glGetIntegerv(GL_VIEWPORT, viewport);
  EXPECT_EQ(viewport[2], 64);
  EXPECT_EQ(viewport[3], 32);
  canvas.Resize(100, 50);
  ASSERT_TRUE(wglMakeCurrent(canvas.dc(), context));
  glViewport(0, 0, 100, 50);
  glClearColor(0.0f, 0.0f, 1.0f, 1.0f);
  glClear(GL_COLOR_BUFFER_BIT);
  ASSERT_TRUE(SwapBuffers(canvas.dc()));
  EXPECT_EQ(canvas.Pixel(99, 49), RGB(0, 0, 255));
}

TEST_F(GlContextTest, SwappingAnotherDcLeavesTheCurrentContextAlone) {
  GlCanvas other(16, 16);
  ASSERT_TRUE(other.SetWindowFormat());
  HGLRC second = wglCreateContext(other.dc());
  ASSERT_NE(second, nullptr);
  ASSERT_TRUE(wglMakeCurrent(other.dc(), second));
  glClearColor(1.0f, 0.0f, 0.0f, 1.0f);
  glClear(GL_COLOR_BUFFER_BIT);
  ASSERT_TRUE(wglMakeCurrent(canvas.dc(), context));
  glClearColor(0.0f, 1.0f, 0.0f, 1.0f);
  glClear(GL_COLOR_BUFFER_BIT);

  ASSERT_TRUE(SwapBuffers(other.dc()));
  EXPECT_EQ(other.Pixel(8, 8), RGB(255, 0, 0));
  EXPECT_EQ(wglGetCurrentContext(), context);
  EXPECT_EQ(wglGetCurrentDC(), canvas.dc());
  ASSERT_TRUE(SwapBuffers(canvas.dc()));
  EXPECT_EQ(canvas.Pixel(8, 8), RGB(0, 255, 0));
  EXPECT_TRUE(wglDeleteContext(second));
  EXPECT_FALSE(wglDeleteContext(second));
}

// A window DC made anew after a resize: the old DC takes its buffer and format with it, and the
// context, created on the old one, draws on the new one, even when the handle comes back.
TEST_F(GlContextTest, ADeletedDcTakesItsBufferAndTheContextMovesOn) {
  auto* first = new GlCanvas(16, 16);
  ASSERT_TRUE(first->SetWindowFormat());
  const HDC firstDC = first->dc();
  HGLRC moving = wglCreateContext(firstDC);
  ASSERT_NE(moving, nullptr);
  ASSERT_TRUE(wglMakeCurrent(firstDC, moving));
  delete first;
  EXPECT_EQ(wglGetCurrentContext(), nullptr);
  EXPECT_EQ(wglGetCurrentDC(), nullptr);
  EXPECT_EQ(GetPixelFormat(firstDC), 0);

  GlCanvas second(40, 20);
  EXPECT_EQ(GetPixelFormat(second.dc()), 0) << "a reused handle carries no old format";
  ASSERT_TRUE(second.SetWindowFormat());
  ASSERT_TRUE(wglMakeCurrent(second.dc(), moving));
  glViewport(0, 0, 40, 20);
  glClearColor(1.0f, 0.0f, 0.0f, 1.0f);
  glClear(GL_COLOR_BUFFER_BIT);
  ASSERT_TRUE(SwapBuffers(second.dc()));
  EXPECT_EQ(second.Pixel(39, 19), RGB(255, 0, 0));
  ASSERT_TRUE(wglDeleteContext(moving));
  // The second DC keeps its format after the context it never made goes.
  EXPECT_NE(GetPixelFormat(second.dc()), 0);
  ASSERT_TRUE(wglMakeCurrent(canvas.dc(), context));
}

TEST_F(GlContextTest, ASharedContextSeesTheFirstContextsLists) {
  GlCanvas bitmap(16, 16);
  PIXELFORMATDESCRIPTOR pfd = WindowDescriptor();
  pfd.dwFlags = PFD_DRAW_TO_BITMAP | PFD_SUPPORT_OPENGL | PFD_SUPPORT_GDI;
  const int format = ChoosePixelFormat(bitmap.dc(), &pfd);
  ASSERT_TRUE(SetPixelFormat(bitmap.dc(), format, &pfd));
  HGLRC second = wglCreateContext(bitmap.dc());
  ASSERT_NE(second, nullptr);
  const GLuint list = glGenLists(1);
  glNewList(list, GL_COMPILE);
  glClearColor(1.0f, 1.0f, 0.0f, 1.0f);
  glEndList();
  ASSERT_TRUE(wglShareLists(context, second));
  ASSERT_TRUE(wglMakeCurrent(bitmap.dc(), second));
  EXPECT_TRUE(glIsList(list));
  glCallList(list);
  glClear(GL_COLOR_BUFFER_BIT);
  ASSERT_TRUE(SwapBuffers(bitmap.dc()));
  EXPECT_EQ(bitmap.Pixel(3, 3), RGB(255, 255, 0));
  // A context that has drawn can no longer take another's lists.
  EXPECT_FALSE(wglShareLists(context, second));
  wglMakeCurrent(nullptr, nullptr);
  EXPECT_EQ(wglGetCurrentContext(), nullptr);
  wglDeleteContext(second);
}

}  // namespace

namespace {

// Buffer objects are the calls past 1.1 the 3D control asks for; a name nobody offers is NULL,
// and so is every name while no context is current.
TEST_F(GlContextTest, CallsPastVersionOneAreFoundByNameWhileAContextIsCurrent) {
  EXPECT_NE(wglGetProcAddress("glGenBuffers"), nullptr);
  EXPECT_NE(wglGetProcAddress("glBufferData"), nullptr);
  EXPECT_EQ(wglGetProcAddress(nullptr), nullptr);
  ASSERT_TRUE(wglMakeCurrent(nullptr, nullptr));
  EXPECT_EQ(wglGetProcAddress("glGenBuffers"), nullptr);
  ASSERT_TRUE(wglMakeCurrent(canvas.dc(), context));
}

}  // namespace

namespace {

long MinorFaults() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return usage.ru_minflt;
}

// What the software rasterizer does with its triangle bins each frame: 48 MB in blocks of 64 kB,
// filled, freed. Once a context exists, the second frame finds the pages still there.
TEST_F(GlContextTest, HeapBlocksFreedAfterAFrameAreNotFaultedInAgainByTheNext) {
#if defined(__SANITIZE_ADDRESS__)
  GTEST_SKIP() << "the address sanitizer's allocator keeps its own pages";
#endif
  const auto frame = [] {
    std::vector<void*> blocks;
    for (int i = 0; i < 768; ++i) {
      blocks.push_back(malloc(64 * 1024));
      std::memset(blocks.back(), i, 64 * 1024);
    }
    for (auto it = blocks.rbegin(); it != blocks.rend(); ++it) free(*it);
  };
  frame();
  const long before = MinorFaults();
  frame();
  // 768 blocks of 16 pages each would fault 12,288 times if they had gone back to the system.
  EXPECT_LT(MinorFaults() - before, 1000);
}

// Blocks of 64 kB, 1 MB and 8 MB as other parts of a host allocate them, filled, freed.
void HostWork(int megabytes) {
  std::vector<void*> blocks;
  for (size_t size : {size_t{64} << 10, size_t{1} << 20, size_t{8} << 20}) {
    for (size_t done = 0; done < (static_cast<size_t>(megabytes) << 20) / 3; done += size) {
      blocks.push_back(malloc(size));
      std::memset(blocks.back(), 1, size);
    }
  }
  for (void* block : blocks) free(block);
}

// The kept pages are for frames: once the last context is deleted, what was kept goes back to
// the system, and the rest of the host frees its memory as before any context was made.
TEST(GlHeapPages, GoBackToTheSystemWithTheLastContext) {
#if defined(__SANITIZE_ADDRESS__)
  GTEST_SKIP() << "the address sanitizer's allocator keeps its own pages";
#endif
  {
    // The display and Mesa's libraries stay loaded once a context was made.
    GlCanvas first(8, 8);
    ASSERT_TRUE(first.SetWindowFormat());
    ASSERT_TRUE(wglDeleteContext(wglCreateContext(first.dc())));
  }
  GlCanvas canvas(64, 32);
  ASSERT_TRUE(canvas.SetWindowFormat());
  const long start = ResidentKb();
  ASSERT_GT(start, 0);
  HGLRC first = wglCreateContext(canvas.dc());
  HGLRC second = wglCreateContext(canvas.dc());
  ASSERT_NE(first, nullptr);
  ASSERT_NE(second, nullptr);
  ASSERT_TRUE(wglMakeCurrent(canvas.dc(), first));
  HostWork(240);
  EXPECT_GT(ResidentKb() - start, 160 * 1024) << "kB kept while contexts live";
  wglMakeCurrent(nullptr, nullptr);
  EXPECT_TRUE(wglDeleteContext(first));
  EXPECT_GT(ResidentKb() - start, 160 * 1024) << "kB kept while a context is left";
  EXPECT_TRUE(wglDeleteContext(second));
  EXPECT_LT(ResidentKb() - start, 40 * 1024) << "kB left after the last context went";
  HostWork(240);
  EXPECT_LT(ResidentKb() - start, 40 * 1024) << "kB left after the host freed its blocks";
}

}  // namespace
