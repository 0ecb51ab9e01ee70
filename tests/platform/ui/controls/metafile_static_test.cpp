// The "STATIC" class showing an enhanced metafile (SS_ENHMETAFILE).
#include <gtest/gtest.h>

#include <memory>

#include "controls_fixture.h"
#include "platform/ui/test_api.h"

namespace {

using vex::ui::test::PixelAt;

// Green on the left half of the frame, red on the right.
HENHMETAFILE TwoHalves() {
  const RECT frame{0, 0, 2000, 1000};
  HDC dc = CreateEnhMetaFile(nullptr, nullptr, &frame, nullptr);
  HBRUSH green = CreateSolidBrush(RGB(0, 255, 0));
  HBRUSH red = CreateSolidBrush(RGB(255, 0, 0));
  RECT left{0, 0, 38, 38};
  RECT right{38, 0, 76, 38};
  FillRect(dc, &left, green);
  FillRect(dc, &right, red);
  DeleteObject(green);
  DeleteObject(red);
  return CloseEnhMetaFile(dc);
}

LRESULT SetImage(HWND control, UINT type, HANDLE image) {
  return SendMessage(control, STM_SETIMAGE, type, reinterpret_cast<LPARAM>(image));
}

class MetaFileStaticTest : public ControlsTest {
 protected:
  void SetUp() override {
    ControlsTest::SetUp();
    ASSERT_TRUE(m_parent.CreateTop());
  }
  HWND Make(DWORD style) {
    m_owned.push_back(std::make_unique<CStatic>());
    EXPECT_TRUE(m_owned.back()->Create("", WS_CHILD | WS_VISIBLE | style, CRect(10, 10, 110, 60),
                                       &m_parent, 100));
    return m_owned.back()->m_hWnd;
  }
  NotifyLog m_parent;
  std::vector<std::unique_ptr<CStatic>> m_owned;
};

TEST_F(MetaFileStaticTest, SettingAMetafileHandsBackThePreviousOne) {
  const HWND picture = Make(SS_ENHMETAFILE);
  const HENHMETAFILE first = TwoHalves();
  const HENHMETAFILE second = TwoHalves();
  EXPECT_EQ(SetImage(picture, IMAGE_ENHMETAFILE, first), 0);
  EXPECT_EQ(SetImage(picture, IMAGE_ENHMETAFILE, second), reinterpret_cast<LRESULT>(first));
  EXPECT_EQ(SendMessage(picture, STM_GETIMAGE, IMAGE_ENHMETAFILE, 0), reinterpret_cast<LRESULT>(second));
  // The metafile fills the client area, stretched.
  EXPECT_EQ(PixelAt(picture, CPoint(20, 25)), RGB(0, 255, 0));
  EXPECT_EQ(PixelAt(picture, CPoint(80, 25)), RGB(255, 0, 0));
  for (HENHMETAFILE m : {first, second}) DeleteEnhMetaFile(m);
}

TEST_F(MetaFileStaticTest, EachPictureKindTakesOnlyItsOwnImage) {
  const HENHMETAFILE metafile = TwoHalves();
  const HBITMAP bitmap = CreateBitmap(4, 4, 1, 32, nullptr);
  struct Case {
    const char* label;
    DWORD style;
    UINT type;
    HANDLE image;
  };
  const Case refused[] = {
      {"bitmap into a metafile static", SS_ENHMETAFILE, IMAGE_BITMAP, bitmap},
      {"metafile into a bitmap static", SS_BITMAP, IMAGE_ENHMETAFILE, metafile},
      {"metafile into a text static", SS_LEFT, IMAGE_ENHMETAFILE, metafile},
  };
  for (const Case& c : refused) {
    const HWND control = Make(c.style);
    EXPECT_EQ(SetImage(control, c.type, c.image), 0) << c.label;
    EXPECT_EQ(SendMessage(control, STM_GETIMAGE, c.type, 0), 0) << c.label;
  }
  DeleteEnhMetaFile(metafile);
  DeleteObject(bitmap);
}

}  // namespace
