// Buttons with pictures, owner-drawn buttons, the third state of a check box, icon statics,
// group boxes.
#include <gtest/gtest.h>

#include "controls_fixture.h"
#include "platform/ui/test_api.h"

namespace {

using vex::ui::test::PixelAt;

// Fills a 32-bit bitmap through a memory DC. The bitmap is selected back out before the DC is
// deleted, so it is free to be selected elsewhere. The caller deletes it.
HBITMAP SolidBitmap(int width, int height, COLORREF color) {
  HBITMAP bitmap = CreateBitmap(width, height, 1, 32, nullptr);
  HDC dc = CreateCompatibleDC(nullptr);
  HGDIOBJ saved = SelectObject(dc, bitmap);
  HBRUSH brush = CreateSolidBrush(color);
  RECT all{0, 0, width, height};
  FillRect(dc, &all, brush);
  DeleteObject(brush);
  SelectObject(dc, saved);
  DeleteDC(dc);
  return bitmap;
}

// Draws itself green, or blue while pressed, and logs each state it was drawn in.
class OwnDrawn : public CButton {
 public:
  // itemState of each DrawItem call, in order; the tests read the latest one.
  std::vector<UINT> states;
  // The checks on CtlType and CtlID tie this class to id 40.
  void DrawItem(LPDRAWITEMSTRUCT item) override {
    states.push_back(item->itemState);
    HBRUSH brush = CreateSolidBrush((item->itemState & ODS_SELECTED) != 0 ? RGB(0, 0, 255)
                                                                           : RGB(0, 255, 0));
    FillRect(item->hDC, &item->rcItem, brush);
    DeleteObject(brush);
    EXPECT_EQ(item->CtlType, static_cast<UINT>(ODT_BUTTON));
    EXPECT_EQ(item->CtlID, 40u);
  }
};

class PictureButtonTest : public ControlsTest {
 protected:
  void SetUp() override {
    ControlsTest::SetUp();
    // The parent window exists before each test makes its button.
    ASSERT_TRUE(m_parent.CreateTop());
  }
  NotifyLog m_parent;
};

TEST_F(PictureButtonTest, PushLikeBitmapCheckBoxShowsItsBitmapAndTicks) {
  CButton button;
  // An auto check box drawn as a push button with a bitmap, 60×45 in size.
  ASSERT_TRUE(button.Create("Check1", WS_CHILD | WS_VISIBLE | BS_AUTOCHECKBOX | BS_PUSHLIKE | BS_BITMAP,
                            CRect(10, 10, 70, 55), &m_parent, 30));
  HBITMAP red = SolidBitmap(20, 20, RGB(255, 0, 0));
  HBITMAP blue = SolidBitmap(20, 20, RGB(0, 0, 255));
  EXPECT_EQ(button.SetBitmap(red), nullptr);
  // The 20×20 bitmap centred in 60×45 covers x 20–39 and y 12–31, so (30, 22) lies inside it and
  // (3, 3) outside.
  EXPECT_EQ(PixelAt(button.m_hWnd, CPoint(30, 22)), RGB(255, 0, 0)) << "centred";
  EXPECT_NE(PixelAt(button.m_hWnd, CPoint(3, 3)), RGB(255, 0, 0));
  EXPECT_EQ(button.SetBitmap(blue), red);
  EXPECT_EQ(button.GetBitmap(), blue);
  EXPECT_EQ(PixelAt(button.m_hWnd, CPoint(30, 22)), RGB(0, 0, 255));

  vex::ui::test::Click(button.m_hWnd);
  EXPECT_EQ(button.GetCheck(), BST_CHECKED);
  // The single entry for id 30 is BN_CLICKED's code.
  EXPECT_EQ(m_parent.Of(30), (std::vector<std::string>{"0"}));
  // Checked, it looks pressed in: the bitmap one pixel down and right.
  EXPECT_EQ(PixelAt(button.m_hWnd, CPoint(21, 13)), RGB(0, 0, 255));
  // Shifted by one, the bitmap covers x 21–40 and y 13–32, so (20, 12) is no longer blue.
  EXPECT_NE(PixelAt(button.m_hWnd, CPoint(20, 12)), RGB(0, 0, 255));

  DestroyWindow(button.m_hWnd);
  // The bitmap survives the button's destruction, so the button did not delete it.
  EXPECT_EQ(GetObjectType(blue), static_cast<DWORD>(OBJ_BITMAP)) << "the caller owns it";
  DeleteObject(red);
  DeleteObject(blue);
}

TEST_F(PictureButtonTest, PictureWithoutItsStyleIsKeptButNotShown) {
  CButton button;
  // A plain push button without BS_BITMAP stores the bitmap but still draws its text.
  ASSERT_TRUE(button.Create("Text", WS_CHILD | WS_VISIBLE, CRect(10, 10, 70, 40), &m_parent, 31));
  HBITMAP red = SolidBitmap(60, 30, RGB(255, 0, 0));
  button.SetBitmap(red);
  EXPECT_EQ(button.GetBitmap(), red);
  EXPECT_NE(PixelAt(button.m_hWnd, CPoint(30, 15)), RGB(255, 0, 0));
  HICON icon = LoadIcon(nullptr, IDI_HAND);
  // No icon was set yet; the icon is kept in a separate slot from the bitmap.
  EXPECT_EQ(button.SetIcon(icon), nullptr);
  EXPECT_EQ(button.GetIcon(), icon);
  EXPECT_EQ(button.GetBitmap(), red) << "bitmap and icon are kept apart";
  DeleteObject(red);
}

TEST_F(PictureButtonTest, OwnerDrawnButtonIsDrawnByItsClassThroughTheParent) {
  OwnDrawn button;
  ASSERT_TRUE(button.Create("", WS_CHILD | WS_VISIBLE | BS_OWNERDRAW, CRect(10, 10, 60, 40),
                            &m_parent, 40));
  // The first paint already called DrawItem, in its unpressed state.
  EXPECT_EQ(PixelAt(button.m_hWnd, CPoint(25, 15)), RGB(0, 255, 0));
  ASSERT_FALSE(button.states.empty());
  EXPECT_EQ(button.states.back() & ODS_SELECTED, 0u);

  // Pressing without releasing redraws the button selected and focused.
  vex::ui::test::PressAt(button.m_hWnd, CPoint(25, 15));
  EXPECT_EQ(PixelAt(button.m_hWnd, CPoint(25, 15)), RGB(0, 0, 255));
  EXPECT_NE(button.states.back() & ODS_FOCUS, 0u);
  vex::ui::test::ReleaseAt(button.m_hWnd, CPoint(25, 15));
  EXPECT_EQ(PixelAt(button.m_hWnd, CPoint(25, 15)), RGB(0, 255, 0));
  // Releasing inside the button logs one BN_CLICKED.
  EXPECT_EQ(m_parent.Of(40), (std::vector<std::string>{"0"})) << "BN_CLICKED";

  button.EnableWindow(FALSE);
  // Reading a pixel forces a repaint; its value is ignored, and only the logged state is checked.
  PixelAt(button.m_hWnd, CPoint(25, 15));
  EXPECT_NE(button.states.back() & ODS_DISABLED, 0u);
}

TEST_F(PictureButtonTest, IconStaticSwapsIconsAndRefusesBitmaps) {
  CStatic icon;
  ASSERT_TRUE(icon.Create("", WS_CHILD | WS_VISIBLE | SS_ICON, CRect(10, 10, 42, 42), &m_parent));
  HICON hand = LoadIcon(nullptr, IDI_HAND);
  HICON question = LoadIcon(nullptr, IDI_QUESTION);
  EXPECT_EQ(icon.SetIcon(hand), nullptr);
  // SetIcon returns the previous icon; these are shared system icons, so the test does not destroy
  // them.
  EXPECT_EQ(icon.SetIcon(question), hand);
  EXPECT_EQ(icon.GetIcon(), question);
  HBITMAP red = SolidBitmap(4, 4, RGB(255, 0, 0));
  // An icon static refuses a bitmap: it returns nullptr and keeps none.
  EXPECT_EQ(icon.SetBitmap(red), nullptr);
  EXPECT_EQ(icon.GetBitmap(), nullptr);

  CStatic text;
  ASSERT_TRUE(text.Create("Label", WS_CHILD | WS_VISIBLE, CRect(50, 10, 90, 30), &m_parent));
  // A text static refuses icons the same way.
  EXPECT_EQ(text.SetIcon(hand), nullptr);
  EXPECT_EQ(text.GetIcon(), nullptr);
  DeleteObject(red);
}

}  // namespace

namespace {

TEST_F(PictureButtonTest, ThirdStateShowsAGreyTickOnTheFace) {
  CButton box;
  ASSERT_TRUE(box.Create("Unbestimmt", WS_CHILD | WS_VISIBLE | BS_AUTO3STATE, CRect(10, 10, 110, 30),
                         &m_parent, 50));
  // A corner of the box inside its sunken edge.
  const CPoint inside(3, 7);
  // Checked, the box's inside keeps the window colour; in the third state it takes the button face
  // colour, which is the grey.
  box.SetCheck(BST_CHECKED);
  EXPECT_EQ(PixelAt(box.m_hWnd, inside), GetSysColor(COLOR_WINDOW));
  box.SetCheck(BST_INDETERMINATE);
  EXPECT_EQ(PixelAt(box.m_hWnd, inside), GetSysColor(COLOR_BTNFACE));
  EXPECT_EQ(box.GetCheck(), BST_INDETERMINATE);
}

// A group box paints its frame and caption only: the controls it frames lie inside it.
TEST_F(PictureButtonTest, GroupBoxLeavesItsInsideToTheControlsItFrames) {
  CButton box;
  ASSERT_TRUE(box.Create("Parameter", WS_CHILD | WS_VISIBLE | BS_GROUPBOX, CRect(10, 10, 200, 150),
                         &m_parent, IDC_STATIC));
  // Made after the group box and with id 40, which OwnDrawn checks; it overlaps the group box's
  // inside.
  OwnDrawn inside;
  ASSERT_TRUE(inside.Create("", WS_CHILD | WS_VISIBLE | BS_OWNERDRAW, CRect(20, 30, 190, 140),
                            &m_parent, 40));
  EXPECT_EQ(PixelAt(inside.m_hWnd, CPoint(80, 50)), RGB(0, 255, 0));
  // Repainting the group box leaves the framed button green, so the group box paints nothing over
  // its inside.
  box.Invalidate();
  EXPECT_EQ(PixelAt(inside.m_hWnd, CPoint(80, 50)), RGB(0, 255, 0));
}

}  // namespace
