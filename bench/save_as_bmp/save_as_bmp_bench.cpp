// One SaveAsBMP at 800 x 600 of the rendering scene's 100,000 triangles, and its steps on their
// own: setting up the off-screen context, the frame into the DIB section, writing the BMP, and
// the image library's load, conversion and save of it. A batch of images pays this per image.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "bench/graph3d/render_scene.h"
#include "platform/base/codepage.h"
#include "platform/gdi/image_files.h"
#include "platform/gl/wgl.h"

namespace {

using render_scene::RenderFixture;
using render_scene::kHeight;
using render_scene::kWidth;

const int kTriangles = 100000;

std::string BenchFile(const char* name) {
  return (std::filesystem::temp_directory_path() / name).string();
}

// A fixture that has painted once, so that SaveAsBMP takes the 800 x 600 frame.
struct PaintedFixture : RenderFixture {
  PaintedFixture() : RenderFixture(kTriangles) {
    ctrl->RenderScene(ctrl->GetRenderDC(), CRect(0, 0, kWidth, kHeight));
  }
};

BITMAPINFO SectionInfo() {
  BITMAPINFO info{};
  info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
  info.bmiHeader.biWidth = 4 * (kWidth / 4 + 1);
  info.bmiHeader.biHeight = 4 * (kHeight / 4 + 1);
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 24;
  return info;
}

void BM_SaveAsBMP(benchmark::State& state) {
  PaintedFixture fixture;
  const CString path = PathFromLinux(BenchFile("vex_save_as_bmp.bmp"));
  for (auto _ : state) fixture.ctrl->SaveAsBMP(path);
}

// Memory DC, DIB section, pixel format, a context sharing the window's lists, and their release.
void BM_OffscreenContext(benchmark::State& state) {
  PaintedFixture fixture;
  const BITMAPINFO info = SectionInfo();
  for (auto _ : state) {
    HDC dc = CreateCompatibleDC(nullptr);
    void* bits = nullptr;
    HBITMAP section = CreateDIBSection(dc, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    HGDIOBJ saved = SelectObject(dc, section);
    PIXELFORMATDESCRIPTOR pfd{};
    pfd.nSize = sizeof pfd;
    pfd.nVersion = 1;
    pfd.dwFlags = PFD_DRAW_TO_BITMAP | PFD_SUPPORT_OPENGL;
    pfd.cColorBits = 24;
    pfd.cDepthBits = 16;
    SetPixelFormat(dc, ChoosePixelFormat(dc, &pfd), &pfd);
    HGLRC context = wglCreateContext(dc);
    wglShareLists(fixture.ctrl->GetRenderingContext(), context);
    wglMakeCurrent(dc, context);
    wglMakeCurrent(nullptr, nullptr);
    wglDeleteContext(context);
    SelectObject(dc, saved);
    DeleteObject(section);
    DeleteDC(dc);
  }
}

// The frame into a pbuffer and its copy into the bits, as the export's flush makes it.
void BM_ExportFrame(benchmark::State& state) {
  PaintedFixture fixture;
  fixture.ctrl->m_bNoSwap = 1;
  const CRect rect(0, 0, kWidth, kHeight);
  for (auto _ : state) {
    fixture.ctrl->RenderScene(fixture.ctrl->GetRenderDC(), rect);
    SwapBuffers(fixture.ctrl->GetRenderDC()->m_hDC);
  }
}

void BM_WriteBmp(benchmark::State& state) {
  const BITMAPINFO info = SectionInfo();
  const size_t image = static_cast<size_t>(info.bmiHeader.biWidth) * 3 * info.bmiHeader.biHeight;
  std::vector<unsigned char> pixels(image, 0x80);
  unsigned char header[14] = {'B', 'M'};
  const std::string path = BenchFile("vex_write.bmp");
  for (auto _ : state) {
    FILE* file = std::fopen(path.c_str(), "wb");
    std::fwrite(header, 1, sizeof header, file);
    std::fwrite(&info.bmiHeader, 1, sizeof info.bmiHeader, file);
    std::fwrite(pixels.data(), 1, pixels.size(), file);
    std::fclose(file);
  }
}

void BM_ImageLibraryResave(benchmark::State& state) {
  PaintedFixture fixture;
  const CString path = PathFromLinux(BenchFile("vex_resave.bmp"));
  fixture.ctrl->SaveAsBMP(path);
  for (auto _ : state) {
    ImageFileBitmap* loaded = ImageFileLoad(ImageFileFormat::Bmp, path);
    ImageFileBitmap* converted = ImageFileConvertTo24Bits(loaded);
    ImageFileUnload(loaded);
    ImageFileSave(ImageFileFormat::Bmp, converted, path);
    ImageFileUnload(converted);
  }
}

BENCHMARK(BM_SaveAsBMP)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_OffscreenContext)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_ExportFrame)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_WriteBmp)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_ImageLibraryResave)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
