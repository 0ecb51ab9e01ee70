// The "STATIC" class showing an enhanced metafile (SS_ENHMETAFILE).
#include <gtest/gtest.h>

#include <memory>

#include "controls_fixture.h"
#include "platform/ui/test_api.h"

namespace {

using vex::ui::test::PixelAt;

// Green on the left half of the frame, red on the right.
HENHMETAFILE TwoHalves() {
  // The frame of the metafile is given in hundredths of a millimetre.
  const RECT frame{0, 0, 2000, 1000};
  HDC dc = CreateEnhMetaFile(nullptr, nullptr, &frame, nullptr);
  HBRUSH green = CreateSolidBrush(RGB(0, 255, 0));
  HBRUSH red = CreateSolidBrush(RGB(255, 0, 0));
  // Green fills x 0–37 and red x 38–75, so the two halves meet in the middle; the checks at x 20
  // and 80 of a 100-wide static rely on that split.
  RECT left{0, 0, 38, 38};
  RECT right{38, 0, 76, 38};
  FillRect(dc, &left, green);
  FillRect(dc, &right, red);
  // The brushes can go once FillRect has been recorded.
  DeleteObject(green);
  DeleteObject(red);
  // The caller owns the returned handle and deletes it with DeleteEnhMetaFile.
  return CloseEnhMetaFile(dc);
}

// STM_SETIMAGE returns the previous image of that type, or 0 when there was none.
LRESULT SetImage(HWND control, UINT type, HANDLE image) {
  return SendMessage(control, STM_SETIMAGE, type, reinterpret_cast<LPARAM>(image));
}

class MetaFileStaticTest : public ControlsTest {
 protected:
  void SetUp() override {
    ControlsTest::SetUp();
    ASSERT_TRUE(m_parent.CreateTop());
  }
  // Each static is kept in m_owned so it lives until the fixture ends; all use id 100 and a
  // default size of 100×50.
  HWND Make(DWORD style, CRect rect = CRect(10, 10, 110, 60)) {
    m_owned.push_back(std::make_unique<CStatic>());
    EXPECT_TRUE(m_owned.back()->Create("", WS_CHILD | WS_VISIBLE | style, rect, &m_parent, 100));
    return m_owned.back()->m_hWnd;
  }
  NotifyLog m_parent;
  std::vector<std::unique_ptr<CStatic>> m_owned;
};

TEST_F(MetaFileStaticTest, SettingAMetafileHandsBackThePreviousOne) {
  const HWND picture = Make(SS_ENHMETAFILE);
  const HENHMETAFILE first = TwoHalves();
  const HENHMETAFILE second = TwoHalves();
  // No metafile was set yet, so the first call returns 0.
  EXPECT_EQ(SetImage(picture, IMAGE_ENHMETAFILE, first), 0);
  EXPECT_EQ(SetImage(picture, IMAGE_ENHMETAFILE, second), reinterpret_cast<LRESULT>(first));
  EXPECT_EQ(SendMessage(picture, STM_GETIMAGE, IMAGE_ENHMETAFILE, 0), reinterpret_cast<LRESULT>(second));
  // The metafile fills the client area, stretched.
  EXPECT_EQ(PixelAt(picture, CPoint(20, 25)), RGB(0, 255, 0));
  EXPECT_EQ(PixelAt(picture, CPoint(80, 25)), RGB(255, 0, 0));
  // Setting a new metafile did not delete the old one; the test deletes both handles itself.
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
  // Each row pairs a style with an image type it does not take: setting returns 0, and getting
  // returns 0 because nothing was stored.
  const Case refused[] = {
      {"bitmap into a metafile static", SS_ENHMETAFILE, IMAGE_BITMAP, bitmap},
      {"metafile into a bitmap static", SS_BITMAP, IMAGE_ENHMETAFILE, metafile},
      {"metafile into a text static", SS_LEFT, IMAGE_ENHMETAFILE, metafile},
  };
  for (const Case& c : refused) {
    // A fresh static for each row, so no earlier image is left in it.
    const HWND control = Make(c.style);
    EXPECT_EQ(SetImage(control, c.type, c.image), 0) << c.label;
    EXPECT_EQ(SendMessage(control, STM_GETIMAGE, c.type, 0), 0) << c.label;
  }
  DeleteEnhMetaFile(metafile);
  DeleteObject(bitmap);
}

// A pie whose rim lies 4e8 picture pixels out (a drawing exported zoomed far in) and the same
// pie with its rim some four thousand out show alike in the static: its centre and its sides
// stay where they are.
HENHMETAFILE PiePicture(long radius) {
  // Same frame as TwoHalves; the pie is centred on (20, 30) with the given radius, drawn with a
  // 3-wide blue pen and a yellow brush. The old pen and brush are selected back before their
  // replacements are deleted.
  const RECT frame{0, 0, 2000, 1000};
  HDC dc = CreateEnhMetaFile(nullptr, nullptr, &frame, nullptr);
  HPEN pen = CreatePen(PS_SOLID, 3, RGB(0, 0, 160));
  HBRUSH brush = CreateSolidBrush(RGB(250, 200, 40));
  HGDIOBJ oldPen = SelectObject(dc, pen);
  HGDIOBJ oldBrush = SelectObject(dc, brush);
  // The radial points are the same for both radii, so only the distance of the rim differs between
  // the two pictures.
  Pie(dc, 20 - radius, 30 - radius, 20 + radius, 30 + radius, 720, 330, 720, -270);
  SelectObject(dc, oldPen);
  SelectObject(dc, oldBrush);
  DeleteObject(pen);
  DeleteObject(brush);
  return CloseEnhMetaFile(dc);
}

TEST_F(MetaFileStaticTest, APieReachingFarOutShowsAsItsNearTwin) {
  // The far rim lies 400000000 units out and the near rim 5000.
  const HENHMETAFILE far = PiePicture(400000000), near = PiePicture(5000);
  // The second static lies below the first at the same 100×50 size, so their pixels can be
  // compared at the same client points.
  const HWND farPicture = Make(SS_ENHMETAFILE), nearPicture = Make(SS_ENHMETAFILE, CRect(10, 70, 110, 120));
  SetImage(farPicture, IMAGE_ENHMETAFILE, far);
  SetImage(nearPicture, IMAGE_ENHMETAFILE, near);
  // Every pixel of the 100×50 client is compared; inked counts the brush colour in the near
  // picture, so equality cannot pass on two blank pictures.
  int differing = 0, inked = 0;
  for (int y = 0; y < 50; ++y) {
    for (int x = 0; x < 100; ++x) {
      const COLORREF seen = PixelAt(nearPicture, CPoint(x, y));
      if (PixelAt(farPicture, CPoint(x, y)) != seen) ++differing;
      if (seen == RGB(250, 200, 40)) ++inked;
    }
  }
  EXPECT_EQ(differing, 0);
  EXPECT_GT(inked, 200) << "the wedge shows";
  for (HENHMETAFILE m : {far, near}) DeleteEnhMetaFile(m);
}

}  // namespace
