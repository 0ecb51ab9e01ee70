// The 3D control's image export: SaveAsBMP's off-screen picture with its size, header, pixels
// and failures, and the save-image command's files, read back with Pillow independently of the
// image library that wrote them.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "graph3d/DPolyline.h"
#include "platform/base/global_memory.h"
#include "graph3d/Vistral3DCtrl.h"
#include "platform/base/codepage.h"
#include "platform/ui/afxwin.h"
#include "platform/ui/control_test_api.h"
#include "platform/ui/file_dialog.h"
#include "platform/ui/test_api.h"
#include "tests/graph3d/gl_scene.h"
#include "tests/support/message_box_recorder.h"
#include "tests/support/temp_env.h"

namespace {

using namespace vex::ui::test;

// Set as the background in DrawScene; Clear compares against it with a tolerance of 2 levels.
const COLORREF kBackground = RGB(192, 192, 192);

// A 24-bit BMP file as written: its header fields and its pixels.
struct BmpFile {
  explicit BmpFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    // Files shorter than the 54 bytes of the two BMP headers, or not starting with "BM", leave
    // every field at zero.
    if (bytes.size() < 54 || bytes[0] != 'B' || bytes[1] != 'M') return;
    fileSize = Dword(2);
    offset = Dword(10);
    width = static_cast<int>(Dword(18));
    height = static_cast<int>(Dword(22));
    bits = bytes[28] | bytes[29] << 8;
  }
  uint32_t Dword(size_t at) const {
    // Little-endian. The top byte is widened to uint32_t before the shift by 24, so the result is
    // computed as unsigned.
    return bytes[at] | bytes[at + 1] << 8 | bytes[at + 2] << 16 | static_cast<uint32_t>(bytes[at + 3]) << 24;
  }
  // Top-down row y.
  COLORREF Pixel(int x, int y) const {
    // BMP rows are padded to four bytes: width 401 gives 1203 bytes, stored as 1204; width 404
    // gives 1212, which needs no padding.
    const size_t stride = (static_cast<size_t>(width) * 3 + 3) / 4 * 4;
    // Rows are stored bottom-up, so top-down row y is stored row height - 1 - y; each pixel is
    // blue, green, red.
    const size_t at = offset + static_cast<size_t>(height - 1 - y) * stride + static_cast<size_t>(x) * 3;
    if (at + 2 >= bytes.size()) return CLR_INVALID;
    return RGB(bytes[at + 2], bytes[at + 1], bytes[at]);
  }

  std::vector<unsigned char> bytes;
  uint32_t fileSize = 0;
  uint32_t offset = 0;
  int width = 0;
  int height = 0;
  int bits = 0;
};

bool Close(COLORREF a, COLORREF b, int levels) {
  return std::abs(GetRValue(a) - GetRValue(b)) <= levels &&
         std::abs(GetGValue(a) - GetGValue(b)) <= levels &&
         std::abs(GetBValue(a) - GetBValue(b)) <= levels;
}

// The lit orange walls of the scene.
bool Wall(COLORREF c) {
  // Red above 100, red more than 30 above green, and green more than 20 above blue. The wall
  // colour RGB(200, 120, 40) passes; the blue floor and the grey fail.
  return GetRValue(c) > 100 && GetRValue(c) > GetGValue(c) + 30 && GetGValue(c) > GetBValue(c) + 20;
}

// The background as the frame clears to it, each byte scaled by 1/256.
bool Clear(COLORREF c) { return Close(c, kBackground, 2); }

// What Pillow makes of a file: "FORMAT MODE WIDTH HEIGHT", then the RGB of pixel (x, y); with
// dump, the file's RGB bytes are written there too.
std::string PillowReads(const std::string& path, int x, int y, const std::string& dump = "") {
  const std::string script =
      "import sys\nfrom PIL import Image\nim = Image.open(sys.argv[1])\n"
      "rgb = im.convert('RGB')\n"
      "print(im.format, im.mode, im.size[0], im.size[1], *rgb.getpixel((int(sys.argv[2]), "
      "int(sys.argv[3]))))\n"
      "if len(sys.argv) > 4: open(sys.argv[4], 'wb').write(rgb.tobytes())\n";
  // The script is written next to the image and run with the image path, the pixel coordinates
  // and, optionally, the dump path.
  const std::string scriptPath = std::filesystem::path(path).parent_path() / "read_image.py";
  std::ofstream(scriptPath) << script;
  const std::string command = "/usr/bin/python3 '" + scriptPath + "' '" + path + "' " +
                              std::to_string(x) + " " + std::to_string(y) +
                              (dump.empty() ? "" : " '" + dump + "'");
  FILE* pipe = popen(command.c_str(), "r");
  if (pipe == nullptr) return "";
  char line[256] = {};
  // Only the first output line is kept, up to 255 characters. If popen fails or nothing is printed
  // the result is empty, and the callers' parsed fields keep their defaults.
  std::string out = std::fgets(line, sizeof line, pipe) != nullptr ? line : "";
  pclose(pipe);
  if (!out.empty() && out.back() == '\n') out.pop_back();
  return out;
}

// A scene with lit faces, a 3D text, a title and the triad.
void DrawScene(CVistral3DCtrl& ctrl, const char* face = "Arial") {
  ctrl.SetBackgroundColor(kBackground);
  ctrl.ResetView(2, TRUE, FALSE);
  ctrl.SetAttributes(RGB(40, 90, 200), TRUE, face, 14, 0.25f);
  // The floor in z = 0, 0..4 by 0..3, with normal +z.
  AddFace(ctrl, {0, 0, 0, 0, 3, 0, 4, 3, 0, 4, 0, 0}, {0, 0, 1}, true);
  ctrl.SetAttributes(RGB(200, 120, 40), FALSE, face, 14, 0.25f);
  // The wall in y = 0 with normal -y; the next face is the wall in x = 4 with normal +x. Both take
  // the orange attributes that Wall looks for.
  AddFace(ctrl, {0, 0, 0, 0, 0, 2, 4, 0, 2, 4, 0, 0}, {0, -1, 0}, true);
  AddFace(ctrl, {4, 0, 0, 4, 0, 2, 4, 3, 2, 4, 3, 0}, {1, 0, 0}, true);
  ctrl.SetAttributes(RGB(0, 0, 0), FALSE, face, 14, 0.4f);
  float label[3] = {2, 1.5f, 2.2f};
  ctrl.DrawText3DPtr(label, "Öffnung");
  ctrl.DrawTitle(1, "Geschoss 1");
  ctrl.Redraw();
}

class ImageExport : public TempEnvTest {
 protected:
  // The desktop is reset before and after each test, so windows and message boxes from one test do
  // not reach the next.
  void SetUp() override { ResetDesktop(); }
  void TearDown() override {
    // Loops destroy their own control between cases, so this happens only if a window is still
    // open.
    if (ctrl.m_hWnd != nullptr) ctrl.DestroyWindow();
    ResetDesktop();
  }
  void Open(int width, int height, bool visible = true) {
    ASSERT_TRUE(ctrl.CreateControl(nullptr, CRect(20, 30, 20 + width, 30 + height), 1));
    // Hidden before the scene is drawn, and not updated, so a hidden control gets no paint at all.
    if (!visible) ctrl.ShowWindow(SW_HIDE);
    DrawScene(ctrl);
    if (visible) ctrl.UpdateWindow();
  }
  std::string Linux(const char* name) const { return root() + "/" + name; }
  CString Inside(const char* name) const { return PathFromLinux(Linux(name)); }
  COLORREF WindowPixel(int x, int y) {
    HDC dc = ::GetDC(ctrl.m_hWnd);
    const COLORREF c = GetPixel(dc, x, y);
    ::ReleaseDC(ctrl.m_hWnd, dc);
    return c;
  }
  // Pixels of the window's client area for which test holds.
  int CountInWindow(bool (*test)(COLORREF)) {
    CRect client;
    ctrl.GetClientRect(&client);
    HDC dc = ::GetDC(ctrl.m_hWnd);
    int count = 0;
    for (int y = 0; y < client.bottom; ++y)
      for (int x = 0; x < client.right; ++x) count += test(GetPixel(dc, x, y)) ? 1 : 0;
    ::ReleaseDC(ctrl.m_hWnd, dc);
    return count;
  }
  // All three channels below 40, which the black texts meet.
  static bool Ink(COLORREF c) { return GetRValue(c) < 40 && GetGValue(c) < 40 && GetBValue(c) < 40; }

  CVistral3DCtrl ctrl;
};

TEST_F(ImageExport, SaveAsBmpSizeIsTheNextMultipleOfFourAbove) {
  const struct {
    int width, height, bmpWidth, bmpHeight;
  } cases[] = {{400, 300, 404, 304}, {401, 299, 404, 300}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.width);
    Open(c.width, c.height);
    float before[15], after[15];
    // The 15 projection values must come back unchanged after the export.
    ctrl.GetProjData(before);
    MessageBoxRecorder boxes;
    ctrl.SaveAsBMP(Inside("view.bmp"));
    ctrl.GetProjData(after);
    EXPECT_EQ(std::vector<float>(before, before + 15), std::vector<float>(after, after + 15));
    EXPECT_EQ(boxes.count(), 0u);
    const BmpFile bmp(Linux("view.bmp"));
    EXPECT_EQ(bmp.width, c.bmpWidth);
    EXPECT_EQ(bmp.height, c.bmpHeight);
    EXPECT_EQ(bmp.bits, 24);
    EXPECT_EQ(bmp.offset, 54u);
    // All expected widths are multiples of four, so the rows carry no padding; 404 * 3 * 304 + 54
    // gives 368502.
    EXPECT_EQ(bmp.fileSize, 54u + static_cast<uint32_t>(c.bmpWidth * 3 * c.bmpHeight));
    EXPECT_EQ(bmp.bytes.size(), bmp.fileSize);
    EXPECT_FALSE(std::filesystem::exists(Linux("view.bmp.tmp")));
    ctrl.DestroyWindow();
  }
}

TEST_F(ImageExport, FileCommandSeesA24BitBitmap) {
  Open(400, 300);
  ctrl.SaveAsBMP(Inside("view.bmp"));
  FILE* pipe = popen(("file -b '" + Linux("view.bmp") + "'").c_str(), "r");
  ASSERT_NE(pipe, nullptr);
  char line[512] = {};
  const std::string said = std::fgets(line, sizeof line, pipe) != nullptr ? line : "";
  pclose(pipe);
  EXPECT_NE(said.find("PC bitmap"), std::string::npos) << said;
  EXPECT_NE(said.find("404 x 304 x 24"), std::string::npos) << said;
  EXPECT_EQ(std::filesystem::file_size(Linux("view.bmp")), 368502u);
}

// The picture is the window's frame: its lower-left part matches what the window shows, texts
// included, and the rows and columns beyond hold the clear colour.
TEST_F(ImageExport, SaveAsBmpMatchesTheWindowWithItsTexts) {
  Open(400, 300);
  ctrl.SaveAsBMP(Inside("view.bmp"));
  const BmpFile bmp(Linux("view.bmp"));
  ASSERT_EQ(bmp.width, 404);
  ASSERT_EQ(bmp.height, 304);
  int same = 0, bmpInk = 0, windowInk = 0;
  HDC dc = ::GetDC(ctrl.m_hWnd);
  for (int y = 0; y < 300; ++y)
    for (int x = 0; x < 400; ++x) {
      const COLORREF shown = GetPixel(dc, x, y);
      // The window's 300 rows match the picture's top-down rows 4..303. The four extra rows are at
      // the top and the four extra columns at the right, which the loops below check as clear.
      const COLORREF saved = bmp.Pixel(x, y + 4);
      same += Close(shown, saved, 2) ? 1 : 0;
      windowInk += Ink(shown) ? 1 : 0;
      bmpInk += Ink(saved) ? 1 : 0;
    }
  ::ReleaseDC(ctrl.m_hWnd, dc);
  // At least 99% of the 120000 pixels, that is 118800, within 2 levels.
  EXPECT_GE(same, 400 * 300 * 99 / 100);
  // The black texts: the title and the 3D text.
  EXPECT_GT(windowInk, 100);
  // The picture's ink must be within 5% of the window's.
  EXPECT_NEAR(bmpInk, windowInk, windowInk / 20);
  for (int x = 0; x < 404; x += 7) EXPECT_TRUE(Clear(bmp.Pixel(x, 1))) << x;
  for (int y = 0; y < 304; y += 7) EXPECT_TRUE(Clear(bmp.Pixel(402, y))) << y;
}

// A font first built during the export frame belongs to both contexts, so the window keeps
// drawing its texts afterwards: here the scene is drawn anew in another face just before.
TEST_F(ImageExport, AFontBuiltForTheExportStaysForTheWindow) {
  Open(400, 300);
  ASSERT_GT(CountInWindow(Ink), 100);
  // Clears the graphics and draws the scene again in another face, so its font has not yet been
  // built when SaveAsBMP runs.
  ctrl.DeleteGraphic(FALSE, FALSE, FALSE);
  DrawScene(ctrl, "Times New Roman");
  ctrl.SaveAsBMP(Inside("view.bmp"));
  // Forces the window to repaint in its own context after the export.
  ctrl.InvalidateControl();
  ctrl.UpdateWindow();
  EXPECT_GT(CountInWindow(Ink), 100);
  const BmpFile bmp(Linux("view.bmp"));
  int bmpInk = 0;
  for (int y = 0; y < bmp.height; ++y)
    for (int x = 0; x < bmp.width; ++x) bmpInk += Ink(bmp.Pixel(x, y)) ? 1 : 0;
  EXPECT_GT(bmpInk, 100);
}

// Scribbling over the window shows whether SaveAsBMP paints it again afterwards.
TEST_F(ImageExport, SaveAsBmpRepaintsTheWindow) {
  Open(200, 150);
  HDC dc = ::GetDC(ctrl.m_hWnd);
  HBRUSH magenta = CreateSolidBrush(RGB(255, 0, 255));
  const RECT all{0, 0, 200, 150};
  // Paints over the window directly, without the control, so only a fresh paint can bring the
  // background back.
  FillRect(dc, &all, magenta);
  DeleteObject(magenta);
  ::ReleaseDC(ctrl.m_hWnd, dc);
  ASSERT_EQ(WindowPixel(5, 5), RGB(255, 0, 255));
  ctrl.SaveAsBMP(Inside("view.bmp"));
  EXPECT_TRUE(Clear(WindowPixel(5, 5)));
}

// The hidden control of a batch never paints; its picture still has the client's size.
TEST_F(ImageExport, AHiddenControlThatNeverPaintedGivesItsScene) {
  Open(400, 300, false);
  // Precondition: no paint rectangle has been recorded.
  ASSERT_TRUE(ctrl.GetLastPaintRect().IsRectEmpty());
  ctrl.SaveAsBMP(Inside("batch.bmp"));
  const BmpFile bmp(Linux("batch.bmp"));
  EXPECT_EQ(bmp.width, 404);
  EXPECT_EQ(bmp.height, 304);
  int faces = 0;
  // Every second pixel in each direction is sampled, so more than 500 hits mean a sizeable area of
  // wall.
  for (int y = 0; y < bmp.height; y += 2)
    for (int x = 0; x < bmp.width; x += 2) faces += Wall(bmp.Pixel(x, y)) ? 1 : 0;
  EXPECT_GT(faces, 500);
}

TEST_F(ImageExport, SaveAsBmpFailuresWriteNothing) {
  using vex::gl::test::PixelFormatFailure;
  const struct {
    const char* name;
    PixelFormatFailure failure;
    const char* path;
    std::vector<CString> messages;
  } cases[] = {
      {"no pixel format", PixelFormatFailure::NoFormat, "a.bmp", {"ChoosePixelFormat failed"}},
      {"format not set", PixelFormatFailure::SetFails, "b.bmp",
       {"SetPixelFormat failed (no OpenGL compatible video mode)"}},
      {"missing folder", PixelFormatFailure::None, "fehlt/c.bmp", {}},
  };
  Open(200, 150);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    MessageBoxRecorder boxes;
    // The failure is injected just for this one save and reset right after it, so the repaint and
    // the next cases use a working pixel format.
    vex::gl::test::SetPixelFormatFailure(c.failure);
    ctrl.SaveAsBMP(Inside(c.path));
    vex::gl::test::SetPixelFormatFailure(PixelFormatFailure::None);
    std::vector<CString> messages;
    for (const auto& box : boxes.boxes()) messages.push_back(box.text);
    EXPECT_EQ(messages, c.messages);
    EXPECT_FALSE(std::filesystem::exists(Linux(c.path)));
    // The window draws on.
    ctrl.InvalidateControl();
    ctrl.UpdateWindow();
    EXPECT_TRUE(Clear(WindowPixel(3, 3)));
    EXPECT_GT(CountInWindow(Ink), 100);
  }
}

// The save-image command, named each time, with "Aktuell 64" confirmed.
TEST_F(ImageExport, SaveImageAsWritesTheFormatOfTheEnding) {
  Open(401, 299);
  const struct {
    const char* name;
    // The ending decides the format: .PNG is read as PNG, while .tif and .jpeg are expected to
    // come out as BMP. The case with a missing folder expects no file.
    std::string kind;  // format, mode and size as Pillow reports them
  } cases[] = {
      {"image.PNG", "PNG RGB 401 299"}, {"image.bmp", "BMP P 401 299"},
      {"image.gif", "GIF P 401 299"},   {"image.jpg", "JPEG RGB 401 299"},
      {"image.tif", "BMP RGB 401 299"}, {"image.jpeg", "BMP RGB 401 299"},
      {"fehlt/image.png", ""},
  };
  // A pixel inside a lit wall, and the whole client area for the lossless PNG.
  CPoint slab(-1, -1);
  std::vector<COLORREF> shown;
  HDC dc = ::GetDC(ctrl.m_hWnd);
  for (int y = 0; y < 299; ++y)
    for (int x = 0; x < 401; ++x) {
      shown.push_back(GetPixel(dc, x, y));
      // The point and the pixels six steps up-left and down-right must all be wall, so the sampled
      // pixel lies inside a wall rather than on an edge; this is what lets lossy formats be
      // compared with a tolerance.
      if (slab.x < 0 && x > 20 && Wall(shown.back()) && Wall(GetPixel(dc, x + 6, y + 6)) &&
          Wall(GetPixel(dc, x - 6, y - 6)))
        slab = CPoint(x, y);
    }
  ::ReleaseDC(ctrl.m_hWnd, dc);
  ASSERT_GE(slab.x, 0);
  // shown is stored row by row, 401 pixels per row.
  const COLORREF slabColour = shown[static_cast<size_t>(slab.y) * 401 + slab.x];

  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Snapshots of the global-memory counters; each save must leave them as they were, which means
    // every block it takes is freed exactly once.
    const int live = vex::base::test::LiveGlobalBlocks();
    const int failedFrees = vex::base::test::FailedGlobalFrees();
    MessageBoxRecorder boxes;
    const std::string dump = Linux("pixels.raw");
    ctrl.SaveImageAs(Inside(c.name));
    // Each save, including the one into a missing folder, shows exactly one message box.
    ASSERT_EQ(boxes.count(), 1u);
    EXPECT_EQ(boxes.last().text, "Aktuell 64");
    EXPECT_EQ(vex::base::test::LiveGlobalBlocks(), live);
    EXPECT_EQ(vex::base::test::FailedGlobalFrees(), failedFrees);
    if (c.kind.empty()) {
      EXPECT_FALSE(std::filesystem::exists(Linux(c.name)));
      continue;
    }
    const std::string read = PillowReads(Linux(c.name), slab.x, slab.y, dump);
    std::istringstream fields(read);
    std::string format, mode;
    int width = 0, height = 0, r = -1, g = -1, b = -1;
    fields >> format >> mode >> width >> height >> r >> g >> b;
    EXPECT_EQ(format + " " + mode + " " + std::to_string(width) + " " + std::to_string(height),
              c.kind) << read;
    // Allows 24 levels for the lossy and palette formats.
    EXPECT_TRUE(Close(RGB(r, g, b), slabColour, 24)) << read;
    if (format == "PNG") {
      std::ifstream in(dump, std::ios::binary);
      const std::vector<unsigned char> rgb((std::istreambuf_iterator<char>(in)),
                                           std::istreambuf_iterator<char>());
      // PNG is lossless, so the dump must have 401 * 299 * 3 bytes and match the window pixel for
      // pixel.
      ASSERT_EQ(rgb.size(), shown.size() * 3);
      size_t differ = 0;
      for (size_t i = 0; i < shown.size(); ++i)
        differ += RGB(rgb[3 * i], rgb[3 * i + 1], rgb[3 * i + 2]) != shown[i] ? 1 : 0;
      EXPECT_EQ(differ, 0u);
    }
    EXPECT_FALSE(std::filesystem::exists(Linux(c.name) + ".tmp"));
  }
}

// Through the menu: a right click, "Bild speichern unter..." and the file dialog.
TEST_F(ImageExport, SaveImageCommandAsksForTheName) {
  Open(200, 150);
  const std::string folder = root();
  const std::filesystem::path previous = std::filesystem::current_path();
  // The dialog's relative name is resolved against the current directory, so it is moved to the
  // temporary root and restored after the loop.
  std::filesystem::current_path(folder);
  struct Run {
    const char* name;
    bool save;
  };
  // The first run cancels the dialog; the second saves.
  for (const Run& run : {Run{"cancelled", false}, Run{"saved", true}}) {
    SCOPED_TRACE(run.name);
    const int live = vex::base::test::LiveGlobalBlocks();
    const int failedFrees = vex::base::test::FailedGlobalFrees();
    MessageBoxRecorder boxes;
    MenuScript menu;
    // When the context menu opens, the script chooses the command with this id.
    menu.ChooseId(10004);
    ModalScript script;
    CString caption, name;
    std::vector<CString> types;
    // Runs while the dialog is modal: it records the caption, the proposed name and the file
    // types, then either confirms with a new name or cancels.
    script.Then([&](CDialog& dialog) {
      caption = ControlText(dialog.m_hWnd);
      name = ControlText(FindControl(dialog.m_hWnd, IDC_FILE_NAME));
      types = Items(FindControl(dialog.m_hWnd, IDC_FILE_TYPES));
      if (run.save) {
        const HWND field = FindControl(dialog.m_hWnd, IDC_FILE_NAME);
        Click(field);
        // Ctrl+A and Delete clear the proposed name before the new one is typed.
        PressKey('A', {VK_CONTROL});
        PressKey(VK_DELETE);
        TypeText("view.png");
        Click(FindControl(dialog.m_hWnd, IDOK));
      } else {
        Click(FindControl(dialog.m_hWnd, IDCANCEL));
      }
    });
    // The menu and the dialog scripts both run inside this right click.
    ClickAt(ctrl.m_hWnd, CPoint(50, 50), MouseButton::Right);
    // The capture is freed, and only once.
    EXPECT_EQ(vex::base::test::LiveGlobalBlocks(), live);
    EXPECT_EQ(vex::base::test::FailedGlobalFrees(), failedFrees);
    EXPECT_EQ(script.Runs(), 1);
    ASSERT_EQ(boxes.count(), 1u);
    EXPECT_EQ(boxes.last().text, "Aktuell 64");
    EXPECT_EQ(caption, "Speichern als Bitmap");
    EXPECT_EQ(name, "bild1.bmp");
    const std::vector<CString> expectedTypes = {"Bitmap Dateien (*.bmp)", "GIF Dateien (*.gif)",
                                                "PNG Dateien (*.png)", "JPEG Dateien (*.jpg)",
                                                "Alle Dateien (*.*)"};
    EXPECT_EQ(types, expectedTypes);
    EXPECT_EQ(std::filesystem::exists(folder + "/view.png"), run.save);
    if (run.save) {
      EXPECT_EQ(PillowReads(folder + "/view.png", 0, 0).substr(0, 15), "PNG RGB 200 150");
    }
    // The proposed name is never written, whether the dialog is cancelled or saved.
    EXPECT_FALSE(std::filesystem::exists(folder + "/bild1.bmp"));
  }
  std::filesystem::current_path(previous);
}

// A control squeezed to no width or no height has no frame to draw; its picture is the
// background all over.
TEST_F(ImageExport, SaveAsBmpOfAnEmptyClientIsTheBackground) {
  const struct {
    int width, height, bmpWidth, bmpHeight;
  } cases[] = {{0, 300, 4, 304}, {400, 0, 404, 4}, {0, 0, 4, 4}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.width << " x " << c.height);
    Open(c.width, c.height);
    ASSERT_EQ(ctrl.GetClientSize(), CSize(c.width, c.height));
    ctrl.SaveAsBMP(Inside("empty.bmp"));
    const BmpFile bmp(Linux("empty.bmp"));
    ASSERT_EQ(bmp.width, c.bmpWidth);
    ASSERT_EQ(bmp.height, c.bmpHeight);
    int other = 0;
    for (int y = 0; y < bmp.height; ++y)
      for (int x = 0; x < bmp.width; ++x) other += Clear(bmp.Pixel(x, y)) ? 0 : 1;
    EXPECT_EQ(other, 0);
    ctrl.DestroyWindow();
  }
}

// The triad's arms and captions keep their red, green and blue whatever the model's size and
// whatever material the last attributes leave; a lit triad came out white.
TEST_F(ImageExport, SaveAsBmpShowsTheTriadInItsColours) {
  for (const TriadModel& model : kTriadModels) {
    SCOPED_TRACE(testing::Message()
                 << "size " << model.size << ", reflective " << model.reflective);
    // Each model gets a fresh 400 by 300 control, destroyed at the end of its iteration.
    ASSERT_TRUE(ctrl.CreateControl(nullptr, CRect(20, 30, 420, 330), 1));
    ctrl.SetBackgroundColor(kBackground);
    AddTriadModel(ctrl, model);
    ctrl.Redraw();
    ctrl.SaveAsBMP(Inside("triad.bmp"));
    const BmpFile bmp(Linux("triad.bmp"));
    ASSERT_EQ(bmp.width, 404);
    int red = 0, green = 0, blue = 0, white = 0;
    // Only the lower-right quarter is counted: for 404 by 304 that is x 202..403 and top-down y
    // 152..303.
    for (int y = bmp.height / 2; y < bmp.height; ++y)
      for (int x = bmp.width / 2; x < bmp.width; ++x) {
        const COLORREF p = bmp.Pixel(x, y);
        red += Reddish(p) ? 1 : 0;
        green += Greenish(p) ? 1 : 0;
        blue += Bluish(p) ? 1 : 0;
        white += Whitish(p) ? 1 : 0;
      }
    EXPECT_GT(red, 8);
    EXPECT_GT(green, 8);
    EXPECT_GT(blue, 8);
    // Not a single pixel may have all channels above 230.
    EXPECT_EQ(white, 0);
    ctrl.DestroyWindow();
  }
}

// A picture with texts, kept for a look.
TEST_F(ImageExport, SavesAPictureWithTextsToLookAt) {
  Open(400, 300);
  // A relative path, so the file is written to the working directory and stays after the test.
  const std::string path = "graph3d_save_as_bmp.bmp";
  ctrl.SaveAsBMP(PathFromLinux(path));
  EXPECT_EQ(BmpFile(path).width, 404);
}

}  // namespace
