// A module's own icons and cursors: loading them from its resource folder, drawing, the
// current cursor, destroying them; and strings through CString::LoadString.
#include <gtest/gtest.h>

#include <string>

#include "platform/gdi/surface.h"
#include "tests/support/icon_files.h"
#include "tests/support/temp_env.h"
#include "tests/support/test_files.h"
#include "ui_fixture.h"

using test_icons::IconFile;
using test_icons::Picture;
using test_icons::Plain;

namespace {

// Id 2101 exists in the table; 2102 does not.
const StringTableEntry kStrings[] = {{2101, "Querschnitt öffnen"}};
const StringTableRegistration kStringRegistration(kStrings);

// Picture colours are written 0xRRGGBB, unlike COLORREF, so kRed draws as RGB(255, 0, 0); kGreen
// is a COLORREF.
constexpr uint32_t kRed = 0xFF0000, kBlue = 0x0000FF;
constexpr COLORREF kGreen = RGB(0, 160, 0);

// A memory DC over a green 32-bit bitmap.
class Target {
 public:
  // Filled green, so any pixel an icon leaves untouched shows as kGreen.
  explicit Target(int size = 20) : m_dc(CreateCompatibleDC(nullptr)), m_bitmap(CreateBitmap(size, size, 1, 32, nullptr)) {
    m_old = SelectObject(m_dc, m_bitmap);
    HBRUSH green = CreateSolidBrush(kGreen);
    RECT all{0, 0, size, size};
    FillRect(m_dc, &all, green);
    DeleteObject(green);
  }
  ~Target() {
    // The old bitmap goes back in before the target's bitmap is deleted.
    SelectObject(m_dc, m_old);
    DeleteObject(m_bitmap);
    DeleteDC(m_dc);
  }
  HDC dc() const { return m_dc; }
  COLORREF At(int x, int y) const { return GetPixel(m_dc, x, y); }

 private:
  HDC m_dc;
  HBITMAP m_bitmap;
  HGDIOBJ m_old;
};

// A 4 x 4 picture: red (black with two colours) with a blue top row and a see-through
// bottom-right pixel.
uint32_t BodyOf(int bits) { return bits == 1 ? 0 : kRed; }

// Plain gives every pixel the body colour and marks index 15 clear; indices 0 to 3 are the top
// row, 15 the bottom-right pixel.
Picture Sample(int bits) {
  Picture p = Plain(4, bits, BodyOf(bits), {15});
  for (int x = 0; x < 4; ++x) p.colors[x] = kBlue;
  p.colors[15] = 0;
  return p;
}

class IconResourceTest : public TempEnvTest {
 protected:
  void SetUp() override {
    // Called both before and after each test, so no cursor or window carries over.
    vex::ui::test::ResetDesktop();
    m_folder = root() + "/module.res";
    // Every module's resources are looked up in this test's folder.
    GdiSetResourceFolderLocator([folder = m_folder](HINSTANCE) { return folder; });
  }
  void TearDown() override {
    // The locator is removed so later tests do not read the temporary folder.
    GdiSetResourceFolderLocator(nullptr);
    vex::ui::test::ResetDesktop();
  }
  void Write(const std::string& file, const std::string& bytes) { WriteBytes(m_folder + "/" + file, bytes); }
  static HINSTANCE Module() { return AfxGetInstanceHandle(); }

  std::string m_folder;
};

TEST_F(IconResourceTest, EveryColourDepthDrawsItsColoursOverTheMask) {
  for (int bits : {1, 4, 8, 24, 32}) {
    SCOPED_TRACE(bits);
    // One resource per depth: a loaded icon stays what it was loaded as.
    Write(std::to_string(100 + bits) + ".ico", IconFile({Sample(bits)}));
    HICON icon = LoadIcon(Module(), MAKEINTRESOURCE(100 + bits));
    ASSERT_NE(icon, nullptr);
    Target target;
    // The 4 x 4 picture drawn at (5, 5) covers (5, 5) to (8, 8).
    ASSERT_TRUE(DrawIcon(target.dc(), 5, 5, icon));
    EXPECT_EQ(target.At(5, 5), RGB(0, 0, 255));
    // (6, 7) is picture pixel (1, 2), in the body.
    EXPECT_EQ(target.At(6, 7), bits == 1 ? RGB(0, 0, 0) : RGB(255, 0, 0));
    EXPECT_EQ(target.At(8, 8), kGreen);  // see-through
    EXPECT_EQ(target.At(9, 9), kGreen);  // outside
    EXPECT_TRUE(DestroyIcon(icon));
  }
}

TEST_F(IconResourceTest, TheSystemSizedPictureWithMostColoursIsChosen) {
  // Of the 32 pixel pictures the 24-bit one is preferred over the 4-bit one; 16 and 48 are not the
  // system size.
  Write("131.ico", IconFile({Plain(16, 24, kRed), Plain(32, 4, kBlue), Plain(32, 24, 0x00FF00), Plain(48, 32, kRed)}));
  HICON icon = LoadIcon(Module(), MAKEINTRESOURCE(131));
  ICONINFO info{};
  // GetIconInfo creates bitmaps that the caller deletes, done at the end.
  ASSERT_TRUE(GetIconInfo(icon, &info));
  EXPECT_TRUE(info.fIcon);
  BITMAP bitmap{};
  GetObject(info.hbmColor, sizeof bitmap, &bitmap);
  EXPECT_EQ(bitmap.bmWidth, 32);
  Target target(40);
  ASSERT_TRUE(DrawIcon(target.dc(), 0, 0, icon));
  // (31, 31) is the picture's last pixel; (32, 32) is outside it.
  EXPECT_EQ(target.At(31, 31), RGB(0, 255, 0));
  EXPECT_EQ(target.At(32, 32), kGreen);
  DeleteObject(info.hbmColor);
  DeleteObject(info.hbmMask);
  DestroyIcon(icon);
}

TEST_F(IconResourceTest, DrawIconExStretchesAndDrawsEitherHalf) {
  // All four pixels start clear; white colour over a set mask bit inverts the target instead of
  // covering it.
  Picture inverting = Plain(2, 24, 0xFFFFFF, {0, 1, 2, 3});  // white over the mask inverts
  inverting.clear[3] = false;
  inverting.colors[3] = kRed;
  Write("132.ico", IconFile({inverting}));
  HICON icon = LoadIcon(Module(), MAKEINTRESOURCE(132));
  ASSERT_NE(icon, nullptr);
  {
    Target target;
    ASSERT_TRUE(DrawIconEx(target.dc(), 0, 0, icon, 8, 8, 0, nullptr, DI_NORMAL));
    // Green (0, 160, 0) inverted gives (255, 95, 255). Stretched to 8 x 8, each source pixel
    // becomes 4 x 4, so (3, 3) still shows source pixel (0, 0).
    EXPECT_EQ(target.At(0, 0), RGB(255, 95, 255));  // green inverted
    EXPECT_EQ(target.At(3, 3), RGB(255, 95, 255));
    // (7, 7) shows source pixel (1, 1), the opaque red one.
    EXPECT_EQ(target.At(7, 7), RGB(255, 0, 0));
    EXPECT_EQ(target.At(8, 8), kGreen);
  }
  {
    Target target;
    // Width and height 0 without DI_DEFAULTSIZE draw at the picture's own 2 x 2 size. The mask
    // alone is white where clear and black where opaque.
    ASSERT_TRUE(DrawIconEx(target.dc(), 0, 0, icon, 0, 0, 0, nullptr, DI_MASK));
    EXPECT_EQ(target.At(0, 0), RGB(255, 255, 255));
    EXPECT_EQ(target.At(1, 1), RGB(0, 0, 0));
    EXPECT_EQ(target.At(2, 2), kGreen);
  }
  {
    Target target(40);
    // DI_DEFAULTSIZE stretches to 32 x 32, 16 target pixels per source pixel, and DI_IMAGE copies
    // the colour bits without the mask, so the white shows as white.
    ASSERT_TRUE(DrawIconEx(target.dc(), 0, 0, icon, 0, 0, 0, GetSysColorBrush(COLOR_BTNFACE), DI_IMAGE | DI_DEFAULTSIZE));
    EXPECT_EQ(target.At(0, 0), RGB(255, 255, 255));
    EXPECT_EQ(target.At(31, 31), RGB(255, 0, 0));
    EXPECT_EQ(target.At(15, 15), RGB(255, 255, 255));
  }
  DestroyIcon(icon);
}

TEST_F(IconResourceTest, ACursorKeepsItsHotSpotAndBecomesTheCurrentCursor) {
  // A black one-bit cursor; the hot spot must survive the file.
  Picture arrow = Plain(32, 1, 0x000000);
  arrow.hotX = 3;
  arrow.hotY = 5;
  // true writes a cursor file.
  Write("140.cur", IconFile({arrow}, true));
  // A second file under a name instead of a number, loaded by "PEN".
  Write("PEN.cur", IconFile({arrow}, true));
  HCURSOR cursor = LoadCursor(Module(), MAKEINTRESOURCE(140));
  ASSERT_NE(cursor, nullptr);
  ICONINFO info{};
  ASSERT_TRUE(GetIconInfo(reinterpret_cast<HICON>(cursor), &info));
  EXPECT_FALSE(info.fIcon);
  EXPECT_EQ(info.xHotspot, 3u);
  EXPECT_EQ(info.yHotspot, 5u);
  DeleteObject(info.hbmColor);
  DeleteObject(info.hbmMask);

  SetCursor(cursor);
  EXPECT_EQ(vex::ui::test::CurrentCursor(), cursor);
  HCURSOR named = LoadCursor(Module(), "PEN");
  ASSERT_NE(named, nullptr);
  EXPECT_NE(named, cursor);
  // SetCursor returns the cursor it replaces.
  EXPECT_EQ(SetCursor(named), cursor);
  EXPECT_EQ(vex::ui::test::CurrentCursor(), named);

  // A cursor is not an icon.
  EXPECT_EQ(LoadIcon(Module(), MAKEINTRESOURCE(140)), nullptr);
  // DestroyIcon refuses a cursor handle.
  EXPECT_FALSE(DestroyIcon(reinterpret_cast<HICON>(cursor)));
  EXPECT_TRUE(DestroyCursor(named));
}

// A module's icons and cursors are shared, as LoadIcon and LoadCursor give them on Windows: the
// same resource gives the same handle however often it is loaded (a control loads its cursor on
// every mouse move), and destroying a shared one leaves it for its other users.
TEST_F(IconResourceTest, LoadingAResourceAgainGivesTheSameSharedHandle) {
  // Id 170 exists as a cursor and as an icon, which must give different handles.
  Write("170.cur", IconFile({Plain(32, 24, kRed)}, true));
  Write("170.ico", IconFile({Plain(32, 24, kBlue)}));
  Write("171.cur", IconFile({Plain(32, 24, kRed)}, true));
  const HCURSOR cursor = LoadCursor(Module(), MAKEINTRESOURCE(170));
  ASSERT_NE(cursor, nullptr);
  // A thousand loads all give the same handle.
  for (int i = 0; i < 1000; ++i) ASSERT_EQ(LoadCursor(Module(), MAKEINTRESOURCE(170)), cursor);
  const HICON icon = LoadIcon(Module(), MAKEINTRESOURCE(170));
  ASSERT_NE(icon, nullptr);
  EXPECT_NE(reinterpret_cast<HCURSOR>(icon), cursor);
  EXPECT_EQ(LoadIcon(Module(), MAKEINTRESOURCE(170)), icon);
  EXPECT_NE(LoadCursor(Module(), MAKEINTRESOURCE(171)), cursor);

  // Destroying a shared handle succeeds, yet the handle stays usable.
  EXPECT_TRUE(DestroyCursor(cursor));
  EXPECT_TRUE(DestroyIcon(icon));
  Target target;
  EXPECT_TRUE(DrawIcon(target.dc(), 0, 0, icon));
  EXPECT_EQ(target.At(0, 0), RGB(0, 0, 255));
  // A shared handle is not reloaded after being destroyed.
  EXPECT_EQ(LoadCursor(Module(), MAKEINTRESOURCE(170)), cursor);

  // Another module's resource of the same number is its own.
  const std::string other = root() + "/other.res";
  WriteBytes(other + "/170.cur", IconFile({Plain(32, 24, kBlue)}, true));
  // The address of a static gives a module handle value that differs from the real module.
  static char otherModuleData;
  const HINSTANCE otherModule = reinterpret_cast<HINSTANCE>(&otherModuleData);
  // Only otherModule reads from the other folder; every other module keeps m_folder.
  GdiSetResourceFolderLocator([this, other, otherModule](HINSTANCE instance) {
    return instance == otherModule ? other : m_folder;
  });
  const HCURSOR otherCursor = LoadCursor(otherModule, MAKEINTRESOURCE(170));
  ASSERT_NE(otherCursor, nullptr);
  EXPECT_NE(otherCursor, cursor);
  EXPECT_EQ(LoadCursor(Module(), MAKEINTRESOURCE(170)), cursor);
}

TEST_F(IconResourceTest, TheApplicationLoadsFromTheResourceModule) {
  Write("150.ico", IconFile({Sample(24)}));
  Write("151.cur", IconFile({Sample(24)}, true));
  CWinApp app("Symboltest");
  // The application loads from the resource module, which the locator maps to this test's folder.
  HICON icon = app.LoadIcon(150);
  HCURSOR cursor = app.LoadCursor(151);
  EXPECT_NE(icon, nullptr);
  EXPECT_NE(cursor, nullptr);
  // The system has only the standard ones.
  EXPECT_EQ(LoadIcon(nullptr, MAKEINTRESOURCE(150)), nullptr);
  EXPECT_EQ(LoadCursor(nullptr, MAKEINTRESOURCE(151)), nullptr);
  EXPECT_NE(LoadCursor(nullptr, IDC_CROSS), nullptr);
  CDC dc;
  Target target;
  // Attach and Detach leave the DC owned by target, so CDC does not delete it.
  dc.Attach(target.dc());
  EXPECT_TRUE(dc.DrawIcon(CPoint(1, 1), icon));
  dc.Detach();
  EXPECT_EQ(target.At(1, 1), RGB(0, 0, 255));
  DestroyIcon(icon);
  DestroyCursor(cursor);
}

// An icon static names its icon by its text, takes the icon's size and shows it; STM_SETICON
// swaps it and hands the old one back.
TEST_F(IconResourceTest, IconStaticShowsTheIconItsTextNames) {
  Write("160.ico", IconFile({Plain(32, 24, kBlue)}));
  Write("161.ico", IconFile({Plain(32, 24, kRed)}));
  HWND top = CreateWindowEx(0, "STATIC", "", WS_POPUP | WS_VISIBLE, 0, 0, 100, 100, nullptr, nullptr,
                            Module(), nullptr);
  // The "#160" text names resource 160 by number.
  HWND label = CreateWindowEx(0, "STATIC", "#160", WS_CHILD | WS_VISIBLE | SS_ICON, 10, 10, 20, 20,
                              top, nullptr, Module(), nullptr);
  ASSERT_NE(label, nullptr);
  const HICON first = reinterpret_cast<HICON>(SendMessage(label, STM_GETICON, 0, 0));
  ASSERT_NE(first, nullptr);
  CRect rect;
  GetClientRect(label, &rect);
  // Created 20 x 20, the static takes the icon's 32 x 32.
  EXPECT_EQ(rect.Size(), CSize(32, 32));
  // (41, 41) in top is 10 + 31, the icon's last pixel.
  EXPECT_EQ(vex::ui::test::PixelAt(top, CPoint(41, 41)), RGB(0, 0, 255));

  HICON second = LoadIcon(Module(), MAKEINTRESOURCE(161));
  // STM_SETICON returns the previous icon, which the caller must destroy.
  EXPECT_EQ(reinterpret_cast<HICON>(SendMessage(label, STM_SETICON, reinterpret_cast<WPARAM>(second), 0)),
            first);
  EXPECT_EQ(vex::ui::test::PixelAt(top, CPoint(41, 41)), RGB(255, 0, 0));
  // A plain text static takes no icon.
  HWND text = CreateWindowEx(0, "STATIC", "#160", WS_CHILD | WS_VISIBLE | SS_LEFT, 60, 10, 20, 20, top,
                             nullptr, Module(), nullptr);
  // Without SS_ICON the text stays text and no icon is loaded.
  EXPECT_EQ(SendMessage(text, STM_GETICON, 0, 0), 0);
  DestroyWindow(top);
  DestroyIcon(first);
  DestroyIcon(second);
}

// Keeps the first size bytes, e.g. the 6 byte header alone.
std::string Truncated(std::string bytes, size_t size) { return bytes.substr(0, size); }

std::string WithByte(std::string bytes, size_t at, char value) {
  bytes[at] = value;
  return bytes;
}

TEST_F(IconResourceTest, BrokenFilesGiveNoIcon) {
  const std::string good = IconFile({Sample(24)});
  struct Case {
    const char* what;
    std::string bytes;
  };
  // In the icon file format the single picture starts after the 6 byte header and one 16 byte
  // entry; a PNG signature there marks a compressed picture.
  std::string png = good;
  png.replace(6 + 16, 4, "\x89PNG");
  // In the file format, byte 2 is the type (2 means cursor), byte 4 the picture count, byte 6 + 15
  // the top byte of the picture offset, and 6 + 16 + 7 and 6 + 16 + 14 the top byte of the bitmap
  // width and its bit count.
  const Case cases[] = {
      {"empty", ""},
      {"header only", Truncated(good, 6)},
      {"cut in the picture", Truncated(good, good.size() - 10)},
      {"cursor type", WithByte(good, 2, 2)},
      {"no pictures", WithByte(good, 4, 0)},
      {"offset past the end", WithByte(good, 6 + 15, 0x7F)},
      {"compressed picture", png},
      {"absurd width", WithByte(good, 6 + 16 + 7, 0x40)},
      {"odd bit depth", WithByte(good, 6 + 16 + 14, 7)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Id 160 has not been loaded before in this test, so each broken file is actually read.
    Write("160.ico", c.bytes);
    EXPECT_EQ(LoadIcon(Module(), MAKEINTRESOURCE(160)), nullptr);
  }
  EXPECT_EQ(LoadIcon(Module(), MAKEINTRESOURCE(161)), nullptr);  // no file
  // A missing file is reported as a resource name not found.
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_RESOURCE_NAME_NOT_FOUND));
}

TEST(CStringLoadStringTest, FindsTheStringTablesOfTheWindowStandIn) {
  CString text("vorher");
  // A string that is not found leaves the CString as it was.
  EXPECT_FALSE(text.LoadString(2102));
  EXPECT_EQ(text, "vorher");
  ASSERT_TRUE(text.LoadString(2101));
  EXPECT_EQ(text, "Querschnitt öffnen");
}

}  // namespace
