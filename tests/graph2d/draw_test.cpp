// The drawing methods: entries and data box, texts and annotations, polygon and bitmap input,
// and the blocks they record.
#include <cmath>
#include <cstring>
#include <fstream>
#include <iterator>

#include "ctrl_fixture.h"
#include "platform/base/codepage.h"
#include "platform/gdi/surface.h"
#include "platform/ole/safearray.h"
#include "platform/ui/app.h"
#include "tests/support/message_box_recorder.h"
#include "tests/support/temp_env.h"
#include "tests/support/test_files.h"

namespace {

using CDrawable = CVistral2DCtrl::CDrawable;
using CDFilledPoly = CVistral2DCtrl::CDFilledPoly;
using CDLine = CVistral2DCtrl::CDLine;
using CDArc = CVistral2DCtrl::CDArc;
using CDText = CVistral2DCtrl::CDText;
using CDImage = CVistral2DCtrl::CDImage;

// Cosine and sine of 45 degrees, for a user system turned by that angle.
const double kRoot = std::sqrt(0.5);

struct Point {
  double x, y;
};

// Compares all four edges of the control's data box within 1e-9.
void ExpectBox(const CVistral2DCtrl& ctrl, double minX, double minY, double maxX, double maxY) {
  EXPECT_NEAR(ctrl.m_DataBox.minX, minX, 1e-9);
  EXPECT_NEAR(ctrl.m_DataBox.minY, minY, 1e-9);
  EXPECT_NEAR(ctrl.m_DataBox.maxX, maxX, 1e-9);
  EXPECT_NEAR(ctrl.m_DataBox.maxY, maxY, 1e-9);
}

// Checks the point count first, so a short polygon fails before any index is read.
void ExpectPoints(const CDFilledPoly* poly, const std::vector<Point>& points) {
  ASSERT_EQ(poly->m_x.GetSize(), static_cast<int>(points.size()));
  for (size_t i = 0; i < points.size(); ++i) {
    EXPECT_NEAR(poly->m_x[static_cast<int>(i)], points[i].x, 1e-9) << i;
    EXPECT_NEAR(poly->m_y[static_cast<int>(i)], points[i].y, 1e-9) << i;
  }
}

TEST(Drawing, LineIsTransformedStampedAndGrowsTheBox) {
  TestCtrl ctrl;
  // The user x axis maps to world (0, 1) and y to (-1, 0), so (1, 2) becomes (10, 20) + 1·(0, 1) +
  // 2·(-1, 0) = (8, 21).
  ctrl.SetUCS(10, 20, 0, 1, -1, 0);  // turned by 90 degrees about (10, 20)
  // Every entry drawn while this uid is set is stamped with 4 and listed under it, which
  // GetUIDEntries counts below.
  ctrl.SetUID(4, 0);
  ctrl.DrawLine(0, 0, 1, 2);
  ASSERT_EQ(ctrl.m_DisplayList.GetSize(), 1);
  auto* line = static_cast<CDLine*>(ctrl.m_DisplayList[0]);
  EXPECT_EQ(line->m_Kind, CDrawable::Line);
  EXPECT_EQ(line->m_UID, 4);
  // A line gets a pick tolerance of 1.0 when none is set.
  EXPECT_EQ(line->m_PickTolerance, 1.0);
  EXPECT_NEAR(line->m_x2, 8, 1e-9);
  EXPECT_NEAR(line->m_y2, 21, 1e-9);
  // The box spans both transformed ends, (10, 20) and (8, 21).
  ExpectBox(ctrl, 8, 20, 10, 21);
  EXPECT_EQ(ctrl.GetUIDEntries(4)->GetSize(), 1);
}

TEST(Drawing, RectangleStaysAxisParallelUnderATurnedSystem) {
  TestCtrl ctrl;
  ctrl.SetUCS(0, 0, kRoot, kRoot, -kRoot, kRoot);
  // Both user corners are turned, but the rectangle stays axis-parallel in the world, spanned by
  // (0, 0) and the turned (2, 1).
  ctrl.DrawRectangle(0, 0, 2, 1);
  ASSERT_EQ(ctrl.m_DisplayList.GetSize(), 1);
  // (2, 1) turned by 45 degrees is (0.707, 2.121).
  const double x = kRoot, y = 3 * kRoot;
  // Five points: the four corners and the first one again, closing the outline.
  ExpectPoints(static_cast<CDFilledPoly*>(ctrl.m_DisplayList[0]),
               {{0, 0}, {x, 0}, {x, y}, {0, y}, {0, 0}});
  ExpectBox(ctrl, 0, 0, x, y);
}

TEST(Drawing, FullCircleGrowsTheBoxByItsQuarterPoints) {
  TestCtrl ctrl;
  // Equal start and end points make a full circle, and it grows the box by its four quarter points
  // to (-1, -1)-(1, 1).
  ctrl.DrawArc(0, 0, 1, 0, 1, 0);
  ExpectBox(ctrl, -1, -1, 1, 1);
  // An arc grows the box by its ends only.
  TestCtrl quarter;
  quarter.DrawArc(0, 0, 1, 0, 0, 1);
  ExpectBox(quarter, 0, 0, 1, 1);
}

TEST(Drawing, MirroredSystemExchangesTheEndsOfAnArc) {
  TestCtrl ctrl;
  // The y axis flips to (0, -1), which would reverse the arc's direction, so start and end are
  // exchanged to keep the same piece of circle.
  ctrl.SetUCS(0, 0, 1, 0, 0, -1);
  ctrl.DrawArc(0, 0, 1, 0, 0, 1);
  auto* arc = static_cast<CDArc*>(ctrl.m_DisplayList[0]);
  EXPECT_EQ(arc->m_Kind, CDrawable::Arc);
  // Start (0, 1) and end (1, 0), then mirrored at the x axis.
  EXPECT_NEAR(arc->m_StartX, 0, 1e-9);
  EXPECT_NEAR(arc->m_StartY, -1, 1e-9);
  EXPECT_NEAR(arc->m_EndX, 1, 1e-9);
  EXPECT_NEAR(arc->m_EndY, 0, 1e-9);
}

TEST(Drawing, PointIsACircleWithACrossRecordedOnce) {
  TestCtrl ctrl;
  ctrl.EnableScripting(TRUE);
  ctrl.SetUID(3, 0);
  // A point of size 2 becomes a full circle of radius 1 starting and ending at (1, 0) and two
  // diagonals of the square from (-1, -1) to (1, 1).
  ctrl.DrawPoint(0, 0, 2);
  ASSERT_EQ(ctrl.m_DisplayList.GetSize(), 3);
  auto* circle = static_cast<CDArc*>(ctrl.m_DisplayList[0]);
  EXPECT_EQ(circle->m_Kind, CDrawable::Arc);
  EXPECT_EQ(circle->m_StartX, 1.0);
  EXPECT_EQ(circle->m_EndX, 1.0);
  auto* first = static_cast<CDLine*>(ctrl.m_DisplayList[1]);
  auto* second = static_cast<CDLine*>(ctrl.m_DisplayList[2]);
  EXPECT_EQ(std::vector<double>({first->m_x1, first->m_y1, first->m_x2, first->m_y2}),
            std::vector<double>({-1, -1, 1, 1}));
  EXPECT_EQ(std::vector<double>({second->m_x1, second->m_y1, second->m_x2, second->m_y2}),
            std::vector<double>({-1, 1, 1, -1}));
  // All three pieces carry the uid, yet only SetUID and the DrawPoint call itself are recorded,
  // not the circle and lines.
  EXPECT_EQ(ctrl.GetUIDEntries(3)->GetSize(), 3);
  EXPECT_EQ(Blocks(ctrl),
            (std::vector<std::string>{"SetUID\n\tuid=3\n\tnCursor=0\n\n",
                                      "DrawPoint\n\tx=0.000000\n\ty=0.000000\n\td=2.000000\n\n"}));
  EXPECT_TRUE(ctrl.m_bScripting);
}

TEST(Drawing, PolygonPointersNumberTheirPointsFromZero) {
  TestCtrl ctrl;
  ctrl.EnableScripting(TRUE);
  const double x[] = {1, 3}, y[] = {2, 4.5};
  ctrl.DrawPolygonPtr(2, const_cast<double*>(x), const_cast<double*>(y));
  // A zero count and a negative one each still append an entry, with no points, and record only
  // their nSize.
  ctrl.DrawPolygonPtr(0, nullptr, nullptr);
  ctrl.DrawPolygonPtr(-3, const_cast<double*>(x), const_cast<double*>(y));
  ASSERT_EQ(ctrl.m_DisplayList.GetSize(), 3);
  ExpectPoints(static_cast<CDFilledPoly*>(ctrl.m_DisplayList[0]), {{1, 2}, {3, 4.5}});
  EXPECT_EQ(static_cast<CDFilledPoly*>(ctrl.m_DisplayList[1])->m_x.GetSize(), 0);
  EXPECT_EQ(static_cast<CDFilledPoly*>(ctrl.m_DisplayList[2])->m_x.GetSize(), 0);
  // Only the two-point polygon grows the box.
  ExpectBox(ctrl, 1, 2, 3, 4.5);
  EXPECT_EQ(Blocks(ctrl),
            (std::vector<std::string>{
                "DrawPolygonPtr\n\tnSize=2\n\tx0=1.000000\n\ty0=2.000000\n\tx1=3.000000\n"
                "\ty1=4.500000\n\n",
                "DrawPolygonPtr\n\tnSize=0\n\n",
                "DrawPolygonPtr\n\tnSize=-3\n\n",
            }));
}

// ---- Polygons from variants ----------------------------------------------------------------

// A VARIANT of VT_ARRAY | VT_R8 owning its elements, with the given lower bound.
class DoubleArray {
 public:
  // Indices run from lower to lower + size - 1, so the control must read the array by its own
  // bounds.
  DoubleArray(std::vector<double> values, LONG lower = 0) {
    VariantInit(&m_v);
    m_v.vt = VT_ARRAY | VT_R8;
    m_v.parray = SafeArrayCreateVector(VT_R8, lower, static_cast<ULONG>(values.size()));
    for (size_t i = 0; i < values.size(); ++i) {
      LONG index = lower + static_cast<LONG>(i);
      SafeArrayPutElement(m_v.parray, &index, &values[i]);
    }
  }
  // VariantClear destroys the safe array, so each VARIANT must outlive the call it is passed to.
  ~DoubleArray() { VariantClear(&m_v); }
  const VARIANT& get() const { return m_v; }

 private:
  VARIANT m_v;
};

TEST(PolygonInput, ArraysOfDoublesWithAnyLowerBound) {
  TestCtrl ctrl;
  ctrl.SetUCS(1, 0, 1, 0, 0, 1);
  // x starts at index 1 and y at index 0, and the system's origin moves every point one unit
  // right.
  ctrl.DrawPolygon(DoubleArray({0, 2, 2}, 1).get(), DoubleArray({0, 0, 3}).get());
  ASSERT_EQ(ctrl.m_DisplayList.GetSize(), 1);
  ExpectPoints(static_cast<CDFilledPoly*>(ctrl.m_DisplayList[0]), {{1, 0}, {3, 0}, {3, 3}});
  ExpectBox(ctrl, 1, 0, 3, 3);
}

TEST(PolygonInput, WrongTypeIsShownAndGivesAnEmptyPolygon) {
  MessageBoxRecorder boxes;
  TestCtrl ctrl;
  VARIANT text;
  VariantInit(&text);
  text.vt = VT_BSTR;
  text.bstrVal = nullptr;
  // Each argument of the wrong type shows a box, two in all; an empty polygon is still appended
  // and the data box stays empty.
  ctrl.DrawPolygon(text, text);
  ASSERT_EQ(boxes.count(), 2u);
  EXPECT_EQ(boxes.last().text, "'VT_ARRAY|VT_R8' erwartet");
  EXPECT_EQ(boxes.last().type & MB_TYPEMASK, MB_OK);
  ASSERT_EQ(ctrl.m_DisplayList.GetSize(), 1);
  EXPECT_EQ(static_cast<CDFilledPoly*>(ctrl.m_DisplayList[0])->m_x.GetSize(), 0);
  EXPECT_TRUE(ctrl.IsDataBoxEmpty());
}

// A y array shorter than x throws before anything is appended, leaving the earlier line and its
// box as they were.
TEST(PolygonInput, ShortYArrayThrowsAndAppendsNothing) {
  TestCtrl ctrl;
  ctrl.DrawLine(0, 0, 1, 1);
  EXPECT_THROW(ctrl.DrawPolygon(DoubleArray({0, 5, 5}).get(), DoubleArray({0, 5}).get()),
               CInvalidArgException);
  EXPECT_EQ(ctrl.m_DisplayList.GetSize(), 1);
  ExpectBox(ctrl, 0, 0, 1, 1);
}

// ---- Texts -------------------------------------------------------------------------------

TEST(Texts, FirstTextFitsAndGrowsByTheApproximation) {
  TestCtrl ctrl;
  ctrl.UseViewport800x600();
  ctrl.EnableScripting(TRUE);
  // On an empty drawing the first text triggers a fit: the fit request is cleared and a Redraw
  // block is recorded after the text's own.
  ctrl.DrawTextWH(1, 2, 0, 1, "abc");
  EXPECT_FALSE(ctrl.m_bFitRequest);
  EXPECT_EQ(Blocks(ctrl),
            (std::vector<std::string>{
                "DrawTextWH\n\tx=1.000000\n\ty=2.000000\n\tw=0.000000\n\th=1.000000\n\tstr=abc\n\n",
                "Redraw\n\n",
            }));
  // One height per character along the base line, one height up.
  ExpectBox(ctrl, 1, 2, 4, 3);
  ASSERT_EQ(ctrl.m_DisplayList.GetSize(), 1);
  auto* text = static_cast<CDText*>(ctrl.m_DisplayList[0]);
  EXPECT_FALSE(text->m_bAbsolute);
  EXPECT_EQ(text->m_WorldHeight, 1.0);
  EXPECT_EQ(text->m_Text, "abc");
  // The next text fits no more.
  ctrl.DrawTextWH(1, 5, 0, 1, "d");
  EXPECT_EQ(Blocks(ctrl).size(), 3u);
}

TEST(Texts, LaterTextsGrowByTheirMeasuredBoxAndGetAPickPolygonWithAUid) {
  TestCtrl ctrl;
  // This drawing already fills the box (0, 0)-(399, 299), which the text below grows to 410.
  ctrl.UseScale2Drawing();
  ctrl.SetUID(7, 0);
  // Ten world units high, four characters of half the height: 20 units long.
  ctrl.DrawTextWH(390, 100, 0, 10, "abcd");
  // A text drawn under a uid gets an invisible pick polygon ahead of it, spanning its measured
  // box, 20 × 10 units from (390, 100).
  ASSERT_EQ(ctrl.m_DisplayList.GetSize(), 2);
  auto* pick = static_cast<CDFilledPoly*>(ctrl.m_DisplayList[0]);
  EXPECT_EQ(pick->m_Kind, CDrawable::FilledPoly);
  EXPECT_FALSE(pick->m_bVisible);
  EXPECT_EQ(pick->m_UID, 7);
  ExpectPoints(pick, {{390, 100}, {410, 100}, {410, 110}, {390, 110}});
  EXPECT_EQ(ctrl.m_DisplayList[1]->m_Kind, CDrawable::Text);
  ExpectBox(ctrl, 0, 0, 410, 299);

  // With uid 0 no pick polygon is added, only the text.
  ctrl.SetUID(0, 0);
  ctrl.DrawTextWH(0, 0, 0, 10, "ab");
  ASSERT_EQ(ctrl.m_DisplayList.GetSize(), 3);
  EXPECT_EQ(ctrl.m_DisplayList[2]->m_Kind, CDrawable::Text);
}

TEST(Texts, TextAngleFollowsTheSystem) {
  TestCtrl ctrl;
  ctrl.UseScale2Drawing();
  ctrl.SetUCS(0, 0, 0, 1, -1, 0);
  ctrl.DrawTextWH(0, 0, 0, 1, "x");
  // Along the user x axis, which is the world's y axis: 90 degrees counterclockwise, stored
  // clockwise positive.
  EXPECT_NEAR(static_cast<CDText*>(ctrl.m_DisplayList[0])->m_Angle, -std::acos(-1.0) / 2, 1e-12);
}

TEST(Texts, PixelHighTextOnAnEmptyDrawingGetsAnEmptyPickPolygon) {
  TestCtrl ctrl;
  ctrl.UseViewport800x600();
  ctrl.SetUID(7, 0);
  // On an empty drawing the pick polygon has no points; a null string is stored as "" and the box
  // stays empty.
  ctrl.DrawTextSH(1, 2, 0, 12, nullptr);
  ASSERT_EQ(ctrl.m_DisplayList.GetSize(), 2);
  EXPECT_EQ(static_cast<CDFilledPoly*>(ctrl.m_DisplayList[0])->m_x.GetSize(), 0);
  auto* text = static_cast<CDText*>(ctrl.m_DisplayList[1]);
  EXPECT_TRUE(text->m_bAbsolute);
  EXPECT_EQ(text->m_PixelHeight, 12);
  EXPECT_EQ(text->m_Text, "");
  EXPECT_TRUE(ctrl.IsDataBoxEmpty());
}

TEST(Texts, PixelHighTextOnADrawingGrowsByItsBox) {
  TestCtrl ctrl;
  ctrl.UseScale2Drawing();
  // 20 pixels high at two pixels per unit: ten units high, "abcd" 20 units long.
  ctrl.DrawTextSH(395, 295, 0, 20, "abcd");
  // 20 pixels at two per unit are 10 units high and "abcd" is 20 long, so the box reaches from
  // (395, 295) to (415, 305).
  ExpectBox(ctrl, 0, 0, 415, 305);
}

// A pointed-at x with the leader end expected on the underline.
struct AnnotationCase {
  const char* name;
  double px;
  Point leaderEnd;
};

TEST(Texts, AnnotationLeaderEndsAtTheNearerEndOfTheUnderline) {
  const AnnotationCase cases[] = {
      {"point right of the text", 100, {30, 10}},
      {"point left of the text", -50, {10, 10}},
  };
  for (const AnnotationCase& c : cases) {
    TestCtrl ctrl;
    ctrl.UseScale2Drawing();
    ctrl.EnableScripting(TRUE);
    // The text at (10, 10) is 10 high, so "abcd" and its underline span x = 10 to 30.
    ctrl.DrawAnnotationWH(c.px, 10, 10, 10, 0, 10, "abcd");
    ASSERT_EQ(ctrl.m_DisplayList.GetSize(), 3) << c.name;
    // Entry 0 is the text, 1 the underline, 2 the leader from the pointed-at point.
    auto* underline = static_cast<CDLine*>(ctrl.m_DisplayList[1]);
    EXPECT_NEAR(underline->m_x2, 30, 1e-9) << c.name;
    auto* leader = static_cast<CDLine*>(ctrl.m_DisplayList[2]);
    EXPECT_EQ(leader->m_x1, c.px) << c.name;
    EXPECT_NEAR(leader->m_x2, c.leaderEnd.x, 1e-9) << c.name;
    EXPECT_NEAR(leader->m_y2, c.leaderEnd.y, 1e-9) << c.name;
    // The annotation records its own block first, then each of its pieces through its own method.
    const std::vector<std::string> blocks = Blocks(ctrl);
    ASSERT_EQ(blocks.size(), 4u) << c.name;
    EXPECT_EQ(blocks[0].substr(0, 17), "DrawAnnotationWH\n") << c.name;
    EXPECT_EQ(blocks[1].substr(0, 11), "DrawTextWH\n") << c.name;
    EXPECT_EQ(blocks[2],
              "DrawLine\n\tx1=10.000000\n\ty1=10.000000\n\tx2=30.000000\n\ty2=10.000000\n\n")
        << c.name;
    EXPECT_EQ(blocks[3].substr(0, 9), "DrawLine\n") << c.name;
  }
}

TEST(Texts, PixelHighAnnotationMeasuresInPixels) {
  TestCtrl ctrl;
  ctrl.UseScale2Drawing();
  ctrl.EnableScripting(TRUE);
  // Height 20 pixels is 10 units at this scale, so the underline ends at 30 as in the world-high
  // case; the block records h as an integer.
  ctrl.DrawAnnotationSH(100, 10, 10, 10, 0, 20, "abcd");
  ASSERT_EQ(ctrl.m_DisplayList.GetSize(), 3);
  EXPECT_NEAR(static_cast<CDLine*>(ctrl.m_DisplayList[1])->m_x2, 30, 1e-9);
  EXPECT_EQ(Blocks(ctrl)[0],
            "DrawAnnotationSH\n\tpx=100.000000\n\tpy=10.000000\n\ttx=10.000000\n\tty=10."
            "000000\n\tw=0.000000\n"
            "\th=20\n\tstr=abcd\n\n");
}

// ---- Bitmaps -------------------------------------------------------------------------------

// A 24-bit BMP of one colour (blue, green, red bytes).
std::string SolidBmp(int width, int height) {
  // Each BMP row is padded to a multiple of four bytes: width 6 gives 18 bytes, padded to 20.
  const int row = (width * 3 + 3) & ~3;
  // The 14-byte file header and 40-byte info header come first, and the pixels start at offset 54.
  std::string file(54, '\0');
  auto put32 = [&](size_t at, uint32_t v) { std::memcpy(&file[at], &v, 4); };
  file[0] = 'B';
  file[1] = 'M';
  put32(2, static_cast<uint32_t>(54 + row * height));
  put32(10, 54);
  put32(14, 40);
  put32(18, static_cast<uint32_t>(width));
  // A positive height means rows are stored bottom-up.
  put32(22, static_cast<uint32_t>(height));
  file[26] = 1;
  file[28] = 24;
  put32(34, static_cast<uint32_t>(row * height));
  std::string pixels(static_cast<size_t>(row * height), '\0');
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) pixels[static_cast<size_t>(y * row + x * 3)] = '\xFF';
  return file + pixels;
}

class Bitmaps : public TempEnvTest {
 protected:
  void SetUp() override {
    TempEnvTest::SetUp();
    WriteBytes(root() + "/res/1.bmp", SolidBmp(6, 4));
    const std::string folder = root() + "/res";
    // Bitmaps are looked up in this folder, where 1.bmp is 6 × 4 pixels; TearDown removes the
    // locator.
    GdiSetResourceFolderLocator([folder](HINSTANCE) { return folder; });
  }
  void TearDown() override {
    GdiSetResourceFolderLocator(nullptr);
    TempEnvTest::TearDown();
  }
  // This program's instance handle as a container hands it over.
  static LONG ThisModule() {
    // The address of a static inside this program finds the module it lives in.
    static const char anchor = 0;
    return static_cast<LONG>(reinterpret_cast<uintptr_t>(AfxModuleOf(&anchor)));
  }
};

TEST_F(Bitmaps, PixelSizeMinusOneTakesTheBitmapsOwnAtPaint) {
  TestCtrl ctrl;
  ctrl.UseScale2Drawing();
  // Width and height -1 stay as given until a paint fills them from the loaded bitmap.
  ctrl.DrawBitmapSH(ThisModule(), 1, 10, 20, -1, -1);
  ctrl.DrawBitmapWH(ThisModule(), 1, 30, 20, 5, 2);
  ASSERT_EQ(ctrl.m_DisplayList.GetSize(), 2);
  auto* pixels = static_cast<CDImage*>(ctrl.m_DisplayList[0]);
  ASSERT_NE(pixels->m_hBitmap, nullptr);
  EXPECT_TRUE(pixels->m_bPixelSize);
  EXPECT_EQ(pixels->m_PixelWidth, -1);
  auto* world = static_cast<CDImage*>(ctrl.m_DisplayList[1]);
  EXPECT_FALSE(world->m_bPixelSize);
  EXPECT_EQ(world->m_WorldWidth, 5.0);
  EXPECT_EQ(world->m_WorldHeight, 2.0);
  // Bitmaps leave the data box alone.
  ExpectBox(ctrl, 0, 0, 399, 299);

  RecordingCanvas canvas;
  ctrl.OnDraw(canvas.dc(), CRect(0, 0, 800, 600), CRect(0, 0, 800, 600));
  // Painting fills in the bitmap's own 6 × 4; the world-sized one's 5 units become 10 pixels at
  // two pixels per unit.
  EXPECT_EQ(pixels->m_PixelWidth, 6);
  EXPECT_EQ(pixels->m_PixelHeight, 4);
  EXPECT_EQ(world->m_PixelWidth, 10);
}

struct BitmapFailure {
  const char* name;
  bool knownModule;
  LONG id;
  const char* reason;
};

TEST_F(Bitmaps, FailureIsShownAndTheEntryDrawsNothing) {
  const BitmapFailure cases[] = {
      {"unknown id", true, 99, "The system cannot find the file specified.\r\n"},
      {"unknown module", false, 1, "The handle is invalid.\r\n"},
  };
  for (const BitmapFailure& c : cases) {
    MessageBoxRecorder boxes;
    TestCtrl ctrl;
    ctrl.UseScale2Drawing();
    // An unknown id or module shows one information box with the system's reason, and an entry
    // with no bitmap is still appended.
    ctrl.DrawBitmapWH(c.knownModule ? ThisModule() : 0x7FFF0001, c.id, 0, 0, 1, 1);
    ASSERT_EQ(boxes.count(), 1u) << c.name;
    EXPECT_EQ(boxes.last().text, CString("Vistral2D: Fehler bei 'LoadImage': '") + c.reason + "'")
        << c.name;
    EXPECT_EQ(boxes.last().type & MB_ICONMASK, MB_ICONINFORMATION) << c.name;
    ASSERT_EQ(ctrl.m_DisplayList.GetSize(), 1) << c.name;
    EXPECT_EQ(static_cast<CDImage*>(ctrl.m_DisplayList[0])->m_hBitmap, nullptr) << c.name;
    RecordingCanvas canvas;
    ctrl.OnDraw(canvas.dc(), CRect(0, 0, 800, 600), CRect(0, 0, 800, 600));
    // Painting that entry must make no StretchBlt call.
    for (const std::string& call : canvas.Calls())
      EXPECT_EQ(call.find("StretchBlt"), std::string::npos) << c.name;
  }
}

// ---- Recorder ------------------------------------------------------------------------------

class RecordedFile : public TempEnvTest {};

TEST_F(RecordedFile, LineIsSavedExactly) {
  TestCtrl ctrl;
  ctrl.EnableScripting(TRUE);
  ctrl.DrawLine(0, 0, 1, 2);
  const std::string path = root() + "/test.script.txt";
  // Save returns 1 on success, and the file holds the recorded block byte for byte.
  ASSERT_EQ(ctrl.m_Script.Save(PathFromLinux(path)), 1);
  EXPECT_EQ(ReadBytes(path),
            "DrawLine\n\tx1=0.000000\n\ty1=0.000000\n\tx2=1.000000\n\ty2=2.000000\n\n");
}

TEST(Recording, BlocksOfTheDrawingMethods) {
  MessageBoxRecorder boxes;
  TestCtrl ctrl;
  ctrl.UseScale2Drawing();
  ctrl.EnableScripting(TRUE);
  ctrl.SetUCS(1, 1, 1, 0, 0, 1);
  ctrl.DrawRectangle(0, 0, 2, 1);
  ctrl.DrawArc(0, 0, 1, 0, 0, 1);
  ctrl.DrawTextSH(1, 2, 30, 12, "50 %d");
  ctrl.DrawPolygon(DoubleArray({0, 1}).get(), DoubleArray({0, 1}).get());
  // Module 0 makes the load fail; the recorder takes its box.
  ctrl.DrawBitmapWH(0, 1, 0, 0, 1, 1);
  const std::vector<std::string> blocks = Blocks(ctrl);
  // Arguments as given, before the system applies; polygons from variants and bitmaps record
  // nothing.
  EXPECT_EQ(std::vector<std::string>(blocks.begin() + 1, blocks.end()),
            (std::vector<std::string>{
                "DrawRectangle\n\tx1=0.000000\n\ty1=0.000000\n\tx2=2.000000\n\ty2=1.000000\n\n",
                "DrawArc\n\tmx=0.000000\n\tmy=0.000000\n\tx1=1.000000\n\ty1=0.000000\n\tx2=0."
                "000000\n\ty2=1.000000\n\n",
                "DrawTextSH\n\tx=1.000000\n\ty=2.000000\n\tw=30.000000\n\th=12\n\tstr=50 %d\n\n",
            }));
}

}  // namespace
