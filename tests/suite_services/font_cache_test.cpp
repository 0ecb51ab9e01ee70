// The font cache and its derived fonts, the process-wide bold and point fonts, and pictures
// loaded into picture controls.
#include "suite_services/font_cache.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>

#include "platform/gdi/surface.h"
#include "tests/support/temp_env.h"
#include "tests/support/test_files.h"
#include "test_dialog.h"

namespace {

HFONT FontOf(HWND window) {
  return reinterpret_cast<HFONT>(SendMessage(window, WM_GETFONT, 0, 0));
}

LOGFONT LogFontOf(HFONT font) {
  LOGFONT log;
  // Filling the struct with 0xB0 first means any field that GetObject does not write shows up as a
  // wrong value rather than passing by accident as zero.
  std::memset(&log, 0xB0, sizeof log);
  // GetObject returns the number of bytes it wrote, so anything short of the whole LOGFONT fails
  // the test.
  EXPECT_EQ(GetObject(font, sizeof log, &log), static_cast<int>(sizeof log));
  return log;
}

void SetFont(HWND window, HFONT font) {
  SendMessage(window, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
}

// ---- Derived fonts of the cache -----------------------------------------------------------

// A fresh cache per test; the library's own one lives as long as the process.
class FontCacheTest : public TestDialogTest {
 protected:
  CFontCache m_cache;
};

// Both statics start with the same dialog font, so both bold derivations build the same key and
// the cache holds one font, not two.
TEST_F(FontCacheTest, BoldOfTwoStaticsIsOneSharedFont) {
  HWND first = AddStatic(CRect(5, 5, 105, 20));
  HWND second = AddStatic(CRect(5, 25, 105, 40));
  m_cache.MakeBold(first);
  m_cache.MakeBold(second);
  EXPECT_EQ(m_cache.GetCount(), 1);
  // The key is face, italic, underline, height and weight joined by dashes; a negative height such
  // as -11 shows as a double dash.
  CFont* bold = m_cache.Lookup("MS Sans Serif-0-0--11-700");
  ASSERT_NE(bold, nullptr);
  EXPECT_EQ(FontOf(first), static_cast<HFONT>(*bold));
  EXPECT_EQ(FontOf(second), static_cast<HFONT>(*bold));
}

// Each row names the derivation to apply, whether the label is made bold first, the key it should
// land under, and the height, weight and italic flag the result must have.
struct DerivedCase {
  const char* name;
  std::function<void(CFontCache&, HWND)> make;
  bool startBold;
  const char* key;
  LONG height;
  LONG weight;
  BYTE italic;
};

// From the base -11 / 400 font, DoubleHeight gives -22, Italic sets the first flag, and
// NormalWeightOfBold undoes a 700 weight back to the base key.
const DerivedCase kDerivedCases[] = {
    {"DoubleHeight", &CFontCache::MakeDoubleHeight, false, "MS Sans Serif-0-0--22-400", -22, 400, 0},
    {"Italic", &CFontCache::MakeItalic, false, "MS Sans Serif-1-0--11-400", -11, 400, 1},
    {"NormalWeightOfBold", &CFontCache::MakeNormalWeight, true, "MS Sans Serif-0-0--11-400", -11, 400, 0},
    {"Bold", &CFontCache::MakeBold, false, "MS Sans Serif-0-0--11-700", -11, 700, 0},
};

class DerivedFontTable : public FontCacheTest, public ::testing::WithParamInterface<DerivedCase> {};

TEST_P(DerivedFontTable, WindowGetsTheCachedFontWithOnePropertyChanged) {
  const DerivedCase& c = GetParam();
  HWND label = AddStatic(CRect(5, 5, 105, 20));
  // Making the label bold first gives MakeNormalWeight a bold font to undo; that bold font is also
  // left in the cache.
  if (c.startBold) m_cache.MakeBold(label);
  // The std::function holds a pointer to a member, so it is called with the cache as its first
  // argument.
  c.make(m_cache, label);
  CFont* font = m_cache.Lookup(c.key);
  ASSERT_NE(font, nullptr) << c.key;
  EXPECT_EQ(FontOf(label), static_cast<HFONT>(*font));
  const LOGFONT log = LogFontOf(*font);
  EXPECT_EQ(log.lfHeight, c.height);
  EXPECT_EQ(log.lfWeight, c.weight);
  EXPECT_EQ(log.lfItalic, c.italic);
  EXPECT_STREQ(log.lfFaceName, "MS Sans Serif");
}

// Test names come from each row's name, so those names must stay unique and consist only of
// letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Rows, DerivedFontTable, ::testing::ValuesIn(kDerivedCases),
                         [](const auto& info) { return std::string(info.param.name); });

// A second call with the same arguments must return the same pointer; FALSE, TRUE, -15, 600 traces
// to the key "Arial-0-1--15-600".
TEST_F(FontCacheTest, GetFontFixesEveryOtherFieldAndMakesEachKeyOnce) {
  CFont* font = m_cache.GetFont("Arial", FALSE, TRUE, -15, 600);
  ASSERT_NE(font, nullptr);
  EXPECT_EQ(m_cache.GetFont("Arial", FALSE, TRUE, -15, 600), font);
  EXPECT_EQ(m_cache.Lookup("Arial-0-1--15-600"), font);
  const LOGFONT log = LogFontOf(*font);
  EXPECT_EQ(log.lfHeight, -15);
  EXPECT_EQ(log.lfWidth, 0);
  EXPECT_EQ(log.lfEscapement, 0);
  EXPECT_EQ(log.lfOrientation, 0);
  EXPECT_EQ(log.lfWeight, 600);
  EXPECT_EQ(log.lfItalic, 0);
  EXPECT_EQ(log.lfUnderline, 1);
  EXPECT_EQ(log.lfStrikeOut, 0);
  EXPECT_EQ(log.lfCharSet, ANSI_CHARSET);
  EXPECT_EQ(log.lfOutPrecision, OUT_DEFAULT_PRECIS);
  EXPECT_EQ(log.lfClipPrecision, CLIP_DEFAULT_PRECIS);
  EXPECT_EQ(log.lfQuality, PROOF_QUALITY);
  EXPECT_EQ(log.lfPitchAndFamily, 0);
  EXPECT_STREQ(log.lfFaceName, "Arial");
}

// A window without a font paints with the system font, so that is the font derived from.
TEST_F(FontCacheTest, WindowWithoutAFontDerivesFromTheSystemFont) {
  HWND label = AddStatic(CRect(5, 5, 105, 20));
  // Passing null clears the static's font, so WM_GETFONT returns null for it afterwards.
  SetFont(label, nullptr);
  EXPECT_EQ(static_cast<HFONT>(*m_cache.GetWindowFont(label)), GetStockObject(SYSTEM_FONT));
  const LOGFONT system = LogFontOf(static_cast<HFONT>(GetStockObject(SYSTEM_FONT)));
  m_cache.MakeItalic(label);
  const LOGFONT log = LogFontOf(FontOf(label));
  EXPECT_EQ(log.lfItalic, 1);
  EXPECT_EQ(log.lfHeight, system.lfHeight);
  EXPECT_STREQ(log.lfFaceName, system.lfFaceName);
}

// GetObjectType returns 0 for a handle that has been deleted, which shows that the cache's
// destructor freed the font.
TEST_F(FontCacheTest, CacheDeletesItsFontsWhenItGoes) {
  HFONT made;
  {
    CFontCache cache;
    made = *cache.GetFont("Arial", FALSE, FALSE, -12, 400);
    EXPECT_EQ(GetObjectType(made), static_cast<DWORD>(OBJ_FONT));
  }
  EXPECT_EQ(GetObjectType(made), 0u);
}

// ---- Process-wide fonts -------------------------------------------------------------------

class ProcessFontTest : public TestDialogTest {
 protected:
  void SetUp() override {
    TestDialogTest::SetUp();
    // These fonts belong to the whole process, so they are cleared before each test as well as
    // after it, in case an earlier test left them set.
    Forget();
    ASSERT_TRUE(m_nine.CreatePointFont(90, "MS Sans Serif"));
    ASSERT_TRUE(m_twelve.CreatePointFont(120, "MS Sans Serif"));
  }
  void TearDown() override {
    Forget();
    TestDialogTest::TearDown();
  }
  // Passing null to each setter deletes the shared font it made, as the tests further down check.
  static void Forget() {
    SetBoldFont(nullptr);
    SetBigBoldFont(nullptr);
    SetPointFont(nullptr, nullptr, 0);
  }
  // Labels are 200 by 20 pixels, placed 25 pixels apart per row.
  HWND StaticWith(HFONT font, int row) {
    HWND label = AddStatic(CRect(5, 5 + 25 * row, 205, 25 + 25 * row));
    SetFont(label, font);
    return label;
  }

  CFont m_nine;    // -12
  CFont m_twelve;  // -16
};

// Only the first window's font decides the bold font; the 12-point window gets the same handle,
// and the saved font is the first window's original nine-point one.
TEST_F(ProcessFontTest, BoldFontIsMadeFromTheFirstWindowAndSharedByTheNext) {
  HWND nine = StaticWith(m_nine, 0);
  HWND twelve = StaticWith(m_twelve, 1);
  HWND third = StaticWith(m_twelve, 2);
  SetBoldFont(nine);
  SetBoldFont(twelve);
  ASSERT_EQ(FontOf(nine), FontOf(twelve));
  const LOGFONT log = LogFontOf(FontOf(nine));
  EXPECT_EQ(log.lfHeight, -12);
  EXPECT_EQ(log.lfWeight, FW_BOLD);
  EXPECT_EQ(log.lfCharSet, DEFAULT_CHARSET);
  EXPECT_EQ(log.lfQuality, PROOF_QUALITY);

  // The third label was never made bold, yet restoring it gives it the saved font, m_nine.
  RestoreSavedFont(third);
  EXPECT_EQ(FontOf(third), static_cast<HFONT>(m_nine));
}

// A positive height of 13 is a cell height; the big bold font comes out at -26, twice 13 as a
// character height.
TEST_F(ProcessFontTest, BigBoldFontIsTwiceTheCharacterHeight) {
  CFont cellHeight;
  ASSERT_TRUE(cellHeight.CreateFont(13, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, DEFAULT_CHARSET, 0,
                                    0, 0, 0, "MS Sans Serif"));
  HWND label = StaticWith(cellHeight, 0);
  SetBigBoldFont(label);
  const LOGFONT log = LogFontOf(FontOf(label));
  EXPECT_EQ(log.lfHeight, -26);
  EXPECT_EQ(log.lfWeight, FW_BOLD);
}

TEST_F(ProcessFontTest, BoldFontDeletedWithNoWindowIsMadeAfreshAndTheSavedFontForgotten) {
  HWND nine = StaticWith(m_nine, 0);
  HWND twelve = StaticWith(m_twelve, 1);
  HWND third = StaticWith(m_twelve, 2);
  SetBoldFont(nine);
  const HFONT first = FontOf(nine);
  // Passing null deletes the bold font and forgets the saved font, so restoring afterwards leaves
  // the third label's font as it was.
  SetBoldFont(nullptr);
  EXPECT_EQ(GetObjectType(first), 0u);

  RestoreSavedFont(third);
  EXPECT_EQ(FontOf(third), static_cast<HFONT>(m_twelve));
  // The bold font is made again from the next window, so it now follows m_twelve at -16.
  SetBoldFont(twelve);
  EXPECT_NE(FontOf(twelve), first);
  EXPECT_EQ(LogFontOf(FontOf(twelve)).lfHeight, -16);
  // The static still holding the deleted font reads as the system font.
  EXPECT_EQ(static_cast<HFONT>(*g_fontCache.GetWindowFont(nine)), GetStockObject(SYSTEM_FONT));
}

// The saved font may be a dialog's font that died with its dialog.
TEST_F(ProcessFontTest, SavedFontThatDiedIsNotRestored) {
  // The font is made on the heap so that it can be deleted partway through the test, killing the
  // handle that was saved.
  CFont* doomed = new CFont;
  ASSERT_TRUE(doomed->CreatePointFont(100, "Arial"));
  HWND first = StaticWith(*doomed, 0);
  HWND other = StaticWith(m_twelve, 1);
  SetBoldFont(first);
  delete doomed;
  RestoreSavedFont(other);
  EXPECT_EQ(FontOf(other), static_cast<HFONT>(m_twelve));
}

// Only the first call's face and size count: 90 tenths of a point gives -12, like m_nine, and the
// second call's face and size are ignored.
TEST_F(ProcessFontTest, PointFontIsMadeOnceFromTheFirstFaceAndSize) {
  HWND first = StaticWith(m_twelve, 0);
  HWND second = StaticWith(m_twelve, 1);
  SetPointFont(first, "Arial", 90);
  SetPointFont(second, "Times New Roman", 140);
  ASSERT_EQ(FontOf(first), FontOf(second));
  const LOGFONT log = LogFontOf(FontOf(first));
  EXPECT_EQ(log.lfHeight, -12);
  EXPECT_EQ(log.lfCharSet, DEFAULT_CHARSET);
  EXPECT_STREQ(log.lfFaceName, "Arial");

  const HFONT made = FontOf(first);
  SetPointFont(nullptr, nullptr, 0);
  EXPECT_EQ(GetObjectType(made), 0u);
}

// ---- Pictures -----------------------------------------------------------------------------

// A 24-bit BMP, its left half grey 192 and its right half grey 128.
std::string HalvesBmp(int width, int height) {
  // Each BMP row is padded to a multiple of 4 bytes: 40 pixels need 120 bytes, already a multiple,
  // while 5 pixels would need 15 bytes, padded to 16.
  const int stride = (width * 3 + 3) / 4 * 4;
  // The 54 bytes are the 14-byte file header plus the 40-byte info header; fields that are not
  // set, such as compression, stay zero.
  std::string file(54, '\0');
  auto put32 = [&](size_t at, uint32_t v) { std::memcpy(&file[at], &v, 4); };
  auto put16 = [&](size_t at, uint16_t v) { std::memcpy(&file[at], &v, 2); };
  file[0] = 'B';
  file[1] = 'M';
  put32(2, static_cast<uint32_t>(54 + stride * height));
  put32(10, 54);
  put32(14, 40);
  put32(18, static_cast<uint32_t>(width));
  // A positive height stores the rows bottom-up.
  put32(22, static_cast<uint32_t>(height));
  put16(26, 1);
  put16(28, 24);
  put32(34, static_cast<uint32_t>(stride * height));
  for (int y = 0; y < height; ++y) {
    std::string row(static_cast<size_t>(stride), '\0');
    for (int x = 0; x < width; ++x)
      row.replace(static_cast<size_t>(3 * x), 3, 3, static_cast<char>(x < width / 2 ? 192 : 128));
    file += row;
  }
  return file;
}

class DialogBitmapTest : public TestDialogTest {
 protected:
  void SetUp() override {
    TestDialogTest::SetUp();
    // The bitmap is named after resource id 130; the locator returns this folder for any instance
    // and records which instance it was asked for.
    const std::string folder = m_env.root() + "/module.res";
    WriteBytes(folder + "/130.bmp", HalvesBmp(40, 20));
    GdiSetResourceFolderLocator([this, folder](HINSTANCE instance) {
      m_askedFor = instance;
      return folder;
    });
  }
  void TearDown() override {
    GdiSetResourceFolderLocator(nullptr);
    TestDialogTest::TearDown();
  }
  static HBITMAP ImageOf(HWND control) {
    return reinterpret_cast<HBITMAP>(SendMessage(control, STM_GETIMAGE, IMAGE_BITMAP, 0));
  }

  TempEnvironment m_env;
  // The starting value of 1 tells a locator that was never called apart from one called with a
  // null instance.
  HINSTANCE m_askedFor = reinterpret_cast<HINSTANCE>(static_cast<uintptr_t>(1));
};

TEST_F(DialogBitmapTest, PictureIsStretchedToTheControlAndShown) {
  // The control is 120 by 300 pixels, so the 40 by 20 bitmap is stretched and its halves span
  // columns 0–59 and 60–119.
  HWND picture = AddStatic(CRect(10, 10, 130, 310), SS_BITMAP, "");
  ASSERT_FALSE(IsWindowVisible(picture));
  LoadDialogBitmap(picture, 1234, 130);

  EXPECT_TRUE(IsWindowVisible(picture));
  EXPECT_EQ(m_askedFor, AfxGetResourceHandle());
  BITMAP info{};
  ASSERT_NE(GetObject(ImageOf(picture), sizeof info, &info), 0);
  EXPECT_EQ(info.bmWidth, 120);
  EXPECT_EQ(info.bmHeight, 300);
  using vex::ui::test::PixelAt;
  // The two greys are expected to be shown as the system's 3D face and 3D shadow colours, not as
  // the raw 192 and 128.
  EXPECT_EQ(PixelAt(picture, CPoint(0, 0)), GetSysColor(COLOR_3DFACE));
  EXPECT_EQ(PixelAt(picture, CPoint(59, 299)), GetSysColor(COLOR_3DFACE));
  EXPECT_EQ(PixelAt(picture, CPoint(60, 0)), GetSysColor(COLOR_3DSHADOW));
  EXPECT_EQ(PixelAt(picture, CPoint(119, 299)), GetSysColor(COLOR_3DSHADOW));
  // The test deletes the image itself so that no bitmap outlives it.
  DeleteObject(ImageOf(picture));
}

TEST_F(DialogBitmapTest, PictureItReplacesIsDeleted) {
  HWND picture = AddStatic(CRect(10, 10, 130, 310), SS_BITMAP, "");
  LoadDialogBitmap(picture, 0, 130);
  const HBITMAP first = ImageOf(picture);
  ASSERT_EQ(GetObjectType(first), static_cast<DWORD>(OBJ_BITMAP));
  // Loading into the same control again must delete the bitmap it replaces, so the old handle then
  // reads as type 0.
  LoadDialogBitmap(picture, 0, 130);
  EXPECT_EQ(GetObjectType(first), 0u);
  EXPECT_EQ(GetObjectType(ImageOf(picture)), static_cast<DWORD>(OBJ_BITMAP));
  DeleteObject(ImageOf(picture));
}

}  // namespace
