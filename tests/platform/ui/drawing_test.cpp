// What windows show: paint handlers drawing on the top-level window's surface, clipping to
// the window and its ancestors, erasing with the class brush, the classic look of frames,
// buttons and popup menus, dialog fonts, and windows saved as PNG.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "platform/base/codepage.h"
#include "ui_fixture.h"

using vex::ui::test::ModalScript;
using vex::ui::test::PixelAt;
using vex::ui::test::SaveWindowAsPng;

namespace {

// Distinct colours that are compared exactly; CountNear allows a tolerance where text is drawn
// with blended edges.
constexpr COLORREF kRed = RGB(200, 0, 0);
constexpr COLORREF kBlue = RGB(0, 0, 200);
constexpr COLORREF kGreen = RGB(0, 160, 0);

// Paints its colour over far more than its client area: what lands is what the clipping lets.
class FillingWnd : public CWnd {
 public:
  explicit FillingWnd(COLORREF color) : m_color(color) {}
  // Counts WM_PAINT handling, so tests can tell whether a window painted again.
  int paints = 0;

 protected:
  afx_msg void OnPaint() {
    CPaintDC dc(this);
    ++paints;
    // The rectangle runs from -500 to 1500 in both directions, far beyond any window here, so only
    // the clipping decides which pixels change.
    dc.FillSolidRect(-500, -500, 2000, 2000, m_color);
  }
  DECLARE_MESSAGE_MAP()

 private:
  COLORREF m_color;
};

// Routes WM_PAINT to OnPaint.
BEGIN_MESSAGE_MAP(FillingWnd, CWnd)
ON_WM_PAINT()
END_MESSAGE_MAP()

// Pixels of the window's client rectangle within tolerance of color.
int CountNear(HWND hwnd, const CRect& rect, COLORREF color, int tolerance = 24) {
  // Counts the pixels whose red, green and blue each differ from color by at most tolerance; with
  // 24, (180, 10, 0) counts as (200, 0, 0). The rectangle is half-open: right and bottom are not
  // read.
  int count = 0;
  for (int y = rect.top; y < rect.bottom; ++y)
    for (int x = rect.left; x < rect.right; ++x) {
      const COLORREF pixel = PixelAt(hwnd, CPoint(x, y));
      if (std::abs(GetRValue(pixel) - GetRValue(color)) <= tolerance &&
          std::abs(GetGValue(pixel) - GetGValue(color)) <= tolerance &&
          std::abs(GetBValue(pixel) - GetBValue(color)) <= tolerance)
        ++count;
    }
  return count;
}

class DrawingTest : public UiTest {};

TEST_F(DrawingTest, ChildPaintsOverItsParentClippedToItsRectangle) {
  FillingWnd parent(kRed);
  FillingWnd child(kBlue);
  FillingWnd grandchild(kGreen);
  // A top-level window with a caption at (100, 100), so the client origin differs from the window
  // origin.
  ASSERT_TRUE(parent.CreateEx(0, nullptr, "parent", WS_OVERLAPPED | WS_CAPTION | WS_VISIBLE,
                              CRect(100, 100, 300, 250), nullptr, 0));
  ASSERT_TRUE(
      child.CreateEx(0, nullptr, "", WS_CHILD | WS_VISIBLE, CRect(20, 20, 60, 50), &parent, 1));
  // Half outside the child: only the part inside the child shows.
  ASSERT_TRUE(
      grandchild.CreateEx(0, nullptr, "", WS_CHILD | WS_VISIBLE, CRect(30, 10, 60, 20), &child, 2));
  // The windows have painted only once the waiting paint messages are handled.
  PumpWaitingMessages();
  EXPECT_EQ(parent.paints, 1);
  EXPECT_EQ(child.paints, 1);

  struct Case {
    CPoint point;  // in the parent's client area
    COLORREF expected;
  };
  // Points on each side of every edge: (59, 49) is the child's last pixel and (60, 50) the first
  // after it; (65, 35) lies under the clipped part of the grandchild and stays red.
  const Case cases[] = {
      {{19, 19}, kRed},  {{20, 20}, kBlue}, {{59, 49}, kBlue},  {{60, 50}, kRed},
      {{60, 25}, kRed},  {{19, 35}, kRed},  {{50, 30}, kGreen}, {{59, 39}, kGreen},
      {{49, 35}, kBlue}, {{50, 40}, kBlue}, {{65, 35}, kRed},   {{0, 0}, kRed},
  };
  for (const Case& c : cases)
    EXPECT_EQ(PixelAt(parent, c.point), c.expected) << c.point.x << "," << c.point.y;
  // The child's own coordinates start at its corner.
  EXPECT_EQ(PixelAt(child, CPoint(0, 0)), kBlue);
  // (40, 0) is one past the child's 40 pixel width; outside a window's own client area PixelAt
  // gives CLR_INVALID rather than the parent's pixel.
  EXPECT_EQ(PixelAt(child, CPoint(40, 0)), CLR_INVALID);
}

TEST_F(DrawingTest, ParentWithClipChildrenDrawsAroundItsChildren) {
  FillingWnd parent(kRed);
  FillingWnd child(kBlue);
  ASSERT_TRUE(parent.CreateEx(0, nullptr, "", WS_POPUP | WS_VISIBLE | WS_CLIPCHILDREN,
                              CRect(0, 0, 100, 100), nullptr, 0));
  ASSERT_TRUE(
      child.CreateEx(0, nullptr, "", WS_CHILD | WS_VISIBLE, CRect(10, 10, 30, 30), &parent, 1));
  PumpWaitingMessages();
  {
    // With WS_CLIPCHILDREN the parent's DC excludes the child, so the fill leaves (15, 15) blue.
    CClientDC dc(&parent);
    dc.FillSolidRect(0, 0, 100, 100, kGreen);
  }
  EXPECT_EQ(PixelAt(parent, CPoint(5, 5)), kGreen);
  EXPECT_EQ(PixelAt(parent, CPoint(15, 15)), kBlue);

  // Without the style the parent paints over the child, which then paints again.
  parent.ModifyStyle(WS_CLIPCHILDREN, 0);
  {
    CClientDC dc(&parent);
    dc.FillSolidRect(0, 0, 100, 100, kGreen);
  }
  EXPECT_EQ(PixelAt(parent, CPoint(15, 15)), kGreen);
  // The count is taken here because the child had already painted before the fill.
  const int childPaints = child.paints;
  // Repainting the parent also repaints the child, which restores blue over the green fill.
  parent.Invalidate();
  PumpWaitingMessages();
  EXPECT_EQ(child.paints, childPaints + 1);
  EXPECT_EQ(PixelAt(parent, CPoint(15, 15)), kBlue);
}

TEST_F(DrawingTest, BackgroundIsErasedWithTheClassBrush) {
  CBrush brush(kGreen);
  CWnd window;
  // The window draws nothing itself; its background comes from erasing with the class brush.
  ASSERT_TRUE(window.CreateEx(0, AfxRegisterWndClass(0, nullptr, brush), "", WS_POPUP | WS_VISIBLE,
                              CRect(0, 0, 40, 40), nullptr, 0));
  EXPECT_EQ(PixelAt(window, CPoint(20, 20)), kGreen);

  // A system colour index plus one stands for that colour's brush.
  CWnd face;
  // A system colour index plus one cast to HBRUSH is the Win32 way to name that colour's brush in
  // a class.
  ASSERT_TRUE(face.CreateEx(
      0, AfxRegisterWndClass(0, nullptr, reinterpret_cast<HBRUSH>(COLOR_BTNSHADOW + 1)), "",
      WS_POPUP | WS_VISIBLE, CRect(50, 0, 90, 40), nullptr, 0));
  EXPECT_EQ(PixelAt(face, CPoint(20, 20)), GetSysColor(COLOR_BTNSHADOW));
}

TEST_F(DrawingTest, CaptionShowsWhetherTheWindowIsActive) {
  CWnd first;
  CWnd second;
  const DWORD style = WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_VISIBLE;
  ASSERT_TRUE(first.CreateEx(0, nullptr, "Erstes", style, CRect(0, 0, 200, 100), nullptr, 0));
  ASSERT_TRUE(second.CreateEx(0, nullptr, "Zweites", style, CRect(0, 200, 200, 300), nullptr, 0));
  first.SetActiveWindow();
  // The caption's left end has the caption colour itself; the frame is 3 pixels.
  auto captionColor = [](CWnd& window) {
    // The window DC covers the frame and caption, so (3, 5) lies in the caption just inside the 3
    // pixel frame.
    CWindowDC dc(&window);
    return dc.GetPixel(3, 5);
  };
  PumpWaitingMessages();
  EXPECT_EQ(captionColor(first), GetSysColor(COLOR_ACTIVECAPTION));
  EXPECT_EQ(captionColor(second), GetSysColor(COLOR_INACTIVECAPTION));
  // Activating the second window deactivates the first, and both captions are drawn again in the
  // other colour.
  second.SetActiveWindow();
  EXPECT_EQ(captionColor(first), GetSysColor(COLOR_INACTIVECAPTION));
  EXPECT_EQ(captionColor(second), GetSysColor(COLOR_ACTIVECAPTION));
}

TEST_F(DrawingTest, DcOfAWindowDestroyedMeanwhileIsReleasedQuietly) {
  auto* window = new CWnd;
  ASSERT_TRUE(
      window->CreateEx(0, nullptr, "", WS_POPUP | WS_VISIBLE, CRect(0, 0, 50, 50), nullptr, 0));
  const HWND hwnd = window->m_hWnd;
  // The DC is taken before the window is destroyed, so it outlives its window.
  HDC hdc = ::GetDC(hwnd);
  ASSERT_NE(hdc, nullptr);
  window->DestroyWindow();
  delete window;
  // Reading through a DC of a destroyed window gives CLR_INVALID.
  EXPECT_EQ(::GetPixel(hdc, 1, 1), CLR_INVALID);
  ::ReleaseDC(hwnd, hdc);
  // ReleaseDC has run, and the window no longer exists.
  EXPECT_EQ(PixelAt(hwnd, CPoint(1, 1)), CLR_INVALID);
}

// Push buttons in their states, as a dialog shows them.
struct ButtonCase {
  const char* name;
  DWORD style;
  bool pressed;
  bool focused;
  bool disabled;
  int corner;  // the system colour of the outermost pixel, top left
};

class PushButtonTest : public UiTest, public ::testing::WithParamInterface<ButtonCase> {};

TEST_P(PushButtonTest, LooksAsItsStateSays) {
  const ButtonCase& c = GetParam();
  CWnd parent;
  // The parent is filled with the button face colour, as a dialog's background is.
  ASSERT_TRUE(parent.CreateEx(
      0, AfxRegisterWndClass(0, nullptr, reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1)), "",
      WS_POPUP | WS_VISIBLE, CRect(0, 0, 200, 100), nullptr, 0));
  CButton button;
  ASSERT_TRUE(button.Create("Abbrechen", WS_CHILD | WS_VISIBLE | c.style, CRect(10, 10, 110, 40),
                            &parent, 1));
  CFont font;
  // Point sizes are in tenths: 80 means 8 points.
  ASSERT_TRUE(font.CreatePointFont(80, "MS Shell Dlg"));
  button.SetFont(&font);
  // The button keeps the handle it was given, not a copy.
  EXPECT_EQ(button.GetFont()->m_hObject, font.m_hObject);
  if (c.focused) button.SetFocus();
  if (c.pressed) button.SetState(TRUE);
  if (c.disabled) button.EnableWindow(FALSE);

  // The corner is the bevel's highlight when raised, the black frame of a default button, and
  // shadow when pressed.
  EXPECT_EQ(PixelAt(button, CPoint(0, 0)), GetSysColor(c.corner));
  // The label: dark text when enabled, embossed (white and grey) when not.
  const CRect label(20, 8, 80, 24);
  // Text edges blend with the face, hence the wide tolerance of 60 for dark ink and a narrow 8 for
  // white.
  const int dark = CountNear(button, label, GetSysColor(COLOR_BTNTEXT), 60);
  const int white = CountNear(button, label, GetSysColor(COLOR_BTNHIGHLIGHT), 8);
  if (c.disabled) {
    EXPECT_EQ(dark, 0);
    EXPECT_GT(white, 5);
  } else {
    EXPECT_GT(dark, 20);
    EXPECT_EQ(white, 0);
  }
  // The focus rectangle is dotted, 3 pixels (4 for the framed default button) inside.
  const int inset = c.style == BS_DEFPUSHBUTTON ? 4 : 3;
  // One column two pixels high where the dotted rectangle's side runs: unfocused both pixels are
  // face colour, focused the dots leave at most one.
  const int dotted =
      CountNear(button, CRect(inset, 15, inset + 1, 17), GetSysColor(COLOR_BTNFACE), 8);
  EXPECT_EQ(dotted < 2, c.focused);
}

INSTANTIATE_TEST_SUITE_P(
    States, PushButtonTest,
    ::testing::Values(
        ButtonCase{"Normal", BS_PUSHBUTTON, false, false, false, COLOR_BTNHIGHLIGHT},
        ButtonCase{"Default", BS_DEFPUSHBUTTON, false, false, false, COLOR_WINDOWFRAME},
        ButtonCase{"Pressed", BS_PUSHBUTTON, true, true, false, COLOR_BTNSHADOW},
        ButtonCase{"Focused", BS_PUSHBUTTON, false, true, false, COLOR_BTNHIGHLIGHT},
        ButtonCase{"Disabled", BS_PUSHBUTTON, false, false, true, COLOR_BTNHIGHLIGHT}),
    [](const ::testing::TestParamInfo<ButtonCase>& info) { return std::string(info.param.name); });

// The example dialog: a caption, a label and two buttons.
constexpr int kLabel = 2001;

// The text ids differ from the example dialog's, and kLabel is this file's own.
const DialogItemTemplate kPictureItems[] = {
    {"STATIC", "Träger auswählen:", kLabel, {7, 7, 100, 8}, SS_LEFT},
    {"BUTTON", "OK", IDOK, {53, 28, 50, 14}, BS_DEFPUSHBUTTON | WS_TABSTOP | WS_GROUP},
    {"BUTTON", "Abbrechen", IDCANCEL, {110, 28, 50, 14}, BS_PUSHBUTTON | WS_TABSTOP},
};
// 167 x 49 dialog units give a 251 x 80 client area with the 8 point font.
const DialogTemplate kPicture = {4820,
                                 "Bild des Dialogs",
                                 {0, 0, 167, 49},
                                 DS_MODALFRAME | WS_POPUP | WS_CAPTION | WS_SYSMENU,
                                 0,
                                 "MS Shell Dlg",
                                 8,
                                 kPictureItems};
const DialogTemplateRegistration kPictureRegistration(kPicture);

// With no face name and size, the dialog uses the system font.
const DialogItemTemplate kSystemFontItems[] = {
    {"BUTTON", "OK", IDOK, {10, 10, 40, 14}, BS_DEFPUSHBUTTON},
};
const DialogTemplate kSystemFont = {4821,    "System", {0, 0, 100, 40}, WS_POPUP | WS_CAPTION, 0,
                                    nullptr, 0,        kSystemFontItems};
const DialogTemplateRegistration kSystemFontRegistration(kSystemFont);

// Reads a PNG file back as a bitmap and gives its size and a pixel reader.
class PngImage {
 public:
  // The file written by SaveWindowAsPng is read back through LoadImage as a bitmap; a failed load
  // leaves m_bitmap null.
  explicit PngImage(const std::string& linuxPath)
      : m_bitmap(static_cast<HBITMAP>(
            LoadImage(nullptr, PathFromLinux(linuxPath), IMAGE_BITMAP, 0, 0, LR_LOADFROMFILE))),
        m_dc(CreateCompatibleDC(nullptr)) {
    // The bitmap is selected only when it loaded, so m_saved stays null otherwise and the
    // destructor restores nothing.
    if (m_bitmap != nullptr) m_saved = SelectObject(m_dc, m_bitmap);
  }
  // The old object goes back in before the bitmap is deleted, since GDI does not delete a bitmap
  // still selected into a DC.
  ~PngImage() {
    if (m_saved != nullptr) SelectObject(m_dc, m_saved);
    DeleteDC(m_dc);
    if (m_bitmap != nullptr) DeleteObject(m_bitmap);
  }
  // Not copyable: a copy would delete the same DC and bitmap twice.
  PngImage(const PngImage&) = delete;
  PngImage& operator=(const PngImage&) = delete;

  // Gives an empty size when the file did not load, so the size assertion fails before any pixel
  // is read.
  CSize Size() const {
    BITMAP info{};
    if (m_bitmap == nullptr || GetObject(m_bitmap, sizeof info, &info) == 0) return CSize();
    return CSize(info.bmWidth, info.bmHeight);
  }
  COLORREF Pixel(int x, int y) const { return GetPixel(m_dc, x, y); }

 private:
  HBITMAP m_bitmap;
  HDC m_dc;
  HGDIOBJ m_saved = nullptr;
};

TEST_F(DrawingTest, DialogSavedAsPngShowsCaptionStaticTextAndButtons) {
  // Left in the test folder, to be looked at.
  const std::string path = ::testing::TempDir() + "example_dialog.png";
  // An old file from an earlier run must not pass for the new one.
  std::remove(path.c_str());
  CDialog dialog(4820);
  ModalScript script;
  CRect windowRect;
  CRect labelRect;
  CRect okRect;
  script.Then([&](CDialog& shown) {
    shown.GetWindowRect(&windowRect);
    shown.GetDlgItem(kLabel)->GetWindowRect(&labelRect);
    shown.GetDlgItem(IDOK)->GetWindowRect(&okRect);
    // The PNG holds the whole window, so control rectangles are made relative to the window's top
    // left corner.
    labelRect.OffsetRect(-windowRect.left, -windowRect.top);
    okRect.OffsetRect(-windowRect.left, -windowRect.top);
    // Saved while the dialog is shown and active, so the caption has the active colour.
    EXPECT_TRUE(SaveWindowAsPng(shown, PathFromLinux(path)));
    shown.EndDialog(IDOK);
  });
  EXPECT_EQ(dialog.DoModal(), IDOK);

  PngImage image(path);
  // 167 x 49 dialog units are 251 x 80 pixels, with a 3 pixel frame and a 19 pixel caption.
  ASSERT_EQ(image.Size(), CSize(251 + 6, 80 + 6 + 19));
  EXPECT_EQ(image.Pixel(3, 5), GetSysColor(COLOR_ACTIVECAPTION));
  // Window pixel (10, 30) is client (7, 8), left of and above the label at (11, 11): plain face
  // colour.
  EXPECT_EQ(image.Pixel(10, 30), GetSysColor(COLOR_BTNFACE));
  // The default button's black frame, and dark ink in the label and the caption.
  EXPECT_EQ(image.Pixel(okRect.left, okRect.top), GetSysColor(COLOR_WINDOWFRAME));
  // Counts pixels whose red, green and blue add up to less than 200, that is dark ink.
  auto darkPixels = [&](const CRect& rect) {
    int count = 0;
    for (int y = rect.top; y < rect.bottom; ++y)
      for (int x = rect.left; x < rect.right; ++x) {
        const COLORREF pixel = image.Pixel(x, y);
        if (GetRValue(pixel) + GetGValue(pixel) + GetBValue(pixel) < 200) ++count;
      }
    return count;
  };
  EXPECT_GT(darkPixels(labelRect), 30);
  // The caption text region, inside the frame and below the top edge.
  EXPECT_GT(darkPixels(CRect(6, 3, 120, 21)), 30);
  // Inset by 3 to skip the button's frame and bevel, so only the label's ink is counted.
  EXPECT_GT(darkPixels(CRect(okRect.left + 3, okRect.top + 3, okRect.right - 3, okRect.bottom - 3)),
            5);
}

TEST_F(DrawingTest, DialogsAndTheirControlsGetTheTemplateFont) {
  CDialog dialog(4820);
  ModalScript script;
  script.Then([](CDialog& shown) {
    CFont* font = shown.GetFont();
    ASSERT_NE(font, nullptr);
    LOGFONT log{};
    ASSERT_NE(font->GetLogFont(&log), 0);
    EXPECT_STREQ(log.lfFaceName, "MS Shell Dlg");
    // 8 points as -MulDiv(8, 96, 72), which rounds to -11.
    EXPECT_EQ(log.lfHeight, -11);
    // The dialog hands its own font handle to each control, so all share the same HFONT.
    EXPECT_EQ(shown.GetDlgItem(IDOK)->GetFont()->m_hObject, font->m_hObject);
    EXPECT_EQ(shown.GetDlgItem(kLabel)->GetFont()->m_hObject, font->m_hObject);
  });
  dialog.DoModal();
  EXPECT_EQ(script.Runs(), 1);

  // A template without a font uses the system font, which WM_GETFONT gives as NULL.
  CDialog system(4821);
  // The script keeps its steps and count, so this appended step runs for the second dialog and
  // Runs() reaches 2.
  script.Then([](CDialog& shown) { EXPECT_EQ(shown.GetFont(), nullptr); });
  system.DoModal();
  EXPECT_EQ(script.Runs(), 2);
}

TEST_F(DrawingTest, PopupMenuShowsInAWindowWhileItIsTracked) {
  CWnd owner;
  ASSERT_TRUE(
      owner.CreateEx(0, nullptr, "", WS_POPUP | WS_VISIBLE, CRect(0, 0, 300, 300), nullptr, 0));
  CMenu sub;
  ASSERT_TRUE(sub.CreatePopupMenu());
  sub.AppendMenu(MF_STRING, 11, "DXF");
  CMenu menu;
  ASSERT_TRUE(menu.CreatePopupMenu());
  menu.AppendMenu(MF_STRING | MF_CHECKED, 1, "&Raster\tStrg+R");
  menu.AppendMenu(MF_SEPARATOR);
  menu.AppendMenu(MF_STRING | MF_GRAYED, 2, "Löschen");
  // Detach hands the submenu handle over to the menu, so sub's destructor does not destroy it a
  // second time.
  menu.AppendMenu(MF_POPUP, reinterpret_cast<UINT_PTR>(sub.Detach()), "Export");

  HWND shown = nullptr;
  CRect rect;
  int darkFirst = 0;
  int darkGrey = 0;
  int embossGrey = 0;
  // The hook is called with the menu window while tracking; returning 1 chooses command 1, which
  // TPM_RETURNCMD gives back. The previous hook is put back afterwards.
  const MenuHook previous = SetMenuHook([&](const MenuHookCall& call) -> UINT {
    shown = call.window;
    EXPECT_TRUE(IsWindowVisible(shown));
    EXPECT_TRUE(SaveWindowAsPng(shown, PathFromLinux(::testing::TempDir() + "popup_menu.png")));
    GetWindowRect(shown, &rect);
    EXPECT_EQ(PixelAt(shown, CPoint(rect.Width() / 2, 3)), GetSysColor(COLOR_MENU));
    // A text item is 17 pixels high, a separator 9, and the border 3.
    const int itemHeight = 17;
    darkFirst = CountNear(shown, CRect(20, 3, rect.Width() - 3, 3 + itemHeight),
                          GetSysColor(COLOR_MENUTEXT), 60);
    // Past the border, the first item and the separator: the grey item starts at 3 + 17 + 9 = 29.
    const int greyTop = 3 + itemHeight + 9;
    const CRect grey(20, greyTop, rect.Width() - 20, greyTop + itemHeight);
    darkGrey = CountNear(shown, grey, GetSysColor(COLOR_MENUTEXT), 60);
    embossGrey = CountNear(shown, grey, GetSysColor(COLOR_BTNHIGHLIGHT), 8);
    return 1;
  });
  // Point (1250, 40) leaves too little room to the right, so the menu opens leftwards.
  EXPECT_EQ(menu.TrackPopupMenu(TPM_RETURNCMD, 1250, 40, &owner), 1);
  SetMenuHook(previous);

  ASSERT_NE(shown, nullptr);
  // The menu window is destroyed once tracking ends.
  EXPECT_FALSE(IsWindow(shown));
  // Near the right edge of the screen the menu opens to the left of the point.
  EXPECT_EQ(rect.right, 1250);
  EXPECT_EQ(rect.top, 40);
  // Border, three items and a separator: 3 + 17 + 9 + 17 + 17 + 3 = 66.
  EXPECT_EQ(rect.Height(), 3 + 17 + 9 + 17 + 17 + 3);
  EXPECT_GT(darkFirst, 20);
  // The grayed item has no dark text, only the white and grey emboss.
  EXPECT_EQ(darkGrey, 0);
  EXPECT_GT(embossGrey, 5);
}

}  // namespace
