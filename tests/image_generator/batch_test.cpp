// The batch use of the view image generator: a hidden dialog, drawn into and saved through the
// control's wrapper, one progress step per image.
#include <algorithm>
#include <cstdint>
#include <string>

#include "tests/image_generator/pictor_fixture.h"
#include "tests/support/message_box_recorder.h"
#include "tests/support/test_files.h"

namespace {

// Dialog item whose text the batch tests read as "Erzeuge Bild n / total"; item 31002 beside it is
// read as a progress bar through PBM_GETPOS.
constexpr int kStatus = 31003;

// A 24-bit BMP as its header and bottom-up rows give it.
struct Bitmap {
  // width, height and bits stay 0 when the file is shorter than 54 bytes or does not start with
  // "BM", so the size assertions below fail instead of the reader running past the data.
  int width = 0;
  int height = 0;
  int bits = 0;
  std::string bytes;

  // The header is read little-endian: width at byte 18, height at 22, and the bit count as two
  // bytes at 28.
  explicit Bitmap(const std::string& file) : bytes(file) {
    if (bytes.size() < 54 || bytes[0] != 'B' || bytes[1] != 'M') return;
    width = Read32(18);
    height = Read32(22);
    bits = static_cast<unsigned char>(bytes[28]) | static_cast<unsigned char>(bytes[29]) << 8;
  }
  COLORREF At(int x, int y) const {  // y from the top
    // Each row is padded to a multiple of 4 bytes; a width of 392 gives 1176 bytes, already
    // aligned, while a width of 5 gives 15 bytes rounded up to 16.
    const int stride = (width * 3 + 3) & ~3;
    // The pixel data starts at the offset stored at byte 10, and rows run bottom-up, so with a
    // height of 292 the row y = 146 from the top is stored row 145.
    const size_t at = Read32(10) + static_cast<size_t>(height - 1 - y) * stride + x * 3;
    // A pixel outside the data yields CLR_INVALID rather than a read past the string.
    if (at + 2 >= bytes.size()) return CLR_INVALID;
    auto byte = [&](size_t i) { return static_cast<unsigned char>(bytes[i]); };
    // Each pixel is stored as blue, green, red, which is why the bytes are taken in reverse.
    return RGB(byte(at + 2), byte(at + 1), byte(at));
  }

 private:
  // Builds the value from byte 3 down to byte 0, so bytes[at] ends up as the lowest byte.
  int Read32(size_t at) const {
    uint32_t value = 0;
    for (int i = 3; i >= 0; --i) value = value << 8 | static_cast<unsigned char>(bytes[at + i]);
    return static_cast<int>(value);
  }
};

// The colour's strongest channel: 0 red, 1 green, 2 blue.
int Dominant(COLORREF colour) {
  const int r = GetRValue(colour), g = GetGValue(colour), b = GetBValue(colour);
  if (r > g && r > b) return 0;
  if (g > r && g > b) return 1;
  // Ties and greys land here, so white or any colour without a single strongest channel counts as
  // blue.
  return 2;
}

using PictorBatch = PictorTest;

// One batch of three images, each saved as a BMP, with one progress step after each save.
TEST_F(PictorBatch, ThreeDImagesAreSavedWhileTheDialogStaysHidden) {
  const PictorExports& pictor = Pictor();
  pictor.Create3D(400, 300, 3);
  CVistral3D* control = pictor.GetVistral3DPtr();
  ASSERT_NE(control, nullptr);
  ASSERT_NE(control->m_hWnd, nullptr);
  const HWND dialog = DialogOf(control);
  EXPECT_FALSE(::IsWindowVisible(dialog));

  // Each colour has a single strong channel, so Dominant of image n's centre pixel must be n - 1.
  const COLORREF colours[] = {RGB(220, 0, 0), RGB(0, 200, 0), RGB(0, 0, 230)};
  for (int n = 1; n <= 3; ++n) {
    SCOPED_TRACE(n);
    // Clears the previous image's drawing, so each saved file holds only its own box.
    control->DeleteGraphic(TRUE, TRUE, FALSE);
    control->SetBackgroundColor(0xFFFFFF);
    control->SetAttributes(static_cast<LONG>(colours[n - 1]), FALSE, "Arial", 14, 0.3f);
    float box[6] = {0, 0, 0, 4, 4, 4};
    control->DrawBoxPtr(box, TRUE, TRUE);
    control->DrawTitle(1, CString("Bild ") + std::to_string(n).c_str());
    control->Redraw();
    const std::string path = root() + "/bild" + std::to_string(n) + ".bmp";
    control->SaveAsBMP(PathFromLinux(path));
    // The step follows the save; after image n, the status text and the progress bar both show n.
    pictor.ProgressStep();

    EXPECT_EQ(ItemText(dialog, kStatus), CString("Erzeuge Bild ") +
                                                        std::to_string(n).c_str() + " / 3");
    EXPECT_EQ(::SendMessage(::GetDlgItem(dialog, 31002), PBM_GETPOS, 0, 0), n);
    EXPECT_FALSE(::IsWindowVisible(dialog));

    // The external file tool confirms that the output is a real 24-bit BMP; a 400 x 300 batch
    // saves 392 x 292 pixels.
    const CommandResult described = RunCommand({"file", path});
    EXPECT_NE(described.output.find("392 x 292 x 24"), std::string::npos) << described.output;
    const Bitmap image(ReadBytes(path));
    ASSERT_EQ(image.bits, 24);
    ASSERT_EQ(image.width, 392);
    ASSERT_EQ(image.height, 292);
    // (196, 146) is the centre of 392 x 292, where the box is drawn.
    EXPECT_EQ(Dominant(image.At(196, 146)), n - 1) << std::hex << image.At(196, 146);
    // The clear colour, give or take the renderer's rounding.
    const COLORREF corner = image.At(1, image.height - 2);
    EXPECT_GE(std::min({GetRValue(corner), GetGValue(corner), GetBValue(corner)}), 250)
        << std::hex << corner;
  }

  // Destroy closes the hidden dialog, after which neither wrapper pointer remains and the dialog
  // window is gone.
  pictor.Destroy();
  ExpectNoDialog();
  EXPECT_FALSE(::IsWindow(dialog));
}

// Each EMF is converted to SVG with emf2svg-conv, so the label drawn into the control must appear
// as text in the converted file.
TEST_F(PictorBatch, TwoDImagesAreSavedAsMetafilesThatHoldTheText) {
  const PictorExports& pictor = Pictor();
  pictor.Create2D(400, 300, 2);
  CVistral2D* control = pictor.GetVistral2DPtr();
  ASSERT_NE(control, nullptr);
  ASSERT_NE(control->m_hWnd, nullptr);
  for (int n = 1; n <= 2; ++n) {
    SCOPED_TRACE(n);
    control->DeleteDrawing();
    control->DrawLine(0, 0, 10, 0);
    double x[] = {0, 10, 10, 0};
    double y[] = {1, 1, 5, 5};
    control->DrawPolygonPtr(4, x, y);
    const CString label = CString("Wand ") + std::to_string(n).c_str();
    control->DrawTextWH(1, 6, 0, 0.5, label);
    control->DrawDimensioningWH(0, 0, 10, 0, 0, -1, 0.4, 0.4, "", 2, FALSE, 0);
    control->Redraw();
    const std::string emf = root() + "/bild" + std::to_string(n) + ".emf";
    control->SaveAsEMF(PathFromLinux(emf));
    pictor.ProgressStep();

    const std::string svg = root() + "/bild" + std::to_string(n) + ".svg";
    const CommandResult converted = RunCommand({"emf2svg-conv", "-i", emf, "-o", svg});
    ASSERT_EQ(converted.exitCode, 0) << converted.output;
    EXPECT_NE(ReadBytes(svg).find(static_cast<const char*>(label)), std::string::npos);
  }
  // Read after the loop, the status shows the last of the two steps.
  EXPECT_EQ(ItemText(DialogOf(control), kStatus), "Erzeuge Bild 2 / 2");
  pictor.Destroy();
  ExpectNoDialog();
}

// With no batch created, a progress step and Destroy must neither fail nor leave a dialog behind.
TEST_F(PictorBatch, ExportsWithoutADialogDoNothing) {
  const PictorExports& pictor = Pictor();
  pictor.ProgressStep();
  pictor.Destroy();
  ExpectNoDialog();
}

// While a five-image 3D batch is open, each further Create, whether 3D or 2D, shows exactly one
// message box and leaves both wrapper pointers as they were.
TEST_F(PictorBatch, ASecondCreateIsRefusedAndTheFirstDialogStays) {
  const PictorExports& pictor = Pictor();
  pictor.Create3D(400, 300, 5);
  CVistral3D* first3D = pictor.GetVistral3DPtr();
  CVistral2D* first2D = pictor.GetVistral2DPtr();
  ASSERT_NE(first3D, nullptr);

  MessageBoxRecorder boxes;
  struct Case {
    const char* name;
    void (*create)(int, int, int);
  };
  for (const Case& c : {Case{"3D", pictor.Create3D}, Case{"2D", pictor.Create2D}}) {
    SCOPED_TRACE(c.name);
    // Cleared for each case, so the count covers only this attempt.
    boxes.clear();
    c.create(200, 100, 1);
    ASSERT_EQ(boxes.count(), 1u);
    EXPECT_EQ(boxes.last().text, "Pictor.dll: Verschachtelte 'Pictor_Create' Aufrufe nicht möglich!");
    EXPECT_EQ(pictor.GetVistral3DPtr(), first3D);
    EXPECT_EQ(pictor.GetVistral2DPtr(), first2D);
  }
  // The first batch still counts its own images.
  pictor.ProgressStep();
  // Shows 1 / 5: the refused calls asked for one image, but the count still belongs to the first
  // batch.
  EXPECT_EQ(ItemText(DialogOf(first3D), kStatus), "Erzeuge Bild 1 / 5");

  pictor.Destroy();
  ExpectNoDialog();
}

// With 744 images, three steps must read "3 / 744".
TEST_F(PictorBatch, TheThirdStepOfALongBatchShowsItsNumber) {
  const PictorExports& pictor = Pictor();
  pictor.Create3D(200, 150, 744);
  for (int i = 0; i < 3; ++i) pictor.ProgressStep();
  EXPECT_EQ(ItemText(DialogOf(pictor.GetVistral3DPtr()), kStatus),
            "Erzeuge Bild 3 / 744");
  pictor.Destroy();
}

}  // namespace
