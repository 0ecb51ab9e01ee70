// Enhanced metafiles: what the writer puts in the file (read back with libuemf), that another
// program reads it, and that playing it gives the pixels of drawing directly.
#include <uemf.h>

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <vector>

#include "canvas.h"
#include "platform/base/codepage.h"
#include "platform/gdi/afxgdi.h"
#include "platform/gdi/surface.h"
#include "tests/support/temp_env.h"
#include "tests/support/test_files.h"

namespace {

// The colour the tests expect where nothing was drawn on a Canvas, and the colour InkBox looks
// past.
constexpr COLORREF kWhite = RGB(255, 255, 255);

// A drawing with a pen, a hatched brush, a polygon, an ellipse, rotated text, a triangle
// gradient and a bitmap. `bitmapSource` is a 4x4 memory DC to copy from.
void DrawScene(HDC dc, HDC bitmapSource) {
  // Width 0 gives a one-pixel line whatever the mapping mode.
  HPEN pen = CreatePen(PS_SOLID, 0, RGB(0, 0, 255));
  HBRUSH brush = CreateHatchBrush(HS_CROSS, RGB(255, 0, 0));
  // Height -20 asks for a 20-unit character height, and escapement and orientation 900 are tenths
  // of a degree, so the text runs upwards from its reference point; that is why the bounds check
  // adds the cell height to the right of x 150.
  HFONT font = CreateFont(-20, 0, 900, 900, FW_NORMAL, FALSE, FALSE, FALSE, ANSI_CHARSET, OUT_TT_PRECIS,
                          CLIP_DEFAULT_PRECIS, PROOF_QUALITY, VARIABLE_PITCH | FF_SWISS, "Arial");
  HGDIOBJ oldPen = SelectObject(dc, pen);
  HGDIOBJ oldBrush = SelectObject(dc, brush);
  POINT triangle[3] = {{10, 10}, {60, 10}, {10, 60}};
  Polygon(dc, triangle, 3);
  Ellipse(dc, 70, 10, 120, 60);
  HGDIOBJ oldFont = SelectObject(dc, font);
  // Transparent, so the text paints no background box; the mode is not set back before returning,
  // which lets the playing test see whether the player restores it.
  SetBkMode(dc, TRANSPARENT);
  TextOut(dc, 150, 110, "Test", 4);
  // Colour channels are 16-bit, so 0xFF00 is full intensity: a red, a green and a blue corner.
  TRIVERTEX vertices[3] = {{10, 70, 0xFF00, 0, 0, 0}, {60, 70, 0, 0xFF00, 0, 0}, {10, 120, 0, 0, 0xFF00, 0}};
  GRADIENT_TRIANGLE mesh{0, 1, 2};
  GradientFill(dc, vertices, 3, &mesh, 1, GRADIENT_FILL_TRIANGLE);
  // The 4x4 copy covers pixels 130 to 133, and its last row, 133, is the bottom of the whole
  // picture; in the file it becomes a STRETCHDIBITS record.
  BitBlt(dc, 130, 130, 4, 4, bitmapSource, 0, 0, SRCCOPY);
  // The old objects go back in before the new ones are deleted, since a selected object cannot be
  // deleted; this yields three SELECTOBJECT records and then three DELETEOBJECT records.
  SelectObject(dc, oldFont);
  SelectObject(dc, oldPen);
  SelectObject(dc, oldBrush);
  DeleteObject(pen);
  DeleteObject(brush);
  DeleteObject(font);
}

// A 4x4 canvas with two differently coloured corner pixels, so a copy that is shifted or flipped
// shows up in the pixel comparison.
struct BitmapSource {
  Canvas canvas{4, 4};
  BitmapSource() {
    SetPixel(canvas.dc(), 0, 0, RGB(0, 128, 0));
    SetPixel(canvas.dc(), 3, 3, RGB(128, 0, 128));
  }
};

// Lists the type of each record, stepping from one record to the next by its own nSize and
// starting with the header at offset 0; a header whose nSize is 108 puts the next record at 108.
std::vector<uint32_t> RecordTypes(const std::vector<uint8_t>& bytes) {
  std::vector<uint32_t> types;
  size_t offset = 0;
  while (offset + sizeof(U_EMR) <= bytes.size()) {
    U_EMR record;
    std::memcpy(&record, bytes.data() + offset, sizeof record);
    types.push_back(record.iType);
    // A size under 8 cannot even cover the type and size fields and would never move the offset
    // forward, so the walk stops after listing that record.
    if (record.nSize < 8) break;
    offset += record.nSize;
  }
  return types;
}

// The first call, with no buffer, returns the size; the second fills a buffer of exactly that
// size.
std::vector<uint8_t> Bytes(HENHMETAFILE metafile) {
  std::vector<uint8_t> bytes(GetEnhMetaFileBits(metafile, 0, nullptr));
  GetEnhMetaFileBits(metafile, static_cast<UINT>(bytes.size()), bytes.data());
  return bytes;
}

class MetaFileTest : public TempEnvTest {};

TEST_F(MetaFileTest, WritesEachCallAsItsRecord) {
  BitmapSource source;
  std::string file = root() + "/scene.emf";
  // With a null reference DC and a null frame, the writer takes the frame from what is drawn, and
  // the bounds checks below depend on that.
  HDC dc = CreateEnhMetaFile(nullptr, PathFromLinux(file), nullptr, nullptr);
  ASSERT_NE(dc, nullptr);
  DrawScene(dc, source.canvas.dc());
  HENHMETAFILE metafile = CloseEnhMetaFile(dc);
  ASSERT_NE(metafile, nullptr);

  std::string onDisk = ReadBytes(file);
  std::vector<uint8_t> bytes(onDisk.begin(), onDisk.end());
  // The file on disk and the bits behind the handle must be the same bytes.
  EXPECT_EQ(bytes, Bytes(metafile));
  // There is one record per GDI call, in call order, between HEADER and EOF; TextOut arrives as
  // the wide EXTTEXTOUTW and BitBlt as STRETCHDIBITS.
  EXPECT_EQ(RecordTypes(bytes),
            (std::vector<uint32_t>{U_EMR_HEADER, U_EMR_CREATEPEN, U_EMR_SELECTOBJECT, U_EMR_CREATEBRUSHINDIRECT,
                                   U_EMR_SELECTOBJECT, U_EMR_POLYGON, U_EMR_ELLIPSE, U_EMR_EXTCREATEFONTINDIRECTW,
                                   U_EMR_SELECTOBJECT, U_EMR_SETBKMODE, U_EMR_EXTTEXTOUTW, U_EMR_GRADIENTFILL,
                                   U_EMR_STRETCHDIBITS, U_EMR_SELECTOBJECT, U_EMR_SELECTOBJECT, U_EMR_SELECTOBJECT,
                                   U_EMR_DELETEOBJECT, U_EMR_DELETEOBJECT, U_EMR_DELETEOBJECT, U_EMR_EOF}));

  U_EMRHEADER header;
  std::memcpy(&header, bytes.data(), sizeof header);
  EXPECT_EQ(header.dSignature, static_cast<uint32_t>(U_ENHMETA_SIGNATURE));
  // nBytes is the length of the whole file, and nRecords also counts the header and EOF, 20
  // records here.
  EXPECT_EQ(header.nBytes, bytes.size());
  EXPECT_EQ(header.nRecords, RecordTypes(bytes).size());
  // Left and top 10 come from the triangle's first corner.
  EXPECT_EQ(header.rclBounds.left, 10);
  EXPECT_EQ(header.rclBounds.top, 10);
  // The text turned upwards lies right of its reference point, one cell height wide.
  HDC measure = CreateCompatibleDC(nullptr);
  HFONT font = CreateFont(-20, 0, 900, 900, FW_NORMAL, 0, 0, 0, 0, 0, 0, 0, 0, "Arial");
  SelectObject(measure, font);
  TEXTMETRIC tm;
  GetTextMetrics(measure, &tm);
  DeleteDC(measure);
  DeleteObject(font);
  EXPECT_EQ(header.rclBounds.right, 150 + tm.tmHeight);
  // Bottom 133 is the last row of the blit at 130 with height 4; the gradient ends at 120, and the
  // upward text lies above y 110.
  EXPECT_EQ(header.rclBounds.bottom, 133);
  // The frame is the bounds in 0.01 mm at 96 dots per inch.
  EXPECT_NEAR(header.rclFrame.left, 10 * 2540 / 96, 1);
  EXPECT_NEAR(header.rclFrame.bottom, 133 * 2540 / 96, 1);

  ENHMETAHEADER ours;
  // The API's own copy of the header must agree with the raw bytes; the return value is the number
  // of bytes copied.
  ASSERT_EQ(GetEnhMetaFileHeader(metafile, sizeof ours, &ours), sizeof(ENHMETAHEADER));
  EXPECT_EQ(ours.rclBounds.bottom, 133);
  // With no reference DC, the device size is the screen's.
  EXPECT_EQ(ours.szlDevice.cx, GdiGetScreenSize().cx);

  // The external converter reads the file and writes an SVG; its output is printed if it fails.
  CommandResult converted = RunCommand({"emf2svg-conv", "-i", file, "-o", root() + "/scene.svg"});
  EXPECT_EQ(converted.exitCode, 0) << converted.output;
  EXPECT_NE(ReadBytes(root() + "/scene.svg").find("<svg"), std::string::npos);
  DeleteEnhMetaFile(metafile);
}

TEST_F(MetaFileTest, TextReachesTheFileAsUtf16) {
  HDC dc = CreateEnhMetaFile(nullptr, nullptr, nullptr, nullptr);
  TextOut(dc, 0, 0, "ü", 1);
  HENHMETAFILE metafile = CloseEnhMetaFile(dc);
  std::vector<uint8_t> bytes = Bytes(metafile);
  // FC 00 is U+00FC as a little-endian UTF-16 code unit, so the one-character text was widened to
  // UTF-16 rather than copied byte for byte.
  const uint8_t umlaut[2] = {0xFC, 0x00};
  EXPECT_NE(std::search(bytes.begin(), bytes.end(), umlaut, umlaut + 2), bytes.end());
  DeleteEnhMetaFile(metafile);
}

TEST_F(MetaFileTest, PlayingGivesThePixelsOfDrawingDirectly) {
  BitmapSource source;
  Canvas direct(200, 200);
  DrawScene(direct.dc(), source.canvas.dc());

  HDC dc = CreateEnhMetaFile(nullptr, nullptr, nullptr, nullptr);
  DrawScene(dc, source.canvas.dc());
  HENHMETAFILE metafile = CloseEnhMetaFile(dc);
  ENHMETAHEADER header;
  GetEnhMetaFileHeader(metafile, sizeof header, &header);
  Canvas played(200, 200);
  // Bounds are inclusive and a RECT is exclusive, so adding 1 makes the target exactly as big as
  // the picture and plays it at scale 1; with bottom 133 the rectangle ends at 134.
  RECT where{header.rclBounds.left, header.rclBounds.top, header.rclBounds.right + 1, header.rclBounds.bottom + 1};
  ASSERT_TRUE(PlayEnhMetaFile(played.dc(), metafile, &where));

  int differing = 0;
  for (int y = 0; y < 200; ++y)
    for (int x = 0; x < 200; ++x)
      if (direct.At(x, y) != played.At(x, y)) ++differing;
  // Every one of the 40000 pixels must match.
  EXPECT_EQ(differing, 0);
  // The player leaves the context as it found it.
  EXPECT_EQ(GetCurrentObject(played.dc(), OBJ_PEN), GetStockObject(BLACK_PEN));
  EXPECT_EQ(GetBkMode(played.dc()), OPAQUE);
  DeleteEnhMetaFile(metafile);
}

TEST_F(MetaFileTest, PlayingScalesTheFrameOntoTheRectangle) {
  HDC dc = CreateEnhMetaFile(nullptr, nullptr, nullptr, nullptr);
  HBRUSH brush = CreateSolidBrush(RGB(0, 0, 255));
  // The bounds are 0..9 inclusive, so a ten-pixel picture is stretched to twenty on playing.
  RECT area{0, 0, 10, 10};
  FillRect(dc, &area, brush);
  HENHMETAFILE metafile = CloseEnhMetaFile(dc);
  DeleteObject(brush);
  Canvas canvas(40, 40);
  RECT where{0, 0, 20, 20};
  PlayEnhMetaFile(canvas.dc(), metafile, &where);
  // Pixel 19 is the last one inside the doubled picture and 21 lies outside it; pixel 20, the edge
  // itself, is not checked.
  EXPECT_EQ(canvas.At(19, 19), RGB(0, 0, 255));
  EXPECT_EQ(canvas.At(21, 21), kWhite);
  DeleteEnhMetaFile(metafile);
}

TEST_F(MetaFileTest, BitsRoundTripAndDamagedBytesAreRefused) {
  HDC dc = CreateEnhMetaFile(nullptr, nullptr, nullptr, nullptr);
  Rectangle(dc, 1, 1, 5, 5);
  HENHMETAFILE metafile = CloseEnhMetaFile(dc);
  std::vector<uint8_t> bytes = Bytes(metafile);
  HENHMETAFILE copy = SetEnhMetaFileBits(static_cast<UINT>(bytes.size()), bytes.data());
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(Bytes(copy), bytes);

  // Beyond the first three bytes everything is zero, so this is not a metafile; ten bytes are too
  // short for any header.
  const BYTE garbage[100] = {1, 2, 3};
  EXPECT_EQ(SetEnhMetaFileBits(sizeof garbage, garbage), nullptr);
  EXPECT_EQ(SetEnhMetaFileBits(10, bytes.data()), nullptr);

  // Bytes handed in must be whole: the header's size is theirs and the records reach the end
  // record inside them.
  auto put = [](std::vector<uint8_t> data, size_t offset, uint32_t value) {
    std::memcpy(data.data() + offset, &value, 4);
    return data;
  };
  const auto size = static_cast<uint32_t>(bytes.size());
  uint32_t firstRecord = 0;  // the record after the header
  // Bytes 4 to 7 hold the header's nSize, which is also the offset of the next record; 4 bytes
  // into that record is its own nSize.
  std::memcpy(&firstRecord, bytes.data() + 4, 4);
  // The end record is the last 20 bytes; cutting them off and setting nBytes to the shorter length
  // leaves the missing end record as the only fault.
  std::vector<uint8_t> withoutEnd(bytes.begin(), bytes.end() - 20);
  withoutEnd = put(withoutEnd, 48, size - 20);
  struct Refused {
    const char* label;
    std::vector<uint8_t> data;
  };
  // In the header, offset 40 is the signature and 48 is nBytes; 18 is not a multiple of 4, and
  // 0x7FFFFFF0 reaches far beyond the data.
  const Refused refused[] = {
      {"size field too large", put(bytes, 48, size + 4)},
      {"size field too small", put(bytes, 48, size - 4)},
      {"no end record", withoutEnd},
      {"no signature", put(bytes, 40, 0x20464D45u)},
      {"record size not whole words", put(bytes, firstRecord + 4, 18)},
      {"record past the end", put(bytes, firstRecord + 4, 0x7FFFFFF0)},
  };
  for (const Refused& r : refused) {
    // Cleared first, so that a nonzero error afterwards must come from this call.
    SetLastError(0);
    EXPECT_EQ(SetEnhMetaFileBits(static_cast<UINT>(r.data.size()), r.data.data()), nullptr) << r.label;
    EXPECT_NE(GetLastError(), 0u) << r.label;
  }

  // A file whose record claims more bytes than there are still opens, and playing it ends
  // quietly there.
  const std::vector<uint8_t> damaged = put(bytes, firstRecord + 4, 0x7FFFFFF0);
  const std::string damagedPath = root() + "/damaged.emf";
  std::ofstream(damagedPath, std::ios::binary)
      .write(reinterpret_cast<const char*>(damaged.data()), static_cast<std::streamsize>(damaged.size()));
  HENHMETAFILE broken = GetEnhMetaFile(PathFromLinux(damagedPath));
  ASSERT_NE(broken, nullptr);
  Canvas canvas(10, 10);
  RECT where{0, 0, 10, 10};
  EXPECT_TRUE(PlayEnhMetaFile(canvas.dc(), broken, &where));
  // Three separate handles, each deleted once.
  for (HENHMETAFILE m : {metafile, copy, broken}) EXPECT_TRUE(DeleteEnhMetaFile(m));
}

// An empty text, the usual way of filling a rectangle with the background colour, and an empty
// label drawn as it comes: records of no characters, which another reader takes, and which play
// back as the opaque rectangle alone.
TEST_F(MetaFileTest, AnEmptyTextIsARecordOfNoCharacters) {
  const std::string file = root() + "/leer.emf";
  HDC dc = CreateEnhMetaFile(nullptr, PathFromLinux(file), nullptr, nullptr);
  ASSERT_NE(dc, nullptr);
  SetBkColor(dc, RGB(0, 0, 255));
  const RECT opaque{2, 2, 8, 8};
  // An opaque rectangle 2..8 in the blue background colour with no characters, then two empty
  // texts, one of them with a null string, and each call must still succeed.
  EXPECT_TRUE(ExtTextOut(dc, 5, 5, ETO_OPAQUE, &opaque, "", 0, nullptr));
  EXPECT_TRUE(TextOut(dc, 20, 20, "", 0));
  EXPECT_TRUE(ExtTextOut(dc, 30, 30, 0, nullptr, nullptr, 0, nullptr));
  HENHMETAFILE metafile = CloseEnhMetaFile(dc);
  ASSERT_NE(metafile, nullptr);

  const std::vector<uint8_t> bytes = Bytes(metafile);
  std::vector<uint32_t> characters;
  // The same walk as RecordTypes, copying the whole text record whenever the type is EXTTEXTOUTW.
  for (size_t offset = 0; offset + sizeof(U_EMR) <= bytes.size();) {
    U_EMR record;
    std::memcpy(&record, bytes.data() + offset, sizeof record);
    if (record.iType == U_EMR_EXTTEXTOUTW) {
      U_EMREXTTEXTOUTW text;
      std::memcpy(&text, bytes.data() + offset, sizeof text);
      characters.push_back(text.emrtext.nChars);
      // Even with no characters, the string offset must not point past the end of its record.
      EXPECT_LE(text.emrtext.offString, record.nSize);
    }
    if (record.nSize < 8) break;
    offset += record.nSize;
  }
  EXPECT_EQ(characters, (std::vector<uint32_t>{0, 0, 0}));
  // Only the opaque rectangle counts towards the picture's bounds.
  ENHMETAHEADER header;
  GetEnhMetaFileHeader(metafile, sizeof header, &header);
  // Bounds are inclusive, so the exclusive rectangle 2..8 becomes 2..7, and the empty texts at 20
  // and 30 add nothing.
  EXPECT_EQ(header.rclBounds.left, 2);
  EXPECT_EQ(header.rclBounds.right, 7);
  EXPECT_EQ(header.rclBounds.bottom, 7);

  Canvas canvas(40, 40);
  RECT where{header.rclBounds.left, header.rclBounds.top, header.rclBounds.right + 1, header.rclBounds.bottom + 1};
  ASSERT_TRUE(PlayEnhMetaFile(canvas.dc(), metafile, &where));
  // No pixel of the rectangle may be any colour but blue, and the box of everything not white must
  // be exactly that rectangle, so the empty texts drew nothing.
  EXPECT_EQ(canvas.CountOther(RECT{2, 2, 8, 8}, RGB(0, 0, 255)), 0);
  const RECT ink = canvas.InkBox(kWhite);
  const RECT filled{2, 2, 8, 8};
  EXPECT_TRUE(EqualRect(&ink, &filled)) << ink.left << "," << ink.top << "," << ink.right << "," << ink.bottom;
  CommandResult converted = RunCommand({"emf2svg-conv", "-i", file, "-o", root() + "/leer.svg"});
  EXPECT_EQ(converted.exitCode, 0) << converted.output;
  DeleteEnhMetaFile(metafile);
}

// An empty region selected as the clip is written as a region of no rectangles, and what is
// drawn after it is clipped away where the picture is played.
TEST_F(MetaFileTest, AnEmptyClipRegionIsARecordOfNoRectangles) {
  HDC dc = CreateEnhMetaFile(nullptr, nullptr, nullptr, nullptr);
  HBRUSH blue = CreateSolidBrush(RGB(0, 0, 255));
  HBRUSH red = CreateSolidBrush(RGB(255, 0, 0));
  const RECT area{0, 0, 10, 10};
  FillRect(dc, &area, blue);
  HRGN empty = CreateRectRgn(0, 0, 0, 0);
  // Intersecting with an empty region leaves nothing drawable, and the file must carry that empty
  // clip.
  ExtSelectClipRgn(dc, empty, RGN_AND);
  DeleteObject(empty);
  const RECT inner{2, 2, 8, 8};
  FillRect(dc, &inner, red);
  HENHMETAFILE metafile = CloseEnhMetaFile(dc);
  DeleteObject(blue);
  DeleteObject(red);
  ASSERT_NE(metafile, nullptr);

  const std::vector<uint8_t> bytes = Bytes(metafile);
  std::vector<uint32_t> rectangles;
  for (size_t offset = 0; offset + sizeof(U_EMR) <= bytes.size();) {
    U_EMR record;
    std::memcpy(&record, bytes.data() + offset, sizeof record);
    // nCount sits at byte 24: type, size, region data size and mode take 16 bytes, and then the
    // region data header's dwSize and iType take 8 more.
    if (record.iType == U_EMR_EXTSELECTCLIPRGN && record.nSize >= 40) {
      uint32_t count = 0;
      std::memcpy(&count, bytes.data() + offset + 24, sizeof count);
      rectangles.push_back(count);
    }
    if (record.nSize < 8) break;
    offset += record.nSize;
  }
  EXPECT_EQ(rectangles, (std::vector<uint32_t>{0}));

  Canvas canvas(20, 20);
  const RECT where{0, 0, 10, 10};
  ASSERT_TRUE(PlayEnhMetaFile(canvas.dc(), metafile, &where));
  // The whole 10x10 area stays blue, because the red inner fill is clipped away on playing as
  // well.
  EXPECT_EQ(canvas.CountOther(RECT{0, 0, 10, 10}, RGB(0, 0, 255)), 0);
  DeleteEnhMetaFile(metafile);
}

TEST_F(MetaFileTest, AFileThatCannotBeCreatedGivesNoDevice) {
  // The folder does not exist, so there is no file and no DC; reading a file that does not exist
  // gives no handle.
  EXPECT_EQ(CreateEnhMetaFile(nullptr, PathFromLinux(root() + "/missing/folder/x.emf"), nullptr, nullptr), nullptr);
  EXPECT_EQ(GetEnhMetaFile(PathFromLinux(root() + "/none.emf")), nullptr);
}

TEST_F(MetaFileTest, ObjectsDeletedWhileRecordingAreDeletedInTheFile) {
  CMetaFileDC dc;
  ASSERT_TRUE(dc.CreateEnhanced(nullptr, nullptr, nullptr, nullptr));
  {
    CPen pen(PS_SOLID, 1, RGB(1, 2, 3));
    CPen* old = dc.SelectObject(&pen);
    dc.LineTo(5, 5);
    dc.SelectObject(old);
  }
  HENHMETAFILE metafile = dc.CloseEnhanced();
  EXPECT_EQ(RecordTypes(Bytes(metafile)),
            (std::vector<uint32_t>{U_EMR_HEADER, U_EMR_CREATEPEN, U_EMR_SELECTOBJECT, U_EMR_LINETO, U_EMR_SELECTOBJECT,
                                   U_EMR_DELETEOBJECT, U_EMR_EOF}));
  DeleteEnhMetaFile(metafile);
}

// A pen made before the metafile, as a cache keeps it, is created in each file the first time it
// is selected there, and only then.
TEST_F(MetaFileTest, AnObjectMadeEarlierIsCreatedInTheFileAtItsFirstSelection) {
  // The pen is made before any metafile exists, so a CREATEPEN record can only come from its first
  // selection inside each file.
  CPen pen(PS_DASH, 0, RGB(1, 2, 3));
  for (int file = 0; file < 2; ++file) {
    SCOPED_TRACE(file);
    CMetaFileDC dc;
    ASSERT_TRUE(dc.CreateEnhanced(nullptr, nullptr, nullptr, nullptr));
    CPen* old = dc.SelectObject(&pen);
    dc.LineTo(5, 5);
    dc.SelectObject(old);
    // The second selection reuses the object already in the file, so there is no second CREATEPEN;
    // there is no DELETEOBJECT either, because the pen outlives both files.
    dc.SelectObject(&pen);
    dc.LineTo(0, 5);
    dc.SelectObject(old);
    HENHMETAFILE metafile = dc.CloseEnhanced();
    const std::vector<uint8_t> bytes = Bytes(metafile);
    EXPECT_EQ(RecordTypes(bytes),
              (std::vector<uint32_t>{U_EMR_HEADER, U_EMR_CREATEPEN, U_EMR_SELECTOBJECT, U_EMR_LINETO,
                                     U_EMR_SELECTOBJECT, U_EMR_SELECTOBJECT, U_EMR_LINETO, U_EMR_SELECTOBJECT,
                                     U_EMR_EOF}));
    U_EMRCREATEPEN created;
    // The record after the header.
    U_EMR header;
    std::memcpy(&header, bytes.data(), sizeof header);
    // The header's nSize is the offset of the CREATEPEN record, and RGB(1, 2, 3) puts 3 in the
    // blue byte.
    std::memcpy(&created, bytes.data() + header.nSize, sizeof created);
    EXPECT_EQ(created.lopn.lopnStyle, static_cast<uint32_t>(PS_DASH));
    EXPECT_EQ(created.lopn.lopnColor.Blue, 3);
    DeleteEnhMetaFile(metafile);
  }
}

// Writes the same drawing as PNG and as EMF into the tests' output folder, for a person to
// look at, and checks that the EMF converts.
TEST(DemoTest, WritesThePngAndTheEmfOfOneDrawing) {
  // A relative folder under the working directory that is not removed here, unlike the temporary
  // roots of the other tests.
  std::filesystem::create_directories("gdi_output");
  BitmapSource source;
  Canvas canvas(200, 200);
  DrawScene(canvas.dc(), source.canvas.dc());
  EXPECT_TRUE(GdiSaveDCAsPng(canvas.dc(), "gdi_output\\scene.png"));
  // A PNG file starts with one byte followed by the letters PNG.
  EXPECT_EQ(ReadBytes("gdi_output/scene.png").substr(1, 3), "PNG");
  HDC dc = CreateEnhMetaFile(nullptr, "gdi_output\\scene.emf", nullptr, nullptr);
  DrawScene(dc, source.canvas.dc());
  // Only the file is wanted, so the handle is deleted as soon as it is closed.
  DeleteEnhMetaFile(CloseEnhMetaFile(dc));
  CommandResult converted = RunCommand({"emf2svg-conv", "-i", "gdi_output/scene.emf", "-o", "gdi_output/scene.svg"});
  EXPECT_EQ(converted.exitCode, 0) << converted.output;
}

}  // namespace
