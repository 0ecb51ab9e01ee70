// The background dialog of the button kit: the picture centred over the dialog colour, statics
// whose text sits on the picture, and kit buttons bound the way dialogs bind them.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "outside/buttonst/BkDialogST.h"
#include "outside/buttonst/ButtonST.h"
#include "platform/gdi/surface.h"
#include "platform/ui/control_defs.h"
#include "platform/ui/test_api.h"
#include "tests/support/temp_env.h"
#include "tests/support/test_files.h"

namespace {

using namespace vex::ui::test;

// The picture's resource id. PutPicture writes it as "4001.bmp" in the folder the locator returns.
constexpr UINT kPicture = 4001;
constexpr int kLabel = 100;
constexpr int kButton = 101;
const COLORREF kPictureColour = RGB(200, 40, 30);

// A plain 24-bit BMP of one colour.
std::string SolidBitmap(int width, int height, COLORREF colour) {
  // BMP rows are padded to whole 4-byte units. For example, width 5 gives 15 bytes, rounded up to
  // 16.
  const int stride = (width * 3 + 3) & ~3;
  const uint32_t dataSize = static_cast<uint32_t>(stride * height);
  std::string bmp;
  auto put = [&bmp](uint32_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) bmp += static_cast<char>((value >> (8 * i)) & 0xFF);
  };
  bmp += "BM";
  // The file header: total size, a reserved word, and pixel data at offset 54, which is the
  // 14-byte file header plus the 40-byte info header.
  put(54 + dataSize, 4), put(0, 4), put(54, 4);
  // A positive height means the rows are stored bottom-up. With a single colour, the order makes
  // no difference.
  put(40, 4), put(static_cast<uint32_t>(width), 4), put(static_cast<uint32_t>(height), 4);
  // One plane, 24 bits per pixel, no compression, the pixel data size, a resolution in pixels per
  // metre, and no palette.
  put(1, 2), put(24, 2), put(0, 4), put(dataSize, 4), put(2835, 4), put(2835, 4), put(0, 4),
      put(0, 4);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x)
      bmp += static_cast<char>(GetBValue(colour)), bmp += static_cast<char>(GetGValue(colour)),
          bmp += static_cast<char>(GetRValue(colour));
    // Fills each row to the stride with zero bytes.
    bmp.append(static_cast<size_t>(stride - width * 3), '\0');
  }
  return bmp;
}

// A kit dialog whose button is bound by data exchange and counts its clicks through the message
// map.
class BoundDialog : public CBkDialogST {
 public:
  CButtonST m_button;
  int m_clicks = 0;

 protected:
  void DoDataExchange(CDataExchange* dx) override {
    // The base exchange runs first, then DDX_Control attaches the kButton control to m_button.
    CBkDialogST::DoDataExchange(dx);
    DDX_Control(dx, kButton, m_button);
  }
  afx_msg void OnButton() { ++m_clicks; }
  DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(BoundDialog, CBkDialogST)
  ON_BN_CLICKED(kButton, OnButton)
END_MESSAGE_MAP()

const DialogItemTemplate kItems[] = {
    {"STATIC", "Wide label text", kLabel, {100, 20, 60, 10}, SS_LEFT},
    {"BUTTON", "Knopf", kButton, {100, 60, 50, 14}, BS_PUSHBUTTON | WS_TABSTOP},
};
const DialogTemplate kDialog = {4000, "Kit", {0, 0, 200, 100},
                                DS_SETFONT | WS_POPUP | WS_CAPTION | WS_VISIBLE, 0,
                                "MS Sans Serif", 8, kItems};

class BkDialogSTTest : public TempEnvTest {
 protected:
  void SetUp() override {
    // The desktop is reset before and after each test, so windows from one test do not show up in
    // another.
    ResetDesktop();
    m_folder = root() + "/kit.res";
    // Resource lookups for any instance read from m_folder, where the tests write the picture
    // file.
    GdiSetResourceFolderLocator([this](HINSTANCE) { return m_folder; });
    // The dialog is created before the picture exists. Each test writes the file and then loads it
    // with SetBitmap.
    ASSERT_TRUE(m_dialog.CreateIndirect(kDialog));
    m_dialog.GetClientRect(&m_client);
  }
  void TearDown() override {
    ResetDesktop();
    GdiSetResourceFolderLocator(nullptr);
  }

  // A picture half the client area's size, so the dialog colour shows around it.
  void PutPicture() {
    // For example, a client of 300 by 150 gives a picture of 150 by 75.
    WriteBytes(m_folder + "/" + std::to_string(kPicture) + ".bmp",
               SolidBitmap(m_client.Width() / 2, m_client.Height() / 2, kPictureColour));
  }

  std::string m_folder;
  BoundDialog m_dialog;
  CRect m_client;
};

TEST_F(BkDialogSTTest, PictureIsCentredOverTheDialogColour) {
  PutPicture();
  ASSERT_EQ(m_dialog.SetBitmap(kPicture), CBkDialogST::BKDLGST_OK);
  ASSERT_EQ(m_dialog.SetMode(CBkDialogST::BKDLGST_MODE_CENTER), CBkDialogST::BKDLGST_OK);
  EXPECT_EQ(m_dialog.GetBitmapSize(), CSize(m_client.Width() / 2, m_client.Height() / 2));
  // The centred picture's left edge. For example, width 300 gives (300 - 150) / 2 = 75, and an odd
  // width of 301 also gives 75.
  const int left = (m_client.Width() - m_client.Width() / 2) / 2;
  const int top = (m_client.Height() - m_client.Height() / 2) / 2;
  const COLORREF face = GetSysColor(COLOR_BTNFACE);
  // The bottom corners: the label covers the top ones.
  const int bottom = top + m_client.Height() / 2 - 1;
  const int right = left + m_client.Width() / 2 - 1;
  // Each pair checks a pixel on the picture's edge and the pixel just outside it, so a picture off
  // by one pixel fails.
  EXPECT_EQ(PixelAt(m_dialog.m_hWnd, CPoint(left, bottom)), kPictureColour);
  EXPECT_EQ(PixelAt(m_dialog.m_hWnd, CPoint(left - 1, bottom)), face);
  EXPECT_EQ(PixelAt(m_dialog.m_hWnd, CPoint(left, bottom + 1)), face);
  EXPECT_EQ(PixelAt(m_dialog.m_hWnd, CPoint(right, bottom)), kPictureColour);
  EXPECT_EQ(PixelAt(m_dialog.m_hWnd, CPoint(right + 1, bottom)), face);
  EXPECT_EQ(PixelAt(m_dialog.m_hWnd, CPoint(0, 0)), face);
}

TEST_F(BkDialogSTTest, StaticTextSitsOnThePictureAfterItRepaintsAlone) {
  // Here the picture covers the whole client area, so every pixel of the label sits on it.
  WriteBytes(m_folder + "/" + std::to_string(kPicture) + ".bmp",
             SolidBitmap(m_client.Width(), m_client.Height(), kPictureColour));
  ASSERT_EQ(m_dialog.SetBitmap(kPicture), CBkDialogST::BKDLGST_OK);
  CWnd* label = m_dialog.GetDlgItem(kLabel);
  ASSERT_NE(label, nullptr);
  // A new, shorter text: where the old text was, the picture shows again.
  label->SetWindowText("i");
  CRect place;
  label->GetClientRect(&place);
  int picture = 0, text = 0, face = 0;
  // Sorts each pixel of the label into picture colour, dialog colour, or anything else, which is
  // text.
  for (int x = 0; x < place.Width(); ++x)
    for (int y = 0; y < place.Height(); ++y) {
      const COLORREF shown = PixelAt(label->m_hWnd, CPoint(x, y));
      if (shown == kPictureColour) ++picture;
      else if (shown == GetSysColor(COLOR_BTNFACE)) ++face;
      else ++text;  // the glyph, smoothed into the picture
    }
  // No dialog colour may show through: the label's background is the picture.
  EXPECT_EQ(face, 0);
  EXPECT_GT(text, 0);
  // More than nine tenths of the label must show the picture, so the old, longer text has not
  // stayed on screen.
  EXPECT_GT(picture, place.Width() * place.Height() * 9 / 10);
}

TEST_F(BkDialogSTTest, MissingPictureAndUnknownModeAreRefused) {
  // No picture file was written in this test, so loading it fails and the size stays 0 by 0.
  EXPECT_EQ(m_dialog.SetBitmap(kPicture), CBkDialogST::BKDLGST_INVALIDRESOURCE);
  EXPECT_EQ(m_dialog.GetBitmapSize(), CSize(0, 0));
  EXPECT_EQ(PixelAt(m_dialog.m_hWnd, m_client.CenterPoint()), GetSysColor(COLOR_BTNFACE));
  // Modes 0 and 2 are both refused, and the mode stays at its default, centred.
  EXPECT_EQ(m_dialog.SetMode(0), CBkDialogST::BKDLGST_INVALIDMODE);
  EXPECT_EQ(m_dialog.SetMode(2), CBkDialogST::BKDLGST_INVALIDMODE);
  EXPECT_EQ(m_dialog.GetMode(), CBkDialogST::BKDLGST_MODE_CENTER);
}

TEST_F(BkDialogSTTest, KitButtonBoundByDataExchangeClicksAsAPushButton) {
  // UpdateData(FALSE) runs DoDataExchange, which attaches m_button to the dialog's button window.
  ASSERT_TRUE(m_dialog.UpdateData(FALSE));
  ASSERT_EQ(m_dialog.m_button.m_hWnd, m_dialog.GetDlgItem(kButton)->m_hWnd);
  // The low four bits of a button style hold its type, which must still be a plain push button.
  EXPECT_EQ(m_dialog.m_button.GetButtonStyle() & 0x0Fu, static_cast<UINT>(BS_PUSHBUTTON));
  // The click must reach OnButton through the message map exactly once.
  ClickControl(m_dialog.m_hWnd, kButton);
  EXPECT_EQ(m_dialog.m_clicks, 1);
}

}  // namespace
